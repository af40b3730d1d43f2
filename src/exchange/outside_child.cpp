/*
 * Runs a helper program as a child process and turns the byte records on its standard output into
 * the sheet names, headers and rows of an OutsideRowReader. OpenChildReader starts a first run
 * that lists the sheet names; each OpenSheet then starts a run of its own with the sheet's index
 * as a third argument, and NextRow takes one record at a time from it. ChildStream owns the
 * process and the buffer of unread bytes, and all reading ends in its Take. A stream that breaks
 * off or brings an unexpected record becomes an error text.
 */
#include "exchange/outside_child.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace {

// Bounds each single wait (start, next output, end after a kill), not the whole run: a long table
// may take longer as long as bytes keep coming.
constexpr int kWaitMs = 30000;
constexpr quint32 kTextCap = 64 * 1024 * 1024;

QString ChildProgram()
{
    // Beside the program, or in the build's program folder for the tests and benchmarks.
    const QString dir =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QStringLiteral(".");
    for (const QString& candidate :
         {dir + QStringLiteral("/zym_outside_reader"), dir + QStringLiteral("/../bin/zym_outside_reader")})
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return QString();
}

// The records of one run of the child, read as they come.
class ChildStream {
public:
    ~ChildStream() { Stop(); }

    bool Start(const QStringList& arguments, QString& error)
    {
        Stop();
        const QString program = ChildProgram();
        if (program.isEmpty()) {
            error = QStringLiteral("zym_outside_reader");
            return false;
        }
        process_ = std::make_unique<QProcess>();
        // Standard output carries the records alone; messages mixed into it would shift every
        // count read after them.
        process_->setProcessChannelMode(QProcess::SeparateChannels);
        process_->setStandardErrorFile(QProcess::nullDevice());
        process_->start(program, arguments, QIODevice::ReadOnly);
        if (!process_->waitForStarted(kWaitMs)) {
            error = QStringLiteral("zym_outside_reader");
            return false;
        }
        // Bytes left from an earlier run would otherwise be read as the first records of this one.
        buffer_.clear();
        pos_ = 0;
        return true;
    }

    void Stop()
    {
        if (process_ && process_->state() != QProcess::NotRunning) {
            process_->kill();
            process_->waitForFinished(kWaitMs);
        }
        process_.reset();
    }

    // n bytes of the stream; false when the child ended before giving them.
    bool Take(qsizetype n, QByteArray& out)
    {
        while (buffer_.size() - pos_ < n) {
            // Used bytes are dropped in lumps of over 1 MiB, so that the rest is not moved for
            // each small record.
            if (pos_ > 1024 * 1024) {
                buffer_.remove(0, pos_);
                pos_ = 0;
            }
            const QByteArray more = process_->readAllStandardOutput();
            if (!more.isEmpty()) {
                buffer_ += more;
                continue;
            }
            // A child that has ended may have left output behind, so one last read is made before
            // giving up. 30 seconds without new bytes count as the end too.
            if (process_->state() == QProcess::NotRunning || !process_->waitForReadyRead(kWaitMs)) {
                buffer_ += process_->readAllStandardOutput();
                if (buffer_.size() - pos_ < n)
                    return false;
            }
        }
        out = buffer_.mid(pos_, n);
        pos_ += n;
        return true;
    }
    bool Count(quint32& n)
    {
        QByteArray b;
        if (!Take(4, b))
            return false;
        // Least significant byte first: 2C 01 00 00 gives 44 + 1 * 256 = 300. The uchar casts keep
        // bytes above 127 from turning negative.
        n = quint32(uchar(b[0])) | quint32(uchar(b[1])) << 8 | quint32(uchar(b[2])) << 16 |
            quint32(uchar(b[3])) << 24;
        return true;
    }
    bool Text(QString& text)
    {
        quint32 n = 0;
        QByteArray b;
        if (!Count(n) || n > kTextCap || !Take(qsizetype(n), b))
            return false;
        text = QString::fromUtf8(b);
        return true;
    }
    bool List(QStringList& list)
    {
        quint32 n = 0;
        if (!Count(n) || n > 1000000)
            return false;
        list.clear();
        for (quint32 i = 0; i < n; ++i) {
            QString s;
            if (!Text(s))
                return false;
            list << s;
        }
        return true;
    }
    bool Type(char& type)
    {
        QByteArray b;
        if (!Take(1, b))
            return false;
        type = b[0];
        return true;
    }

private:
    std::unique_ptr<QProcess> process_;
    QByteArray buffer_;
    qsizetype pos_ = 0;
};

// What the child left when its stream broke off: it faulted or was stopped.
const QString kStopped = QStringLiteral("the reader stopped");

class ChildRowReader final : public OutsideRowReader {
public:
    ChildRowReader(QString path, QString format) : path_(std::move(path)), format_(std::move(format)) {}

    bool List(QString& error)
    {
        if (!stream_.Start({format_, path_}, error))
            return false;
        char type = 0;
        if (!stream_.Type(type)) {
            error = kStopped;
            return false;
        }
        // An end record in place of the names is a failure even when its text is empty, since no
        // names came.
        if (type == outside_stream::kEnd) {
            if (!stream_.Text(error) || error.isEmpty())
                error = kStopped;
            return false;
        }
        if (type != outside_stream::kNames || !stream_.List(sheets_)) {
            error = kStopped;
            return false;
        }
        stream_.Stop();
        return true;
    }

    QStringList SheetNames() override { return sheets_; }

    bool OpenSheet(int i, QStringList& names, QStringList& types, QString& error) override
    {
        // Set before anything can fail, so that NextRow after a failed open ends at once and does
        // not touch the stream.
        ended_ = true;
        if (!stream_.Start({format_, path_, QString::number(i)}, error))
            return false;
        char type = 0;
        if (!stream_.Type(type)) {
            error = kStopped;
            return false;
        }
        if (type == outside_stream::kEnd) {
            if (!stream_.Text(error) || error.isEmpty())
                error = kStopped;
            return false;
        }
        if (type != outside_stream::kHeader || !stream_.List(names) || !stream_.List(types)) {
            error = kStopped;
            return false;
        }
        width_ = names.size();
        ended_ = false;
        return true;
    }

    // False with an empty error is the normal end, false with a text a failure. Once ended,
    // further calls give false with an empty error until the next OpenSheet.
    bool NextRow(std::vector<std::optional<QString>>& cells, QString& error) override
    {
        error.clear();
        if (ended_)
            return false;
        char type = 0;
        if (!stream_.Type(type))
            return Broke(error);
        if (type == outside_stream::kEnd) {
            ended_ = true;
            if (!stream_.Text(error))
                error = kStopped;
            stream_.Stop();
            return false;
        }
        quint32 n = 0;
        if (type != outside_stream::kRow || !stream_.Count(n) || n > 1000000)
            return Broke(error);
        // Each cell is a flag byte, followed by a text when the flag is not 0. This keeps a null
        // cell apart from an empty text.
        cells.assign(size_t(n), std::nullopt);
        for (quint32 c = 0; c < n; ++c) {
            QByteArray has;
            if (!stream_.Take(1, has))
                return Broke(error);
            if (has[0]) {
                QString text;
                if (!stream_.Text(text))
                    return Broke(error);
                cells[c] = text;
            }
        }
        // Rows are fitted to the header's width: with 3 names, a row of 2 cells gains a null and a
        // row of 5 loses its last two.
        cells.resize(size_t(std::max<qsizetype>(width_, 0)));
        return true;
    }

private:
    bool Broke(QString& error)
    {
        ended_ = true;
        error = kStopped;
        stream_.Stop();
        return false;
    }

    QString path_;
    QString format_;
    QStringList sheets_;
    ChildStream stream_;
    qsizetype width_ = 0;
    bool ended_ = true;
};

}  // namespace

std::unique_ptr<OutsideRowReader> OpenChildReader(const QString& path, const QString& format, QString* error)
{
    auto reader = std::make_unique<ChildRowReader>(path, format);
    QString e;
    if (!reader->List(e)) {
        if (error)
            *error = e;
        return nullptr;
    }
    return reader;
}

/*
 * Keeps one reader and one writer for the whole process and passes the free functions on to them,
 * so reading and putting out do not disturb each other. Reading begins with a load; writing begins
 * with ClearStream and ends with SaveStreamToFile or StreamBytes. The text calls are built on the
 * Long and byte calls.
 */
#include "platform/storage/text_stream.h"

#include "platform/storage/element_stream.h"
#include "platform/vb/vb_fs.h"

#include <QFile>
#include <QSaveFile>

namespace {

struct TextStreamState {
    storage::ElementReader reader;
    storage::ElementWriter writer;
};

TextStreamState& State()
{
    static TextStreamState state;
    return state;
}

}  // namespace

void LoadStreamFromFile(const QString& path, int32_t& error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        State().reader.Clear();
        error = 1;
        return;
    }
    State().reader.Start(f.readAll());
    error = f.error() == QFileDevice::NoError ? 0 : 1;
}

void LoadStreamFromBuffer(const QByteArray& bytes)
{
    State().reader.Start(bytes);
}

void ClearStream()
{
    State().writer.Start();
}

void SaveStreamToFile(const QString& path, int32_t& error)
{
    // Written whole or not at all: a crash never leaves half a settings file.
    QSaveFile f(path);
    const QByteArray& bytes = State().writer.Body();
    // The chain stops at the first failure, so after a short write nothing is committed and the
    // file at path stays as it was.
    error = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && vb::CommitWhole(f) ? 0 : 1;
}

void InStream4(int32_t& value)
{
    value = State().reader.In4();
}

void InStreamS(char* buffer, int32_t count)
{
    State().reader.InBytes(buffer, count);
}

void OutStream4(int32_t value)
{
    State().writer.Out4(value);
}

void OutStreamS(const char* buffer, int32_t count)
{
    State().writer.OutBytes(buffer, count);
}

bool StreamDamaged()
{
    return State().reader.Damaged();
}

int64_t StreamRemaining()
{
    return State().reader.Remaining();
}

QByteArray StreamBytes()
{
    return State().writer.Body();
}

void OutStreamText(const QString& text)
{
    // The count is in UTF-8 bytes, not characters: a single é puts out 2 and then two bytes.
    const QByteArray bytes = text.toUtf8();
    OutStream4(static_cast<int32_t>(bytes.size()));
    OutStreamS(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

void InStreamText(QString& text)
{
    int32_t n = 0;
    InStream4(n);
    text.clear();
    if (n < 0) {
        InStreamS(nullptr, n);  // marks the stream damaged
        return;
    }
    // A count of zero is a valid empty text: it reads no further and damages nothing.
    if (n > 0)
        text = ReadUtf8Text(n, StreamRemaining(), InStreamS);
}

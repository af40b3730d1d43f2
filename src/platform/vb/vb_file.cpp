/*
 * Gives numbered files on top of QFile. Open checks its arguments and puts an OpenFile into one
 * table, where later reads and writes find it by number until Close removes it. Small helpers
 * first check that the file's mode suits the operation, then text goes through the file's code
 * page and numbers through little-endian bytes. Print column, last record and the short-read flag
 * live in the table entry, so they carry over from call to call. Failures leave as VbError through
 * RaiseError.
 */
#include "platform/vb/vb_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_fs.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/module_reset.h"

namespace vb {

namespace {

constexpr int kMaxFileNumber = 511;
constexpr int kPrintZone = 14;

// One table entry. Destroying it closes the file, because the QFile is held by value.
struct OpenFile {
    QFile file;
    QString path;  // as resolved; a file opened through a descriptor has no name
    OpenMode mode = OpenMode::Input;
    bool writable = false;
    QString codePage;
    int recordLength = 128;
    // 0 means no record used yet, so the first GetRecord or PutRecord without a number takes
    // record 1.
    qint64 lastRecord = 0;
    qint64 column = 0;     // for print zones
    bool pastEnd = false;  // a Binary/Random read came up short
};

struct FileState {
    std::map<int, std::unique_ptr<OpenFile>> files;
};

FileState& State()
{
    static FileState state;
    return state;
}

// The reference stays good while other files are opened or closed, since the map holds pointers;
// closing this number ends it.
OpenFile& Get(int fileNumber)
{
    auto it = State().files.find(fileNumber);
    if (it == State().files.end())
        RaiseError(kErrBadFileNameOrNumber);
    return *it->second;
}

bool IsSequentialRead(const OpenFile& f)
{
    return f.mode == OpenMode::Input || f.mode == OpenMode::Binary;
}

// The mode alone does not settle it: a Binary file may have been opened for writing only, so
// readability is asked of the QFile too.
OpenFile& ForTextRead(int fileNumber)
{
    OpenFile& f = Get(fileNumber);
    if (!IsSequentialRead(f) || !f.file.isReadable())
        RaiseError(kErrBadFileMode);
    return f;
}

OpenFile& ForTextWrite(int fileNumber)
{
    OpenFile& f = Get(fileNumber);
    if (f.mode != OpenMode::Output && f.mode != OpenMode::Append)
        RaiseError(kErrBadFileMode);
    return f;
}

// Open may end up with one direction only, by its access option or its fallback, so the direction
// wanted is checked as well as the mode.
OpenFile& ForBinary(int fileNumber, bool write)
{
    OpenFile& f = Get(fileNumber);
    if (f.mode != OpenMode::Binary && f.mode != OpenMode::Random)
        RaiseError(kErrBadFileMode);
    if (write ? !f.file.isWritable() : !f.file.isReadable())
        RaiseError(kErrBadFileMode);
    return f;
}

// Positions count from 1, so position 1 seeks to byte 0. -1 means carry on from where the file
// stands; 0 and other negatives raise error 63.
void MoveTo(OpenFile& f, qint64 position)
{
    if (position == -1)
        return;
    if (position < 1)
        RaiseError(kErrBadRecordNumber);
    if (!f.file.seek(position - 1))
        RaiseError(kErrDeviceIO);
}

void WriteRaw(OpenFile& f, const QByteArray& bytes)
{
    // A short write counts as a failure, not just a -1 result.
    if (f.file.write(bytes) != bytes.size())
        RaiseError(kErrDeviceIO);
}

void WriteText(OpenFile& f, const QString& text)
{
    WriteRaw(f, EncodeText(text, f.codePage));
    // The column restarts after the last CR or LF. "ab\r\ncde" has 7 characters with the LF at
    // index 3, so the column becomes 7 - 3 - 1 = 3; text without a line end adds its length.
    const qsizetype nl = std::max(text.lastIndexOf(u'\n'), text.lastIndexOf(u'\r'));
    f.column = nl < 0 ? f.column + text.size() : text.size() - nl - 1;
}

bool ReadByte(OpenFile& f, char& c)
{
    return f.file.getChar(&c);
}

// QFile's WriteOnly always truncates; a Binary file opened for writing only
// must keep what it holds, so it is opened through a descriptor.
bool OpenWriteOnlyKeeping(QFile& file, const QString& path)
{
    // O_CREAT without O_TRUNC: a missing file is made and an existing one keeps its bytes.
    // O_CLOEXEC keeps the descriptor out of programs started later.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // Once this succeeds the QFile owns the descriptor and closes it; if it fails, the descriptor
    // is still ours to close.
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    return false;
}

// Text compared for the same file: case is ignored where the original ignored it.
QString Canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString c = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist yet, so the absolute path stands
    // in and a file about to be created can still be compared.
    return c.isEmpty() ? info.absoluteFilePath() : c;
}

QString FormatWriteField(const QVariant& v)
{
    // Must come before the isNull test: an invalid QVariant is null as well and would be written
    // as #NULL# instead of an empty field.
    if (!v.isValid())
        return QString();
    if (v.isNull())
        return QStringLiteral("#NULL#");
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(v.toDouble());
    case QMetaType::QDate:
        return u'#' + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'#';
    case QMetaType::QDateTime:
        return u'#' + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'#';
    default:
        break;
    }
    // Quotes inside are doubled so that Input # reads the text back whole.
    QString s = v.toString();
    s.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + s + u'"';
}

// After a short read the bytes are ignored and value stays 0; GetBytes has by then set pastEnd, so
// Eof tells such a 0 from a stored one.
template <typename T>
T GetValue(int fileNumber, qint64 position)
{
    const QByteArray b = GetBytes(fileNumber, sizeof(T), position);
    T value{};
    if (b.size() == static_cast<qsizetype>(sizeof(T)))
        std::memcpy(&value, b.constData(), sizeof(T));
    return qFromLittleEndian(value);
}

// The low byte goes first on every machine: the qint16 258 is written as the bytes 2, 1.
template <typename T>
void PutValue(int fileNumber, T value, qint64 position)
{
    const T le = qToLittleEndian(value);
    PutBytes(fileNumber, QByteArray(reinterpret_cast<const char*>(&le), sizeof(T)), position);
}

}  // namespace

// Range 0 searches 1..255 and range 1 searches 256..511, lowest first. Nothing is reserved, so two
// calls with no Open between them return the same number.
int FreeFile(int range)
{
    if (range != 0 && range != 1)
        RaiseError(kErrInvalidCall);
    const int first = range == 0 ? 1 : 256;
    const int last = range == 0 ? 255 : kMaxFileNumber;
    for (int n = first; n <= last; ++n)
        if (!State().files.count(n))
            return n;
    RaiseError(kErrTooManyFiles);
}

void Open(const QString& path, OpenMode mode, int fileNumber, const OpenOptions& options)
{
    if (fileNumber < 1 || fileNumber > kMaxFileNumber)
        RaiseError(kErrBadFileNameOrNumber);
    if (State().files.count(fileNumber))
        RaiseError(kErrFileAlreadyOpen);
    if (path.isEmpty())
        RaiseError(kErrBadFileNameOrNumber);
    const QString resolved = ResolvePath(NativePath(path));
    const QFileInfo info(resolved);
    if (!info.absoluteDir().exists())
        RaiseError(kErrPathNotFound);
    if (info.isDir())
        RaiseError(kErrPathFileAccess);

    bool read = false, write = false;
    QIODevice::OpenMode qtMode;
    switch (mode) {
    case OpenMode::Input:
        read = true;
        qtMode = QIODevice::ReadOnly;
        break;
    case OpenMode::Output:
        write = true;
        qtMode = QIODevice::WriteOnly | QIODevice::Truncate;
        break;
    case OpenMode::Append:
        write = true;
        qtMode = QIODevice::WriteOnly | QIODevice::Append;
        break;
    case OpenMode::Binary:
    case OpenMode::Random:
        read = options.access != OpenAccess::Write;
        write = options.access != OpenAccess::Read;
        qtMode = read && write ? QIODevice::ReadWrite : (read ? QIODevice::ReadOnly : QIODevice::WriteOnly);
        break;
    }
    // Only a pure read needs the file to be there; the modes that write create it. Binary with
    // default access counts as both, so it creates too.
    if (read && !write && !info.exists())
        RaiseError(kErrFileNotFound);

    // A file being written is open once; readers may share it with each other.
    const QString canonical = Canonical(resolved);
    // Runs before anything is opened, because Output truncates and would empty a file another
    // number still holds. Two readers pass; a writer on either side raises error 55.
    for (const auto& [n, f] : State().files)
        if ((write || f->writable) && Canonical(f->path) == canonical)
            RaiseError(kErrFileAlreadyOpen);

    auto f = std::make_unique<OpenFile>();
    f->file.setFileName(resolved);
    f->path = resolved;
    f->mode = mode;
    f->writable = write;
    f->codePage = options.codePage.isEmpty() ? AnsiCodePage() : options.codePage;
    // Refused before the file is touched, so a bad length neither creates nor changes it. 0
    // selects the default of 128.
    if (options.recordLength < 0)
        RaiseError(kErrBadRecordLength);
    f->recordLength = options.recordLength > 0 ? options.recordLength : 128;
    const bool byPosition = mode == OpenMode::Binary || mode == OpenMode::Random;
    bool opened =
        byPosition && write && !read ? OpenWriteOnlyKeeping(f->file, resolved) : f->file.open(qtMode);
    // Without an access clause the original tried read-write, then write-only,
    // then read-only, so read-only files (installed resources) still open.
    if (!opened && byPosition && options.access == OpenAccess::Default && info.exists()) {
        opened = OpenWriteOnlyKeeping(f->file, resolved);
        if (!opened) {
            opened = f->file.open(QIODevice::ReadOnly);
            // The entry no longer counts as a writer, so other numbers may open the same file for
            // reading.
            f->writable = false;
        }
    }
    if (!opened)
        RaiseError(kErrPathFileAccess);
    // Stored only once the file is open: an error before this point frees the entry and leaves the
    // number unused.
    State().files.emplace(fileNumber, std::move(f));
}

// Erasing the entry closes the file through its destructor. A number that is not open is ignored.
void Close(int fileNumber)
{
    State().files.erase(fileNumber);
}

void Close()
{
    State().files.clear();
}

bool IsOpen(int fileNumber)
{
    return State().files.count(fileNumber) != 0;
}

// Returns the text up to CR, LF or CRLF, without the line end. peek leaves the position alone, so
// only the bytes that belong to this line are skipped. A last line with no line end is returned as
// it is; error 62 comes only when nothing is left at the start.
QString LineInput(int fileNumber)
{
    OpenFile& f = ForTextRead(fileNumber);
    if (f.file.atEnd())
        RaiseError(kErrInputPastEnd);
    // Looks ahead a block at a time rather than a byte at a time.
    QByteArray line;
    char block[4096];
    for (;;) {
        const qint64 n = f.file.peek(block, sizeof block);
        if (n <= 0)
            break;
        const char* end = std::find_if(block, block + n, [](char c) { return c == '\r' || c == '\n'; });
        const qint64 take = end - block;
        line.append(block, take);
        // No line end in this block, so all of it belongs to the line and the search goes on in
        // the next.
        if (take == n) {
            f.file.skip(n);
            continue;
        }
        f.file.skip(take + 1);
        char next = 0;
        // For "ab\r\ncd" take is 2, the skip passes "ab\r", and this removes the LF, which would
        // otherwise read as an empty line. The fresh peek also finds an LF that lay just beyond
        // the block.
        if (*end == '\r' && f.file.peek(&next, 1) == 1 && next == '\n')
            f.file.skip(1);
        break;
    }
    return DecodeText(line, f.codePage);
}

// Reads one comma- or line-separated field and consumes its separator. From `"a""b" x,12` the
// first call returns a"b and the next 12. Commas and line ends inside quotes are kept as text.
QString InputField(int fileNumber)
{
    OpenFile& f = ForTextRead(fileNumber);
    char c = 0;
    // Blanks and the line ends left by the field before.
    while (f.file.peek(&c, 1) == 1 && (c == ' ' || c == '\t' || c == '\r' || c == '\n'))
        f.file.getChar(&c);
    if (f.file.atEnd())
        RaiseError(kErrInputPastEnd);
    QByteArray field;
    if (f.file.peek(&c, 1) == 1 && c == '"') {
        f.file.getChar(&c);
        while (ReadByte(f, c)) {
            if (c == '"') {
                char next = 0;
                // Two quotes in a row stand for one quote in the text; a single one closes the
                // field. This undoes the doubling in FormatWriteField.
                if (f.file.peek(&next, 1) == 1 && next == '"') {
                    f.file.getChar(&next);
                    field += '"';
                    continue;
                }
                break;
            }
            field += c;
        }
        // Whatever follows the closing quote up to the separator is dropped.
        while (ReadByte(f, c) && c != ',' && c != '\n') {
            if (c == '\r') {
                char next = 0;
                if (f.file.peek(&next, 1) == 1 && next == '\n')
                    f.file.getChar(&next);
                break;
            }
        }
        return DecodeText(field, f.codePage);
    }
    while (ReadByte(f, c)) {
        if (c == ',' || c == '\n')
            break;
        if (c == '\r') {
            // CRLF is taken as one separator.
            char next = 0;
            if (f.file.peek(&next, 1) == 1 && next == '\n')
                f.file.getChar(&next);
            break;
        }
        field += c;
    }
    // Blanks before the separator go, those inside the field stay. Quoted fields return earlier
    // and keep theirs.
    return DecodeText(field, f.codePage).trimmed();
}

// count is in decoded characters, not bytes, so bytes go to the decoder one by one until enough
// text has come out. Line ends count like other characters. A count of 0 returns an empty string
// even at the end of the file.
QString Input(int count, int fileNumber)
{
    if (count < 0)
        RaiseError(kErrInvalidCall);
    OpenFile& f = ForTextRead(fileNumber);
    QString out;
    StreamDecoder decoder(f.codePage);
    char c = 0;
    while (out.size() < count) {
        if (!ReadByte(f, c))
            RaiseError(kErrInputPastEnd);
        out += decoder.Decode(QByteArrayView(&c, 1));
    }
    return out;
}

QString InputAll(int fileNumber)
{
    OpenFile& f = ForTextRead(fileNumber);
    return DecodeText(f.file.readAll(), f.codePage);
}

void PrintLine(int fileNumber, const QString& text)
{
    WriteText(ForTextWrite(fileNumber), text + QStringLiteral("\r\n"));
}

void Print(int fileNumber, const QString& text)
{
    WriteText(ForTextWrite(fileNumber), text);
}

void PrintZones(int fileNumber, const QStringList& items)
{
    OpenFile& f = ForTextWrite(fileNumber);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // Zones start at columns 0, 14, 28. After "abcde" the column is 5 and the target 14,
            // so 9 blanks follow; from column 14 the target is 28, so at least one blank always
            // separates two items.
            const qint64 target = (f.column / kPrintZone + 1) * kPrintZone;
            WriteText(f, QString(target - f.column, u' '));
        }
        WriteText(f, items[i]);
    }
    WriteText(f, QStringLiteral("\r\n"));
}

void WriteFields(int fileNumber, const QVariantList& values)
{
    QStringList parts;
    for (const QVariant& v : values)
        parts.append(FormatWriteField(v));
    WriteText(ForTextWrite(fileNumber), parts.join(u',') + QStringLiteral("\r\n"));
}

// For Binary and Random this turns true only after a read came up short. In a 4-byte file the
// first GetLong leaves it false; a second returns 0 and makes it true. The other modes look at the
// position itself.
bool Eof(int fileNumber)
{
    OpenFile& f = Get(fileNumber);
    if (f.mode == OpenMode::Binary || f.mode == OpenMode::Random)
        return f.pastEnd;
    return f.file.atEnd();
}

qint64 Lof(int fileNumber)
{
    return Get(fileNumber).file.size();
}

qint64 Loc(int fileNumber)
{
    OpenFile& f = Get(fileNumber);
    if (f.mode == OpenMode::Random)
        return f.lastRecord;
    if (f.mode == OpenMode::Binary)
        return f.file.pos();
    // Sequential files count in whole blocks of 128 bytes: position 300 gives 2.
    return f.file.pos() / 128;
}

qint64 Seek(int fileNumber)
{
    OpenFile& f = Get(fileNumber);
    // With records of 100 bytes, position 200 is the start of record 3.
    if (f.mode == OpenMode::Random)
        return f.file.pos() / f.recordLength + 1;
    return f.file.pos() + 1;
}

void Seek(int fileNumber, qint64 position)
{
    OpenFile& f = Get(fileNumber);
    if (position < 1)
        RaiseError(kErrBadRecordNumber);
    const qint64 byte = f.mode == OpenMode::Random ? (position - 1) * f.recordLength : position - 1;
    if (!f.file.seek(byte))
        RaiseError(kErrDeviceIO);
    // The short read belonged to the old position, so Eof is false again until another read falls
    // short.
    f.pastEnd = false;
}

QByteArray GetBytes(int fileNumber, qint64 count, qint64 position)
{
    if (count < 0)
        RaiseError(kErrInvalidCall);
    OpenFile& f = ForBinary(fileNumber, false);
    MoveTo(f, position);
    const QByteArray b = f.file.read(count);
    // Set on each read, so a full read clears what an earlier short one left. The caller gets the
    // bytes there were, without padding.
    f.pastEnd = b.size() < count;
    return b;
}

void PutBytes(int fileNumber, const QByteArray& bytes, qint64 position)
{
    OpenFile& f = ForBinary(fileNumber, true);
    MoveTo(f, position);
    WriteRaw(f, bytes);
}

// length counts bytes in the file, which in a multi-byte code page can be more than the characters
// returned.
QString GetString(int fileNumber, qint64 length, qint64 position)
{
    OpenFile& f = ForBinary(fileNumber, false);
    return DecodeText(GetBytes(fileNumber, length, position), f.codePage);
}

// Only the encoded bytes are written, with no length or terminator, so the reader must know the
// byte count.
void PutString(int fileNumber, const QString& text, qint64 position)
{
    OpenFile& f = ForBinary(fileNumber, true);
    PutBytes(fileNumber, EncodeText(text, f.codePage), position);
}

qint16 GetInteger(int fileNumber, qint64 position)
{
    return GetValue<qint16>(fileNumber, position);
}
qint32 GetLong(int fileNumber, qint64 position)
{
    return GetValue<qint32>(fileNumber, position);
}
void PutInteger(int fileNumber, qint16 value, qint64 position)
{
    PutValue(fileNumber, value, position);
}
void PutLong(int fileNumber, qint32 value, qint64 position)
{
    PutValue(fileNumber, value, position);
}

// Goes through an integer of the same size so that the byte order is handled in GetValue; memcpy
// then moves the bits over without converting the number.
float GetSingle(int fileNumber, qint64 position)
{
    const quint32 bits = static_cast<quint32>(GetValue<qint32>(fileNumber, position));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double GetDouble(int fileNumber, qint64 position)
{
    const quint64 bits = static_cast<quint64>(GetValue<qint64>(fileNumber, position));
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

void PutSingle(int fileNumber, float value, qint64 position)
{
    qint32 bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutValue(fileNumber, bits, position);
}

void PutDouble(int fileNumber, double value, qint64 position)
{
    qint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutValue(fileNumber, bits, position);
}

// Returns recordLength bytes whatever the file holds: a record cut off by the end of the file is
// filled with zero bytes and sets pastEnd. With a length of 100, record 3 starts at byte 200.
QByteArray GetRecord(int fileNumber, qint64 record)
{
    OpenFile& f = ForBinary(fileNumber, false);
    if (f.mode != OpenMode::Random)
        RaiseError(kErrBadFileMode);
    const qint64 r = record == -1 ? f.lastRecord + 1 : record;
    if (r < 1)
        RaiseError(kErrBadRecordNumber);
    f.file.seek((r - 1) * f.recordLength);
    QByteArray b = f.file.read(f.recordLength);
    f.pastEnd = b.size() < f.recordLength;
    b.resize(f.recordLength, '\0');
    f.lastRecord = r;
    return b;
}

void PutRecord(int fileNumber, const QByteArray& bytes, qint64 record)
{
    OpenFile& f = ForBinary(fileNumber, true);
    if (f.mode != OpenMode::Random)
        RaiseError(kErrBadFileMode);
    // Longer data would run into the next record, so it is refused before the file is moved or
    // written.
    if (bytes.size() > f.recordLength)
        RaiseError(kErrBadRecordLength);
    const qint64 r = record == -1 ? f.lastRecord + 1 : record;
    if (r < 1)
        RaiseError(kErrBadRecordNumber);
    f.file.seek((r - 1) * f.recordLength);
    QByteArray padded = bytes;
    // Zero bytes fill the rest of the record, so nothing of a longer earlier record remains.
    padded.resize(f.recordLength, '\0');
    WriteRaw(f, padded);
    f.lastRecord = r;
}

// The table is the only state here that outlives a call, so closing all files is a full reset.
void ResetFileState()
{
    Close();
}

}  // namespace vb

ZYM_REGISTER_RESET(kResetPlatform, vb::ResetFileState)

#pragma once
// A small stream of Longs and texts kept in a file: the product definition and other files of
// the program's own that hold a few values in a row. The file is the plain little-endian
// sequence of what was put out, nothing else. Reading never goes past the end: a read that
// would gives zeros and marks the stream damaged.
#include <QByteArray>
#include <QString>

#include <cstdint>

// Reads the whole file into the stream, ready for the ins. error is 0 when it was read, else 1
// (the stream is then empty).
void LoadStreamFromFile(const QString& path, int32_t& error);
// The same from memory (tests and the fuzzer).
void LoadStreamFromBuffer(const QByteArray& bytes);
// Empties the stream for the outs.
void ClearStream();
// Writes what was put out since ClearStream to the file. error 0 when written, else 1.
void SaveStreamToFile(const QString& path, int32_t& error);

void InStream4(int32_t& value);
void InStreamS(char* buffer, int32_t count);
void OutStream4(int32_t value);
void OutStreamS(const char* buffer, int32_t count);

// True once a read asked for more than the stream holds.
bool StreamDamaged();
int64_t StreamRemaining();
// What was put out since ClearStream.
QByteArray StreamBytes();

// A text as its UTF-8 byte count and bytes. A negative count marks the stream damaged.
void OutStreamText(const QString& text);
void InStreamText(QString& text);

// Reads a text of n bytes from a source of bytes; a count beyond what is left reads nothing
// (and marks the source damaged) instead of making a huge buffer out of a damaged count.
template <typename ReadBytes>
QString ReadUtf8Text(int32_t n, int64_t remaining, ReadBytes read)
{
    if (n > remaining) {
        QByteArray rest(static_cast<qsizetype>(remaining) + 1, '\0');
        read(rest.data(), static_cast<int32_t>(rest.size()));
        return QString();
    }
    QByteArray bytes(n, '\0');
    read(bytes.data(), n);
    return QString::fromUtf8(bytes);
}

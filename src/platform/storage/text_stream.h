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

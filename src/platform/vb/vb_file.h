#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

// Files by number, as the original language opened them. Numbers 1..511;
// failures raise vb::VbError with the original's numbers: 52 bad file number,
// 53 file not found, 54 bad file mode, 55 file already open, 62 input past end
// of file, 63 bad record number, 67 too many files, 75 path/file access error,
// 76 path not found. Positions are 1-based.
//
// Text is encoded with the file's code page: the ANSI code page unless
// OpenOptions names another ("UTF-8" for the program's own files). Single-byte
// code pages and UTF-8 are read line by line; UTF-16 files are not.
namespace vb {

enum class OpenMode { Input, Output, Append, Binary, Random };
enum class OpenAccess { Default, Read, Write, ReadWrite };

// OpenOptions().CodePage("UTF-8").RecordLength(64): setters that chain, since
// designated initializers that leave fields out warn under -Wextra.
struct OpenOptions {
    OpenAccess access = OpenAccess::Default;
    QString codePage;      // empty: the ANSI code page
    int recordLength = 0;  // Random: bytes a record (128 when 0)

    OpenOptions& Access(OpenAccess a)
    {
        access = a;
        return *this;
    }
    OpenOptions& CodePage(const QString& name)
    {
        codePage = name;
        return *this;
    }
    OpenOptions& RecordLength(int bytes)
    {
        recordLength = bytes;
        return *this;
    }
};

// The lowest free number: range 0 gives 1..255, range 1 gives 256..511.
int FreeFile(int range = 0);

// Open path For mode As #fileNumber. Input needs the file (53; 76 when its
// folder is missing); Output truncates, Append adds, Binary and Random open
// for reading and writing and create the file (with Access Read they need it;
// without an access clause a file that cannot be written opens read-only, and
// Access Write never truncates). A file open for writing cannot be opened
// again (55).
void Open(const QString& path, OpenMode mode, int fileNumber, const OpenOptions& options = OpenOptions());
void Close(int fileNumber);  // a number that is not open is ignored, as the original did
void Close();                // every open file (the original's Close / Reset)
bool IsOpen(int fileNumber);

// Line Input #: reads to CR LF, LF or a lone CR, alike; at the end raises 62.
QString LineInput(int fileNumber);
// Input #: one comma-separated field; quotes around a field are removed
// (two quotes inside stand for one), blanks around an unquoted field dropped.
QString InputField(int fileNumber);
// Input(count, #fileNumber): count characters, line ends included.
QString Input(int count, int fileNumber);
// The whole rest of the file as text.
QString InputAll(int fileNumber);

// Print #n, text  (PrintLine ends the line with CR LF; Print is "Print #n, text;").
void PrintLine(int fileNumber, const QString& text = QString());
void Print(int fileNumber, const QString& text);
// Print #n, a, b, c: each item starts at the next print zone (14 columns).
void PrintZones(int fileNumber, const QStringList& items);
// Write #n, values: strings in quotes, numbers as CStr, Booleans #TRUE#/#FALSE#,
// dates #yyyy-mm-dd hh:mm:ss#, null #NULL#, an invalid QVariant as nothing;
// separated by commas, then CR LF.
void WriteFields(int fileNumber, const QVariantList& values);

bool Eof(int fileNumber);
qint64 Lof(int fileNumber);
// Binary: the position of the last byte read or written; Random: the last
// record; Input/Output/Append: the byte position divided by 128, as the original.
qint64 Loc(int fileNumber);
// The position of the next byte (Random: the next record), and setting it.
qint64 Seek(int fileNumber);
void Seek(int fileNumber, qint64 position);

// Binary: position -1 reads or writes at the current position. Reading past the
// end gives the bytes that are there and makes Eof true.
QByteArray GetBytes(int fileNumber, qint64 count, qint64 position = -1);
void PutBytes(int fileNumber, const QByteArray& bytes, qint64 position = -1);
// Text read or written as bytes of the file's code page.
QString GetString(int fileNumber, qint64 length, qint64 position = -1);
void PutString(int fileNumber, const QString& text, qint64 position = -1);
// The original's Integer, Long, Single and Double, little-endian.
qint16 GetInteger(int fileNumber, qint64 position = -1);
qint32 GetLong(int fileNumber, qint64 position = -1);
float GetSingle(int fileNumber, qint64 position = -1);
double GetDouble(int fileNumber, qint64 position = -1);
void PutInteger(int fileNumber, qint16 value, qint64 position = -1);
void PutLong(int fileNumber, qint32 value, qint64 position = -1);
void PutSingle(int fileNumber, float value, qint64 position = -1);
void PutDouble(int fileNumber, double value, qint64 position = -1);
// Random: record numbers from 1; -1 is the record after the last one used.
// PutRecord pads to the record length with zero bytes; longer data raises 59.
QByteArray GetRecord(int fileNumber, qint64 record = -1);
void PutRecord(int fileNumber, const QByteArray& bytes, qint64 record = -1);

void ResetFileState();  // closes everything, for tests

}  // namespace vb

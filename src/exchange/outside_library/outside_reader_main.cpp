// The child process that reads an old spreadsheet or an Access file for the program:
//   zym_outside_reader <xls|mdb> <path>            its tables
//   zym_outside_reader <xls|mdb> <path> <table>    that table's columns and rows
// on standard output, in the records of exchange/outside_child.h.
#include "exchange/outside_child.h"
#include "exchange/outside_library/outside_readers.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>

namespace {

void Put(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}
// Lowest byte first, whatever the machine's own order: 300 goes out as 2C 01 00 00.
void PutCount(quint32 n)
{
    const char b[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
    Put(QByteArray(b, 4));
}
// The count ahead of the text is in UTF-8 bytes, not characters: "é" goes out as a count of 2 and
// two bytes.
void PutText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    PutCount(quint32(utf8.size()));
    Put(utf8);
}
void PutList(const QStringList& list)
{
    PutCount(quint32(list.size()));
    for (const QString& s : list)
        PutText(s);
}
// Closes the answer, with an empty text for success. The exit code is 0 after a read error too,
// since the error travels in this record; a wrong argument count gives 2 and no record.
int End(const QString& error)
{
    Put(QByteArray(1, outside_stream::kEnd));
    PutText(error);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s xls|mdb <path> [<table>]\n", argv[0]);
        return 2;
    }
    const QString format = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    QString error;
    std::unique_ptr<OutsideRowReader> reader(OpenOldFileReader(path, format, &error));
    if (!reader)
        return End(error.isEmpty() ? QStringLiteral("unreadable") : error);
    if (argc == 3) {
        Put(QByteArray(1, outside_stream::kNames));
        PutList(reader->SheetNames());
        return End(QString());
    }
    bool ok = false;
    // A zero-based position in the list of names, not a name. Text that is no number leaves error
    // empty, so "unreadable" is sent.
    const int table = QByteArray(argv[3]).toInt(&ok);
    QStringList names, types;
    if (!ok || !reader->OpenSheet(table, names, types, error))
        return End(error.isEmpty() ? QStringLiteral("unreadable") : error);
    Put(QByteArray(1, outside_stream::kHeader));
    PutList(names);
    PutList(types);
    std::vector<std::optional<QString>> cells;
    while (reader->NextRow(cells, error)) {
        Put(QByteArray(1, outside_stream::kRow));
        PutCount(quint32(cells.size()));
        for (const std::optional<QString>& c : cells) {
            // One byte tells null from empty: a null cell is a lone 0, an empty text is a 1 and a
            // count of 0.
            Put(QByteArray(1, c ? '\1' : '\0'));
            if (c)
                PutText(*c);
        }
    }
    // Still empty when the rows simply ran out; otherwise the reader's message, sent after the
    // rows already written.
    return End(error);
}

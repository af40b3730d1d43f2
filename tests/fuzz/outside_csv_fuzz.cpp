// Any bytes read as a CSV text from memory: damaged quotes, stray line ends, huge fields and
// bytes of no encoding must never crash or hang. The rows the table reads are the rows SQL
// counts on its copy, and every row written back by the writer reads as the same cells.
#include "exchange/outside_db.h"
#include "fuzz/fuzz_world.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-outside-csv-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 20000)
        return 0;
    // The first byte chooses the delimiter: told from the text, or given.
    const char choices[] = {0, ',', ';', '\t'};
    const QChar delimiter = QLatin1Char(choices[data[0] % 4]);
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    OutsideError error;
    auto db = OpenCsvBuffer(bytes, QStringLiteral("t"), choices[data[0] % 4] ? delimiter : QChar(), &error);
    if (!db) {
        if (error.Description.isEmpty())
            std::abort();
        return 0;
    }
    auto table = db->OpenTable(QStringLiteral("t"));
    if (!table)
        std::abort();
    const int columns = static_cast<int>(table->Columns().size());
    std::vector<std::vector<OutsideCell>> rows;
    bool readAll = table->MoveFirst();
    while (readAll && !table->Eof()) {
        std::vector<OutsideCell> row;
        for (int c = 0; c < columns + 2; ++c)
            row.push_back(table->Cell(c));
        rows.push_back(std::move(row));
        readAll = table->MoveNext();
    }
    if (!readAll)
        return 0;
    if (table->RecordCount() != static_cast<int64_t>(rows.size()))
        std::abort();
    QStringList counted;
    if (db->Query(QStringLiteral("SELECT count(*) FROM t"), {},
                  [&](const QStringList&, const QStringList& r) {
                      counted << r[0];
                      return true;
                  }) &&
        counted != QStringList{QString::number(rows.size())})
        std::abort();
    // Written back as UTF-8 with a byte-order mark, a header line and each row read the same.
    std::vector<OutsideCell> header;
    for (const OutsideColumn& c : table->Columns())
        header.push_back(c.Name);
    const QChar used = choices[data[0] % 4] ? delimiter : QLatin1Char(',');
    QString text = CsvRecordLine(header, used, QStringLiteral("\n"));
    if (text.trimmed().isEmpty())
        return 0;
    for (auto row : rows) {
        while (!row.empty() && !row.back())
            row.pop_back();
        // A row of one empty cell is a blank line, which the reader passes over.
        if (row.size() == 1 && row[0]->isEmpty())
            return 0;
        text += CsvRecordLine(row, used, QStringLiteral("\n"));
    }
    auto again = OpenCsvBuffer("\xEF\xBB\xBF" + text.toUtf8(), QStringLiteral("t"), used, &error);
    if (!again)
        return 0;  // a header that was only blanks
    auto back = again->OpenTable(QStringLiteral("t"));
    size_t n = 0;
    bool ok = back->MoveFirst();
    while (ok && !back->Eof()) {
        if (n >= rows.size())
            std::abort();
        for (int c = 0; c < columns; ++c)
            if (back->Cell(c) != rows[n][static_cast<size_t>(c)])
                std::abort();
        ++n;
        ok = back->MoveNext();
    }
    if (!ok || n != rows.size())
        std::abort();
    return 0;
}

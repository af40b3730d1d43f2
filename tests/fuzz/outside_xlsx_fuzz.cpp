// Any bytes read as an xlsx workbook from memory: damaged containers, inflated parts that do
// not end, broken XML, entities and references out of range must never crash or hang. The
// rows each sheet reads are the rows SQL counts on its copy.
#include "exchange/outside_db.h"
#include "fuzz/fuzz_world.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static auto dir = StartFuzzWorld(argc, argv, "zym-outside-xlsx-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    OutsideError error;
    auto db = OpenXlsxBuffer(bytes, QStringLiteral("fuzz.xlsx"), &error);
    if (!db) {
        if (error.Description.isEmpty())
            std::abort();
        return 0;
    }
    const QStringList sheets = db->TableNames();
    std::vector<qint64> counts;
    for (const QString& name : sheets) {
        auto table = db->OpenTable(name);
        if (!table)
            return 0;  // a sheet part missing or damaged from its start
        const int columns = static_cast<int>(table->Columns().size());
        qint64 n = 0;
        bool ok = table->MoveFirst();
        while (ok && !table->Eof()) {
            for (int c = 0; c < columns + 1; ++c)
                (void)table->Cell(c);
            ++n;
            ok = table->MoveNext();
        }
        if (!ok)
            return 0;
        if (table->RecordCount() != n)
            std::abort();
        counts.push_back(n);
    }
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        QStringList counted;
        QString quoted = sheets[i];
        quoted.replace(u'"', QStringLiteral("\"\""));
        if (!db->Query(QStringLiteral("SELECT count(*) FROM \"") + quoted + QStringLiteral("\""), {},
                       [&](const QStringList&, const QStringList& r) {
                           counted << r[0];
                           return true;
                       }))
            return 0;  // two sheets of one name in any case
        if (counted != QStringList{QString::number(counts[size_t(i)])})
            std::abort();
    }
    return 0;
}

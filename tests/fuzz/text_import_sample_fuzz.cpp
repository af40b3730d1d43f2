// Any sample text: the field separator guessed is one of the candidates and occurs at least
// as often as any other, and the first record's columns, joined again, give back the first
// record, which the sample starts with. The first byte picks the separators, so that "[BR]"
// cut in pieces, a record separator of its own and one that is empty are reached too.
#include "exchange/text_import_sample.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 2000000)
        return 0;
    const uint8_t pick = data[0];
    const QString sample =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    static const QStringList candidateSets[] = {
        {QStringLiteral(","), QStringLiteral(";"), QStringLiteral("."), QStringLiteral("\t")},
        {},
        {QStringLiteral("[BR]"), QStringLiteral("[B"), QStringLiteral("R]")},
        {QStringLiteral(""), QStringLiteral("aa"), QStringLiteral(",")},
    };
    const QStringList& candidates = candidateSets[pick % 4];
    const QString guessed = GuessFieldSeparator(sample, candidates);
    if (candidates.isEmpty() ? guessed != QLatin1String(";") : !candidates.contains(guessed))
        std::abort();
    const int64_t most = CountSeparator(sample, guessed);
    for (const QString& c : candidates)
        if (CountSeparator(sample, c) > most)
            std::abort();
    static const QString recordSeparators[] = {QStringLiteral("\r\n"), QString(), QStringLiteral("[BR]"),
                                               QStringLiteral("\n")};
    const QString& recordSeparator = recordSeparators[(pick / 4) % 4];
    const bool several = (pick / 16) % 2 == 0;
    const QString record = FirstSampleRecord(sample, recordSeparator, several);
    if (!sample.startsWith(record))
        std::abort();
    if (several && !recordSeparator.isEmpty() && record.contains(recordSeparator))
        std::abort();
    const QString fieldSeparator = (pick / 32) % 2 == 0 ? guessed : QString();
    const QStringList columns = SampleColumns(record, fieldSeparator);
    if (record.isEmpty() ? !columns.isEmpty() : columns.join(fieldSeparator) != record)
        std::abort();
    return 0;
}

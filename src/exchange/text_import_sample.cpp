#include "exchange/text_import_sample.h"

int64_t CountSeparator(const QString& text, const QString& find)
{
    if (find.isEmpty())
        return 0;
    if (find.size() == 1)
        return text.count(find.front());
    int64_t count = 0;
    for (qsizetype at = text.indexOf(find); at >= 0; at = text.indexOf(find, at + 1))
        ++count;
    return count;
}

QString GuessFieldSeparator(const QString& sample, const QStringList& candidates)
{
    QString best = QStringLiteral(";");
    int64_t most = -1;
    for (const QString& candidate : candidates) {
        const int64_t n = CountSeparator(sample, candidate);
        if (n > most) {
            most = n;
            best = candidate;
        }
    }
    return best;
}

QString FirstSampleRecord(const QString& sample, const QString& recordSeparator, bool severalRecords)
{
    if (!severalRecords || recordSeparator.isEmpty())
        return sample;
    const qsizetype at = sample.indexOf(recordSeparator);
    return at < 0 ? sample : sample.left(at);
}

QStringList SampleColumns(const QString& record, const QString& fieldSeparator)
{
    if (record.isEmpty())
        return {};
    if (fieldSeparator.isEmpty())
        return {record};
    return record.split(fieldSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

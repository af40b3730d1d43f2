#pragma once
// A sample text about to become a parse template: the field separator it most likely uses,
// and the columns of its first record. Samples are outside text, so both hold for any text.
#include <QString>
#include <QStringList>

#include <cstdint>

// How often find occurs in text, overlapping occurrences counted, case exact; 0 for an empty
// find. Not capped, so that long samples compare their counts truly.
int64_t CountSeparator(const QString& text, const QString& find);

// The candidate that occurs most often in the sample: the earlier wins a tie, the first wins
// when none occurs, and ";" when there is no candidate at all.
QString GuessFieldSeparator(const QString& sample, const QStringList& candidates);

// The first record of the sample: the text before the record separator when the sample holds
// several records, else the whole sample. The separator as it stands in the text.
QString FirstSampleRecord(const QString& sample, const QString& recordSeparator, bool severalRecords);

// The record cut at every field separator (the whole record when the separator is empty);
// no columns for an empty record.
QStringList SampleColumns(const QString& record, const QString& fieldSeparator);

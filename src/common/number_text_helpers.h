#pragma once
// Small number and text routines used all over the program.
#include <QString>

#include <cstdint>

// The number of value (read with ValD) held within lower..upper.
double LimitValue(const QString& value, double lower, double upper);
double LimitValue(double value, double lower, double upper);

// The text cleaned for number reading, one output character per ANSI byte in range.
// Number characters (digits, "-", blank, "E", "+" after "E") are kept. Without strict every
// other character becomes "."; with strict the range runs from the first digit, "-", "," or "."
// to the last digit, the rightmost "," or "." is the decimal point and the marks left of it
// (",", ".", "`", "'", quotation mark) are thousands marks and dropped.
QString ExtractNumber(const QString& text, bool strict);
void ExtractNumberInPlace(QString& text);

// Every character 0 replaced by ",".
QString NullsToCommas(const QString& text);

// Fills every "[*]" with value; only the first when value itself holds "[*]".
QString ReplaceStar(const QString& templ, const QString& value);
QString ReplaceStar(const QString& templ, double value);

// Replaces occurrences found without regard to case; true when at least one was replaced.
// The search goes on after the inserted text, so a replacement is never searched again.
bool ReplaceNoCase(QString& text, const QString& find, const QString& replacement, bool firstOnly = false);
// Non-overlapping occurrences found without regard to case; 0 for an empty find.
int32_t CountOccurrencesNoCase(const QString& text, const QString& find);

// A 32-bit checksum over the ANSI codes: modes 1 and 2 weight each code by its position, any
// other mode is the plain sum. It wraps in 32 bits and never overflows; checksums already
// kept beside texts are compared against this one function, so the weights must not change.
int32_t TextChecksum(const QString& text, int mode);

// The empty text for 0, else the number.
QString IntToTextOrEmpty(int16_t value);
// 0 for a value below 0, else the value.
double ZeroIfNegative(double value);

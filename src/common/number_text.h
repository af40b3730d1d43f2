#pragma once
// Locale-independent number reading, the safe cuts, character classes of formula texts,
// range guards and date parts that the formula engine offers everyone.

#include <QString>

#include <cmath>
#include <climits>
#include <cstdint>
#include <optional>

// The number a text holds, whatever the locale's decimal separator. The number is cut out with
// ExtractNumber (same strict flag) and then read; without a number, or on any error, 0.
double ValD(const QString& text, bool strict = false);

// The number itself when it lies within -2147483648..2147483647, else 0.
inline double ClampToLong(double value)
{
    return value >= -2147483648.0 && value <= 2147483647.0 ? value : 0;
}

// The whole number a double holds, cut toward zero, when it is finite and fits 32 bits;
// otherwise nothing. Numbers read from outside text that name an ID, a count or a format go
// through here, so that one out of range is invalid input, never an undefined conversion.
inline std::optional<int32_t> CheckedInt32(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double whole = std::trunc(value);
    if (whole < -2147483648.0 || whole > 2147483647.0)
        return std::nullopt;
    return static_cast<int32_t>(whole);
}

// The whole number a double holds, cut toward zero and held to the 32-bit range: NaN gives 0,
// anything beyond an end (infinities too) that end. For a number from outside that counts or
// measures, where the nearest value serves; an ID takes CheckedInt32 and is refused instead.
inline int32_t ClampedInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= -2147483648.0)
        return INT32_MIN;
    if (value >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(std::trunc(value));
}

// The same held to the 64-bit range, for whole numbers of outside text written back as text.
// 2^63 is the first double past the end.
inline int64_t ClampedInt64(double value)
{
    if (std::isnan(value))
        return 0;
    if (value < -9223372036854775808.0)
        return INT64_MIN;
    if (value >= 9223372036854775808.0)
        return INT64_MAX;
    return static_cast<int64_t>(std::trunc(value));
}

// The part of text from start (1-based) of exactly length characters; empty when start is
// below 1, length is not positive or the part would run past the end (never shortened).
QString SafeMid(const QString& text, int start, int length);

// Fewer than 36 characters, and reading the number raises no error.
bool IsValidNumberText(const QString& text);
// Only digits, "-", "." and ","; at most one "."; a "-" only first and only once.
bool IsNumberText(const QString& text, bool noPoint);

// Character classes of formula texts; a null character stands for "no character".
bool IsDigitChar(QChar c);
bool IsOperatorChar(QChar c);
bool IsNameChar(QChar c);
bool IsSeparatorChar(QChar c);
bool IsBlankChar(QChar c);
bool IsPipeQuoted(const QString& text);

// Rounded half to even within -32768..32767, else 0.
int16_t ClampToInteger(double value);

// Date values are automation dates (days since 1899-12-30, the fraction the time of day).
// Year, month and day rounded half to even, out-of-range months and days carried over;
// 0 on any error.
double MakeDateValue(double year, double month, double day);
double StripTime(double date);
int16_t YearOf(double date);
int16_t MonthOf(double date);
int16_t DayOf(double date);

#pragma once
// Locale-independent number reading and the safe cuts the formula engine offers everyone.
#include <QString>

// The number a text holds, whatever the locale's decimal separator. The number is cut out with
// ExtractNumber (same strict flag) and then read; without a number, or on any error, 0.
double ValD(const QString& text, bool strict = false);

// The number itself when it lies within -2147483648..2147483647, else 0.
double ClampToLong(double value);

// The part of text from start (1-based) of exactly length characters; empty when start is
// below 1, length is not positive or the part would run past the end (never shortened).
QString SafeMid(const QString& text, int start, int length);

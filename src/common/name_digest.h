#pragma once
// The two digests through which a numeric formula names a script variable. Both are stored
// (in formulas and with every variable), so their computation must never change.
#include <QString>

// 13 digits from the lower-cased name's bytes, each weighted by its position.
QString HashNameBytes(const QString& name);
// Digits from the name read in blocks of 8 bytes as doubles; never 13 characters long.
QString HashNameDigits(const QString& name);

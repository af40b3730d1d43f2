#pragma once
// The "math" kind of value formats: a number laid out by the program's own small patterns.
#include <QString>

QString LayoutNumber(const QString& value, const QString& pattern);

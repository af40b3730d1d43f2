#pragma once
// One named value of an action context: a script variable or a built-in name.
#include <QString>

struct ContextEntry {
    QString Name;    // with its leading "_" for the built-in names
    QString Digits;  // HashNameDigits of the lower-cased name
    QString Bytes;   // HashNameBytes of the lower-cased name
    QString Value;
};

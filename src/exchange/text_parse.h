#pragma once
// Texts imported into a record through the import parse templates.
#include <QString>

#include <cstdint>

// Imports the text into the record through the first template whose keywords fit it.
void ParseTextAuto(const QString& text, int32_t recordID);

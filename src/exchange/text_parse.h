#pragma once
// Texts imported into a record through the import parse templates.
#include <QString>

#include <cstdint>

// Imports the text into the record through the first template whose keywords fit it.
void ParseTextAuto(const QString& text, int32_t recordID);

// Appends a parse template for the form at the end of the list: the text handed in (a fresh
// template when it is empty) with the list's next ID; false when the list is full.
bool AddParseTemplate(int32_t formID, QString& templateText);

#pragma once
// Small list and reference formats shared by the actions and their editors: a list of
// unique, trimmed lower-case names, and a field reference (element ID, blank, form ID).
#include <QString>
#include <QStringList>

#include <cstdint>

struct StringList {
    QStringList Items;
    int32_t Count = 0;
};

// Adds text trimmed and lower-cased, unless the list holds it already.
void StringListAddUnique(StringList& list, const QString& text);

// The element ID before the first blank of a field reference; 0 without a blank.
int32_t FieldRefElementId(const QString& text);
// The form ID between the first and the second blank; 0 without a blank.
int32_t FieldRefFormId(const QString& text);
// Whether a parameter of this numeric type holds a field reference.
bool IsFieldRefParamType(int16_t type);

// Line n (from 0) of a text whose lines end with CR LF; empty beyond the last.
QString GetTextLine(const QString& text, int32_t n);

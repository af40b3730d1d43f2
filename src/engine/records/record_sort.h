#pragma once
// Sort settings of record lists.
#include <QString>

#include <cstdint>
#include <vector>

// Sets key to a one-field sort ("form;field" and "z" when descending) when params lacks it.
void CombineSortSetting(QString& params, const QString& key, int32_t formID, int32_t fieldID,
                        bool descending);

// The key kind a field of a form sorts by (date, time and number types; else text).
int16_t FieldSortKind(int16_t formIndex, int32_t fieldId);

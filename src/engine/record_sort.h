#pragma once
// Sort settings of record lists.
#include <QString>

#include <cstdint>

// Sets key to a one-field sort ("form;field" and "z" when descending) when params lacks it.
void CombineSortSetting(QString& params, const QString& key, int32_t formID, int32_t fieldID, bool descending);

#pragma once
// Table styles: the look and the columns of record grids, each a parameter string.
#include <QString>

#include <cstdint>

// Fills params with the keys of a new table style.
void InitTableStyle(QString& params, int32_t formID, int32_t styleID, int16_t type, const QString& name);
// Writes the default column options of a field.
void SetTableColumnPars(QString& params, int32_t fieldID);

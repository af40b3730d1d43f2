#pragma once
// Showing a record on a sheet: the values of the sheet's elements and their edit states.
#include "windows/render/form_host.h"

#include <cstdint>

struct RecordData;

// Fills the controls of the sheet's elements from the record, unless the host marks the
// sheet as filled for it (FormIsTabSetParSS).
void FillSheetControls(FormHost& host, RecordData& record, int16_t sheetIndex);
// Applies the edit rules of the sheet's elements, unless the host marks them as applied
// (FormTabSetEditParSS).
void ApplySheetEditStates(FormHost& host, RecordData& record, int16_t sheetIndex);

#pragma once
// Sheets of a form: switching a host to another sheet of the form it shows.
#include "windows/render/form_host.h"

#include <cstdint>

struct RecordData;

// Shows sheet sheetIndex; an index outside the form's sheets changes nothing. With
// keepDesignerForm the designer keeps its form loaded even when the selection leaves.
void SetFormPart(FormHost& host, RecordData& record, int16_t sheetIndex, bool keepDesignerForm);
// The index of the sheet with that ID; 0 when none has it.
int16_t FindTabPageIndex(int32_t formIndex, int32_t partID);

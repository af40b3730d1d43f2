#pragma once
// The record being edited in the cells of a record grid, shared by the cell editor, the
// grid's row change and the checks made before a record is left.
#include "engine/model/model_types.h"

#include <cstdint>

namespace ui {
class Grid;
}

struct GridEditState {
    // ID 0 (or below) while no record is edited in a grid; held once in the record cache.
    RecordData GridEditRecord;
    ui::Grid* GridEditGrid = nullptr;
    // 0 nothing; else the record whose row the next row change selects again (negative:
    // and opens the cell editor there).
    int32_t PendingGridRecordId = 0;
    // A stored cell edit changed a value: the next row change shows the new row's record.
    bool GridRowChangeForced = false;
    // The record whose failing field was given the focus by a check.
    int32_t CheckFailedRecordID = 0;
    // The check removed the record itself.
    bool GridCheckRemovedRecord = false;
    // The next password text comes back masked (one "*" per character).
    bool MaskPasswordOnce = false;
};
GridEditState& GridEdit();
void ResetGridEdit();

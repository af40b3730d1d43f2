#pragma once
// The rows of a record grid: a fill writes only each row's record ID; a row's cells are
// computed the first time it is on view. Rows are refreshed when their record, or a record
// they show values of, changes; found by record ID with a one-entry position cache; added,
// removed, selected and hidden; and their record IDs collected.
#include "data/condition_eval.h"
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ui {
class GridSurface;
}

// The row fill states (cell 1).
inline constexpr int kRowUnfilled = 0;
inline constexpr int kRowFilled = 1;
inline constexpr int kRowUnavailable = 2;
// Visible positions are limited to this.
inline constexpr int kMaxVisiblePosition = 2000000;

struct RecordGridRowsState {
    int PositionCache = -1;  // display position of the row found last, in any grid
    // The record picker's record list: its control name and the conditions its records
    // must meet, tested when a row is first filled.
    QString PickerGridName;
    RuleEvalState PickerConditions;
    bool PickerActive = false;
};
RecordGridRowsState& RecordGridRows();
void ResetRecordGridRows();

// Row r shows ids[order[r]], or ids[r] when order is {-1}.
void FillGridWithGroups(ui::GridSurface& grid, const std::vector<int32_t>& ids, int32_t count,
                        const std::vector<int32_t>& order, bool refreshNow);
void FillGridAllGroups(ui::GridSurface& grid, const std::vector<int32_t>& ids, int32_t count,
                       bool refreshNow);

void FillVisibleGridRows(ui::GridSurface& grid, bool repaint);
// hideLater: where a row to hide is noted instead of hidden (null: hidden at once).
void RefreshGridRow(ui::GridSurface& grid, int position, std::vector<int>* hideLater = nullptr);
void FillGridRow(ui::GridSurface& grid, int index, RecordData& record);
void InvalidateGridRows(ui::GridSurface& grid);
// changedFieldId -1: the whole row. True when the grid has a row for the record.
bool UpdateGridRowsOfRecord(ui::GridSurface& grid, RecordData& record, int32_t changedFieldId);
void UpdateGridRowsOfRecordGroup(ui::GridSurface& grid, int32_t recordId);
void ApplyHeaderAutoHide(ui::GridSurface& grid);

// The row index, 0 when the grid has no row for the record.
int FindGridRowByRecordId(ui::GridSurface& grid, int32_t recordId);
int32_t GetRecordIdAtPosition(const ui::GridSurface& grid, int position);
void AddGridRowForRecord(ui::GridSurface& grid, int32_t recordId);
bool RemoveGridRowByRecordId(ui::GridSurface& grid, int32_t recordId);
void SelectGridRowByRecordId(ui::GridSurface& grid, int32_t recordId);
void MarkGridRowUnavailable(ui::GridSurface& grid, int position, std::vector<int>* hideLater = nullptr);
void MarkRecordRowUnavailable(ui::GridSurface& grid, int32_t recordId);
bool GridItemExists(const ui::GridSurface& grid, int index);
bool GridColumnExists(const ui::GridSurface& grid, const QString& key);

int32_t GetGridCurrentRecordId(const ui::GridSurface& grid);
// ids[0..count-1]: the record IDs of the selected record rows, in the order of the
// selection's ranges; with checkAccess only records the user may reach.
void GetSelectedRecordIds(const ui::GridSurface& grid, int32_t& count, std::vector<int32_t>& ids,
                          bool checkAccess);
void GetAllGridRecordIds(const ui::GridSurface& grid, int32_t& count, std::vector<int32_t>& ids,
                         bool checkAccess);
// Selected rows, group rows included.
int32_t CountSelectedGridRows(const ui::GridSurface& grid);

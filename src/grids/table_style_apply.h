#pragma once
// Applying a table style to a grid: three hidden system columns ("-1" record ID, "-100"
// fill state, "-200" dependency text), then the style's columns with their looks, and the
// style itself in the grid's Tag. The grid is left without rows, ready to be filled.
#include "engine/model/model_types.h"
#include "common/sort_tables.h"

#include <QString>

#include <cstdint>

namespace ui {
class GridSurface;
struct GridStyle;
}  // namespace ui

// The columns every record grid starts with.
inline constexpr int kRecordIdColumn = 1;
inline constexpr int kFillStateColumn = 2;
inline constexpr int kDependencyColumn = 3;
inline constexpr int kFirstStyleColumn = 4;

// Program-wide state of styled grids, by grid handle.
struct TableStyleApplyState {
    SortedIdSet GridStyleFormIds;   // the form of the style last applied
    SortedIdSet GridNoColourRules;  // 1: no shown column has colour rules
    uint32_t DefaultGridBackColor = 0;
    bool DefaultBackTaken = false;
};
TableStyleApplyState& TableStyleApplyModule();
void ResetTableStyleApply();
// A grid's entry in the maps above (-1 when the grid was never styled).
int32_t GridStyleFormId(const ui::GridSurface& grid);
int32_t GridHasNoColourRules(const ui::GridSurface& grid);

// Only the three hidden system columns, in place of all others.
void SetSystemColumns(ui::GridSurface& grid);
// Gives the grid the columns and looks of the style (a copy; the caller's text stays).
void tsSet(ui::GridSurface& grid, QString style);
// Puts a font on a grid style.
void SetStyleFont(ui::GridStyle& style, const FontDef& font);

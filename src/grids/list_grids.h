#pragma once
// Grids used as short lists in dialogs: the plain list, the check list, the access-rights
// grid, and the list of keyed items with icons, with the toggling of check cells from the
// keyboard and the mouse. None keeps state of its own.
#include <QString>
#include <QVariant>

namespace ui {
class GridSurface;
}

// The plain-list state; the caller adds its columns and rows.
void PrepareListGrid(ui::GridSurface& grid, float rowHeightFactor);
// Four columns: "chec" (check box), "text", "key" and "index" (both hidden).
void InitCheckListGrid(ui::GridSurface& grid);
// Three columns: "read" and "write" (check boxes) and "name".
void InitAccessGrid(ui::GridSurface& grid);
// Enter and Space toggle the check of the current row and give true; other keys false.
bool CheckListKeyPress(ui::GridSurface& grid, int16_t keyAscii);
// Toggles the check of the current row when the current column is the check column.
void CheckListMouseUp(ui::GridSurface& grid);
// 1 becomes 0; 0 and empty become 1. Nothing for a row that is not there.
void ToggleCheckCell(ui::GridSurface& grid, int index, int cell);

// A list of items: hidden key, icon, text and, for "atts" and "clist", further columns.
void InitListGrid(ui::GridSurface& grid, float rowHeightFactor, const QString& kind);
// extra: the values of the further columns separated by CR LF.
void AddListGridItem(ui::GridSurface& grid, const QString& key, const QString& text, const QString& imageKey,
                     const QString& extra = QString());
// The row index of the first item with the key, 0 when none.
int FindListGridRow(const ui::GridSurface& grid, const QString& key);
// "ghosted" (value true or false), "text" (the new text) or "select".
void SetListGridItemState(ui::GridSurface& grid, const QString& key, const QString& action,
                          const QVariant& value);

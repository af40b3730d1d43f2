#pragma once
// Typing a field value straight into a cell of a record grid: whether a cell may be edited
// and what its editor starts with, how the committed text becomes a stored value, the
// confirmation of the edited record when the user moves on, and reopening the editor on a
// failing field.
#include "windows/render/grid_edit_state.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

class FormHost;
namespace ui {
class Grid;
}

// The value a cell's editor starts with for a field of element kind and text type ttype;
// invalid when the cell's own text is edited.
QVariant GridCellPreload(int16_t kind, int16_t ttype, const QString& stored);
// The stored form of a committed cell text.
QString GridCellStoredText(int16_t kind, int16_t ttype, const QString& text);

// The grid's begin-edit notification; cancel set when the edit may not go on.
void BeginGridCellEdit(ui::Grid& grid, int32_t row, int32_t column, int16_t startCode, bool& cancel);
// The grid's store notification: the cell's text goes into the edited record.
void StoreGridCellEdit(FormHost* host, ui::Grid& grid, int32_t row, int32_t column);
// True when the record edited in a grid may be left (none, or it passed its checks).
bool ConfirmGridEditRecord();
// Selects the record's row and reopens the editor in the field's column.
void StartGridCellEdit(ui::Grid& grid, int32_t recordID, int32_t fieldID);
// Switches the edit mode of the grid holding the edited record off and confirms the record:
// what leaving the main window's record does first.
bool EndGridCellEdit();

// What the cell editor asks of the layers above: the change handling of a field (its
// unique check and change script).
struct GridCellEditHooks {
    std::function<void(FormHost* host, RecordData& record, int32_t fieldID, bool flag)> FieldOnChange;
};
GridCellEditHooks& GridCellEditCalls();
void ResetGridCellEditHooks();

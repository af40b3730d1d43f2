#pragma once
// What the record grids of the main window (the folder's records, the report list and the
// query-result list) and the related-record lists do on the user's keys, clicks, row changes
// and drags: the record of the new row is shown once the record being left is confirmed,
// Insert makes a record and starts editing it, Delete deletes the selection, a typed
// character finds the next record whose main field begins with it, and the selected records
// can be dragged to another place in the folder's order.
#include "data/record_drops.h"
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class FormHost;
namespace ui {
class Grid;
}

struct RecordGridState {
    // Mouse press on MainGrid, its position (twips, whole numbers).
    int32_t GridDownX = 0, GridDownY = 0;
    // A press on one of several selected rows keeps them selected through the next row change.
    bool KeepGridSelection = false;
    bool MainGridCancelSelChangeWas = false;
    int32_t GridDragWatch = 0;
    bool RowSelectOnRelease = false;
    // The grid pressed on while the record shown refused to be left: the row change that the
    // same press brings is turned back, without asking the record again.
    ui::Grid* RefusedPressGrid = nullptr;
    // Reordering by drag: the source and drop places in the folder's record list; the grid
    // over which a drop place was last found.
    int32_t ReorderSourcePos = -1;
    int32_t ReorderDropPos = -1;
    long ReorderTargetHwnd = 0;
    // The record list of the main window that last had the focus (MainGrid, ReportList or
    // MReportList); null before any had it.
    ui::Grid* ActiveListGrid = nullptr;
};
RecordGridState& RecordGrids();
void ResetRecordGrids();

void OnGridRowChange(ui::Grid& grid, bool& cancel, bool beforeChange, bool fromMultiReport,
                     bool fromMainGrid);
void HandleRecordGridKeyUp(ui::Grid& grid, int keyCode, int shift);
void OnRecordGridValidate(ui::Grid& grid, bool& cancel);
void OnRecordGridLostFocus(ui::Grid& grid);
// The rows on view are filled again from their records (the grid scrolled).
void RefreshVisibleGridRowsNow(ui::Grid& grid);
// A typed character or a cell button (keyAscii 0: menus at the mouse, -1: below the cell).
void OnRecordGridCellActivate(FormHost* host, ui::Grid& grid, int keyAscii);
void OnRecordGridMouseDown(ui::Grid& grid, int button, int shift, double x, double y);
void OnRecordGridMouseUp(ui::Grid& grid, int button, int shift, double x, double y);
// Double click: the current record in a window of its own, when the folder shows no pane.
void OnRecordGridDblClick(ui::Grid& grid);

// A column resized by the user: the widths go into the folder's table style.
void SaveColumnWidthsOfRootStyle(const ui::Grid& grid);

// The record drag of MainGrid: starts when the pointer moved with the left button held
// from a press on a selected row.
void OnMainGridMouseMove(ui::Grid& grid, int button, int shift, double x, double y);
void MainGridDrag(ui::Grid& grid, double x, double y);
// Reordering: the drag's source, the drop place under the pointer (y in twips, relative to
// the grid), and the drop. The drop place is the folder-list index of the record of the row
// under the pointer, after it when the pointer is in the row's lower half.
void NoteReorderSource(ui::Grid& grid, double x, double y);
void ShowReorderMarker(ui::Grid& grid, const QString& dragText, double x, double y);
bool ReorderByDrop(ui::Grid& grid, const QString& dragText);

// Connects a grid's events to the handlers above. host: the window whose form a related-
// record list lies on (null for the main window's lists).
void WireRecordGrid(ui::Grid& grid, FormHost* host);

// The main window's three record lists: their events, and the view refresh reaching them.
class MainForm;
void WireRecordLists(MainForm& w);
// The record list that last had the focus, MainGrid before any had it: the record menu and the
// record sources act on its selection.
ui::Grid& ActiveListGridOf(MainForm& w);

// What the grids ask of code that is not built yet or lies above: each reports that it is
// not available and fails until installed.
struct RecordGridHooks {
    // A new record of the form in the folder for the user; ID 0 or below when none was made.
    std::function<RecordData(int32_t rootID, int32_t formID, int32_t userIndex)> NewRecord;
    std::function<void(const std::vector<int32_t>& ids)> OpenRecordsEditor;
    // The record pop-up menu.
    std::function<void()> PopUpRecordMenu;
    // The menu bar's record items set up again for the list that has the focus now.
    std::function<void()> PrepareRecordMenu;
    // Starts the drag of the selected records out of MainGrid (data "zym_records").
    std::function<void(ui::Grid& grid)> StartRecordDrag;
    // True when the folder's records are narrowed by a filter of its own.
    std::function<bool(int32_t rootID)> RootFiltered;
    // Runs a script for the current record.
    std::function<void(const QString& script)> RunScript;
    // The delete item of the record menu is offered.
    std::function<bool()> DeleteItemShown;
    std::function<bool(bool noConfirm)> DeleteSelectedRecords;
    // The rich-text editor: answers the edited text; ok false when it was cancelled.
    std::function<QString(const QString& caption, const QString& text, bool readOnly, bool& ok)> EditRichText;
    std::function<void()> Beep;
};
RecordGridHooks& RecordGridCalls();
void ResetRecordGridHooks();

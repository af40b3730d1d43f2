/*
 * Connects the record and folder operations to the main window. InstallRecordOpWindows takes a
 * copy of the operations' hooks, replaces the entries served here and installs the copy, then sets
 * two hooks of the record grids in place. Whether the window is loaded is tested when a hook is
 * called, not when it is installed. Two of the hooks, ShowSelectedRoot and RefillRecordGrid, can
 * also be called directly.
 */
#include "windows/mainwin/record_op_windows.h"

#include "actions/action_executor.h"
#include "common/internal_change.h"
#include "data/record_op_hooks.h"
#include "windows/dialogs/progress_line.h"
#include "engine/model/form_lookups.h"
#include "engine/model/root_element.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/folder_tree.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/records/record_form.h"
#include "windows/records/record_window_pool.h"
#include "windows/render/record_views.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"

namespace {

bool RootFiltered(int32_t rootID)
{
    const RootViewState& v = RootView();
    // The place found in RootFilterIDs serves as the index into RootFilters. A folder that is not
    // in the set gives a negative place, and a place past the end of RootFilters counts as no
    // filter.
    const int32_t p = SortedIdSetFind(v.RootFilterIDs, rootID, false);
    return p >= 0 && static_cast<size_t>(p) < v.RootFilters.size();
}

}  // namespace

void ShowSelectedRoot()
{
    if (!MainWindowLoaded())
        return;
    ui::TreeNode* node = MainWindow().MainList.SelectedItem();
    if (!node || !node->Key().startsWith(QLatin1String("root")))
        return;
    bool ok = false;
    // The key is "root" and the folder's ID: "root12" gives 12. When the rest is no number, ok
    // stays false and the view is left alone.
    const int32_t id = node->Key().mid(4).toInt(&ok);
    if (ok)
        frSetRoot(id, 0, false);
}

void RefillRecordGrid()
{
    if (!MainWindowLoaded())
        return;
    ModelState& m = Model();
    // The filter reads the folder's records from the file: the new order goes there first.
    if (RootFiltered(m.RootNow.ID))
        SaveRootEl(m.RootNow.ID, m.RootNow, true);
    ui::Grid& grid = MainWindow().MainGrid;
    // Lives until the function returns, so the fill, the row selection and the count all happen
    // inside it.
    InternalChangeScope filling;
    FillRootList(grid, m);
    // Looked up by ID and after the fill, because the new order may have moved the record to
    // another row.
    SelectGridRowByRecordId(grid, m.RecordNow.ID);
    FillVisibleGridRows(grid, false);
    // The current record's place in the list ("Records: n/m") follows the new order.
    UpdateRecordCountText();
}

void InstallRecordOpWindows()
{
    // A copy: entries not set below keep what they had, and nothing changes for callers until
    // InstallRecordOpHooks.
    RecordOpHooks ops = RecordOpCalls();
    ops.AddRecordRow = [](int32_t recordID) {
        if (MainWindowLoaded())
            lstAddRec(recordID);
    };
    ops.ShowNewRecordWindow = [](RecordData& record) {
        // Cleared first, so that a cancel left from an earlier window is not returned as the
        // answer for this one. True means cancelled.
        RecordForms().RecordWindowCancelled = false;
        ShowNewRecordWindow(record.ID, GetFormIndex(record.FormID));
        return RecordForms().RecordWindowCancelled;
    };
    ops.AddRootNode = [](int32_t rootID) {
        if (MainWindowLoaded())
            AddRootNode(rootID, true);
    };
    ops.RemoveRootNode = [](int32_t rootID) {
        if (MainWindowLoaded())
            RemoveRootNode(rootID);
    };
    ops.SelectRootNode = [](int32_t rootID) {
        // Tested because calling an empty std::function throws.
        if (RootViewCalls().SelectRootNode)
            RootViewCalls().SelectRootNode(rootID);
    };
    ops.ShowSelectedRoot = ShowSelectedRoot;
    ops.RootNodeShown = [](int32_t rootID) {
        return MainWindowLoaded() && RootNodeExists(RootNodeKey(rootID));
    };
    ops.EnsureRootNode = [](int32_t rootID) { return MainWindowLoaded() && EnsureRootNode(rootID); };
    ops.RefillRecordGrid = RefillRecordGrid;
    ops.ProgressShowing = [] { return ProgressLine().ProgressState; };
    InstallRecordOpHooks(ops);
    // Reordering by drag: the rows of a filtered folder are not its order, and the folder's
    // reorder script runs for the record shown.
    RecordGridHooks& grids = RecordGridCalls();
    // Set through a reference, so unlike the copy above it takes effect at once.
    grids.RootFiltered = RootFiltered;
    grids.RunScript = [](const QString& script) {
        RunActionStr(script, &Model().RecordNow, MainWindowLoaded() ? MainWindow().Widget() : nullptr, false);
    };
}

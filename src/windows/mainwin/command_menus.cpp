/*
 * Connects the folder tree, the record menu, the folder menu and the table style commands to the
 * engine. WireCommandMenus attaches the handlers; from then on a press in the tree makes that
 * folder current, and the commands and drags that follow act on Model().RootNow or on the chosen
 * rows of a record list. Several handlers do not work at once but leave a request in MainTimers().
 * CommandMenuState carries what has to last from one mouse event to the next, and the dialogs are
 * reached through the hook table, which another module fills.
 */
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/folder_menus.h"
#include "startup/event_report.h"
#include "common/hook_table.h"

#include "common/list_keys.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/folder_commands.h"
#include "data/record_commands.h"
#include "data/record_operations.h"
#include "data/record_title.h"
#include "engine/users/abilities.h"
#include "engine/users/access_levels.h"
#include "engine/engine_hooks.h"
#include "engine/database/database_defaults.h"
#include "engine/model/form_lookups.h"
#include "engine/model/root_element.h"
#include "engine/users/users_login.h"
#include "grids/record_grid_rows.h"
#include "grids/table_styles.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_drops.h"
#include "windows/mainwin/main_services.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/menu_table.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/mainwin/record_lists.h"
#include "windows/mainwin/record_op_windows.h"
#include "windows/mainwin/root_chart.h"
#include "windows/mainwin/folder_tree.h"
#include "windows/records/record_form.h"
#include "windows/render/form_host.h"
#include "engine/database/view_state.h"
#include "engine/network_state.h"
#include "net/sharing.h"
#include "platform/vb/module_reset.h"
#include "windows/records/record_attachments.h"
#include "windows/records/related_lists.h"
#include "windows/render/form_menus.h"
#include "windows/render/record_confirm.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "startup/message_box.h"
#include "startup/product_definition.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

constexpr int kDeleteKey = 46;
constexpr int kTreeShowTicks = 8;
// As the tag of mnuRecord this says that the record commands are meant for the one shown record
// and not for the list's selection; OnlyOneMarked reads it.
const QString kOnlyOne = QStringLiteral("onlyone");

CommandMenuState& State()
{
    static CommandMenuState state;
    return state;
}

CommandMenuHooks DefaultHooks()
{
    CommandMenuHooks h;
    h.ShowFindDialog = [](int32_t, const QString&) { ReportMissingHook("ShowFindDialog"); };
    h.ShowOptionsAccess = [](QString&, const QString&, const QString&, const QString&) {
        ReportMissingHook("ShowOptionsAccess");
        return false;
    };
    h.EditTableStyle = [](const QString& style, bool& cancelled) {
        ReportMissingHook("EditTableStyle");
        cancelled = true;
        return style;
    };
    h.ChooseSheetColumns = [](const QString& style, bool& cancelled) {
        ReportMissingHook("ChooseSheetColumns");
        cancelled = true;
        return style;
    };
    h.RunUserOperation = [](const QString&, bool) { ReportMissingHook("RunUserOperation"); };
    return h;
}

CommandMenuHooks& Hooks()
{
    static HookTable<CommandMenuHooks> table(
        "CommandMenuHooks", DefaultHooks(),
        {ZYM_HOOK(CommandMenuHooks, ShowFindDialog), ZYM_HOOK(CommandMenuHooks, ShowOptionsAccess),
         ZYM_HOOK(CommandMenuHooks, EditTableStyle), ZYM_HOOK(CommandMenuHooks, ChooseSheetColumns),
         ZYM_HOOK(CommandMenuHooks, RunUserOperation)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Hooks)

void Apply(ui::Menu& menu, const std::optional<bool>& visible)
{
    // An empty value means that no decision was made: the entry keeps the visibility it has. This
    // lets one RecordMenuState change a few entries without touching the rest.
    if (visible.has_value())
        menu.SetVisible(*visible);
}

void ApplyState(MainForm& w, const RecordMenuState& s)
{
    for (int k = 0; k < 8; ++k)
        if (w.mnuRecOp.Exists(k))
            Apply(w.mnuRecOp(k), s.RecOp[static_cast<size_t>(k)]);
    Apply(w.mnuAtts, s.Atts);
    Apply(w.mnuRecLinks, s.RecLinks);
    Apply(w.mnuMainField, s.MainField);
    Apply(w.mnuAddFiles, s.AddFiles);
    Apply(w.mnuAddLink, s.AddLink);
    Apply(w.mnuLine6302, s.Line6302);
    Apply(w.mnuLine0285, s.Line0285);
    Apply(w.mnuLine54123, s.Line54123);
    // Entry 5 gets its caption for several records here, when the state asks for it; ApplyCaptions
    // does not set that text.
    if (s.CopyFieldCaptionIsMulti.value_or(false))
        w.mnuRecOp(5).SetCaption(GetText(63, 4));
}

// The list whose chosen rows the record commands take: a query's results when the user works
// in them, else the folder's list. A hidden list's selection is not what the user sees chosen.
ui::Grid& RecordCommandGrid(MainForm& w)
{
    ui::Grid& active = ActiveListGridOf(w);
    return (&active == &w.ReportList || &active == &w.MReportList) && active.Visible() ? active : w.MainGrid;
}

void ApplyCaptions(MainForm& w, bool force)
{
    // With force the captions are made for a single record whatever the list's selection is;
    // without it the number of chosen rows decides. The rows are counted in RecordCommandGrid, the
    // same list the commands take their records from, so the text matches what will be acted on.
    const RecordMenuCaptions c =
        DecideRecordMenuCaptions(force, CountSelectedGridRows(RecordCommandGrid(w)),
                                 GetRecordTitle(Model().RecordNow), Product().EngineMode);
    w.mnuRecOp(0).SetCaption(c.Delete);
    w.mnuRecOp(1).SetCaption(c.Clone);
    w.mnuRecOp(2).SetCaption(c.ChangeForm);
    w.mnuRecOp(4).SetCaption(c.Defaults);
    w.mnuRecOp(7).SetCaption(c.Restore);
    if (!Product().EngineMode)
        w.mnuRecOp(5).SetEnabled(c.CopyFieldEnabled);
}

// The folder follows a click after the timer's ticks (about 0.4 seconds).
void TreeNodeClick(MainForm&, ui::TreeNode* node)
{
    if (node == nullptr)
        return;
    // MouseDown could not switch to the pressed folder. Starting the delay now would ask for the
    // same folder again, so the selection goes back to the one that is shown.
    if (State().FolderPressRefused) {
        SelectRootNode();
        return;
    }
    MainTimers().TreeShowDelay = kTreeShowTicks;
}

void DrawInsertionLine(MainForm& w, const TreeDropPlace& place)
{
    ui::PictureBox& line = w.LinePic;
    // The place was measured inside the tree, while the line is positioned beside the tree on the
    // form, so the tree's own offset is added.
    line.Move(w.MainList.Left() + place.LineLeft, w.MainList.Top() + place.LineTop, place.LineWidth, 30);
    line.SetAutoRedraw(true);
    line.SetBackColor(ui::RGB(255, 255, 255));
    line.Cls();
    line.Line(0, 0, std::max(place.LineWidth - 30, 0.0), 0, ui::RGB(200, 200, 200));
    line.Line(30, 15, place.LineWidth, 15, ui::RGB(0, 0, 0));
    line.SetVisible(true);
    line.ZOrder(0);
}

void TreeDragOver(MainForm& w, double x, double y)
{
    ui::TreeView& tree = w.MainList;
    const auto keyAt = [&tree](double px, double py) {
        ui::TreeNode* n = tree.LabelHitTest(px, py);
        return n ? n->Key() : QString();
    };
    const TreeDropPlace place = MeasureTreeDrop(keyAt, x, y, tree.Width(), ui::TwipsPerPixelY);
    // On a caption the drop goes into that folder, so no line between folders is shown.
    if (place.OnLabel) {
        w.LinePic.SetVisible(false);
        return;
    }
    // Over an empty part of the tree the last target and line stay, and a drop there still uses
    // them.
    if (!place.RowFound)
        return;
    CommandMenuState& s = State();
    s.DropTargetRootID = KeyToId(place.Key);
    s.DropBelow = place.Below;
    DrawInsertionLine(w, place);
}

void TreeDragDrop(MainForm& w, double x, double y)
{
    w.LinePic.SetVisible(false);
    CommandMenuState& s = State();
    // The drag is over whatever comes of the drop; MouseMove starts no new one while this is set.
    s.FolderDragging = false;
    ModelState& m = Model();
    // The folder to move is the current one, not one remembered at the start of the drag. That is
    // right because MouseDown made the pressed folder current, and MouseMove starts no drag when
    // that was refused.
    int32_t moved = m.RootNow.ID;
    // Beside a caption the drop goes before or after that folder, not into it.
    ui::TreeNode* onLabel =
        w.MainList.LabelHitTest(x, std::floor(y / ui::TwipsPerPixelY) * ui::TwipsPerPixelY);
    if (onLabel == nullptr) {
        // No insertion place was measured during this drag, so there is nowhere to move the
        // folder.
        if (s.DropTargetRootID == 0)
            return;
        RootData target;
        LoadRootEl(s.DropTargetRootID, target, 0, false);
        RootData parent;
        LoadRootEl(target.ParentID, parent, 0, false);
        int16_t position = -1;
        for (int32_t k = 0; k < parent.SubRootCount; ++k) {
            if (parent.SubRootID[static_cast<size_t>(k)] == target.ID) {
                // With sub-folders 4, 7 and 9 and the target 7, k is 1: a drop below it gives
                // position 2 and a drop above it position 1. If the target is not in the list, the
                // position stays -1, the value also passed for a drop onto a caption.
                position = static_cast<int16_t>(k + (s.DropBelow == -1 ? 1 : 0));
                break;
            }
        }
        int32_t into = parent.ID;
        MoveRoot(moved, into, position, m.UserIndexNow);
        return;
    }
    // Nodes that do not stand for a folder take no drop.
    if (!onLabel->Key().startsWith(QLatin1String("root")))
        return;
    int32_t into = KeyToId(onLabel->Key());
    MoveRoot(moved, into, -1, m.UserIndexNow);
}

void WireTree(MainForm& w)
{
    ui::TreeView& tree = w.MainList;
    tree.NodeClick = [&w](ui::TreeNode* node) { TreeNodeClick(w, node); };
    tree.MouseDown = [&w](int, int, double x, double y) {
        MainTimersState& t = MainTimers();
        // The press point is kept for MouseMove, which measures from it how far the pointer has
        // gone.
        t.TreeDownX = static_cast<int32_t>(std::lround(x));
        t.TreeDownY = static_cast<int32_t>(std::lround(y));
        State().FolderPressRefused = false;
        if (ui::TreeNode* node = w.MainList.HitTest(x, y)) {
            w.MainList.SetSelectedItem(node);
            // The folder is shown on the press and not on the release, because a drag that starts
            // from this press moves the current folder.
            State().FolderPressRefused = !ShowTreeSelection();
        }
    };
    tree.MouseMove = [&w](int button, int, double, double y) {
        CommandMenuState& s = State();
        const MainTimersState& t = MainTimers();
        if (!(button & ui::vbLeftButton)) {
            w.LinePic.SetVisible(false);
            return;
        }
        // A press the shown record refused left another folder current: the drop would move
        // that one instead of the folder under the pointer.
        if (s.FolderDragging || s.FolderPressRefused || w.MainList.SelectedItem() == nullptr ||
            std::abs(y - t.TreeDownY) <= 50)
            return;
        // A drag needs a press that began on a node, right 21 and permission to change folders.
        // These are asked after the distance test, so small movements of the hand end before them.
        if (w.MainList.HitTest(t.TreeDownX, t.TreeDownY) == nullptr || !HasRight(21) || !RootChangesAllowed())
            return;
        s.FolderDragging = true;
        // Clears the target of an earlier drag, which a quick drop beside a caption would
        // otherwise use.
        s.DropTargetRootID = 0;
        w.MainList.Drag(1);
    };
    tree.MouseUp = [&w](int button, int, double x, double y) {
        ui::TreeNode* node = w.MainList.HitTest(x, y);
        if (node != nullptr && button == ui::vbRightButton) {
            PrepareFolderPopUp(w);
        } else if (node != nullptr && button == ui::vbLeftButton) {
            TreeNodeClick(w, node);
        }
        // Cleared after TreeNodeClick, which still has to see the refusal of this press.
        State().FolderPressRefused = false;
        w.LinePic.SetVisible(false);
    };
    tree.KeyUp = [&w](int& key, int) {
        if (key == kDeleteKey)
            DeleteFolderFromTree(w);
    };
    tree.DragOver = [&w](ui::Control*, double x, double y, int) { TreeDragOver(w, x, y); };
    tree.DragDrop = [&w](ui::Control* source, double x, double y) {
        // Other controls can be dropped here too, but TreeDragDrop moves the current folder and so
        // may answer only to the tree's own drag.
        if (source == &w.MainList)
            TreeDragDrop(w, x, y);
    };
    // The label is editable only where the rename command would be allowed.
    tree.BeforeLabelEdit = [](int& cancel) {
        if (!HasRight(20) || GetRootAccessLevel(Model().RootNow, -1, 0) < 2)
            cancel = 1;
    };
    tree.AfterLabelEdit = [](int& cancel, QString& newText) {
        if (!RenameFolderFromLabel(newText))
            cancel = 1;
    };
}

void WireFolderMenu(MainForm& w)
{
    w.mnuAddRec2.Click = [&w](int index) {
        ModelState& mm = Model();
        const auto formID = ClampedInt32(ValD(w.mnuAddRec2(index).Tag()));
        const int32_t formIndex = GetFormIndex(formID);
        if (formIndex < 0)
            return;
        // A form with an add script makes its records itself.
        if (!RunOnAdd(formIndex, QStringLiteral("menu")))
            return;
        // The record goes to the folder that GetRootDefault gives for this form, which need not be
        // the one shown.
        const int32_t target = GetRootDefault(formID, mm.RootNow.ID);
        NewRecord(target, formID, mm.UserIndexNow, false, false, QString(), false);
    };
    w.mnuFolderAdd2.Click = [&w](int index) {
        ModelState& mm = Model();
        if (index == 0) {
            // Entry 0 makes a sub-folder and entry 1 is the separator. From 2 on, the entries
            // mirror mnuAddRec2 two places lower: entry 5 takes the form ID from the tag of
            // mnuAddRec2(3).
            AskNewRoot(mm.RootNow.ID, false);
        } else if (index >= 2 && w.mnuAddRec2.Exists(index - 2)) {
            const auto formID = ClampedInt32(ValD(w.mnuAddRec2(index - 2).Tag()));
            NewRecord(mm.RootNow.ID, formID, mm.UserIndexNow, false, false, QString(), false);
        }
    };
    w.mnuLV_TS.Click = [&w](int index) { mnuLV_TS_Click(w, index); };
    w.mnuFolderAdd.SetVisible(false);
    w.mnuFolderAddLine.SetVisible(false);
}

void WireRecordMenu(MainForm& w)
{
    // Entry 7 has to exist before ApplyCaptions sets its caption.
    if (!w.mnuRecOp.Exists(7))
        w.mnuRecOp.Load(7);
    w.mnuRecOp(3).SetCaption(QStringLiteral("-"));
    w.mnuRecUserOp(0).SetVisible(false);
    w.mnuRecUserOp.Click = [&w](int index) {
        // The chosen index travels in the tag of entry 0, and the request number 2 tells the timer
        // that a user operation waits. The click itself runs nothing.
        w.mnuRecUserOp(0).SetTag(QString::number(index));
        MainTimers().PendingRecordCommand = 2;
    };
    w.mnuRecLinks2.Click = [&w](int index) {
        MainTimers().PendingLinksRequest = w.mnuRecLinks2(index).Tag();
    };
    // The attachment and link lists act on the record the pane shows.
    w.mnuAtt2.Click = [](int index) { OpenRecordAttachment(Model().RecordNow, static_cast<int16_t>(index)); };
    RecordCommandHooks& h = RecordCommandCalls();
    h.SelectedRecordIds = [&w] {
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetSelectedRecordIds(RecordCommandGrid(w), count, ids, false);
        // The list is cut to the reported count, so surplus entries are not taken for record IDs.
        // A negative count gives an empty list.
        ids.resize(static_cast<size_t>(std::max(count, 0)));
        return ids;
    };
    h.OnlyOneMarked = [&w] { return w.mnuRecord.Tag() == kOnlyOne; };
    h.DropSelectedRecordsOnRoot = [&w](int32_t target) {
        return DropRecordsOnRoot(RecordCommandGrid(w), target);
    };
    h.MainGridPosition = MainGridRowPosition;
    h.RemoveRecordRows = [&w](int32_t id) {
        for (ui::Grid* g : {&w.MainGrid, &w.ReportList, &w.MReportList}) {
            // The group rows are brought up to date while the record's own row is still in the
            // grid; then that row is removed. This is done in all three lists, since a record can
            // be shown in more than one.
            UpdateGridRowsOfRecordGroup(*g, id);
            RemoveGridRowByRecordId(*g, id);
        }
    };
    h.ShowNearestRecord = ShowNearestRecord;
    h.MainHost = []() -> RecordCacheHost* {
        FormHost* host = MainFormHost();
        return host ? host->CacheOwner() : nullptr;
    };
    h.CloseRecordWindow = [](RecordCacheHost* window, bool remote) {
        // Hosts that are not record windows, such as the main window, are left alone.
        if (auto* form = dynamic_cast<RecordForm*>(window))
            form->CloseWindow(remote);
    };
    h.RefreshRootStatus = [] { RefreshRootStatus(Model().RootNow.ID); };
    h.RefreshReportLists = [&w] {
        for (ui::Grid* g : {&w.ReportList, &w.MReportList})
            if (g->RowCount() > 0)
                FillVisibleGridRows(*g, true);
    };
}

}  // namespace

CommandMenuState& CommandMenus()
{
    return State();
}
void ResetCommandMenus()
{
    State() = CommandMenuState();
}
CommandMenuHooks& CommandMenuCalls()
{
    return Hooks();
}
void ResetCommandMenuHooks()
{
    Hooks() = DefaultHooks();
}
ZYM_REGISTER_RESET(kResetWindows, ResetCommandMenus)

TreeDropPlace MeasureTreeDrop(const std::function<QString(double x, double y)>& keyAt, double x, double y,
                              double treeWidth, double twipsY)
{
    TreeDropPlace p;
    // Rounds y down to a whole pixel, so that the steps below move pixel by pixel. With 15 twips a
    // pixel, 100 becomes 90. TreeDragDrop rounds in the same way and so finds the same caption.
    const double ys = std::floor(y / twipsY) * twipsY;
    const QString direct = keyAt(x, ys);
    if (!direct.isEmpty()) {
        p.OnLabel = true;
        p.Key = direct;
        return p;
    }
    // Searches the row from left to right, in steps of 100 twips, for the caption at this height.
    // If none is met, RowFound stays false and the line measures stay unset.
    double x0 = 10;
    for (; x0 < treeWidth; x0 += 100) {
        p.Key = keyAt(x0, ys);
        if (!p.Key.isEmpty())
            break;
    }
    if (p.Key.isEmpty())
        return p;
    p.RowFound = true;
    int up = 0, down = 0;
    double yTop = ys, yBottom = ys;
    // Counts the pixels from the pointer to the caption's upper edge and then to its lower edge.
    // The limit of 1000 twips ends the search even if the key never changes.
    for (double d = twipsY; d <= 1000; d += twipsY) {
        yTop = ys - d;
        if (keyAt(x0, yTop) != p.Key)
            break;
        ++up;
    }
    for (double d = twipsY; d <= 1000; d += twipsY) {
        yBottom = ys + d;
        if (keyAt(x0, yBottom) != p.Key)
            break;
        ++down;
    }
    // Fewer pixels downwards mean that the pointer is in the lower half, so the line goes under
    // the caption and the drop after the folder, which Below tells with -1. With 4 up and 9 down,
    // or equal counts, the line goes above and Below is 1.
    if (down < up) {
        p.LineTop = yBottom + 15;
        p.Below = -1;
    } else {
        p.LineTop = yTop + 30;
        p.Below = 1;
    }
    double xLeft = x0;
    while (xLeft > 0 && keyAt(xLeft, ys) == p.Key)
        xLeft = std::max(xLeft - 20, 0.0);
    double xRight = x0;
    while (xRight < treeWidth && keyAt(xRight, ys) == p.Key)
        xRight += 20;
    p.LineLeft = xLeft;
    p.LineWidth = std::max(xRight - xLeft + 50, 0.0);
    return p;
}

void BuildUserOpMenu(MainForm& w, const RecordData& record)
{
    FillUserOpMenu(w.mnuRecUserOp, record);
}

void PopUpRecordMenuNow(MainForm& w, bool fromRecordPane, bool prepareOnly)
{
    ModelState& m = Model();
    RecordMenuInput in;
    in.HasRight = [](int32_t n) { return HasRight(n); };
    in.EngineMode = Product().EngineMode;
    in.RootParams = m.RootNow.Params;
    in.RootID = m.RootNow.ID;
    in.RecycleRootID = m.DatabaseNow.RecycleRootID;
    in.PrepareOnly = prepareOnly;
    in.FromRecordPane = fromRecordPane;
    ui::Grid& active = ActiveListGridOf(w);
    in.ActiveGridIsMain = &active == &w.MainGrid;
    // When only preparing, the captions are left alone and the selection is not counted, because
    // PrepareRecordMenuAtOpening sets the captions as the menu opens.
    if (!prepareOnly) {
        ApplyCaptions(w, false);
        in.SelectedCount = CountSelectedGridRows(active);
    }
    const RecordMenuDecision d = DecideRecordMenu(in);
    // The visibilities are applied before Stop is looked at, so a menu that may not pop up still
    // gets its entries set.
    ApplyState(w, d.AtPopUp);
    if (d.AtPopUp.Stop)
        return;
    BuildUserOpMenu(w, m.RecordNow);
    if (!d.AtPopUp.Multi) {
        w.mnuRecord.SetTag(kOnlyOne);
        ApplyCaptions(w, true);
        if (d.AtPopUp.PopUp) {
            // Opening the menu raises mnuRecord.Click, which would set the captions from the
            // list's selection again. The flag makes PrepareRecordMenuAtOpening leave them as they
            // are while the pop-up is open.
            State().RecordPopUpOpen = true;
            w.PopupMenu(w.mnuRecord);
            State().RecordPopUpOpen = false;
        }
        ApplyCaptions(w, false);
        // If command 1 is waiting, the tag has to stay, because OnlyOneMarked is asked when the
        // command runs, after this function has returned. Otherwise it is cleared, so that the
        // next command takes the list's selection again.
        if (MainTimers().PendingRecordCommand != 1)
            w.mnuRecord.SetTag(QString());
        // The record pane's menu has its own choice of entries. A second pass without a pop-up
        // sets them for the list again; it passes false for fromRecordPane and so does not repeat
        // itself.
        if (fromRecordPane)
            PopUpRecordMenuNow(w, false, true);
        return;
    }
    if (d.AtPopUp.PopUp) {
        State().RecordPopUpOpen = true;
        w.PopupMenu(w.mnuRecord);
        State().RecordPopUpOpen = false;
    }
    // The decision holds a second set of visibilities, for the time after the pop-up has closed.
    ApplyState(w, d.Afterwards);
}

void RunRecordOperation()
{
    ChangeFormOfSelectedRecords();
}

bool ShowTreeSelection()
{
    // The result is false only when a folder was asked for and not shown. Without a window or a
    // selected node nothing was refused, so the answer is true.
    if (!MainWindowLoaded())
        return true;
    MainForm& w = MainWindow();
    ui::TreeNode* node = w.MainList.SelectedItem();
    if (node == nullptr)
        return true;
    const QString key = node->Key();
    if (key.startsWith(QLatin1String("root"))) {
        // The digits after "root" are the folder's ID: "root17" gives 17.
        const auto id = ClampedInt32(ValD(key.mid(4)));
        const ModelState& m = Model();
        // A query's results can cover the current folder. Then the folder is set again although
        // its ID is the same, unless the folder is itself a query (content type 2).
        const bool queryShown =
            w.MReportList.Visible() && GetParLong(m.RootNow.Params, QStringLiteral("root_content_type")) != 2;
        if (id != m.RootNow.ID || queryShown) {
            EngineCalls().frSetRoot(id, 0, false);
            // Not shown (the record shown refused to be left, say): the tree goes back to the
            // folder that is.
            if (m.RootNow.ID != id) {
                SelectRootNode();
                return false;
            }
        }
    } else if (key.startsWith(QLatin1String("xxxx"))) {
        w.MainList.SetSelectedItem(node);
    }
    return true;
}

void GetSelectedRecordIDs(std::vector<int32_t>& ids)
{
    ids.clear();
    if (!MainWindowLoaded())
        return;
    int32_t count = 0;
    GetSelectedRecordIds(ActiveListGridOf(MainWindow()), count, ids, false);
    // The vector may be longer than the number of rows found, so it is cut to the count.
    ids.resize(static_cast<size_t>(std::max(count, 0)));
}

void mnuRecOp_Click(MainForm& w, int index)
{
    RunMenuEntry(w, w.mnuRecOp, index);
}

void PrepareRecordMenuAtOpening(MainForm& w)
{
    // The record pop-up has set its own captions for one record before it opens.
    if (State().RecordPopUpOpen)
        return;
    ApplyCaptions(w, false);
}

void PrepareFolderPopUp(MainForm& w)
{
    // The folder menu offers adding only when the main Add menu does, and takes its captions from
    // there, so the two agree.
    w.mnuFolderAdd.SetVisible(w.mnuAdd.Visible());
    w.mnuFolderAddLine.SetVisible(w.mnuAdd.Visible());
    w.mnuFolderAdd.SetCaption(w.mnuAdd.Caption());
    w.mnuFolderAdd2(0).SetCaption(w.mnuAddFolder(0).Caption());
    if (!w.mnuFolderAdd2.Exists(1))
        w.mnuFolderAdd2.Load(1);
    w.mnuFolderAdd2(1).SetCaption(QStringLiteral("-"));
    w.mnuFolderAdd2(1).SetVisible(true);
    int k = 0;
    for (int i : w.mnuAddRec2.Indexes()) {
        // Menu entries are loaded once and used again at later openings; the offset of 2 leaves
        // room for "new folder" and the separator.
        if (!w.mnuFolderAdd2.Exists(i + 2))
            w.mnuFolderAdd2.Load(i + 2);
        w.mnuFolderAdd2(i + 2).SetCaption(w.mnuAddRec2(i).Caption());
        w.mnuFolderAdd2(i + 2).SetVisible(w.mnuAddRec2(i).Visible());
        k = std::max(k, i + 1);
    }
    // An earlier opening may have needed more entries. With forms 0 to 2 in mnuAddRec2, k is 3,
    // entries 2 to 4 are in use, and those from 5 on are hidden.
    for (int i : w.mnuFolderAdd2.Indexes())
        if (i >= k + 2)
            w.mnuFolderAdd2(i).SetVisible(false);
    if (HasRight(10))
        w.PopupMenu(w.mnuFolder);
    // The add entries belong to the tree's pop-up alone, so they are hidden again once it has
    // closed, or when it was not opened for want of right 10.
    w.mnuFolderAdd.SetVisible(false);
    w.mnuFolderAddLine.SetVisible(false);
}

void mnuFolderLayout2_Click(int index)
{
    RootData& root = Model().RootNow;
    const int32_t split = GetParLong(root.Params, QStringLiteral("root_layout_split"));
    int32_t layout = 0, newSplit = split;
    // Entries 0 to 2 choose a split and go back to layout 0. Entries 4 and 5 choose layout 1 or 2
    // and keep the stored split, so it is still there on the way back. Other entries change
    // nothing.
    switch (index) {
    case 0:
    case 1:
    case 2:
        newSplit = index;
        break;
    case 4:
        layout = 1;
        break;
    case 5:
        layout = 2;
        break;
    default:
        return;
    }
    SetPar(root.Params, QStringLiteral("root_layout"), QString::number(layout));
    SetPar(root.Params, QStringLiteral("root_layout_split"), QString::number(newSplit));
    // Passing the current record's ID keeps it chosen while the folder is drawn in its new layout.
    EngineCalls().frSetRoot(root.ID, Model().RecordNow.ID, false);
}

void mnuRootAct_Click(MainForm& w, int index)
{
    RunMenuEntry(w, w.mnuRootAct, index);
}

void EditFolderAccess()
{
    RootData& root = Model().RootNow;
    if (GetRootAccessLevel(root, -1, 3) < 3)
        return;
    RootData parent;
    LoadRootEl(root.ParentID, parent, 0, false);
    // The dialog works on a copy, so the folder's settings stay untouched when it is cancelled.
    // The parent's parameters are given along with them.
    QString params = root.Params;
    if (!Hooks().ShowOptionsAccess(params, parent.Params, root.Name, QStringLiteral("additional")))
        return;
    root.Params = params;
    SaveRootEl(root.ID, root, false);
    // The access levels already worked out for this folder rest on the old settings and have to be
    // dropped after saving.
    ResetRootAccess(root.ID);
}

void ShowFolderViewProperties()
{
    RootData& root = Model().RootNow;
    if (GetRootAccessLevel(root, -1, 3) < 3)
        return;
    const int32_t kind = GetParLong(root.Params, QStringLiteral("root_content_type"));
    if (kind == 2)
        MainTimers().PopupClickTimerAct = QStringLiteral("query");
    else if (kind == 3)
        MainTimers().PopupClickTimerAct = QStringLiteral("root_propc");
    else if (kind == 4) {
        EditRootChart();
        return;
    }
    EngineCalls().frSetRoot(root.ID, 0, false);
}

void FindInCurrentFolder()
{
    Hooks().ShowFindDialog(Model().RootNow.ID, QStringLiteral("[skip]"));
}

void DeleteFolderFromTree(MainForm& w)
{
    ModelState& m = Model();
    const int32_t bin = m.DatabaseNow.RecycleRootID;
    // There are three cases: the recycle folder itself cannot be deleted, a folder already inside
    // it is deleted for good after a question, and one elsewhere is moved into it, which needs
    // right 21.
    if (m.RootNow.ID == bin) {
        ShowMessage(GetText(520, 0), kMsgInformation);
    } else if (IsRootInside(m.RootNow.ID, bin)) {
        if (!IsNotNetworked(false))
            return;
        if (ShowMessage(ReplaceStar(GetText(520, 2), m.RootNow.Name), kMsgYesNo | kMsgExclamation) == kMsgYes)
            DeleteCurrentRoot();
    } else if (HasRight(21) && RootChangesAllowed()) {
        if (ShowMessage(ReplaceStar(GetText(520, 3), m.RootNow.Name), kMsgYesNo | kMsgExclamation) != kMsgYes)
            return;
        // The folder that takes its place in view: the next one beside it, else the one before,
        // else its parent.
        QString nextKey;
        if (ui::TreeNode* node = w.MainList.Node(QLatin1String("root") + QString::number(m.RootNow.ID))) {
            ui::TreeNode* next = node->Next() ? node->Next() : node->Previous();
            if (!next)
                next = node->Parent();
            // The key is kept and not the node, because MoveRoot changes the tree and the node has
            // to be looked up again afterwards.
            if (next)
                nextKey = next->Key();
        }
        int32_t id = m.RootNow.ID;
        int32_t target = bin;
        if (MoveRoot(id, target, -1, m.UserIndexNow) && !nextKey.isEmpty())
            if (ui::TreeNode* next = w.MainList.Node(nextKey)) {
                w.MainList.SetSelectedItem(next);
                ShowSelectedRoot();
            }
    }
    w.MainList.SetFocus();
}

bool RenameFolderFromLabel(const QString& name)
{
    RootData& root = Model().RootNow;
    // The same test as in BeforeLabelEdit. A false result makes AfterLabelEdit cancel the edit, so
    // the old text stays in the tree.
    if (!HasRight(20) || GetRootAccessLevel(root, -1, 0) < 2)
        return false;
    root.Name = name;
    return true;
}

void mnuLV_TS_Click(MainForm& w, int index)
{
    ModelState& m = Model();
    const QString style = w.mnuLV_TS(index).Tag();
    // The entry's tag holds the whole parameter string of the style, of which ts_id is the number
    // the folder keeps.
    m.RootNow.TableStyleID = static_cast<int32_t>(std::lround(ValD(GetPar(style, QStringLiteral("ts_id")))));
    // A client also notes its choice in its own session, by folder: style 4 for folder 17 is
    // stored as root_vs17 with the value 4.
    if (m.NetMode == kNetClient) {
        QString& settings = NetSession().ClientViewStyles;
        SetPar(settings, QStringLiteral("root_vs") + QString::number(m.RootNow.ID),
               QString::number(m.RootNow.TableStyleID));
    }
    EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    if (GetPar(style, QStringLiteral("ts_new")) == QLatin1String("1")) {
        ShowMessage(GetText(854, 0), kMsgInformation);
        mnuTS_Conf_Click(w, 4);
        const int32_t slot = FindTableStyleById(m.DatabaseNow.TableStyles, m.RootNow.TableStyleID);
        if (slot >= 0 && w.mnuLV_TS.Exists(index))
            w.mnuLV_TS(index).SetTag(m.DatabaseNow.TableStyles[static_cast<size_t>(slot)]);
    }
}

void mnuTS_Conf_Click(MainForm&, int index)
{
    ModelState& m = Model();
    std::vector<QString>& styles = m.DatabaseNow.TableStyles;
    int32_t slot = FindTableStyleById(styles, m.RootNow.TableStyleID);
    if (index >= 3) {
        // A style the folder cannot be found with, or none at all, leaves the command.
        if (slot < 0)
            return;
        // The folder uses a style that is not of type 1, so the user is asked first. Cancel
        // leaves, No goes on with the present style, and Yes switches the folder to the style that
        // belongs to the current form. Without a current form, or if that form has no style, Yes
        // ends the command. The slot is moved along, so the code below works on the style now in
        // use.
        if (GetParLong(styles[static_cast<size_t>(slot)], QStringLiteral("ts_type")) != 1) {
            const int32_t formIndex = m.FormIndexNow;
            const QString formName = formIndex >= 0 ? m.Forms[formIndex].Name : QString();
            const int32_t answer =
                ShowMessage(ReplaceStar(GetText(852, 0), formName), kMsgYesNoCancel | kMsgQuestion);
            if (answer == kMsgCancel)
                return;
            if (answer == kMsgYes) {
                const int32_t own =
                    formIndex >= 0 ? FindTableStyleByFormId(styles, m.Forms[formIndex].ID) : -1;
                if (own < 0)
                    return;
                m.RootNow.TableStyleID =
                    GetParLong(styles[static_cast<size_t>(own)], QStringLiteral("ts_id"));
                EngineCalls().frSetRoot(m.RootNow.ID, 0, false);
                slot = own;
            }
        }
    }
    switch (index) {
    case 1: {
        if (!IsNotNetworked(false) || !CheckFullAccess(true))
            return;
        bool ok = false;
        const QString name = StartupCalls().InputText(GetText(857, 0), QString(), false, ok);
        if (!ok)
            return;
        const int32_t formID = m.FormIndexNow >= 0 ? m.Forms[m.FormIndexNow].ID : 0;
        if (!AddTableStyle(formID, name))
            return;
        // AddTableStyle puts the new style last, so with 5 styles it is at index 4. Cancelling the
        // editor sets the count back to 4, which takes the new style out of the list again.
        const int16_t n = static_cast<int16_t>(m.DatabaseNow.TableStyleCount - 1);
        bool cancelled = true;
        const QString edited = Hooks().EditTableStyle(styles[static_cast<size_t>(n)], cancelled);
        if (cancelled) {
            m.DatabaseNow.TableStyleCount = n;
            return;
        }
        styles[static_cast<size_t>(n)] = edited;
        m.RootNow.TableStyleID = GetParLong(edited, QStringLiteral("ts_id"));
        // The folder menu's list of styles offers the new one from now on.
        BuildNewRecordMenu();
        EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
        break;
    }
    case 3: {
        bool cancelled = true;
        QString style = Hooks().ChooseSheetColumns(styles[static_cast<size_t>(slot)], cancelled);
        SetPar(style, QStringLiteral("ts_new"), QString());
        styles[static_cast<size_t>(slot)] = style;
        if (!cancelled)
            EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
        break;
    }
    case 4:
        // The properties window is not opened here; the name of the request is left for the timer.
        MainTimers().PopupClickTimerAct = QStringLiteral("root_ts");
        break;
    default:
        break;
    }
}

void WireCommandMenus(MainForm& w)
{
    // The record lists' right click brings up the record menu for their selection.
    RecordGridCalls().PopUpRecordMenu = [&w] { PopUpRecordMenuNow(w, false, false); };
    // Makes the menu's entries and captions fit the selection without opening it, for callers that
    // need to know what the menu would offer.
    RecordGridCalls().PrepareRecordMenu = [&w] {
        PopUpRecordMenuNow(w, false, true);
        PrepareRecordMenuAtOpening(w);
    };
    // The list's Delete key deletes only while the record menu offers deleting.
    RecordGridCalls().DeleteItemShown = [&w] { return w.mnuRecOp(0).Visible(); };
    w.mnuRecord.Click = [&w] { PrepareRecordMenuAtOpening(w); };
    WireRecordMenu(w);
    WireFolderMenu(w);
    WireTree(w);
    w.mnuMainField.Click = nullptr;
    if (MainMenus().mnuMainField2)
        MainMenus().mnuMainField2->Click = [](int index) {
            ModelState& m = Model();
            ui::MenuArray* items = MainMenus().mnuMainField2;
            // The title field is kept by form, so without a current form there is nothing to set.
            // The entry's tag holds the field's ID.
            if (m.FormIndexNow < 0 || !items->Exists(index))
                return;
            m.Forms[m.FormIndexNow].TitleFieldID =
                static_cast<int32_t>(std::lround(ValD((*items)(index).Tag())));
            EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
            // The field menu is built again after the title field has changed, so that it shows
            // the new choice.
            BuildFieldMenu();
        };
}

void CollectExpandedRoots(DatabaseDef& db)
{
    // Without a folder tree (a database saved by a tool) the list read stays as it is.
    if (!MainWindowLoaded())
        return;
    db.ExpandedCount = 0;
    // Tree order: a folder before the folders inside it, so they open again in passes.
    for (ui::TreeNode* node : MainWindow().MainList.Nodes()) {
        // The list of open folders has room for 32; further ones are left out and stay closed next
        // time.
        if (db.ExpandedCount >= 32)
            break;
        // Errors are caught for one node at a time, so a node that fails does not cost the others
        // their place in the list.
        try {
            if (node->Expanded() && node->Key().startsWith(QLatin1String("root")))
                db.ExpandedRoots[static_cast<size_t>(db.ExpandedCount++)] = KeyToId(node->Key());
        } catch (...) {
            ReportCaughtError(QStringLiteral("command menus"));
        }
    }
}

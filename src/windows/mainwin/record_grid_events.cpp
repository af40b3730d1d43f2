#include "windows/mainwin/record_grid_events.h"
#include "common/hook_table.h"

#include "engine/model/element_kinds.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/pane_element_events.h"
#include "windows/records/element_operations.h"
#include "windows/records/image_fields.h"
#include "windows/reports/slide_form.h"
#include "windows/mainwin/record_pane_events.h"
#include "windows/render/record_views.h"

#include "common/number_text.h"
#include "common/id_list.h"
#include "common/param_string.h"
#include "windows/common/window_helpers.h"
#include "data/record_commands.h"
#include "actions/query_runner.h"
#include "data/record_operations.h"
#include "actions/relation_change.h"
#include "data/record_relations.h"
#include "windows/dialogs/choosers/record_chooser.h"
#include "windows/dialogs/progress_line.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/users/abilities.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "grids/record_grid_rows.h"
#include "grids/table_styles.h"
#include "platform/ui/grid.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "windows/render/element_rules.h"
#include "windows/render/field_events.h"
#include "windows/render/form_host.h"
#include "windows/render/grid_cell_edit.h"
#include "windows/render/record_confirm.h"
#include "windows/render/record_show.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/record_window_calls.h"
#include "startup/text_table.h"

#include <QApplication>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kKeyDelete = 46, kKeyInsert = 45, kKeyHome = 36, kKeyEnd = 35;
constexpr int kKeyUp = 38, kKeyDown = 40, kKeyPageUp = 33, kKeyPageDown = 34;
const QString kDragText = kRecordDragText;

RecordGridState& State()
{
    static RecordGridState state;
    return state;
}

void NotAvailable(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}

RecordGridHooks DefaultHooks()
{
    RecordGridHooks h;
    h.NewRecord = [](int32_t rootID, int32_t formID, int32_t userIndex) {
        return NewRecord(rootID, formID, userIndex, false, false, QString(), false);
    };
    h.OpenRecordsEditor = [](const std::vector<int32_t>& ids) {
        if (!ids.empty() && RecordWindowCalls().OpenRecordsEditor)
            RecordWindowCalls().OpenRecordsEditor(ids, ids.front(), QString());
    };
    h.PopUpRecordMenu = [] { NotAvailable("PopUpRecordMenu"); };
    h.PrepareRecordMenu = [] { NotAvailable("PrepareRecordMenu"); };
    h.StartRecordDrag = [](ui::Grid& grid) { grid.OLEDrag(); };
    h.RootFiltered = [](int32_t) { return false; };
    h.RunScript = [](const QString&) { NotAvailable("RunActionStr"); };
    h.DeleteItemShown = [] { return true; };
    h.DeleteSelectedRecords = [](bool noConfirm) { return DeleteSelectedRecords(noConfirm); };
    h.EditRichText = [](const QString&, const QString& text, bool, bool& ok) {
        NotAvailable("InitRTF");
        ok = false;
        return text;
    };
    h.Beep = [] { QApplication::beep(); };
    return h;
}

RecordGridHooks& Hooks()
{
    static HookTable<RecordGridHooks> table(
        "RecordGridHooks", DefaultHooks(),
        {ZYM_HOOK_SEAM(RecordGridHooks, NewRecord), ZYM_HOOK_SEAM(RecordGridHooks, OpenRecordsEditor),
         ZYM_HOOK(RecordGridHooks, PopUpRecordMenu), ZYM_HOOK(RecordGridHooks, PrepareRecordMenu),
         ZYM_HOOK_SEAM(RecordGridHooks, StartRecordDrag), ZYM_HOOK(RecordGridHooks, RootFiltered),
         ZYM_HOOK(RecordGridHooks, RunScript), ZYM_HOOK(RecordGridHooks, DeleteItemShown),
         ZYM_HOOK_SEAM(RecordGridHooks, DeleteSelectedRecords), ZYM_HOOK(RecordGridHooks, EditRichText),
         ZYM_HOOK_SEAM(RecordGridHooks, Beep)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Hooks)

int32_t KeyNumber(const QString& key)
{
    return static_cast<int32_t>(std::lround(ValD(key)));
}

bool IsMainGrid(const ui::Grid& grid)
{
    return grid.Name() == QStringLiteral("MainGrid");
}

bool IsListGrid(const ui::Grid& grid)
{
    const QString n = grid.Name();
    return n == QStringLiteral("MainGrid") || n == QStringLiteral("ReportList") ||
           n == QStringLiteral("MReportList");
}

int32_t FormIndexOfGrid(const ui::Grid& grid)
{
    return GetFormIndex(GetParLong(grid.Tag(), QStringLiteral("ts_form_id")));
}

void UpdateMenuCaptions()
{
    if (RecordShowCalls().UpdateRecordMenuCaptions)
        RecordShowCalls().UpdateRecordMenuCaptions();
}

// The index of a record in the current folder's list, -1 when it is not there.
int32_t RootListIndex(int32_t recordID)
{
    const RootData& root = Model().RootNow;
    return root.RecordIDs.PositionOf(recordID, root.RecordCount);
}

// The row under a point and whether the point lies in its lower half.
struct RowUnderPointer {
    int index = 0;
    int32_t recordID = 0;
    bool lowerHalf = false;
    double top = 0, height = 0;  // twips, relative to the grid
};
RowUnderPointer RowAtPoint(ui::Grid& grid, double x, double y)
{
    RowUnderPointer r;
    const ui::GridHit hit = grid.HitTest(x, y);
    if (hit.position < 0 || hit.index <= 0)
        return r;
    r.index = hit.index;
    r.recordID = KeyNumber(grid.CellValue(hit.index, 0).toString());
    // Measured on the row itself: the record-ID column of a list is hidden and has no area.
    QTableView* view = grid.View();
    const int row = grid.ViewRowOfPosition(hit.position);
    r.top = (view->rowViewportPosition(row) + view->viewport()->y()) * 15.0;
    r.height = view->rowHeight(row) * 15.0;
    r.lowerHalf = y - r.top > r.height / 2;
    return r;
}

// The commands of a related-record cell: add, new, remove, and view, with one item for each
// related record; the menu's tag names the command chosen.
void RelatedRecordsCommand(FormHost& host, RecordData& record, int16_t fi, int16_t ei,
                           const QString& position)
{
    const ElementDef el = Model().Forms[fi].Elements[static_cast<size_t>(ei)];
    const int16_t control = GetElementControlIndex(fi, el.Kind, ei);
    const bool editable = IsElementEditable(record, fi, ei, true);
    int32_t n = 0;
    std::vector<int32_t> found, order;
    GetLinkedRecIdsSorted(record, GetElRelRecType(fi, ei), n, found,
                          GetPar(el.Params, QStringLiteral("ts_sort")), order, GetElLinkId(fi, ei));
    std::vector<int32_t> ids;
    for (int32_t k = 0; k < n; ++k) {
        const size_t at = k < static_cast<int32_t>(order.size())
                              ? static_cast<size_t>(order[static_cast<size_t>(k)])
                              : static_cast<size_t>(k);
        ids.push_back(found[at]);
    }
    SlideForm& menus = SlideFormWindow();
    menus.mnuGridMMRView.SetEnabled(n > 0);
    for (int32_t i = 0; i < n; ++i) {
        if (!menus.mnuGridMMRView2.Exists(i))
            menus.mnuGridMMRView2.Load(i);
        ui::Menu& item = menus.mnuGridMMRView2(i);
        item.SetCaption(GetRecordTitleByID(ids[static_cast<size_t>(i)]));
        item.SetTag(QString::number(ids[static_cast<size_t>(i)]));
        item.SetVisible(true);
    }
    // Items are kept for a longer list later; those beyond this one are hidden.
    for (int i : menus.mnuGridMMRView2.Indexes())
        if (i >= n)
            menus.mnuGridMMRView2(i).SetVisible(false);
    menus.mnuGridMMR.SetTag(QString());
    for (int i = 0; i <= 2; ++i)
        menus.mnuGridMMR2(i).SetEnabled(editable);
    menus.mnuGridMMR2(1).SetVisible(GetParLong(el.Params, QStringLiteral("inputrec_blocknew")) == 0);
    const int32_t elementID = el.ID;
    if (RunElementOnEvent(host, record, elementID, 2, QString()) || host.HostWindow() == nullptr)
        return;
    PopupMenuAt(*host.HostWindow(), menus.mnuGridMMR, position);
    const QString command = menus.mnuGridMMR.Tag();
    int16_t force = 0;
    if (command == QLatin1String("add")) {
        LinkChosenRecords(control, host, record, force);
    } else if (command == QLatin1String("new")) {
        AddNewRelatedRecord(control, host, record, force);
    } else if (command == QLatin1String("remove")) {
        const std::vector<int32_t> gone = SplitIdList(ChooseRecordFromIds(n, ids, GetText(4555, 0), false));
        if (!gone.empty() && SetRecRelation(false, record, static_cast<int32_t>(gone.size()), gone, el.ID) &&
            GridCellEditCalls().FieldOnChange)
            GridCellEditCalls().FieldOnChange(&host, record, el.ID, false);
    } else if (command == QLatin1String("view")) {
        if (!RunElementOnEvent(host, record, elementID, 3, QString()) &&
            RecordWindowCalls().OpenRecordsEditor)
            RecordWindowCalls().OpenRecordsEditor(ids, KeyNumber(menus.mnuGridMMRView.Tag()), QString());
    }
}

}  // namespace

RecordGridState& RecordGrids()
{
    return State();
}

void ResetRecordGrids()
{
    State() = RecordGridState{};
}

RecordGridHooks& RecordGridCalls()
{
    return Hooks();
}

void ResetRecordGridHooks()
{
    Hooks() = DefaultHooks();
}

void OnGridRowChange(ui::Grid& grid, bool& cancel, bool beforeChange, bool fromMultiReport, bool fromMainGrid)
{
    // The row change that putting the pending row back raises belongs to that move: asking
    // the record again there would put the row back once more, without end.
    static bool reselecting = false;
    if (reselecting)
        return;
    GridEditState& ge = GridEdit();
    if (ge.PendingGridRecordId != 0) {
        const int32_t v = ge.PendingGridRecordId;
        ge.PendingGridRecordId = 0;
        {
            const QScopedValueRollback<bool> guard(reselecting, true);
            SelectGridRowByRecordId(grid, std::abs(v));
        }
        if (v < 0)
            grid.SetEditMode(true);
        return;
    }
    if (!beforeChange || ge.GridRowChangeForced) {
        const int32_t id = GetGridCurrentRecordId(grid);
        if (id != 0 && id != Model().RecordNow.ID) {
            if (IsRecAvailable(id)) {
                cancel = !frSetRecord(id, fromMainGrid, false, fromMultiReport);
                // A key or click moved the row before the record was asked: refused, the row
                // goes back to the record still shown, so that the list's selection and the
                // record commands stay on it.
                if (cancel && !beforeChange && IsListGrid(grid))
                    SelectGridRowByRecordId(grid, Model().RecordNow.ID);
            } else {
                ShowMessage(GetText(555, 1) + QStringLiteral(" ") + QString::number(id), 48, QString());
                RemoveGridRowByRecordId(grid, id);
            }
        }
    } else {
        // While a long operation runs or another database is switched in, the rows stay.
        if (Globals().NoDatabase || Model().ImportSourceOpen || ProgressLine().ProgressState)
            return;
        // A group row carries no record, so none is shown for it; turning the move off it
        // back would keep it current for good (keys, clicks and the program's own row
        // selection all refused) and cut a selection the user extends across it to that row.
    }
    FillVisibleGridRows(grid, false);
    if (IsListGrid(grid))
        UpdateMenuCaptions();
}

void HandleRecordGridKeyUp(ui::Grid& grid, int keyCode, int /*shift*/)
{
    if (ProgressLine().ProgressState || grid.EditMode())
        return;
    ModelState& m = Model();
    if (IsMainGrid(grid)) {
        if (keyCode == kKeyDelete) {
            if (Hooks().DeleteItemShown() && HasRight(9) && HasRight(29))
                Hooks().DeleteSelectedRecords(false);
            else
                Hooks().Beep();
        } else if (keyCode == kKeyInsert) {
            int32_t fi = -1;
            if (m.RecordNow.ID != -1 && m.RecordNow.ID != 0)
                fi = GetFormIndex(m.RecordNow.FormID);
            else if (m.DatabaseNow.FormCount == 1)
                fi = 0;
            if (fi >= 0 && HasRight(8) &&
                GetParLong(m.RootNow.Params, QStringLiteral("root_block_add")) == 0 &&
                RunOnAdd(fi, QStringLiteral("list"))) {
                RecordData made = Hooks().NewRecord(m.RootNow.ID, m.Forms[fi].ID, m.UserIndexNow);
                // Only a record that was made can be edited.
                FormHost* main = MainFormHost();
                const bool listOnly = main == nullptr || main->RootFormHidden();
                if (made.ID >= 1 && grid.EditAllowed() && listOnly) {
                    for (int c = 2; c <= grid.ColumnCount() - 1; ++c) {
                        const ui::GridColumn& col = grid.Column(c);
                        if (KeyNumber(col.Key) > 0 && !col.ReadOnly) {
                            StartGridCellEdit(grid, made.ID, KeyNumber(col.Key));
                            break;
                        }
                    }
                    GridEditState& ge = GridEdit();
                    ge.GridEditRecord = made;
                    ge.GridEditGrid = &grid;
                    RecordCacheGet(ge.GridEditRecord, SplashHost());
                    if (m.UserIndexNow >= 0 && m.UserIndexNow < static_cast<int32_t>(m.Users.size()))
                        SetFieldData(ge.GridEditRecord, kFieldCreatorMark,
                                     QString::number(m.Users[static_cast<size_t>(m.UserIndexNow)].ID), false,
                                     false);
                }
            }
        }
    }
    if (keyCode == kKeyHome)
        grid.MoveFirst();
    else if (keyCode == kKeyEnd)
        grid.MoveLast();
    if (keyCode == kKeyHome || keyCode == kKeyEnd || keyCode == kKeyUp || keyCode == kKeyDown ||
        keyCode == kKeyPageUp || keyCode == kKeyPageDown) {
        bool cancel = false;
        OnGridRowChange(grid, cancel, false, grid.Name() == QStringLiteral("MReportList"), false);
    }
}

void OnRecordGridValidate(ui::Grid& grid, bool& cancel)
{
    grid.SetEditMode(false);
    if (!ConfirmGridEditRecord())
        cancel = true;
}

void OnRecordGridLostFocus(ui::Grid& grid)
{
    if (GridEdit().GridEditGrid != &grid)
        return;
    grid.SetEditMode(false);
    ConfirmGridEditRecord();
}

void RefreshVisibleGridRowsNow(ui::Grid& grid)
{
    FillVisibleGridRows(grid, false);
}

void OnRecordGridCellActivate(FormHost* host, ui::Grid& grid, int keyAscii)
{
    const int32_t id = GetGridCurrentRecordId(grid);
    if (id < 1)
        return;
    const int32_t fi = FormIndexOfGrid(grid);
    if (grid.CurrentColumn() == 0) {
        // Type-ahead: the typed character is compared as it stands, never as a pattern.
        if (keyAscii <= 0 || fi < 0)
            return;
        const QChar typed(keyAscii);
        if (typed == QLatin1Char('/') || typed == QLatin1Char('\\'))
            return;
        int column = 0;
        for (int c = 1; c <= grid.ColumnCount() && column == 0; ++c) {
            const int32_t key = KeyNumber(grid.Column(c).Key);
            if (key == Model().Forms[fi].TitleFieldID || key == kFieldTitle)
                column = c;
        }
        if (column == 0)
            return;
        const int current = grid.PositionOfIndex(grid.CurrentRow());
        const int last = grid.PositionCount() - 1;
        const int start = current >= last ? current : current + 1;
        int found = grid.FindRow(column, ui::sgCompareStartsWith, QString(typed), start);
        if (found == 0)
            found = grid.FindRow(column, ui::sgCompareStartsWith, QString(typed), 0);
        if (found != 0)
            grid.SelectRow(found);
        return;
    }
    const int32_t field = KeyNumber(grid.Column(grid.CurrentColumn()).Key);
    if (field <= 0 || fi < 0)
        return;
    const int16_t ei = GetElementIndex(field, Model().Forms[fi]);
    if (ei < 0)
        return;
    // A copy: the actions below may change the forms table.
    const ElementDef el = Model().Forms[fi].Elements[static_cast<size_t>(ei)];
    FormHost* on = host ? host : MainFormHost();
    // Menus open where the cell's lower left corner is on the window that shows them; the
    // grid may lie deep inside it (a scrolled form canvas, a toolbar strip above it).
    QString position;
    ui::Window* shownOn = on ? on->HostWindow() : nullptr;
    if (keyAscii != 0 && shownOn && shownOn->ClientWidget()->isAncestorOf(grid.View())) {
        const QRect r = grid.View()->visualRect(grid.View()->currentIndex());
        const QPoint corner =
            grid.View()->viewport()->mapTo(shownOn->ClientWidget(), QPoint(r.left(), r.bottom() + 1));
        position =
            QStringLiteral("%1 %2").arg(ui::PixelsToTwipsX(corner.x())).arg(ui::PixelsToTwipsY(corner.y()));
    }
    RecordData record;
    neLoadZqRec(id, record, false, false);
    if (el.Kind == kElementRichText) {
        // Rich text changes only where the user may edit the field; elsewhere it is shown.
        const bool editable = IsElementEditable(record, static_cast<int16_t>(fi), ei, true);
        const QString old = zqGetData(record, field);
        bool ok = false;
        const QString text = Hooks().EditRichText(el.Name, old, !editable, ok);
        if (editable && ok && text != old) {
            SetFieldData(record, field, text, false, false);
            if (GridCellEditCalls().FieldOnChange)
                GridCellEditCalls().FieldOnChange(host, record, field, false);
            SaveRecord(record, false, false);
        }
        return;
    }
    if (on == nullptr ||
        (el.Kind != kElementImage && el.Kind != kElementButtonField && el.Kind != kElementMultiRecord))
        return;
    // The element's own action for the event takes the place of the default command.
    const auto ownAction = [&](int32_t event) {
        return RunElementOnEvent(*on, record, el.ID, event, QString());
    };
    if (el.Kind == kElementImage) {
        if (!ownAction(2))
            ImageFieldMenu(GetElementControlIndex(fi, el.Kind, ei), *on, record,
                           position.isEmpty() ? QStringLiteral("mouse") : position);
    } else if (el.Kind == kElementButtonField) {
        if (!ownAction(2))
            RunElementAction(ei, *on, record, QStringLiteral("butt"), false, position);
    } else {
        RelatedRecordsCommand(*on, record, static_cast<int16_t>(fi), ei, position);
    }
    SaveRecord(record, false, false);
}

void OnRecordGridMouseDown(ui::Grid& grid, int button, int shift, double x, double y)
{
    RecordGridState& s = State();
    if (IsMainGrid(grid)) {
        s.GridDownX = static_cast<int32_t>(std::lround(x));
        s.GridDownY = static_cast<int32_t>(std::lround(y));
        if (shift == 0 && CountSelectedGridRows(grid) >= 2) {
            s.KeepGridSelection = true;
            s.MainGridCancelSelChangeWas = true;
        }
    }
    s.RefusedPressGrid = nullptr;
    const ui::GridHit hit = grid.HitTest(x, y);
    if (button != 1 || hit.index < 1 || grid.RowSelected(hit.index))
        return;
    const int32_t id = KeyNumber(grid.CellValue(hit.index, 0).toString());
    // The record shown already has nothing new to show.
    if (id > 0 && id != Model().RecordNow.ID &&
        !frSetRecord(id, shift != 0, false, grid.Name() == QStringLiteral("MReportList")))
        s.RefusedPressGrid = &grid;
}

namespace {

// The folder menu over the list's free space; the folder's actions that concern the
// folder tree are left out, and put back as the folder allows once the menu has closed.
void PopUpListFolderMenu()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    for (int i : {1, 2, 5, 7})
        if (w.mnuRootAct.Exists(i))
            w.mnuRootAct(i).SetVisible(false);
    for (int i : {0, 1})
        if (w.mnuSubRoot.Exists(i))
            w.mnuSubRoot(i).SetVisible(false);
    w.PopupMenu(w.mnuListView1);
    ApplyRootLayout();
}

// The sort menu of a column of the folder's list, for a click on its heading with either button.
void PopUpColumnSortMenu(const QString& columnKey)
{
    if (FormHost* main = MainFormHost())
        RunElementAction(KeyNumber(columnKey), *main, Model().RecordNow, QStringLiteral("sort"), false,
                         QString());
}

// A report list's own menu: only its refresh item, which runs the list's query again.
void PopUpReportListMenu(const ui::Grid& grid)
{
    const size_t list = grid.Name() == QStringLiteral("MReportList") ? 1 : 0;
    const int16_t i = FindQueryIndex(QueryRunModule().ResultListQueryIDs[list], true);
    if (i < 0 || !MainWindowLoaded())
        return;
    SlideForm& menus = SlideFormWindow();
    menus.mnuQueryPopupMenu.SetTag(QStringLiteral("-1"));
    menus.mnuQueryPopupMenu2(1).SetVisible(false);
    menus.mnuQueryPopupMenu2(2).SetVisible(false);
    MainWindow().PopupMenu(menus.mnuQueryPopupMenu);
    if (menus.mnuQueryPopupMenu.Tag() == QLatin1String("0"))
        RunQueryByID(Model().DatabaseNow.Queries[static_cast<size_t>(i)].ID, Model().RecordNow);
}

}  // namespace

void OnRecordGridMouseUp(ui::Grid& grid, int button, int /*shift*/, double x, double y)
{
    RecordGridState& s = State();
    // The report list's click after the release still belongs to the press.
    if (s.RefusedPressGrid == &grid && grid.Name() != QStringLiteral("ReportList"))
        s.RefusedPressGrid = nullptr;
    const ui::GridHit hit = grid.HitTest(x, y);
    const bool offSelection = hit.index <= 0 || !grid.RowSelected(hit.index);
    const bool heading = hit.area == ui::sgHitColumnHeader;
    if (button == 1 && IsMainGrid(grid)) {
        if (s.MainGridCancelSelChangeWas) {
            s.MainGridCancelSelChangeWas = false;
            if (hit.index > 0)
                grid.SelectRow(hit.index);
        }
        if (s.RowSelectOnRelease) {
            s.RowSelectOnRelease = false;
            if (hit.index > 0)
                grid.SelectRow(hit.index);
        }
    } else if (button == 2) {
        if (!offSelection) {
            Hooks().PopUpRecordMenu();
        } else if (IsMainGrid(grid)) {
            if (heading)
                PopUpColumnSortMenu(hit.columnKey);
            else
                PopUpListFolderMenu();
        } else if (IsListGrid(grid)) {
            PopUpReportListMenu(grid);
        }
    }
}

void OnRecordGridDblClick(ui::Grid& grid)
{
    ModelState& m = Model();
    FormHost* main = MainFormHost();
    const bool paneHidden = main == nullptr || main->RootFormHidden();
    // The query-result list opens its current record even from outside its rows.
    const bool needsCell = grid.Name() != QStringLiteral("MReportList");
    if ((needsCell && grid.CurrentRow() == 0) || m.RecordNow.ID < 1 || !paneHidden)
        return;
    const int32_t id = m.RecordNow.ID;
    RecordCacheRelease(m.RecordNow, false, false);
    Hooks().OpenRecordsEditor({id});
}

void SaveColumnWidthsOfRootStyle(const ui::Grid& grid)
{
    ModelState& m = Model();
    const int32_t i = FindTableStyleById(m.DatabaseNow.TableStyles, m.RootNow.TableStyleID);
    // A folder whose style is not in the table has nowhere to keep the widths.
    if (i < 0 || i >= static_cast<int32_t>(m.DatabaseNow.TableStyles.size()))
        return;
    SaveTableColumnWidths(grid, m.DatabaseNow.TableStyles[static_cast<size_t>(i)]);
}

void OnMainGridMouseMove(ui::Grid& grid, int button, int /*shift*/, double x, double y)
{
    const RecordGridState& s = State();
    if (button == 1 && (std::lround(x) != s.GridDownX || std::lround(y) != s.GridDownY))
        MainGridDrag(grid, x, y);
}

void MainGridDrag(ui::Grid& grid, double x, double y)
{
    ModelState& m = Model();
    if (m.RecordNow.ID == -1 || m.RootNow.RecordCount == 0)
        return;
    const ui::GridHit hit = grid.HitTest(x, y);
    if (hit.index <= 0 || grid.SelectedRanges().empty() || !grid.RowSelected(hit.index))
        return;
    if (CountSelectedGridRows(grid) < 1 || !HasRight(36) ||
        GetParLong(m.RootNow.Params, QStringLiteral("root_block_drag")) != 0)
        return;
    State().GridDragWatch = 10;
    NoteReorderSource(grid, x, y);
    Hooks().StartRecordDrag(grid);
}

void NoteReorderSource(ui::Grid& grid, double x, double y)
{
    const RowUnderPointer r = RowAtPoint(grid, x, y);
    State().ReorderSourcePos = r.index > 0 ? RootListIndex(r.recordID) : -1;
}

void ShowReorderMarker(ui::Grid& grid, const QString& dragText, double x, double y)
{
    RecordGridState& s = State();
    s.ReorderTargetHwnd = 0;
    if (!dragText.startsWith(kDragText))
        return;
    const RowUnderPointer r = RowAtPoint(grid, x, y);
    if (r.index <= 0 || r.recordID < 0)
        return;
    if (GetParLong(Model().RootNow.Params, QStringLiteral("root_block_reorder")) == 1)
        return;
    // The place is that of the row's record in the folder's list, not the row's position.
    const int32_t at = RootListIndex(r.recordID);
    if (at < 0)
        return;
    s.ReorderTargetHwnd = grid.hWnd();
    s.ReorderDropPos = r.lowerHalf ? at + 1 : at;
    // A short red line between the rows where the records will land.
    if (!MainWindowLoaded())
        return;
    ui::PictureBox& line = MainWindow().LinePic;
    const double top = r.lowerHalf ? r.top + r.height : r.top - ui::TwipsPerPixelY;
    line.Move(grid.Left(), grid.Top() + top, 200, 3 * ui::TwipsPerPixelY);
    line.SetAutoRedraw(true);
    line.SetBackColor(ui::RGB(255, 0, 0));
    line.Cls();
    line.SetVisible(true);
    line.ZOrder(0);
}

bool ReorderByDrop(ui::Grid& grid, const QString& dragText)
{
    RecordGridState& s = State();
    if (!dragText.startsWith(kDragText) || grid.hWnd() != s.ReorderTargetHwnd ||
        s.ReorderSourcePos == s.ReorderDropPos)
        return false;
    ModelState& m = Model();
    RootData& root = m.RootNow;
    // The rows of a grouped or filtered list do not stand for the folder's order.
    if (grid.GroupCount() > 0 || Hooks().RootFiltered(root.ID)) {
        ShowMessage(GetText(4560, 0), 48, QString());
        return false;
    }
    int32_t n = 0;
    std::vector<int32_t> ids;
    GetSelectedRecordIds(grid, n, ids, false);
    if (n < 1)
        return false;
    ids.resize(static_cast<size_t>(n));
    const int32_t count = std::min<int32_t>(root.RecordCount, static_cast<int32_t>(root.RecordIDs.size()));
    std::vector<bool> marks(static_cast<size_t>(count), false);
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (std::find(ids.begin(), ids.end(), root.RecordIDs[static_cast<size_t>(i)]) != ids.end()) {
            marks[static_cast<size_t>(i)] = true;
            ++found;
        }
    }
    if (found != n)
        return false;
    std::vector<int32_t> kept;
    kept.reserve(static_cast<size_t>(count));
    int32_t p = s.ReorderDropPos;
    for (int32_t i = 0; i < count; ++i) {
        if (!marks[static_cast<size_t>(i)])
            kept.push_back(root.RecordIDs[static_cast<size_t>(i)]);
        else if (i < s.ReorderDropPos)
            --p;
    }
    p = std::clamp<int32_t>(p, 0, static_cast<int32_t>(kept.size()));
    kept.insert(kept.begin() + p, ids.begin(), ids.end());
    std::copy(kept.begin(), kept.end(), root.RecordIDs.begin());

    grid.SetRedraw(false);
    FillGridAllGroups(grid, root.RecordIDs, root.RecordCount, true);
    grid.SetRedraw(true);
    FillVisibleGridRows(grid, true);
    SelectGridRowByRecordId(grid, m.RecordNow.ID);
    for (int32_t id : ids) {
        if (id == m.RecordNow.ID)
            continue;
        const int row = FindGridRowByRecordId(grid, id);
        if (row != 0) {
            const int pos = grid.PositionOfIndex(row);
            grid.AddSelectedRange(pos, pos);
        }
    }
    if (ValD(GetPar(root.Params, QStringLiteral("root_script_reorder"))) == 1)
        Hooks().RunScript(GetPar(root.Params, QStringLiteral("root_script_reorder_sc")));
    return true;
}

void WireRecordGrid(ui::Grid& grid, FormHost* host)
{
    ui::Grid* g = &grid;
    grid.GotFocus = [g] {
        RecordGridState& s = State();
        const bool other = s.ActiveListGrid ? s.ActiveListGrid != g : !IsMainGrid(*g);
        s.ActiveListGrid = g;
        // The record items (and so the Delete key) were decided for the list focused before.
        if (other)
            Hooks().PrepareRecordMenu();
    };
    grid.LostFocus = [g] { OnRecordGridLostFocus(*g); };
    grid.Validate = [g](bool& cancel) { OnRecordGridValidate(*g, cancel); };
    grid.BeforeEdit = [g](int row, int column, int startCode, bool& cancel) {
        // A list edits its current row: a double click whose row change was turned back (the
        // record shown refused to be left) opens no editor on the other row and asks no more.
        if (IsListGrid(*g) && row != g->CurrentRow()) {
            cancel = true;
            return;
        }
        BeginGridCellEdit(*g, row, column, static_cast<int16_t>(startCode), cancel);
    };
    grid.AfterEdit = [g, host](int row, int column) {
        StoreGridCellEdit(host ? host : MainFormHost(), *g, row, column);
    };
    grid.KeyUp = [g](int& keyCode, int shift) { HandleRecordGridKeyUp(*g, keyCode, shift); };
    grid.KeyPress = [g, host](int& keyAscii) { OnRecordGridCellActivate(host, *g, keyAscii); };
    grid.CellButtonClick = [g, host](int, int) { OnRecordGridCellActivate(host, *g, host ? -1 : 0); };
    grid.MouseDown = [g](int button, int shift, double x, double y) {
        OnRecordGridMouseDown(*g, button, shift, x, y);
    };
    grid.MouseUp = [g](int button, int shift, double x, double y) {
        OnRecordGridMouseUp(*g, button, shift, x, y);
    };
    if (grid.Name() == QStringLiteral("ReportList")) {
        grid.Click = [g] {
            if (std::exchange(State().RefusedPressGrid, nullptr) == g)
                return;
            bool cancel = false;
            OnGridRowChange(*g, cancel, false, false, false);
        };
    } else {
        grid.DblClick = [g] { OnRecordGridDblClick(*g); };
    }
    // A column the user widens or drags to another place keeps it in the folder's style.
    if (IsMainGrid(grid)) {
        grid.ColumnResized = [g](int) { SaveColumnWidthsOfRootStyle(*g); };
        grid.ColumnMoved = [g](int) { SaveColumnWidthsOfRootStyle(*g); };
    }
    if (!grid.Scroll)
        grid.Scroll = [g] { RefreshVisibleGridRowsNow(*g); };
    const bool mainGrid = IsMainGrid(grid);
    const bool multiReport = grid.Name() == QStringLiteral("MReportList");
    if (mainGrid) {
        grid.ColumnHeaderClick = [g](int column) { PopUpColumnSortMenu(g->Column(column).Key); };
        grid.MouseMove = [g](int button, int shift, double x, double y) {
            OnMainGridMouseMove(*g, button, shift, x, y);
        };
        // The drag carries only a mark; the records meant are the grid's selected rows.
        grid.OLEStartDrag = [](ui::DataObject& data, int& allowed) {
            data.SetText(kDragText);
            allowed = ui::vbDropEffectCopy;
        };
        grid.SetOLEDropMode(1);
        grid.OLEDragOverText = [g](const QString& text, int, int, double x, double y, int) {
            ShowReorderMarker(*g, text, x, y);
        };
        // A drop of the grid's own rows reorders the folder first; what else the drop
        // carries goes to the records-list drop.
        grid.OLEDragDropText = [g](const QString& text, int, int, double, double) {
            ReorderByDrop(*g, text);
            DropOnRecords(text, {}, QStringLiteral("mainlist"));
        };
        grid.OLEDragDrop = [](const QStringList& files, int, int, double, double) {
            DropOnRecords(QString(), files, QStringLiteral("mainlist"));
        };
    }
    grid.BeforeRowChange = [g, mainGrid, multiReport](int, int, bool& cancel) {
        RecordGridState& s = State();
        if (s.RefusedPressGrid == g) {
            cancel = true;
            return;
        }
        if (mainGrid && s.KeepGridSelection) {
            s.KeepGridSelection = false;
            cancel = true;
        }
        OnGridRowChange(*g, cancel, true, multiReport, mainGrid);
    };
}

ui::Grid& ActiveListGridOf(MainForm& w)
{
    return State().ActiveListGrid ? *State().ActiveListGrid : w.MainGrid;
}

void WireRecordLists(MainForm& w)
{
    for (ui::Grid* g : {&w.MainGrid, &w.ReportList, &w.MReportList}) {
        WireRecordGrid(*g, nullptr);
        // The record commands and record sources act on the rows the user selects: one or many.
        g->SetSelectionMode(ui::sgSelectMultiRows);
    }
    ListGrids() = MainListGrids{&w.MainGrid, &w.ReportList, &w.MReportList};
    WireRecordPane(w);
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordGrids)
ZYM_REGISTER_RESET(kResetWindows, ResetRecordGridHooks)

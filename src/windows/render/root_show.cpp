// Showing a folder in the main window: the folder being left is confirmed and saved, the new
// one read, its list filled under its table style or its page shown, a record chosen, and
// the folder's script and query run.
#include "actions/action_context.h"
#include "common/hook_table.h"
#include "actions/action_executor.h"
#include "common/colours.h"
#include "common/internal_change.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/record_select.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/model/toolbar_def.h"
#include "engine/database/view_state.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "net/sharing.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/web_view.h"
#include "platform/vb/module_reset.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "windows/render/root_html.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <optional>
#include <cmath>

RootViewControls& RootPanes()
{
    static RootViewControls panes;
    return panes;
}

void ResetRootPanes()
{
    RootPanes() = RootViewControls();
}

RootViewState& RootView()
{
    static RootViewState state;
    return state;
}

void ResetRootView()
{
    RootView() = RootViewState();
}
ZYM_REGISTER_RESET(kResetWindows, ResetRootView)

RootViewHooks& RootViewCalls()
{
    static HookTable<RootViewHooks> table("RootViewHooks", RootViewHooks{},
                                          {ZYM_HOOK(RootViewHooks, EnsureRootNode),
                                           ZYM_HOOK(RootViewHooks, ApplyRootLayout),
                                           ZYM_HOOK(RootViewHooks, EnableRecordCommands),
                                           ZYM_HOOK(RootViewHooks, SetRootContentCommand),
                                           ZYM_HOOK(RootViewHooks, HideRootContentCommand),
                                           ZYM_HOOK(RootViewHooks, ResetTableStyleMenu),
                                           ZYM_HOOK(RootViewHooks, CheckTableStyleMenu),
                                           ZYM_HOOK(RootViewHooks, UpdateRecordMenu),
                                           ZYM_HOOK(RootViewHooks, DrawUserButtonBar),
                                           ZYM_HOOK(RootViewHooks, ShowDebugRoot),
                                           ZYM_HOOK(RootViewHooks, SetStatusLamp),
                                           ZYM_HOOK(RootViewHooks, PlaceDebugPanel),
                                           ZYM_HOOK(RootViewHooks, DrawFormSheet),
                                           ZYM_HOOK(RootViewHooks, RunQuery),
                                           ZYM_HOOK(RootViewHooks, FillRootCalendar),
                                           ZYM_HOOK(RootViewHooks, PrepareRootChart),
                                           ZYM_HOOK(RootViewHooks, DrawRootChart),
                                           ZYM_HOOK(RootViewHooks, ShowCalendar),
                                           ZYM_HOOK(RootViewHooks, ShowDates),
                                           ZYM_HOOK(RootViewHooks, PlaceSidePanels),
                                           ZYM_HOOK(RootViewHooks, SelectRootNode),
                                           ZYM_HOOK(RootViewHooks, CheckReportMenus),
                                           ZYM_HOOK(RootViewHooks, SetTotalsBackColor),
                                           ZYM_HOOK(RootViewHooks, Toolbar),
                                           ZYM_HOOK(RootViewHooks, TopBarsHeight)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(RootViewCalls)

void ResetRootViewHooks()
{
    RootViewCalls() = RootViewHooks();
}

namespace {

template <class F, class... A>
void CallIfThere(const F& hook, A&&... args)
{
    if (hook)
        hook(std::forward<A>(args)...);
}

int32_t ContentKind(const RootData& root)
{
    return static_cast<int32_t>(std::lround(ValD(GetPar(root.Params, QStringLiteral("root_content_type")))));
}

// Removes the folder from the calls under way when the call ends, however it ends.
class ShowingScope {
public:
    // Calls nest, so the entry on top at the end is the one this scope added. A copy of the scope
    // would take off one entry too many, which is why copying is barred.
    explicit ShowingScope(int32_t id) { RootView().ShowingRoots.push_back(id); }
    ~ShowingScope()
    {
        std::vector<int32_t>& v = RootView().ShowingRoots;
        // The list may have been emptied by ResetRootView while the call was running.
        if (!v.empty())
            v.pop_back();
    }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;
};

bool BeingShown(int32_t id)
{
    const std::vector<int32_t>& v = RootView().ShowingRoots;
    return std::find(v.begin(), v.end(), id) != v.end();
}

// Step 20: the columns a record filter tests are marked in their heading.
void MarkFilteredColumns(ui::Grid& grid, const RuleSet& filter)
{
    // Conditions count from 1, so a Count of 3 covers entries 1 and 2; the second test guards
    // against a Count larger than the list.
    for (int i = 1; i < filter.Count && static_cast<size_t>(i) < filter.Conditions.size(); ++i) {
        const int number =
            grid.ColumnNumber(QString::number(filter.Conditions[static_cast<size_t>(i)].FieldID));
        if (number < 1)
            continue;
        ui::GridColumn column = grid.Column(number);
        const int32_t heading = static_cast<int32_t>(
            column.HeadBackColor == draw::CLR_INVALID ? grid.HeaderBackColor() : column.HeadBackColor);
        column.HeadBackColor = static_cast<ui::Color>(ShiftColor(heading, -30));
        // Two conditions may test the same field; the star is still added once.
        if (!column.Caption.endsWith(QLatin1Char('*')))
            column.Caption += QLatin1Char('*');
        // column is a copy, so the changes reach the grid only through this call.
        grid.SetColumn(number, column);
    }
}

}  // namespace

void FillRootList(ui::Grid& grid, ModelState& m)
{
    RootViewState& v = RootView();
    // RootFilterIDs and RootFilters run in parallel: the place of the folder's ID is the place of
    // its filter. A negative place, or one past the filters, means there is no filter to apply and
    // the full list is filled in.
    const int32_t p = SortedIdSetFind(v.RootFilterIDs, m.RootNow.ID, false);
    if (p < 0 || static_cast<size_t>(p) >= v.RootFilters.size()) {
        FillGridAllGroups(grid, m.RootNow.RecordIDs, m.RootNow.RecordCount, false);
        return;
    }
    const RuleSet& filter = v.RootFilters[static_cast<size_t>(p)];
    int32_t count = 0;
    std::vector<int32_t> ids;
    SelectRootRecords(m.RootNow.ID, false, filter, m.RecordNow, count, ids, nullptr, 0);
    FillGridAllGroups(grid, ids, count, true);
    if (grid.RowCount() > 0)
        MarkFilteredColumns(grid, filter);
}

namespace {

// Step 22: the record asked for, else the one shown last here, else the first the user
// may see. False when the user may see none of them.
bool ShowChosenRecord(ui::Grid* grid, int32_t recordID, bool& refreshRows)
{
    ModelState& m = Model();
    // Stays false only when the record asked for is shown; after another choice frSetRoot fills
    // the visible rows again.
    refreshRows = false;
    if (recordID >= 4 && GetRecordAccessLevelByID(recordID, false, -1) >= 1) {
        frSetRecord(recordID, false, false, false);
        return true;
    }
    refreshRows = true;
    // The remembered ID is looked up under the folder's ID; a number that does not fit 32 bits
    // becomes 0 and fails the test for 4 or more below.
    const int32_t last =
        CheckedInt32(std::round(ValD(GetPar(RecordShow().LastRecordByRoot, QString::number(m.RootNow.ID)))))
            .value_or(0);
    // A filter may have left the remembered record out of the grid, so it must be found there as
    // well as be open to the user.
    if (last >= 4 && grid && FindGridRowByRecordId(*grid, last) >= 1 &&
        GetRecordAccessLevelByID(last, false, -1) >= 1) {
        frSetRecord(last, false, false, false);
        return true;
    }
    WriteLog(QStringLiteral("frSetRoot K4"));
    for (int32_t i = 0; i < m.RootNow.RecordCount && static_cast<size_t>(i) < m.RootNow.RecordIDs.size();
         ++i) {
        const int32_t id = m.RootNow.RecordIDs[static_cast<size_t>(i)];
        if (GetRecordAccessLevelByID(id, false, -1) >= 1) {
            frSetRecord(id, false, false, false);
            WriteLog(QStringLiteral("frSetRoot K5"));
            return true;
        }
    }
    WriteLog(QStringLiteral("frSetRoot K5"));
    return false;
}

void ShowListBranch(ModelState& m, RootViewControls& c)
{
    RootViewHooks& hooks = RootViewCalls();
    WriteLog(QStringLiteral("frSetRoot H2"));
    if (c.RootsPic)
        c.RootsPic->SetVisible(false);
    CallIfThere(hooks.EnableRecordCommands, true);
    if (c.RecordBarPic)
        c.RecordBarPic->SetVisible(true);
    // The call may settle another TableStyleID in the folder, so the style for the menu's check
    // mark is looked up after it.
    QString style = GetRootTableStyle(m.RootNow);
    if (!MainView().RecordsShown) {
        // When the records are not shown, the list is cut to a single column. style is a copy, so
        // the stored style keeps its columns.
        SetPar(style, QStringLiteral("ts_col_n"), QStringLiteral("1"));
        SetPar(style, QStringLiteral("ts_col_id0"), QStringLiteral("-60"));
    }
    // The style goes on before the list is filled, because FillRootList marks column headings and
    // needs the columns to be there.
    if (c.MainGrid)
        tsSet(*c.MainGrid, style);
    const int32_t styleIndex = FindTableStyleById(m.DatabaseNow.TableStyles, m.RootNow.TableStyleID);
    if (styleIndex >= 0)
        CallIfThere(hooks.CheckTableStyleMenu, styleIndex);
    WriteLog(QStringLiteral("frSetRoot K1"));
    if (c.MainGrid)
        FillRootList(*c.MainGrid, m);
    UpdateRecordCountText();
}

void ShowPageBranch(ModelState& m, RootViewControls& c, ActionContext& context)
{
    RootViewHooks& hooks = RootViewCalls();
    WriteLog(QStringLiteral("frSetRoot H1"));
    if (c.MainGrid) {
        c.MainGrid->RemoveAllRows();
        c.MainGrid->RemoveAllColumns();
    }
    CallIfThere(hooks.EnableRecordCommands, false);
    for (ui::Control* control : std::initializer_list<ui::Control*>{c.RecordBarPic, c.RecLinkPic})
        if (control)
            control->SetVisible(false);
    if (FormHost* host = c.Host) {
        for (ui::Control* control : std::initializer_list<ui::Control*>{&host->MainPic, &host->VScroll1,
                                                                        &host->HScroll1, &host->CornerPic})
            control->SetVisible(false);
        host->FormRecordID = -1;
        host->FormFormI = -1;
        host->FormsSwitch.SetVisible(false);
    }
    if (c.RootsPic) {
        c.RootsPic->SetVisible(true);
        c.RootsPic->ZOrder(0);
    }
    // The script goes first, so a content type or text that it changes in the current folder is
    // what the steps below read.
    RunRootScript(context);
    // Types 3 and 4 pass on whether the user may change folders, while 1 and 2 pass false. Any
    // other type sets no command, so the hiding done earlier in frSetRoot stands.
    switch (GetParLong(m.RootNow.Params, QStringLiteral("root_content_type"))) {
    case 1:
        ShowRootHtmlPage(context);
        CallIfThere(hooks.SetRootContentCommand, false, GetText(3450, 2));
        break;
    case 2:
        CallIfThere(hooks.SetRootContentCommand, false, GetText(3450, 3));
        break;
    case 3:
        CallIfThere(hooks.FillRootCalendar, context);
        CallIfThere(hooks.SetRootContentCommand, RootChangesAllowed(), GetText(3450, 0));
        break;
    case 4:
        CallIfThere(hooks.PrepareRootChart, context);
        CallIfThere(hooks.SetRootContentCommand, RootChangesAllowed(), GetText(3450, 1));
        break;
    default:
        break;
    }
}

}  // namespace

void SetRootHeadHeight()
{
    // The head is 44 pixels high, or 660 twips at 15 per pixel; a folder that hides its head gets
    // the height 0.
    RootView().RootHeadHeight =
        GetParLong(Model().RootNow.Params, QStringLiteral("root_hide_head")) == 1 ? 0 : 44.0 * TwipsYValue();
}

void ReadRootLayout()
{
    RootViewState& v = RootView();
    v.RootLayoutNow = static_cast<int16_t>(GetParLong(Model().RootNow.Params, QStringLiteral("root_layout")));
    // Layout 0 shows list and form, 1 the list alone and 2 the form alone. Any other number leaves
    // both flags as they were before.
    switch (v.RootLayoutNow) {
    case 0:
        v.FormPaneHidden = false;
        MainView().RecordsShown = true;
        break;
    case 1:
        v.FormPaneHidden = true;
        MainView().RecordsShown = true;
        break;
    case 2:
        v.FormPaneHidden = false;
        MainView().RecordsShown = false;
        break;
    default:
        break;
    }
}

void ReshowCurrentRoot()
{
    frSetRoot(Model().RootNow.ID, 0, false);
}

void ApplyRootLayout()
{
    CallIfThere(RootViewCalls().ApplyRootLayout);
}

void ShowRootHtmlPage(ActionContext& context)
{
    if (RootViewControls& c = RootPanes(); c.RootWB)
        BuildRootHtml(*c.RootWB, GetPar(Model().RootNow.Params, QStringLiteral("html_text")), &context);
}

// Leaves the current folder and shows another in a fixed order: confirm, save, load, then head,
// layout and either list or page, and last the query and the script. An ID that is no folder, the
// top folder or a refused confirmation ends the call before another folder is loaded. It calls
// itself in two cases: for a parent closed to the user, and for a folder in which no record is
// open to the user.
void frSetRoot(int32_t rootID, int32_t recordID, bool pageOnly)
{
    WriteLog(QStringLiteral("frSetRoot!!!"));
    if (!IsRootEl(rootID))
        return;
    if (rootID == kTopRootID) {
        ShowMessage(GetText(557, 1), 48, QString());
        return;
    }
    WriteLog(QStringLiteral("frSetRoot Begin A:") + QString::number(rootID));
    if (!ConfirmCurrentRecord(false))
        return;
    ModelState& m = Model();
    RootViewControls& c = RootPanes();
    RootViewHooks& hooks = RootViewCalls();
    ShowingScope showing(rootID);
    // RootNow is about to be overwritten, so it is saved first; -1 means no folder is loaded.
    if (m.RootNow.ID != -1)
        SaveRootEl(m.RootNow.ID, m.RootNow, false);
    // The old record belongs to the folder being left; with its ID kept, RecordCountText would
    // look for it in the new one.
    m.RecordNow.ID = -1;
    WriteLog(QStringLiteral("frSetRoot Begin B:") + QString::number(rootID));
    LoadRootEl(rootID, m.RootNow, 0, false);
    {
        RootData parent;
        if (m.RootNow.ParentID > 0)
            LoadRootEl(m.RootNow.ParentID, parent, 0, false);
        // The parent is shown first when the user may not see it; a damaged chain that
        // leads back to a folder already being shown goes no further.
        if (m.RootNow.ParentID > 0 && !BeingShown(m.RootNow.ParentID) &&
            GetRootAccessLevel(parent, -1, 0) == 0) {
            // The call ends with the parent on show, not the folder asked for, and the same test
            // climbs on from there. With A open and B and C closed in the chain A, B, C, D, asking
            // for D goes to C, then to B, and stops at B because A is open.
            frSetRoot(m.RootNow.ParentID, 0, false);
            return;
        }
    }

    WriteLog(QStringLiteral("frSetRoot C"));
    SetRootHeadHeight();
    SelectRootNode();
    // Put back on every way out, an error thrown by a step of the showing included.
    std::optional<InternalChangeScope> internal(std::in_place);
    int32_t kind = ContentKind(m.RootNow);
    // A folder with records does not show a page as its content: the type is put back to 0 in the
    // folder itself, so later reads of the parameter agree with kind.
    if (kind >= 1 && m.RootNow.RecordCount > 0) {
        ShowMessage(GetText(2397, 1), 64, QString());
        SetPar(m.RootNow.Params, QStringLiteral("root_content_type"), QStringLiteral("0"));
        kind = 0;
    }
    if (c.ubPic) {
        // Bar 0 is the database's and is left to RefreshRootView; bars 1 and 2 may still show what
        // the last folder or query put there.
        for (int i : {1, 2})
            if (c.ubPic->Exists(i))
                (*c.ubPic)(i).SetVisible(false);
    }
    RootViewState& v = RootView();
    // The owner may be a folder further up, and 0 means no bar. It must be known before
    // DrawRootInfoPane, which draws either the branch mark or the information text by it.
    v.RootToolbarOwnerID = GetRootToolbar(m.RootNow, ToolbarSlot(1));
    v.RootToolbarShown = v.RootToolbarOwnerID >= 1;
    DrawRootInfoPane();
    WriteLog(QStringLiteral("frSetRoot D"));
    CallIfThere(hooks.ResetTableStyleMenu);
    WriteLog(QStringLiteral("frSetRoot E"));
    // Query results set FormPaneHidden for themselves, so the mode is ended before ReadRootLayout
    // sets the flag for this folder. That in turn comes before ShowListBranch, which goes by
    // RecordsShown.
    SetQueryResultMode(false, 0);
    m.RootNow.PageOnly = !(!pageOnly && m.RootNow.RecordCount > 0);
    ApplyRootLayout();
    CallIfThere(hooks.HideRootContentCommand);
    ReadRootLayout();

    ActionContext context;
    const bool pageView = GetRootAccessLevel(m.RootNow, -1, 0) < 1 || m.RootNow.PageOnly;
    if (!pageView) {
        ShowListBranch(m, c);
        bool refreshRows = false;
        if (!ShowChosenRecord(c.MainGrid, recordID, refreshRows)) {
            // No record here is open to the user, so the folder is shown again as a page. It does
            // not repeat, as pageOnly leads to ShowPageBranch, which chooses no record. The
            // internal-change scope ends first so that the nested call begins its own.
            internal.reset();
            frSetRoot(m.RootNow.ID, 0, true);
            return;
        }
        if (refreshRows) {
            WriteLog(QStringLiteral("frSetRoot K8"));
            if (c.MainGrid)
                FillVisibleGridRows(*c.MainGrid, false);
            WriteLog(QStringLiteral("frSetRoot K9"));
        }
    } else {
        ShowPageBranch(m, c, context);
    }

    CallIfThere(hooks.ShowDebugRoot, m.RootNow.ID,
                GetParLong(m.RootNow.Params, QStringLiteral("debug_save_in_empty")) != 0, pageView);
    WriteLog(QStringLiteral("frSetRoot K10"));
    // Ended by hand, so that the status lamp, the query and the closing script run outside the
    // scope.
    internal.reset();
    CallIfThere(hooks.SetStatusLamp);
    if (kind != 2) {
        UpdateRecordCountText();
        if (v.RootToolbarShown)
            CallIfThere(hooks.DrawUserButtonBar, int16_t{1});
    }
    if (c.MainGrid)
        c.MainGrid->RefreshGrid();
    if (kind == 0) {
        CallIfThere(hooks.UpdateRecordMenu);
    } else if (kind == 2) {
        ReadRootLayout();
        const int32_t query =
            static_cast<int32_t>(std::lround(ValD(GetPar(m.RootNow.Params, QStringLiteral("root_query")))));
        if (hooks.RunQuery)
            hooks.RunQuery(query, context);
        else
            ReportEvent(QStringLiteral("RunQuery is not available yet"), QStringLiteral("log"));
    }
    RefreshRootView(false);
    if (m.RootNow.RecordCount > 0)
        RunRootScript(context);
}

QString GetRootTableStyle(RootData& root)
{
    const ModelState& m = Model();
    const std::vector<QString>& styles = m.DatabaseNow.TableStyles;
    // Gives 0 for a slot outside the list or an ID that does not fit 32 bits, which the test for
    // less than 1 turns into the simple list.
    auto styleID = [&](int32_t slot) {
        if (slot < 0 || static_cast<size_t>(slot) >= styles.size())
            return int32_t{0};
        return CheckedInt32(
                   std::round(ValD(GetPar(styles[static_cast<size_t>(slot)], QStringLiteral("ts_id")))))
            .value_or(0);
    };
    // Numbers from 1 to 999 name a form, not a style, and are swapped for the ts_id of that form's
    // style. A folder with 12, where the style of form 12 has the ts_id 1005, leaves here with
    // 1005.
    if (root.TableStyleID >= 1 && root.TableStyleID <= 999) {
        // A form without a style of its own takes the first style.
        const int32_t slot = FindTableStyleByFormId(styles, root.TableStyleID);
        root.TableStyleID = styleID(slot == kNoTableStyle ? 0 : slot);
    }
    if (root.TableStyleID < 1)
        root.TableStyleID = kSimpleListStyleID;
    // A network client's own choice for this folder wins over the stored one. It comes after the
    // form step, so it is taken as a style ID, and before the check below, so a style that is not
    // in the list still falls back to the simple list.
    if (m.NetMode == kNetClient) {
        const QString own =
            GetPar(NetSession().ClientViewStyles, QStringLiteral("root_vs") + QString::number(root.ID));
        if (!own.isEmpty())
            root.TableStyleID = static_cast<int32_t>(std::lround(ValD(own)));
    }
    if (FindTableStyleById(styles, root.TableStyleID) == -1)
        root.TableStyleID = kSimpleListStyleID;
    const int32_t slot = FindTableStyleById(styles, root.TableStyleID);
    if (slot >= 0 && static_cast<size_t>(slot) < styles.size())
        return styles[static_cast<size_t>(slot)];
    // When the simple list is not among the styles either, the first style serves; with no styles
    // at all the result is an empty text.
    return styles.empty() ? QString() : styles[0];
}

int32_t GetRootToolbar(const RootData& root, ToolbarDef& bar)
{
    // The bar is inherited up the folder chain; a damaged chain that comes back to a
    // folder already asked ends the search without a bar.
    std::vector<int32_t> visited;
    RootData current = root;
    for (;;) {
        if (std::find(visited.begin(), visited.end(), current.ID) != visited.end())
            return 0;
        visited.push_back(current.ID);
        // 1 means a bar of the folder's own, 2 the parent's, anything else none. Folder 30 with 2
        // under folder 20 with 1 gives 20, the ID of the folder that owns the bar.
        switch (GetParLong(current.Params, QStringLiteral("root_toolbar_show"))) {
        case 1:
            // A damaged bar is left out; the folder shows without it.
            if (!ReadStoredToolbar(GetPar(current.Params, QStringLiteral("root_toolbar")), bar))
                return 0;
            return current.ID;
        case 2: {
            RootData parent;
            if (current.ParentID > 0)
                LoadRootEl(current.ParentID, parent, 0, false);
            else
                return 0;
            current = parent;
            break;
        }
        default:
            return 0;
        }
    }
}

void SetReportView(bool on, bool noRefresh)
{
    CallIfThere(RootViewCalls().CheckReportMenus, on);
    // Set before the bar's texts, since SetRecordBarTexts arranges the view at once and noRefresh
    // does not hold that back.
    MainView().QueryResultsShown = on;
    if (on)
        SetRecordBarTexts(false, GetText(1215, 1), QStringLiteral("rep"));
    RootViewControls& c = RootPanes();
    if (c.ReportList)
        c.ReportList->SetVisible(on);
    if (c.ReportPic)
        c.ReportPic->SetVisible(on);
    if (!noRefresh)
        RefreshRootView(false);
}

void SetQueryResultMode(bool on, int32_t listOnly)
{
    RootViewState& v = RootView();
    // A call that does not change the mode does nothing, even with another listOnly.
    if (on == v.QueryResultMode)
        return;
    v.QueryResultMode = on;
    if (!on) {
        ToolbarSlot(2).Shown = false;
    } else {
        v.QueryListOnly = listOnly == 1;
        // Turning the mode off does not touch this flag; frSetRoot sets it again through
        // ReadRootLayout.
        v.FormPaneHidden = listOnly == 1;
    }
    RefreshRootView(false);
}

void SetRecordBarTexts(bool queryBar, const QString& text, const QString& icon)
{
    RootViewState& v = RootView();
    if (!queryBar) {
        v.ReportBarText = text;
        v.ReportBarIcon = icon;
        ArrangeRootView(false);
        return;
    }
    v.QueryBarText = text;
    v.QueryBarIcon = icon;
    if (ui::PictureBox* head = RootPanes().MReportPic) {
        const double width = head->Width();
        const double screen = ScreenWidthTwips();
        // The box is widened for the drawing and then gets its own width back, so the bar is drawn
        // for the full screen width and not just for the part now showing.
        head->SetWidth(screen);
        int32_t top = 0;
        DrawRecordBar(*head, std::lround(head->Height()), std::lround(screen), ui::RGB(240, 240, 240),
                      v.QueryBarText, v.QueryBarIcon, 0, QString(), -1, top);
        head->SetWidth(width);
    }
    CallIfThere(RootViewCalls().SetTotalsBackColor, ui::RGB(240, 240, 240));
}

/*
 * Binds the folder view to the main window. Registration puts the addresses of the window's
 * controls into the pane table and fills the hook tables, through which the folder view and the
 * record display call back into the window. Wiring attaches the events of the tree, the record
 * grid and the two browsers. Links in a folder page or the tree page are judged in the browser's
 * navigation event, while the commands taken from them run later, from a timer tick. The pane
 * table holds plain pointers into the window, so it is valid for as long as that window exists.
 */
#include "windows/mainwin/folder_view.h"
#include "windows/mainwin/calendar_events.h"
#include "windows/mainwin/command_menus.h"
#include "windows/render/sheet_tabs.h"

#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "common/internal_change.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "engine/model/model_types.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/folder_menus.h"
#include "windows/mainwin/folder_tree.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/root_calendar.h"
#include "windows/mainwin/root_chart.h"
#include "engine/database/view_state.h"
#include "windows/render/form_canvas.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "windows/render/render_hooks.h"
#include "windows/render/root_html.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"

#include <cmath>

namespace {

// RootIdOfKey cuts off four characters, the length of this prefix, so a change here needs a change
// there too.
constexpr const char* kRootKeyPrefix = "root";

// The folder ID of a tree node key ("root" and the ID), 0 for any other key.
int32_t RootIdOfKey(const QString& key)
{
    // "root12" gives 12. "root" alone leaves an empty text that does not convert, and so gives 0
    // like a key without the prefix.
    if (!key.startsWith(QLatin1String(kRootKeyPrefix)))
        return 0;
    bool ok = false;
    const int32_t id = key.mid(4).toInt(&ok);
    return ok ? id : 0;
}

// MainWindow() creates and loads a window when there is none. Asking first keeps a hook from
// bringing up a window merely by being called.
MainForm* Window()
{
    return MainWindowLoaded() ? &MainWindow() : nullptr;
}

void InstallRootViewHooks()
{
    RootViewHooks& h = RootViewCalls();
    h.Toolbar = [](int bar) -> ToolbarDef& {
        // The hook returns a reference, so it must always have a toolbar to refer to: an index
        // outside 0 to 2, such as 5 or -1, gets toolbar 0.
        return Toolbars()[static_cast<size_t>(bar < 0 || bar > 2 ? 0 : bar)];
    };
    // Without a window the answer is false and the tree is not touched, as && stops before the
    // call.
    h.EnsureRootNode = [](int32_t id) { return Window() && EnsureRootNode(id); };
    h.SelectRootNode = [](int32_t id) {
        // A folder may have no node yet, because branches are filled late; the selection then
        // stays where it was.
        if (MainForm* w = Window())
            if (ui::TreeNode* node = w->MainList.Node(QLatin1String(kRootKeyPrefix) + QString::number(id)))
                w->MainList.SetSelectedItem(node);
    };
    h.EnableRecordCommands = [](bool enabled) {
        if (MainForm* w = Window())
            for (ui::Menu* m : {&w->mnuAddFiles, &w->mnuAddLink, &w->mnuRecord, &w->mnuSort})
                m->SetEnabled(enabled);
    };
    h.SetRootContentCommand = [](bool visible, const QString& caption) {
        if (MainForm* w = Window()) {
            w->mnuRootAct(3).SetVisible(visible);
            w->mnuRootAct(3).SetCaption(caption);
        }
    };
    h.HideRootContentCommand = [] {
        if (MainForm* w = Window())
            w->mnuRootAct(3).SetVisible(false);
    };
    h.ApplyRootLayout = ApplyFolderMenuStates;
    h.PrepareRootChart = PrepareRootChart;
    h.FillRootCalendar = FillRootCalendar;
    h.ShowCalendar = [](bool shown) {
        if (MainForm* w = Window())
            w->xCal.SetVisible(shown);
    };
    h.ShowDates = [](bool shown) {
        if (MainForm* w = Window())
            w->xDates.SetVisible(shown);
    };
    h.DrawRootChart = DrawRootChart;
    // Leaves entry 0 as the sole visible entry, with no entry checked. CheckTableStyleMenu then
    // shows and checks one style, so a reset has to come before it, or the style checked earlier
    // would stay checked beside the new one.
    h.ResetTableStyleMenu = [] {
        if (MainForm* w = Window())
            for (int i : w->mnuLV_TS.Indexes()) {
                w->mnuLV_TS(i).SetChecked(false);
                if (i != 0)
                    w->mnuLV_TS(i).SetVisible(false);
            }
        if (MainForm* w = Window())
            w->mnuLV_TS(0).SetVisible(true);
    };
    h.CheckTableStyleMenu = [](int32_t index) {
        if (MainForm* w = Window(); w && w->mnuLV_TS.Exists(index)) {
            w->mnuLV_TS(index).SetVisible(true);
            w->mnuLV_TS(index).SetChecked(true);
        }
    };
    // The true asks for preparation alone: the menu's entries are brought up to date without the
    // menu popping up.
    h.UpdateRecordMenu = [] {
        if (MainForm* w = Window()) {
            w->PopUpRecordMenu(0, true);
            // The captions name the record shown from the folder's first show on.
            PrepareRecordMenuAtOpening(*w);
        }
    };
    h.DrawUserButtonBar = [](int16_t bar) {
        if (MainForm* w = Window())
            w->DrawUserButtonBar(bar);
    };
    h.SetStatusLamp = SetStatusLamp;
    h.PlaceDebugPanel = PlaceDebugPanel;
    h.ShowDebugRoot = ShowDebugRoot;
    h.CheckReportMenus = [](bool on) {
        if (MainForm* w = Window()) {
            if (w->mnuRepM.Exists(1))
                w->mnuRepM(1).SetChecked(on);
            if (w->mnuView2.Exists(2))
                w->mnuView2(2).SetChecked(on);
        }
    };
    // The calculation-error panel keeps to the window's top right corner.
    h.PlaceSidePanels = [] {
        // With an inner width of 9000 and a panel 1500 wide, the left edge comes to 7500.
        if (MainForm* w = Window())
            w->ccErrPic.Move(w->ScaleWidth() - w->ccErrPic.Width(), 0);
    };
    // Above the folder view: the user button bar when it shows, and the rich-text toolbar
    // when the database puts it on top.
    h.TopBarsHeight = [] {
        MainForm* w = Window();
        // Written as 0.0 because a lambda with several returns must yield the same type from each
        // of them.
        if (!w)
            return 0.0;
        MainBands bands;
        // The existence test comes before ubPic(0) is used below, and a bar that is not shown
        // counts with height 0.
        bands.ButtonBarShown = MainView().ToolbarShown && w->ubPic.Exists(0);
        bands.ButtonBarHeight = bands.ButtonBarShown ? w->ubPic(0).Height() : 0;
        bands.RtfBoxPos =
            static_cast<int>(GetParLong(Model().DatabaseNow.Params, QStringLiteral("rtfbox_pos")));
        bands.RtfBoxHeight = w->RTBox.Height();
        return MainTopBarsHeight(bands);
    };
    h.DrawFormSheet = [] {
        if (FormHost* host = MainFormHost())
            LayoutSheetTabs(*host, Model().RecordNow);
    };
}

void InstallGridHooks()
{
    RecordShowHooks& h = RecordShowCalls();
    h.SelectGridRow = [](int32_t recordID) {
        if (MainForm* w = Window()) {
            // Selecting a row by program can raise the grid's RowChange. While this scope lives,
            // that handler returns at once, so the record is not set a second time from here.
            InternalChangeScope filling;
            SelectGridRowByRecordId(w->MainGrid, recordID);
        }
    };
    h.RefreshSelectedGridRows = [] {
        if (MainForm* w = Window())
            FillVisibleGridRows(w->MainGrid, true);
    };
    h.UpdateRecordCountText = UpdateRecordCountText;
    h.ShowDebugInfo = ShowDebugRecord;
}

}  // namespace

// Must run again for each new window, since the pane table and the hooks are shared by the whole
// program. The window's destructor clears the table if it still names that window.
void RegisterFolderView(MainForm& w)
{
    ResetRootHtmlPages();
    RootViewControls& c = RootPanes();
    // Starting from an empty table drops the pointers of an earlier window, including those of
    // panes not assigned below.
    c = RootViewControls();
    c.Window = &w;
    c.MainList = &w.MainList;
    c.TreeWB = &w.TreeWB;
    c.ReportList = &w.ReportList;
    c.ReportPic = &w.ReportPic;
    c.DragPic = &w.DragPic;
    c.FormTreePic = &w.FormTreePic;
    c.RootInfPic = &w.RootInfPic;
    c.RecNLab = &w.RecNLab;
    c.ubPic = &w.ubPic;
    c.MainGrid = &w.MainGrid;
    c.MainGridNewButt = &w.MainGridNewButt;
    c.MReportList = &w.MReportList;
    c.MReportPic = &w.MReportPic;
    c.RefreshRepButt = &w.RefreshRepButt;
    c.RecordBarPic = &w.RecordBarPic;
    c.RecLinkPic = &w.RecLinkPic;
    c.RootsPic = &w.RootsPic;
    c.RootWB = &w.RootWB;
    c.RootChartPic = &w.RootChartPic;
    c.MainStatus = &w.MainStatus;
    c.StatusLab = &w.StatusLab;
    c.PleaseWaitPic = &w.PleaseWaitPic;
    // These panes have no member of their own in the table; their place in the array is the value
    // of the Pane enumeration.
    c.OtherPanes[static_cast<size_t>(Pane::NotifyPic)] = &w.NotifyPic;
    c.OtherPanes[static_cast<size_t>(Pane::scanPic)] = &w.scanPic;
    c.OtherPanes[static_cast<size_t>(Pane::xCal)] = &w.xCal;
    c.OtherPanes[static_cast<size_t>(Pane::xDates)] = &w.xDates;
    c.OtherPanes[static_cast<size_t>(Pane::RecInfoLab)] = &w.RecInfoLab;
    c.OtherPanes[static_cast<size_t>(Pane::RecRefreshLab)] = &w.RecRefreshLab;
    c.Host = &w.Pane;
    InstallRootViewHooks();
    InstallGridHooks();
}

// Needs the window's controls to exist, but not the window to be registered as loaded: the
// handlers use the reference passed in, which must outlive them.
void WireFolderView(MainForm& w)
{
    WireRootChart(w);
    WireCalendar(w);
    // A branch is filled when it is opened.
    w.MainList.Expand = [](ui::TreeNode* node) {
        if (!node)
            return;
        // The placeholder marks a branch that was not filled yet. ExpandRootNode replaces it, so
        // opening the same branch again finds none and adds no nodes twice.
        if (const int32_t id = RootIdOfKey(node->Key()); id > 0 && RootNodeExists(SubRootPlaceholderKey(id)))
            ExpandRootNode(id);
    };
    w.MainGrid.RowChange = [&w] {
        if (InternalChange())
            return;
        // An ID below 4 leaves the record shown as it is. For other rows the record is changed
        // first and the grid corrected afterwards if that was refused.
        const int32_t id = GetGridCurrentRecordId(w.MainGrid);
        // Refused, the row goes back to the record still shown, quietly: the record was asked.
        if (id >= 4 && !frSetRecord(id, true, false, false)) {
            InternalChangeScope quiet;
            SelectGridRowByRecordId(w.MainGrid, Model().RecordNow.ID);
        }
    };
    w.MainGrid.Scroll = [&w] { FillVisibleGridRows(w.MainGrid, true); };
    // A page's links are commands for the program, never addresses to load.
    w.RootWB.BeforeNavigate = [&w](const QString& url, bool& cancel) {
        cancel = RootHtmlNavigation(w.RootWB, url);
    };
    w.TreeWB.BeforeNavigate = [&w](const QString& url, bool& cancel) {
        cancel = RootHtmlNavigation(w.TreeWB, url);
    };
    // The tick does the work of a command such as select_root outside the BeforeNavigate handlers
    // above, at intervals of 50 ms.
    w.RootHTMLTimer.SetInterval(50);
    w.RootHTMLTimer.Timer = [] { RootHTMLTimerTick(); };
}

// The two built-in names are tested first and return, so a user function called run_query or
// select_root is not reached from a page.
void RunRootHtmlCommand(const RootHtmlCommand& command)
{
    // IDs arrive as text and are rounded, not cut: a value of 12.6 becomes 13.
    const auto number = [](const QString& text) { return static_cast<int32_t>(std::lround(ValD(text))); };
    if (command.Action == QLatin1String("run_query")) {
        ActionContext context;
        if (RootViewCalls().RunQuery)
            RootViewCalls().RunQuery(number(command.Params[0]), context);
        else
            ReportEvent(QStringLiteral("RunQuery is not available yet"), QStringLiteral("log"));
        return;
    }
    if (command.Action == QLatin1String("select_root")) {
        frSetRoot(number(command.Params[0]), 0, false);
        return;
    }
    ModelState& m = Model();
    // Both limits are needed because the stored count and the size of the list are separate
    // values. The loop does not stop at a match, so all functions of that name run, in list order.
    for (int i = 0; i < m.UserFunctionCount && static_cast<size_t>(i) < m.UserFunctions.size(); ++i) {
        const UserFunction& f = m.UserFunctions[static_cast<size_t>(i)];
        // Just the function's name is trimmed and lowered, so the command's action must already be
        // in lower case: a function named " Print Bill " answers to "print bill".
        if (f.Name.trimmed().toLower() != command.Action)
            continue;
        // A new context for each function keeps the variables set for one from showing up in the
        // next.
        ActionContext context;
        // The function's parameters parname0 to parname2 name the variables that receive the
        // command's parameters 0 to 2. A missing name skips that parameter without shifting the
        // others.
        for (int k = 0; k < 3; ++k) {
            const QString name = GetPar(f.Params, QStringLiteral("parname") + QString::number(k));
            if (!name.isEmpty())
                SetVariable(context, name, command.Params[static_cast<size_t>(k)]);
        }
        // f refers into the model's list, which a running action may change; the copy keeps the
        // script text alive on its own.
        const QString script = f.Script;
        RunActionFromEntry(script, m.RecordNow, MainWindowLoaded() ? MainWindow().Widget() : nullptr,
                           context);
    }
}

void RootHTMLTimerTick()
{
    if (Globals().NoDatabase || !MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    // At most one command per browser is run in a tick, the folder page's before the tree page's.
    for (ui::WebView* browser : {&w.RootWB, &w.TreeWB}) {
        RootHtmlCommand command;
        if (TakeRootHtmlCommand(*browser, command))
            RunRootHtmlCommand(command);
    }
}

void ShowFolderTreePage()
{
    if (!MainWindowLoaded())
        return;
    const DatabaseDef& db = Model().DatabaseNow;
    // Unless the database sets treeview_wb to 1, the tree browser keeps whatever it holds.
    if (GetParLong(db.Params, QStringLiteral("treeview_wb")) == 1)
        BuildRootHtml(MainWindow().TreeWB, GetPar(db.Params, QStringLiteral("treeview_html")), nullptr);
}

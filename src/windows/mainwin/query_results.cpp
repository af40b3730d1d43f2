/*
 * Puts the outcome of a query run on the main window. ShowQueryResults picks one of two grids,
 * fills it, then adds the button bar, refresh button and totals line, and last selects the first
 * record. InstallQueryResultHooks hands this and the print and wizard steps to the query runner,
 * so the runner reaches the window through hooks. The grid used last is remembered in a module
 * state that a window reset clears.
 */
#include "windows/mainwin/query_results.h"
#include "startup/event_report.h"

#include "actions/action_context.h"
#include "common/internal_change.h"
#include "actions/query_runner.h"
#include "windows/reports/print_launcher.h"
#include "windows/dialogs/safe_focus.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/model/element_lookups.h"
#include "engine/model/toolbar_def.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/record_bar.h"
#include "windows/mainwin/record_lists.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/mainwin/record_pane_events.h"
#include "platform/vb/module_reset.h"
#include "windows/render/record_show.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "windows/reports/report_form.h"
#include "windows/reports/slide_form.h"

#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace {

QueryResultsState g_state;

// One index serves both the toolbar table and DrawUserButtonBar, so the two must agree on it.
constexpr int kReportBar = 2;

// Places the totals line beside the report bar when the query shows one, else below the
// list's head.
void ShowTotals(MainForm& w, const QueryResultView& view)
{
    ui::TextBox& box = w.RepTotalsText;
    if (!view.ShowTotals) {
        box.SetVisible(false);
        return;
    }
    const bool besideBar = view.ShowToolbar;
    box.SetText(besideBar ? view.QueryName + QStringLiteral(" | ") + view.TotalsText : view.TotalsText);
    const ui::PictureBox& head = w.MReportPic;
    // The head may measure in another unit, so its inner height is turned into twips before it is
    // compared with the line's height.
    const double inside = head.Surface::ScaleY(head.ScaleHeight(), head.ScaleMode(), ui::vbTwips);
    const double line = QFontMetrics(box.Widget()->font()).height() * ui::TwipsPerPixelY;
    // One line high, and raised where the head is too low for it: the list below would cut
    // the text off.
    const double wanted = (besideBar ? 3 : 24) * ui::TwipsPerPixelY;
    const double top = std::max(0.0, std::min(wanted, inside - line));
    const double left = besideBar ? 340 : 360;
    // The line ends before the refresh button when the button is shown beside it.
    const ui::CommandButton& refresh = w.RefreshRepButt(0);
    // The button limits the width just when the line starts above the button's lower edge;
    // otherwise the line may run the full screen width.
    const bool besideButton = view.ShowRefresh && top < refresh.Top() + refresh.Height();
    box.Move(left, top, besideButton ? std::max(0.0, refresh.Left() - left) : ScreenWidthTwips(), line);
    box.SetVisible(true);
}

// The first record of the display order, chosen and shown. A grid that cannot take the
// focus does not stop the run.
void ShowFirstRecord(ui::Grid& grid, const QueryResultView& view, bool resultList)
{
    if (view.Count <= 0 || view.Order.empty())
        return;
    // Order holds positions in Ids, not record ids: Order {2, 0, 1} with Ids {10, 20, 30} starts
    // with record 30. A negative position becomes a huge unsigned number and fails the range check
    // too.
    const auto at = static_cast<size_t>(view.Order[0]);
    if (at >= view.Ids.size())
        return;
    const int32_t first = view.Ids[at];
    try {
        {
            // The inner block ends this scope before frSetRecord, so that just the row selection
            // counts as an internal change.
            InternalChangeScope choosing;
            SelectGridRowByRecordId(grid, first);
        }
        frSetRecord(first, false, false, resultList);
        SafeSetFocus(grid);
        RefreshRootView(false);
    } catch (...) {
        ReportCaughtError(QStringLiteral("query results"));
    }
}

}  // namespace

QueryResultsState& QueryResults()
{
    return g_state;
}
void ResetQueryResults()
{
    g_state = QueryResultsState{};
}
ZYM_REGISTER_RESET(kResetWindows, ResetQueryResults)

void ShowQueryResults(const QueryResultView& view)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    const bool resultList = view.WindowType == 1;
    if (!resultList)
        SetReportView(!view.NoWindow, false);
    else
        SetQueryResultMode(!view.NoWindow, view.NoWindow ? 0 : view.ListOnly);
    ui::Grid& grid = resultList ? w.MReportList : w.ReportList;
    // A plain pointer to a grid the window owns; it is noted before the filling, so it stands even
    // if that throws.
    g_state.LastResultGrid = &grid;
    ToolbarDef& bar = Toolbars()[kReportBar];
    // Cleared first, so that a bar left from an earlier query does not stay marked as shown when
    // this one has none.
    bar.Shown = false;

    tsSet(grid, view.Params);
    // The bar reads like "Clients (42)": the query's name and its record count.
    SetRecordBarTexts(resultList,
                      view.QueryName + QStringLiteral(" (") + QString::number(view.Count) + QLatin1Char(')'),
                      QStringLiteral("rep"));
    FillGridWithGroups(grid, view.Ids, view.Count, view.Order, true);
    RefreshListMenuItem();

    // A damaged bar is left out; the results show without it.
    if (view.ShowToolbar && ReadStoredToolbar(view.Toolbar, bar)) {
        bar.Shown = true;
        // A frame only: the head keeps the query's name it shows.
        DrawBevelFrame(w.MReportPic, ui::RGB(240, 240, 240));
        w.DrawUserButtonBar(kReportBar);
    }
    if (resultList) {
        // The button's visibility and the query id in its tag belong to the result list; the
        // report list leaves both untouched.
        w.RefreshRepButt(0).SetVisible(view.ShowRefresh);
        w.RefreshRepButt(0).SetTag(QString::number(view.QueryID));
        ShowTotals(w, view);
    }
    if (view.SelectFirst)
        ShowFirstRecord(grid, view, resultList);
}

void ShowRecordsInReportList(const std::vector<int32_t>& ids, const QString& style, const QString& barText)
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    // Unlike a query run, this leaves LastResultGrid as it was.
    SetReportView(true, false);
    SetRecordBarTexts(false, barText, QStringLiteral("find"));
    tsSet(w.ReportList, style);
    FillGridAllGroups(w.ReportList, ids, static_cast<int32_t>(ids.size()), true);
    RefreshListMenuItem();
}

void PrintCurrentRecord(ActionContext& context)
{
    PrintAutomatic(context, Model().RecordNow, QStringLiteral("4"), -1, 0);
}

void RefreshListMenuItem()
{
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    // The item is looked up before use, as the menu array may lack it.
    if (w.mnuRepM.Exists(2))
        w.mnuRepM(2).SetEnabled(w.ReportList.RowCount() > 0);
}

void DropUnavailableGridRows(ui::Grid& grid)
{
    int32_t count = 0;
    std::vector<int32_t> ids;
    GetSelectedRecordIds(grid, count, ids, false);
    // The ids were collected beforehand and rows are removed by record id, so a removal does not
    // upset the remaining steps. With nothing selected the loop does not run.
    for (int32_t i = count - 1; i >= 0; --i) {
        const int32_t id = ids[static_cast<size_t>(i)];
        if (!IsRecAvailable(id))
            RemoveGridRowByRecordId(grid, id);
    }
}

void InstallQueryResultHooks()
{
    // A copy is changed and then installed, which keeps the runner's other hooks. The record
    // pane's table below is changed in place through a reference.
    QueryRunHooks runs = QueryRunCalls();
    runs.ShowResults = ShowQueryResults;
    runs.PrintCurrentRecord = PrintCurrentRecord;
    runs.ShowQueryWizard = [] { ShowWizard(7, QString(), QString()); };
    InstallQueryRunHooks(runs);
    RecordPaneHooks& pane = RecordPaneCalls();
    pane.PrintCurrentRecord = [] {
        // Started from the pane there is no running query to lend a context, so a new one lives
        // for this single call.
        ActionContext context;
        PrintCurrentRecord(context);
    };
    pane.ShowReportDialog = [] { ShowReportDialog(0, false, QString(), -1); };
    RecordGridCalls().EditRichText = EditRichTextValue;
}

void WireQueryResults(MainForm& w)
{
    w.RepTotalsText.SetLocked(true);
    // The window is looked up at each call instead of capturing w, so the hook stays usable after
    // the form is unloaded.
    RootViewCalls().SetTotalsBackColor = [](int32_t colour) {
        if (MainWindowLoaded())
            MainWindow().RepTotalsText.SetBackColor(static_cast<ui::Color>(colour));
    };
}

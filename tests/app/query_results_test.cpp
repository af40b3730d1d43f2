#include "folder_view_fixture.h"

#include "actions/query_runner.h"
#include "windows/dialogs/find_form.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/rule_sets.h"
#include "grids/table_styles.h"
#include "windows/mainwin/query_results.h"
#include "windows/render/record_show.h"
#include "support/saved_query.h"

#include <QFontMetrics>

#include <set>

namespace {

// Customers holds Ann, Bob and Cy; the query takes the names after "Ann", last name first.
class QueryResultsTest : public FolderViewTest {
protected:
    int32_t queryID = 0;

    QString MakeQueryDatabase(std::initializer_list<std::pair<const char*, QString>> pars)
    {
        return MakeFolderDatabase([&] {
            const int32_t formID = Model().Forms[0].ID;
            RuleCondition later;
            later.FieldID = nameField;
            later.Operator = 1;
            later.Value = QStringLiteral("1Ann");
            // The list shows the name column.
            QueryDef& q = AddSavedQuery(977, QStringLiteral("Later names"), formID, folders["Customers"],
                                        later, {nameField});
            SetPar(q.Params, QStringLiteral("sort"),
                   QString::number(formID) + QLatin1Char(';') + QString::number(nameField) +
                       QLatin1Char('z'));
            for (const auto& [k, v] : pars)
                SetPar(q.Params, QString::fromLatin1(k),
                       v == QLatin1String("$name") ? QString::number(nameField) : v);
            queryID = q.ID;
        });
    }

    std::vector<int32_t> Later() const { return {customers[2], customers[1]}; }

    // The user picks the query in the Reports menu.
    void RunFromMenu()
    {
        MainForm& w = MainWindow();
        for (int i : w.mnuRep2.Indexes()) {
            if (w.mnuRep2(i).Tag() == QString::number(queryID)) {
                ASSERT_EQ(w.mnuRep2(i).Caption(), QStringLiteral("Later names"));
                ASSERT_TRUE(w.mnuRep2(i).Visible());
                uitest::Click(w.mnuRep2(i));
                return;
            }
        }
        FAIL() << "the query has no menu item";
    }
};

TEST_F(QueryResultsTest, ASavedQueryRunFromTheReportsMenuFillsTheReportList)
{
    ASSERT_TRUE(Start(MakeQueryDatabase({})));
    MainForm& w = MainWindow();
    EXPECT_FALSE(w.mnuRepM(2).Enabled());
    RunFromMenu();
    EXPECT_EQ(GridRecords(w.ReportList), Later());
    EXPECT_TRUE(w.ReportList.Visible());
    EXPECT_TRUE(MainView().QueryResultsShown);
    EXPECT_EQ(RootView().ReportBarText, QStringLiteral("Later names (2)"));
    EXPECT_EQ(QueryResults().LastResultGrid, &w.ReportList);
    EXPECT_EQ(QueryRunModule().ResultListQueryIDs[0], queryID);
    // The query's name column shows the values.
    EXPECT_EQ(uitest::CellText(w.ReportList, w.ReportList.HeaderRows(),
                               w.ReportList.ColumnNumber(QString::number(nameField))),
              QStringLiteral("Cy"));
    EXPECT_TRUE(w.mnuRepM(2).Enabled());
    // A report list leaves the totals line of the result list alone.
    EXPECT_FALSE(w.RepTotalsText.Visible());
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("query_results_report_list")).isEmpty());
}

TEST_F(QueryResultsTest, AResultListQueryShowsItsTotalsRefreshButtonAndFirstRecord)
{
    ASSERT_TRUE(Start(MakeQueryDatabase({{"wndtype", "1"},
                                         {"refresh_show", "1"},
                                         {"show_totals", "1"},
                                         {"ts_grcalc77f0", "$name"},
                                         {"ts_grcalc77o0", "2"},
                                         {"ts_grcalc77t0", "Found: "}})));
    MainForm& w = MainWindow();
    RunFromMenu();
    EXPECT_EQ(GridRecords(w.MReportList), Later());
    EXPECT_TRUE(RootView().QueryResultMode);
    EXPECT_EQ(RootView().QueryBarText, QStringLiteral("Later names (2)"));
    EXPECT_EQ(QueryResults().LastResultGrid, &w.MReportList);
    EXPECT_TRUE(w.RefreshRepButt(0).Visible());
    EXPECT_EQ(w.RefreshRepButt(0).Tag(), QString::number(queryID));
    EXPECT_TRUE(w.RepTotalsText.Visible());
    EXPECT_TRUE(w.RepTotalsText.Text().startsWith(QStringLiteral("Found: 2")))
        << w.RepTotalsText.Text().toStdString();
    // The totals line and the refresh button stand in the list's head, whole, above the list.
    // The line is as wide as the screen: the head cuts it at its right end.
    const QRect head = OnWindow(w.MReportPic);
    for (const ui::Control* inHead :
         std::initializer_list<const ui::Control*>{&w.RepTotalsText, &w.RefreshRepButt(0)}) {
        const QRect r = OnWindow(*inHead);
        EXPECT_TRUE(head.contains(QRect(r.left(), r.top(), 1, r.height()))) << inHead->Name().toStdString();
        EXPECT_FALSE(r.intersects(OnWindow(w.MReportList))) << inHead->Name().toStdString();
    }
    EXPECT_GE(OnWindow(w.RepTotalsText).height(), QFontMetrics(w.RepTotalsText.Widget()->font()).height());
    // The button shows whole: the totals line neither covers it nor runs under it.
    EXPECT_TRUE(head.contains(OnWindow(w.RefreshRepButt(0))));
    EXPECT_FALSE(OnWindow(w.RepTotalsText).intersects(OnWindow(w.RefreshRepButt(0))));
    // The first record of the display order is chosen and shown.
    EXPECT_EQ(Model().RecordNow.ID, customers[2]);
    EXPECT_EQ(GetGridCurrentRecordId(w.MReportList), customers[2]);

    // The refresh button runs the query again: a record that went away is gone from it.
    RecordData bob;
    neLoadZqRec(customers[1], bob, false, false);
    PutFieldData(bob, nameField, QStringLiteral("Al"), -2);
    bob.Changed = true;
    SaveRecEl(bob, -1);
    uitest::Click(w.RefreshRepButt(0));
    EXPECT_EQ(GridRecords(w.MReportList), (std::vector<int32_t>{customers[2]}));
    EXPECT_TRUE(w.RepTotalsText.Text().startsWith(QStringLiteral("Found: 1")));
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("query_results_result_list")).isEmpty());
}

TEST_F(QueryResultsTest, AQueryThatFindsNothingLeavesTheViewAsItWas)
{
    ASSERT_TRUE(Start(MakeQueryDatabase({{"norecwarn", "1"}, {"limitrec", "1"}, {"limitrecn", "0"}})));
    MainForm& w = MainWindow();
    const size_t before = messages.size();
    const bool shown = MainView().QueryResultsShown;
    RunFromMenu();
    EXPECT_EQ(w.ReportList.RowCount(), 0);
    EXPECT_EQ(MainView().QueryResultsShown, shown);
    EXPECT_EQ(QueryResults().LastResultGrid, nullptr);
    EXPECT_EQ(messages.size(), before);
}

TEST_F(QueryResultsTest, RowsOfRecordsThatAreGoneAreDroppedFromTheList)
{
    ASSERT_TRUE(Start(MakeQueryDatabase({})));
    MainForm& w = MainWindow();
    RunFromMenu();
    ASSERT_EQ(GridRecords(w.ReportList), Later());
    // The user chooses Bob's row; then Bob's record goes away.
    uitest::ClickCell(w.ReportList, FindGridRowByRecordId(w.ReportList, customers[1]),
                      w.ReportList.ColumnNumber(QString::number(nameField)));
    DeleteEl(customers[1]);
    ASSERT_FALSE(IsRecAvailable(customers[1]));
    DropUnavailableGridRows(w.ReportList);
    EXPECT_EQ(GridRecords(w.ReportList), (std::vector<int32_t>{customers[2]}));
}

TEST_F(QueryResultsTest, PrintingTheReportReachesThePrintDialog)
{
    ASSERT_TRUE(Start(MakeQueryDatabase({})));
    MainForm& w = MainWindow();
    RunFromMenu();
    // The user looks until the print dialog is there, and leaves it.
    WindowLook dialog(
        [] {
            ui::Window* shown = ui::FindForm(QStringLiteral("PrinterForm"));
            return shown && shown->Visible() ? shown : nullptr;
        },
        [](ui::Window& shown) { shown.Hide(); });
    uitest::Click(w.mnuRepM(2));
    EXPECT_TRUE(dialog.Seen());
}

// The find dialog's "copy to report": the records found fill the main window's report list
// under the search results' table style, with the find text on the report bar.
TEST_F(QueryResultsTest, RecordsFoundAreCopiedIntoTheReportList)
{
    ASSERT_TRUE(Start(MakeFolderDatabase([&] {
        // The database's search results list the name field.
        DatabaseDef& db = Model().DatabaseNow;
        const int32_t formID = Model().Forms[0].ID;
        const int32_t slot = FindTableStyleById(db.TableStyles, 1002);
        ASSERT_GE(slot, 0);
        QString& style = db.TableStyles[static_cast<size_t>(slot)];
        style.clear();
        InitTableStyle(style, formID, 1002, 0, QStringLiteral("Search Results"));
        SetPar(style, QStringLiteral("ts_col_n"), QStringLiteral("1"));
        SetPar(style, ColumnKey("ts_col_id", 0), QString::number(nameField));
        SetTableColumnPars(style, nameField);
    })));
    MainForm& w = MainWindow();
    EXPECT_FALSE(w.mnuRepM(2).Enabled());
    ShowFindDialog(folders["Customers"], QStringLiteral("Cy OR Ann"));
    FindForm& find = FindDialog();
    uitest::Click(find.StartButt);
    ASSERT_EQ(find.FindGrid.RowCount(), 2);
    ASSERT_TRUE(find.ReportButt.Enabled());
    uitest::Click(find.ReportButt);

    // The rows of the find dialog's list, in its order.
    const std::vector<int32_t> rows = GridRecords(w.ReportList);
    EXPECT_EQ(rows, GridRecords(find.FindGrid));
    EXPECT_EQ(std::set<int32_t>(rows.begin(), rows.end()), (std::set<int32_t>{customers[0], customers[2]}));
    EXPECT_TRUE(w.ReportList.Visible());
    EXPECT_TRUE(MainView().QueryResultsShown);
    EXPECT_EQ(RootView().ReportBarText, GetText(469, 3));
    EXPECT_EQ(RootView().ReportBarIcon, QStringLiteral("find"));
    const int column = w.ReportList.ColumnNumber(QString::number(nameField));
    for (size_t r = 0; r < rows.size(); ++r)
        EXPECT_EQ(uitest::CellText(w.ReportList, w.ReportList.HeaderRows() + static_cast<int>(r), column),
                  rows[r] == customers[0] ? QStringLiteral("Ann") : QStringLiteral("Cy"));
    EXPECT_TRUE(w.mnuRepM(2).Enabled());
    find.Hide();
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("find_copied_to_report_list")).isEmpty());
}

}  // namespace

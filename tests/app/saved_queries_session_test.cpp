// A user works with the saved queries of the delivered demo database from the Reports menu
// and with the records their results list: what a command of the record menu names is what
// it acts on, and after a restart the file holds what the user did.
#include "user_session.h"

#include "data/record_title.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "grids/record_grid_rows.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/reports/report_form.h"

namespace {

class SavedQueriesSession : public UserSession {
protected:
    // Reports > Reports... > New: the query wizard makes a query of the contacts that shows
    // its records in the result list; the editor is closed.
    void MakeContactsResultList(const QString& name)
    {
        bool made = false;
        WhenShown(QStringLiteral("ReportForm"), [&](ui::Window& shown) {
            auto& editor = static_cast<ReportForm&>(shown);
            WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
                auto& wizard = static_cast<WizardForm&>(page);
                wizard.qText0.SetText(QString());
                uitest::Type(wizard.qText0, name);
                ChooseItemOf(wizard.qCombo0, Model().Forms[0].ID);
                uitest::ChooseItem(wizard.qCombo1, 0);
                made = true;
                uitest::Click(wizard.FinButt);
            });
            uitest::Click(editor.qButt0);
            uitest::Pump();
            uitest::Click(editor.CancelButt);
        });
        uitest::Click(MainWindow().mnuRepM(4));
        ASSERT_TRUE(made);
    }
    static int32_t FolderOf(const QString& title)
    {
        for (int32_t id = 1; id < 200; ++id) {
            RecordData r;
            neLoadZqRec(id, r, false, false);
            if (!RecordStoreModule().LastReadFailed && r.ID == id && GetRecordTitle(r) == title)
                return GetRecordRootID(r);
        }
        return 0;
    }
};

// The record chosen in a query's results goes into the recycle bin through Record > Delete,
// not the record left chosen in the folder's list that the results stand in front of.
TEST_F(SavedQueriesSession, DeleteFromTheResultsTakesTheRecordChosenThere)
{
    struct Case {
        const char* query;   // run from the Reports menu
        bool resultList;     // its results take the place of the folder's list
        const char* chosen;  // clicked in the results
    };
    const Case cases[] = {{"Contacts found", true, "Bob Carter"}, {"Friends", false, "Dan Evans"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        ASSERT_TRUE(Start(path));
        MainForm& w = MainWindow();
        // Eva is chosen in the folder's list first.
        ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Eva Frost"), Model().Forms[0].Elements[0].Name));
        const int32_t friends = Model().RootNow.ID;
        if (c.resultList)
            MakeContactsResultList(QLatin1String(c.query));
        ui::Menu* entry = ReportsMenuItem(QLatin1String(c.query));
        ASSERT_TRUE(entry);
        uitest::Click(*entry);
        uitest::Pump();
        ui::Grid& results = c.resultList ? w.MReportList : w.ReportList;
        ASSERT_TRUE(WaitFor([&] { return results.Visible() && results.RowCount() > 0; }));
        ASSERT_TRUE(ClickRowWith(results, QLatin1String(c.chosen)));
        w.mnuRecord.Trigger();
        EXPECT_EQ(w.mnuRecOp(0).Caption(), QStringLiteral("Delete ") + QLatin1String(c.chosen));
        uitest::Click(w.mnuRecOp(0));
        uitest::Pump();
        EXPECT_EQ(RowWith(results, QLatin1String(c.chosen)), -1) << Shown(ListRows(results));
        EXPECT_GE(RowWith(results, QStringLiteral("Eva Frost")), 0) << Shown(ListRows(results));
        if (c.resultList)
            Look(QStringLiteral("results_delete"));
        const int32_t bin = Model().DatabaseNow.RecycleRootID;
        ExpectQuietSession();
        ASSERT_TRUE(QuitAndStartAgain(path));
        EXPECT_EQ(FolderOf(QLatin1String(c.chosen)), bin);
        EXPECT_EQ(FolderOf(QStringLiteral("Eva Frost")), friends);
        ResetAll();
        messages.clear();
        events.clear();
    }
}

// Results grouped by a field: after Record > Delete the records left keep their cells and
// their groups, and the record the pane shows next keeps its row.
TEST_F(SavedQueriesSession, GroupedResultsKeepTheirRowsAfterADelete)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    MakeContactsResultList(QStringLiteral("Contacts found"));
    ui::Menu* entry = ReportsMenuItem(QStringLiteral("Contacts found"));
    ASSERT_TRUE(entry);
    uitest::Click(*entry);
    ui::Grid& results = w.MReportList;
    ASSERT_TRUE(WaitFor([&] { return results.Visible() && results.RowCount() > 0; }));
    const int names = results.ColumnNumber(QString::number(Model().Forms[0].Elements[0].ID));
    ASSERT_GT(names, 0);
    // The records and group heads as the user reads them, in order.
    const auto rows = [&] {
        QStringList shown;
        for (int p = results.HeaderRows(); p < results.PositionCount(); ++p) {
            const ui::GridRowInfo row = results.RowAt(p);
            if (row.kind == ui::sgGroupHeaderRow)
                shown << QStringLiteral("# ") +
                             results.GroupCaption(row.index).section(QLatin1Char(' '), 0, 1);
            else if (row.kind == ui::sgRecordRow)
                shown << uitest::CellText(results, p, names);
        }
        return shown;
    };
    const QStringList before = rows();
    ASSERT_TRUE(before.contains(QStringLiteral("Bob Carter"))) << Shown(before);
    ASSERT_TRUE(before.filter(QStringLiteral("# ")).size() >= 2) << Shown(before);  // grouped
    ASSERT_TRUE(ClickRowWith(results, QStringLiteral("Bob Carter")));
    w.mnuRecord.Trigger();
    uitest::Click(w.mnuRecOp(0));
    uitest::Pump();
    QStringList expected = before;
    expected.removeAll(QStringLiteral("Bob Carter"));
    EXPECT_EQ(rows(), expected) << Shown(rows());
    Look(QStringLiteral("grouped_results_delete"));
    // The record the pane shows now has its row, with its cells.
    const QString shown = GetRecordTitle(Model().RecordNow);
    EXPECT_FALSE(shown.isEmpty());
    EXPECT_GE(RowWith(results, shown), 0) << shown.toStdString();
    ExpectQuietSession();
}

// Record > Clone on a record chosen in a query's results clones that record.
TEST_F(SavedQueriesSession, CloneFromTheResultsTakesTheRecordChosenThere)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    const QString name = Model().Forms[0].Elements[0].Name;
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Eva Frost"), name));
    MakeContactsResultList(QStringLiteral("Contacts found"));
    ui::Menu* entry = ReportsMenuItem(QStringLiteral("Contacts found"));
    ASSERT_TRUE(entry);
    uitest::Click(*entry);
    ASSERT_TRUE(WaitFor([&] { return w.MReportList.Visible() && w.MReportList.RowCount() > 0; }));
    ASSERT_TRUE(ClickRowWith(w.MReportList, QStringLiteral("Bob Carter")));
    w.mnuRecord.Trigger();
    EXPECT_EQ(w.mnuRecOp(1).Caption(), QStringLiteral("Clone Bob Carter"));
    uitest::Click(w.mnuRecOp(1));
    uitest::Pump();
    EXPECT_EQ(GetRecordTitle(Model().RecordNow).toStdString(), "Bob Carter");
    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Friends")));
    ASSERT_TRUE(WaitFor([] { return Listed(QStringLiteral("Ann Baker")); }));
    EXPECT_EQ(ListRows().filter(QStringLiteral("Bob Carter")).size(), 2) << Shown(ListRows());
    EXPECT_EQ(ListRows().filter(QStringLiteral("Eva Frost")).size(), 1) << Shown(ListRows());
}

}  // namespace

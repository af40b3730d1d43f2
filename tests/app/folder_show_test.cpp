// Showing folders of each kind through the real main window: the panes, the grid, the
// current record, the menus and the texts, and the guards against damaged folder chains.
#include "folder_view_fixture.h"

#include "common/internal_change.h"
#include "engine/users/access_levels.h"
#include "grids/table_style_apply.h"
#include "windows/render/record_show.h"
#include "engine/model/model_types.h"
#include "engine/model/toolbar_def.h"
#include "windows/render/record_views.h"
#include "windows/render/root_paint.h"
#include "startup/options_file.h"
#include "startup/text_table.h"
#include "support/log_in.h"

namespace {

// Adds a folder closed to group 1 and a query folder to the fixture's database, and a login whose
// rights make the closed one matter.
class FolderShowTest : public FolderViewTest {
protected:
    // Folders the user of group 1 may not see; "Query" shows a saved query's result.
    QString MakeShowDatabase()
    {
        // The callback runs while the database is being made, so both folders are already in the
        // file when the program starts on it.
        return MakeFolderDatabase([this] {
            folders["Locked"] = AddFolder(kTopRootID, QStringLiteral("Locked"));
            SetFolderParams(folders["Locked"], {{"!c", "1"}, {"!g1", "0"}, {"info", "Only for the office."}});
            folders["Query"] = AddFolder(kTopRootID, QStringLiteral("Query"));
            SetFolderParams(folders["Query"], {{"root_content_type", "2"}, {"root_query", "1"}});
        });
    }
    // A user of group 1 with read and write rights, logged in after the start.
    static void LogInEditor()
    {
        // The user belongs to group 1, the group that the "!g1" entry of a folder's parameters
        // shuts out with 0.
        LogInGroupUser(31, 1, 2);
        Model().Users[0].Login = QStringLiteral("editor");
        // Comes after the user is in place, so that the folders shown from here on are judged by
        // this user's rights and not by levels worked out earlier.
        ResetAccessLevels();
    }
};

// Clicks through the folders in one session, so each case also checks that the panes and menus of
// the folder before it were put away.
TEST_F(FolderShowTest, EachKindOfFolderShowsItsOwnPanesMenusAndTexts)
{
    ASSERT_TRUE(Start(MakeShowDatabase()));
    LogInEditor();
    MainForm& w = MainWindow();
    // A query folder shows its query's results in place of the record list, with the first
    // found record in the pane.
    struct Case {
        const char* folder;
        bool listView;
        int rows;
        bool recordShown;
        // Null stands for a folder that gives no count: for Locked the label has to hold text 253
        // instead.
        const char* countText;
        const char* png;
        int resultRows = 0;
    } cases[] = {
        {"Customers", true, 3, true, "1/3", "folder_view_records"},
        {"Empty", false, 0, false, "0", "folder_view_empty"},
        {"Locked", false, 0, false, nullptr, "folder_view_no_access"},
        {"Page", false, 0, false, "0", "folder_view_html_page"},
        {"Query", false, 0, true, "0", "folder_view_query", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ASSERT_TRUE(ClickFolder(QString::fromLatin1(c.folder)));
        EXPECT_EQ(Model().RootNow.ID, folders[QString::fromLatin1(c.folder)]);
        EXPECT_EQ(w.MainGrid.Visible(), c.listView);
        // RootsPic and BackPic exclude each other: the first fills the place of the record pane
        // whenever no record is shown.
        EXPECT_EQ(w.RootsPic.Visible(), !c.recordShown);
        EXPECT_EQ(w.BackPic.Visible(), c.recordShown);
        EXPECT_EQ(w.MainGrid.RowCount(), c.rows);
        // The record and sort menus follow the list, not the pane: for Query a record is shown,
        // yet both stay disabled because MainGrid is hidden.
        EXPECT_EQ(w.mnuRecord.Enabled(), c.listView);
        EXPECT_EQ(w.mnuSort.Enabled(), c.listView);
        EXPECT_EQ(w.RecordBarPic.Visible(), c.recordShown);
        EXPECT_EQ(w.MReportList.Visible(), c.resultRows > 0);
        EXPECT_EQ(w.MReportList.RowCount(), c.resultRows);
        // The model and the pane have to agree: both hold an ID of 4 or more when a record is
        // shown, and both a lower one when none is.
        EXPECT_EQ(Model().RecordNow.ID >= 4, c.recordShown);
        EXPECT_EQ(w.Pane.FormRecordID >= 4, c.recordShown);
        // The result list's head takes the place of the folder's.
        EXPECT_EQ(w.RootInfPic.Visible(), c.resultRows == 0);
        EXPECT_EQ(w.RootInfPic.Tag(), Model().RootNow.Name);
        if (c.countText)
            EXPECT_TRUE(w.RecNLab.Caption().contains(QString::fromLatin1(c.countText)))
                << w.RecNLab.Caption().toStdString();
        else
            EXPECT_EQ(w.RecNLab.Caption(), GetText(253, 0));
        EXPECT_TRUE(w.Caption().startsWith(QStringLiteral("Folders.zym - "))) << w.Caption().toStdString();
        // The condition is never true, so this wait runs its full 1500 ms and serves as a plain
        // delay before the picture is taken.
        if (QLatin1String(c.folder) == QLatin1String("Page"))
            WaitFor([] { return false; }, 1500);  // the page loads
        EXPECT_FALSE(uitest::Capture(w, QString::fromLatin1(c.png)).isEmpty());
    }
}

// The folder holds records but its parameters name content type 1. Showing it gives one message,
// lists the records all the same and sets the type in the model back to 0.
TEST_F(FolderShowTest, AFolderWithRecordsAndAPageKindListsItsRecordsAndForgetsTheKind)
{
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        SetFolderParams(folders["Customers"], {{"root_content_type", "1"}});
    })));
    // Drops whatever the start reported, so that the count below covers the click alone.
    messages.clear();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(2397, 1));
    EXPECT_EQ(GridRecords(MainWindow().MainGrid), customers);
    EXPECT_EQ(GetPar(Model().RootNow.Params, QStringLiteral("root_content_type")), QStringLiteral("0"));
}

TEST_F(FolderShowTest, TheTopFolderIsNeverShown)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    messages.clear();
    // Called directly with the top folder's ID; the refusal gives one message and leaves
    // Customers, shown just before, as the current folder.
    frSetRoot(kTopRootID, 0, false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(557, 1));
    EXPECT_EQ(Model().RootNow.ID, folders["Customers"]);
}

TEST_F(FolderShowTest, TheRecordShownLastInAFolderIsShownAgain)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // Picks the third of three records, because a folder shown afresh would start at the first
    // (1/3) and the return could not be told from that.
    ASSERT_TRUE(frSetRecord(customers[2], false, false, false));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Empty")));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    EXPECT_EQ(Model().RecordNow.ID, customers[2]);
    // The record in the model, the grid's current row and the count label are checked apart, since
    // each could fall back to the first record on its own.
    EXPECT_EQ(w.MainGrid.CurrentRow(), FindGridRowByRecordId(w.MainGrid, customers[2]));
    EXPECT_TRUE(w.RecNLab.Caption().contains(QStringLiteral("3/3")));
}

TEST_F(FolderShowTest, ChoosingARowShowsItsRecord)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // Rows are counted with the header, so HeaderRows() is the first record's row and one more is
    // the second: customers[1], Bob.
    uitest::ClickCell(w.MainGrid, w.MainGrid.HeaderRows() + 1,
                      w.MainGrid.ColumnNumber(QString::number(nameField)));
    EXPECT_EQ(Model().RecordNow.ID, customers[1]);
    ASSERT_TRUE(w.Pane.SomeText.Exists(0));
    EXPECT_EQ(w.Pane.SomeText(0).Text(), QStringLiteral("Bob"));
}

TEST_F(FolderShowTest, AListOnlyLayoutLeavesTheRecordPaneOutAndARecordPaneLayoutOneColumn)
{
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        // Layout 1 shows the list without the record pane; layout 2, given to Single below, shows
        // the pane without the list. Single gets a record of its own so that its pane has
        // something to show.
        SetFolderParams(folders["Customers"], {{"root_layout", "1"}});
        folders["Single"] = AddFolder(kTopRootID, QStringLiteral("Single"));
        SetFolderParams(folders["Single"], {{"root_layout", "2"}});
        AddRecords(folders["Single"], Model().Forms[0].ID, {{{nameField, QStringLiteral("Dee")}}});
    })));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    EXPECT_TRUE(w.MainGrid.Visible());
    EXPECT_FALSE(w.BackPic.Visible());
    ASSERT_TRUE(ClickFolder(QStringLiteral("Single")));
    EXPECT_FALSE(w.MainGrid.Visible());
    EXPECT_TRUE(w.BackPic.Visible());
    // The column count equals the number of the first style column, so that column is also the
    // last: the hidden list keeps a single style column, keyed -60.
    EXPECT_EQ(w.MainGrid.ColumnCount(), kFirstStyleColumn);
    EXPECT_EQ(w.MainGrid.Column(kFirstStyleColumn).Key, QStringLiteral("-60"));
}

TEST_F(FolderShowTest, AQueryResultInPlaceOfTheRecordsHidesTheirPanes)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // Turns the mode on over a folder already shown, so the list, the record pane and the folder's
    // head all have to give way to the result list.
    SetQueryResultMode(true, 1);
    EXPECT_TRUE(w.MReportList.Visible());
    EXPECT_FALSE(w.MainGrid.Visible());
    EXPECT_FALSE(w.BackPic.Visible());
    EXPECT_FALSE(w.RootInfPic.Visible());
    // Showing a folder ends it.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // Customers was still the current folder when clicked, so the showing must run again for the
    // same folder; taking the click as no change would leave the result list up.
    EXPECT_FALSE(RootView().QueryResultMode);
    EXPECT_TRUE(w.MainGrid.Visible());
    EXPECT_FALSE(w.MReportList.Visible());
}

// A damaged chain of parents that leads back to a folder being shown: the nested showing
// of the parent stops there, and the outer call ends after it.
TEST_F(FolderShowTest, AParentChainThatComesBackShowsOneFolderAndEnds)
{
    // Both folders are closed to group 1, because a refused folder hands over to its parent and
    // only that step follows the chain.
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        folders["P"] = AddFolder(kTopRootID, QStringLiteral("P"));
        folders["Q"] = AddFolder(kTopRootID, QStringLiteral("Q"));
        for (const char* name : {"P", "Q"})
            SetFolderParams(folders[QString::fromLatin1(name)], {{"!c", "1"}, {"!g1", "0"}});
    })));
    LogInEditor();
    // Both are loaded and linked after the start and the login, so the program opens a sound tree
    // and meets the loop only in frSetRoot below.
    RootData p, q;
    LoadRootData(folders["P"], p);
    LoadRootData(folders["Q"], q);
    p.ParentID = folders["Q"];
    q.ParentID = folders["P"];
    SaveRootEl(p.ID, p, true);
    SaveRootEl(q.ID, q, true);
    // The parents have changed since the login, so the levels are reset once more before the
    // folders are judged.
    ResetAccessLevels();
    frSetRoot(folders["P"], 0, false);
    // P is refused and hands over to Q; Q is refused and would hand over to P, which is still
    // being shown, so the walk stops with Q as the current folder.
    EXPECT_EQ(Model().RootNow.ID, folders["Q"]);
    // Each showing has to take its folder off this list when it ends; one left behind would look
    // as if it were still being shown.
    EXPECT_TRUE(RootView().ShowingRoots.empty());
    EXPECT_TRUE(MainWindow().RootsPic.Visible());
}

TEST_F(FolderShowTest, AButtonBarChainThatComesBackGivesNoBar)
{
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        folders["Upper"] = AddFolder(kTopRootID, QStringLiteral("Upper"));
        folders["Lower"] = AddFolder(folders["Upper"], QStringLiteral("Lower"));
        // A value of 1 means the folder has a bar of its own, 2 that it takes its parent's.
        // GetRootToolbar returns the ID of the folder that supplies the bar, hence Upper for
        // Lower, and 0 when there is none.
        SetFolderParams(folders["Upper"], {{"root_toolbar_show", "1"}});
        SetFolderParams(folders["Lower"], {{"root_toolbar_show", "2"}});
    })));
    RootData lower;
    LoadRootData(folders["Lower"], lower);
    ToolbarDef bar;
    EXPECT_EQ(GetRootToolbar(lower, bar), folders["Upper"]);
    // Now the upper folder inherits from the lower one, which inherits from it.
    RootData upper;
    LoadRootData(folders["Upper"], upper);
    SetPar(upper.Params, QStringLiteral("root_toolbar_show"), QStringLiteral("2"));
    upper.ParentID = folders["Lower"];
    // Has to be saved, because the search from Lower reaches Upper by its ID and not through this
    // local copy. It then goes from Lower to Upper and back to Lower, where it must give up.
    SaveRootEl(upper.ID, upper, true);
    EXPECT_EQ(GetRootToolbar(lower, bar), 0);
}

// A stored bar that could not be read once threw out of the showing and left the program
// believing it was filling controls, so every later change of a field was ignored.
TEST_F(FolderShowTest, AFolderWhoseButtonBarIsDamagedShowsWithoutIt)
{
    ASSERT_TRUE(Start(MakeFolderDatabase([this] {
        // The bar's text below is split into two literals because a hex escape takes in every hex
        // digit that follows: written as one, \x05 and the 3 would merge into \x053.
        folders["Broken"] = AddFolder(kTopRootID, QStringLiteral("Broken"));
        // Three buttons announced, none stored.
        SetFolderParams(folders["Broken"], {{"root_toolbar_show", "1"},
                                            {"root_toolbar", "2\x05"
                                                             "3\x05"}});
    })));
    // Counts the logged events that carry text 537, whatever their kind. The log is not emptied
    // between showings, so the count is a total over the whole test.
    auto reports = [this] {
        int n = 0;
        for (const auto& [kind, text] : events)
            n += text == GetText(537, 0) ? 1 : 0;
        return n;
    };
    // Customers stands between the two visits to Broken, so an ordinary folder is shown right
    // after the damaged one, and the second visit is a real change of folder that could report
    // again.
    for (const char* folder : {"Broken", "Customers", "Broken"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(ClickFolder(QString::fromLatin1(folder)));
        EXPECT_EQ(Model().RootNow.ID, folders[QString::fromLatin1(folder)]);
        EXPECT_FALSE(InternalChange());
        EXPECT_FALSE(RootView().RootToolbarShown);
    }
    EXPECT_EQ(reports(), 1) << "told once, not at every showing";
}

TEST_F(FolderShowTest, TheTitlesClickZoneIsMeasuredInTheTitlesOwnFont)
{
    Options().Fonts[2].Bold = true;
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    // Set a second time so that the title is bold at the click whatever the start did to the
    // options.
    Options().Fonts[2].Bold = true;
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::PictureBox& head = MainWindow().RootInfPic;
    // The information text below the title was drawn in the plain font.
    EXPECT_FALSE(head.Font().bold());
    // TextWidth measures in the font the box has at that moment, so the plain width is taken
    // before SetFont and the bold one after it.
    QFont bold = head.Font();
    bold.setBold(true);
    const double plainWidth = head.TextWidth(Model().RootNow.Name);
    head.SetFont(bold);
    const double boldWidth = head.TextWidth(Model().RootNow.Name);
    // Without this the last check could pass for the wrong reason: if bold were no wider than
    // plain, a width measured in the plain font would match too.
    ASSERT_GT(boldWidth, plainWidth);
    EXPECT_EQ(RootView().RootTitleWidth, boldWidth);
}

}  // namespace

/*
 * Sends right clicks, mouse releases and drag events to the record lists and checks which menus
 * pop up, which of their items are visible and where the drop marker stands. SetUp opens a small
 * customer database for each test, and the tests find rows and columns by record and field ID.
 * Menus are answered by prepared choices or a chooser function, so none waits for a user. Query
 * runs are counted through a hook that cancels them. Several tests change the program's shared
 * model and hooks directly, so the order of set-up, action and check matters.
 */
#include "folder_view_fixture.h"

#include "windows/mainwin/record_grid_events.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QMenu>
#include <QMimeData>
#include <QTableView>

#include "actions/action_context.h"
#include "actions/query_runner.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/main_form.h"
#include "platform/ui/menu.h"
#include "windows/render/form_menus.h"
#include "windows/reports/slide_form.h"
#include "startup/product_definition.h"

namespace {

// Right clicks on the record lists of the running program, on a small database.
class GridMenusTest : public FolderViewTest {
protected:
    // The base set-up comes first, then the start of the program, and only then is the window
    // pointer taken. Ability 9 is switched on for both the product and the login's group.
    void SetUp() override
    {
        FolderViewTest::SetUp();
        ASSERT_TRUE(Start(MakeFolderDatabase()));
        w = &MainWindow();
        Product().EngineAbilities[9] = 1;
        Logins().GroupAbilities[9] = 1;
        EventHooks().AddLine = [this](const QString& text, const QString&) { lines << text; };
    }
    void TearDown() override
    {
        // The chooser goes first, since one left by a test may refer to that test's locals, as the
        // one in the picture test does with its path.
        ui::SetPopupChooser(nullptr);
        FolderViewTest::TearDown();
    }
    // The menus that pop up during act, each answered by choosing nothing or the named item.
    QStringList MenusOf(const std::function<void()>& act, std::vector<std::pair<QString, int>> choices = {})
    {
        uitest::PopupAnswers popups(std::move(choices));
        act();
        uitest::Pump();
        return QStringList(popups.Shown().begin(), popups.Shown().end());
    }
    // Each run of the query counts in runs: its before-action stops it at once.
    static void CountRuns(QueryDef& query, int& runs)
    {
        // The parameters give the query an action before its run, and the hook counts that action.
        // There is one hook for all queries, so a later call replaces the earlier one, and the
        // counter must outlive the runs.
        SetPar(query.Params, "actionb", "1");
        SetPar(query.Params, "actionssb", "count");
        QueryRunCalls().RunAction = [&runs](const QString&, RecordData&, ActionContext& context) {
            ++runs;
            SetVariable(context, QStringLiteral("cancel"), QStringLiteral("1"));
        };
    }
    // Columns count from 1 and carry their field's ID as text in Key, so 0 can mean that no column
    // shows the name.
    int NameColumn() const
    {
        for (int c = 1; c <= w->MainGrid.ColumnCount(); ++c)
            if (w->MainGrid.Column(c).Key == QString::number(nameField))
                return c;
        return 0;
    }
    // Goes from record ID to grid index to shown position, so the tests need not know how the list
    // is sorted.
    int Position(int32_t id) const
    {
        return w->MainGrid.PositionOfIndex(FindGridRowByRecordId(w->MainGrid, id));
    }

    MainForm* w = nullptr;
    QStringList lines;
};

TEST_F(GridMenusTest, RightClickOpensTheRecordMenuOnTheSelectionAndTheFolderMenuElsewhere)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::Grid& grid = w->MainGrid;
    grid.ClearSelection();
    // The first two customers are selected and the third is not, which gives one click inside the
    // selection and one outside it.
    grid.AddSelectedRange(Position(customers[0]), Position(customers[1]));
    const bool subRootShown = w->mnuSubRoot(0).Visible();
    struct Case {
        int32_t record;
        QStringList menus;
    };
    const Case cases[] = {{customers[1], {"mnuRecord"}}, {customers[2], {"mnuListView1"}}};
    for (const Case& c : cases) {
        const QStringList shown =
            MenusOf([&] { uitest::ClickCell(grid, Position(c.record), NameColumn(), ui::vbRightButton); });
        EXPECT_EQ(shown, c.menus) << c.record;
    }
    // The unselected row was not selected by the click, and the folder's items are back.
    EXPECT_FALSE(grid.RowSelected(FindGridRowByRecordId(grid, customers[2])));
    EXPECT_EQ(w->mnuSubRoot(0).Visible(), subRootShown);
}

// The heading's own menu is the column's: the element action sorts by the column's field.
TEST_F(GridMenusTest, RightClickOnAHeadingAsksForTheSortMenuOfItsColumn)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::Grid& grid = w->MainGrid;
    for (int c = 1; c <= grid.ColumnCount(); ++c) {
        // A hidden column has no heading to click.
        if (grid.Column(c).Hidden)
            continue;
        const QStringList shown = MenusOf([&] { uitest::ClickColumnHeader(grid, c, ui::vbRightButton); });
        EXPECT_EQ(shown, QStringList{QStringLiteral("mnuElPopup")}) << c;
        EXPECT_TRUE(w->mnuCombo(4).Visible()) << c;
        // The filter and totals items stand only for a column that shows a field.
        EXPECT_EQ(w->mnuCombo(7).Visible(), grid.Column(c).Key.toInt() > 0) << c;
        EXPECT_FALSE(w->mnuButt(0).Visible()) << c;
    }
}

TEST_F(GridMenusTest, ReportListMenuOffersOnlyRefreshAndRunsTheQueryAgain)
{
    DatabaseDef& db = Model().DatabaseNow;
    // The new query takes the slot at the old count, and the count grows in the same step.
    QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
    q.ID = 77;
    q.Name = QStringLiteral("Everyone");
    q.FormID = Model().Forms[0].ID;
    int runs = 0;
    CountRuns(q, runs);
    ui::Grid& list = w->ReportList;
    list.SetVisible(true);
    // The list needs an extent that holds the point of the mouse release, here 1500, 2500 within
    // 3000 by 3000.
    list.Move(0, 0, 3000, 3000);
    SlideForm& menus = SlideFormWindow();
    struct Case {
        int32_t queryID;
        std::vector<std::pair<QString, int>> choice;
        QStringList menus;
        int runs;
    };
    const Case cases[] = {
        {77, {{QStringLiteral("mnuQueryPopupMenu2"), 0}}, {"mnuQueryPopupMenu"}, 1},
        {77, {{QString(), 0}}, {"mnuQueryPopupMenu"}, 0},          // dismissed: the tag stays "-1"
        {78, {{QStringLiteral("mnuQueryPopupMenu2"), 0}}, {}, 0},  // its query is gone
    };
    for (const Case& c : cases) {
        // The counter is shared by the cases, so it starts again from 0 for each one.
        runs = 0;
        QueryRunModule().ResultListQueryIDs[0] = c.queryID;
        const QStringList shown =
            MenusOf([&] { uitest::MouseUp(list, ui::vbRightButton, 0, 1500, 2500); }, c.choice);
        EXPECT_EQ(shown, c.menus) << c.queryID;
        EXPECT_EQ(runs, c.runs) << c.queryID;
        if (!shown.isEmpty()) {
            EXPECT_TRUE(menus.mnuQueryPopupMenu2(0).Visible());
            EXPECT_FALSE(menus.mnuQueryPopupMenu2(1).Visible());
            EXPECT_FALSE(menus.mnuQueryPopupMenu2(2).Visible());
        }
    }
    EXPECT_EQ(menus.mnuQueryPopupMenu.Tag(), QStringLiteral("-1"));
}

TEST_F(GridMenusTest, SavedQueryMenuHoldsTheQueriesAndRunsTheChosenOne)
{
    DatabaseDef& db = Model().DatabaseNow;
    // Menu items are addressed by the query's position in the table, so the queries already there
    // shift the two new ones to first and first + 1.
    const int first = db.QueryCount;
    for (int i = 0; i < 2; ++i) {
        QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
        q.ID = 50 + i;
        q.Name = QStringLiteral("Query %1").arg(i);
    }
    int runs = 0;
    for (int i = 0; i < 2; ++i)
        CountRuns(db.Queries[static_cast<size_t>(first + i)], runs);
    // Must be set before the menu is built. The second query keeps its position but its item is
    // not visible.
    SetPar(db.Queries[static_cast<size_t>(first + 1)].Params, "nomenu", "1");
    BuildQueryMenu();
    EXPECT_TRUE(w->mnuRep2(first).Visible());
    EXPECT_EQ(w->mnuRep2(first).Caption(), QStringLiteral("Query 0"));
    EXPECT_EQ(w->mnuRep2(first).Tag(), QStringLiteral("50"));
    EXPECT_FALSE(w->mnuRep2(first + 1).Visible());
    EXPECT_TRUE(w->mnuRepM(0).Visible());
    uitest::Click(w->mnuRep2(first));
    EXPECT_EQ(runs, 1);
}

// The marker stands where the dragged records will land: above the row under the pointer,
// or below it when the pointer is in the row's lower half.
TEST_F(GridMenusTest, DraggingRecordsOverTheListShowsTheRedDropMarker)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    // The layout is settled before the cell is measured, because the expected marker positions are
    // computed from it.
    w->DoFormResize();
    uitest::Pump();
    ui::Grid& grid = w->MainGrid;
    QTableView* view = grid.View();
    // The view's model counts columns from 0 and the grid from 1, hence the subtraction.
    const QRect cell = view->visualRect(
        view->model()->index(grid.ViewRowOfPosition(Position(customers[1])), NameColumn() - 1));
    // The cell's rectangle is relative to the viewport, so the viewport's own offset in the view
    // is added, and 15 converts pixels to the window's units. A cell top of 20 under an offset of
    // 25 would give 45 * 15 = 675.
    const double rowTop = (cell.top() + view->viewport()->y()) * 15.0;
    const double rowHeight = cell.height() * 15.0;
    struct Case {
        const char* text;
        int dy;  // pixels below the row's top
        bool shown;
        double top;
    };
    const Case cases[] = {
        {"zym_records", 2, true, grid.Top() + rowTop - 15},
        {"zym_records", cell.height() - 2, true, grid.Top() + rowTop + rowHeight},
        {"some text", 2, false, 0},
    };
    for (const Case& c : cases) {
        // Hidden again for each case, so a marker left by the previous one cannot pass for a new
        // one.
        w->LinePic.SetVisible(false);
        QMimeData mime;
        mime.setText(QString::fromLatin1(c.text));
        const QPoint at(cell.center().x(), cell.top() + c.dy);
        // Qt passes a drag's moves to the widget that accepted its enter event, so the enter has
        // to be sent first.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        EXPECT_EQ(w->LinePic.Visible(), c.shown) << c.text << " " << c.dy;
        if (!c.shown)
            continue;
        EXPECT_EQ(w->LinePic.BackColor(), ui::RGB(255, 0, 0));
        EXPECT_EQ(w->LinePic.Left(), grid.Left());
        EXPECT_EQ(w->LinePic.Top(), c.top) << c.dy;
        EXPECT_EQ(w->LinePic.Width(), 200);
        EXPECT_EQ(w->LinePic.Height(), 45);
        // Before the record's place in the folder, or after it.
        EXPECT_EQ(RecordGrids().ReorderDropPos, c.dy == 2 ? 1 : 2) << c.dy;
        QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR));
        // At once: the window's timer takes the marker away between two moves of a drag.
        uitest::CaptureTo(w->Widget(),
                          QStringLiteral(ZYM_TEST_OUTPUT_DIR "/grid_drop_marker_%1.png").arg(c.dy));
    }
}

// The record menu as it pops up over a selection of the list, as a picture.
TEST_F(GridMenusTest, TheRecordMenuOverTheListAsAPicture)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::Grid& grid = w->MainGrid;
    grid.ClearSelection();
    grid.AddSelectedRange(Position(customers[0]), Position(customers[2]));
    QString path;
    ui::SetPopupChooser([&](ui::Menu& menu, const QPoint&) -> ui::Menu* {
        QMenu* shown = menu.SubMenu();
        shown->adjustSize();
        path = uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/grid_record_menu.png"));
        return nullptr;
    });
    // The click lands on the middle one of three selected rows, since a click outside the
    // selection would bring up the folder's menu instead. The path stays empty if no menu asks the
    // chooser.
    uitest::ClickCell(grid, Position(customers[1]), NameColumn(), ui::vbRightButton);
    EXPECT_FALSE(path.isEmpty());
}

}  // namespace

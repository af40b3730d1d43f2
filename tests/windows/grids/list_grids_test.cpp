// Grids as short lists: plain, check list, access rights and keyed items with icons,
// driven as their dialogs drive them.
#include "grids/grid_host.h"
#include "grids/list_grids.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_table.h"
#include "support/english_texts.h"
#include "support/shown_window.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

using draw::RGB;

namespace {

// Runs the list helpers on a real grid in a shown window, so that simulated keys and clicks reach
// the check list functions through the grid's own events. ListForm wires those events, and
// ListGridTest loads the texts, resets the shared grid host and shows the form around each test. A
// test first picks the list's shape with one of the setup calls and only then adds its items,
// because setting up a list replaces the columns already there.
class ListForm : public ui::Window {
public:
    ListForm() : ui::Window("ListForm")
    {
        Move(0, 0, 6000, 4000);
        L.Move(0, 0, 5000, 1500);
        // Keeps the answer of the latest key press only, so a test has to read it before sending
        // the next key.
        L.KeyPress = [this](int& key) { taken = CheckListKeyPress(L, int16_t(key)); };
        L.MouseUp = [this](int, int, double, double) { CheckListMouseUp(L); };
    }
    bool taken = false;
    ui::Grid L{this, "FeaturesList"};
};

class ListGridTest : public ShownWindowTest<ListForm> {
protected:
    // The texts come first because captions are compared with them; if loading fails, the
    // assertion leaves before the window is set up and the test body does not run.
    void SetUp() override
    {
        ASSERT_TRUE(LoadEnglishTexts());
        ResetGridHost();
        ShownWindowTest::SetUp();
    }
    void TearDown() override
    {
        // Tests put lambdas into the host that may refer to their own locals, such as the font
        // captured by reference, so these are dropped before the window is torn down.
        ResetGridHost();
        ShownWindowTest::TearDown();
    }
    void Items(int n)
    {
        // The leading semicolon leaves the check cell empty, which Check reads as 0. For i = 1 the
        // cells are empty, "item 1", "k1" and "1".
        for (int i = 0; i < n; ++i)
            form.L.AddRow(QStringLiteral(";item %1;k%1;%1").arg(i));
    }
    // CellValue counts columns from 0, so 0 is the check column that Column and ClickCell call 1.
    int Check(int position) { return form.L.CellValue(form.L.IndexAt(position), 0).toInt(); }
};

TEST_F(ListGridTest, ACheckListHasFourColumnsTwoHiddenAndNoHeader)
{
    ui::Grid& g = form.L;
    // The old column and row show that the setup replaces the content instead of adding to it.
    g.AddColumn("old");
    g.AddRow("x");
    InitCheckListGrid(g);
    EXPECT_EQ(g.RowCount(), 0);
    ASSERT_EQ(g.ColumnCount(), 4);
    const char* keys[] = {"chec", "text", "key", "index"};
    const bool hidden[] = {false, false, true, true};
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(g.Column(c).Key, keys[c - 1]);
        EXPECT_EQ(g.Column(c).Hidden, hidden[c - 1]);
    }
    EXPECT_EQ(g.Column(1).CellType, ui::sgCellCheckBox);
    EXPECT_EQ(g.Column(1).Width, 320);
    EXPECT_EQ(g.HeaderRows(), 0);
    EXPECT_EQ(g.NamedStyle("Selection").BkgStyle, ui::sgBkgGradient);
    EXPECT_EQ(g.NamedStyle("Selection").ForeColor, RGB(255, 255, 100));
}

TEST_F(ListGridTest, EnterAndSpaceToggleOnceOtherKeysNot)
{
    ui::Grid& g = form.L;
    InitCheckListGrid(g);
    Items(3);
    g.SetCurrentRow(g.IndexAt(1));
    // The cases share one row and build on each other: its check goes from empty to 1, back to 0,
    // stays 0 on key 65, then becomes 1 again. Reordering them changes the expected values.
    struct Case {
        int key;
        bool taken;
        int check;
    } cases[] = {{13, true, 1}, {32, true, 0}, {65, false, 0}, {32, true, 1}};
    for (const Case& c : cases) {
        uitest::PressGridKey(g, c.key);
        EXPECT_EQ(form.taken, c.taken) << c.key;
        EXPECT_EQ(Check(1), c.check) << c.key;
    }
    // With no current row nothing changes, and the key still counts as taken.
    g.SetCurrentRow(0);
    EXPECT_TRUE(CheckListKeyPress(g, 32));
}

TEST_F(ListGridTest, AClickTogglesOnlyInTheCheckColumn)
{
    ui::Grid& g = form.L;
    InitCheckListGrid(g);
    Items(2);
    uitest::ClickCell(g, 1, 2);  // the text
    EXPECT_EQ(Check(0), 0);
    uitest::ClickCell(g, 1, 1);
    EXPECT_EQ(Check(1), 1);
    uitest::ClickCell(g, 1, 1);
    EXPECT_EQ(Check(1), 0);
}

TEST_F(ListGridTest, TheAccessGridShowsItsCaptions)
{
    ui::Grid& g = form.L;
    InitAccessGrid(g);
    ASSERT_EQ(g.ColumnCount(), 3);
    EXPECT_EQ(g.HeaderRows(), 1);
    EXPECT_EQ(g.Column(1).Caption, GetText(2510, 1));
    EXPECT_EQ(g.Column(3).Caption, GetText(2510, 3));
    EXPECT_TRUE(g.Column(3).ReadOnly);
    EXPECT_EQ(g.Column(2).CellType, ui::sgCellCheckBox);
}

TEST_F(ListGridTest, PlainListRowsAreTheMeasuredHeightTimesTheFactor)
{
    QFont font;
    font.setPointSize(11);
    GridHost().MainFont = [&] { return font; };
    PrepareListGrid(form.L, 2.0f);
    EXPECT_NEAR(form.L.DefaultRowHeight(), 2 * TextHeightTwips(font, "Aaqwjgdaert"), 0.5);
    EXPECT_EQ(form.L.ColumnCount(), 0);
    EXPECT_FALSE(form.L.EditAllowed());
}

TEST_F(ListGridTest, ItemsWithKeysIconsAndStates)
{
    // Must be set before the items are added: the number returned for "prop" is what column 2
    // shows as "3".
    GridHost().ImageIndex = [](const QString& key) { return key == "prop" ? 3 : 0; };
    ui::Grid& g = form.L;
    g.AddColumn("old");
    InitListGrid(g, 1.35f, "clist");
    ASSERT_EQ(g.ColumnCount(), 7);
    // Text numbers start at 0 with the third column, so column 7 takes text 4.
    EXPECT_EQ(g.Column(3).Caption, GetText(1856, 0));
    EXPECT_EQ(g.Column(7).Caption, GetText(1856, 4));
    EXPECT_TRUE(g.Column(1).Hidden);
    // The line break splits the extra text into cells: the first part lands in column 4, the
    // second in column 5.
    AddListGridItem(g, "clie1", "first", "prop", "10.0.0.1\r\nann");
    AddListGridItem(g, "clie2", "second", "none");
    AddListGridItem(g, "clie1", "twin", "prop");
    const int first = FindListGridRow(g, "clie1");
    EXPECT_EQ(first, g.IndexAt(1));  // the first of two with the key
    EXPECT_EQ(g.CellText(1, 2), "3");
    EXPECT_EQ(g.CellText(1, 4), "10.0.0.1");
    EXPECT_EQ(g.CellText(1, 5), "ann");
    EXPECT_EQ(g.CellText(2, 4), "");  // an empty extra adds no cells
    EXPECT_EQ(FindListGridRow(g, "nope"), 0);
    SetListGridItemState(g, "clie1", "ghosted", true);
    EXPECT_EQ(g.RowForeColor(first), RGB(200, 200, 200));
    SetListGridItemState(g, "clie1", "ghosted", false);
    // Ending the ghosted state writes black explicitly; it does not return the row to CLR_INVALID,
    // the value of a row whose colour was never set.
    EXPECT_EQ(g.RowForeColor(first), RGB(0, 0, 0));
    EXPECT_EQ(g.RowForeColor(g.IndexAt(3)), draw::CLR_INVALID);  // the twin is untouched
    SetListGridItemState(g, "clie2", "text", "renamed");
    EXPECT_EQ(g.CellText(2, 3), "renamed");
    SetListGridItemState(g, "clie1", "whatever", 1);  // refreshes, changes nothing
    // Selecting an item below the visible part makes it current.
    for (int i = 0; i < 40; ++i)
        AddListGridItem(g, QStringLiteral("more%1").arg(i), "x", "");
    SetListGridItemState(g, "more39", "select", true);
    EXPECT_EQ(g.CurrentRow(), FindListGridRow(g, "more39"));
    EXPECT_GE(g.BottomVisiblePosition(), g.PositionOfIndex(g.CurrentRow()));
}

TEST_F(ListGridTest, AttachmentListsSelectSeveralRows)
{
    ui::Grid& g = form.L;
    InitListGrid(g, 1.6f, "atts");
    ASSERT_EQ(g.ColumnCount(), 6);
    EXPECT_EQ(g.SelectionMode(), ui::sgSelectMultiRows);
    EXPECT_TRUE(g.Column(2).ReadOnly);
    EXPECT_EQ(g.Column(3).Width, 4000);
    EXPECT_EQ(g.Column(6).Caption, GetText(1116, 4));
    // Setting up the same grid again with an empty kind must also undo what "atts" left behind:
    // the extra columns, the header and the multiple selection.
    InitListGrid(g, 1.6f, "");
    EXPECT_EQ(g.ColumnCount(), 3);
    EXPECT_EQ(g.HeaderRows(), 0);
    EXPECT_EQ(g.SelectionMode(), ui::sgSelectSingleRow);
}

}  // namespace

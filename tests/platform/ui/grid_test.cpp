// The record grid driven as its users drive it: rows by position and index, the cell
// store, hidden rows, groups with calculations, searching, selection, editing and events.
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>

#include <tuple>

namespace {

// Drives a grid through code and through simulated mouse and keyboard input and checks its cells,
// rows, groups and events. The form turns the grid's events into text lines in one log, counts
// scrolls apart, and can refuse row changes and edits through two flags. Three ways to name a row
// run through the tests: a position counts from the top with the heading row as 0, an index
// belongs to a record from 1 on and stays with it, and a store row is that index less one. Columns
// count from 1, store cells from 0. Tests that loop over cases reuse one grid, so they must clear
// its groups and contents themselves.
class GridForm : public ui::Window {
public:
    GridForm() : ui::Window("GridForm")
    {
        Move(0, 0, 9000, 6000);
        G.Move(0, 0, 8000, 4500);
        // Logs the attempt before answering, so a refused change still leaves its Before line but
        // no RowChange.
        G.BeforeRowChange = [this](int o, int n, bool& cancel) {
            log << QStringLiteral("Before:%1>%2").arg(o).arg(n);
            cancel = refuse;
        };
        // Reads the current row at the time of the event, so the log also shows that the grid had
        // already moved when it fired.
        G.RowChange = [this] { log << QStringLiteral("RowChange:%1").arg(G.CurrentRow()); };
        G.BeforeEdit = [this](int row, int col, int code, bool& cancel) {
            log << QStringLiteral("BeforeEdit:%1,%2,%3").arg(row).arg(col).arg(code);
            cancel = refuseEdit;
        };
        G.AfterEdit = [this](int row, int col) {
            log << QStringLiteral("AfterEdit:%1,%2").arg(row).arg(col);
        };
        // The second number is a store cell, one less than the column that BeforeEdit and
        // AfterEdit report for the same edit.
        G.CellChange = [this](int row, int cell) {
            log << QStringLiteral("CellChange:%1,%2").arg(row).arg(cell);
        };
        // Counted and not logged, so that tests comparing the whole log are not upset by
        // scrolling.
        G.Scroll = [this] { ++scrolls; };
        G.MouseDown = [this](int b, int s, double, double) {
            log << QStringLiteral("MouseDown:%1,%2").arg(b).arg(s);
        };
        G.MouseUp = [this](int b, int s, double, double) {
            log << QStringLiteral("MouseUp:%1,%2").arg(b).arg(s);
        };
        G.KeyPress = [this](int& k) { log << QStringLiteral("KeyPress:%1").arg(k); };
        G.KeyDown = [this](int& k, int s) { log << QStringLiteral("KeyDown:%1,%2").arg(k).arg(s); };
        G.Click = [this] { log << "Click"; };
        G.DblClick = [this] { log << "DblClick"; };
        G.ColumnHeaderClick = [this](int c) { log << QStringLiteral("HeaderClick:%1").arg(c); };
        G.CellButtonClick = [this](int r, int c) { log << QStringLiteral("CellButton:%1,%2").arg(r).arg(c); };
    }
    QStringList log;
    // Read anew at each event, so a test can switch refusal on and off between two steps.
    bool refuse = false, refuseEdit = false;
    int scrolls = 0;
    ui::Grid G{this, "G"};
};

// Adds a common table to the shown form. Fill() replaces columns and rows but leaves groups alone,
// so a caller that refills a grouped grid removes its groups itself.
class GridTest : public ShownWindowTest<GridForm> {
protected:
    // Columns "id" (hidden), "name", "n" and rows filled from (name, number) pairs.
    void Fill(const std::vector<std::pair<QString, int>>& rows)
    {
        ui::Grid& g = form.G;
        // The old columns have to go first, because adding a key that already exists throws.
        g.RemoveAllColumns();
        g.AddColumn("id");
        // With column 1 hidden, the first shown column is 2, so view places and column numbers
        // differ throughout the tests.
        g.EditColumn(1, [](ui::GridColumn& c) { c.Hidden = true; });
        g.AddColumn("name", "Name");
        g.AddColumn("n", "N");
        // The number type makes this column sort by value, so that 10 comes after 2.
        g.EditColumn(3, [](ui::GridColumn& c) { c.DataType = ui::sgtDouble; });
        g.SetRowCount(int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            // The ids start at 100, so an id can't be mistaken for a row index: the row with index
            // 1 has id 100.
            g.SetStoreValue(int(i), 0, int(i) + 100);
            g.SetStoreValue(int(i), 1, rows[i].first);
            g.SetStoreValue(int(i), 2, rows[i].second);
        }
    }
};

TEST_F(GridTest, PositionsCountTheHeaderRowAndIndexesStayWhileRowsGo)
{
    Fill({{"a", 1}, {"b", 2}, {"c", 3}});
    ui::Grid& g = form.G;
    EXPECT_EQ(g.HeaderRows(), 1);
    EXPECT_EQ(g.RowCount(), 3);
    // Three rows and one heading row: positions run from 0 to 3, so a loop over rows starts at
    // HeaderRows().
    EXPECT_EQ(g.PositionCount(), 4);
    EXPECT_EQ(g.RowAt(0).kind, ui::sgHeadingRow);
    EXPECT_EQ(g.RowAt(1).index, 1);
    EXPECT_EQ(g.RowAt(3).storeRow, 2);
    // A position outside the grid gives a row whose position is -1 and does not throw.
    EXPECT_EQ(g.RowAt(4).position, -1);  // past the end
    EXPECT_TRUE(g.RemoveRow(2));
    EXPECT_FALSE(g.RowExists(2));
    // The index is not given out again to the row that moved up, so a second removal finds
    // nothing.
    EXPECT_FALSE(g.RemoveRow(2));
    EXPECT_EQ(g.IndexAt(2), 3);  // the third row moved up, its index stayed
    EXPECT_EQ(g.CellText(2, 2), "c");
    EXPECT_EQ(g.PositionOfIndex(3), 2);
    // Without the heading row each position drops by one, so index 3 goes from position 2 to 1 and
    // position 0 is a record.
    g.SetHeaderRows(0);
    EXPECT_EQ(g.PositionOfIndex(3), 1);
    EXPECT_EQ(g.RowAt(0).index, 1);
}

TEST_F(GridTest, AddedRowsSplitTheirTextAtTheSeparator)
{
    ui::Grid& g = form.G;
    g.AddColumn("a");
    g.AddColumn("b");
    g.AddColumn("c");
    // Missing cells are expected as empty texts, so each case lists all three columns.
    struct Case {
        QString text, sep;
        QStringList cells;
    } cases[] = {
        {"7", ";", {"7", "", ""}},
        {"1;2;3", ";", {"1", "2", "3"}},
        {"x\r\ny", "\r\n", {"x", "y", ""}},
        {"a;b", "\r\n", {"a;b", "", ""}},  // one cell when the separator does not occur
    };
    for (const Case& c : cases) {
        const int index = g.AddRow(c.text, c.sep);
        // AddRow returns an index, while CellText wants a position; the heading row and earlier
        // rows make the two worth converting.
        const int pos = g.PositionOfIndex(index);
        for (int col = 1; col <= 3; ++col)
            EXPECT_EQ(g.CellText(pos, col), c.cells[col - 1]) << c.text.toStdString() << " col " << col;
    }
    // Keys are unique in a grid, and a repeated one is refused with an exception.
    EXPECT_THROW(g.AddColumn("b"), std::runtime_error);
}

TEST_F(GridTest, FindRowComparesNumbersAndTextsFromAStartPosition)
{
    Fill({{"apple", 1}, {"banana", 2}, {"cherry", 2}, {"apricot", 0}});
    ui::Grid& g = form.G;
    // The start is a position and counts itself, while the result is an index, with 0 for nothing
    // found. Looking for 2 in column 3 from position 3 gives 3, but from position 4 gives 0, since
    // only apricot is left. "RR" finds cherry, so case does not matter.
    struct Case {
        int column, compare;
        QVariant value;
        int start, index;
    } cases[] = {
        {1, ui::sgCompareEqual, 102, 0, 3},      {1, ui::sgCompareEqual, 999, 0, 0},
        {3, ui::sgCompareEqual, 2, 0, 2},        {3, ui::sgCompareEqual, 2, 3, 3},  // from position 3 on
        {3, ui::sgCompareEqual, 2, 4, 0},        {3, ui::sgCompareNotEqual, 1, 0, 2},
        {2, ui::sgCompareContains, "RR", 0, 3},  {2, ui::sgCompareStartsWith, "ap", 2, 4},
        {2, ui::sgCompareEqual, "banana", 0, 2}, {9, ui::sgCompareEqual, 1, 0, 0},  // no such column
    };
    for (const Case& c : cases)
        EXPECT_EQ(g.FindRow(c.column, c.compare, c.value, c.start), c.index)
            << c.column << " " << c.value.toString().toStdString() << " from " << c.start;
    // The number index follows changes of the column.
    g.SetStoreValue(0, 0, 555);
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 555), 1);
    // The old id must be gone from the number index too, or the search would still lead to row 1.
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 100), 0);
    // No separator is passed, and the text is still split at semicolons, so 777 lands in the id
    // column.
    const int added = g.AddRow("777;x;1");
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 777), added);
    // An empty cell reads 0 for a numeric comparison.
    g.SetStoreValue(3, 2, QVariant());
    EXPECT_EQ(g.FindRow(3, ui::sgCompareEqual, 0), 4);
}

// A column of numbers set at once reads as if each cell were set: across the store's blocks,
// with the number index of the column made anew and the rows after it untouched.
TEST_F(GridTest, AColumnOfNumbersSetAtOnceReadsAsEachCellSet)
{
    ui::Grid& g = form.G;
    Fill({{"apple", 1}, {"banana", 2}});
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 101), 2);  // builds the index
    // One number for two rows sets the first row only; the second keeps its 101, as checked below.
    g.SetStoreNumbers(0, {7});
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 7), 1);
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 100), 0);
    EXPECT_EQ(g.StoreValue(1, 0), QVariant(101));
    // More numbers than rows, or a column that does not exist, throws.
    EXPECT_THROW(g.SetStoreNumbers(0, {1, 2, 3}), std::out_of_range);
    EXPECT_THROW(g.SetStoreNumbers(9, {1}), std::out_of_range);

    // Setting the row count also empties the cells: below, even store row 0, which held "apple",
    // must have no name any more.
    g.SetRowCount(1100);
    std::vector<int32_t> numbers(1100);
    for (size_t r = 0; r < numbers.size(); ++r)
        numbers[r] = int32_t(r) * 3 - 5;
    g.SetStoreNumbers(0, numbers);
    // The first and last rows and those on both sides of 512 and 1024, where a fill done in pieces
    // would go wrong. Row 512, for example, must hold 512 * 3 - 5 = 1531.
    for (const int r : {0, 511, 512, 1023, 1024, 1099}) {
        SCOPED_TRACE(r);
        const QVariant v = g.StoreValue(r, 0);
        // The cells must come back as whole numbers, not as doubles that happen to be equal.
        EXPECT_EQ(v.typeId(), QMetaType::Int);
        EXPECT_EQ(v.toInt(), r * 3 - 5);
        EXPECT_FALSE(g.StoreValue(r, 1).isValid());
    }
    // Store row 1024 holds 3067, and its index is one higher, 1025.
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 1024 * 3 - 5), 1025);
}

TEST_F(GridTest, HiddenAndFlattenedRowsTakeNoPlaceInTheView)
{
    Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}});
    ui::Grid& g = form.G;
    g.SetCurrentRow(4);
    g.SetRowHidden(2, true);
    // A height of 0 takes a row out of the view just as hiding does, so only rows 3 and 4 are left
    // in it.
    g.SetRowHeight(1, 0);
    EXPECT_EQ(g.View()->model()->rowCount(), 2);
    // View rows count from 0 over what is shown; positions go on counting the hidden rows.
    EXPECT_EQ(g.PositionOfViewRow(0), 3);
    EXPECT_EQ(g.RowCount(), 4);  // still rows of the grid
    EXPECT_EQ(g.IndexAt(2), 2);
    EXPECT_EQ(g.CurrentRow(), 4);
    EXPECT_EQ(g.TopVisiblePosition(), 3);
    g.SetRowHidden(2, false);
    EXPECT_EQ(g.View()->model()->rowCount(), 3);
    // Row 1 still has no height, so the top is row 2 and not 1.
    EXPECT_EQ(g.TopVisiblePosition(), 2);
}

// Rows hidden together leave the view as if hidden one by one: the same rows stay in it, and
// the current row, the selection and the top row stay where they were.
TEST_F(GridTest, RowsHiddenTogetherLeaveTheViewAsOneByOne)
{
    // There are no groups here, so indexes and positions are the same numbers and the two fields
    // can be compared directly.
    struct Case {
        const char* name;
        std::vector<int> hide;  // indexes
        int top;                // position scrolled to first
    };
    // Row 7 is hidden before each run, and one case lists it twice, so both repeats and rows
    // already hidden are covered. Row 15 in the first case also lies in the selected range 14 to
    // 16.
    const std::vector<Case> cases = {
        {"below the top", {12, 13, 15, 40}, 10},
        {"the top row itself", {10, 11, 30}, 10},
        {"already hidden ones among them", {7, 7, 12, 20}, 5},
        {"one row", {25}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<QString, int>> rows;
        for (int i = 0; i < 100; ++i)
            rows.push_back({QString::number(i), i});
        // What hiding one by one leaves: the view's rows, the current row, the selection.
        const auto state = [&] {
            ui::Grid& g = form.G;
            QStringList shown;
            for (int r = 0; r < g.View()->model()->rowCount(); ++r)
                shown << g.CellText(g.PositionOfViewRow(r), 2);
            std::vector<int> selected;
            for (int index = 1; index <= g.RowCount(); ++index)
                if (g.RowSelected(index))
                    selected.push_back(index);
            return std::make_tuple(shown, g.CurrentRow(), selected, g.TopVisiblePosition());
        };
        // Gives both runs the same start. The second scroll puts the top row back after row 60,
        // far below the visible part, was made current.
        const auto prepare = [&] {
            Fill(rows);
            ui::Grid& g = form.G;
            g.SetRowHidden(7, true);
            uitest::ScrollGridTo(g, c.top);
            g.SetCurrentRow(60);
            g.AddSelectedRange(14, 16);
            g.AddSelectedRange(60, 60);
            uitest::ScrollGridTo(g, c.top);
        };
        prepare();
        for (int index : c.hide)
            form.G.SetRowHidden(index, true);
        const auto oneByOne = state();
        // Starts over from a full table, since the rows hidden one by one must not still be hidden
        // when the other way is tried.
        prepare();
        form.G.SetRowsHidden(c.hide);
        const auto together = state();
        EXPECT_EQ(std::get<0>(together), std::get<0>(oneByOne));
        // No case hides row 60, so it must stay current, and it is checked against the number
        // itself.
        EXPECT_EQ(std::get<1>(together), 60);
        EXPECT_EQ(std::get<2>(together), std::get<2>(oneByOne));
        EXPECT_EQ(std::get<3>(together), std::get<3>(oneByOne));
        for (int index : c.hide)
            EXPECT_TRUE(form.G.RowHidden(index)) << index;
    }
}

TEST_F(GridTest, VisiblePositionsFollowScrollingAndScrollFires)
{
    std::vector<std::pair<QString, int>> rows;
    for (int i = 0; i < 200; ++i)
        rows.push_back({QString::number(i), i});
    Fill(rows);
    ui::Grid& g = form.G;
    EXPECT_EQ(g.TopVisiblePosition(), 1);
    // The row height is not fixed here, so the test accepts a range and later uses the count it
    // found.
    const int bottom = g.BottomVisiblePosition();
    EXPECT_GT(bottom, 5);
    EXPECT_LT(bottom, 30);
    // Filling the grid may already have scrolled it, so only the increase from here on counts.
    const int before = form.scrolls;
    uitest::ScrollGridTo(g, 101);
    EXPECT_EQ(g.TopVisiblePosition(), 101);
    // The same number of rows fits after scrolling: if 18 fitted at first, the view would now end
    // at 118.
    EXPECT_EQ(g.BottomVisiblePosition(), 101 + bottom - 1);
    EXPECT_GT(form.scrolls, before);
    g.RemoveAllRows();
    // With only the heading row left there is no visible row, which is told by -1 and not by 0,
    // the heading's position.
    EXPECT_EQ(g.TopVisiblePosition(), -1);
    EXPECT_EQ(g.BottomVisiblePosition(), -1);
}

TEST_F(GridTest, CurrentRowFromCodeFiresAsTheUsersMoveAndCanBeRefused)
{
    Fill({{"a", 1}, {"b", 2}, {"c", 3}});
    ui::Grid& g = form.G;
    EXPECT_TRUE(g.SetCurrentRow(2));
    // The old row is 0 because no row was current yet. Both events come once, with the question
    // before the change.
    EXPECT_EQ(form.log, (QStringList{"Before:0>2", "RowChange:2"}));
    form.log.clear();
    g.SetCurrentRow(2);  // already current: nothing
    EXPECT_TRUE(form.log.isEmpty());
    uitest::ClickCell(g, 3, 2);
    EXPECT_EQ(g.CurrentRow(), 3);
    EXPECT_TRUE(form.log.contains("Before:2>3"));
    EXPECT_TRUE(form.log.contains("RowChange:3"));
    // Handlers of the press therefore still see the old current row.
    EXPECT_EQ(form.log.first(), "MouseDown:1,0");  // the press comes before the row change
    form.log.clear();
    form.refuse = true;
    uitest::ClickCell(g, 1, 2);
    EXPECT_EQ(g.CurrentRow(), 3);
    // A refusal reaches code as the return value; a click can only show it by the row staying
    // where it was.
    EXPECT_FALSE(g.SetCurrentRow(1));
    EXPECT_EQ(g.CurrentRow(), 3);
    EXPECT_FALSE(form.log.contains("RowChange:1"));
    // The view has its own current cell, which must go back as well. Its rows count from 0 without
    // the heading, so position 3 is row 2.
    EXPECT_EQ(g.View()->currentIndex().row(), 2);
}

TEST_F(GridTest, MouseAndKeyEventsCarryTheOriginalsArguments)
{
    Fill({{"a", 1}, {"b", 2}});
    ui::Grid& g = form.G;
    uitest::ClickCell(g, 2, 2, ui::vbRightButton, ui::vbShiftMask);
    EXPECT_TRUE(form.log.contains("MouseDown:2,1"));
    EXPECT_TRUE(form.log.contains("MouseUp:2,1"));
    form.log.clear();
    uitest::PressGridKey(g, 'A');
    // KeyDown gives the key, 65, while KeyPress gives the character, 97 for a small a, since Shift
    // is not held.
    EXPECT_TRUE(form.log.contains("KeyDown:65,0"));
    EXPECT_TRUE(form.log.contains("KeyPress:97"));
    const QPointF p = uitest::CellPoint(g, 2, 3);
    const ui::GridHit hit = g.HitTest(p.x(), p.y());
    EXPECT_EQ(hit.area, ui::sgHitCell);
    EXPECT_EQ(hit.position, 2);
    EXPECT_EQ(hit.index, 2);
    EXPECT_EQ(hit.columnKey, "n");
    // Near the top of the grid, inside the heading row, at the same x as the cell, so the column
    // is still 3.
    const ui::GridHit header = g.HitTest(p.x(), 60);
    EXPECT_EQ(header.area, ui::sgHitColumnHeader);
    EXPECT_EQ(header.column, 3);
    // Inside the grid, which is 4500 high, but far below its two rows, so there is no position to
    // report.
    const ui::GridHit below = g.HitTest(p.x(), 4000);
    EXPECT_EQ(below.area, ui::sgHitBelowRows);
    EXPECT_EQ(below.position, -1);
}

TEST_F(GridTest, SelectionIsRangesOfPositions)
{
    Fill({{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}});
    ui::Grid& g = form.G;
    g.SetSelectionMode(ui::sgSelectMultiRows);
    g.AddSelectedRange(2, 3);
    g.AddSelectedRange(5, 5);
    const auto ranges = g.SelectedRanges();
    // Row 4 is not selected, so the two ranges must stay apart. The check stops the test before a
    // missing range is read.
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], std::make_pair(2, 3));
    EXPECT_EQ(ranges[1], std::make_pair(5, 5));
    EXPECT_TRUE(g.RowSelected(3));
    EXPECT_FALSE(g.RowSelected(1));
    // Replaces the ranges added before and makes the row current, which is also where the
    // shift-click below starts from.
    g.SelectRow(1);
    EXPECT_EQ(g.SelectedRanges(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(g.CurrentRow(), 1);
    // The user's shift-click extends the selection.
    uitest::ClickCell(g, 3, 2, ui::vbLeftButton, ui::vbShiftMask);
    EXPECT_EQ(g.SelectedRanges(), (std::vector<std::pair<int, int>>{{1, 3}}));
}

// A group is a run of neighbouring rows with equal values; the grid gives it a header row, and a
// footer if asked, that count as rows with positions of their own.
TEST_F(GridTest, GroupsAreRunsWithHeadersFootersAndCalculations)
{
    Fill({{"x", 1}, {"x", 2}, {"y", 5}, {"z", 7}, {"z", 9}});
    ui::Grid& g = form.G;
    ui::GridGroupDef def;
    def.columnKey = "name";
    def.footer = true;
    // The Calc parts of the caption name these by number from 1, so the order here decides what
    // the footer shows.
    def.calcs = {{ui::sgCalcSum, "n"},
                 {ui::sgCalcCount, "n"},
                 {ui::sgCalcAverage, "n"},
                 {ui::sgCalcMin, "n"},
                 {ui::sgCalcMax, "n"}};
    using P = ui::GridCaptionPart;
    def.footerCaption = {{P::Text, "' Sum: ", 0}, {P::Calc, {}, 1}, {P::Text, " n=", 0}, {P::Calc, {}, 2},
                         {P::Text, " avg ", 0},   {P::Calc, {}, 3}, {P::Text, " ", 0},   {P::Calc, {}, 4},
                         {P::Text, "..", 0},      {P::Calc, {}, 5}};
    def.header = {{P::ColumnCaption, {}, 0}, {P::Text, ": ", 0}, {P::GroupingValue, {}, 0}};
    g.AddGroup(def);
    // header x, 2 rows, footer, header y, row, footer, header z, 2 rows, footer
    EXPECT_EQ(g.RowCount(), 11);
    // Kind 1 is a group header, 0 a record and 2 a footer.
    const int kinds[] = {1, 0, 0, 2, 1, 0, 2, 1, 0, 0, 2};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(g.RowAt(i + 1).kind, kinds[i]) << i;
    const int xHeader = g.IndexAt(1), xFooter = g.IndexAt(4), zFooter = g.IndexAt(11);
    // A group row's index is negative and so can't be taken for a record's, which start at 1.
    EXPECT_LT(xHeader, 0);
    EXPECT_EQ(g.GroupCaption(xHeader), "Name: x");
    // For the x group 1 + 2 = 3 over two rows gives 1.5, with 1 and 2 as the smallest and largest.
    EXPECT_EQ(g.GroupCaption(xFooter), "' Sum: 3 n=2 avg 1.5 1..2");  // a quote is shown as typed
    EXPECT_EQ(g.GroupCaption(zFooter), "' Sum: 16 n=2 avg 8 7..9");
    EXPECT_EQ(g.PositionOfIndex(xFooter), 4);
    // Calculations follow the cells.
    g.SetStoreValue(0, 2, 11);
    EXPECT_EQ(g.GroupCalcResult(xFooter, 1).toDouble(), 13);
    // Collapsing hides the rows and the footer of the group, not the header.
    g.SetGroupExpanded(xHeader, false);
    // Two records and the footer leave the view, 11 - 3 = 8, and the y header at position 5
    // becomes the second row shown.
    EXPECT_EQ(g.View()->model()->rowCount(), 8);
    EXPECT_EQ(g.PositionOfViewRow(1), 5);
    g.CollapseAllGroups(true);
    // Only the three headers remain.
    EXPECT_EQ(g.View()->model()->rowCount(), 3);
    g.CollapseAllGroups(false);
    EXPECT_EQ(g.View()->model()->rowCount(), 11);
    // A click on the expand mark of a header toggles its group.
    const QPointF p = uitest::CellPoint(g, 1, 2);
    // Six pixels from the left edge, at 15 twips each, at the height of the x header.
    uitest::ClickAt(g, 15 * 6, p.y());
    EXPECT_FALSE(g.GroupExpanded(xHeader));
    g.RemoveAllGroups();
    // The group rows go and the five records stay.
    EXPECT_EQ(g.RowCount(), 5);
}

// A row removed from a grouped list is that record's row, wherever its group stands.
TEST_F(GridTest, ARowRemovedFromGroupsIsTheRecordsOwn)
{
    // The index names the record, not the place in the list: index 3 is y5, which stands at
    // position 6 behind the header, two rows and footer of x and its own header. Position 3 would
    // be x2.
    struct Case {
        int index;
        QStringList left;  // the record rows' names and numbers, in the order shown
    };
    const Case cases[] = {
        {1, {"x2", "y5", "z7", "z9"}},
        {3, {"x1", "x2", "z7", "z9"}},
        {5, {"x1", "x2", "y5", "z7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Fill({{"x", 1}, {"x", 2}, {"y", 5}, {"z", 7}, {"z", 9}});
        ui::Grid& g = form.G;
        // Groups of the previous case survive Fill(), and a second one on the same column would
        // nest in the first.
        g.RemoveAllGroups();
        ui::GridGroupDef def;
        def.columnKey = "name";
        def.footer = true;
        g.AddGroup(def);
        EXPECT_TRUE(g.RemoveRow(c.index));
        EXPECT_FALSE(g.RowExists(c.index));
        QStringList shown;
        // Walks all positions after the heading and skips headers and footers, so only the records
        // and their order are compared.
        for (int p = g.HeaderRows(); p < g.PositionCount(); ++p)
            if (g.RowAt(p).kind == ui::sgRecordRow)
                shown << g.CellText(p, 2) + g.CellText(p, 3);
        EXPECT_EQ(shown, c.left);
    }
}

TEST_F(GridTest, NestedGroupsAndGroupsWithoutFooters)
{
    ui::Grid& g = form.G;
    g.AddColumn("a");
    g.AddColumn("b");
    for (const char* r : {"1;p", "1;p", "1;q", "2;q"})
        g.AddRow(r);
    ui::GridGroupDef outer;
    outer.columnKey = "a";
    outer.footer = false;
    ui::GridGroupDef inner;
    inner.columnKey = "b";
    inner.footer = false;
    // The order of adding is the order of nesting: the first group is the outer one.
    g.AddGroup(outer);
    g.AddGroup(inner);
    // 1 [p: 2 rows] [q: 1 row], 2 [q: 1 row]
    const int kinds[] = {1, 1, 0, 0, 1, 0, 1, 1, 0};
    // Five headers and four records. The q rows of 1 and 2 are neighbours but get a header each,
    // because the outer value changes between them.
    ASSERT_EQ(g.RowCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(g.RowAt(i + 1).kind, kinds[i]) << i;
    EXPECT_EQ(g.RowAt(2).level, 1);
    // The column was added without a caption, so nothing stands before the colon.
    EXPECT_EQ(g.GroupCaption(g.IndexAt(7)), ": 2");  // no caption parts: column caption and value
    g.SetGroupExpanded(g.IndexAt(1), false);
    // Everything under the first outer header goes, five rows with the inner headers, and 9 - 5 =
    // 4.
    EXPECT_EQ(g.View()->model()->rowCount(), 4);  // the second outer group stays open
}

// Removing a record row under groups takes that record out, whatever group rows stand
// before it; the records left keep their cells and their groups.
TEST_F(GridTest, RemovingARowUnderGroupsTakesThatRecord)
{
    struct Case {
        int storeRow;                   // of the record removed
        // When the last record of a group goes, as b3 does, its header must vanish too.
        std::vector<QString> expected;  // "kind:text" of every row after it went
    };
    // Rows a1 a2 | b3 | c4 c5, grouped by the first column.
    const Case cases[] = {
        {1, {"1:x", "0:a1", "1:y", "0:b3", "1:z", "0:c4", "0:c5"}},
        {2, {"1:x", "0:a1", "0:a2", "1:z", "0:c4", "0:c5"}},
        {4, {"1:x", "0:a1", "0:a2", "1:y", "0:b3", "1:z", "0:c4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeRow);
        ui::Grid& g = form.G;
        // The cases share one grid, and adding the key "g" again would throw if the old columns
        // were still there.
        g.RemoveAllGroups();
        g.RemoveAllRows();
        g.RemoveAllColumns();
        g.AddColumn("g");
        g.AddColumn("name");
        for (const char* r : {"x;a1", "x;a2", "y;b3", "z;c4", "z;c5"})
            g.AddRow(r);
        ui::GridGroupDef def;
        def.columnKey = "g";
        def.footer = false;
        g.AddGroup(def);
        // The index is the store row plus one, however many headers stand before the record.
        ASSERT_TRUE(g.RemoveRow(c.storeRow + 1));
        EXPECT_FALSE(g.RowExists(c.storeRow + 1));
        std::vector<QString> rows;
        for (int p = 1; p <= g.RowCount(); ++p) {
            const ui::GridRowInfo row = g.RowAt(p);
            // A header's caption reads ": x" here, since the column has no caption; cutting two
            // characters leaves the value.
            rows.push_back(
                QString::number(row.kind) + QLatin1Char(':') +
                (row.kind == ui::sgRecordRow ? g.CellText(p, 2) : g.GroupCaption(row.index).mid(2)));
        }
        EXPECT_EQ(rows, c.expected);
    }
}

TEST_F(GridTest, GroupingValuesAreOneGroupWhereTheirTextsAreEqual)
{
    ui::Grid& g = form.G;
    g.AddColumn("id");
    g.AddColumn("v");
    // A number and its text, a cell never set and an empty text, texts apart only by case.
    const std::vector<std::pair<QVariant, int>> cells = {
        {QVariant(5), 1},         {QVariant(QStringLiteral("5")), 1}, {QVariant(), 2},
        {QVariant(QString()), 2}, {QVariant(QStringLiteral("a")), 3}, {QVariant(QStringLiteral("A")), 4},
        {QVariant(5.0), 5}};
    g.SetRowCount(int(cells.size()));
    for (size_t i = 0; i < cells.size(); ++i) {
        g.SetStoreValue(int(i), 0, int(i) + 1);
        // Skipped so that the cell is truly never set, which differs from storing an empty value.
        if (cells[i].first.isValid())
            g.SetStoreValue(int(i), 1, cells[i].first);
    }
    ui::GridGroupDef def;
    def.columnKey = "v";
    def.footer = false;
    g.AddGroup(def);
    // A header before each record that starts a group.
    std::vector<int> kinds;
    for (size_t i = 0; i < cells.size(); ++i) {
        // A header is expected only where the number changes: five headers and seven records make
        // 12 rows.
        if (i == 0 || cells[i].second != cells[i - 1].second)
            kinds.push_back(ui::sgGroupHeaderRow);
        kinds.push_back(ui::sgRecordRow);
    }
    ASSERT_EQ(g.RowCount(), int(kinds.size()));
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(g.RowAt(int(i) + 1).kind, kinds[i]) << i;
}

TEST_F(GridTest, SortingByAColumnReordersRecordRows)
{
    Fill({{"b", 2}, {"a", 10}, {"c", 1}});
    ui::Grid& g = form.G;
    // The second argument asks for descending order, so false puts 1 first and 10 last.
    g.SortByColumn(3, false);
    EXPECT_EQ(g.CellText(1, 2), "c");
    EXPECT_EQ(g.CellText(3, 2), "a");  // numbers, not texts: 10 after 2
    g.SortByColumn(2, true);
    EXPECT_EQ(g.CellText(1, 2), "c");
    EXPECT_EQ(g.CellText(3, 2), "a");
    // Sorting moves positions only: record "a" keeps index 2 and is now found at position 3.
    EXPECT_EQ(g.FindRow(1, ui::sgCompareEqual, 101), 2);
    EXPECT_EQ(g.PositionOfIndex(2), 3);
    g.SetSortOnHeaderClick(true);
    uitest::ClickColumnHeader(g, 2);
    EXPECT_TRUE(form.log.contains("HeaderClick:2"));
    // The column was sorted downwards before, and the click brings "a" to the top.
    EXPECT_EQ(g.CellText(1, 2), "a");
}

TEST_F(GridTest, InPlaceEditingOfTextAndDropDownCells)
{
    Fill({{"a", 1}, {"b", 2}});
    ui::Grid& g = form.G;
    g.AddColumn("kind", "Kind");
    g.EditColumn(4, [](ui::GridColumn& c) {
        c.CellType = ui::sgCellDropDown;
        // Values and texts go together by place: the cell stores "g" and shows "Green".
        c.ListValues = QStringList{"r", "g"};
        c.ListTexts = QStringList{"Red", "Green"};
        c.ReadOnly = false;
    });
    g.EditColumn(2, [](ui::GridColumn& c) { c.ReadOnly = false; });
    // Nothing is edited while the grid does not allow it.
    EXPECT_FALSE(uitest::TypeIntoCell(g, 1, 2, "zz"));
    // Three things must agree before an editor opens: the grid allows editing, the column is not
    // read-only and the cell is not locked. BeforeEdit can then still refuse.
    g.SetEditAllowed(true);
    EXPECT_TRUE(uitest::TypeIntoCell(g, 1, 2, "zz"));
    EXPECT_EQ(g.CellText(1, 2), "zz");
    EXPECT_TRUE(form.log.contains("BeforeEdit:1,2,0"));
    // The same edit under two numberings: column 2 is store cell 1.
    EXPECT_TRUE(form.log.contains("CellChange:1,1"));
    EXPECT_TRUE(form.log.contains("AfterEdit:1,2"));
    // Entries count from 0, so 1 picks the second, Green.
    EXPECT_TRUE(uitest::ChooseInCell(g, 2, 4, 1));
    EXPECT_EQ(g.CellValue(2, 3).toString(), "g");
    EXPECT_EQ(g.CellText(2, 4), "Green");
    // Read-only columns, locked cells and a refused begin do not open an editor.
    EXPECT_FALSE(uitest::TypeIntoCell(g, 1, 3, "5"));
    // Takes a store row and cell, so 1, 1 is the cell at position 2, column 2.
    g.EditCellLook(1, 1).Locked = true;
    EXPECT_FALSE(uitest::TypeIntoCell(g, 2, 2, "q"));
    form.refuseEdit = true;
    EXPECT_FALSE(uitest::TypeIntoCell(g, 1, 2, "q"));
    EXPECT_EQ(g.CellText(1, 2), "zz");
    // From code: the editor opens on the current cell and closes with its text stored.
    form.refuseEdit = false;
    // Edit mode works on the current cell, so row and column have to be set before it is switched
    // on.
    g.SetCurrentRow(1);
    g.SetCurrentColumn(2);
    g.SetEditMode(true);
    EXPECT_TRUE(g.EditMode());
    g.SetEditMode(false);
    EXPECT_FALSE(g.EditMode());
}

// A row made current from code puts the view on its first shown cell; a click there, or on
// that cell's button, makes it the current cell all the same.
TEST_F(GridTest, AClickOnTheCellARowFromCodeStartsOnMakesItCurrent)
{
    Fill({{"a", 1}, {"b", 2}});
    ui::Grid& g = form.G;
    g.EditColumn(2, [](ui::GridColumn& c) { c.CellType = ui::sgCellButton; });
    const QPointF mid = uitest::CellPoint(g, 2, 2);
    struct Case {
        const char* what;
        // The button sits at the right end of the cell; 60 twips, four pixels, inside that edge
        // lands on it.
        double x;
    } cases[] = {{"the cell", mid.x()}, {"its button", mid.x() + g.ColumnWidth(2) / 2 - 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes by way of row 1 so that row 2 is a real change in each round; setting a row that is
        // already current does nothing.
        ASSERT_TRUE(g.SetCurrentRow(1));
        ASSERT_TRUE(g.SetCurrentRow(2));
        // The grid reports no current column yet although the view stands on a cell, so a click
        // there brings no change in the view that could be relied on to set it.
        ASSERT_EQ(g.CurrentColumn(), 0);
        uitest::ClickAt(g, c.x, mid.y());
        EXPECT_EQ(g.CurrentColumn(), 2);
        // Clears the column again, or the next round would start with 2 already current.
        g.SetCurrentColumn(0);
    }
}

TEST_F(GridTest, CellButtonsAndCheckCells)
{
    Fill({{"a", 1}});
    ui::Grid& g = form.G;
    g.EditColumn(2, [](ui::GridColumn& c) { c.CellType = ui::sgCellButton; });
    const QPointF mid = uitest::CellPoint(g, 1, 2);
    const double right = mid.x() + g.ColumnWidth(2) / 2 - 60;
    uitest::ClickAt(g, right, mid.y());
    EXPECT_TRUE(form.log.contains("CellButton:1,2"));
    // The grid never toggles a check cell by itself; its owner does.
    g.EditColumn(3, [](ui::GridColumn& c) {
        c.CellType = ui::sgCellCheckBox;
        c.ReadOnly = false;
    });
    // Editing is allowed and the column is not read-only, so an unchanged value can't be put down
    // to a locked grid.
    g.SetEditAllowed(true);
    g.SetStoreValue(0, 2, 0);
    uitest::ClickCell(g, 1, 3);
    EXPECT_EQ(g.CellValue(1, 2).toInt(), 0);
    // The click still counts as moving to the cell.
    EXPECT_EQ(g.CurrentColumn(), 3);
}

TEST_F(GridTest, ColumnsKeepKeysWidthsAndPositions)
{
    Fill({{"a", 1}});
    ui::Grid& g = form.G;
    EXPECT_EQ(g.ColumnNumber("n"), 3);
    // Columns count from 1, so 0 is free to mean that there is no such key.
    EXPECT_EQ(g.ColumnNumber("zz"), 0);
    g.EditColumn(2, [](ui::GridColumn& c) { c.Width = 3000; });
    EXPECT_EQ(g.ColumnWidth(2), 3000);
    g.SetColumnPosition(3, 1);
    EXPECT_EQ(g.ColumnPosition(3), 1);
    // The hidden id column takes no place in the count: with n first, name is second and not
    // third.
    EXPECT_EQ(g.ColumnPosition(2), 2);
    // The view counts columns from 0, so this is column 1, the id, still hidden after the move.
    EXPECT_TRUE(g.View()->isColumnHidden(0));
    g.SetFitLastColumn(true);
    EXPECT_TRUE(g.View()->horizontalHeader()->stretchLastSection());
    EXPECT_THROW(g.Column(4), std::out_of_range);
}

}  // namespace

// Record grids over a small database: lazy filling, refreshing after changes, finding rows,
// collecting IDs, cell values, colour rules and group rows.
#include "grid_fixture.h"

#include "data/condition_builders.h"
#include "engine/model/rule_sets.h"

#include <QDir>
#include <QTableView>

#include <gtest/gtest.h>

using namespace gridtest;
using draw::RGB;

namespace {

constexpr int16_t kAbove = 1, kBelow = 2;  // field above or below the value

// A colour rule "field op constant" stored as the style keeps it.
void AddRule(QString& style, int32_t column, int r, int32_t field, int16_t op, const QString& value,
             int32_t back, int32_t fore)
{
    const QString base = QStringLiteral("cr_%1_").arg(column);
    SetPar(style, base + "n", QString::number(r + 1));
    SetPar(style, base + "rule" + QString::number(r),
           ConditionsToString(ListOfForm(kForm, {Cond(field, op, "1" + value)})));
    SetPar(style, base + "cola" + QString::number(r), QString::number(back));
    SetPar(style, base + "colb" + QString::number(r), QString::number(fore));
}

class RecordGridTest : public GridDbTest {
protected:
    // n records named "r0".. with amounts 0.., applied under the style and filled.
    std::vector<int32_t> FillWith(int n, const QString& style, bool refresh = true)
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(Rec(QStringLiteral("r%1").arg(i), QString::number(i)));
        tsSet(grid(), style);
        FillGridAllGroups(grid(), ids, int32_t(ids.size()), refresh);
        return ids;
    }
    int State(int position) { return grid().StoreValue(grid().RowAt(position).storeRow, 1).toInt(); }
};

TEST_F(RecordGridTest, AFillWritesIdsOnlyAndRowsFillAsTheyComeIntoView)
{
    const std::vector<int32_t> ids = FillWith(200, StyleOf({kName, kAmount}), false);
    ui::Grid& g = grid();
    EXPECT_EQ(g.RowCount(), 200);
    EXPECT_EQ(GetRecordIdAtPosition(g, 1), ids[0]);
    EXPECT_EQ(g.CellText(1, 5), "");  // not filled yet
    FillVisibleGridRows(g, true);
    const int bottom = g.BottomVisiblePosition();
    ASSERT_GT(bottom, 3);
    ASSERT_LT(bottom, 100);
    for (int p = 1; p <= bottom; ++p)
        EXPECT_EQ(State(p), kRowFilled) << p;
    EXPECT_EQ(State(bottom + 1), kRowUnfilled);
    EXPECT_EQ(CellTexts(1), (QStringList{"r0", "0"}));
    // Scrolling fills exactly the rows that come into view.
    g.Scroll = [&] { FillVisibleGridRows(g, false); };
    uitest::ScrollGridTo(g, 150);
    EXPECT_EQ(State(150), kRowFilled);
    EXPECT_EQ(g.CellText(150, 5), "r149");
    EXPECT_EQ(State(149), kRowUnfilled);
    EXPECT_EQ(State(120), kRowUnfilled);
}

TEST_F(RecordGridTest, AFillShowsTheGivenOrder)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 6; ++i)
        ids.push_back(Rec(QStringLiteral("r%1").arg(i)));
    tsSet(grid(), StyleOf({kName}));
    FillGridWithGroups(grid(), ids, 2, {5, 2}, true);
    ASSERT_EQ(grid().RowCount(), 2);
    EXPECT_EQ(GetRecordIdAtPosition(grid(), 1), ids[5]);
    EXPECT_EQ(GetRecordIdAtPosition(grid(), 2), ids[2]);
    EXPECT_EQ(grid().CellText(2, 5), "r2");
}

TEST_F(RecordGridTest, TheHeaderHidesWithoutRowsWhenTheStyleSaysSo)
{
    tsSet(grid(), StyleOf({kName}, Pars({{"ts_header_hide", "1"}})));
    FillGridAllGroups(grid(), {}, 0, true);
    EXPECT_EQ(grid().RowCount(), 0);
    EXPECT_EQ(grid().HeaderRows(), 0);
    AddGridRowForRecord(grid(), Rec("new"));
    EXPECT_EQ(grid().HeaderRows(), 1);
    EXPECT_TRUE(RemoveGridRowByRecordId(grid(), GetRecordIdAtPosition(grid(), 1)));
    EXPECT_EQ(grid().HeaderRows(), 0);
    EXPECT_FALSE(RemoveGridRowByRecordId(grid(), 12345));
}

TEST_F(RecordGridTest, RecordsThatCannotBeShownLoseTheirRows)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(Rec(QStringLiteral("r%1").arg(i)));
    ids[0] = 90000;  // no such record
    ids[3] = 90001;
    tsSet(grid(), StyleOf({kName}));
    FillGridAllGroups(grid(), ids, 5, true);
    ui::Grid& g = grid();
    // At position 1 the row stays but takes no room; further down it is hidden.
    EXPECT_EQ(g.RowHeight(g.IndexAt(1)), 0);
    EXPECT_FALSE(g.RowHidden(g.IndexAt(1)));
    EXPECT_TRUE(g.RowHidden(g.IndexAt(4)));
    EXPECT_EQ(State(1), kRowUnavailable);
    EXPECT_EQ(State(4), kRowUnavailable);
    EXPECT_EQ(g.View()->model()->rowCount(), 3);
    EXPECT_EQ(State(5), kRowFilled);  // brought into view by the hidden ones
    // Invalidating marks every row unfilled; hidden rows stay hidden.
    InvalidateGridRows(g);
    EXPECT_TRUE(g.RowHidden(g.IndexAt(4)));
    EXPECT_EQ(State(2), kRowFilled);  // filled again at once: on view
}

// A folder of which most records cannot be shown: the user sees a full page of the others,
// in the folder's order, and the next ones after scrolling.
TEST_F(RecordGridTest, AFolderOfMostlyUnavailableRecordsShowsFullPagesOfTheOthers)
{
    std::vector<int32_t> ids;
    QStringList available;
    for (int i = 0; i < 400; ++i) {
        if (i % 10 == 3) {
            ids.push_back(Rec(QStringLiteral("r%1").arg(i)));
            available << QStringLiteral("r%1").arg(i);
        } else {
            ids.push_back(900000 + i);  // no such record
        }
    }
    tsSet(grid(), StyleOf({kName}));
    ui::Grid& g = grid();
    g.Scroll = [&] { FillVisibleGridRows(g, false); };
    FillGridAllGroups(g, ids, int32_t(ids.size()), true);
    const int name = g.ColumnNumber(QString::number(kName));
    ASSERT_GT(name, 0);
    QTableView* view = g.View();
    // The names in the rows the view shows, top to bottom; rows that take no room left out.
    const auto onView = [&] {
        QStringList names;
        const int first = view->rowAt(0);
        int last = view->rowAt(view->viewport()->height() - 1);
        if (last < 0)
            last = view->model()->rowCount() - 1;
        for (int r = first; r >= 0 && r <= last; ++r)
            if (view->rowHeight(r) > 1)
                names << view->model()->index(r, name - 1).data().toString();
        return names;
    };
    const QStringList page = onView();
    ASSERT_GT(page.size(), 5);
    EXPECT_EQ(page, available.mid(0, page.size()));
    // The unavailable rows down to the page's last one have left the view (the first one
    // only takes no room); the rows further down were not looked at yet.
    const int lastShown =
        g.PositionOfIndex(FindGridRowByRecordId(g, ids[size_t(10 * (page.size() - 1) + 3)]));
    for (int p = 2; p <= lastShown; ++p)
        EXPECT_EQ(g.RowHidden(g.IndexAt(p)), (p - 1) % 10 != 3) << p;
    EXPECT_EQ(State(lastShown + 30), kRowUnfilled);
    uitest::ScrollGridTo(g, g.PositionOfIndex(FindGridRowByRecordId(g, ids[10 * page.size() + 3])));
    const QStringList next = onView();
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(next, available.mid(page.size(), next.size()));
}

TEST_F(RecordGridTest, FindingARowUsesThePositionCache)
{
    const std::vector<int32_t> ids = FillWith(6, StyleOf({kName}));
    ui::Grid& g = grid();
    RecordGridRowsState& s = RecordGridRows();
    EXPECT_EQ(FindGridRowByRecordId(g, ids[2]), g.IndexAt(3));
    EXPECT_EQ(s.PositionCache, 3);
    EXPECT_EQ(FindGridRowByRecordId(g, ids[3]), g.IndexAt(4));  // next to the one before
    EXPECT_EQ(s.PositionCache, 4);
    EXPECT_EQ(FindGridRowByRecordId(g, 99999), 0);
    EXPECT_EQ(s.PositionCache, -1);
    EXPECT_EQ(FindGridRowByRecordId(g, 0), 0);
    EXPECT_EQ(FindGridRowByRecordId(g, ids[5]), g.IndexAt(6));
    SelectGridRowByRecordId(g, ids[1]);
    EXPECT_EQ(GetGridCurrentRecordId(g), ids[1]);
    EXPECT_TRUE(GridItemExists(g, g.IndexAt(2)));
    EXPECT_FALSE(GridItemExists(g, 777));
    EXPECT_TRUE(GridColumnExists(g, "-200"));
    EXPECT_FALSE(GridColumnExists(g, "42"));
}

TEST_F(RecordGridTest, ChangedFieldsRefreshTheirCellsAndTheCellsComputedFromThem)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(Rec(QStringLiteral("r%1").arg(i), QString::number(i)));
    ui::Grid& g = grid();
    tsSet(g, StyleOf({kName, kAmount, kKind, -2}));
    FillGridAllGroups(g, ids, 3, true);
    const int index = g.IndexAt(2);
    const int title = g.ColumnNumber("-2");
    // The cell of field 4 was computed from field 2 of the row's own record.
    g.SetStoreValue(index - 1, 2, "&2:4&");
    g.SetStoreValue(index - 1, title - 1, "stale");
    RecordData r;
    neLoadZqRec(ids[1], r, false, false);
    PutFieldData(r, kAmount, "77", -2);
    PutFieldData(r, kKind, "k", -2);
    PutFieldData(r, kName, "renamed", -2);
    struct Case {
        int32_t changed;
        QStringList cells;  // name, amount, kind, title
    } cases[] = {
        {kSecret, {"r1", "1", "", "stale"}},       // no column shows it: nothing
        {kName, {"renamed", "1", "", "renamed"}},  // the title field also refreshes the title column
        {kAmount, {"renamed", "77", "k", "renamed"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(UpdateGridRowsOfRecord(g, r, c.changed));
        EXPECT_EQ(CellTexts(2), c.cells) << c.changed;
    }
    PutFieldData(r, kName, "again", -2);
    EXPECT_TRUE(UpdateGridRowsOfRecord(g, r, -1));
    EXPECT_EQ(CellTexts(2).first(), "again");
    RecordData stranger;
    stranger.ID = 5555;
    EXPECT_FALSE(UpdateGridRowsOfRecord(g, stranger, kName));
}

TEST_F(RecordGridTest, ACellShowingAnotherRecordsValueFollowsThatRecord)
{
    const std::vector<int32_t> ids = FillWith(3, StyleOf({kName, kAmount}));
    ui::Grid& g = grid();
    const int32_t other = Rec("other");
    g.SetStoreValue(g.IndexAt(1) - 1, 2, QStringLiteral("*%1:1*").arg(other));
    g.SetStoreValue(g.IndexAt(1) - 1, 4, "stale");
    g.SetStoreValue(g.IndexAt(2) - 1, 4, "untouched");
    UpdateGridRowsOfRecordGroup(g, other);
    EXPECT_EQ(g.CellText(1, 5), "r0");
    EXPECT_EQ(g.CellText(2, 5), "untouched");
}

TEST_F(RecordGridTest, CollectingIdsOfSelectedAndAllRows)
{
    std::vector<int32_t> ids = FillWith(45, StyleOf({kName}));
    ui::Grid& g = grid();
    g.SetSelectionMode(ui::sgSelectMultiRows);
    g.AddSelectedRange(1, 40);
    int32_t count = 0;
    std::vector<int32_t> got;
    GetSelectedRecordIds(g, count, got, false);
    EXPECT_EQ(count, 40);
    EXPECT_GE(int(got.size()), 40);
    EXPECT_EQ(got[39], ids[39]);
    EXPECT_EQ(CountSelectedGridRows(g), 40);
    GetAllGridRecordIds(g, count, got, false);
    EXPECT_EQ(count, 45);
    EXPECT_EQ(got[44], ids[44]);
    // Records the user may not reach are left out when asked.
    LogInUser(1, 1, 0);
    GetAllGridRecordIds(g, count, got, true);
    EXPECT_EQ(count, 0);
}

TEST_F(RecordGridTest, GroupRowsInASelectionCountButGiveNoIds)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(Rec(QStringLiteral("r%1").arg(i), "1", i < 2 ? "a" : "b"));
    tsSet(grid(), StyleOf({kName, kKind}, Pars({{"ts_group_id0", "4"}})));
    FillGridAllGroups(grid(), ids, 4, true);
    ui::Grid& g = grid();
    g.SetSelectionMode(ui::sgSelectMultiRows);
    g.AddSelectedRange(1, g.PositionCount() - 1);
    int32_t count = 0;
    std::vector<int32_t> got;
    GetSelectedRecordIds(g, count, got, false);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(CountSelectedGridRows(g), g.RowCount());
    EXPECT_GT(g.RowCount(), 4);
    g.SetCurrentRow(g.IndexAt(1));  // a group header
    EXPECT_EQ(GetGridCurrentRecordId(g), 0);
}

TEST_F(RecordGridTest, CellsOfOtherFormsPasswordsAndNumbers)
{
    const int32_t mine = NewRecord(folder_, {{kName, "mine"}, {kSecret, "abc"}, {kAmount, "1234.5"}});
    const int32_t theirs = NewRecord(folder_, {{kName, "theirs"}, {kSecret, "xy"}}, kOtherForm);
    QString style = StyleOf({kName, kSecret, -7, kAmount});
    SetPar(style, "ts_group_id0", "0");
    tsSet(grid(), style);
    FillGridAllGroups(grid(), {mine, theirs}, 2, true);
    EXPECT_EQ(CellTexts(1), (QStringList{"mine", "***", QString::number(mine), "1234.5"}));
    // Another form's record: its field columns stay empty, special columns are filled.
    EXPECT_EQ(CellTexts(2), (QStringList{"", "", QString::number(theirs), ""}));
    // In a numeric column the plain value is used; a password's cell still shows marks.
    const int secret = grid().ColumnNumber("3");
    grid().EditColumn(secret, [](ui::GridColumn& c) { c.DataType = ui::sgtDouble; });
    InvalidateGridRows(grid());
    EXPECT_EQ(grid().StoreValue(grid().RowAt(1).storeRow, secret - 1).toString(), "abc");
    EXPECT_EQ(grid().CellText(1, secret), "***");
}

TEST_F(RecordGridTest, ColourRulesFirstMatchWinsAndColoursGoWhenNoneMatches)
{
    QString style = StyleOf({kName, kAmount});
    AddRule(style, kAmount, 0, kAmount, kAbove, "10", int32_t(RGB(255, 0, 0)), 0);
    AddRule(style, kAmount, 1, kAmount, kAbove, "5", int32_t(RGB(0, 255, 0)), 0);
    AddRule(style, kName, 0, kAmount, kAbove, "100", -1, int32_t(RGB(0, 0, 255)));
    const int32_t both = Rec("both", "20"), second = Rec("second", "7"), none = Rec("none", "1"),
                  foreOnly = Rec("fore", "500");
    tsSet(grid(), style);
    EXPECT_EQ(GridHasNoColourRules(grid()), 0);
    FillGridAllGroups(grid(), {both, second, none, foreOnly}, 4, true);
    ui::Grid& g = grid();
    const int amount = g.ColumnNumber("2") - 1, name = g.ColumnNumber("1") - 1;
    struct Case {
        int position, cell;
        bool look;
        ui::Color back, fore;
    } cases[] = {
        {1, amount, true, RGB(255, 0, 0), 0},
        {2, amount, true, RGB(0, 255, 0), 0},
        {3, amount, true, RGB(255, 255, 255), 0},            // rules, none holds: the column's colours
        {4, name, true, draw::CLR_INVALID, RGB(0, 0, 255)},  // both written as stored
    };
    for (const Case& c : cases) {
        const ui::GridCellLook* look = g.CellLook(g.RowAt(c.position).storeRow, c.cell);
        ASSERT_EQ(look != nullptr, c.look) << c.position;
        if (!look)
            continue;
        EXPECT_EQ(look->BackColor, c.back) << c.position;
        EXPECT_EQ(look->ForeColor, c.fore) << c.position;
    }
    // After an edit the record meets no rule: the cell takes the column's own colours.
    RecordData r;
    neLoadZqRec(both, r, false, false);
    PutFieldData(r, kAmount, "2", -2);
    UpdateGridRowsOfRecord(g, r, kAmount);
    const ui::GridCellLook* look = g.CellLook(g.RowAt(1).storeRow, amount);
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->BackColor, g.Column(amount + 1).Style.BackColor);
}

TEST_F(RecordGridTest, RulesArePreparedOncePerStyleText)
{
    QString style = StyleOf({kAmount});
    AddRule(style, kAmount, 0, kAmount, kAbove, "10", 255, 0);
    RecordData r;
    r.ID = 1;
    r.FormID = kForm;
    PutFieldData(r, kAmount, "50", -2);
    int32_t back = 0, fore = 0;
    int16_t count = 0;
    MatchColourRule(r, style, kAmount, back, fore, count);
    EXPECT_EQ(back, 255);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(ColourRules().Entries.size(), 1u);
    MatchColourRule(r, style, kName, back, fore, count);
    EXPECT_EQ(back, -1);
    EXPECT_EQ(SortedIdSetFind(ColourRules().NoRules, kName, false), 1);
    // Another text, even one key more, starts again.
    QString changed = style;
    AddRule(changed, kAmount, 0, kAmount, kAbove, "60", 99, 0);
    MatchColourRule(r, changed, kAmount, back, fore, count);
    EXPECT_EQ(back, -1);
    EXPECT_EQ(ColourRules().StyleText, changed);
    // A rule whose conditions cannot be prepared never applies; the next one still does.
    QString broken = StyleOf({kAmount});
    AddRule(broken, kAmount, 0, kAmount, kAbove, "10", 1, 1);
    AddRule(broken, kAmount, 1, kAmount, kAbove, "10", 2, 2);
    SetPar(broken, "cr_2_rule0",
           ConditionsToString(ListOfForm(kForm, {Cond(kAmount, kAbove, "110", Pars({{"br_o", "1"}}))})));
    MatchColourRule(r, broken, kAmount, back, fore, count);
    EXPECT_EQ(back, 2);
}

TEST_F(RecordGridTest, GroupsWithCaptionsCalculationsAndWidening)
{
    std::vector<int32_t> ids;
    const char* kinds[] = {"a", "a", "b"};
    const char* amounts[] = {"5", "7", "100"};
    for (int i = 0; i < 3; ++i)
        ids.push_back(Rec(QStringLiteral("r%1").arg(i), amounts[i], kinds[i]));
    // Grouped by a field no column shows, with a title holding a quote and no footer.
    const QString style = StyleOf({kName, kAmount}, Pars({{"ts_group_id0", "4"},
                                                          {"ts_gr_no_footer0", "1"},
                                                          {"ts_grcalc0f0", "2"},
                                                          {"ts_grcalc0o0", "0"},
                                                          {"ts_grcalc0t0", "Sum's:"},
                                                          {"ts_grcalc0f1", "2"},
                                                          {"ts_grcalc0o1", "2"},
                                                          {"ts_grcalc0t1", "n"}}));
    tsSet(grid(), style);
    const double width = grid().Column(4).Width;
    FillGridAllGroups(grid(), ids, 3, false);  // the totals count rows never on view too
    ui::Grid& g = grid();
    const int kindColumn = g.ColumnNumber("4");
    ASSERT_GT(kindColumn, 0);
    EXPECT_TRUE(g.Column(kindColumn).Hidden);
    EXPECT_EQ(g.Column(kindColumn).Caption, "Kind");
    EXPECT_EQ(g.Column(g.ColumnNumber("2")).DataType, ui::sgtDouble);
    ASSERT_EQ(g.RowCount(), 5);  // two headers, three records, no footers
    EXPECT_EQ(g.GroupCaption(g.IndexAt(1)), "Kind: a,  Sum's:12 n2");
    EXPECT_EQ(g.GroupCaption(g.IndexAt(4)), "Kind: b,  Sum's:100 n1");
    EXPECT_EQ(g.Column(4).Width, width + 150);  // ten pixels for the one level
    FillGridAllGroups(g, ids, 3, true);
    EXPECT_EQ(g.Column(4).Width, width + 150);  // once per applied style
    EXPECT_EQ(g.NamedStyle("GroupHeader").BackColor, RGB(230, 230, 230));
    EXPECT_TRUE(g.NamedStyle("GroupHeader").Font.bold());
    EXPECT_EQ(g.NamedStyle("GroupFooter").BackColor, RGB(255, 255, 220));
    EXPECT_FALSE(g.NamedStyle("GroupFooter").Font.bold());
    // Two levels widen by twenty pixels; with footers the results go to the footer.
    tsSet(g, StyleOf({kName, kAmount, kKind}, Pars({{"ts_group_id0", "4"},
                                                    {"ts_group_id1", "1"},
                                                    {"ts_collapse", "1"},
                                                    {"ts_grcalc1f0", "2"},
                                                    {"ts_grcalc1o0", "4"},
                                                    {"ts_grcalc1t0", "max"}})));
    FillGridAllGroups(g, ids, 3, true);
    EXPECT_EQ(g.Column(4).Width, width + 300);
    EXPECT_FALSE(g.GroupExpanded(g.IndexAt(1)));
    g.CollapseAllGroups(false);
    const int footer = g.IndexAt(4);  // header a, header r0, r0, footer r0
    EXPECT_EQ(g.RowAt(4).kind, ui::sgGroupFooterRow);
    EXPECT_EQ(g.GroupCaption(footer), "  max5");
}

// The cells a grouped fill computes for every row hold what the user would see of each
// record wherever its current values are: in the file, in the packed images, or in the
// record cache with a change not saved yet. A record the user may not see and a missing
// one give empty cells.
TEST_F(RecordGridTest, GroupingCellsHoldWhatTheUserSeesOfEachRecord)
{
    enum Source { kFile, kImages, kChangedInCache };
    for (const Source source : {kFile, kImages, kChangedInCache}) {
        SCOPED_TRACE(int(source));
        LogInUser(20, 2, 2);
        const std::vector<int32_t> ids{
            Rec("r0", "5", "a"), Rec("r1", "7", "a"),
            NewRecord(folder_, {{kName, "h"}, {kAmount, "100"}, {kKind, "b"}, {kFieldOwnLevels, "1"}}, kForm),
            Rec("r3", "1", "c"), 99999};
        RecordData held;
        if (source == kImages) {
            for (int32_t id : ids) {
                RecordData r;
                neLoadZqRec(id, r, false, false);
            }
        }
        if (source == kChangedInCache) {
            neLoadZqRec(ids[3], held, false, true);
            RecordCacheGet(held, SplashHost());
            PutFieldData(held, kKind, "z", -2);
            PutFieldData(held, kAmount, "40", -2);
        }
        tsSet(grid(), StyleOf({kName, kAmount}, Pars({{"ts_group_id0", "4"},
                                                      {"ts_gr_no_footer0", "1"},
                                                      {"ts_grcalc0f0", "2"},
                                                      {"ts_grcalc0o0", "0"},
                                                      {"ts_grcalc0t0", "Sum:"}})));
        FillGridAllGroups(grid(), ids, int32_t(ids.size()), false);
        ui::Grid& g = grid();
        const int kind = g.ColumnNumber("4") - 1;
        ASSERT_GE(kind, 0);
        const QString changed = source == kChangedInCache ? "z" : "c";
        const QStringList kinds{"a", "a", "", changed, ""};
        for (int r = 0; r < 5; ++r)
            EXPECT_EQ(g.StoreValue(r, kind).toString().toStdString(), kinds[r].toStdString()) << "row " << r;
        EXPECT_EQ(g.GroupCaption(g.IndexAt(1)), "Kind: a,  Sum:12");
        const QString last = source == kChangedInCache ? "Kind: z,  Sum:40" : "Kind: c,  Sum:1";
        EXPECT_EQ(g.GroupCaption(g.IndexAt(6)), last);
        if (source == kChangedInCache)
            RecordCacheRelease(held, false, true);
        Model().UserIndexNow = -1;
    }
}

// A grouped fill keeps what it read of the file for the next fill; whatever happened to a
// record between two fills, the next one shows it as the user would see it now.
TEST_F(RecordGridTest, TheNextGroupedFillShowsEachRecordAsItIsNow)
{
    enum Change { kNone, kSaved, kWrittenToFile, kRolledBack, kDeleted, kHeldChanged, kHiddenFromNewUser };
    struct Case {
        Change change;
        const char* kinds;  // the kind cell of each row after the change
        const char* group;  // a group caption there is after the change
        const char* gone;   // one there is no more
    };
    const Case cases[] = {
        {kNone, "a a b c", "Kind: c,  Sum:1", "Kind: z,  Sum:1"},
        {kSaved, "a a b z", "Kind: z,  Sum:1", "Kind: c,  Sum:1"},
        {kWrittenToFile, "a a b z", "Kind: z,  Sum:1", "Kind: c,  Sum:1"},
        {kRolledBack, "a a b c", "Kind: c,  Sum:1", "Kind: z,  Sum:1"},
        {kDeleted, "a a b -", "Kind: b,  Sum:100", "Kind: c,  Sum:1"},
        {kHeldChanged, "a a b z", "Kind: z,  Sum:40", "Kind: c,  Sum:1"},
        {kHiddenFromNewUser, "a a - c", "Kind: c,  Sum:1", "Kind: b,  Sum:100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.change));
        const std::vector<int32_t> ids{
            Rec("r0", "5", "a"), Rec("r1", "7", "a"),
            NewRecord(folder_, {{kName, "h"}, {kAmount, "100"}, {kKind, "b"}, {kFieldOwnLevels, "1"}}, kForm),
            Rec("r3", "1", "c")};
        tsSet(grid(), StyleOf({kName, kAmount}, Pars({{"ts_group_id0", "4"},
                                                      {"ts_gr_no_footer0", "1"},
                                                      {"ts_grcalc0f0", "2"},
                                                      {"ts_grcalc0o0", "0"},
                                                      {"ts_grcalc0t0", "Sum:"}})));
        ui::Grid& g = grid();
        const auto fill = [&]() {
            FillGridAllGroups(g, ids, int32_t(ids.size()), false);
            const int kind = g.ColumnNumber("4") - 1;
            QStringList kinds;
            for (int r = 0; r < int(ids.size()); ++r) {
                const QString k = g.StoreValue(r, kind).toString();
                kinds << (k.isEmpty() ? QStringLiteral("-") : k);
            }
            return kinds.join(' ').toStdString();
        };
        ASSERT_EQ(fill(), "a a b c");
        RecordData r;
        RecordData held;
        switch (c.change) {
        case kNone:
            break;
        case kSaved:
            neLoadZqRec(ids[3], r, false, true);
            PutFieldData(r, kKind, "z", -2);
            ASSERT_TRUE(SaveRecEl(r, -1));
            break;
        case kWrittenToFile:
            neLoadZqRec(ids[3], r, false, true);
            PutFieldData(r, kKind, "z", -2);
            // Past the packed images, as an import writes.
            ResetRecordStore();
            WriteRecordBody(r);
            break;
        case kRolledBack: {
            StorageBatch batch;
            neLoadZqRec(ids[3], r, false, true);
            PutFieldData(r, kKind, "z", -2);
            ResetRecordStore();
            WriteRecordBody(r);
            EXPECT_EQ(fill(), "a a b z");
            break;
        }
        case kDeleted:
            ASSERT_TRUE(ffDeleteEl(ids[3]));
            break;
        case kHeldChanged:
            neLoadZqRec(ids[3], held, false, true);
            RecordCacheGet(held, SplashHost());
            PutFieldData(held, kKind, "z", -2);
            PutFieldData(held, kAmount, "40", -2);
            break;
        case kHiddenFromNewUser:
            LogInUser(20, 2, 2);
            break;
        }
        EXPECT_EQ(fill(), c.kinds);
        QStringList captions;
        for (int p = 1; p <= g.PositionCount(); ++p)
            if (g.RowAt(p).kind == ui::sgGroupHeaderRow)
                captions << g.GroupCaption(g.IndexAt(p));
        EXPECT_TRUE(captions.contains(c.group)) << captions.join('|').toStdString();
        EXPECT_FALSE(captions.contains(c.gone)) << captions.join('|').toStdString();
        if (c.change == kHeldChanged)
            RecordCacheRelease(held, false, true);
        Model().UserIndexNow = -1;
    }
}

TEST_F(RecordGridTest, AnUngroupedFillLoadsNoRecord)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(Rec(QStringLiteral("r%1").arg(i)));
    tsSet(grid(), StyleOf({kName}, Pars({{"ts_group_id0", "0"}})));
    const int columns = grid().ColumnCount();
    FillGridAllGroups(grid(), ids, 3, false);
    EXPECT_EQ(grid().GroupCount(), 0);
    EXPECT_EQ(grid().ColumnCount(), columns);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(State(p), kRowUnfilled);
    EXPECT_TRUE(grid().StoreValue(0, 4).isNull());
}

// A style without selection colours of its own draws the selected row in the system's
// highlight colours; colours it names are drawn as they stand. Either way the row's text shows.
TEST_F(RecordGridTest, TheSelectedRowShowsItsTextWhateverColoursTheStyleNames)
{
    const QPalette palette = grid().View()->palette();
    const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> selection;  // keys set
        QColor back;
    } cases[] = {
        {"no selection colours", {}, highlight},
        {"empty selection colours", {{"ts_sel_colb", ""}, {"ts_sel_colf", ""}}, highlight},
        {"only a text colour", {{"ts_sel_colf", "255"}}, highlight},
        {"both colours", {{"ts_sel_colb", "6553600"}, {"ts_sel_colf", "65535"}}, QColor(0, 0, 100)},
    };
    std::vector<int32_t> ids;
    for (const char* name : {"Ann", "Bob", "Cy"})
        ids.push_back(Rec(QString::fromLatin1(name)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The style's own keys, without the selection colours that InitTableStyle writes.
        const QString full = StyleOf({kName});
        QStringList names, values;
        int count = 0;
        SplitPars(full, names, values, count);
        QString style;
        for (int i = 0; i < count; ++i)
            if (!names[i].startsWith(QStringLiteral("ts_sel_col")))
                SetPar(style, names[i], values[i]);
        for (const auto& [key, value] : c.selection)
            SetPar(style, QString::fromLatin1(key), QString::fromLatin1(value));
        tsSet(grid(), style);
        FillGridAllGroups(grid(), ids, int32_t(ids.size()), true);
        const int position = grid().HeaderRows() + 1;
        grid().SelectRow(grid().IndexAt(position));
        uitest::Pump();
        QTableView* view = grid().View();
        const QRect cell = view->visualRect(view->model()->index(
            grid().ViewRowOfPosition(position), grid().ColumnNumber(QString::number(kName)) - 1));
        ASSERT_TRUE(cell.isValid());
        const QImage shot = view->viewport()->grab().toImage();
        const double ratio = shot.devicePixelRatio();
        const QRect inShot(QPoint(int(cell.left() * ratio), int(cell.top() * ratio)),
                           QPoint(int(cell.right() * ratio), int(cell.bottom() * ratio)));
        // The cell's right end holds no text: the row's back colour.
        const QColor back = shot.pixelColor(inShot.right() - 3, inShot.center().y());
        EXPECT_EQ(back, c.back);
        // Its text is drawn in a colour other than the back.
        bool text = false;
        for (int x = inShot.left() + 2; x < inShot.left() + inShot.width() / 2 && !text; ++x)
            for (int y = inShot.top() + 2; y < inShot.bottom() - 2 && !text; ++y)
                text = shot.pixelColor(x, y) != back;
        EXPECT_TRUE(text);
        shot.copy(inShot).save(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/grid_selection_%1.png").arg(&c - cases));
    }
}

TEST_F(RecordGridTest, AGroupedColouredGridLooksRight)
{
    const char* names[] = {"Apples", "Pears", "Plums", "Carrots", "Leeks", "Onions", "Basil"};
    const char* kinds[] = {"Fruit", "Fruit", "Fruit", "Vegetable", "Vegetable", "Vegetable", "Herb"};
    const char* amounts[] = {"12", "3", "25", "8", "30", "2", "1"};
    std::vector<int32_t> ids;
    for (int i = 0; i < 7; ++i)
        ids.push_back(Rec(names[i], amounts[i], kinds[i]));
    QString style = StyleOf({kName, kAmount, kKind}, Pars({{"ts_group_id0", "4"},
                                                           {"ts_grcalc0f0", "2"},
                                                           {"ts_grcalc0o0", "0"},
                                                           {"ts_grcalc0t0", "Total:"},
                                                           {"ts_sel_gradient", "1"},
                                                           {"ts_col_width1", "2500"},
                                                           {"ts_col_width2", "1200"},
                                                           {"ts_col_align2", "1"}}));
    AddRule(style, kAmount, 0, kAmount, kAbove, "20", int32_t(RGB(255, 150, 150)), int32_t(RGB(120, 0, 0)));
    AddRule(style, kAmount, 1, kAmount, kBelow, "5", int32_t(RGB(255, 255, 150)), 0);
    tsSet(grid(), style);
    FillGridAllGroups(grid(), ids, 7, true);
    grid().SelectRow(grid().IndexAt(3));
    uitest::Pump();
    const QString path =
        uitest::CaptureTo(grid().View(), QStringLiteral(ZYM_TEST_OUTPUT_DIR "/grouped_grid.png"));
    EXPECT_FALSE(path.isEmpty());
    EXPECT_EQ(grid().RowCount(), 13);
}

}  // namespace

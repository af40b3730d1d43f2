// Table styles: their keys and defaults, the list of the database, column clean-up, look-ups,
// copying, saving column widths back, and applying a style to a grid.
#include "grid_fixture.h"

#include <QTableView>

#include <gtest/gtest.h>

using namespace gridtest;
using draw::RGB;

namespace {

// Gives the column ids in stored order. The loop trusts ts_col_n, so a count larger than the ids
// held would add an empty string for each missing one; tests with a damaged count therefore call
// this only after the clean-up.
QStringList Columns(const QString& style)
{
    QStringList out;
    for (int i = 0; i < GetParLong(style, "ts_col_n"); ++i)
        out << GetPar(style, ColumnKey("ts_col_id", i));
    return out;
}

class TableStyleTest : public GridDbTest {};

// The style type decides the starting columns: the form style and the plain list begin with -3 and
// -2, and the search results add -5 and -6 behind them.
TEST_F(TableStyleTest, NewStylesHaveTheirTypesColumnsAndDefaults)
{
    struct Case {
        int16_t type;
        QStringList columns;
    } cases[] = {
        {kTableStyleOfForm, {"-3", "-2"}},
        {kTableStylePlainList, {"-3", "-2"}},
        {kTableStyleSearchResults, {"-3", "-2", "-5", "-6"}},
    };
    for (const Case& c : cases) {
        QString style;
        InitTableStyle(style, kForm, 12, c.type, "X");
        EXPECT_EQ(Columns(style), c.columns) << c.type;
        // A width is stored under the column's id and not under its place in the list, so the key
        // for the column -3 is "ts_col_width-3". That is why columns can change order without
        // their widths being moved.
        for (const QString& id : c.columns)
            EXPECT_EQ(GetParLong(style, "ts_col_width" + id), id == "-3" ? 500 : 1500) << id.toStdString();
    }
    QString style;
    // The name passed in is not kept here: both the return value and the stored ts_name are text
    // 12/2.
    EXPECT_EQ(InitTableStyle(style, kForm, 1, 1, "N-N-M"), GetText(12, 2));
    EXPECT_EQ(GetPar(style, "ts_name"), GetText(12, 2));
    EXPECT_EQ(GetParLong(style, "ts_header_colf"), int32_t(RGB(0, 0, 255)));
}

// The clean-up checks each id against the fields of form 7. Ids such as -3 and -41 are special
// columns and stay although no field has them, while 99 belongs to no field and goes. The order of
// the remaining ids is kept.
TEST_F(TableStyleTest, CleaningDropsFieldsTheFormLost)
{
    // The last two rows differ on purpose: a list that loses all its columns gets the default pair
    // back, but a list that was empty from the start is left empty.
    struct Case {
        QStringList before, after;
    } cases[] = {
        {{"-3", "1", "99", "2"}, {"-3", "1", "2"}},
        {{"99", "98"}, {"-3", "-2"}},  // all gone: the two default columns
        {{"-3", "-41", "1"}, {"-3", "-41", "1"}},
        {{}, {}},  // none stays none
    };
    for (const Case& c : cases) {
        // The count is written first and the ids follow under ts_col_id0, ts_col_id1 and so on, so
        // the count and the stored ids agree in these cases.
        QString style = Pars({{"ts_form_id", "7"}, {"ts_col_n", QString::number(c.before.size())}});
        for (int i = 0; i < c.before.size(); ++i)
            SetPar(style, ColumnKey("ts_col_id", i), c.before[i]);
        CleanTableStyleColumns(style);
        EXPECT_EQ(Columns(style), c.after) << c.before.join(",").toStdString();
    }
}

// A count of columns far beyond what the string holds, as a damaged file may give it: the
// cleaning and the grid take the columns stored and end at once (they counted to the number).
TEST_F(TableStyleTest, ACountBeyondTheStoredColumnsTakesTheColumnsStored)
{
    // Three ids are stored under both counts. The huge count shows that the loops end early, the 5
    // that a small excess adds no empty columns.
    for (const char* count : {"2000000000", "5"}) {
        QString style = Pars({{"ts_form_id", "7"}, {"ts_col_n", QLatin1String(count)}});
        SetPar(style, ColumnKey("ts_col_id", 0), "-3");
        SetPar(style, ColumnKey("ts_col_id", 1), "1");
        SetPar(style, ColumnKey("ts_col_id", 2), "2");
        // This copy is taken before the clean-up corrects the style, so tsSet below has to cope
        // with the wrong count by itself.
        QString shown = style;
        CleanTableStyleColumns(style);
        EXPECT_EQ(Columns(style), QStringList({"-3", "1", "2"})) << count;
        tsSet(grid(), shown);
        // Column "2" is the last id stored. Its number being equal to the column count proves that
        // it was built and that nothing was built after it.
        EXPECT_EQ(grid().ColumnNumber("2"), grid().ColumnCount()) << count;
    }
}

TEST_F(TableStyleTest, TheListRefusesAStyleBeyondItsSlots)
{
    DatabaseDef& db = Model().DatabaseNow;
    // The stored list holds its count and the slots 0..count, so 256 styles fill it.
    db.TableStyleCount = 254;
    // The counter holds the last id given out and is raised before use: from 3000 the two styles
    // added below get 3001 and 3002, and the counter then stands at 3002.
    db.NextTableStyleID = 3000;
    EXPECT_TRUE(AddTableStyle(kForm, "a"));
    EXPECT_EQ(db.TableStyleCount, 255);
    EXPECT_TRUE(AddTableStyle(kForm, "the 256th"));
    EXPECT_EQ(db.TableStyleCount, 256);
    EXPECT_EQ(GetParLong(db.TableStyles[255], "ts_id"), 3002);
    // Clears whatever came before, so that the single message counted below belongs to the refused
    // style.
    messages_.clear();
    EXPECT_FALSE(AddTableStyle(kForm, "the 257th"));
    EXPECT_EQ(db.TableStyleCount, 256);
    EXPECT_EQ(db.NextTableStyleID, 3002);  // no id for a style that was not added
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("256"));
    int32_t slot = -1;
    // The second way to add a style meets the same limit. The slot must stay -1, since a caller
    // would otherwise index the list with a slot that was not filled.
    EXPECT_FALSE(EnsureFormTableStyle(0, slot));
    EXPECT_EQ(slot, -1);
}

// Slot 0 is a valid result, so a failed look-up needs a value of its own: -1 by id and
// kNoTableStyle by form. A caller that tested for zero would miss the first style.
TEST_F(TableStyleTest, LookupsThatFindNothing)
{
    DatabaseDef& db = Model().DatabaseNow;
    // The two built-in styles both carry the form id -1. A look-up for form -1 therefore has two
    // candidates and must return the first, slot 0.
    InitTableStyle(db.TableStyles[0], -1, kSimpleListStyleID, kTableStylePlainList, "Simple List");
    InitTableStyle(db.TableStyles[1], -1, kSearchResultsStyleID, kTableStyleSearchResults, "Search Results");
    InitTableStyle(db.TableStyles[2], kForm, 2001, kTableStyleOfForm, "Table");
    db.TableStyleCount = 3;
    EXPECT_EQ(FindTableStyleById(db.TableStyles, 2001), 2);
    EXPECT_EQ(FindTableStyleById(db.TableStyles, 5555), -1);
    EXPECT_EQ(FindTableStyleByFormId(db.TableStyles, kForm), 2);
    EXPECT_EQ(FindTableStyleByFormId(db.TableStyles, 12345), kNoTableStyle);
    EXPECT_EQ(FindTableStyleByFormId(db.TableStyles, -1), 0);  // found in slot 0 is found
}

// A new form style does not take every field: with 14 value fields it lists the pointer column -3
// and the first ten, which makes 11 columns.
TEST_F(TableStyleTest, AFormStyleListsThePointerAndTenFields)
{
    FormDef& form = Model().Forms[0];
    // Adds eight fields with the ids 20 to 27, enough to bring the form above the limit of ten.
    for (int32_t id = 20; id < 28; ++id) {
        ElementDef e;
        e.ID = id;
        e.Kind = 2;
        e.Name = QStringLiteral("F%1").arg(id);
        form.Elements.push_back(e);
    }
    form.ElementCount = int16_t(form.Elements.size());  // 14 value fields
    PrepareAllElements();
    Model().DatabaseNow.NextTableStyleID = 2000;
    int32_t slot = -1;
    ASSERT_TRUE(EnsureFormTableStyle(0, slot));
    // This refers to the slot itself and is no copy. The second EnsureFormTableStyle call rebuilds
    // that slot, so the id is read out before it and the list is read afresh after it.
    const QString& style = Model().DatabaseNow.TableStyles[size_t(slot)];
    EXPECT_EQ(GetParLong(style, "ts_col_n"), 11);
    EXPECT_EQ(Columns(style).mid(0, 3), (QStringList{"-3", "1", "2"}));
    EXPECT_EQ(GetPar(style, "ts_new"), "1");
    // Rebuilt in its slot it keeps its id.
    const int32_t id = GetParLong(style, "ts_id");
    ASSERT_TRUE(EnsureFormTableStyle(0, slot));
    EXPECT_EQ(GetParLong(Model().DatabaseNow.TableStyles[size_t(slot)], "ts_id"), id);
}

// Only keys that begin with ts_ or cr_ travel from source to target here. Other keys of the target
// stay, and other keys of the source, such as "name", are left behind.
TEST_F(TableStyleTest, CopyingKeepsTheTargetsIdsOnRequest)
{
    QString target = Pars({{"ts_id", "5"}, {"ts_form_id", "7"}, {"ts_grid", "1"}, {"other", "x"}});
    const QString source = Pars({{"ts_id", "9"},
                                 {"ts_form_id", "8"},
                                 {"ts_grid", "0"},
                                 {"cr_2_n", "1"},
                                 {"name", "not a style key"}});
    // With true the target remains the same style of the same form: ts_id 5 and ts_form_id 7
    // survive, while ts_grid changes from 1 to 0 and the colour rule count arrives.
    CopyTableStyleProps(target, source, true);
    EXPECT_EQ(GetPar(target, "ts_id"), "5");
    EXPECT_EQ(GetPar(target, "ts_form_id"), "7");
    EXPECT_EQ(GetPar(target, "ts_grid"), "0");
    EXPECT_EQ(GetPar(target, "cr_2_n"), "1");
    EXPECT_EQ(GetPar(target, "other"), "x");
    EXPECT_EQ(GetPar(target, "name"), "");
    // With false the identity is copied as well, so the target now has the source's id 9. Two
    // styles in one list would then share an id unless the caller gives a new one.
    CopyTableStyleProps(target, source, false);
    EXPECT_EQ(GetPar(target, "ts_id"), "9");
}

TEST_F(TableStyleTest, TitlesAndColourRuleMarks)
{
    // Field 1 has a title with blanks around it, which are trimmed. Field 2 has a title of blanks
    // only, which counts as no title. Only field 2 has colour rules, two of them.
    const QString style = Pars({{"ts_col_title1", "  Who  "}, {"ts_col_title2", "   "}, {"cr_2_n", "2"}});
    EXPECT_EQ(GetTableColumnTitle(style, kForm, 1, true), "Who");
    // With false the style's own title is passed over and the field's name is returned.
    EXPECT_EQ(GetTableColumnTitle(style, kForm, 1, false), "Name");
    EXPECT_EQ(GetTableColumnTitle(style, kForm, 2, true), "Amount");  // blank: the field's name
    EXPECT_EQ(GetTableColumnTitle(style, kForm, -2, true), GetText(855, 0));
    EXPECT_EQ(GetTableColumnTitle(style, kForm, 77, true), "");
    // The mark shows the number of rules from cr_2_n; a column without rules gets the bare sign
    // with no zero behind it.
    EXPECT_EQ(ColourRuleMark(style, "2"), "<=> 2");
    EXPECT_EQ(ColourRuleMark(style, "1"), "<=>");
    int32_t id = 0;
    QString caption;
    // Index 12 still names a special column and 13 does not. The message count covers the whole
    // test, so one message in all is expected.
    EXPECT_TRUE(GetSpecialElByI(12, id, caption));
    EXPECT_EQ(id, -256);
    EXPECT_FALSE(GetSpecialElByI(13, id, caption));
    EXPECT_EQ(messages_.size(), 1);
}

// tsSet puts three hidden system columns in front of the style's own, so the first column of the
// style is grid column 4. Code that turns a grid column into a style index has to allow for these
// three.
TEST_F(TableStyleTest, ApplyingTheDefaultStyle)
{
    QString style;
    InitTableStyle(style, kForm, 0, kTableStyleOfForm, "T");
    tsSet(grid(), style);
    ui::Grid& g = grid();
    ASSERT_EQ(g.ColumnCount(), 5);
    const QStringList keys{"-1", "-100", "-200", "-3", "-2"};
    for (int c = 1; c <= 5; ++c) {
        EXPECT_EQ(g.Column(c).Key, keys[c - 1]);
        EXPECT_EQ(g.Column(c).Hidden, c <= 3) << c;
    }
    // The hidden columns have fixed data types of their own: long, integer and text, in this
    // order.
    EXPECT_EQ(g.Column(1).DataType, ui::sgtLong);
    EXPECT_EQ(g.Column(2).DataType, ui::sgtInteger);
    EXPECT_EQ(g.Column(3).DataType, ui::sgtText);
    EXPECT_EQ(g.Column(4).Caption, "");
    EXPECT_EQ(g.Column(4).Width, 500);
    EXPECT_TRUE(g.Column(4).Style.ShowPictures);
    EXPECT_EQ(g.Column(5).Caption, GetText(855, 0));
    EXPECT_TRUE(g.FitLastColumn());
    EXPECT_EQ(g.RowCount(), 0);
    EXPECT_TRUE(g.Redraw());
    EXPECT_EQ(GridStyleFormId(g), kForm);
    EXPECT_EQ(GridHasNoColourRules(g), 1);
    // The grid keeps the style; applying it again gives the same columns.
    EXPECT_EQ(GetParLong(g.Tag(), "ts_form_id"), kForm);
    // A second application must rebuild the columns and not append to them; otherwise the grid
    // would have more than five, or report duplicate keys.
    tsSet(g, style);
    EXPECT_EQ(g.ColumnCount(), 5);
    // The setting is a negative one: leaving it out means that the last column is fitted. It is
    // turned on before the stored width 2400 of the last column is checked.
    SetPar(style, "ts_nofitlastcol", "1");
    SetPar(style, "ts_col_width-2", "2400");
    tsSet(g, style);
    EXPECT_FALSE(g.FitLastColumn());
    EXPECT_EQ(g.Column(5).Width, 2400);
}

// A damaged style that names the keys of the hidden system columns: each is left out with
// the duplicate's message, and the columns after it are still built.
TEST_F(TableStyleTest, AStyleColumnWithASystemColumnsKeyIsLeftOut)
{
    messages_.clear();
    // The system columns exist before the style's columns are built, so the ids -1, -100 and -200
    // clash with columns 1, 2 and 3.
    tsSet(grid(), StyleOf({kName, -1, -100, -200, kAmount}, QString()));
    ui::Grid& g = grid();
    QStringList keys;
    for (int j = 1; j <= g.ColumnCount(); ++j)
        keys << g.Column(j).Key;
    EXPECT_EQ(keys, QStringList({"-1", "-100", "-200", "-3", "1", QString::number(kAmount)}));
    for (int j = 1; j <= 3; ++j)
        EXPECT_TRUE(g.Column(j).Hidden) << j;
    // The first number is the column that already has the key, the second the number of columns
    // built so far. It stays 5 through all three clashes because a refused column is not counted.
    EXPECT_EQ(messages_, QStringList({"Error: Same: 1-5", "Error: Same: 2-5", "Error: Same: 3-5"}));
}

TEST_F(TableStyleTest, ApplyingColumnsFieldsAndEditing)
{
    // The extra settings replace those of StyleOf. A count of 0 leaves the three system columns
    // alone; the ids -3, 1 and 1 give three plus two, as the repeated field is refused.
    struct Case {
        const char* name;
        QString extra;
        int columns;
    } cases[] = {
        {"no columns", Pars({{"ts_col_n", "0"}}), 3},
        {"a field twice", Pars({{"ts_col_n", "3"}, {"ts_col_id1", "1"}, {"ts_col_id2", "1"}}), 5},
    };
    for (const Case& c : cases) {
        // Cleared in each round, so the check after the loop sees only the messages of the last
        // case, the repeated field.
        messages_.clear();
        tsSet(grid(), StyleOf({kName}, c.extra));
        EXPECT_EQ(grid().ColumnCount(), c.columns) << c.name;
    }
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], "Error: Same: 5-5");

    // Editing is allowed for the style as a whole, yet some columns stay locked: the pointer -3,
    // the field 5 and the special column -250. Field 6 is the one edited through a drop-down list.
    tsSet(grid(), StyleOf({kName, kAmount, kSecret, kFixed, kChoice, -250}, Pars({{"ts_edit_allow", "1"}})));
    ui::Grid& g = grid();
    struct Column {
        QString key;
        bool readOnly;
        int cellType;
    } columns[] = {
        {"-3", true, ui::sgCellText},   {"1", false, ui::sgCellText}, {"2", false, ui::sgCellText},
        {"3", false, ui::sgCellText},   {"5", true, ui::sgCellText},  {"6", false, ui::sgCellDropDown},
        {"-250", true, ui::sgCellText},
    };
    for (const Column& c : columns) {
        const int n = g.ColumnNumber(c.key);
        // Stops the test when the key has no column, before Column(n) is read with a number that
        // is not valid.
        ASSERT_GT(n, 0) << c.key.toStdString();
        EXPECT_EQ(g.Column(n).ReadOnly, c.readOnly) << c.key.toStdString();
        EXPECT_EQ(g.Column(n).CellType, c.cellType) << c.key.toStdString();
    }
    EXPECT_TRUE(g.EditAllowed());
    EXPECT_TRUE(g.Column(g.ColumnNumber("3")).PasswordEcho);
    // Without the permission every column is read-only; a password column stays masked.
    tsSet(g, StyleOf({kName, kSecret}));
    EXPECT_TRUE(g.Column(g.ColumnNumber("1")).ReadOnly);
    EXPECT_TRUE(g.Column(g.ColumnNumber("3")).PasswordEcho);
    EXPECT_FALSE(g.Column(g.ColumnNumber("1")).PasswordEcho);
}

// A style that left out a column's colours once drew its cells black on black.
TEST_F(TableStyleTest, AColumnColourTheStyleLeavesOutIsTheDefault)
{
    // Each colour falls back by itself: a missing back colour gives white and a missing text
    // colour gives black, and the one that is stored is kept.
    struct Case {
        const char* name;
        bool withBack, withFore;
        draw::ColorRef back, fore;
    } cases[] = {
        {"both stored", true, true, RGB(10, 20, 30), RGB(40, 50, 60)},
        {"no back colour", false, true, RGB(255, 255, 255), RGB(40, 50, 60)},
        {"no text colour", true, false, RGB(10, 20, 30), RGB(0, 0, 0)},
        {"neither", false, false, RGB(255, 255, 255), RGB(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString style = StyleOf({kName});
        const QString name = QString::number(kName);
        // An empty value counts as left out. It must not be read as the number 0, which is black.
        SetPar(style, ColumnKey("ts_col_colb", kName),
               c.withBack ? QString::number(RGB(10, 20, 30)) : QString());
        SetPar(style, ColumnKey("ts_col_colf", kName),
               c.withFore ? QString::number(RGB(40, 50, 60)) : QString());
        tsSet(grid(), style);
        const ui::GridColumn column = grid().Column(grid().ColumnNumber(name));
        EXPECT_EQ(column.Style.BackColor, c.back);
        EXPECT_EQ(column.Style.ForeColor, c.fore);
    }
}

TEST_F(TableStyleTest, DropDownListsAreSizedByTheirItems)
{
    int items = 0;
    // The hook holds items by reference, so the loop below changes the length of the list without
    // setting the hook again.
    GridHost().ComboItems = [&](int32_t, int32_t, RecordData&) {
        QStringList out;
        for (int i = 0; i < items; ++i)
            out << QStringLiteral("item %1").arg(i);
        return out;
    };
    const QString style = StyleOf({kChoice}, Pars({{"ts_edit_allow", "1"}}));
    struct Case {
        int items;
        double low, high;
    } cases[] = {{0, 200, 3000}, {100, 3000, 3000}};
    // An empty list still gets a height of at least 200, so that it can be opened. With 100 items
    // both bounds are 3000: the height stops at that cap and does not grow with the list.
    for (const Case& c : cases) {
        items = c.items;
        tsSet(grid(), style);
        const ui::GridColumn& col = grid().Column(grid().ColumnNumber("6"));
        EXPECT_EQ(col.ListValues.size(), c.items);
        EXPECT_GE(col.DropDownHeight, c.low) << c.items;
        EXPECT_LE(col.DropDownHeight, c.high) << c.items;
    }
}

TEST_F(TableStyleTest, RowsTransparencyHeaderAndSelectionLooks)
{
    // The setting is a transparency in percent, while the grid takes an opacity from 0 to 255. For
    // 50 it is 255 * 50 / 100 = 127.5, rounded to 128. An empty setting works like 0, fully
    // opaque.
    struct Case {
        const char* transparency;
        bool transparent;
        int opacity;
    } cases[] = {{"50", true, 128}, {"100", true, 0}, {"0", false, 255}, {"", false, 255}};
    for (const Case& c : cases) {
        tsSet(grid(), StyleOf({kName}, Pars({{"ts_back_rows_transp", c.transparency}})));
        EXPECT_EQ(grid().TransparentRows(), c.transparent) << c.transparency;
        EXPECT_EQ(grid().NamedStyle("Normal").Opacity, c.opacity) << c.transparency;
    }
    // Without a header the header look and the main window's font stay as they were.
    int fontSets = 0;
    // Set only after the loop above, so that the styles applied there are not counted.
    GridHost().SetMainFont = [&](const QFont&) { ++fontSets; };
    // A colour put in by hand as a marker: if tsSet touched the header look in spite of ts_header
    // 0, it would be overwritten.
    grid().NamedStyle("Heading").BackColor = RGB(1, 2, 3);
    tsSet(grid(), StyleOf({kName}, Pars({{"ts_header", "0"}})));
    EXPECT_EQ(grid().HeaderRows(), 0);
    EXPECT_EQ(fontSets, 0);
    EXPECT_EQ(grid().NamedStyle("Heading").BackColor, RGB(1, 2, 3));
    tsSet(grid(), StyleOf({kName}, Pars({{"ts_sel_gradient", "1"}, {"ts_header_colb", "255"}})));
    EXPECT_EQ(fontSets, 1);
    EXPECT_EQ(grid().HeaderRows(), 1);
    // A stored colour has red in its lowest byte, so 255 is pure red and not blue.
    EXPECT_EQ(grid().HeaderBackColor(), RGB(255, 0, 0));
    EXPECT_EQ(grid().NamedStyle("Selection").BkgStyle, ui::sgBkgGradient);
    EXPECT_EQ(grid().NamedStyle("Selection").BackColor2, RGB(0, 0, 200));
}

// Without the form tsSet reports the error but goes on. The field column is dropped because it
// needs the form's field, while -3 and -250 do not depend on one. The loop starts at 4 to skip the
// system columns.
TEST_F(TableStyleTest, AStyleOfAMissingFormShowsSpecialColumnsOnly)
{
    QString style = StyleOf({kName, -250});
    SetPar(style, "ts_form_id", "4444");
    tsSet(grid(), style);
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_EQ(messages_[0], "ERROR: tsSet, Incorrect Form ID");
    QStringList keys;
    for (int c = 4; c <= grid().ColumnCount(); ++c)
        keys << grid().Column(c).Key;
    EXPECT_EQ(keys, (QStringList{"-3", "-250"}));
}

// Saving reads the columns in the order shown and leaves out the hidden system columns. A column
// dragged almost shut is stored with 120 in place of its 45, so it can still be seen and gripped
// next time.
TEST_F(TableStyleTest, SavingColumnWidthsStoresOrderAndAMinimum)
{
    tsSet(grid(), StyleOf({kName, kAmount}, Pars({{"ts_nofitlastcol", "1"}})));
    ui::Grid& g = grid();
    g.EditColumn(g.ColumnNumber("1"), [](ui::GridColumn& c) { c.Width = 45; });  // 3 pixels
    // The move puts field 2 ahead of the pointer column, so the saved list must open with 2.
    g.SetColumnPosition(g.ColumnNumber("2"), 3);                                 // the user dragged it first
    QString style;
    SaveTableColumnWidths(g, style);
    EXPECT_EQ(Columns(style), (QStringList{"2", "-3", "1"}));
    EXPECT_EQ(GetParLong(style, "ts_col_width1"), 120);
    EXPECT_NEAR(GetParLong(style, "ts_col_width-3"), 500, 15);  // whole pixels
}

}  // namespace

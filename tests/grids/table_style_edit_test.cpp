// The table-style editor's rules without its window, and passing a setting to every style.
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "grids/table_style_edit.h"
#include "platform/vb/module_reset.h"
#include "support/param_pairs.h"

#include <gtest/gtest.h>

namespace {

// Reads one setting. An empty result can mean a missing key as well as an empty value; where the
// difference counts, a test asks ParFound.
QString P(const QString& pars, const char* key)
{
    return GetPar(pars, QString::fromLatin1(key));
}

// The model is shared by the whole process, so it is reset on both sides of each test: no styles
// are inherited from an earlier test and none are left for a later one. The tests below that work
// on local strings do without this fixture.
class SettingPass : public ::testing::Test {
protected:
    void SetUp() override { ResetAllModuleState(); }
    void TearDown() override { ResetAllModuleState(); }
};

// The setting has to reach table styles, queries and form elements. What marks a string as a table
// style is that the key ts_header is present, not its value. Strings without the key are compared
// whole, so that even an added key would show.
TEST_F(SettingPass, EditAllowReachesEveryStringThatHoldsATableStyle)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    const QString style = Pars({{"ts_header", "1"}, {"ts_edit_allow", "0"}});
    const QString emptyHeader = Pars({{"ts_header", ""}, {"ts_name", "x"}});
    const QString noStyle = Pars({{"ts_edit_allow", "0"}, {"q", "1"}});
    db.TableStyles[0] = style;
    db.TableStyles[1] = emptyHeader;
    db.TableStyles[2] = style;  // past the count: not visited
    db.TableStyleCount = 2;
    db.Queries[0].Params = noStyle;
    db.Queries[1].Params = style;
    db.QueryCount = 2;
    db.FormCount = 1;
    // There are three elements but ElementCount is set to 2 below: the count, not the size of the
    // vector, says how far the pass may go.
    m.Forms[0].Elements.resize(3);
    m.Forms[0].Elements[0].Params = style;
    m.Forms[0].Elements[1].Params = noStyle;
    m.Forms[0].Elements[2].Params = style;  // past the element count
    m.Forms[0].ElementCount = 2;

    // The name is passed without its ts_ prefix, while the key that changes in the strings is
    // ts_edit_allow.
    ApplySettingToTableStyles(QStringLiteral("edit_allow"), QStringLiteral("1"));
    EXPECT_EQ(P(db.TableStyles[0], "ts_edit_allow"), "1");
    EXPECT_EQ(P(db.TableStyles[1], "ts_edit_allow"), "1") << "an empty ts_header still marks a style";
    EXPECT_EQ(db.TableStyles[2], style);
    EXPECT_EQ(db.Queries[0].Params, noStyle) << "no ts_header: left exactly as it was";
    EXPECT_EQ(P(db.Queries[1].Params, "ts_edit_allow"), "1");
    EXPECT_EQ(P(m.Forms[0].Elements[0].Params, "ts_edit_allow"), "1");
    EXPECT_EQ(m.Forms[0].Elements[1].Params, noStyle);
    EXPECT_EQ(m.Forms[0].Elements[2].Params, style);

    ApplySettingToTableStyles(QStringLiteral("edit_allow"), QStringLiteral("0"));
    EXPECT_EQ(P(db.TableStyles[0], "ts_edit_allow"), "0");
    // The whole string is kept for comparison, so a ts_grid key written under any name would be
    // noticed.
    const QString before = db.TableStyles[0];
    ApplySettingToTableStyles(QStringLiteral("ts_grid"), QStringLiteral("1"));
    EXPECT_EQ(db.TableStyles[0], before) << "only edit_allow is passed on";
}

// After the reset there is no style in use. The pass must not write the setting into the empty
// first slot, which would then hold a string that is no style.
TEST_F(SettingPass, NothingToVisitChangesNothing)
{
    ApplySettingToTableStyles(QStringLiteral("edit_allow"), QStringLiteral("1"));
    EXPECT_EQ(Model().DatabaseNow.TableStyles[0], QString());
}

// The entry is (text - row) / 10 + 1 with the fraction dropped, so 21 in 20 gives 1.1 and entry 1.
// For 200 the sum gives 19, which is held to 8, the last of nine entries. The answer is -1 when
// the text fits, equal heights included, or when the list is empty.
TEST(TableStyleEdit, RowHeightEntryForATallFont)
{
    struct Case {
        double text, row;
        int entries, entry;
    } cases[] = {
        {45, 20, 9, 3},   // (45 - 20) / 10 + 1 = 3.5
        {200, 20, 9, 8},  // past the list: its last entry
        {19, 20, 9, -1},  // the rows are high enough
        {20, 20, 9, -1}, {21, 20, 9, 1}, {45, 20, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowHeightEntryForText(c.text, c.row, c.entries), c.entry) << c.text << " in " << c.row;
}

TEST(TableStyleEdit, PrintModeAndGroupDefaults)
{
    QString style = Pars({{"ts_back_col_u", "1"},
                          {"ts_back_pic_u", "1"},
                          {"ts_back_rows_transp", "35"},
                          {"ts_header_font", "True\rFalse\rTahoma\r9"}});
    // Printing removes the two background settings but writes the transparency as 0. The header
    // font is left alone, and the group defaults below are taken from it.
    PrepareStyleForPrinting(style);
    EXPECT_EQ(P(style, "ts_nofitlastcol"), "1");
    EXPECT_EQ(P(style, "ts_back_col_u"), "");
    EXPECT_EQ(P(style, "ts_back_pic_u"), "");
    EXPECT_EQ(P(style, "ts_back_rows_transp"), "0");

    EnsureGroupDefaults(style);
    EXPECT_EQ(P(style, "ts_gr_font0"), "True\rFalse\rTahoma\r9");
    EXPECT_EQ(P(style, "ts_gr_font1"), "True\rFalse\rTahoma\r9");
    // Colours are stored as one number with red in the lowest byte: the first group level is a
    // light grey of 230 each, the second a light yellow of 255, 255, 220. No text colour is filled
    // in.
    EXPECT_EQ(P(style, "ts_gr_backcol0"), QString::number(230 + 230 * 256 + 230 * 65536));
    EXPECT_EQ(P(style, "ts_gr_backcol1"), QString::number(255 + 255 * 256 + 220 * 65536));
    EXPECT_EQ(P(style, "ts_gr_forecol0"), "");
    SetPar(style, QStringLiteral("ts_gr_backcol0"), QStringLiteral("5"));
    // The first call has stored group fonts, so this second call finds them and leaves the style
    // alone. Otherwise opening a style again would undo the user's colours.
    EnsureGroupDefaults(style);
    EXPECT_EQ(P(style, "ts_gr_backcol0"), "5") << "a style with group fonts keeps its own";
}

// The column's ID is part of each key, as in cr_2_rule0, and may be negative, which gives
// cr_-3_rule0. The source column 2 is itself among the selected ones and must come through
// unchanged.
TEST(TableStyleEdit, RulesOfOneColumnGoToTheSelectedOnes)
{
    QString style = Pars({{"cr_2_n", "2"},
                          {"cr_2_rule0", "a"},
                          {"cr_2_cola0", "1"},
                          {"cr_2_colb0", "2"},
                          {"cr_2_rule1", "b"},
                          {"cr_2_cola1", "3"},
                          {"cr_2_colb1", "4"},
                          {"cr_5_n", "3"},
                          {"cr_5_rule2", "old"}});
    CopyColumnRules(style, 2, {2, 4, 5, -3});
    for (const char* id : {"4", "5", "-3"}) {
        const QString p = QStringLiteral("cr_") + QLatin1String(id) + QLatin1Char('_');
        EXPECT_EQ(GetPar(style, p + "n"), "2") << id;
        EXPECT_EQ(GetPar(style, p + "rule0"), "a") << id;
        EXPECT_EQ(GetPar(style, p + "colb1"), "4") << id;
    }
    // Column 5 had three rules and its count is now 2, so the old third rule is still in the
    // string but lies beyond the count.
    EXPECT_EQ(P(style, "cr_5_rule2"), "old") << "rules past the copied count stay";
    EXPECT_EQ(P(style, "cr_2_n"), "2");
}

// A damaged count of two thousand million rules copies the rules a column can hold, at once.
TEST(TableStyleEdit, CopyRulesOfAHugeCountCopiesOnlyTheRulesAColumnHolds)
{
    QString style = Pars({{"cr_2_n", "2000000000"}, {"cr_2_rule0", "a"}, {"cr_2_colb16", "9"}});
    CopyColumnRules(style, 2, {2, 4});
    // The count is copied as it stands; only the number of rules copied is limited. Index 16 still
    // goes across.
    EXPECT_EQ(P(style, "cr_4_n"), "2000000000");
    EXPECT_EQ(P(style, "cr_4_rule0"), "a");
    EXPECT_EQ(P(style, "cr_4_colb16"), "9");
    // This call is made only for ParFound, which reports on the latest lookup, so no other read
    // may come between the two. The text alone would be empty whether the key was missing or had
    // been written empty.
    GetPar(style, QStringLiteral("cr_4_rule17"));
    EXPECT_FALSE(ParFound()) << "no rule past those a column holds";
}

// Colours, font and alignment go from column 2 to column 3. Column 3 starts without a width and
// must end with one of at least 1; the test does not ask for the 900 of the source.
TEST(TableStyleEdit, ApplyToAllCopiesTheLookAndGivesWidths)
{
    QString style = Pars({{"ts_col_colb2", "255"},
                          {"ts_col_colf2", "7"},
                          {"ts_col_font2", "F"},
                          {"ts_col_align2", "2"},
                          {"ts_col_title2", "T"},
                          {"ts_col_width2", "900"}});
    ApplyColumnLookToAll(style, 2, {2, 3});
    EXPECT_EQ(P(style, "ts_col_colb3"), "255");
    EXPECT_EQ(P(style, "ts_col_colf3"), "7");
    EXPECT_EQ(P(style, "ts_col_font3"), "F");
    EXPECT_EQ(P(style, "ts_col_align3"), "2");
    EXPECT_EQ(P(style, "ts_col_title3"), "") << "the title is a column's own";
    EXPECT_GE(GetParLong(style, QStringLiteral("ts_col_width3")), 1);
}

// The entries go in steps of 5, so 35 is entry 7 and 95, the last, is entry 19. A value between
// two steps or outside 0..95 has no entry and gives -1, while an empty setting counts as 0.
TEST(TableStyleEdit, TransparencyEntries)
{
    struct Case {
        const char* value;
        int entry;
    } cases[] = {{"0", 0}, {"35", 7}, {"95", 19}, {"33", -1}, {"100", -1}, {"-5", -1}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TransparencyEntry(Pars({{"ts_back_rows_transp", c.value}})), c.entry) << c.value;
}

}  // namespace

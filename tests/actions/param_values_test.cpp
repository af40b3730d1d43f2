/*
 * Compares the display text that DescribeParamValue makes from a stored parameter value with the
 * text expected for its type. SetUp gives the model one named object of several kinds, so a case
 * can hit an existing ID or miss it. The later tests build the stored string with the engine's own
 * writers first and then describe it, which checks writing and reading together.
 */
#include "common/number_text_helpers.h"
#include "actions/param_values.h"
#include "engine/report_model/report_model.h"
#include "engine/model/rule_sets.h"
#include "engine/records/sort_levels.h"
#include "startup/text_table.h"

#include "actions/orders_form_fixture.h"

namespace {

// The case table repeats these IDs inside its strings, as in "12 3" and "REL_FIELD14", so a change
// here has to be made there too.
constexpr int32_t kTitle = 12;
constexpr int32_t kAmount = 14;

// A form with two fields, a folder, a query, a table style, a report style and a script.
class ParamValues : public OrdersFormTest {
protected:
    void SetUp() override
    {
        SetUpOrders({{kTitle, 2, "Title"}, {kAmount, 2, "Amount"}});
        ModelState& m = Model();
        folder_ = NewFolder();
        // The tables filled here pair an array with a count, so an entry in slot 0 needs the count
        // set to 1 beside it.
        m.DatabaseNow.Queries[0].ID = 40;
        m.DatabaseNow.Queries[0].Name = QStringLiteral("Open orders");
        m.DatabaseNow.QueryCount = 1;
        SetPar(m.DatabaseNow.TableStyles[0], QStringLiteral("ts_id"), QStringLiteral("9"));
        SetPar(m.DatabaseNow.TableStyles[0], QStringLiteral("ts_name"), QStringLiteral("Wide"));
        m.DatabaseNow.TableStyleCount = 1;
        ReportStyle style;
        style.ID = 5;
        style.Name = QStringLiteral("Invoice");
        ReportTables().Styles = {style};
        ReportTables().StyleCount = 1;
        m.UserFunctions = {UserFunction{8, QStringLiteral("Totals"), QString(), QString()}};
        m.UserFunctionCount = 1;
    }
    int32_t folder_ = 0;
};

TEST_F(ParamValues, DescribesEachKindOfValue)
{
    struct Case {
        int32_t type;
        QString value;
        QString shown;
    };
    const QString folderName = QStringLiteral("Folder %1").arg(folder_);
    const std::vector<Case> cases = {
        {DT_TEXT, "as typed", "as typed"},
        {DT_DATA_FORMAT, "2:0.00", "0.00"},
        {DT_DATA_FORMAT, "no colon", ""},
        {DT_ROOT_ID, QString::number(folder_), folderName},
        {DT_ROOT_ID, "vari" + QStringLiteral("target"), "[$target]"},
        {DT_ROOT_ID, "99999", "???"},
        {DT_FORM_ID, "3", "Orders"},
        {DT_QUERY_ID, "40", "Open orders"},
        {DT_QUERY_ID, "41", "???"},
        // Field first, then form; a field alone is no reference.
        {DT_FIELD, "12 3", "Orders: Title"},
        {DT_FIELD, "12", ""},
        {DT_FIELD_IMAGE, "13 3", ""},
        {DT_TABLE_COLUMN, "14 3", "Orders: Amount"},
        {DT_INPUT_REC, "anything", "Custom..."},
        {DT_TABLE_STYLE, "", "Default"},
        {DT_TABLE_STYLE, "x", "Custom..."},
        {DT_REPORT_STYLE, "5", "Invoice"},
        {DT_REPORT_STYLE, "6", ""},
        {DT_TABLE_STYLE_ID, "9", "Wide"},
        {DT_TABLE_STYLE_ID, "10", "???"},
        {DT_VARIABLE, "total", "[$total]"},
        {DT_SCRIPT_ID, "8", "Totals"},
        {DT_SCRIPT_ID, "0", "???"},
        {DT_PARSER_ID, "3", "?"},
        {DT_OUTLOOK_FOLDER, "Inbox\r\nmore", "Inbox"},
        {DT_OUTLOOK_FOLDER, "Inbox", "???"},
        {DT_LIST_ITEM, "na3: Third part", "Third part"},
        {DT_RECORD_SOURCE, "9 F " + QString::number(folder_), ReplaceStar(GetText(473, 1), folderName)},
        {DT_RECORD_SOURCE, "10 Q 77", ReplaceStar(GetText(473, 2), "???")},
        {DT_RECORD_SOURCE, "5 - picked", GetText(473, 0) + ": [$picked]"},
        {DT_RECORD_SOURCE, "8 - REL_FORM3 REL_FIELD14 REL_RECSsel",
         "Orders: Amount (" + GetText(3035, 3) + ")"},
        {DT_RECORD_SOURCE, "1", GetText(3990, 1)},
        {127, "any", ""},
        {50, "any", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeParamValue(c.type, c.value), c.shown) << c.type << " " << c.value.toStdString();
}

TEST_F(ParamValues, SortNamesItsFieldsAndMarksDescendingOnes)
{
    // 999 is no field of the form and drops out of the text without shifting the flags: the third
    // flag still belongs to Amount, which gives "Title, Amount desc".
    SortLevels levels;
    levels.FormID = kOrders;
    levels.Count = 3;
    levels.Fields = {kTitle, 999, kAmount};
    levels.Descending = {false, false, true};
    EXPECT_EQ(DescribeParamValue(DT_SORT, SortLevelsToString(levels)), "Title, Amount desc");
    EXPECT_EQ(DescribeParamValue(DT_SORT, "77;1"), GetText(1312, 0));
}

TEST_F(ParamValues, ConditionListOfOnlyTheHeadEntry)
{
    RuleSet set;
    set.FormID = kOrders;
    set.Count = 1;
    // Count and the size of Conditions must agree. The one default entry yields an empty plain
    // text, while the fuller type still shows the form name and a fixed text.
    set.Conditions.resize(1);
    const QString text = ConditionsToString(set);
    EXPECT_EQ(DescribeParamValue(DT_CONDITIONS_PLAIN, text), "");
    EXPECT_EQ(DescribeParamValue(DT_CONDITIONS, text), "Orders And (" + GetText(2600, 2) + ")");
    EXPECT_EQ(DescribeParamValue(DT_CONDITIONS, ""), "");
}

// Six characters are written for the form and six are read back, also for six-digit IDs.
TEST_F(ParamValues, FormAndTextFormulaReadBackAsWritten)
{
    struct Case {
        int32_t form;
        QString formula;
        QString stored;
    };
    // Form 7 is padded with five blanks before "abc", and 123456 fills all six places, so no
    // separator can be relied on. The blank in " lead" belongs to the formula and must survive the
    // split.
    const std::vector<Case> cases = {
        {7, "abc", "7     abc"},
        {123456, "[Title]", "123456[Title]"},
        {3, " lead", "3      lead"},
        {12, "", "12    "},
    };
    for (const Case& c : cases) {
        const QString stored = JoinFormTextFormula(c.form, c.formula);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(FormIdOfFormTextFormula(stored), c.form);
        EXPECT_EQ(FormulaOfFormTextFormula(stored), c.formula);
        EXPECT_EQ(DescribeParamValue(DT_FORM_TEXT_FORMULA, stored), c.formula);
    }
}

}  // namespace

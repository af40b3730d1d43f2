/*
 * Builds condition lists, compiles them with EvalQueryConditions and checks which records
 * RecordMatchesFilter lets through. The compiled state holds groups of items, the fields referred
 * to and any failure, and one state can test many records. GetRuleStateText takes the list itself
 * and sums it up as a text and a colour. The tests share the global model, the prompt hook and the
 * text table, which the fixture sets up anew before each test. A right operand is written as one
 * mode character followed by its content, so "19" means the constant 9.
 */
#include "data/condition_eval.h"

#include "condition_builders.h"

#include "common/colours.h"
#include "engine/records/record_fields.h"
#include "data/value_prompts.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "formula/formula_compiler.h"
#include "formula/function_table.h"
#include "startup/event_report.h"
#include "startup/text_services.h"
#include "common/param_string.h"
#include "startup/text_table.h"
#include "support/param_pairs.h"
#include "support/english_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Operands below spell this number and the field numbers out as text, as in "47&2" for mode 4,
// form 7, field 2, or "38" for mode 3, field 8. Changing a constant here means changing those
// strings too.
constexpr int32_t kForm = 7;
// Fields of the test form: 1 text, 2 number, 3 date, 8 number, 11..13 flags tested as "1".
constexpr int32_t kText = 1, kNumber = 2, kDate = 3, kNumber2 = 8, kA = 11, kB = 12, kC = 13;

RuleSet ListOf(std::vector<RuleCondition> conds, const QString& headParams = QString())
{
    return ListOfForm(kForm, std::move(conds), headParams);
}

// The default ID 50 differs from the ID 5 of current_, so the tested record and the current record
// are two different ones unless a test says otherwise.
RecordData Rec(std::vector<std::pair<int32_t, QString>> fields, int32_t formID = kForm, int32_t id = 50)
{
    RecordData r;
    r.ID = id;
    r.FormID = formID;
    for (const auto& [f, v] : fields)
        PutFieldData(r, f, v, -2);
    return r;
}

class ConditionEvalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model is global, so forms left by an earlier test would otherwise take part in this
        // one.
        ResetModelState();
        ResetValuePromptsState();
        ResetParamStringState();
        ASSERT_TRUE(LoadEnglishTexts());
        // The hook reads cancel_ and reply_ when a prompt is shown, so a test can change them
        // between two compilations. It captures the fixture, which is why TearDown has to reset
        // it.
        PromptAsker() = [this](const QString& title, bool& ok) {
            asked_ << title;
            ok = !cancel_;
            return reply_;
        };
        // The count must agree with the forms added next. Form 9 gets the same fields as form 7,
        // so a record of form 9 can be turned down only because of its form.
        Model().DatabaseNow.FormCount = 2;
        AddForm(0, kForm);
        AddForm(1, 9);
    }
    void TearDown() override
    {
        ResetPromptAsker();
        ResetModelState();
    }

    static void AddForm(int index, int32_t id)
    {
        FormDef& form = Model().Forms[index];
        form.ID = id;
        struct El {
            int32_t id;
            int16_t kind;
            const char* ttype;
        };
        const std::vector<El> els = {{kText, 2, "0"}, {kNumber, 2, "5"}, {kDate, 2, "3"}, {kNumber2, 2, "5"},
                                     {kA, 2, "0"},    {kB, 2, "0"},      {kC, 2, "0"}};
        for (const El& e : els) {
            ElementDef def;
            def.ID = e.id;
            def.Kind = e.kind;
            def.Params = Pars({{"ttype", e.ttype}});
            form.Elements.push_back(def);
        }
        // The element count is stored apart from the vector and has to be set after the last
        // element is added.
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
    }

    // Conditions are compiled against current_, so a test that needs another current record
    // assigns it first. Prompts take their values from answers, and the user is asked only when
    // ask is true.
    RuleEvalState Compile(const RuleSet& list, bool ofThisRecord = false, const QStringList& answers = {},
                          bool ask = false)
    {
        bool flag = ofThisRecord;
        return EvalQueryConditions(list, current_, answers, ask, nullptr, flag);
    }

    // Compiles the list anew for a single record. Tests that inspect the state, or run several
    // records through the same one, call Compile themselves.
    bool Matches(const RuleSet& list, RecordData record, bool ofThisRecord = false)
    {
        RuleEvalState state = Compile(list, ofThisRecord);
        return RecordMatchesFilter(record, state, nullptr);
    }

    // The value 42 is what "47&2" finds in the current record; the ID 5 marks that record as
    // saved.
    RecordData current_ = Rec({{kText, "Current"}, {kNumber, "42"}}, kForm, 5);
    QStringList asked_;
    bool cancel_ = false;
    QString reply_;
};

// The cases fix the operator numbers: 1 is greater, 2 less, 3 equal, 4 contains, 5 starts with and
// 6 ends with. A minus sign negates the result, so -4 means "does not contain".
TEST_F(ConditionEvalTest, ComparesByOperatorAndMode)
{
    struct Case {
        int32_t field;
        const char* stored;
        int16_t op;
        // The first character is the mode, here 1 for a constant. "110" is therefore the constant
        // 10, which equals a stored "10.0" as a number, and "15.3.2024" is the date 5.3.2024,
        // which becomes 2024-03-05.
        const char* value;
        bool expected;
    };
    const std::vector<Case> cases = {
        {kText, "Apple", 3, "1apple", true},   // equality ignores case
        {kText, "apple", 1, "1Banana", true},  // order is binary: lower case after upper case
        {kText, "Apple", 1, "1apple", false},
        {kText, "Apple", 2, "1banana", true},
        {kNumber, "10", 1, "19", true},  // numbers as numbers, not as texts
        {kNumber, "10", 2, "19", false},
        {kNumber, "10.0", 3, "110", true},
        {kText, "Hello World", 4, "1WORLD", true},
        {kText, "Hello", 5, "1HE", true},
        {kText, "hello", 5, "1hello world", false},  // a shorter text does not start with a longer one
        {kText, "Hello", 6, "1LO", true},
        {kText, "Price 1,5 EUR", 4, "11,5", true},  // a number as text is looked for as typed
        {kNumber, "1.5", 3, "11,5", true},
        {kText, "", -4, "1x", true},  // negated contains on an empty field
        {kText, "", 4, "1x", false},
        {kText, "abc", -3, "1ABC", false},
        {kText, "abc", 7, "1abc", false},  // unknown operators never match...
        {kText, "abc", -7, "1abc", true},  // ...and their negation always does
        {kText, "abc", 0, "1abc", false},
        {kDate, "2024-03-01", 1, "12024-02-29", true},
        {kDate, "2024-03-01", 2, "12024-02-29", false},
        {kDate, "2024-03-01", 3, "12024-03-01", true},
        // A number-like constant against a date field compares as a text, not as a year.
        {kDate, "2024-03-01", 1, "12024", true},
        // Typed dates are brought into the stored form before they are compared.
        {kDate, "2024-01-05", 3, "12024-1-5", true},
        {kDate, "2024-01-10", 1, "12024-1-5", true},
        {kDate, "2024-01-10", 2, "12024-1-5", false},
        {kDate, "2024-03-05", 3, "15.3.2024", true},
        // The text operators read a date as stored, "YYYY-MM-DD", not as shown, and take the
        // typed text as it stands.
        {kDate, "2024-02-15", 4, "1Feb", false},
        {kDate, "2024-02-15", -4, "1Feb", true},
        {kDate, "2024-02-15", 4, "1-02-", true},
        {kDate, "2024-02-15", 5, "12024-02", true},
        {kDate, "2024-02-15", 5, "115.2.2024", false},
        {kDate, "2024-02-15", 6, "1-15", true},
        {kDate, "2024-02-15", -6, "1-15", false},
    };
    for (const Case& c : cases) {
        const RuleSet list = ListOf({Cond(c.field, c.op, QString::fromUtf8(c.value))});
        EXPECT_EQ(Matches(list, Rec({{c.field, QString::fromUtf8(c.stored)}})), c.expected)
            << c.stored << " op " << c.op << " " << c.value;
    }
}

TEST_F(ConditionEvalTest, TheTitleAndTheRecordIDCompareWhatTheRecordShows)
{
    // The title is computed from the title field; neither is a stored value of the record.
    Model().Forms[0].TitleFieldID = kText;
    struct Case {
        // Field -2 stands for the title and -7 for the record ID, on either side: "3-7" is mode 3
        // with field -7. A number field holding 42 thus equals it for record 42 but not for record
        // 50.
        int32_t field;
        int16_t op;
        const char* value;
        int32_t id;
        bool expected;
    };
    const std::vector<Case> cases = {
        {-2, 4, "1PLE", 50, true},  // the title contains "ple"
        {-2, 4, "1pear", 50, false},    {-2, 3, "1apple pie", 50, true}, {-2, 5, "1Apple", 50, true},
        {-7, 1, "1100", 150, true},  // the ID above 100, as a number
        {-7, 1, "1100", 99, false},     {-7, 3, "150", 50, true},        {-7, -3, "150", 51, true},
        {-7, 2, "39", 50, false},     // 50 is not below 9, though "50" sorts before "9"
        {kText, 3, "3-2", 50, true},  // a field compared with the title
        {kNumber, 3, "3-7", 50, false}, {kNumber, 3, "3-7", 42, true},
    };
    for (const Case& c : cases) {
        const RuleSet list = ListOf({Cond(c.field, c.op, QString::fromUtf8(c.value))});
        EXPECT_EQ(Matches(list, Rec({{kText, "Apple pie"}, {kNumber, "42"}}, kForm, c.id)), c.expected)
            << c.field << " op " << c.op << " " << c.value << " id " << c.id;
    }
    // The library's query runs these too: the ID needs no field of the record, the title may
    // need any.
    std::vector<int32_t> fields;
    // Two conditions, but only kNumber is reported as read, because the ID is not a stored field.
    RuleEvalState byID = Compile(ListOf({Cond(-7, 1, "1100"), Cond(kNumber, 1, "10")}));
    EXPECT_TRUE(byID.Groups[0].Items[0].EngineFlag);
    EXPECT_TRUE(FieldsReadByConditions(byID, fields));
    EXPECT_EQ(fields, std::vector<int32_t>{kNumber});
    RuleEvalState byTitle = Compile(ListOf({Cond(-2, 4, "1x")}));
    EXPECT_TRUE(byTitle.Groups[0].Items[0].EngineFlag);
    // A false result means that the fields needed can't be narrowed down, as the title may draw on
    // others.
    EXPECT_FALSE(FieldsReadByConditions(byTitle, fields));
}

TEST_F(ConditionEvalTest, FieldAgainstFieldOfTheTestedRecord)
{
    // "38" compares field 2 with field 8 of the same record. As texts, "10" would sort before "9"
    // and both results below would be reversed.
    const RuleSet list = ListOf({Cond(kNumber, 1, "38")});
    EXPECT_TRUE(Matches(list, Rec({{kNumber, "10"}, {kNumber2, "9"}})));
    EXPECT_FALSE(Matches(list, Rec({{kNumber, "9"}, {kNumber2, "10"}})));
}

// "isor" on a condition describes the link to the condition after it, so on the last one it has no
// effect. "br_o" opens brackets in front of the next condition, which is why a bracket before A
// sits in the head entry. "br_c" closes brackets behind the condition that carries it. Without
// brackets, AND binds before OR.
TEST_F(ConditionEvalTest, LinksAndBracketsFormTheRightTree)
{
    struct Case {
        const char* name;
        QString head;
        std::vector<QString> params;  // of A, B, C
        std::function<bool(bool, bool, bool)> expected;
    };
    const std::vector<Case> cases = {
        {"A OR B AND C",
         {},
         {Pars({{"isor", "1"}}), Pars({{"isor", "0"}}), Pars({{"isor", "1"}})},
         [](bool a, bool b, bool c) { return a || (b && c); }},
        // The last condition usually has no link after it: the AND still binds first.
        {"A OR B AND C, last unlinked",
         {},
         {Pars({{"isor", "1"}}), {}, {}},
         [](bool a, bool b, bool c) { return a || (b && c); }},
        {"A AND B OR C",
         {},
         {{}, Pars({{"isor", "1"}}), {}},
         [](bool a, bool b, bool c) { return (a && b) || c; }},
        {"A AND B AND C", {}, {{}, {}, {}}, [](bool a, bool b, bool c) { return a && b && c; }},
        {"A OR B OR C",
         {},
         {Pars({{"isor", "1"}}), Pars({{"isor", "1"}}), {}},
         [](bool a, bool b, bool c) { return a || b || c; }},
        {"(A OR B) AND C",
         Pars({{"br_o", "1"}}),
         {Pars({{"isor", "1"}}), Pars({{"br_c", "1"}}), {}},
         [](bool a, bool b, bool c) { return (a || b) && c; }},
        {"A AND (B OR C)",
         {},
         {Pars({{"br_o", "1"}}), Pars({{"isor", "1"}}), Pars({{"br_c", "1"}})},
         [](bool a, bool b, bool c) { return a && (b || c); }},
        {"((A OR B) AND C)",
         Pars({{"br_o", "2"}}),
         {Pars({{"isor", "1"}}), Pars({{"br_c", "1"}}), Pars({{"br_c", "1"}})},
         [](bool a, bool b, bool c) { return (a || b) && c; }},
        {"A OR (B AND C)",
         {},
         {Pars({{"isor", "1"}, {"br_o", "1"}}), {}, Pars({{"br_c", "1"}})},
         [](bool a, bool b, bool c) { return a || (b && c); }},
        {"(A) OR (B) AND C",
         Pars({{"br_o", "1"}}),
         {Pars({{"br_c", "1"}, {"br_o", "1"}, {"isor", "1"}}), Pars({{"br_c", "1"}}), {}},
         [](bool a, bool b, bool c) { return a || (b && c); }},
    };
    for (const Case& c : cases) {
        const RuleSet list = ListOf(
            {Cond(kA, 3, "11", c.params[0]), Cond(kB, 3, "11", c.params[1]), Cond(kC, 3, "11", c.params[2])},
            c.head);
        // One compiled state serves all eight records, so testing a record must leave nothing
        // behind that changes the next result.
        RuleEvalState state = Compile(list);
        ASSERT_FALSE(state.Failed) << c.name;
        // The three bits run through all values of A, B and C. With bits = 1 only A holds: "A OR B
        // AND C" is then true while "(A OR B) AND C" is false, so the two trees can be told apart.
        for (int bits = 0; bits < 8; ++bits) {
            const bool a = bits & 1, b = bits & 2, c3 = bits & 4;
            RecordData r = Rec({{kA, a ? "1" : "0"}, {kB, b ? "1" : "0"}, {kC, c3 ? "1" : "0"}});
            EXPECT_EQ(RecordMatchesFilter(r, state, nullptr), c.expected(a, b, c3))
                << c.name << " with " << a << b << c3;
        }
    }
}

TEST_F(ConditionEvalTest, UnbalancedBracketsFailWithTheirText)
{
    // The first list has as many closing as opening brackets, but closes one before any is open.
    // The second opens one and does not close it, and the third opens two and closes one.
    const std::vector<RuleSet> lists = {
        ListOf({Cond(kA, 3, "11", Pars({{"br_c", "1"}})), Cond(kB, 3, "11", Pars({{"br_o", "1"}}))}),
        ListOf({Cond(kA, 3, "11"), Cond(kB, 3, "11")}, Pars({{"br_o", "1"}})),
        ListOf({Cond(kA, 3, "11", Pars({{"br_o", "2"}})), Cond(kB, 3, "11", Pars({{"br_c", "1"}}))}),
    };
    for (const RuleSet& list : lists) {
        RuleEvalState state = Compile(list);
        EXPECT_TRUE(state.Failed);
        EXPECT_FALSE(state.Ready);
        EXPECT_EQ(state.ErrorText, GetText(1290, 2));
        // Both conditions hold for this record, so only the failed state can be the reason for the
        // false result.
        RecordData r = Rec({{kA, "1"}, {kB, "1"}});
        EXPECT_FALSE(RecordMatchesFilter(r, state, nullptr));
        // The colour is an output. It starts at 0 so that the check below proves it was set.
        int32_t colour = 0;
        EXPECT_EQ(GetRuleStateText(list, colour), GetText(1290, 2));
        EXPECT_EQ(colour, RGBColor(255, 120, 120));
    }
}

TEST_F(ConditionEvalTest, HeadOnlyListPassesEveryRecordOfItsForm)
{
    // The list still has its head entry, which is no condition, so the root group ends up with no
    // items and only the form is checked.
    const RuleSet list = ListOf({});
    RuleEvalState state = Compile(list);
    EXPECT_TRUE(state.Ready);
    EXPECT_EQ(state.Groups[0].ItemCount, 0);
    RecordData mine = Rec({});
    RecordData other = Rec({}, 9);
    EXPECT_TRUE(RecordMatchesFilter(mine, state, nullptr));
    EXPECT_FALSE(RecordMatchesFilter(other, state, nullptr));
    int32_t colour = 0;
    EXPECT_EQ(GetRuleStateText(list, colour), GetText(1290, 0));
    EXPECT_EQ(colour, RGBColor(200, 200, 200));
}

TEST_F(ConditionEvalTest, ListOfAMissingFormTestsRecordsOfAnyForm)
{
    RuleSet list = ListOf({Cond(kA, 3, "11")});
    // No form in the model has this ID, so FormIndex is -1 and the form check drops out. The
    // condition on kA still applies, and a record of form 9 passes it.
    list.FormID = 1234;
    RuleEvalState state = Compile(list);
    EXPECT_EQ(state.FormIndex, -1);
    RecordData r = Rec({{kA, "1"}}, 9);
    EXPECT_TRUE(RecordMatchesFilter(r, state, nullptr));
}

// Constants on both sides are decided once: a system value that is no variable reads as empty.
TEST_F(ConditionEvalTest, ConstantConditionsAreFolded)
{
    RuleCondition alwaysTrue = Cond(kCondVariableField, 2, "1x");  // "" < "x"
    alwaysTrue.FieldText = QStringLiteral("zz_no_such_value");
    // The same empty value under operator 3: "" is not equal to "x", so the condition is false for
    // any record.
    RuleCondition alwaysFalse = Cond(kCondVariableField, 3, "1x");
    alwaysFalse.FieldText = QStringLiteral("zz_no_such_value");
    struct Case {
        const char* name;
        std::vector<RuleCondition> conds;
        int16_t rootItems;
        // Item 0 belongs to lists that still depend on the record, 2 to lists that pass no record
        // and 3 to lists that pass all of them.
        int stateText;  // item of group 1295
        bool passesOne, passesZero;
    };
    const std::vector<Case> cases = {
        {"true AND A", {alwaysTrue, Cond(kA, 3, "11")}, 1, 0, true, false},
        {"A AND false", {Cond(kA, 3, "11"), alwaysFalse}, 1, 2, false, false},
        {"true OR A",
         {[&] {
              auto c = alwaysTrue;
              c.Params = Pars({{"isor", "1"}});
              return c;
          }(),
          Cond(kA, 3, "11")},
         1,
         3,
         true,
         true},
        {"A OR false", {Cond(kA, 3, "11", Pars({{"isor", "1"}})), alwaysFalse}, 1, 0, true, false},
        {"(false OR false) AND A",
         {[&] {
              auto c = alwaysFalse;
              c.Params = Pars({{"isor", "1"}});
              return c;
          }(),
          [&] {
              auto c = alwaysFalse;
              c.Params = Pars({{"br_c", "1"}});
              return c;
          }(),
          Cond(kA, 3, "11")},
         1,
         2,
         false,
         false},
    };
    for (const Case& c : cases) {
        // The opening bracket is added when the case's name begins with "(", to pair with the
        // "br_c" of its second condition. Renaming that case without the bracket would unbalance
        // its list.
        RuleSet list =
            ListOf(c.conds, std::string(c.name).front() == '(' ? Pars({{"br_o", "1"}}) : QString());
        RuleEvalState state = Compile(list);
        ASSERT_TRUE(state.Ready) << c.name;
        // Only the root group may remain, so a bracket whose result is known must disappear
        // together with its group.
        EXPECT_EQ(state.GroupCount, 1) << c.name;
        EXPECT_EQ(state.Groups[0].ItemCount, c.rootItems) << c.name;
        RecordData one = Rec({{kA, "1"}});
        RecordData zero = Rec({{kA, "0"}});
        EXPECT_EQ(RecordMatchesFilter(one, state, nullptr), c.passesOne) << c.name;
        EXPECT_EQ(RecordMatchesFilter(zero, state, nullptr), c.passesZero) << c.name;
        int32_t colour = 0;
        EXPECT_EQ(GetRuleStateText(list, colour), GetText(1295, c.stateText)) << c.name;
    }
}

// The reference that takes the place of an AND run must not carry what was known of the run's
// first condition: here B is always true, so the list means A OR C.
TEST_F(ConditionEvalTest, AndRunReferenceDoesNotInheritItsFirstItemsResult)
{
    // The AND run is B AND C, as A is linked to it by OR. B holds for any record, so the run comes
    // down to C.
    RuleCondition b = Cond(kCondVariableField, 2, "1x", Pars({{"isor", "0"}}));
    b.FieldText = QStringLiteral("zz_no_such_value");
    const RuleSet list =
        ListOf({Cond(kA, 3, "11", Pars({{"isor", "1"}})), b, Cond(kC, 3, "11", Pars({{"isor", "1"}}))});
    RuleEvalState state = Compile(list);
    // The telling record is bits = 0, with A and C both "0". If the reference to the run were
    // taken as true because B is, this record would pass.
    for (int bits = 0; bits < 4; ++bits) {
        const bool a = bits & 1, c = bits & 2;
        RecordData r = Rec({{kA, a ? "1" : "0"}, {kC, c ? "1" : "0"}});
        EXPECT_EQ(RecordMatchesFilter(r, state, nullptr), a || c) << a << c;
    }
}

TEST_F(ConditionEvalTest, PromptsSkipIfEmptyAndCancel)
{
    // With this option an empty answer removes the condition, so any record passes. Without it the
    // stored text is compared with the empty answer, and "anything" fails.
    const QString skip = Pars({{"skip_if_empty", "1"}});
    struct Case {
        const char* name;
        RuleCondition cond;
        QStringList answers;
        const char* stored;
        bool expected;
    };
    // Mode 2 takes the whole operand from a prompt titled "Name". Mode 0 is a template in which
    // "<#Part#>" is replaced by the answer, so "nn" is looked for in "Anna".
    const std::vector<Case> cases = {
        {"empty answer skipped", Cond(kText, 3, "2Name", skip), {""}, "anything", true},
        {"empty answer compared", Cond(kText, 3, "2Name"), {""}, "anything", false},
        {"answer compared", Cond(kText, 3, "2Name", skip), {"Bob"}, "bob", true},
        {"answer not matching", Cond(kText, 3, "2Name", skip), {"Bob"}, "Ann", false},
        {"template prompt", Cond(kText, 4, "0<#Part#>"), {"nn"}, "Anna", true},
    };
    for (const Case& c : cases) {
        RuleEvalState state = Compile(ListOf({c.cond}), false, c.answers);
        RecordData r = Rec({{kText, QString::fromUtf8(c.stored)}});
        EXPECT_EQ(RecordMatchesFilter(r, state, nullptr), c.expected) << c.name;
    }
    // The answers were handed in and ask was false, so no prompt may have been shown so far.
    EXPECT_TRUE(asked_.isEmpty());

    // Asked once per title within one compilation; a cancel fails the compilation quietly.
    reply_ = QStringLiteral("x");
    // "Who" and " who " count as one title, because case and outer blanks are ignored. The user
    // sees the spelling of the first one.
    RuleEvalState asked =
        Compile(ListOf({Cond(kText, 4, "2Who"), Cond(kText, 4, "2 who ")}), false, {}, true);
    EXPECT_TRUE(asked.Ready);
    EXPECT_EQ(asked_, QStringList{QStringLiteral("Who")});
    EXPECT_TRUE(ValuePromptsModule().QueryPromptAsked);
    cancel_ = true;
    // A new compilation asks again, so the earlier reply does not hide the cancel.
    RuleEvalState cancelled = Compile(ListOf({Cond(kText, 4, "2Who")}), false, {}, true);
    EXPECT_TRUE(cancelled.Failed);
    // The empty text is what sets a cancel apart from a real error, such as unbalanced brackets,
    // which carries a message.
    EXPECT_TRUE(cancelled.ErrorText.isEmpty());
}

TEST_F(ConditionEvalTest, FieldOfTheCurrentRecord)
{
    // "7&2": field 2 of the current record when it is of form 7.
    const RuleSet list = ListOf({Cond(kNumber2, 3, "47&2")});
    // Field 8 holds the current record's 42 while this record's own field 2 holds 1. The next
    // record has it the other way round, so a mix-up of the two records would show in both
    // results.
    RecordData same = Rec({{kNumber, "1"}, {kNumber2, "42"}});
    RecordData differs = Rec({{kNumber, "42"}, {kNumber2, "41"}});
    EXPECT_TRUE(Matches(list, same));
    EXPECT_FALSE(Matches(list, differs));
    // As a rule of the tested record: field 2 of that record.
    EXPECT_FALSE(Matches(list, same, true));
    // With ofThisRecord set, the reference reads the tested record itself, where 41 equals 41, and
    // the 42 of current_ plays no part.
    RecordData own = Rec({{kNumber, "41"}, {kNumber2, "41"}});
    EXPECT_TRUE(Matches(list, own, true));

    struct Case {
        const char* name;
        RecordData current;
        const char* value;
    };
    // "47" names a form but no field, and "55&7" has fewer parts than a record reference needs.
    const std::vector<Case> unresolved = {
        {"current record of another form", Rec({{kNumber, "42"}}, 9, 5), "47&2"},
        {"current record not saved", Rec({{kNumber, "42"}}, kForm, -1), "47&2"},
        {"too few parts", Rec({{kNumber, "42"}}, kForm, 5), "47"},
        {"record reference with too few parts", Rec({{kNumber, "42"}}, kForm, 5), "55&7"},
    };
    for (const Case& c : unresolved) {
        current_ = c.current;
        // The operator is negated equality on purpose. If an unresolved reference were read as an
        // empty value, "1" would differ from it and the record would pass.
        RuleEvalState state = Compile(ListOf({Cond(kNumber2, -3, QString::fromUtf8(c.value))}));
        RecordData r = Rec({{kNumber2, "1"}});
        EXPECT_FALSE(RecordMatchesFilter(r, state, nullptr)) << c.name;  // always false, negation included
    }
}

TEST_F(ConditionEvalTest, ReferencedFieldsAreTheFormsFieldsOnce)
{
    // The text field is used twice but listed once, the right operand "38" adds field 8, and 99 is
    // left out because the form has no such field. The order is that of first use.
    const RuleSet list =
        ListOf({Cond(kText, 3, "1a"), Cond(kNumber, 3, "38"), Cond(kText, 4, "1b"), Cond(99, 3, "1c")});
    const RuleEvalState state = Compile(list);
    // The entries are read by index next, so a wrong count has to stop the test here.
    ASSERT_EQ(state.ReferencedFieldCount, 3);
    EXPECT_EQ(state.ReferencedFields[0], kText);
    EXPECT_EQ(state.ReferencedFields[1], kNumber);
    EXPECT_EQ(state.ReferencedFields[2], kNumber2);
}

TEST_F(ConditionEvalTest, RuleStateOfPlainConditions)
{
    int32_t colour = 0;
    // Item 0 with green is for a list made only of conditions that the library's query can run.
    // Item 1 with yellow, below, is for one that needs the program.
    EXPECT_EQ(GetRuleStateText(ListOf({Cond(kText, 3, "1a"), Cond(kNumber, 1, "38")}), colour),
              GetText(1295, 0));
    EXPECT_EQ(colour, RGBColor(120, 255, 120));
    // An unresolved template keeps the condition to the program.
    EXPECT_EQ(GetRuleStateText(ListOf({Cond(kText, 3, "0[$x]")}), colour), GetText(1295, 1));
    EXPECT_EQ(colour, RGBColor(255, 255, 100));
}

TEST_F(ConditionEvalTest, FormulaOperandsCompareAsNumbers)
{
    // With kCondFormulaField the left operand comes from FieldText, not from a field of the
    // record. The number stored in the record has no influence on these two cases.
    RuleCondition left = Cond(kCondFormulaField, 3, "18.0");  // 8 = 8.0 only as numbers
    left.FieldText = EncodedFormula(QStringLiteral("4*2"));
    RuleCondition leftGreater = Cond(kCondFormulaField, 1, "17");
    leftGreater.FieldText = left.FieldText;
    // Mode 6 puts an encoded formula on the right. The stored 10 is greater than 8 only as a
    // number; as a text, "10" would sort before "8".
    const RuleCondition right = Cond(kNumber, 1, QStringLiteral("6") + EncodedFormula(QStringLiteral("4*2")));
    struct Case {
        const char* name;
        RuleCondition cond;
        const char* number;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"formula equals a number text", left, "0", true},
        {"formula greater than a constant", leftGreater, "0", true},
        {"field greater than a formula", right, "10", true},
        {"field not greater than a formula", right, "5", false},
    };
    for (const Case& c : cases) {
        RuleEvalState state = Compile(ListOf({c.cond}));
        ASSERT_TRUE(state.Ready) << c.name;
        RecordData r = Rec({{kNumber, QString::fromUtf8(c.number)}});
        EXPECT_EQ(RecordMatchesFilter(r, state, nullptr), c.expected) << c.name;
        EXPECT_FALSE(state.Groups[0].Items[0].EngineFlag) << c.name;  // formulas need the program
    }
}

}  // namespace

namespace {

// A date formula on the right puts the left operand's text into the stored date form where
// it may not be in it: a date field holds that form already and is compared as stored (so a
// damaged value is not repaired on the way); a text field changes with the record and is put
// into the form at every test, so that every record is judged alike.
TEST_F(ConditionEvalTest, DateTextsOfAFormulaComparisonAreNormalisedOnlyWhereNeeded)
{
    // The formula below calls Date, so the function table has to be loaded before it is compiled.
    // The earlier formulas use plain arithmetic.
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
    const QString dateFormula = QStringLiteral("6") + EncodedFormula(QStringLiteral("Date(2024,1,1)"));
    struct Case {
        const char* name;
        int32_t field;
        std::vector<std::pair<QString, bool>> records;  // the value tested, whether it matches
    };
    // The formula gives 2024-01-01. In the date field "3.5.2025" passes and "1.5.2025" fails
    // merely because "3" sorts after "2" and "1" before it. In the text field "1.5.2025" becomes
    // 2025-05-01 and passes, while "3.7.2023" becomes 2023-07-03 and fails.
    const std::vector<Case> cases = {
        {"stored dates of a date field", kDate, {{"2025-05-01", true}, {"2023-05-01", false}}},
        {"a date field's value compares as stored", kDate, {{"3.5.2025", true}, {"1.5.2025", false}}},
        {"a text field is normalised for every record",
         kText,
         {{"1.5.2025", true}, {"2.6.2025", true}, {"3.7.2023", false}, {"4.8.2025", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is compiled once for all records of a case. If only the first record's text
        // were put into the date form, "3.7.2023" would be compared as typed and would wrongly
        // match.
        RuleEvalState state = Compile(ListOf({Cond(c.field, 1, dateFormula)}));
        ASSERT_TRUE(state.Ready);
        for (const auto& [value, matches] : c.records) {
            RecordData r = Rec({{c.field, value}});
            EXPECT_EQ(RecordMatchesFilter(r, state, nullptr), matches) << value.toStdString();
        }
    }
}

}  // namespace

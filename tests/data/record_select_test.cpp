/*
 * Runs record selections over small folders and compares the names of the records found, in result
 * order. FolderWith creates the records and notes their IDs by name in ids_, Select or a direct
 * call runs the conditions, and Names turns the resulting IDs back into names. Other tests work on
 * the stored rule sets and on the module state that marks a rule set as running. That state lives
 * outside the fixture, so TearDown resets it.
 */
#include "engine/record_db_fixture.h"

#include "condition_builders.h"

#include "common/number_text_helpers.h"
#include "data/condition_eval.h"
#include "data/record_select.h"
#include "engine/model/rule_sets.h"
#include "data/value_prompts.h"
#include "engine/model/element_lookups.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <algorithm>

namespace {

constexpr int32_t kForm = 7;
// kLabel is the one element of kind 1 and kTitle is the form's title field; the query test relies
// on both, since conditions on a label are moved to the title.
constexpr int32_t kName = 1, kAmount = 2, kLabel = 4, kTitle = 5;

class RecordSelectTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        LogInUser(20, 2, 3);
        ASSERT_TRUE(LoadEnglishTexts());
        Model().DatabaseNow.FormCount = 1;
        FormDef& form = Model().Forms[0];
        form.ID = kForm;
        form.TitleFieldID = kTitle;
        const std::vector<std::pair<int32_t, int16_t>> els = {
            {kName, 2}, {kAmount, 2}, {kLabel, 1}, {kTitle, 2}};
        for (const auto& [id, kind] : els) {
            ElementDef def;
            def.ID = id;
            def.Kind = kind;
            if (id == kAmount)
                SetPar(def.Params, "ttype", "5");
            form.Elements.push_back(def);
        }
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
    }
    void TearDown() override
    {
        // The test of a rule set selecting through itself ends with StopFlag set and a running
        // mark in place, which must not reach the next test.
        ResetRecordSelectState();
        ResetRuleSetState();
        RecordDbTest::TearDown();
    }

    // A folder under parent, listed among its sub-folders, holding records of the given names
    // and amounts in that order.
    int32_t FolderWith(const std::vector<std::pair<const char*, const char*>>& records,
                       int32_t parent = kTopRootID, const QString& params = QString())
    {
        const int32_t id = NewFolder(params, parent);
        ListSubFolder(parent, id);
        std::vector<int32_t> listed;
        for (const auto& [name, amount] : records) {
            const int32_t rec = NewRecord(id, {{kName, name}, {kAmount, amount}});
            listed.push_back(rec);
            // A name used again replaces the earlier ID, so results from an older folder with the
            // same names can no longer be translated by Names.
            ids_[QString::fromUtf8(name)] = rec;
        }
        ListRecords(id, listed);
        return id;
    }

    static RuleSet ListOf(std::vector<RuleCondition> conds) { return ListOfForm(kForm, std::move(conds)); }

    // The names of the selected records, in result order.
    QStringList Names(int32_t count, const std::vector<int32_t>& ids)
    {
        QStringList out;
        for (int32_t i = 0; i < count; ++i) {
            // Only the first count entries are results. An ID that FolderWith did not note adds no
            // name, so the list just comes out shorter.
            const int32_t id = ids[static_cast<size_t>(i)];
            for (auto it = ids_.cbegin(); it != ids_.cend(); ++it)
                if (it.value() == id)
                    out << it.key();
        }
        return out;
    }

    QStringList Select(int32_t folder, bool sub, const RuleSet& list, int32_t distinct = 0)
    {
        // Starting at -1 means that a call which never set the count would give an empty list of
        // names.
        int32_t count = -1;
        std::vector<int32_t> ids;
        RecordData none;
        none.ID = -1;
        EXPECT_TRUE(SelectRecords(folder, sub, list, none, QStringList(), count, ids, nullptr, true, false,
                                  distinct));
        return Names(count, ids);
    }

    QMap<QString, int32_t> ids_;
};

TEST_F(RecordSelectTest, SelectsMatchingRecordsInFolderOrder)
{
    const std::vector<std::pair<const char*, const char*>> records = {
        {"ann", "5"}, {"bob", "12"}, {"cid", "30"}, {"dan", "2"}, {"eve", "12"}, {"fay", "40"},
        {"gus", "7"}, {"hal", "11"}, {"ivy", "13"}, {"jon", "1"}, {"kim", "50"}, {"lea", "10"},
    };
    // Ten records and twelve: both sizes are tested by the program with the same result.
    const RuleSet list = ListOf({Cond(kAmount, 1, "110")});
    const int32_t ten = FolderWith({records.begin(), records.begin() + 10});
    EXPECT_EQ(Select(ten, false, list), (QStringList{"bob", "cid", "eve", "fay", "hal", "ivy"}));
    // This folder reuses the names of the first one and takes over their entries in ids_, so the
    // selection from the folder of ten has to be checked before this line.
    const int32_t twelve = FolderWith(records);
    EXPECT_EQ(Select(twelve, false, list), (QStringList{"bob", "cid", "eve", "fay", "hal", "ivy", "kim"}));
    // A list without conditions selects every record.
    EXPECT_EQ(Select(twelve, false, ListOf({})).size(), 12);
}

TEST_F(RecordSelectTest, SubFoldersOnlyWhenAskedAndOnlyThoseTheUserMaySee)
{
    LogInUser(20, 2, 2);
    const int32_t top = FolderWith({{"top1", "1"}});
    FolderWith({{"sub1", "1"}}, top);
    QString hidden;
    SetPar(hidden, "!c", "1");
    SetPar(hidden, "!g2", "0");
    FolderWith({{"secret", "1"}}, top, hidden);
    // Operator 3 tests for equality, so all three records match by amount; what keeps "secret" out
    // is its folder's parameters and, in the first selection, the missing request for sub-folders.
    const RuleSet list = ListOf({Cond(kAmount, 3, "11")});
    EXPECT_EQ(Select(top, false, list), QStringList{"top1"});
    EXPECT_EQ(Select(top, true, list), (QStringList{"top1", "sub1"}));
}

TEST_F(RecordSelectTest, DistinctKeepsTheFirstRecordOfEachValue)
{
    const int32_t folder = FolderWith({{"a", "1"}, {"b", "2"}, {"c", "1"}, {"d", "3"}, {"e", "2"}});
    // The amounts run 1, 2, 1, 3, 2, so c repeats a and e repeats b; only a, b and d stay.
    EXPECT_EQ(Select(folder, false, ListOf({}), kAmount), (QStringList{"a", "b", "d"}));
    QString list;
    RecordData r;
    r.ID = 1;
    r.FormID = kForm;
    PutFieldData(r, kAmount, "9", -1);
    EXPECT_FALSE(IsDistinctDuplicate(list, r, 0));  // no distinct field: nothing is noted
    EXPECT_TRUE(list.isEmpty());
    // The first call notes the value in list and the second finds it there, so the caller must
    // keep the same list for a whole selection.
    EXPECT_FALSE(IsDistinctDuplicate(list, r, kAmount));
    EXPECT_TRUE(IsDistinctDuplicate(list, r, kAmount));
}

TEST_F(RecordSelectTest, UnsavedEditsOfTheCurrentRecordCount)
{
    const int32_t folder = FolderWith({{"a", "1"}, {"b", "5"}, {"c", "5"}});
    const RuleSet list = ListOf({Cond(kAmount, 3, "15")});
    struct Case {
        const char* record;
        const char* newAmount;
        const char* v8mode;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"b", "1", "0", {"c"}},            // no longer matches: removed
        {"a", "5", "0", {"b", "c", "a"}},  // matches now: appended at the end
        {"a", "5", "1", {"b", "c"}},       // the older mode keeps the stored versions
    };
    for (const Case& c : cases) {
        // The parameter stays in the model between cases, so each case sets it anew.
        SetPar(Model().DatabaseNow.Params, "v8mode", c.v8mode);
        RecordData current;
        neLoadZqRec(ids_[c.record], current, false, true);
        PutFieldData(current, kAmount, c.newAmount, -2);
        // The edit lives only in current and is not saved here, so every case starts from the
        // stored amounts 1, 5 and 5.
        current.Changed = true;
        int32_t count = 0;
        std::vector<int32_t> ids;
        ASSERT_TRUE(SelectRecords(folder, false, list, current, {}, count, ids, nullptr, true, false, 0));
        EXPECT_EQ(Names(count, ids), c.expected) << c.record << " v8mode " << c.v8mode;
    }
}

TEST_F(RecordSelectTest, FailedCompilationSelectsNothing)
{
    const int32_t folder = FolderWith({{"a", "1"}});
    QString open;
    SetPar(open, "br_o", "1");
    // The count starts at 7 to show that a failed selection sets it to 0. The condition by itself
    // would match a's amount of 1; the br_o parameter makes the call fail.
    int32_t count = 7;
    std::vector<int32_t> ids;
    RecordData none;
    EXPECT_FALSE(SelectRecords(folder, false, ListOf({Cond(kAmount, 3, "11", open)}), none, {}, count, ids,
                               nullptr, true, false, 0));
    EXPECT_EQ(count, 0);
}

TEST_F(RecordSelectTest, RuleSetSelectingThroughItselfIsStopped)
{
    const int32_t folder = FolderWith({{"a", "1"}, {"b", "2"}});
    const int32_t id = AddRuleSet(kForm);
    RuleSet& set = RuleSetTable().RuleSets[static_cast<size_t>(FindRuleSetIndex(id))];
    const RuleSet conds = ListOf({Cond(kAmount, 3, "12")});
    set.Conditions = conds.Conditions;
    set.Count = conds.Count;
    int32_t count = 0;
    std::vector<int32_t> ids;
    RecordData none;
    ASSERT_TRUE(SelectRuleSetRecords(folder, false, id, none, {}, count, ids, nullptr, true, false, 0));
    EXPECT_EQ(Names(count, ids), QStringList{"b"});
    // The mark is back at "0" once the selection ends, which lets the same rule set run again
    // later.
    EXPECT_EQ(GetPar(RecordSelectModule().RunningRuleSets, QString::number(id)), "0");

    // As if a condition of the set ran a selection by the same set while it is selected.
    SetPar(RecordSelectModule().RunningRuleSets, QString::number(id), "1");
    // A mark of "1" makes the call refuse to start: it returns false, raises StopFlag and shows
    // one message with the name of the set.
    EXPECT_FALSE(SelectRuleSetRecords(folder, false, id, none, {}, count, ids, nullptr, true, false, 0));
    EXPECT_TRUE(RecordSelectModule().StopFlag);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], ReplaceStar(GetText(600, 1), set.Name));

    EXPECT_FALSE(
        SelectRuleSetRecords(folder, false, id + 100, none, {}, count, ids, nullptr, true, false, 0));
}

TEST_F(RecordSelectTest, PreparedQueryTestsOnlyFieldsThatHoldValues)
{
    const int32_t id = AddRuleSet(kForm);
    RuleSet& set = RuleSetTable().RuleSets[static_cast<size_t>(FindRuleSetIndex(id))];
    RuleSet conds = ListOf({Cond(kName, 3, "1a"), Cond(99, 3, "1b"), Cond(kLabel, 3, "1c"),
                            Cond(kCondFormulaField, 3, "1d"), Cond(kAmount, 3, "15")});
    // Conditions[0] is a head entry, so the five conditions given above sit at 1 to 5 and six
    // entries are compared below.
    conds.Conditions[0].FieldID = 99;  // the head entry is repaired too
    set.Conditions = conds.Conditions;
    set.Count = conds.Count;
    QueryDef& query = Model().DatabaseNow.Queries[0];
    query.FormID = 555;  // a form that is gone
    query.RuleSetID = id;
    Model().DatabaseNow.QueryCount = 1;
    PrepareQuery(0);
    EXPECT_EQ(query.FormID, kForm);
    // Field 99 does not exist and kLabel is a label, so both become kTitle, as does the head.
    // kCondFormulaField is no element of the form either, yet it must be kept.
    const std::vector<int32_t> expected = {kTitle, kName, kTitle, kTitle, kCondFormulaField, kAmount};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(set.Conditions[i].FieldID, expected[i]) << i;
}

TEST_F(RecordSelectTest, FieldOfAGivenRecord)
{
    const int32_t folder = FolderWith({{"a", "5"}, {"b", "6"}, {"c", "5"}});
    const QString a = QString::number(ids_["a"]);
    struct Case {
        const char* name;
        QString value;
        int16_t op;
        QStringList expected;
    };
    // The value is "5", a record ID, a form and a field joined by "&", so "&7&2" reads kAmount of
    // a form 7 record. For record a that is 5, which a and c hold. The negated cases matter
    // because a reference that can't be resolved must stay false: merely inverting it would select
    // all three records.
    const std::vector<Case> cases = {
        {"that record's field", "5" + a + "&7&2", 3, {"a", "c"}},
        {"record of another form", "5" + a + "&9&2", 3, {}},
        {"another form, negated: still always false", "5" + a + "&9&2", -3, {}},
        {"a record that does not exist", "599999&7&2", -3, {}},
        {"too few parts", "5" + a + "&7", -3, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Select(folder, false, ListOf({Cond(kAmount, c.op, c.value)})), c.expected) << c.name;
}

}  // namespace

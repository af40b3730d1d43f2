/*
 * Checks how a query's totals line is read and computed, and how a query's records are found,
 * limited and fed with prompt answers. The tests store real records in a folder, put one query
 * with its rule set in slot 0 and run it by slot or, through the formula host, by query ID.
 * Amounts carry the format "math 0.00", so totals come back as text with two decimals. Hooks,
 * prompt asker and rule sets are global state, which the teardown resets before the record
 * database goes.
 */
#include "engine/record_db_fixture.h"

#include "condition_builders.h"

#include "data/data_hooks.h"
#include "data/formula_host.h"
#include "data/query_run.h"
#include "data/record_select.h"
#include "engine/model/rule_sets.h"
#include "data/value_prompts.h"
#include "formula/formula_host.h"

namespace {

constexpr int32_t kForm = 7;
constexpr int32_t kAmount = 2, kName = 1;

// Calculation k of the query's totals line.
void AddCalc(QString& params, int k, const char* field, const char* op, const char* label = nullptr)
{
    // The place number k ends each key, so calculation 1 becomes ts_grcalc77f1, ts_grcalc77o1 and
    // ts_grcalc77t1. A null label leaves the t key out instead of storing an empty one.
    const QString n = QString::number(k);
    SetPar(params, "ts_grcalc77f" + n, field);
    SetPar(params, "ts_grcalc77o" + n, op);
    if (label)
        SetPar(params, "ts_grcalc77t" + n, label);
}

class QueryRunTest : public RecordDbTest {
protected:
    void SetUp() override
    {
        RecordDbTest::SetUp();
        LogInUser(20, 2, 3);
        Model().DatabaseNow.FormCount = 1;
        // Slot 0 holds the one form of the model; the records and rule sets of these tests refer
        // to it by the ID kForm, not by the slot.
        FormDef& form = Model().Forms[0];
        form.ID = kForm;
        ElementDef amount;
        amount.ID = kAmount;
        amount.Kind = 2;
        SetPar(amount.Params, "ttype", "5");
        SetPar(amount.Params, "tformat", "math 0.00");
        ElementDef name;
        name.ID = kName;
        name.Kind = 2;
        form.Elements = {name, amount};
        form.ElementCount = 2;
    }
    // The prompt asker may hold a lambda that refers to a test's local list, so it must be reset
    // before another test could call it.
    void TearDown() override
    {
        ResetDataHooks();
        ResetPromptAsker();
        ResetRuleSetState();
        RecordDbTest::TearDown();
    }

    // A folder listing records with these amounts, in order.
    int32_t FolderOf(const std::vector<const char*>& amounts)
    {
        // The new IDs replace those of an earlier call and keep the order of the amounts, so
        // folderIDs_[k] is the record holding amounts[k]. Equal amounts give separate records.
        const int32_t id = NewFolder();
        folderIDs_.clear();
        for (const char* a : amounts)
            folderIDs_.push_back(NewRecord(id, {{kAmount, a}, {kName, QStringLiteral("n") + a}}));
        ListRecords(id, folderIDs_);
        return id;
    }

    // The only query of the database, in slot 0, selecting by these conditions.
    static QueryDef& QueryWith(std::vector<RuleCondition> conditions)
    {
        // AddRuleSet returns an ID, while the table is addressed by position, hence the lookup.
        // The query keeps the ID. The returned reference points into the model, so tests set
        // folder or limit parameters on the stored query itself.
        const int32_t set = AddRuleSet(kForm);
        RuleSet& rules = RuleSetTable().RuleSets[static_cast<size_t>(FindRuleSetIndex(set))];
        const RuleSet list = ListOfForm(kForm, std::move(conditions));
        rules.Conditions = list.Conditions;
        rules.Count = list.Count;
        QueryDef& query = Model().DatabaseNow.Queries[0];
        query.FormID = kForm;
        query.RuleSetID = set;
        Model().DatabaseNow.QueryCount = 1;
        return query;
    }

    // IDs of the records made by the last FolderOf, in listing order.
    std::vector<int32_t> folderIDs_;
};

TEST_F(QueryRunTest, TotalsKeysSkipPlacesWithoutAField)
{
    QString params;
    AddCalc(params, 0, "2", "0", "Sum: ");
    AddCalc(params, 1, "3", "4");
    // Field 0 means no calculation. Places 0, 1 and 3 are therefore packed into entries 0, 1 and
    // 2, and entry 2 holds field 5.
    AddCalc(params, 2, "0", "1");
    AddCalc(params, 3, "5", "3");
    SetPar(params, "ts_grcalc12f4", "6");  // another level
    TotalsCalcSet set;
    ReadTotalsCalcs(params, kQueryTotalsLevel, set);
    ASSERT_EQ(set.Count, 3);
    EXPECT_EQ(set.FieldIDs[0], 2);
    EXPECT_EQ(set.FieldIDs[1], 3);
    EXPECT_EQ(set.FieldIDs[2], 5);
    EXPECT_EQ(set.Ops[1], 4);
    EXPECT_EQ(set.Ops[2], 3);
    EXPECT_EQ(set.Labels[0], "Sum: ");
    // The arrays keep seven entries although three are used, so Count and not the vector's size
    // tells how many calculations there are.
    EXPECT_EQ(set.FieldIDs.size(), 7u);
}

TEST_F(QueryRunTest, TotalsOverTheFirstRecordsInTheFieldsFormat)
{
    // The lambda fills the folder first and then copies its IDs, which lets ids be const.
    const std::vector<int32_t> ids = [this] {
        FolderOf({"2", "4", "9", "100"});
        return folderIDs_;
    }();
    struct Case {
        int16_t op;
        int32_t count;
        const char* expected;
    };
    // The count, not the length of ids, bounds the totals: with 3 the amounts 2, 4 and 9 give sum
    // 15 and average 5, and the 100 counts from 4 on.
    const std::vector<Case> cases = {
        {kTotalSum, 3, "=15.00"}, {kTotalAverage, 3, "=5.00"}, {kTotalCount, 3, "=3.00"},
        {kTotalMin, 3, "=2.00"},  {kTotalMax, 3, "=9.00"},     {kTotalMax, 4, "=100.00"},
        {kTotalAverage, 0, "=0"},  // no record: no form whose format to use
        {9, 3, "=0.00"},           // unknown operations stay 0
    };
    for (const Case& c : cases) {
        TotalsCalcSet set;
        QString params;
        AddCalc(params, 0, "2", QByteArray::number(c.op).constData(), "=");
        ReadTotalsCalcs(params, kQueryTotalsLevel, set);
        EXPECT_EQ(ComputeTotalsText(c.count, ids, set), c.expected) << c.op << " over " << c.count;
    }
    // Minimum and maximum of one negative value are that value; labels are the only separators.
    const int32_t neg = NewRecord(kSingleRootID, {{kAmount, "-3"}});
    // A minimum or maximum that started from 0 would show here, as one of the two would stay 0
    // instead of -3.
    TotalsCalcSet set;
    QString params;
    AddCalc(params, 0, "2", "3", "min ");
    AddCalc(params, 1, "2", "4", " max ");
    ReadTotalsCalcs(params, kQueryTotalsLevel, set);
    EXPECT_EQ(ComputeTotalsText(1, {neg}, set), "min -3.00 max -3.00");
}

TEST_F(QueryRunTest, QueryRecordsAreCollectedAndLimited)
{
    const int32_t folder = FolderOf({"5", "1", "5", "5", "2"});
    // A query that names no folder reads the current one.
    LoadRootEl(folder, Model().RootNow, 0, false);
    // The leading 1 marks the rest as a fixed value, so "15" selects amount 5: the records at
    // positions 0, 2 and 3 of the folder.
    QueryDef& query = QueryWith({Cond(kAmount, 3, "15")});
    struct Case {
        const char* limitrec;
        const char* limitrecn;
        int32_t expected;
    };
    // The limit applies when limitrec is "1": 2 cuts the three matches to two, and 10 leaves
    // three. With "0" or "2" the number in limitrecn has no effect.
    const std::vector<Case> cases = {{"0", "1", 3}, {"1", "2", 2}, {"2", "1", 3}, {"1", "10", 3}};
    for (const Case& c : cases) {
        SetPar(query.Params, "limitrec", c.limitrec);
        SetPar(query.Params, "limitrecn", c.limitrecn);
        int32_t count = 0;
        std::vector<int32_t> ids;
        std::vector<int32_t> order;
        RecordData none;
        GetQueryRecords(0, count, ids, order, nullptr, none, kManualEnterAnswer, kManualEnterAnswer);
        EXPECT_EQ(count, c.expected) << c.limitrec << " " << c.limitrecn;
        // The limit lowers count but leaves the collected IDs in place, so even the case with
        // count 2 has a third entry. Callers must go by count.
        ASSERT_GE(ids.size(), 3u);
        EXPECT_EQ(ids[0], folderIDs_[0]);
        EXPECT_EQ(ids[2], folderIDs_[3]);
        ASSERT_GE(order.size(), 3u);
        EXPECT_EQ(order[1], 1);
    }
}

TEST_F(QueryRunTest, GivenAnswersFillPromptsAndOnlyMissingOnesAreAsked)
{
    const int32_t folder = FolderOf({"5", "1", "7"});
    QStringList asked;
    // Every prompt is answered with 7, the amount of one record, so a match on 7 shows that the
    // answer came from here.
    PromptAsker() = [&asked](const QString& title, bool& ok) {
        asked << title;
        ok = true;
        return QStringLiteral("7");
    };
    QString isOr;
    SetPar(isOr, "isor", "1");
    // The leading 2 makes each condition a prompt, and isor joins the two by "or": answers 5 and 1
    // select two records.
    QueryDef& query = QueryWith({Cond(kAmount, 3, "2First", isOr), Cond(kAmount, 3, "2Second")});
    SetPar(query.Params, "folder", QString::number(folder));
    struct Case {
        QString first, second;
        int32_t expected;
        int askedCount;
    };
    // kManualEnterAnswer stands for "not given". One real answer is enough to suppress both
    // prompts; asking happens when neither is given, and then 7 or 7 finds one record.
    const std::vector<Case> cases = {
        {"5", "1", 2, 0},                                // both given: nobody is asked
        {"5", kManualEnterAnswer, 1, 0},                 // one given: the other is empty
        {kManualEnterAnswer, "1", 1, 0},                 // only the second: the first is empty
        {kManualEnterAnswer, kManualEnterAnswer, 1, 2},  // none given: both are asked
    };
    for (const Case& c : cases) {
        asked.clear();
        int32_t count = 0;
        std::vector<int32_t> ids;
        std::vector<int32_t> order;
        RecordData none;
        GetQueryRecords(0, count, ids, order, nullptr, none, c.first, c.second);
        EXPECT_EQ(count, c.expected) << c.first.toStdString() << "/" << c.second.toStdString();
        EXPECT_EQ(asked.size(), c.askedCount) << c.first.toStdString() << "/" << c.second.toStdString();
    }
}

TEST_F(QueryRunTest, FormulasCountAndCollectTheRecordsOfAQuery)
{
    InstallFormulaHost();
    const int32_t folder = FolderOf({"5", "7", "1", "7"});
    QueryDef& query = QueryWith({Cond(kAmount, 3, "2Amount")});
    // The formula host finds the query by this ID, not by its slot.
    query.ID = 40;
    SetPar(query.Params, "folder", QString::number(folder));
    std::vector<int32_t> ids;
    // The formula's first parameter answers the query's prompt.
    ASSERT_TRUE(Host().QueryRecordIds(40, 7, 0, nullptr, ids));
    EXPECT_EQ(ids.size(), 2u);
    // The result tells whether the query exists, not whether it found anything: 3 matches no
    // amount and still succeeds with an emptied list, while the unknown ID 41 fails.
    ASSERT_TRUE(Host().QueryRecordIds(40, 3, 0, nullptr, ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(Host().QueryRecordIds(41, 7, 0, nullptr, ids));
}

}  // namespace

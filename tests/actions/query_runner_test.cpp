/*
 * Runs stored queries through RunQuery over a folder of twelve records and checks the returned
 * count, the views shown, the actions run and the messages. SetUp swaps the action and result
 * hooks for ones that note their calls in actions_ and views_. A test puts its settings in a
 * parameter string, AddQuery stores them as a query in the model, and Run starts it by ID.
 */
#include "data/relations_fixture.h"

#include "actions/action_context.h"
#include "data/query_run.h"
#include "actions/query_runner.h"
#include "data/value_prompts.h"
#include "engine/records/edit_locks.h"
#include "engine/model/rule_sets.h"

namespace {

class QueryRunnerTest : public RelationsDbTest {
protected:
    void SetUp() override
    {
        RelationsDbTest::SetUp();
        ResetQueryRunState();
        ResetRuleSetState();
        QueryRunHooks& h = QueryRunCalls();
        // Actions are noted as name and record ID, such as "each:41". The name "stop" also sets
        // the variable cancel to 1, which is how a test makes a before-action refuse the run.
        h.RunAction = [this](const QString& action, RecordData& record, ActionContext& c) {
            actions_ << QStringLiteral("%1:%2").arg(action).arg(record.ID);
            if (action == QLatin1String("stop"))
                SetVariable(c, QStringLiteral("cancel"), QStringLiteral("1"));
        };
        h.ShowResults = [this](const QueryResultView& view) { views_.push_back(view); };
        std::vector<const char*> names;
        // The names are out of order on purpose, so that folder order and name order differ. The
        // age is the position in the folder: "b" is third and gets 3, "a" is seventh and gets 7.
        for (const char* n : {"e", "y", "b", "w", "c", "x", "a", "z", "d", "v", "f", "u"})
            names.push_back(n);
        folder_ = FolderOf(names);
        for (int32_t i = 0; i < static_cast<int32_t>(folderRecords_.size()); ++i) {
            RecordData r = Load(folderRecords_[static_cast<size_t>(i)]);
            PutFieldData(r, kAge, QString::number(i + 1), -2);
            WriteRecordBody(r);
        }
        RecordStoreModule() = RecordStoreState{};
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture, so they must be gone before it is destroyed.
        ResetQueryRunHooks();
        RelationsDbTest::TearDown();
    }
    // A query over the folder (unless the settings name one); conditions none (every record).
    int32_t AddQuery(QString params)
    {
        if (GetPar(params, QStringLiteral("folder")).isEmpty())
            SetPar(params, QStringLiteral("folder"), QString::number(folder_));
        DatabaseDef& db = Model().DatabaseNow;
        const int32_t ruleSet = AddRuleSet(kPeople);
        // The count goes up while the slot is taken, so the first query lands in slot 0 and gets
        // ID 101.
        QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
        q.ID = 100 + db.QueryCount;
        q.Name = QStringLiteral("Q");
        q.FormID = kPeople;
        q.RuleSetID = ruleSet;
        q.Params = params;
        return q.ID;
    }
    int32_t Run(int32_t id, bool force = false)
    {
        // A fresh context for each run keeps a cancel variable set in one run out of the next. The
        // record with ID -1 stands for having no record.
        ActionContext context;
        RecordData none;
        none.ID = -1;
        return RunQuery(id, none, context, force);
    }
    QString Name(int32_t id)
    {
        RecordData r = Load(id);
        return zqGetData(r, kName);
    }
    int32_t folder_ = 0;
    QStringList actions_;
    std::vector<QueryResultView> views_;
};

TEST_F(QueryRunnerTest, AQueryThatIsGoneIsTold)
{
    EXPECT_EQ(Run(9999), 0);
    EXPECT_EQ(messages_, QStringList{GetText(556, 0)});
    EXPECT_TRUE(views_.empty());
}

TEST_F(QueryRunnerTest, TheLimitCutsTheDisplayOrderAndTheActionAndTotalsSeeOnlyTheRowsShown)
{
    QString p;
    SetPar(p, "sort", "7;1");
    SetPar(p, "limitrec", "1");
    SetPar(p, "limitrecn", "3");
    SetPar(p, "actionq", "1");
    SetPar(p, "actionssq", "each");
    SetPar(p, "wndtype", "1");
    SetPar(p, "show_totals", "1");
    SetPar(p, "ts_grcalc77f0", QString::number(kAge));
    SetPar(p, "ts_grcalc77o0", "0");
    SetPar(p, "ts_grcalc77t0", "sum ");
    ASSERT_EQ(Run(AddQuery(p)), 3);
    ASSERT_EQ(views_.size(), 1u);
    const QueryResultView& v = views_[0];
    QStringList shown, acted;
    for (int32_t i = 0; i < v.Count; ++i) {
        // Order holds positions in Ids, not record IDs, so the displayed sequence has to be read
        // through both.
        const int32_t id = v.Ids[static_cast<size_t>(v.Order[static_cast<size_t>(i)])];
        shown << Name(id);
        acted << QStringLiteral("each:%1").arg(id);
    }
    EXPECT_EQ(shown, (QStringList{"a", "b", "c"}));
    // a, b and c are the records 7, 3 and 5 of the folder: their ages add up to 15.
    acted.sort();
    actions_.sort();
    EXPECT_EQ(actions_, acted);
    // Summing all twelve ages would give 78, so 15 shows that the totals follow the limit.
    EXPECT_TRUE(v.TotalsText.startsWith(QStringLiteral("sum 15"))) << v.TotalsText.toStdString();
}

TEST_F(QueryRunnerTest, OnlyExactlyOneSwitchesTheLimitOn)
{
    // With "2" as the switch the number 3 has no effect, and all twelve records come back.
    QString p;
    SetPar(p, "limitrec", "2");
    SetPar(p, "limitrecn", "3");
    EXPECT_EQ(Run(AddQuery(p)), 12);
}

TEST_F(QueryRunnerTest, ABeforeActionThatCancelsStopsTheRun)
{
    QString p;
    SetPar(p, "actionb", "1");
    SetPar(p, "actionssb", "stop");
    EXPECT_EQ(Run(AddQuery(p)), 0);
    EXPECT_TRUE(views_.empty());
}

TEST_F(QueryRunnerTest, NothingFoundIsToldUnlessAskedNotTo)
{
    folder_ = FolderOf({});
    const int32_t id = AddQuery(QString());
    EXPECT_EQ(Run(id), 0);
    EXPECT_EQ(messages_, QStringList{GetText(1220, 1)});
    messages_.clear();
    // The query was the first one added, so it sits in slot 0. Changing its stored settings lets
    // the same ID run again, this time silently.
    SetPar(Model().DatabaseNow.Queries[0].Params, "norecwarn", "1");
    EXPECT_EQ(Run(id), 0);
    EXPECT_TRUE(messages_.isEmpty());
    EXPECT_TRUE(views_.empty());
}

TEST_F(QueryRunnerTest, TheForceFlagShowsTheResultsInTheFolderView)
{
    QString p;
    SetPar(p, "nownd", "1");
    const int32_t id = AddQuery(p);
    ASSERT_EQ(Run(id, true), 12);
    EXPECT_EQ(views_.back().WindowType, 1);
    EXPECT_FALSE(views_.back().NoWindow);
    EXPECT_EQ(QueryRunModule().QueryWindowType, 1);
    EXPECT_EQ(QueryRunModule().ResultListQueryIDs[1], id);
    // The second run without the flag goes back to the stored "nownd", so forcing a run must not
    // alter the query itself.
    ASSERT_EQ(Run(id), 12);
    EXPECT_EQ(views_.back().WindowType, 0);
    EXPECT_TRUE(views_.back().NoWindow);
}

}  // namespace

/*
 * Checks the bookkeeping of the model's tables: queries with their rule sets, table styles, timers
 * and user functions, plus the conversion of file sizes. The tests work on the global model and
 * rule set table, without stored records. Items are added and deleted, then counts, positions and
 * IDs are compared, since deleting shifts later entries down while their IDs stay.
 */
#include "data/record_module.h"
#include "engine/model/rule_sets.h"

#include "startup/message_box.h"
#include "common/param_string.h"
#include "startup/text_table.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Replaces the message boxes by a counter with a preset answer, so no window opens. The handler
// refers to this object, so TearDown must remove it before the object goes.
struct QueryTableTest : ::testing::Test {
    int boxes = 0;
    int32_t answer = kMsgYes;
    void SetUp() override
    {
        ResetModelState();
        ResetRuleSetState();
        MessageBoxes().Show = [this](const QString&, int32_t, const QString&) {
            ++boxes;
            return answer;
        };
        MessageBoxes().Beep = [] {};
        Model().DatabaseNow.FormCount = 1;
        Model().Forms[0].ID = 40;
    }
    void TearDown() override
    {
        ResetMessageBoxHooks();
        ResetModelState();
        ResetRuleSetState();
    }
    // Appends at QueryCount and gives each query a rule set of its own, which lets the tests see
    // whether deleting a query takes the right set along.
    void AddQuery(int32_t id)
    {
        DatabaseDef& db = Model().DatabaseNow;
        QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
        q.ID = id;
        q.RuleSetID = AddRuleSet(40);
    }
};

}  // namespace

TEST_F(QueryTableTest, DeletingSlotZeroShiftsAndDropsOnlyItsRuleSet)
{
    AddQuery(100);
    AddQuery(200);
    // Read before the deletion, because the query in slot 1 then moves to slot 0.
    const int32_t keptSet = Model().DatabaseNow.Queries[1].RuleSetID;
    DeleteQuery(0, false);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1);
    EXPECT_EQ(Model().DatabaseNow.Queries[0].ID, 200);
    EXPECT_EQ(RuleSetTable().RuleSetCount, 1);
    EXPECT_GE(FindRuleSetIndex(keptSet), 0);
}

TEST_F(QueryTableTest, TheLastQueryIsKeptUnlessForced)
{
    AddQuery(100);
    // Unforced, the last query stays even though the box is answered Yes; forcing it removes the
    // query and its rule set.
    DeleteQuery(0, false);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1);
    DeleteQuery(0, true);
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 0);
    EXPECT_EQ(RuleSetTable().RuleSetCount, 0);
}

TEST_F(QueryTableTest, FindQueryIndexFallsBackAsAsked)
{
    AddQuery(100);
    AddQuery(200);
    EXPECT_EQ(FindQueryIndex(200, true), 1);
    // An unknown ID gives -1 when the match must be exact, otherwise slot 0.
    EXPECT_EQ(FindQueryIndex(999, true), -1);
    EXPECT_EQ(FindQueryIndex(999, false), 0);
}

TEST_F(QueryTableTest, RuleSetIdsAreNeverReused)
{
    RuleSetTable().RuleSetNextID = 7;
    EXPECT_EQ(AddRuleSet(40), 7);
    EXPECT_EQ(AddRuleSet(40), 8);
    EXPECT_EQ(AddRuleSet(40), 9);
    EXPECT_EQ(RuleSetTable().RuleSets[1].Name, "RuleSet8");
    // Removing 8 from 7, 8, 9 moves 9 to index 1, yet the next ID is 10: the counter goes on,
    // whatever was freed. An unknown ID changes nothing.
    DeleteRuleSet(8);
    EXPECT_EQ(RuleSetTable().RuleSetCount, 2);
    EXPECT_EQ(RuleSetTable().RuleSets[1].ID, 9);
    EXPECT_EQ(AddRuleSet(40), 10);
    DeleteRuleSet(10);  // the last: nothing moves
    EXPECT_EQ(RuleSetTable().RuleSetCount, 2);
    DeleteRuleSet(12345);
    EXPECT_EQ(RuleSetTable().RuleSetCount, 2);
}

TEST_F(QueryTableTest, InitRuleSetFallsBackToTheFirstFormExceptForScratchSets)
{
    RuleSet s;
    // Form 999 does not exist. With rule set ID 12 the first form, 40, takes its place; with ID -1
    // the given form ID stays.
    InitRuleSet(s, 999, 12);
    EXPECT_EQ(s.FormID, 40);
    EXPECT_EQ(s.Name, "RuleSet12");
    InitRuleSet(s, 999, -1);
    EXPECT_EQ(s.FormID, 999);
}

TEST_F(QueryTableTest, DeleteTableStyleShiftsDown)
{
    DatabaseDef& db = Model().DatabaseNow;
    db.TableStyles[0] = "a";
    db.TableStyles[1] = "b";
    db.TableStyles[2] = "c";
    db.TableStyleCount = 3;
    DeleteTableStyle(0);
    EXPECT_EQ(db.TableStyleCount, 2);
    EXPECT_EQ(db.TableStyles[0], "b");
    EXPECT_EQ(db.TableStyles[1], "c");
}

TEST_F(QueryTableTest, TimersAndUserFunctionsCountTheirIds)
{
    ModelState& m = Model();
    // Timers keep the last ID used, so 4 leads to 5. User functions below keep the next ID, so 4
    // is given out and the counter becomes 5.
    m.TimerLastID = 4;
    EXPECT_EQ(AddTimer(), 5);
    EXPECT_EQ(m.TimerLastID, 5);
    EXPECT_EQ(FindTimerIndex(5), 0);
    EXPECT_EQ(FindTimerIndex(6), -1);
    EXPECT_EQ(GetPar(m.Timers[0].Params, "per"), "1");
    EXPECT_EQ(GetParLong(m.Timers[0].Params, "per_sec"), 10);
    EXPECT_EQ(GetPar(m.Timers[0].Params, "per_week"), "1111100");

    m.UserFunctions.clear();
    m.UserFunctionCount = 0;
    m.UserFunctionNextID = 4;
    AddUserFunction();
    // The first addition grows the vector to seven entries; UserFunctionCount tells how many are
    // in use.
    EXPECT_EQ(m.UserFunctions.size(), 7u);
    EXPECT_EQ(m.UserFunctions[0].ID, 4);
    EXPECT_EQ(m.UserFunctionNextID, 5);
    EXPECT_EQ(m.UserFunctionCount, 1);
}

TEST(DatabaseFileSize, NegativeLibrarySizesAreUnsigned)
{
    // 3000000000 does not fit a signed 32-bit integer and arrives as -1294967296; adding
    // 4294967296 restores it. The result is a double, which holds such sizes exactly.
    EXPECT_EQ(UnsignedFileSize(static_cast<int32_t>(static_cast<uint32_t>(3000000000u))), 3000000000.0);
    EXPECT_EQ(UnsignedFileSize(1234), 1234.0);
}

#include "actions/arm_fixture.h"
#include "actions/arm_window_calls.h"
#include "common/id_list.h"
#include "common/param_string.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"

namespace {

constexpr int32_t kForm = 7;

class RecordSetActions : public ArmTest {
protected:
    void SetUp() override
    {
        ArmTest::SetUp();
        LoadCodes({"op_on_recs", "var_rset_bool", "var_rset_filter", "var_rset_sort", "var_rset_standart",
                   "var_query", "var_input_rset", "var_rset_input", "var_rset_inputx", "t_setf"});
        // The function's body: field 1 of the record it runs on gets the variable "v".
        ActionArms().push_back({"t_setf", [this](ArmCall& c) {
                                    ran_ << c.Rec.ID;
                                    SetFieldData(c.Rec, 1, GetSystemValue(&c.Ctx, "v"), true, false);
                                }});
        UserFunction f{8, "Mark", ActStr("t_setf"), QString()};
        SetPar(f.Params, "parn", "1");
        SetPar(f.Params, "parname0", "v");
        Model().UserFunctions = {f};
        Model().UserFunctionCount = 1;
        LogInUser(20, 2, 3);
        Model().DatabaseNow.FormCount = 1;
        Model().Forms[0].ID = kForm;
        folder_ = NewFolder();
        a_ = NewRecord(folder_, {{1, "a"}});
        b_ = NewRecord(folder_, {{1, "b"}});
    }
    void TearDown() override
    {
        ResetArmWindowHooks();
        ArmTest::TearDown();
    }
    static QString Field(int32_t id)
    {
        RecordData r;
        neLoadZqRec(id, r, true, false);
        return zqGetData(r, 1);
    }
    QString Var(const QString& name) { return GetSystemValue(&ctx_, name, false, false, true); }

    int32_t folder_ = 0;
    int32_t a_ = 0;
    int32_t b_ = 0;
    QList<int32_t> ran_;
};

TEST_F(RecordSetActions, BoolCombinesByWholeIds)
{
    struct Case {
        const char* op;
        const char* a;
        const char* b;
        const char* result;
    };
    const Case cases[] = {
        {"or", "1 2", "2 3 3", "1 2 3 3"},
        {"", "1 2", "2 3 3", "1 2 3 3"},
        {" or ", "1 2", "2 3", "1 2 3"},
        {"and", "1 2", "2 3 3", "2"},
        {"sub", "2 3 3", "1 2", "3 3"},
        {"and", "15 25", "5", ""},
        {"sub", "5", "15 25", "5"},
        {"OR", "1", "2", ""},
        {"xor", "1", "2", ""},
        {"or", "", "", ""},
        {"and", "7 8", "8  7", "8 7"},  // a doubled blank names no record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.a + " / " + c.b);
        SetVariable(ctx_, "A", c.a);
        SetVariable(ctx_, "B", c.b);
        SetVariable(ctx_, "T", "before");
        EXPECT_EQ(RunCode("var_rset_bool", {"T", c.op, "A", "B"}), "0");
        EXPECT_EQ(Var("T"), c.result);
    }
}

TEST_F(RecordSetActions, FilterWithoutConditionsAndSortOfOneIdKeepTheSet)
{
    SetVariable(ctx_, "S", "9 x  4");
    RunCode("var_rset_filter", {"T", "S", ""});
    EXPECT_EQ(Var("T"), "9 x  4");
    SetVariable(ctx_, "S", QString::number(a_));
    RunCode("var_rset_sort", {"T", "S", "whatever"});
    EXPECT_EQ(Var("T"), QString::number(a_));
}

TEST_F(RecordSetActions, OnRecordsRunsTheFunctionOnEachAvailableRecordAndSavesIt)
{
    SetVariable(ctx_, "S", QStringLiteral("%1 0 -3 987654 x %2").arg(a_).arg(b_));
    EXPECT_EQ(RunCode("op_on_recs", {"S", "8", "set [$x]"}), "1");
    EXPECT_EQ(ran_, (QList<int32_t>{a_, b_}));
    EXPECT_EQ(Field(a_), "set filled");
    EXPECT_EQ(Field(b_), "set filled");
    EXPECT_EQ(GetSystemValue(nullptr, "SYS:result", false, false, true), "1");
    // Every record taken for the change is let go again.
    EXPECT_TRUE(EditLockModule().HeldForEdit.isEmpty());
    for (const int32_t id : {0, -3, 987654})
        EXPECT_EQ(GetEditLockOwner(id), -1) << id;
}

TEST_F(RecordSetActions, OnRecordsChangesNothingWhenRefusedOrWithoutItsFunction)
{
    SetVariable(ctx_, "S", QString::number(a_));
    EXPECT_EQ(RunCode("op_on_recs", {"S", "77"}), "0");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("User function with ID=77 was not found"));
    LogInUser(20, 2, 1);  // read only
    EXPECT_EQ(RunCode("op_on_recs", {"S", "8", "changed"}), "0");
    EXPECT_TRUE(ran_.isEmpty());
    EXPECT_EQ(Field(a_), "a");
}

TEST_F(RecordSetActions, MissingQueryOrFormLeavesTheTarget)
{
    SetVariable(ctx_, "T", "kept");
    RunCode("var_query", {"T", "4242"});
    EXPECT_EQ(Var("T"), "kept");
    RunCode("var_rset_inputx", {"T", "S", "", "x"});
    EXPECT_EQ(Var("T"), "kept");
    RunCode("var_rset_inputx", {"T", "S", "7", ""});
    EXPECT_EQ(Var("T"), "kept");
    const QStringList errors = Errors();
    ASSERT_EQ(errors.size(), 3);
    EXPECT_TRUE(errors[0].contains("Query was not found"));
    EXPECT_TRUE(errors[1].contains(GetText(4755, 0)));
    EXPECT_TRUE(errors[2].contains(GetText(4755, 1)));
}

TEST_F(RecordSetActions, ChoiceAndInputWindowsGetTheSetAndGiveBlankSeparatedIds)
{
    std::vector<int32_t> offered;
    QString caption;
    bool single = false;
    ArmWindowCalls().ChooseRecords = [&](const std::vector<int32_t>& ids, const QString& c, bool s) {
        offered = ids;
        caption = c;
        single = s;
        return QStringLiteral("%1").arg(ids.back());
    };
    SetVariable(ctx_, "S", QStringLiteral("%1 %2").arg(a_).arg(b_));
    RunCode("var_rset_input", {"T", "S", "", "one"});
    EXPECT_EQ(offered, (std::vector<int32_t>{a_, b_}));
    EXPECT_EQ(caption, GetText(1809, 0));
    EXPECT_TRUE(single);
    EXPECT_EQ(Var("T"), QString::number(b_));

    QString listed;
    ArmWindowCalls().InputRecordsOneOnly = [&](const RecordData&, int32_t form, int32_t root, const QString&,
                                               const QString& idList) {
        listed = QStringLiteral("%1 %2 ").arg(form).arg(root) + idList;
        return QStringLiteral(" 11\r\n12\r\n");
    };
    RunCode("var_rset_inputx", {"T", "S", "7", "settings"});
    EXPECT_EQ(listed, QStringLiteral("7 3 %1 %2").arg(a_).arg(b_));
    EXPECT_EQ(Var("T"), "11 12");
}

}  // namespace

namespace {

// The record input window sees the script's variables as they stood when the set was asked
// for; "var_rset_inputx" hands none over and leaves the last copy alone.
TEST_F(RecordSetActions, InputOfANewSetHandsTheScriptsVariablesToTheWindow)
{
    QString seen;
    ArmWindowCalls().InputRecordsOneOnly = [&](const RecordData&, int32_t, int32_t, const QString&,
                                               const QString&) {
        seen = GetSystemValue(&RecordInputContext(), "who", false, false, true);
        return QStringLiteral("%1").arg(a_);
    };
    SetVariable(ctx_, "who", "Ann");
    RunCode("var_input_rset", {"T", "", "", ""});
    EXPECT_EQ(seen, "Ann");
    EXPECT_EQ(Var("T"), QString::number(a_));
    SetVariable(ctx_, "who", "Bob");
    SetVariable(ctx_, "S", QString::number(a_));
    RunCode("var_rset_inputx", {"T", "S", "7", "settings"});
    EXPECT_EQ(seen, "Ann");
    ClearContext(RecordInputContext());
}

}  // namespace

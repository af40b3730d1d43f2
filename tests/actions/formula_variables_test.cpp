#include "actions/action_fixture.h"
#include "actions/action_trace.h"
#include "common/name_digest.h"
#include "formula/formula_services.h"

#include "support/qt_printers.h"

namespace {

using FormulaVariables = ActionTest;

// Var, VarCount and VarCalc ask the formula host for a variable by its 13-digit key; the
// installed host answers from the script variables.
TEST_F(FormulaVariables, TheFormulaHostReadsScriptVariablesByKey)
{
    SetVariable(GlobalVarContext(), "price", "12.5 EUR", true);
    SetVariable(ctx_, "set", "4 5 6");
    EXPECT_EQ(Services().SystemValue(nullptr, HashNameBytes("price"), true, true), "12.5");
    EXPECT_EQ(Services().SystemValue(&ctx_, HashNameBytes("set"), true, false), "4 5 6");
    EXPECT_EQ(Services().SystemValue(&ctx_, HashNameBytes("missing"), true, true), "");
}

TEST_F(FormulaVariables, UserFunctionParameters)
{
    ModelState& m = Model();
    UserFunction f;
    f.ID = 5;
    f.Name = "Sum";
    SetPar(f.Params, "retval", "1");
    SetPar(f.Params, "parn", "2");
    SetPar(f.Params, "parname0", "A");
    SetPar(f.Params, "parname1", "b");
    m.UserFunctions.assign(1, f);
    m.UserFunctionCount = 1;
    StringList names;
    CollectFunctionParams(names, 5, "extra a");
    EXPECT_EQ(names.Items.mid(0, names.Count), (QStringList{"result", "a", "b", "extra"}));
    ActionContext target;
    RecordData rec;
    BindFunctionParams(target, ctx_, 0, 1, {"5", "first", "second", "", ""}, rec);
    ASSERT_NE(FindContextValue(target, "a"), nullptr);
    EXPECT_EQ(*FindContextValue(target, "a"), "first");
    EXPECT_EQ(*FindContextValue(target, "b"), "second");
    EXPECT_EQ(DescribeUserFunctionCall(0, 2, {"5", "first", "second", "", ""}),
              "Sum (\"first\", \"second\")");
    EXPECT_EQ(DescribeUserFunctionCall(-1, 2, {}), "Unknown User Function");
}

}  // namespace

/*
 * Checks how script variables reach formulas: through the formula host by key, as parameters of a
 * user function, and through Var in a compiled formula. InstallActionServices puts the answering
 * host in place, so the two tests that look variables up by key call it first. The user function
 * test needs only the model and two contexts, one to read from and one to bind into.
 */
#include "actions/action_fixture.h"
#include "actions/action_trace.h"
#include "actions/actions_install.h"
#include "common/name_digest.h"
#include "formula/formula_eval.h"
#include "formula/formula_host.h"
#include "formula/function_table.h"

#include "support/qt_printers.h"

namespace {

using FormulaVariables = ActionTest;

// Var, VarCount and VarCalc ask the formula host for a variable by its 13-digit key; the
// installed host answers from the script variables.
TEST_F(FormulaVariables, TheFormulaHostReadsScriptVariablesByKey)
{
    InstallActionServices();
    SetVariable(GlobalVarContext(), "price", "12.5 EUR", true);
    SetVariable(ctx_, "set", "4 5 6");
    // With the last argument true the value comes back as its leading number, 12.5 out of "12.5
    // EUR"; with false the whole text returns. A null context still reaches the global variables,
    // and an unknown key gives empty text, not "0".
    EXPECT_EQ(FormulaCalls().SystemValue(nullptr, HashNameBytes("price"), true, true), "12.5");
    EXPECT_EQ(FormulaCalls().SystemValue(&ctx_, HashNameBytes("set"), true, false), "4 5 6");
    EXPECT_EQ(FormulaCalls().SystemValue(&ctx_, HashNameBytes("missing"), true, true), "");
}

TEST_F(FormulaVariables, UserFunctionParameters)
{
    ModelState& m = Model();
    UserFunction f;
    f.ID = 5;
    f.Name = "Sum";
    SetPar(f.Params, "retval", "1");
    SetPar(f.Params, "parn", "2");
    // Names are compared and stored in lower case: A comes back as a, and the a in "extra a" isn't
    // added a second time.
    SetPar(f.Params, "parname0", "A");
    SetPar(f.Params, "parname1", "b");
    m.UserFunctions.assign(1, f);
    m.UserFunctionCount = 1;
    StringList names;
    CollectFunctionParams(names, 5, "extra a");
    // Count, not the length of Items, says how many names are valid, hence the cut before
    // comparing.
    EXPECT_EQ(names.Items.mid(0, names.Count), (QStringList{"result", "a", "b", "extra"}));
    ActionContext target;
    RecordData rec;
    // The first parameter is the function's ID, so the values start at the second: "first" goes to
    // a and "second" to b. They land in target, not in the calling context ctx_.
    BindFunctionParams(target, ctx_, 0, 1, {"5", "first", "second", "", ""}, rec);
    ASSERT_NE(FindContextValue(target, "a"), nullptr);
    EXPECT_EQ(*FindContextValue(target, "a"), "first");
    EXPECT_EQ(*FindContextValue(target, "b"), "second");
    // The first argument is an index into UserFunctions, not the ID 5. An index of -1 gives a
    // fixed text, even with an empty parameter list.
    EXPECT_EQ(DescribeUserFunctionCall(0, 2, {"5", "first", "second", "", ""}),
              "Sum (\"first\", \"second\")");
    EXPECT_EQ(DescribeUserFunctionCall(-1, 2, {}), "Unknown User Function");
}

// A compiled formula names a variable by either key; Var reads it at run time in the
// formula's script context.
TEST_F(FormulaVariables, VarReadsTheVariableByEitherKey)
{
    InstallActionServices();
    SetVariable(ctx_, "price", "12.5 EUR");
    SetVariable(GlobalVarContext(), "rate", "3", true);
    // A destructor resets the function table even when a failed ASSERT leaves the test early.
    struct Unload {
        ~Unload() { ResetFunctionTable(); }
    } unload;
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
    ASSERT_EQ(HashNameBytes("price").size(), 13);
    struct Case {
        QString key;
        double value;
    } cases[] = {
        {HashNameBytes("price"), 12.5},
        {HashNameDigits("price"), 12.5},
        {HashNameBytes("rate"), 3},
        {HashNameBytes("missing"), 0},
    };
    // Both key forms of price give the number 12.5 without its unit, and rate is found among the
    // global variables although the formula runs in ctx_. A missing variable counts as 0 and
    // raises no error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        CompiledFormula f;
        NamedLong error{QString(), 0};
        CompileFormula(QStringLiteral("Var(") + c.key + QStringLiteral(")"), f, error);
        ASSERT_EQ(error.Number, 0) << error.Text.toStdString();
        FormulaContext context;
        context.Context = &ctx_;
        EXPECT_EQ(EvaluateFormula(context, f), c.value);
        EXPECT_EQ(context.Error.Number, 0) << context.Error.Text.toStdString();
    }
}

}  // namespace

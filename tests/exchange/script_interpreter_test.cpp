/*
 * Runs short scripts, built line by line, through the script interpreter and compares the marks
 * they leave with the expected order of execution. The helpers make single lines, the fixture
 * packs them into one script action and runs it, and t_mark actions record the path taken.
 * Questions, debug stops and outside queries are answered by hooks, so a test decides every branch
 * beforehand. The fixture clears the marks before each run, while answers, asked questions, events
 * and variables stay until a test changes them.
 */
#include "actions/action_fixture.h"
#include "formula/formula_test_host.h"
#include "actions/actions_install.h"
#include "actions/script_debug.h"
#include "actions/script_text.h"
#include "data/condition_builders.h"
#include "data/output_template.h"
#include "data/template_fill.h"

#include "support/qt_printers.h"

#include <QRegularExpression>

namespace {

ScriptLine L(int16_t kind, const QString& text = QString(), const QString& options = QString())
{
    return ScriptLine{kind, text, options};
}
// The argument is filled when the line runs, so Mark("[$i]") inside a loop leaves the value of i
// in that pass.
ScriptLine Mark(const QString& what)
{
    return L(kLineAction, ActStr("t_mark", {what}));
}
// Opens a block that runs only if the question's text is in yes_; any other question is answered
// No.
ScriptLine Ask(const QString& question)
{
    return L(kLineAskYes, question);
}
ScriptLine Loop(const QString& code, const QStringList& pars)
{
    return L(kLineLoop, ActStr(code, pars));
}

class Interpreter : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        InstallActionServices();
        TestHost().FillTemplate = FillTemplateForCurrentRecord;
        // Questions are answered Yes when their text is listed.
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            // Records the question whatever the answer, so a test can also count those answered
            // No.
            asked_ << text;
            return static_cast<int32_t>(yes_.contains(text) ? kMsgYes : kMsgNo);
        };
    }
    // The line count goes into the script text together with the lines, and the whole runs as a
    // single "script" action. Only marks_ is reset here; a test that checks asked_ or events_ over
    // several runs has to clear them itself.
    QStringList RunLines(const ScriptLines& lines)
    {
        marks_.clear();
        Run(ActStr("script", {BuildScriptText(static_cast<int32_t>(lines.size()), lines)}));
        return marks_;
    }
    QStringList yes_;
    QStringList asked_;
};

TEST_F(Interpreter, ConditionalChains)
{
    // The else-if holds when the variable flag equals "x".
    RuleCondition flag = Cond(kCondVariableField, 3, "1x");
    flag.FieldText = "flag";
    const QString holds = ConditionsToString(ListOfForm(0, {flag}));
    const ScriptLines chain = {Ask("a"),     Mark("A"), L(kLineElseIf, holds), Mark("B"),
                               L(kLineElse), Mark("C"), L(kLineEndIf),         Mark("after")};
    struct Case {
        QStringList yes;
        QStringList marks;
    };
    // The flag variable is not set yet, so the else-if fails here and a No to "a" falls through to
    // the else branch.
    const std::vector<Case> cases = {
        {{"a"}, {"A", "after"}},
        {{}, {"C", "after"}},
    };
    for (const Case& c : cases) {
        yes_ = c.yes;
        EXPECT_EQ(RunLines(chain), c.marks) << c.yes.join(",").toStdString();
    }
    // From here on the else-if holds as well, which makes B reachable when the question gets No.
    SetVariable(ctx_, "flag", "x");
    yes_.clear();
    EXPECT_EQ(RunLines(chain), (QStringList{"B", "after"}));
    yes_ = QStringList{"a"};
    EXPECT_EQ(RunLines(chain), (QStringList{"A", "after"}));  // the first branch that holds, only
    // Nested blocks: the inner else belongs to the inner if.
    yes_ = QStringList{"outer"};
    // Outer is Yes and inner is No, so "1" is skipped and the inner else gives "2". The outer else
    // must then be passed over, or "3" would follow.
    EXPECT_EQ(RunLines({Ask("outer"), Ask("inner"), Mark("1"), L(kLineElse), Mark("2"), L(kLineEndIf),
                        L(kLineElse), Mark("3"), L(kLineEndIf)}),
              (QStringList{"2"}));
}

TEST_F(Interpreter, Loops)
{
    struct Case {
        const char* name;
        ScriptLines lines;
        QStringList marks;
    };
    // Steps of 0 and 0.4 both count by one, so neither repeats a value. In for_list a blank line
    // between items is a pass with an empty value, but a wholly empty list gives no pass. Leaving
    // an inner loop also keeps the outer one from starting another pass: i=1, j=1 gives "11", the
    // rest of that pass gives "o1", then "end". If another loop starts after the leave, as with k,
    // the outer loop goes on to i=2.
    const std::vector<Case> cases = {
        {"for_int step 0 counts by one",
         {Loop("for_int", {"i", "1", "3", "0"}), Mark("[$i]"), L(kLineEndLoop)},
         {"1", "2", "3"}},
        {"for_int step 0.4",
         {Loop("for_int", {"i", "1", "2", "0.4"}), Mark("[$i]"), L(kLineEndLoop)},
         {"1", "2"}},
        {"for_int down",
         {Loop("for_int", {"i", "3", "1", "-1"}), Mark("[$i]"), L(kLineEndLoop)},
         {"3", "2", "1"}},
        {"for_int no pass", {Loop("for_int", {"i", "1", "0", "1"}), Mark("[$i]"), L(kLineEndLoop)}, {}},
        {"for_list",
         {Loop("for_list", {"it", "a\r\n\r\nc"}), Mark("<[$it]>"), L(kLineEndLoop)},
         {"<a>", "<>", "<c>"}},
        {"for_list empty", {Loop("for_list", {"it", ""}), Mark("x"), L(kLineEndLoop)}, {}},
        {"nested loops",
         {Loop("for_int", {"i", "1", "2", "1"}), Loop("for_int", {"j", "1", "2", "1"}), Mark("[$i][$j]"),
          L(kLineEndLoop), L(kLineEndLoop)},
         {"11", "12", "21", "22"}},
        {"next pass skips the rest of a pass",
         {Loop("for_int", {"i", "1", "3", "1"}), Mark("a[$i]"), L(kLineEndPass), Mark("b"), L(kLineEndLoop),
          Mark("end")},
         {"a1", "a2", "a3", "end"}},
        {"leaving the inner loop ends the outer one after its pass",
         {Loop("for_int", {"i", "1", "2", "1"}), Loop("for_int", {"j", "1", "3", "1"}), Mark("[$i][$j]"),
          L(kLineLeaveLoop), L(kLineEndLoop), Mark("o[$i]"), L(kLineEndLoop), Mark("end")},
         {"11", "o1", "end"}},
        {"a loop started after the leave lets the outer one run on",
         {Loop("for_int", {"i", "1", "2", "1"}), Loop("for_int", {"j", "1", "3", "1"}), Mark("[$i][$j]"),
          L(kLineLeaveLoop), L(kLineEndLoop), Loop("for_int", {"k", "1", "1", "1"}), Mark("k[$i]"),
          L(kLineEndLoop), L(kLineEndLoop)},
         {"11", "k1", "21", "k2"}},
        {"a loop without its end runs in place",
         {Loop("for_int", {"i", "1", "3", "1"}), Mark("once")},
         {"once"}},
        {"regular expression groups",
         {Loop("for_regexp", {"m", "a1 b2", "([a-z])([0-9])"}), Mark("[$m0]-[$m1]"), L(kLineEndLoop)},
         {"a-1", "b-2"}},
        {"leaving at the top level ends the script", {Mark("a"), L(kLineLeaveLoop), Mark("b")}, {"a"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunLines(c.lines), c.marks) << c.name;
}

TEST_F(Interpreter, RegularExpressionLoopsVisitEveryMatchAndStopARunawayPattern)
{
    struct Case {
        const char* name;
        QString text;
        QString pattern;
        QStringList marks;
        // Number of errors the run must report. Even with one, the script goes on to "after".
        int errors;
    };
    // Forty letters can be split between the nested repeats of ^(a+)+$ in exponentially many ways,
    // and the final "!" makes each of them fail. The loop must give up with an error instead of
    // trying them all.
    const QString runaway = QString(40, QLatin1Char('a')) + QLatin1Char('!');
    // In "ab\nBc" only the second line starts with b, and only when case is ignored. The pattern
    // (x*) matches "ab" emptily at positions 0, 1 and 2, hence three passes. The single character
    // given as UTF-8 bytes takes two QString units but yields two passes, before and after it, so
    // the step must not land between its halves. With two groups, $m holds both joined by a line
    // break, and a group that took no part is empty.
    const std::vector<Case> cases = {
        {"one group", "a1 b22", "(\\d+)", {"<1>", "<22>", "after"}, 0},
        {"letter case ignored, ^ at every line", "ab\nBc", "^(b\\w)", {"<Bc>", "after"}, 0},
        {"empty matches move on", "ab", "(x*)", {"<>", "<>", "<>", "after"}, 0},
        {"an empty match moves past a whole character",
         QString::fromUtf8("\xF0\x9F\x98\x80"),
         "(x*)",
         {"<>", "<>", "after"},
         0},
        {"a group that took no part", "a1 b", "([a-z])(\\d)?", {"<a\r\n1>", "<b\r\n>", "after"}, 0},
        {"a pattern that is not valid", "abc", "(unclosed", {"after"}, 1},
        {"a runaway pattern", runaway, "^(a+)+$", {"after"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors are counted per case, so those of earlier cases must go first.
        events_.clear();
        EXPECT_EQ(RunLines({Loop("for_regexp", {"m", c.text, c.pattern}), Mark("<[$m]>"), L(kLineEndLoop),
                            Mark("after")}),
                  c.marks);
        EXPECT_EQ(Errors().size(), c.errors);
    }
}

TEST_F(Interpreter, JumpsAndLabels)
{
    // The label is found although the jump writes it with a capital S.
    EXPECT_EQ(RunLines({L(kLineGoTo, "Skip"), Mark("no"), L(kLineLabel, "skip"), Mark("yes")}),
              QStringList{"yes"});
    // A jump to a label that does not exist does nothing, and the next line runs.
    EXPECT_EQ(RunLines({L(kLineGoTo, "nowhere"), Mark("next")}), QStringList{"next"});
    // An endless jump asks after 1001 jumps; No ends the level.
    asked_.clear();
    // yes_ is empty in this test, so the question gets No and the run comes to an end after asking
    // once.
    RunLines({L(kLineLabel, "top"), L(kLineGoTo, "top")});
    EXPECT_EQ(asked_.size(), 1);
}

TEST_F(Interpreter, BrokenBlocksEndTheLevelWithAnError)
{
    struct Case {
        const char* name;
        ScriptLines lines;
        QStringList marks;
    };
    // 130 questions inside each other, all answered Yes through yes_, so only the limit on nesting
    // can keep the mark "deep" from being reached.
    ScriptLines deep;
    for (int i = 0; i < 130; ++i)
        deep.push_back(Ask("q"));
    deep.push_back(Mark("deep"));
    yes_ = QStringList{"q"};
    // In the first case the question "no" is not listed, so b must be skipped, but there is no end
    // to skip to. In the second the yes branch runs first, and the error comes only when the else
    // part has to be passed over.
    const std::vector<Case> cases = {
        {"if without end", {Mark("a"), Ask("no"), Mark("b")}, {"a"}},
        {"else without end", {Ask("q"), Mark("yes"), L(kLineElse), Mark("no")}, {"yes"}},
        {"nesting deeper than the branch marks", deep, {}},
    };
    for (const Case& c : cases) {
        events_.clear();
        EXPECT_EQ(RunLines(c.lines), c.marks) << c.name;
        EXPECT_EQ(Errors().size(), 1) << c.name;
    }
}

TEST_F(Interpreter, ResultVariablesAndRecordLoops)
{
    // The options name the variable that receives the action's result. t_mark gives back its
    // argument, so the second line marks "7" again through [$got].
    EXPECT_EQ(
        RunLines({L(kLineAction, ActStr("t_mark", {"7"}), "\x07\x06varname\x07got\x07"), Mark("[$got]")}),
        (QStringList{"7", "7"}));
    const int32_t folder = NewFolder();
    const int32_t a = NewRecord(folder, {{1, "x"}});
    const int32_t b = NewRecord(folder, {{1, "y"}});
    // The number in the middle belongs to no record; the loop must pass over it without running
    // its body.
    SetVariable(ctx_, "set", QString::number(a) + " 999999 " + QString::number(b));
    // Notes the current record of each pass, which shows that the loop switches records for the
    // actions inside it.
    hook_ = [this](ArmCall& c) { marks_ << QString::number(c.Rec.ID); };
    EXPECT_EQ(RunLines({Loop("for_recs", {"set"}), L(kLineAction, ActStr("t_hook")), L(kLineEndLoop)}),
              (QStringList{QString::number(a), QString::number(b)}));
}

TEST_F(Interpreter, SqlLoopsBindTheValuesTheyFill)
{
    QString sql;
    QStringList bound;
    ActionCalls().OutsideConnectionOpen = [] { return true; };
    // Stands in for the outside database: it keeps the statement and its values for the checks
    // below and delivers one row with the column "name".
    ActionCalls().RunOutsideQuery = [&](const QString& text, const QStringList& values, const auto& onRow) {
        sql = text;
        bound = values;
        onRow({"name"}, {"o'k"});
        return true;
    };
    // The quotes in this value would change the statement if it were pasted into the text. The
    // checks expect it to arrive whole as a bound value, with only a question mark in its place.
    SetVariable(ctx_, "who", "x' OR '1'='1");
    // The first parameter is a prefix for the variables of a row: column "name" becomes r_name,
    // while r_ alone holds the row's value in single quotes.
    EXPECT_EQ(RunLines({Loop("for_sql", {"r_", "SELECT * FROM t WHERE n = [$who]"}), Mark("[$r_name]/[$r_]"),
                        L(kLineEndLoop)}),
              (QStringList{"o'k/'o'k'"}));
    EXPECT_EQ(sql, "SELECT * FROM t WHERE n = ?");
    EXPECT_EQ(bound, QStringList{"x' OR '1'='1"});
    // Removes the connection hooks, so the next loop meets the case without a connection.
    ResetActionHooks();
    events_.clear();
    RunLines({Loop("for_sql", {"r_", "SELECT 1"}), Mark("x"), L(kLineEndLoop)});
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("no connection to external db"));
}

TEST_F(Interpreter, SqlLoopsMarkEveryFilledValue)
{
    QString sql;
    QStringList bound;
    int runs = 0;
    ActionCalls().OutsideConnectionOpen = [] { return true; };
    // Delivers no row, so the loop body never runs and only the statement and its values matter.
    ActionCalls().RunOutsideQuery = [&](const QString& text, const QStringList& values, const auto&) {
        sql = text;
        bound = values;
        ++runs;
        return true;
    };
    // Holds both kinds of quote, so the cases show which kind is doubled where: the double one
    // inside a quoted name, the single one inside an unclosed text.
    SetVariable(ctx_, "v", "a'b\"c");
    // Ends in a backslash: a server that reads it as an escape would take the closing quote.
    SetVariable(ctx_, "b", "x\\");
    struct Case {
        const char* text;
        const char* sql;  // null: refused, nothing runs
        QStringList values;
    };
    // A quoted text containing a value is replaced together with its quotes, and doubled quotes in
    // it are undone: 'it''[$v]' becomes ? with it'a'b"c bound. Quoted text without a value, such
    // as 'it''s', stays as written, and so do brackets that name no variable. When the whole text
    // is one variable, its value is the statement itself, trimmed and with nothing bound.
    const std::vector<Case> cases = {
        {"SELECT * FROM t WHERE n = '[$v]'", "SELECT * FROM t WHERE n = ?", {"a'b\"c"}},
        {"SELECT * FROM t WHERE n = '[$v]' OR m = [$v]",
         "SELECT * FROM t WHERE n = ? OR m = ?",
         {"a'b\"c", "a'b\"c"}},
        // A longer quoted text with a value in it is one value as a whole.
        {"SELECT * FROM t WHERE n LIKE '%[$v]%'", "SELECT * FROM t WHERE n LIKE ?", {"%a'b\"c%"}},
        {"SELECT * FROM t WHERE n = 'it''[$v]'", "SELECT * FROM t WHERE n = ?", {"it'a'b\"c"}},
        {"SELECT * FROM t WHERE n = '[$v][$v]'", "SELECT * FROM t WHERE n = ?", {"a'b\"ca'b\"c"}},
        {"SELECT * FROM t WHERE n LIKE '%[$b]' AND m = '[$b]!' AND k = 'it''s'",
         "SELECT * FROM t WHERE n LIKE ? AND m = ? AND k = 'it''s'",
         {"%x\\", "x\\!"}},
        // A name cannot be bound: its quotes are doubled, and a backslash is refused.
        {"SELECT \"[$v]\" FROM t", "SELECT \"a'b\"\"c\" FROM t", {}},
        {"SELECT \"[$b]\" FROM t WHERE n = '[$v]'", nullptr, {}},
        {"SELECT * FROM t WHERE n = 'open [$b]", nullptr, {}},
        {"SELECT * FROM t WHERE n = 'open [$v]", "SELECT * FROM t WHERE n = 'open a''b\"c", {}},
        {"SELECT '[x' FROM t WHERE [nothing here]", "SELECT '[x' FROM t WHERE [nothing here]", {}},
        {"  [$v] ", "a'b\"c", {}},
    };
    for (const Case& c : cases) {
        events_.clear();
        sql.clear();
        bound.clear();
        runs = 0;
        RunLines({Loop("for_sql", {"r_", c.text}), Mark("x"), L(kLineEndLoop)});
        // The expected statement is null here, so the case must leave the loop before the
        // comparisons below, which need a real string.
        if (!c.sql) {
            EXPECT_EQ(runs, 0) << c.text;
            ASSERT_EQ(Errors().size(), 1) << c.text;
            EXPECT_TRUE(Errors()[0].contains("[$b]") && Errors()[0].contains("backslash"))
                << Errors()[0].toStdString();
            continue;
        }
        EXPECT_EQ(sql.toStdString(), c.sql) << c.text;
        EXPECT_EQ(bound, c.values) << c.text;
        EXPECT_TRUE(Errors().isEmpty()) << c.text;
    }
    // The hooks refer to local variables of this test, so they are removed before those go out of
    // scope.
    ResetActionHooks();
}

TEST_F(Interpreter, DebugCommands)
{
    const ScriptLines lines = {Mark("1"),       Loop("for_int", {"i", "1", "2", "1"}),
                               Mark("in[$i]"),  Mark("in2"),
                               L(kLineEndLoop), Mark("last")};
    struct Case {
        const char* name;
        std::vector<int16_t> commands;  // given at the stops, in order; then Continue
        QStringList marks;
        // A lower bound, as the check below accepts more stops.
        int stops;
    };
    // A full run has "in2" three times: once from the second line of pass one, then from both
    // lines of pass two, where in[$i] also gives "in2". Skip sub loses the one from pass one. Skip
    // line loses "1", because the stop comes before the line runs, and stepping still goes on to a
    // second stop.
    const std::vector<Case> cases = {
        {"continue runs on", {kDebugContinue}, {"1", "in1", "in2", "in2", "in2", "last"}, 1},
        {"next line stops again",
         {kDebugNextLine, kDebugNextLine},
         {"1", "in1", "in2", "in2", "in2", "last"},
         3},
        {"skip line", {kDebugSkipLine}, {"in1", "in2", "in2", "in2", "last"}, 2},
        {"skip sub ends the pass",
         {kDebugNextLine, kDebugNextLine, kDebugSkipSub},
         {"1", "in1", "in2", "in2", "last"},
         4},
        {"stop ends everything", {kDebugNextLine, kDebugStop}, {"1"}, 2},
    };
    ScriptLines withBreak = lines;
    // The literal is split because a hex escape takes every hex digit after it: the b of "break"
    // and the "1" would otherwise become part of the escape.
    withBreak[0].Options = "\x07\x06"
                           "break\x07"
                           "1\x07";
    withBreak[3].Options = "\x07\x06"
                           "break\x07"
                           "1\x07";
    withBreak[3].ActionText = ActStr("t_mark", {"in2"});
    for (const Case& c : cases) {
        SetPar(Model().DatabaseNow.Params, "script_debug_mode", "1");
        size_t next = 0;
        int stops = 0;
        ActionCalls().WaitDebugCommand = [&] {
            ++stops;
            // Once the listed commands are used up, Continue lets the script run to its end.
            return next < c.commands.size() ? c.commands[next++] : static_cast<int16_t>(kDebugContinue);
        };
        // The breakpoint on the first line starts the stepping.
        ScriptLines one = withBreak;
        // Without this the breakpoint inside the loop could cause stops of its own, even after
        // Continue, and use up commands meant for the stepping.
        one[3].Options.clear();
        EXPECT_EQ(RunLines(one), c.marks) << c.name;
        EXPECT_GE(stops, c.stops) << c.name;
        // Neither Stop nor stepping may outlast the run, or the next script would start in that
        // state.
        EXPECT_FALSE(ScriptRun().StopScript);
        EXPECT_FALSE(ScriptRun().StepMode);
    }
    // Breakpoints wait for the database setting.
    SetPar(Model().DatabaseNow.Params, "script_debug_mode", "0");
    int stops = 0;
    ActionCalls().WaitDebugCommand = [&] { return ++stops, static_cast<int16_t>(kDebugContinue); };
    // Both breakpoints are set here, yet none may stop the run while the setting is off.
    RunLines(withBreak);
    EXPECT_EQ(stops, 0);
}

}  // namespace

/*
 * Runs the variable actions one by one and checks the value each leaves in the script's variables.
 * An action string goes through the executor to its arm, which fills in variables, may compute a
 * formula or ask the user through a hook, and stores the result under the name in its first
 * parameter. The fixture answers the prompts and notes in asked_ what they were given, so a test
 * sees both the question and the outcome. The hooks, the catalogue and the clock are shared by the
 * whole process and must be put back after a test.
 */
#include "actions/action_fixture.h"
#include "actions/arm_window_calls.h"
#include "actions/list_prompt.h"
#include "actions/script_state.h"
#include "data/folder_commands.h"
#include "engine/records/record_fields.h"
#include "platform/vb/vb_date.h"
#include "engine/records/math_value.h"
#include "formula/formula_compiler.h"
#include "startup/char_codes.h"
#include "startup/startup_hooks.h"

#include "support/qt_printers.h"

namespace {

constexpr int32_t kOrders = 7;
constexpr int32_t kPeople = 9;

// The real variable arms over a database with two forms, and prompts that answer as the test
// says; "[$name]" in a parameter is the variable's value where the arm fills it.
class VariableActions : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        QByteArray text = "test catalogue\r\n***\r\n";
        // The actions under test, which must be in the catalogue before they are run; a new one
        // needs its code added here.
        const char* codes[] = {"var_math", "var_mathn", "var_str",  "var_strn", "var_openfile",
                               "var_user", "var_date",  "var_list", "var_form"};
        for (size_t i = 0; i < std::size(codes); ++i)
            text += CatalogueEntry(0, codes[i], "VAR: test") + (i + 1 < std::size(codes) ? "\r\n" : "");
        // A catalogue that does not load would make each later check fail for the wrong reason, so
        // the setup stops here.
        ASSERT_TRUE(LoadActionCatalogueText(text));
        ResetActionArms();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 2;
        m.Forms[0].ID = kOrders;
        m.Forms[0].Name = "Orders";
        m.Forms[1].ID = kPeople;
        m.Forms[1].Name = "People";
        // The current record belongs to Orders, so a formula written for People is the mismatch
        // that the form check reports.
        m.RecordNow.FormID = kOrders;
        // Each prompt adds three entries to asked_: two texts and a word for the mode, so a test
        // can compare the whole call as one list.
        StartupCalls().AskOpenFile = [this](const QString& filter, const QString& title, bool multi,
                                            const QString&) {
            asked_ << filter << title << (multi ? "multi" : "single");
            return fileAnswer_;
        };
        StartupCalls().InputText = [this](const QString& prompt, const QString& def, bool password,
                                          bool& ok) {
            asked_ << prompt << def << (password ? "masked" : "plain");
            // The text is returned even when ok is false, so a test can show that a cancelled
            // prompt's text is ignored.
            ok = lineOk_;
            return lineAnswer_;
        };
    }
    // The prompt lambdas capture the fixture, so they have to go before it does.
    void TearDown() override
    {
        ResetArmWindowHooks();
        ResetFolderCommandHooks();
        ResetStartupHooks();
        ResetActionArms();
        ActionTest::TearDown();
    }

    // A plain number stands for a formula of that number.
    static QString Codes(const QString& number) { return EncodeCharCodes(number); }

    // A missing variable reads as "<unset>", which keeps it apart from one that holds an empty
    // text.
    QString Var(const QString& name) const
    {
        const QString* v = FindContextValue(ctx_, name);
        return v ? *v : QStringLiteral("<unset>");
    }

    QStringList asked_;
    QString fileAnswer_;
    QString lineAnswer_;
    bool lineOk_ = true;
};

TEST_F(VariableActions, ComputedValuesAndTheFormCheck)
{
    SetVariable(ctx_, "who", "Ann");
    // The value must be stored in each row, reported or not: the form check only warns and does
    // not stop the action.
    struct Case {
        QString action;
        QString value;  // stored in "x"
        bool reported;  // the formula's form is another existing form
    };
    // With Orders as the current form, var_math for form 7 passes, for form 9 computes 3 but
    // reports, and for form 0 computes 2 without a report. In var_str the blanks around "[$who]"
    // are kept, giving " Ann ".
    const std::vector<Case> cases = {
        {ActStr("var_mathn", {"x", Codes("42")}), "42", false},
        {ActStr("var_math", {"x", QString::number(kOrders), Codes("3")}), "3", false},
        {ActStr("var_math", {"x", QString::number(kPeople), Codes("3")}), "3", true},
        // No form has ID 0: no report.
        {ActStr("var_math", {"x", "0", Codes("2")}), "2", false},
        {ActStr("var_strn", {"x", "Hi [$who]!"}), "Hi Ann!", false},
        {ActStr("var_str", {"x", QString::number(kOrders), " [$who] "}), " Ann ", false},
        {ActStr("var_str", {"x", QString::number(kPeople), "[$who]"}), "Ann", true},
        // The checkless forms never look at a form number.
        {ActStr("var_strn", {"x", QString::number(kPeople)}), QString::number(kPeople), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        // Dropped for each row, so the count of errors belongs to this action alone.
        events_.clear();
        EXPECT_EQ(Run(c.action), "0");
        EXPECT_EQ(Var("x"), c.value);
        const QStringList errors = Errors();
        EXPECT_EQ(errors.size(), c.reported ? 1 : 0) << errors.join("\n").toStdString();
        // The emptiness check guards the index, as the expectation above does not end the test
        // when it fails.
        if (c.reported && !errors.isEmpty()) {
            EXPECT_TRUE(errors[0].contains("People"));
        }
    }
}

// A compiled formula as calculated fields keep it survives the character codes of the action.
TEST_F(VariableActions, ACompiledFormulaIsEvaluated)
{
    // The formula is compiled first and then stored with its source text, and that pair is what
    // gets encoded. 2*(3+4) must come out as 14 through both the unchecked and the checked action.
    CompiledFormula compiled;
    NamedLong error{QString(), 0};
    CompileFormula(QStringLiteral("2*(3+4)"), compiled, error);
    ASSERT_EQ(error.Number, 0);
    const QString codes = EncodeCharCodes(MakeMathValue(QStringLiteral("2*(3+4)"), compiled));
    Run(ActStr("var_mathn", {"x", codes}));
    EXPECT_EQ(Var("x"), "14");
    Run(ActStr("var_math", {"y", QString::number(kOrders), codes}));
    EXPECT_EQ(Var("y"), "14");
}

TEST_F(VariableActions, TheTargetNameIsUsedAsWrittenAndGlobalsAreRouted)
{
    SetVariable(ctx_, "who", "Ann");
    // Once a name is known as global, a script's assignment goes to the global store, and the
    // script's own context must not get a second copy that could hide it.
    ASSERT_TRUE(AddGlobalVarName("shared"));
    Run(ActStr("var_strn", {"shared", "[$who]"}));
    EXPECT_EQ(GetSystemValue(nullptr, "shared", false, false, true), "Ann");
    EXPECT_EQ(FindContextValue(ctx_, "shared"), nullptr);
    // The value is expanded but the target is not: this makes a variable literally named "[$who]"
    // and does not touch one named "Ann".
    Run(ActStr("var_strn", {"[$who]", "v"}));
    EXPECT_EQ(Var("[$who]"), "v");
}

TEST_F(VariableActions, OpenFilePrompt)
{
    SetVariable(ctx_, "kind", "*.txt");
    struct Case {
        QStringList pars;
        QString answer;
        QStringList asked;
        QString value;
    };
    const QString defaultTitle = GetText(1066, 2);
    // A blank filter and "*.*" both become "*", while "[$kind]" is filled in to "*.txt". The title
    // "P" is replaced by the default one. An answer of "cancel" is stored as an empty text, not as
    // a path.
    const std::vector<Case> cases = {
        {{"f", "Pick one", "[$kind]"}, "/tmp/a.txt", {"*.txt", "Pick one", "single"}, "/tmp/a.txt"},
        {{"f", "Pick one", "   "}, "/tmp/b", {"*", "Pick one", "single"}, "/tmp/b"},
        {{"f", "Pick one", "*.*"}, "/tmp/b", {"*", "Pick one", "single"}, "/tmp/b"},
        {{"f", "P", ""}, "", {"*", defaultTitle, "single"}, ""},
        {{"f", "Pick one", "*"}, "cancel", {"*", "Pick one", "single"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars.join("|").toStdString());
        asked_.clear();
        fileAnswer_ = c.answer;
        EXPECT_EQ(Run(ActStr("var_openfile", c.pars)), "0");
        EXPECT_EQ(asked_, c.asked);
        EXPECT_EQ(Var("f"), c.value);
    }
}

TEST_F(VariableActions, LinePrompt)
{
    SetVariable(ctx_, "who", "Ann");
    struct Case {
        QString kind;
        bool ok;
        QString masked;
        QString value;
    };
    const std::vector<Case> cases = {
        {"", true, "plain", "typed"},
        {"pass", true, "masked", "typed"},
        {"PAS", true, "plain", "typed"},  // the kind is compared case-sensitively
        {"pas", false, "masked", "Ann"},  // a cancel keeps the default text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        asked_.clear();
        lineOk_ = c.ok;
        lineAnswer_ = "typed";
        // The same variable is written by each row, and the last one must replace "typed" with the
        // default "Ann" when the prompt is cancelled.
        Run(ActStr("var_user", {"u", "Name of [$who]?", "[$who]", c.kind}));
        EXPECT_EQ(asked_, (QStringList{"Name of Ann?", "Ann", c.masked}));
        EXPECT_EQ(Var("u"), c.value);
    }
}

TEST_F(VariableActions, DatePrompt)
{
    // The clock is fixed because an empty or unreadable date opens the choice at today, which
    // would otherwise change from day to day.
    vb::SetClock([] { return QDateTime(QDate(2026, 1, 2), QTime(9, 0)); });
    SetVariable(ctx_, "when", "5.3.2024");
    struct Case {
        QStringList pars;
        bool chosen;
        QDate start;  // the date the choice opens at
        QString caption;
        QString value;
    };
    // The text "5.3.2024" is read with the day first, as 5 March, and stored as "2024-03-05". The
    // caption, unlike the date, is passed on as written, so "Due [$when]" stays unfilled.
    const std::vector<Case> cases = {
        {{"d", "2024-03-05"}, true, QDate(2024, 3, 5), GetText(112, 2), "2024-03-05"},
        {{"d", "[$when]", "", "Due [$when]"}, true, QDate(2024, 3, 5), "Due [$when]", "2024-03-05"},
        {{"d", ""}, true, QDate(2026, 1, 2), GetText(112, 2), "2026-01-02"},
        {{"d", "no date"}, false, QDate(2026, 1, 2), GetText(112, 2), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars.join("|").toStdString());
        QDate opened;
        QString caption;
        // The date comes in as the starting day and would carry the choice back out; leaving it
        // alone means the user accepted that day.
        ArmWindowCalls().ChooseDate = [&](QDate& date, const QString& text) {
            opened = date;
            caption = text;
            return c.chosen;
        };
        // The old value shows that a cancelled choice empties the variable and does not just leave
        // it.
        SetVariable(ctx_, "d", "before");
        EXPECT_EQ(Run(ActStr("var_date", c.pars)), "0");
        EXPECT_EQ(opened, c.start);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(Var("d"), c.value);
    }
    // The clock is shared by the process, so the fixed time must not reach later tests.
    vb::SetClock(nullptr);
}

TEST_F(VariableActions, LongTextPrompt)
{
    SetVariable(ctx_, "who", "Ann");
    struct Case {
        bool ok;
        QString value;
    };
    // A confirmed text keeps its line break; a cancelled one gives the default text "Ann", as in
    // the one-line prompt.
    for (const Case& c : std::vector<Case>{{true, "line 1\r\nline 2"}, {false, "Ann"}}) {
        asked_.clear();
        // The kind "txt!" leads to this other input hook, which gets true for several lines; the
        // one-line hook would have noted "plain" or "masked".
        FolderCommandCalls().InputText = [&](const QString& prompt, const QString& def, bool multi,
                                             bool& ok) {
            asked_ << prompt << def << (multi ? "multi" : "one line");
            ok = c.ok;
            return QStringLiteral("line 1\r\nline 2");
        };
        Run(ActStr("var_user", {"u", "About [$who]", "[$who]", "txt!"}));
        EXPECT_EQ(asked_, (QStringList{"About Ann", "Ann", "multi"}));
        EXPECT_EQ(Var("u"), c.value);
    }
}

TEST_F(VariableActions, ListPrompt)
{
    SetVariable(ctx_, "who", "Ann");
    struct Case {
        QStringList pars;
        int32_t pick;
        QStringList asked;  // title, second caption, captions joined, popup or chooser
        QString value;
    };
    // The part before "->" is stored and the part after it is shown, so picking index 1 shows
    // "Beta" and stores "b". A line without an arrow is both, here "Ann".
    const QString items = "a->Alpha\r\nb->Beta\r\n[$who]";
    // Only "pop" gives the popup; "po" still opens the chooser. A second line in the title becomes
    // the second caption. A pick of -1 stores an empty text.
    const std::vector<Case> cases = {
        {{"v", "Pick", items}, 1, {"Pick", "", "Alpha|Beta|Ann", "chooser"}, "b"},
        {{"v", "Pick", items, "pop"}, 2, {"Pick", "", "Alpha|Beta|Ann", "popup"}, "Ann"},
        {{"v", "Pick\r\nfor [$who]", items, "po"}, 0, {"Pick", "for Ann", "Alpha|Beta|Ann", "chooser"}, "a"},
        {{"v", "Pick", items}, -1, {"Pick", "", "Alpha|Beta|Ann", "chooser"}, ""},
        // An empty list asks nothing.
        {{"v", "Pick", ""}, 0, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pars.join("|").toStdString());
        asked_.clear();
        ArmWindowCalls().ChooseListItem = [&](const QString& title, const QString& second,
                                              const QStringList& captions, bool popup) {
            asked_ << title << second << captions.join('|') << (popup ? "popup" : "chooser");
            return c.pick;
        };
        Run(ActStr("var_list", c.pars));
        EXPECT_EQ(asked_, c.asked);
        EXPECT_EQ(Var("v"), c.value);
    }
}

TEST_F(VariableActions, ListPromptKeepsAtMostItsLines)
{
    QStringList lines;
    // Five lines more than the limit, each holding its own index, so the stored value tells which
    // line was picked.
    for (int i = 0; i < kMaxListPromptLines + 5; ++i)
        lines << QString::number(i);
    int shown = 0;
    ArmWindowCalls().ChooseListItem = [&](const QString&, const QString&, const QStringList& captions, bool) {
        shown = static_cast<int>(captions.size());
        // Picks the last line shown. Counting from 0, that is the limit minus one, which proves
        // that the first lines are kept and the rest dropped.
        return static_cast<int32_t>(captions.size() - 1);
    };
    EXPECT_EQ(PromptFromList("t", lines.join("\r\n"), ""), QString::number(kMaxListPromptLines - 1));
    EXPECT_EQ(shown, kMaxListPromptLines);
}

// The arm hands the record input its form, prefix, context and the filled-in window text;
// what the input sets in the variables is the record window's.
TEST_F(VariableActions, RecordPrompt)
{
    // Form 4711 does not exist in the fixture, so the input must not open, and the old "stale"
    // mark is still replaced by an empty text.
    struct Case {
        int32_t formID;
        bool asked;
    } cases[] = {{kPeople, true}, {4711, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formID);
        // The first pass leaves "1" in "p_", so the variables are rebuilt for each form.
        ClearContext(ctx_);
        SetVariable(ctx_, "p_", "stale");
        SetVariable(ctx_, "p_name", "Ann");
        bool asked = false;
        // Starts as true, so the check below passes only if the hook really saw the running flag
        // switched off while the window was open.
        bool runningInWindow = true;
        ArmWindowCalls().InputRecord = [&](int32_t formID, const QString& prefix, ActionContext& context,
                                           const QString& text) {
            asked = true;
            EXPECT_EQ(formID, c.formID);
            EXPECT_EQ(prefix, "p_");
            EXPECT_EQ(text, "New Ann");
            runningInWindow = ActionRun().ActionRunning;
            // Written through the context handed to the hook and read back from ctx_, which shows
            // that both are the same set of variables.
            SetVariable(context, "p_", "1");
        };
        Run(ActStr("var_form", {"p_", QString::number(c.formID), "New [$p_name]"}));
        EXPECT_EQ(asked, c.asked);
        if (c.asked)
            EXPECT_FALSE(runningInWindow);
        EXPECT_EQ(Var("p_"), c.asked ? "1" : "");
    }
}

}  // namespace

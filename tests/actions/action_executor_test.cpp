/*
 * Runs action strings through the executor and checks what they leave behind: the result, the
 * marks made by the test arms, the errors, the traces and the log. Many tests end by checking that
 * StackN and ActStackN are back at 0, because a counter left raised would bring later calls closer
 * to the nesting limit. The remaining ones cover arms installed later, the record check, the
 * question before file actions and the wording of descriptions.
 */
#include "actions/action_fixture.h"
#include "actions/arm_fixture.h"
#include "actions/action_trace.h"
#include "engine/database/database_close.h"
#include "startup/options_file.h"

#include "support/qt_printers.h"

#include <QRegularExpression>

namespace {

using Executor = ActionTest;

// An unknown code, a code in the wrong case and a text that is no action all give "0" and leave no
// mark.
TEST_F(Executor, ResultAndCodesThatRunNothing)
{
    struct Case {
        QString action;
        QString result;
        QStringList marks;
    };
    const std::vector<Case> cases = {
        {ActStr("t_mark", {"hi"}), "hi", {"hi"}},
        {ActStr("nothere", {"hi"}), "0", {}},  // not in the catalogue
        {ActStr("T_MARK", {"hi"}), "0", {}},   // in the catalogue ignoring case, but no arm has it
        {"no action string", "0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        marks_.clear();
        EXPECT_EQ(Run(c.action), c.result);
        EXPECT_EQ(marks_, c.marks);
        // Holds for the first case as well, although its action returned "hi".
        EXPECT_EQ(GetSystemValue(nullptr, "SYS:result"), "0");
    }
    EXPECT_EQ(ActionRun().StackN, 0);
    EXPECT_EQ(ScriptRun().ActStackN, 0);
    EXPECT_FALSE(ActionRun().ActionRunning);
}

using HigherArms = ArmTest;

// The network and exchange folders install the arms of these codes; before that each reports
// that it is not available and fails, and once installed a reset keeps the installed arm.
TEST_F(HigherArms, ReportUntilInstalledAndAResetKeepsTheInstalledOne)
{
    LoadCodes({"share", "deshare", "exportto"});
    // "exportto" writes files: the user allows it.
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
        return static_cast<int32_t>(kMsgYes);
    };
    for (const char* code : {"share", "deshare", "exportto"}) {
        SCOPED_TRACE(code);
        events_.clear();
        EXPECT_EQ(RunCode(code, {"7000"}), "0");
        EXPECT_TRUE(events_.contains(QStringLiteral("log: %1 is not available yet").arg(code)))
            << events_.join('\n').toStdString();
    }
    // Keeps the first arm for the last line of the test. An installed arm survives the reset, so
    // "share" would otherwise stay replaced for later tests.
    std::function<void(ArmCall&)> notInstalled;
    for (const ActionArm& arm : ActionArms())
        if (arm.Code == QLatin1String("share"))
            notInstalled = arm.Run;
    // Stops before the replacement if there is no arm to put back.
    ASSERT_TRUE(notInstalled);
    InstallActionArm("share", [](ArmCall& c) { c.Result = "shared " + c.Pars[0]; });
    EXPECT_EQ(RunCode("share", {"7000"}), "shared 7000");
    ActionArms().clear();  // a test's own arms, then the reset
    ResetActionArms();
    EXPECT_EQ(RunCode("share", {"7000"}), "shared 7000");
    // Installing "share" leaves the other codes as they were.
    EXPECT_EQ(RunCode("deshare"), "0");
    InstallActionArm("share", notInstalled);
}

TEST_F(Executor, RecordCheck)
{
    struct Case {
        int32_t id;
        bool runs;
    };
    const int32_t folder = NewFolder();
    const int32_t stored = NewRecord(folder, {{1, "a"}});
    // ID 0 stands for no record, so the arm does not run and the error says so. kInputRecordID
    // passes just as a stored record does.
    for (const Case& c : std::vector<Case>{{kInputRecordID, true}, {0, false}, {stored, true}}) {
        SCOPED_TRACE(c.id);
        marks_.clear();
        events_.clear();
        RecordData rec;
        rec.ID = c.id;
        RunAction(ActStr("t_need"), rec, nullptr, ctx_, false, false);
        EXPECT_EQ(!marks_.isEmpty(), c.runs);
        EXPECT_EQ(Errors().join("").contains("without record"), !c.runs) << events_.join("\n").toStdString();
    }
}

TEST_F(Executor, TheFortySecondNestedCallIsRefusedBeforeItMarksAnything)
{
    Run(ActStr("t_nest"));
    // The first call runs at StackN 0 and the forty-first at 40; the next one finds 41 and is
    // refused.
    EXPECT_EQ(nestCalls_, 41);
    // The refusal is reported once, though 41 calls then return through it.
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("t_nest"));
    EXPECT_EQ(ActionRun().StackN, 0);
    EXPECT_EQ(ScriptRun().ActStackN, 0);
    EXPECT_FALSE(ActionRun().ActionRunning);

    // Refused at the top: the flag is left as the caller had it.
    ActionRun().StackN = 41;
    RecordData rec;
    bool debug = false;
    // Called directly, a refused action gives an empty string. It must not lower StackN either, as
    // it never raised it.
    EXPECT_EQ(ExecuteAction("t_mark", {"x"}, rec, nullptr, ctx_, debug, false), "");
    EXPECT_FALSE(ActionRun().ActionRunning);
    EXPECT_EQ(ActionRun().StackN, 41);
    // The counter is shared state and was set by hand, so it is put back by hand.
    ActionRun().StackN = 0;
}

TEST_F(Executor, TheLogShowsBeginAndDoneWithTheDepth)
{
    QStringList log;
    hook_ = [&](ArmCall&) { log << "arm"; };
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // Set before StartLog, so that the log can go to the test's own folder and not the user's
    // state folder.
    qputenv("XDG_STATE_HOME", dir_.path().toUtf8());
    StartLog();
    const QString path = LogFilePath();
    Run(ActStr("t_hook"));
    // Closed before the file is read, so that the text is complete.
    CloseLog();
    // A variable that was unset comes back empty, which the XDG rules treat as unset.
    qputenv("XDG_STATE_HOME", state);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Begin and Done show the same depth, 0 for an outermost action, so the two lines can be
    // matched.
    EXPECT_TRUE(text.contains("Making Action Begin: t_hook, StackN=0"));
    EXPECT_TRUE(text.contains("Action Done: t_hook, StackN=0"));
    file.remove();
}

TEST_F(Executor, ADatabaseClosedWhileAnActionRunsLeavesTheCountersPaired)
{
    // The database state is reset while the arm is still running. The error raised afterwards must
    // still name the action, and the counters must come down as usual.
    hook_ = [](ArmCall&) {
        ResetDBState();
        ScriptError("after the close");
    };
    Run(ActStr("t_hook"));
    EXPECT_EQ(ActionRun().StackN, 0);
    EXPECT_EQ(ScriptRun().ActStackN, 0);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains("Action: Hook (")) << Errors()[0].toStdString();
}

TEST_F(Executor, AScriptErrorOutsideAnyActionNamesNoAction)
{
    ScriptRun().CurScriptLine = 4;
    ScriptError("lost");
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].endsWith("Script error on line 5: lost\r\nAction: "))
        << Errors()[0].toStdString();
}

TEST_F(Executor, NoPasswordReachesTheTrace)
{
    // The password comes in two shapes: behind the colon of a user:password pair, and as a
    // parameter of its own.
    Run(ActStr("ftp_up", {"f.txt", "anna:secret"}));
    Run(ActStr("opendb", {"db.zym", "anna", "secret"}));
    ASSERT_EQ(traces_.size(), 2);
    for (const QString& t : traces_) {
        EXPECT_FALSE(t.contains("secret")) << t.toStdString();
        // The user name must remain, so a trace that simply drops the parameters fails too.
        EXPECT_TRUE(t.contains("anna"));
    }
}

TEST_F(Executor, FileActionsAskOncePerDatabaseAndRememberTheAnswerOutsideIt)
{
    // The answer is remembered for a database file, so the test needs a path.
    Model().DatabaseNow.FilePath = path_;
    struct Step {
        int32_t answer;
        bool asked;
        bool wrote;
    };
    int asks = 0;
    int32_t answer = kMsgNo;
    MessageBoxes().Show = [&](const QString& text, int32_t, const QString&) {
        ++asks;
        EXPECT_TRUE(text.contains("writefile"));
        return answer;
    };
    // A No is not remembered, so the second run asks again. The Yes is, so the third run writes
    // without asking and its No is never used.
    for (const Step& s :
         std::vector<Step>{{kMsgNo, true, false}, {kMsgYes, true, true}, {kMsgNo, false, true}}) {
        asks = 0;
        marks_.clear();
        answer = s.answer;
        Run(ActStr("writefile", {"/tmp/x"}));
        EXPECT_EQ(asks == 1, s.asked);
        EXPECT_EQ(marks_.contains("wrote"), s.wrote);
    }
    // The permission is stored with the program's options and not in the database's own
    // parameters, so it does not travel with the database file.
    EXPECT_FALSE(Model().DatabaseNow.Params.contains("filesystem"));
    EXPECT_TRUE(OptionsModule().OptionsParams.contains("filesystem_act_allow_"));
    // Another database file asks again.
    Model().DatabaseNow.FilePath = path_ + "2";
    asks = 0;
    Run(ActStr("writefile", {"/tmp/x"}));
    EXPECT_EQ(asks, 1);
}

TEST_F(Executor, DescriptionsOfTheTrace)
{
    struct Case {
        QString action;
        QString description;
    };
    // An action without parameters shows "(none)". A script shows the length of its whole action
    // string, not of the parameter "2" alone.
    const std::vector<Case> cases = {
        {ActStr("t_mark"), "Mark ((none))"},
        {ActStr("script", {"2"}),
         "Script (" + QString::number(ActStr("script", {"2"}).size()) + " characters)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeAction(c.action), c.description);
}

}  // namespace

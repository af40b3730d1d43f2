// Scripts of the delivered example that meet the program's own life: a database opened by a
// script, or handed over by another start of the program, while that script still runs; a
// timer run at opening or closing that quits the program.
#include "user_session.h"

#include "support/action_text.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/main_window.h"

#include <QCoreApplication>

namespace {

class ScriptLife : public UserSession {};

// A button's script asks for the demo and then shows a message. The box lets the main
// window's timers run while it is up; the demo opens only once the script has ended, so the
// message (and whatever the script does after it) still belongs to the example.
TEST_F(ScriptLife, ADatabaseAScriptOpensWaitsForTheScriptToEnd)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(example));
    QStringList openAtMessage;
    MessageBoxes().Show = [this, &openAtMessage](const QString& text, int32_t style, const QString&) {
        messages.push_back({text, style});
        // Ticks of the command timer that come while the user reads the box.
        for (int tick = 0; tick < 3; ++tick)
            ksTimer_Timer();
        openAtMessage << Model().DatabaseNow.FilePath;
        return static_cast<int32_t>(kMsgOk);
    };
    ClickOwnButton(QStringLiteral("To the demo"),
                   ScriptOfActions({Act(QStringLiteral("opendb"), {demo}),
                                    Act(QStringLiteral("show"), {QStringLiteral("Opening the demo")})}));
    ASSERT_EQ(openAtMessage, QStringList{example});
    ASSERT_TRUE(WaitFor([&] { return Model().DatabaseNow.FilePath == demo; }));
    EXPECT_FALSE(Globals().NoDatabase);
}

// The user opens the demo from the file manager while the example's button script waits in
// its message box: the second start hands the file over to this copy, which opens it once the
// script has ended, not under it.
TEST_F(ScriptLife, ADatabaseHandedOverWaitsForTheRunningScript)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(example));
    QStringList openAtMessage;
    MessageBoxes().Show = [this, &openAtMessage, &demo](const QString& text, int32_t style, const QString&) {
        messages.push_back({text, style});
        if (messages.size() == 1) {
            OpenHandedOverDatabase(demo);
            // The box's own loop runs the window's events while the user reads it.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        openAtMessage << Model().DatabaseNow.FilePath;
        return static_cast<int32_t>(kMsgOk);
    };
    ClickOwnButton(QStringLiteral("Two messages"),
                   ScriptOfActions({Act(QStringLiteral("show"), {QStringLiteral("First")}),
                                    Act(QStringLiteral("show"), {QStringLiteral("Second")})}));
    ASSERT_EQ(openAtMessage, (QStringList{example, example}));
    ASSERT_TRUE(WaitFor([&] { return Model().DatabaseNow.FilePath == demo; }));
    EXPECT_FALSE(Globals().NoDatabase);
}

// A timer of the example that runs when the database closes quits the program with it. The
// user closes the database, or quits: the program ends once, without running its closing
// steps and the close timer again inside them until the actions nest too deeply.
TEST_F(ScriptLife, ACloseTimerThatQuitsEndsTheProgramOnce)
{
    struct Case {
        const char* what;
        int quitMenu;  // File menu entry: 1 closes the database, 3 quits
    };
    for (const Case& c : {Case{"the database closed", 1}, Case{"the program quit", 3}}) {
        SCOPED_TRACE(c.what);
        ResetAll();
        events.clear();
        const QString example = CopyDelivered(QStringLiteral("example.zym"));
        ASSERT_TRUE(Start(example));
        ModelState& m = Model();
        TimerDef t;
        t.ID = m.TimerLastID++;
        t.Title = QStringLiteral("Quit with the database");
        t.Enabled = true;
        SetPar(t.Params, QStringLiteral("per"), QStringLiteral("4"));
        t.Script = ScriptOfActions({Act(QStringLiteral("exit"))});
        m.Timers.resize(static_cast<size_t>(m.TimerCount) + 1);
        m.Timers[static_cast<size_t>(m.TimerCount++)] = t;
        int closings = 0;
        ProgramExitCall() = [&closings](int) { ++closings; };
        uitest::Click(MainWindow().mnuQuit(c.quitMenu));
        EXPECT_TRUE(Globals().NoDatabase);
        ASSERT_TRUE(WaitFor([] { return Globals().ProgramEnded; }));
        uitest::Pump();
        EXPECT_EQ(closings, 1);
        EXPECT_EQ(Troubles().toStdString(), "");
        ProgramExitCall() = [](int) {};
    }
}

// Two timers of the example run when it opens: the first quits the program, so the second,
// which would greet the user, finds no database and does not run.
TEST_F(ScriptLife, AnOpenTimerThatQuitsEndsTheOpenTimers)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(example));
    ModelState& m = Model();
    for (const QString& script :
         {ScriptOfActions({Act(QStringLiteral("exit"))}),
          ScriptOfActions({Act(QStringLiteral("show"), {QStringLiteral("Welcome back")})})}) {
        TimerDef t;
        t.ID = m.TimerLastID++;
        t.Title = QStringLiteral("At opening");
        t.Enabled = true;
        SetPar(t.Params, QStringLiteral("per"), QStringLiteral("0"));
        t.Script = script;
        m.Timers.resize(static_cast<size_t>(m.TimerCount) + 1);
        m.Timers[static_cast<size_t>(m.TimerCount++)] = t;
    }
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(Globals().ProgramEnded);
    ResetAll();
    messages.clear();
    answers = {kMsgYes};  // the database's scripts may run
    Start(example);
    EXPECT_TRUE(Globals().ProgramEnded);
    EXPECT_TRUE(Globals().NoDatabase);
    QStringList shown;
    for (const ShownMessage& message : messages)
        shown << message.Text;
    EXPECT_FALSE(shown.contains(QStringLiteral("Welcome back")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Troubles().toStdString(), "");
}

}  // namespace

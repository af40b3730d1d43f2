// The timers window reached from Design > Database timers... on the delivered example: a
// timer made with a title and a script, scheduled weekly on two days at a time, and found with
// its settings after the program was quit and started again.
#include "user_session.h"

#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "windows/scripts/script_form.h"
#include "windows/scripts/timer_form.h"
#include "windows/mainwin/database_timers.h"
#include "windows/mainwin/main_timers.h"
#include "exchange/script_scan.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"

namespace {

class TimersSession : public UserSession {
protected:
    // A new comment line's text typed and answered with OK.
    static void AnswerComment(const QString& text)
    {
        WhenShown(QStringLiteral("InputForm"), [text](ui::Window& input) {
            auto* box = dynamic_cast<ui::TextBox*>(input.FindControl(QStringLiteral("MText")));
            auto* ok = dynamic_cast<ui::CommandButton*>(input.FindControl(QStringLiteral("OkButt")));
            ASSERT_TRUE(box && ok);
            uitest::Type(*box, text);
            uitest::Click(*ok);
        });
    }
};

template <class T>
T* Control(ui::Window& w, const char* name)
{
    return dynamic_cast<T*>(w.FindControl(QString::fromLatin1(name)));
}

// The example's "Weekly call" chosen in the timers window and switched on, also for while the
// program is in the background.
void SwitchOnWeeklyCall(TimerForm& f)
{
    for (ui::TreeNode* n : f.tList.Nodes())
        if (n->Text() == QLatin1String("Weekly call"))
            uitest::ClickNode(f.tList, n->Key());
    ASSERT_TRUE(f.tPic.Visible());
    ASSERT_EQ(f.EnabledCheck.Value(), ui::vbUnchecked);
    uitest::Click(f.EnabledCheck);
    uitest::Click(f.DontCheckActiveCheck);
}

TEST_F(TimersSession, ATimerMadeInTheWindowRunsWeeklyAfterARestart)
{
    const QString path = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    const int16_t before = Model().TimerCount;
    bool shown = false;
    WhenShown(QStringLiteral("TimerForm"), [&shown](ui::Window& w) {
        auto& f = static_cast<TimerForm&>(w);
        shown = true;
        // The title is asked first, then the new timer's script is written in the editor.
        WhenShown(QStringLiteral("InputForm"), [](ui::Window& input) {
            auto* box = Control<ui::TextBox>(input, "Text1");
            auto* ok = Control<ui::CommandButton>(input, "OkButt");
            ASSERT_TRUE(box && ok);
            box->SetText(QString());
            uitest::Type(*box, QStringLiteral("Weekly backup"));
            uitest::Click(*ok);
        });
        WhenShown(QStringLiteral("ScriptForm"), [](ui::Window& editor) {
            auto& s = static_cast<ScriptForm&>(editor);
            AnswerComment(QStringLiteral("made by the session"));
            uitest::PressKey(s.sLineList, 'T', kCtrl);
            ASSERT_EQ(s.Lines().size(), 1u);
            uitest::Click(s.OKButt);
        });
        uitest::Click(f.tButt(0));
        ASSERT_TRUE(f.tPic.Visible());
        EXPECT_EQ(f.tList.SelectedItem()->Text(), QStringLiteral("Weekly backup"));
        uitest::Click(f.tPeriod(2));
        for (int d = 0; d < 7; ++d)
            if (f.tWeekCheck(d).Value() == ui::vbChecked)
                uitest::Click(f.tWeekCheck(d));
        uitest::Click(f.tWeekCheck(1));
        uitest::Click(f.tWeekCheck(4));
        uitest::Focus(f.tTimeText);
        f.tTimeText.SetText(QString());
        uitest::Type(f.tTimeText, QStringLiteral("06:30:00"));
        uitest::Capture(f, QStringLiteral("timers_weekly"));
        uitest::Click(f.CancelButt);
    });
    uitest::Click(MainWindow().mnuDesigner(7));
    ASSERT_TRUE(shown);
    ASSERT_EQ(Model().TimerCount, before + 1);

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_EQ(Model().TimerCount, before + 1);
    const TimerDef& t = Model().Timers[static_cast<size_t>(before)];
    EXPECT_EQ(t.Title, QStringLiteral("Weekly backup"));
    EXPECT_TRUE(t.Enabled);
    EXPECT_EQ(GetPar(t.Params, QStringLiteral("per")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(t.Params, QStringLiteral("per_week")), QStringLiteral("0100100"));
    EXPECT_EQ(GetPar(t.Params, QStringLiteral("per_time")), QStringLiteral("06:30:00"));
    ScriptLines lines;
    ParseScriptText(ParseActionStr(t.Script).Params[0], lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ActionText, QStringLiteral("made by the session"));
}

// Add timer, a title typed, then the editor left by OK without a line: either never written
// or written and cut again. No timer comes of it, neither in the window nor after a restart.
TEST_F(TimersSession, ATimerAddedWithoutAScriptLineIsNotMade)
{
    struct Case {
        const char* name;
        bool writeAndCut;
    };
    const Case cases[] = {
        {"nothing written", false},
        {"a line written and cut", true},
    };
    bool running = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (running) {
            uitest::Click(MainWindow().mnuQuit(3));
            ASSERT_TRUE(Globals().ProgramEnded);
            ResetAll();
        }
        running = true;
        const QString path = CopyDelivered(QStringLiteral("example.zym"));
        ASSERT_TRUE(Start(path));
        const int16_t before = Model().TimerCount;
        bool edited = false;
        WhenShown(QStringLiteral("TimerForm"), [&](ui::Window& w) {
            auto& f = static_cast<TimerForm&>(w);
            AnswerInput(QStringLiteral("Never written"));
            WhenShown(QStringLiteral("ScriptForm"), [&](ui::Window& editor) {
                auto& s = static_cast<ScriptForm&>(editor);
                edited = true;
                if (c.writeAndCut) {
                    AnswerComment(QStringLiteral("soon gone"));
                    uitest::PressKey(s.sLineList, 'T', kCtrl);
                    ASSERT_EQ(s.Lines().size(), 1u);
                    uitest::PressKey(s.sLineList, 'X', kCtrl);
                }
                ASSERT_TRUE(s.Lines().empty());
                uitest::Click(s.OKButt);
            });
            uitest::Click(f.tButt(0));
            for (ui::TreeNode* n : f.tList.Nodes())
                EXPECT_NE(n->Text(), QStringLiteral("Never written"));
            uitest::Click(f.CancelButt);
        });
        uitest::Click(MainWindow().mnuDesigner(7));
        ASSERT_TRUE(edited);
        EXPECT_EQ(Model().TimerCount, before);

        ASSERT_TRUE(QuitAndStartAgain(path));
        EXPECT_EQ(Model().TimerCount, before);
        for (int16_t i = 0; i < Model().TimerCount; ++i)
            EXPECT_NE(Model().Timers[static_cast<size_t>(i)].Title, QStringLiteral("Never written"));
    }
}

// The example's weekly timer, switched on by the user, shows its text on a Monday morning.
// Its box stays up while the user reads it; the main window's half-second timer ticks on
// meanwhile, as a modal box lets it. The text comes once, not again at every tick.
TEST_F(TimersSession, TheExamplesTimerShowsItsTextOnceWhileItsBoxIsUp)
{
    const QString path = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    MainClock() = [] { return QDateTime(QDate(2026, 12, 28), QTime(9, 30)); };  // a Monday
    bool shown = false;
    WhenShown(QStringLiteral("TimerForm"), [&shown](ui::Window& w) {
        auto& f = static_cast<TimerForm&>(w);
        SwitchOnWeeklyCall(f);
        shown = true;
        uitest::Click(f.CancelButt);
    });
    int depth = 0;
    MessageBoxes().Show = [this, &depth](const QString& text, int32_t style, const QString&) {
        messages.push_back({text, style});
        if (depth > 0)
            return static_cast<int32_t>(kMsgOk);
        ++depth;
        // Ticks that come while the user reads the box.
        for (int tick = 0; tick < 3; ++tick)
            TimersTimer_Timer();
        --depth;
        return static_cast<int32_t>(kMsgOk);
    };
    uitest::Click(MainWindow().mnuDesigner(7));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(WaitFor([this] { return !messages.empty(); }));
    uitest::Pump();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QStringLiteral("Call a friend today."));
    const TimerDef& t = Model().Timers[0];
    EXPECT_EQ(t.Title, QStringLiteral("Weekly call"));
    EXPECT_EQ(t.LastRun, QStringLiteral("2026-12-28 09:30:00"));
}

// The developer panel's "No Timers" box, ticked by the developer, switches the timers off: the
// example's weekly timer, due on a Monday morning, shows nothing; the log says it was not run,
// and it counts as run, so that it does not come later when the box is cleared again.
TEST_F(TimersSession, TheDebugPanelsNoTimersBoxKeepsADueTimerFromRunning)
{
    const QString path = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    MainClock() = [] { return QDateTime(QDate(2026, 12, 28), QTime(9, 30)); };  // a Monday
    WhenShown(QStringLiteral("TimerForm"), [](ui::Window& w) {
        auto& f = static_cast<TimerForm&>(w);
        SwitchOnWeeklyCall(f);
        uitest::Click(f.CancelButt);
    });
    ASSERT_TRUE(OpenDebugPanel());
    MainForm& w = MainWindow();
    ASSERT_EQ(w.DebugCheck(3).Value(), ui::vbUnchecked);
    uitest::Click(w.DebugCheck(3));
    ASSERT_EQ(w.DebugCheck(3).Value(), ui::vbChecked);

    uitest::Click(w.mnuDesigner(7));
    for (int tick = 0; tick < 3; ++tick) {
        TimersTimer_Timer();
        uitest::Pump();
    }
    EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
    int offLines = 0;
    for (const auto& [kind, text] : events)
        offLines += kind == QLatin1String("timers") &&
                    text == QLatin1String("Timers are off. Not executed: Weekly call");
    EXPECT_EQ(offLines, 1);
    EXPECT_EQ(Model().Timers[0].LastRun, QStringLiteral("2026-12-28 09:30:00"));

    // Cleared again, the timer already counted as run today stays quiet.
    uitest::Click(w.DebugCheck(3));
    TimersTimer_Timer();
    uitest::Pump();
    EXPECT_TRUE(messages.empty());
}

// The example's weekly timer, given a breakpoint on its message line in its script, runs in the
// background while the user has the script designer open with a line just added. The stop
// comes up in a window of its own; Continue lets the timer's message show. The designer keeps
// the script the user was editing, and stores it with the new line when it closes.
TEST_F(TimersSession, ATimerStoppedAtItsBreakpointWhileTheDesignerIsOpenLeavesTheEditedScript)
{
    const QString path = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(path));
    MainClock() = [] { return QDateTime(QDate(2026, 12, 28), QTime(9, 30)); };  // a Monday
    int breakLine = -1;
    WhenShown(QStringLiteral("TimerForm"), [&breakLine](ui::Window& w) {
        auto& f = static_cast<TimerForm&>(w);
        SwitchOnWeeklyCall(f);
        // F9 on the script's action line, then Ctrl+S.
        WhenShown(QStringLiteral("ScriptForm"), [&breakLine](ui::Window& editor) {
            auto& s = static_cast<ScriptForm&>(editor);
            for (size_t i = 0; i < s.Lines().size() && breakLine < 0; ++i)
                if (s.Lines()[i].Kind == kLineAction)
                    breakLine = static_cast<int>(i);
            ASSERT_GE(breakLine, 0);
            s.sLineList.SetCurrentRow(breakLine);
            uitest::PressKey(s.sLineList, 120);
            uitest::PressKey(s.sLineList, 'S', kCtrl);
        });
        uitest::Click(f.ActButt);
        uitest::Click(f.CancelButt);
    });
    uitest::Click(MainWindow().mnuDesigner(7));
    ASSERT_GE(breakLine, 0);
    ASSERT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("script_debug_mode")), QStringLiteral("1"));

    ScriptForm& designer = ui::Default<ScriptForm>();
    QString key;
    size_t before = 0;
    DebugStopSeen stop;
    bool edited = false;
    WhenShown(QStringLiteral("ScriptForm"), [&](ui::Window&) {
        OpenScriptWithLines(designer);
        key = designer.CurrentScriptKey;
        before = designer.Lines().size();
        ASSERT_GT(before, 0u);
        AnswerComment(QStringLiteral("added before the timer"));
        uitest::PressKey(designer.sLineList, 'T', kCtrl);
        ASSERT_EQ(designer.Lines().size(), before + 1);
        // The half-second tick while the designer is up.
        ContinueAtNextStop(stop, QStringLiteral("timer_stop_over_designer"));
        TimersTimer_Timer();
        uitest::Pump();
        EXPECT_TRUE(designer.Visible());
        EXPECT_TRUE(designer.DesignerMode);
        EXPECT_FALSE(designer.DebugMode);
        EXPECT_EQ(designer.CurrentScriptKey, key);
        EXPECT_EQ(designer.Lines().size(), before + 1);
        edited = true;
        uitest::Click(designer.CancelButt);
    });
    uitest::Click(MainWindow().mnuDesigner(2));
    ASSERT_TRUE(edited);
    EXPECT_EQ(stop.Line, breakLine);
    EXPECT_NE(stop.Window, &designer);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QStringLiteral("Call a friend today."));
    EXPECT_EQ(Model().Timers[0].LastRun, QStringLiteral("2026-12-28 09:30:00"));

    ASSERT_TRUE(QuitAndStartAgain(path));
    ScriptWalk().ScriptBuffer.clear();
    ForEachScript(QStringLiteral("get_script"), key);
    ScriptLines stored;
    ParseScriptText(ParseActionStr(ScriptWalk().ScriptBuffer).Params[0], stored);
    ASSERT_EQ(stored.size(), before + 1);
    bool found = false;
    for (const ScriptLine& line : stored)
        found |= line.Kind == kLineComment && line.ActionText == QLatin1String("added before the timer");
    EXPECT_TRUE(found);
}

}  // namespace

/*
 * Checks when a database's timers fall due and what a tick does with them. The first tests call
 * TimerIsDue and TimerDueText directly with parameter text, a last run and a present time, so they
 * need no window or database. The others use a fixture that opens a fresh database, sets up one
 * timer whose action notes the time, and makes the main clock read the member now. Such a test
 * changes the model, a switch or now, calls TimersTimer_Timer itself as the tick, and then looks
 * at ran and the timers' LastRun.
 */
#include "main_window_fixture.h"

#include "session/database_session.h"
#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "actions/script_state.h"
#include "common/action_string.h"
#include "common/param_string.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "windows/mainwin/database_timers.h"
#include "windows/mainwin/main_timers.h"

#include <QTemporaryDir>

namespace {

QDateTime At(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Params(std::initializer_list<std::pair<const char*, const char*>> pars)
{
    QString p;
    for (const auto& [key, value] : pars)
        SetPar(p, QString::fromLatin1(key), QString::fromLatin1(value));
    return p;
}

TEST(TimerDue, KindsAndTheirSchedules)
{
    // The due second itself counts: 10:00:00 plus 60 seconds is 10:01:00, which is due, while
    // 10:00:59 is not.
    const QString every60 = Params({{"per", "1"}, {"per_sec", "60"}});
    // One digit per weekday, Monday first. 2026-12-22 is a Tuesday, so the second digit decides;
    // Saturday the 26th reads the sixth, a 0. A text of two digits has none for Wednesday, which
    // counts as not marked.
    const QString weekdays = Params({{"per", "2"}, {"per_week", "1111100"}, {"per_time", "12:00:00"}});
    // The next run falls in the month after the last one: a run on June 15 is due again from July
    // 15 12:00:00, so December 15 is late enough. A run on December 15 is next due in January.
    const QString monthly15 = Params({{"per", "3"}, {"per_day", "15"}, {"per_time", "12:00:00"}});
    // January 31 leads to "February 31", which rolls over to March 3. April 30 is past that date
    // but is not a 31st, so the timer stays quiet; on March 31 both conditions hold.
    const QString monthly31 = Params({{"per", "3"}, {"per_day", "31"}, {"per_time", "12:00:00"}});
    struct Case {
        const char* what;
        QString params;
        // Empty means never run. Kinds 1 to 3 are then due at once, whatever the weekday, day or
        // hour, but kinds 0 and 4 still are not.
        const char* last;
        const char* now;
        bool due;
    };
    const Case cases[] = {
        {"never run: due at once", every60, "", "2026-12-22 10:00:00", true},
        {"never run, weekly on a Sunday", weekdays, "", "2026-12-27 03:00:00", true},
        {"never run, monthly on another day", monthly15, "", "2026-12-27 03:00:00", true},
        {"opening kind never here", Params({{"per", "0"}}), "", "2026-12-22 10:00:00", false},
        {"closing kind never here", Params({{"per", "4"}}), "", "2026-12-22 10:00:00", false},
        {"unknown kind that has run", Params({{"per", "7"}}), "2026-12-01 10:00:00", "2026-12-22 10:00:00",
         false},
        {"period not over", every60, "2026-12-22 10:00:00", "2026-12-22 10:00:59", false},
        {"period over", every60, "2026-12-22 10:00:00", "2026-12-22 10:01:00", true},
        {"period 0 runs only once", Params({{"per", "1"}, {"per_sec", "0"}}), "2026-12-22 10:00:00",
         "2026-12-23 10:00:00", false},
        {"negative period", Params({{"per", "1"}, {"per_sec", "-5"}}), "2026-12-22 10:00:00",
         "2026-12-23 10:00:00", false},
        {"Tuesday after the time, last run Monday", weekdays, "2026-12-21 12:00:05", "2026-12-22 14:00:00",
         true},
        {"Tuesday before the time", weekdays, "2026-12-21 12:00:05", "2026-12-22 11:59:59", false},
        {"Tuesday, already run today", weekdays, "2026-12-22 12:00:01", "2026-12-22 14:00:00", false},
        {"Saturday is not marked", weekdays, "2026-12-25 12:00:00", "2026-12-26 14:00:00", false},
        {"week text too short for Wednesday",
         Params({{"per", "2"}, {"per_week", "11"}, {"per_time", "12:00:00"}}), "2026-12-21 12:00:00",
         "2026-12-23 14:00:00", false},
        {"monthly on its day", monthly15, "2026-11-15 12:00:00", "2026-12-15 13:00:00", true},
        {"monthly on another day", monthly15, "2026-11-15 12:00:00", "2026-12-14 13:00:00", false},
        {"monthly, already run this month", monthly15, "2026-12-15 12:00:00", "2026-12-15 13:00:00", false},
        {"monthly, last run in December", monthly15, "2025-12-15 12:00:00", "2026-01-15 13:00:00", true},
        {"monthly, last run months back", monthly15, "2026-06-15 12:00:00", "2026-12-15 12:00:00", true},
        {"day 31 in a month without one", monthly31, "2026-01-31 12:00:00", "2026-04-30 13:00:00", false},
        {"day 31 rolls over, caught on the 31st", monthly31, "2026-01-31 12:00:00", "2026-03-31 13:00:00",
         true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TimerIsDue(c.params, QString::fromLatin1(c.last), At(c.now)), c.due) << c.what;
}

TEST(TimerDue, DueTextsAreWrittenInThePattern)
{
    // 90 seconds after 23:59:00 is 00:00:30 in the new year. The present time is 30 seconds before
    // that, so the text names the due time even when it has not come yet.
    EXPECT_EQ(TimerDueText(Params({{"per", "1"}, {"per_sec", "90"}}), "2026-12-31 23:59:00",
                           At("2027-01-01 00:00:00")),
              "2027-01-01 00:00:30");
    // February 2026 has 28 days, so day 31 becomes March 3. The hour given as "8" comes out with
    // two digits, as in the other times.
    EXPECT_EQ(TimerDueText(Params({{"per", "3"}, {"per_day", "31"}, {"per_time", "8:05:00"}}),
                           "2026-01-31 12:00:00", At("2026-03-31 13:00:00")),
              "2026-03-03 08:05:00");
    // The weekly kind takes its date from the present day, a Sunday marked by the seventh digit.
    // The last run "x" is no time at all and does not matter here.
    EXPECT_EQ(TimerDueText(Params({{"per", "2"}, {"per_week", "0000001"}, {"per_time", "12:00:00"}}), "x",
                           At("2026-12-27 13:00:00")),
              "2026-12-27 12:00:00");
}

class TimerTickTest : public MainWindowTest {
protected:
    QTemporaryDir dir;
    // The time the main clock gives; tests move it forward by assigning to it.
    QDateTime now = At("2026-12-22 10:00:00");
    QStringList ran;
    // SuppressFocus as it stood while the action ran, since the tick has put it back by the time
    // the test can look.
    bool focusSuppressed = false;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Qt looks for the user's data folder here on Linux, so it is pointed into the temporary
        // folder before the database is created.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg-data")).toUtf8());
        QString path = dir.filePath(QStringLiteral("timers.zym"));
        CreateNewDB(path);
        ASSERT_FALSE(Globals().NoDatabase);
        MainClock() = [this] { return now; };
        // The code t_tick ties three things together: this catalogue line, the arm below that
        // handles it, and the timer's script built from a call with the same code.
        ASSERT_TRUE(LoadActionCatalogueText("catalogue\r\n***\r\n0,b,help,t_tick,\"SCR: Tick\",0\r\n"));
        ActionArms() = {{QStringLiteral("t_tick"), [this](ArmCall&) {
                             ran << TimerTimeText(now);
                             focusSuppressed = SafeFocus().SuppressFocus;
                         }}};
        ActionCall call;
        call.Code = QStringLiteral("t_tick");
        TimerDef t;
        t.Title = QStringLiteral("Every minute");
        t.Enabled = true;
        // With dont_check_active set, the timer runs even if the main window is not the active
        // form, so the tests do not depend on which window has the focus.
        t.Params = Params({{"per", "1"}, {"per_sec", "60"}, {"dont_check_active", "1"}});
        t.Script = BuildActionStr(call);
        Model().Timers = {t};
        // TimerCount is kept beside the table, so a test that adds or removes timers changes both.
        Model().TimerCount = 1;
    }
    // Refers into the table itself, so the reference must not be kept across a change of the
    // table's size.
    TimerDef& Timer() { return Model().Timers[0]; }
};

TEST_F(TimerTickTest, ADueTimerRunsItsActionOnTheFakeClockAndFollowsItsPeriod)
{
    TimersTimer_Timer();
    ASSERT_EQ(ran, QStringList{"2026-12-22 10:00:00"});
    EXPECT_TRUE(focusSuppressed) << "a background timer keeps the focus where it is";
    EXPECT_FALSE(SafeFocus().SuppressFocus);
    EXPECT_EQ(Timer().LastRun, "2026-12-22 10:00:00");
    now = now.addSecs(30);
    TimersTimer_Timer();
    EXPECT_EQ(ran.size(), 1);
    // 30 and 31 seconds make 61: the timer was due at 10:01:00 but is run by the tick at 10:01:01,
    // and it is that later time that is stored.
    now = now.addSecs(31);
    TimersTimer_Timer();
    EXPECT_EQ(ran.size(), 2);
    EXPECT_EQ(Timer().LastRun, "2026-12-22 10:01:01") << "the next period counts from the tick that ran";
}

TEST_F(TimerTickTest, SwitchedOffTimersAreLoggedAndStillMarkedRun)
{
    SetPar(Model().DatabaseNow.Params, QStringLiteral("notimers"), QStringLiteral("1"));
    TimersTimer_Timer();
    EXPECT_TRUE(ran.isEmpty());
    ASSERT_EQ(EventCount(QStringLiteral("timers")), 1);
    EXPECT_EQ(events.back().second, "Timers are off. Not executed: Every minute");
    EXPECT_EQ(Timer().LastRun, "2026-12-22 10:00:00");
    // Same clock time, but the first tick has already stored the last run, so the timer is no
    // longer due and no second line is logged.
    TimersTimer_Timer();
    EXPECT_EQ(EventCount(QStringLiteral("timers")), 1) << "one line per due occasion";
    // The database's own switch is turned back so that NoTimersChecked alone must stop the timer,
    // 60 seconds later when it is due again.
    SetPar(Model().DatabaseNow.Params, QStringLiteral("notimers"), QStringLiteral("0"));
    DatabaseTimers().NoTimersChecked = true;
    now = now.addSecs(60);
    TimersTimer_Timer();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(EventCount(QStringLiteral("timers")), 2);
}

TEST_F(TimerTickTest, NothingRunsWhileBusyDisabledOrInTheBackground)
{
    ActionRun().ScriptRunning = true;
    TimersTimer_Timer();
    ActionRun().ScriptRunning = false;
    Timer().Enabled = false;
    TimersTimer_Timer();
    Timer().Enabled = true;
    SetPar(Timer().Params, QStringLiteral("dont_check_active"), QStringLiteral("0"));
    // An active main window would let this due timer run and spoil the check, so the tick is made
    // only when another form, or none, is active.
    if (ui::ActiveForm() != &MainWindow())
        TimersTimer_Timer();
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_TRUE(Timer().LastRun.isEmpty()) << "a skipped timer is judged again later";
    SetPar(Timer().Params, QStringLiteral("dont_check_active"), QStringLiteral("1"));
    // The last run is still empty, which would make kinds 1 to 3 due at once; kind 0 must stay out
    // even so.
    SetPar(Timer().Params, QStringLiteral("per"), QStringLiteral("0"));
    TimersTimer_Timer();
    EXPECT_TRUE(ran.isEmpty()) << "the opening kind runs only at opening";
}

TEST_F(TimerTickTest, AnActionThatEmptiesTheTableEndsTheWalk)
{
    Model().Timers.push_back(Timer());
    Model().TimerCount = 2;
    ActionArms() = {{QStringLiteral("t_tick"), [this](ArmCall&) {
                         ran << QStringLiteral("x");
                         // This destroys the timer whose action is running. After the action
                         // returns, the walk must look at the table again before it writes a last
                         // run or goes on to the second timer.
                         Model().Timers.clear();
                         Model().TimerCount = 0;
                     }}};
    TimersTimer_Timer();
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(Model().Timers.empty());
}

// A tick that comes while a timer's action waits (a message box) finds that timer still due,
// since its last run is written only when the action returns: it leaves the walk to the tick
// that started it.
TEST_F(TimerTickTest, ATickWhileATimersActionWaitsRunsNothingMore)
{
    Model().Timers.push_back(Timer());
    Model().Timers[1].Title = QStringLiteral("Second");
    Model().TimerCount = 2;
    ActionArms() = {{QStringLiteral("t_tick"), [this](ArmCall&) {
                         ran << TimerTimeText(now);
                         // Only the first run starts an inner tick, so a walk that wrongly ran
                         // timers from within could not recurse without end.
                         if (ran.size() == 1) {
                             now = now.addSecs(1);
                             TimersTimer_Timer();
                         }
                     }}};
    TimersTimer_Timer();
    EXPECT_EQ(ran.size(), 2) << "each timer once";
    EXPECT_EQ(Timer().LastRun, "2026-12-22 10:00:00");
    // The inner step moved the clock to 10:00:01 before the second timer ran, yet both get
    // 10:00:00: the walk reads the time once, at its start.
    EXPECT_EQ(Model().Timers[1].LastRun, "2026-12-22 10:00:00");
    now = now.addSecs(60);
    TimersTimer_Timer();
    EXPECT_EQ(ran.size(), 4) << "the next tick walks again";
}

// A timer's action waits (a review pause) while the user opens another database: the walk
// ends with the database it began on; the other database's timers are neither run by it nor
// marked run.
TEST_F(TimerTickTest, AnotherDatabaseOpenedDuringATimersActionEndsTheWalk)
{
    Model().Timers.push_back(Timer());
    Model().TimerCount = 2;
    // Copied before the tick, so both last runs are empty and a mark written by the old walk would
    // show.
    const std::vector<TimerDef> others = Model().Timers;
    ActionArms() = {{QStringLiteral("t_tick"), [this, others](ArmCall&) {
                         ran << QStringLiteral("x");
                         // Stands for the closing of the first database. The new table has the
                         // same size and contents, so this count is what tells the walk that the
                         // database has changed.
                         ++DatabaseClose().ReleaseCount;
                         Model().Timers = others;
                     }}};
    TimersTimer_Timer();
    EXPECT_EQ(ran.size(), 1);
    EXPECT_TRUE(Model().Timers[0].LastRun.isEmpty());
    EXPECT_TRUE(Model().Timers[1].LastRun.isEmpty());
}

}  // namespace

// The timers window worked as a user works it: timers added, scheduled, shown and deleted,
// each change in the table at once and nothing written by merely showing a timer.
#include "windows/scripts/timer_form.h"

#include "common/param_string.h"
#include "data/record_module.h"
#include "engine/model/model_types.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/script_launchers.h"

#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "support/kept_messages.h"
#include "support/param_pairs.h"

#include <gtest/gtest.h>

namespace {

// Fixture that runs the window on the timers held in the model. The script editor is replaced by a
// hook that records each text it is handed in edited_ and answers with scriptAnswer_, while title
// prompts are answered through AnswerTitle. A test adds its timers with Timer, calls Open and then
// reads the outcome from the model through Shown and Setting.
class TimerFormTest : public KeptMessagesTest {
protected:
    void SetUp() override
    {
        KeptMessagesTest::SetUp();
        saved_ = ScriptEditorCalls();
        // Starting from the installed hooks means that only EditScript is replaced and the others
        // stay in place.
        ScriptEditorHooks h = saved_;
        // The hook reads scriptAnswer_ when it is called, so a test can change the answer between
        // two clicks.
        h.EditScript = [this](const QString& text) {
            edited_ << text;
            return scriptAnswer_;
        };
        InstallScriptEditorHooks(h);
    }
    void TearDown() override
    {
        form.Unload();
        ResetInputAnswerer();
        // The test's hook captures this fixture, so it has to be taken out before the fixture is
        // destroyed; otherwise a later call would reach a dead object.
        InstallScriptEditorHooks(saved_);
        KeptMessagesTest::TearDown();
    }
    // A timer as a database file holds it; its settings go in as they are.
    int32_t Timer(const QString& title, const QString& params)
    {
        const int32_t id = AddTimer();
        // The new timer is the last one in the table, so its index is worked out after AddTimer
        // has run.
        TimerDef& t = Model().Timers[static_cast<size_t>(Model().TimerCount - 1)];
        t.Title = title;
        t.Enabled = true;
        t.Script = QStringLiteral("a script");
        // A null string keeps the settings the timer was added with; an empty but non-null one
        // would replace them.
        if (!params.isNull())
            t.Params = params;
        return id;
    }
    // Needs a current timer: with CurrentTimer at -1 the cast would give an index far outside the
    // table.
    const TimerDef& Shown() const { return Model().Timers[static_cast<size_t>(form.CurrentTimer)]; }
    QString Setting(const char* key) const { return GetPar(Shown().Params, QString::fromLatin1(key)); }
    void Open()
    {
        form.Load();
        form.Init();
        form.Show();
    }
    void Type(ui::TextBox& box, const QString& text)
    {
        uitest::Focus(box);
        // The box is emptied first so that the typed text replaces the old content instead of
        // joining it.
        box.SetText(QString());
        uitest::Type(box, text);
    }
    void AnswerTitle(const QString& text, bool ok)
    {
        // Title and result are captured by value because the answerer runs at a later click, when
        // this method has already returned.
        SetInputAnswerer([text, ok](const QString&, QString& answer) {
            answer = text;
            return ok;
        });
    }

    TimerForm form;
    ScriptEditorHooks saved_;
    QStringList edited_;
    QString scriptAnswer_;
};

TEST_F(TimerFormTest, WithoutTimersThePanelIsHiddenAndNothingCanBeDeleted)
{
    Open();
    EXPECT_FALSE(form.tPic.Visible());
    EXPECT_TRUE(form.tNoLab.Visible());
    EXPECT_FALSE(form.tButt(1).Enabled());
    EXPECT_EQ(form.CurrentTimer, -1);
    EXPECT_EQ(form.tList.NodeCount(), 0);
    uitest::Capture(form, QStringLiteral("timers_none"));
}

TEST_F(TimerFormTest, TheTreeKeyIsTimrAndTheID)
{
    Timer(QStringLiteral("first"), QString());
    // With the last ID moved to 11 the next timer gets 12 while being second in the table, so a
    // key built from the position would not match.
    Model().TimerLastID = 11;
    const int32_t id = Timer(QStringLiteral("twelfth"), QString());
    ASSERT_EQ(id, 12);
    Open();
    ASSERT_NE(form.tList.Node(QStringLiteral("timr12")), nullptr);
    EXPECT_EQ(form.tList.Node(QStringLiteral("timr12"))->Text(), QStringLiteral("twelfth"));
}

TEST_F(TimerFormTest, TheSecondsAreHeldAtFiveOrMoreWhileTheBoxKeepsWhatWasTyped)
{
    Timer(QStringLiteral("t"), QString());
    Open();
    // The seconds box is enabled for kind 1 only, so that kind is chosen before typing.
    uitest::Click(form.tPeriod(1));
    const struct {
        // Below the limit, not a number, above the limit and exactly on it: 2 and abc are both
        // stored as 5, while 30 and 5 are stored as typed.
        QString typed, stored;
    } cases[] = {{"2", "5"}, {"abc", "5"}, {"30", "30"}, {"5", "5"}};
    for (const auto& c : cases) {
        Type(form.tSecsText, c.typed);
        EXPECT_EQ(Setting("per_sec"), c.stored) << c.typed.toStdString();
        EXPECT_EQ(form.tSecsText.Text(), c.typed);
    }
}

TEST_F(TimerFormTest, EachPeriodKindEnablesOnlyItsOwnControls)
{
    Timer(QStringLiteral("t"), QString());
    Open();
    const struct {
        // Kinds 2 and 3 share the time box and its label; kinds 0 and 4 use none of these
        // controls.
        int kind;
        bool secs, week, day, time;
    } cases[] = {{0, false, false, false, false},
                 {1, true, false, false, false},
                 {2, false, true, false, true},
                 {3, false, false, true, true},
                 {4, false, false, false, false}};
    for (const auto& c : cases) {
        uitest::Click(form.tPeriod(c.kind));
        EXPECT_EQ(Setting("per"), QString::number(c.kind));
        EXPECT_EQ(form.tSecsText.Enabled(), c.secs) << c.kind;
        for (int d = 0; d < 7; ++d)
            EXPECT_EQ(form.tWeekCheck(d).Enabled(), c.week) << c.kind << " day " << d;
        EXPECT_EQ(form.tDayCombo.Enabled(), c.day) << c.kind;
        EXPECT_EQ(form.tTimeText.Enabled(), c.time) << c.kind;
        EXPECT_EQ(form.tLab(5).Enabled(), c.time) << c.kind;
        uitest::Capture(form, QStringLiteral("timers_period_%1").arg(c.kind));
    }
}

TEST_F(TimerFormTest, AShortWeekBecomesSevenDaysWithTheClickedDaySet)
{
    Timer(QStringLiteral("t"), Pars({{"per", "2"}, {"per_week", "11"}}));
    Open();
    uitest::Click(form.tWeekCheck(3));
    // The two stored characters are dropped, not padded: keeping them would have given 1101000.
    EXPECT_EQ(Setting("per_week"), QStringLiteral("0001000"));
    uitest::Click(form.tWeekCheck(6));
    // Now that the value has seven characters, a click changes its own position only and day 3
    // stays set.
    EXPECT_EQ(Setting("per_week"), QStringLiteral("0001001"));
}

TEST_F(TimerFormTest, ShowingStoredNonsenseWritesNothingBack)
{
    // Kinds outside 0 to 4, days 0, empty and 45, and seconds that are no number or under five.
    // The whole string is compared afterwards, so even a tidied value written back would fail.
    const QString stored[] = {
        Pars({{"per", "9"}, {"per_day", "0"}, {"per_sec", "abc"}, {"per_week", "11"}}),
        Pars({{"per", "-1"}, {"per_day", ""}, {"per_sec", "2"}}),
        Pars({{"per_day", "45"}, {"dont_check_active", "1"}, {"only_for_groups", "1"}}),
    };
    for (const QString& params : stored)
        Timer(QStringLiteral("t"), params);
    Open();
    for (int i = 0; i < 3; ++i) {
        uitest::ClickNode(form.tList, form.tList.Nodes()[static_cast<size_t>(i)]->Key());
        EXPECT_EQ(Model().Timers[static_cast<size_t>(i)].Params, stored[i]) << i;
    }
    // The first shows the option of kind 1 and day 1.
    form.FillTimerList(1);
    EXPECT_TRUE(form.tPeriod(1).Value());
    // The list index counts from zero, so 0 is day 1, shown here for a stored day of 0.
    EXPECT_EQ(form.tDayCombo.ListIndex(), 0);
    EXPECT_TRUE(form.tSecsText.Enabled());
}

TEST_F(TimerFormTest, ATitleTypedRenamesTheTimerAndItsNode)
{
    const int32_t id = Timer(QStringLiteral("old"), QString());
    Open();
    Type(form.tNameText, QStringLiteral("Nightly"));
    EXPECT_EQ(Shown().Title, QStringLiteral("Nightly"));
    EXPECT_EQ(form.tList.Node(TimerNodeKey(id))->Text(), QStringLiteral("Nightly"));
    // Timer adds its timers enabled, so one click switches this one off.
    uitest::Click(form.EnabledCheck);
    EXPECT_FALSE(Shown().Enabled);
    // The groups button works only while the timer is limited to groups.
    EXPECT_FALSE(form.tGrButt.Enabled());
    uitest::Click(form.tGrCheck);
    EXPECT_EQ(Setting("only_for_groups"), QStringLiteral("1"));
    EXPECT_TRUE(form.tGrButt.Enabled());
    uitest::Click(form.tGrCheck);
    // Clearing the box stores 0 and does not merely remove the setting.
    EXPECT_EQ(Setting("only_for_groups"), QStringLiteral("0"));
    EXPECT_FALSE(form.tGrButt.Enabled());
    uitest::Click(form.DontCheckActiveCheck);
    EXPECT_EQ(Setting("dont_check_active"), QStringLiteral("1"));
}

TEST_F(TimerFormTest, ANewTimerNeedsATitleAndAScript)
{
    Open();
    // The rows share one table, so the count must stay 0 until the last row. They are a cancelled
    // prompt, an empty title, an empty script and finally both given.
    const struct {
        bool ok;
        QString title, script;
        bool made;
    } cases[] = {{false, "Timer 1", "line", false},
                 {true, "", "line", false},
                 {true, "Nightly", "", false},
                 {true, "Nightly", "the script", true}};
    for (const auto& c : cases) {
        AnswerTitle(c.title, c.ok);
        scriptAnswer_ = c.script;
        uitest::Click(form.tButt(0));
        EXPECT_EQ(Model().TimerCount, c.made ? 1 : 0) << c.title.toStdString() << c.script.toStdString();
    }
    ASSERT_EQ(Model().TimerCount, 1);
    EXPECT_EQ(Shown().Title, QStringLiteral("Nightly"));
    EXPECT_EQ(Shown().Script, QStringLiteral("the script"));
    EXPECT_TRUE(Shown().Enabled);
    EXPECT_EQ(Setting("per"), QStringLiteral("1"));
    EXPECT_EQ(Setting("per_sec"), QStringLiteral("10"));
    EXPECT_TRUE(form.tPic.Visible());
    EXPECT_TRUE(form.tButt(1).Enabled());
}

TEST_F(TimerFormTest, DeletingTheSecondOfThreeKeepsTheOthersAndSelectsTheFirst)
{
    const int32_t first = Timer(QStringLiteral("one"), QString());
    const int32_t second = Timer(QStringLiteral("two"), QString());
    const int32_t third = Timer(QStringLiteral("three"), QString());
    Open();
    // The timer is chosen by its ID, which puts the deletion in the middle of the table.
    form.FillTimerList(second);
    for (int32_t answer : {kMsgNo, kMsgCancel}) {
        answer_ = answer;
        uitest::Click(form.tButt(1));
        EXPECT_EQ(Model().TimerCount, 3);
    }
    answer_ = kMsgYes;
    uitest::Click(form.tButt(1));
    ASSERT_EQ(Model().TimerCount, 2);
    EXPECT_EQ(Model().Timers[0].ID, first);
    // The third timer moves up to index 1 and keeps its ID.
    EXPECT_EQ(Model().Timers[1].ID, third);
    // CurrentTimer is a table index while the node key comes from the ID; both must point to the
    // first timer after the deletion.
    EXPECT_EQ(form.CurrentTimer, 0);
    EXPECT_EQ(form.tList.SelectedItem()->Key(), TimerNodeKey(first));
    ASSERT_FALSE(messages_.isEmpty());
    EXPECT_TRUE(messages_.back().contains(QStringLiteral("\"two\""))) << messages_.back().toStdString();
}

TEST_F(TimerFormTest, TheScriptButtonHandsTheTimersScriptToTheEditor)
{
    Timer(QStringLiteral("t"), QString());
    Open();
    scriptAnswer_ = QStringLiteral("edited");
    uitest::Click(form.ActButt);
    // Comparing the whole list also proves that the editor was opened exactly once.
    EXPECT_EQ(edited_, QStringList{QStringLiteral("a script")});
    EXPECT_EQ(Shown().Script, QStringLiteral("edited"));
}

}  // namespace

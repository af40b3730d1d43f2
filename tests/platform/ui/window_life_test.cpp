// Windows: load, modal show in a nested loop with timers running, hide, unload with its
// questions, the list of loaded windows, and the error boundary.
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>

namespace {

// One list shared by all tests in this file, created on first use. Lines from an earlier test,
// such as a late "destroy", stay in it until SetUp clears it.
QStringList& Log()
{
    static QStringList log;
    return log;
}

// Writes its life events to Log in the order they arrive. A test steers the outcome through
// queryCancel and unloadCancel, which are handed back as the answers to the two unload questions;
// nonzero refuses.
class LifeForm : public ui::Window {
public:
    LifeForm() : ui::Window("LifeForm") { Log() << "construct"; }
    ~LifeForm() override { Log() << "destroy"; }
    int queryCancel = 0, unloadCancel = 0;
    bool hideOnUserClose = false;
    QString tagAtLoad;

protected:
    void Form_Load() override { Log() << "Form_Load"; }
    void Form_Activate() override { Log() << "Form_Activate"; }
    void Form_QueryUnload(int& cancel, int mode) override
    {
        Log() << "Form_QueryUnload:" + QString::number(mode);
        cancel = queryCancel;
        // Mode is 0 when the close box asks and 1 when code calls Unload, so this branch leaves
        // Unload from code alone. It overrides queryCancel: the 1 keeps the window loaded, and
        // Hide takes it off the screen.
        if (hideOnUserClose && mode == ui::vbFormControlMenu) {
            cancel = 1;
            Hide();
        }
    }
    void Form_Unload(int& cancel) override
    {
        Log() << "Form_Unload";
        cancel = unloadCancel;
    }
};

class WindowLife : public ::testing::Test {
protected:
    void SetUp() override { Log().clear(); }
    // Clears what a test leaves behind, such as a default instance still loaded or a call still
    // pending, so that the next test starts with an empty list of forms.
    void TearDown() override { ui::ResetUiState(); }
};

TEST_F(WindowLife, DefaultInstanceIsLoadedOnFirstUseAndRenewedAfterUnload)
{
    LifeForm& a = ui::Default<LifeForm>();
    EXPECT_EQ(Log(), (QStringList{"construct", "Form_Load"}));
    EXPECT_EQ(&ui::Default<LifeForm>(), &a);
    EXPECT_EQ(ui::FindForm("lifeform"), &a);
    ASSERT_EQ(ui::Forms().size(), 1u);
    Log().clear();
    // Unload destroys a default instance, as the "destroy" line shows, so the reference a must not
    // be used from here on. The next Default call constructs a new window.
    EXPECT_TRUE(a.Unload());
    EXPECT_EQ(Log(), (QStringList{"Form_QueryUnload:1", "Form_Unload", "destroy"}));
    EXPECT_TRUE(ui::Forms().empty());
    EXPECT_EQ(ui::FindForm("LifeForm"), nullptr);
    Log().clear();
    ui::Default<LifeForm>();
    EXPECT_EQ(Log(), (QStringList{"construct", "Form_Load"}));
}

TEST_F(WindowLife, UnloadCanBeCancelledAtEitherQuestion)
{
    struct Case {
        int queryCancel, unloadCancel;
        bool unloaded;
        QStringList log;
    };
    // A refusal at the first question means the second is never asked, hence the single line in
    // the middle case. No case logs "destroy", because f is a local that unloading does not
    // delete.
    const std::vector<Case> cases = {
        {0, 0, true, {"Form_QueryUnload:1", "Form_Unload"}},
        {1, 0, false, {"Form_QueryUnload:1"}},
        {0, 1, false, {"Form_QueryUnload:1", "Form_Unload"}},
    };
    for (const Case& c : cases) {
        LifeForm f;
        f.Load();
        f.queryCancel = c.queryCancel;
        f.unloadCancel = c.unloadCancel;
        Log().clear();
        EXPECT_EQ(f.Unload(), c.unloaded);
        EXPECT_EQ(f.IsLoaded(), !c.unloaded);
        EXPECT_EQ(Log(), c.log);
        // With both answers back at 0, the two refused cases can unload before f goes out of
        // scope. In the first case f is already unloaded and the call is simply repeated.
        f.queryCancel = f.unloadCancel = 0;
        f.Unload();
    }
}

TEST_F(WindowLife, CloseBoxTellsTheUsersCloseFromCode)
{
    LifeForm f;
    f.Show();
    uitest::Pump();
    f.hideOnUserClose = true;  // the wizard's rule: the close box hides, never unloads
    Log().clear();
    uitest::CloseBox(f);
    EXPECT_EQ(Log(), QStringList{"Form_QueryUnload:0"});
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_FALSE(f.Visible());
    f.hideOnUserClose = false;
    f.Show();
    uitest::Pump();
    Log().clear();
    uitest::CloseBox(f);
    EXPECT_EQ(Log(), (QStringList{"Form_QueryUnload:0", "Form_Unload"}));
    EXPECT_FALSE(f.IsLoaded());
}

// Counts its timer's ticks, which makes it both a background window and a probe for when timers
// run. The counter is declared before Tick, so it outlives the timer whose handler increments it.
class TickForm : public ui::Window {
public:
    TickForm() : ui::Window("TickForm")
    {
        Tick.SetInterval(5);
        Tick.Timer = [this] { ++ticks; };
    }
    int ticks = 0;
    ui::TimerControl Tick{this, "Tick"};
};

TEST_F(WindowLife, ModalShowRunsANestedLoopWhileOtherTimersFire)
{
    TickForm other;
    other.Load();
    LifeForm modal;
    ui::TimerControl closer{&modal, "Closer"};
    closer.SetInterval(20);
    QElapsedTimer waited;
    waited.start();
    // Looks every 20 ms and returns until the other window has ticked at least three times. After
    // 5 seconds it hides the window anyway and logs "closer:0", so a stalled timer fails the test
    // instead of leaving it stuck in the modal loop.
    closer.Timer = [&] {
        // Hides the window once the other window's timer has fired a few times meanwhile.
        if (other.ticks <= 2 && waited.elapsed() < 5000)
            return;
        Log() << "closer:" + QString::number(other.ticks > 2);
        modal.Hide();
    };
    // Loading before the log is cleared keeps Form_Load out of it, so the first line comes from
    // the show itself.
    modal.Load();
    Log().clear();
    modal.Show(ui::vbModal);
    Log() << "after show";
    EXPECT_EQ(Log().first(), "Form_Activate");
    EXPECT_EQ(Log().mid(1), (QStringList{"closer:1", "after show"}));
    EXPECT_FALSE(modal.Visible());
    EXPECT_TRUE(modal.IsLoaded());  // hiding keeps the window and its state
    EXPECT_FALSE(modal.IsModal());
}

TEST_F(WindowLife, UnloadEndsAModalShowAndTheInstanceGoesAfterTheCaller)
{
    LifeForm* w = ui::New<LifeForm>();
    Log().clear();
    // Must be queued before Show, which blocks; the call then runs inside the modal loop. Since
    // "destroy" is logged before "returned", w is already gone when Show comes back and must not
    // be touched after it.
    uitest::Later([w] { w->Unload(); });
    w->Show(ui::vbModal);
    Log() << "returned";
    // The window is deleted only once the modal call returned.
    Log().removeAll("Form_Activate");
    EXPECT_EQ(Log(), (QStringList{"Form_QueryUnload:1", "Form_Unload", "destroy", "returned"}));
}

TEST_F(WindowLife, AWindowUnloadedFromItsOwnButtonGoesAfterTheClick)
{
    struct SelfClosing : LifeForm {
        SelfClosing()
        {
            // The handler goes on after Unload, with its button and window still alive: "after
            // unload" is logged before "destroy". Deleting the window at once would pull the
            // running handler from under itself.
            OkButt.Click = [this] {
                Unload();
                Log() << "after unload";
            };
        }
        ui::CommandButton OkButt{this, "OkButt"};
    };
    SelfClosing* w = ui::New<SelfClosing>();
    w->Show();
    uitest::Pump();
    Log().clear();
    uitest::Click(w->OkButt);  // the button's own click unloads its window
    uitest::Pump();
    EXPECT_EQ(Log(), (QStringList{"Form_QueryUnload:1", "Form_Unload", "after unload", "destroy"}));
    EXPECT_TRUE(ui::Forms().empty());
}

TEST_F(WindowLife, NestedModalWindowsReturnInOrder)
{
    LifeForm outer, inner;
    outer.Load();
    inner.Load();
    Log().clear();
    // Runs inside outer's loop. It has to queue inner's Hide before it blocks in inner.Show,
    // because only inner's loop is left to run it. When that Show returns, outer is hidden and its
    // own Show can return.
    uitest::Later([&] {
        uitest::Later([&] { inner.Hide(); });
        inner.Show(ui::vbModal);
        Log() << "inner returned";
        outer.Hide();
    });
    outer.Show(ui::vbModal);
    Log() << "outer returned";
    EXPECT_EQ(Log().filter("returned"), (QStringList{"inner returned", "outer returned"}));
    // A window shown modally cannot be shown modally again inside its own loop.
    bool threw = false;
    // The second Show is refused with an exception, caught right here so that the Hide below is
    // reached in either case; without it the loop of the outer call would not end.
    uitest::Later([&] {
        try {
            outer.Show(ui::vbModal);
        } catch (const std::runtime_error&) {
            threw = true;
        }
        outer.Hide();
    });
    outer.Show(ui::vbModal);
    EXPECT_TRUE(threw);
}

TEST_F(WindowLife, DoEventsLetsHandlersRunReentrantly)
{
    TickForm f;
    ui::CommandButton b{&f, "Busy"};
    // depth counts the handlers running at this moment, maxDepth the most at once. The first run
    // queues another click and spins DoEvents until runs is 2; that second run enters before the
    // first has left, so depth reaches 2. The 2-second limit ends the wait if the click never
    // arrives.
    int depth = 0, maxDepth = 0, runs = 0;
    b.Click = [&] {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        if (runs == 1) {
            uitest::Later([&] { b.Button()->click(); });  // the user clicks again meanwhile
            QElapsedTimer t;
            t.start();
            while (runs < 2 && t.elapsed() < 2000)
                ui::DoEvents();
        }
        --depth;
    };
    f.Load();
    f.Show();
    b.Button()->click();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(maxDepth, 2);
}

TEST_F(WindowLife, TimersRunOnlyWhileEnabledAndLoaded)
{
    // The timer already has its 5 ms interval from the constructor, yet 30 ms of event handling,
    // about six intervals, must bring no tick before Load.
    TickForm f;
    uitest::Pump();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30)
        ui::DoEvents();
    EXPECT_EQ(f.ticks, 0);  // not loaded yet
    f.Load();
    t.restart();
    while (f.ticks < 2 && t.elapsed() < 2000)
        ui::DoEvents();
    EXPECT_GE(f.ticks, 2);
    f.Tick.SetEnabled(false);
    // Read after the timer is disabled. Further down it is enabled again and the form unloaded
    // with no events handled in between, so the same count must still hold at the end.
    const int at = f.ticks;
    t.restart();
    while (t.elapsed() < 30)
        ui::DoEvents();
    EXPECT_EQ(f.ticks, at);
    f.Tick.SetEnabled(true);
    f.Unload();
    t.restart();
    while (t.elapsed() < 30)
        ui::DoEvents();
    EXPECT_EQ(f.ticks, at);
}

TEST_F(WindowLife, ExceptionsStopAtTheEventBoundary)
{
    QStringList errors;
    ui::SetErrorHook(
        [&](const QString& source, const QString& message) { errors << source + "|" + message; });
    // Throws from three kinds of handler to show how each is named in the report: the window's own
    // event by window and event, a control's by control and event, an array member's with its
    // index as well.
    struct Throwing : ui::Window {
        Throwing() : ui::Window("Throwing")
        {
            OkButt.Click = [] { throw std::runtime_error("boom"); };
            // An int carries no message as a std::exception does, so the report reads "unknown
            // error".
            SomeText.On(&ui::TextBox::Change, [](int) { throw 42; });
        }
        void Form_Load() override { throw std::logic_error("load failed"); }
        ui::CommandButton OkButt{this, "OkButt"};
        ui::ControlArray<ui::TextBox> SomeText{this, "SomeText", 32000};
    } f;
    f.Load();
    uitest::Click(f.OkButt);
    f.SomeText(32000).SetText("x");
    EXPECT_EQ(errors, (QStringList{"Throwing.Form_Load|load failed", "OkButt_Click|boom",
                                   "SomeText(32000)_Change|unknown error"}));
    // A Form_Load that throws still leaves the window loaded.
    EXPECT_TRUE(f.IsLoaded());
}

TEST_F(WindowLife, UnloadAllAsksEveryWindowLastFirst)
{
    LifeForm a, b;
    a.Load();
    b.Load();
    // b, loaded last, is asked first and refuses, which gives the first line. a is still asked and
    // unloads, giving the other two. The result is false because b remains.
    b.queryCancel = 1;
    Log().clear();
    EXPECT_FALSE(ui::UnloadAll());
    EXPECT_EQ(Log(), (QStringList{"Form_QueryUnload:1", "Form_QueryUnload:1", "Form_Unload"}));
    EXPECT_EQ(ui::Forms(), (std::vector<ui::Window*>{&b}));
}

TEST_F(WindowLife, ActivateFiresWhenAnotherWindowWasActive)
{
    LifeForm a;
    // Activation of this window writes nothing to Log, so the lines counted below are all from a.
    TickForm b;
    a.Show();
    uitest::Pump();
    Log().clear();
    b.Show();
    uitest::Pump();
    a.Show();
    uitest::Pump();
    EXPECT_EQ(Log(), QStringList{"Form_Activate"});
    EXPECT_EQ(ui::ActiveForm(), &a);
    a.Hide();
    uitest::Pump();
    a.Show();
    uitest::Pump();
    EXPECT_EQ(Log(), (QStringList{"Form_Activate", "Form_Activate"}));
}

TEST_F(WindowLife, HiddenTriggerBoxPreparesTheWindowBeforeItIsShown)
{
    // The pattern of the program's windows: a hidden text box whose every new text makes
    // the window arrange itself, before the window is shown at all.
    struct TriggerForm : ui::Window {
        TriggerForm() : ui::Window("TriggerForm")
        {
            actText.SetVisible(false);
            actText.Change = [this] { arranged << actText.Text(); };
        }
        QStringList arranged;
        ui::TextBox actText{this, "actText"};
    };
    // Default loads the window without showing it, so the Change handler set in the constructor
    // already answers SetText while nothing is visible.
    TriggerForm& f = ui::Default<TriggerForm>();
    f.actText.SetText("5");
    f.actText.SetText("5");  // the same text: nothing to arrange
    f.actText.SetText("2");
    EXPECT_EQ(f.arranged, (QStringList{"5", "2"}));
    EXPECT_FALSE(f.Visible());
}

TEST_F(WindowLife, FixedBorderKeepsTheSizeTheProgramSets)
{
    LifeForm f;
    f.SetBorderStyle(ui::vbFixedDialog);
    // At 15 twips per pixel, 3000 by 1500 becomes 200 by 100. The fixed border pins minimum and
    // maximum to that size, and the sizable style lifts the minimum again.
    f.Move(0, 0, 3000, 1500);
    EXPECT_EQ(f.Widget()->minimumSize(), QSize(200, 100));
    EXPECT_EQ(f.Widget()->maximumSize(), QSize(200, 100));
    f.SetBorderStyle(ui::vbSizable);
    EXPECT_EQ(f.Widget()->minimumSize(), QSize(0, 0));
}

TEST_F(WindowLife, AResetDropsCallsATestLeftPending)
{
    bool ran = false;
    uitest::Later([&] { ran = true; }, 0);
    ui::ResetUiState();
    uitest::Pump();
    EXPECT_FALSE(ran);
    // The same call queued after the reset does run, so the reset drops what was pending and does
    // not block new calls.
    uitest::Later([&] { ran = true; }, 0);
    uitest::Pump();
    EXPECT_TRUE(ran);
}

TEST_F(WindowLife, WindowGeometryIsInTwips)
{
    LifeForm f;
    // 6000 / 15 = 400 and 4500 / 15 = 300 pixels. The scale sizes start in twips too; switching
    // the scale mode to pixels turns ScaleWidth from 6000 into 400.
    f.Move(1500, 750, 6000, 4500);
    EXPECT_EQ(f.Widget()->size(), QSize(400, 300));
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_EQ(f.ScaleWidth(), 6000);
    EXPECT_EQ(f.ScaleHeight(), 4500);
    f.SetScaleMode(ui::vbPixels);
    EXPECT_EQ(f.ScaleWidth(), 400);
    EXPECT_GT(ui::ScreenWidth(), 0);
    // The screen width in twips comes from whole pixels, so it divides evenly.
    EXPECT_EQ(int(ui::ScreenWidth()) % ui::TwipsPerPixelX, 0);
}

}  // namespace

namespace {

// Box starts with one member, index 0; the test below loads index 1 at run time.
class FocusForm : public ui::Window {
public:
    FocusForm() : ui::Window("FocusForm") {}
    ui::ControlArray<ui::TextBox> Box{this, "Box"};
};

// Taking apart a window whose control has the focus must not run that control's handlers:
// they would reach a control array that is half gone.
TEST_F(WindowLife, DestroyingAWindowRunsNoHandlerOfTheFocusedControl)
{
    struct Case {
        const char* name;
        int focused;
    };
    const Case cases[] = {{"the design member", 0}, {"a loaded member", 1}};
    for (const Case& c : cases) {
        auto form = std::make_unique<FocusForm>();
        // The loaded member is made visible because a hidden widget cannot hold the focus.
        form->Box.Load(1).SetVisible(true);
        int lost = 0;
        // The handler reaches back into the array through this plain pointer, so running it during
        // destruction would read members already being taken apart.
        FocusForm* f = form.get();
        form->Box.On(&ui::Control::LostFocus, [&lost, f](int i) {
            ++lost;
            (void)f->Box(i).Text();
        });
        form->Show();
        uitest::Focus(form->Box(c.focused));
        ASSERT_TRUE(form->Box(c.focused).Widget()->hasFocus()) << c.name;
        lost = 0;  // the focus moving there may have left another member
        form.reset();
        // Handles focus events the destruction may have queued while lost still exists, so a late
        // handler call would be counted as well.
        uitest::Pump();
        EXPECT_EQ(lost, 0) << c.name;
    }
}

}  // namespace

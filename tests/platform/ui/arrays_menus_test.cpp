// Control arrays and menus: members loaded at run time, events with their index.
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/program_style.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <memory>

namespace {

// Each handler adds one line to log, with the member's index where the control belongs to an
// array, so a test compares one list to see which events fired and in what order. Tests clear log
// where earlier steps could have written to it.
class ArrayForm : public ui::Window {
public:
    ArrayForm() : ui::Window("ArrayForm")
    {
        // The handler is set on the array, not on a member: the index comes first, then the
        // event's own arguments. Members loaded later report through the same handler.
        SomeText.On(&ui::TextBox::Change, [this](int i) { log << "SomeText_Change:" + QString::number(i); });
        SomeText.On(&ui::Control::MouseDown, [this](int i, int button, int, double x, double) {
            log << QStringLiteral("SomeText_MouseDown:%1,%2,%3").arg(i).arg(button).arg(x);
        });
        SomeCheck.On(&ui::Control::Click, [this](int i) { log << "SomeCheck_Click:" + QString::number(i); });
        mnuView2.Click = [this](int i) { log << "mnuView2_Click:" + QString::number(i); };
        mnuFile.Click = [this] { log << "mnuFile_Click"; };
        mnuOpen.Click = [this] { log << "mnuOpen_Click"; };
        // Index 32000 is the member this array has from the start; what is set on it here is what
        // a later Load is checked to copy.
        SomeText(32000).Move(100, 100, 2000, 300);
        SomeText(32000).SetTag("design");
        SomeText(32000).SetFontBold(true);
        SomeText(32000).SetMaxLength(5);
    }
    QStringList log;
    ui::ControlArray<ui::TextBox> SomeText{this, "SomeText", 32000};
    ui::ControlArray<ui::CheckBox> SomeCheck{this, "SomeCheck", 0};
    ui::ControlArray<ui::TimerControl> SomeTimer{this, "SomeTimer", 0};
    ui::Menu mnuFile{this, "mnuFile", "&File"};
    // A parent menu has to be declared above its children: members are built in the order of
    // declaration, and the child's constructor is given the parent's address.
    ui::Menu mnuOpen{&mnuFile, "mnuOpen", "&Open..."};
    ui::Menu mnuView{this, "mnuView", "&View"};
    ui::MenuArray mnuView2{&mnuView, "mnuView2", "List of Folders"};
    ui::Menu mnuAfter{&mnuView, "mnuAfter", "After"};
    ui::Menu mnuPop{this, "mnuPop", "Pop"};
    ui::Menu mnuPopA{&mnuPop, "mnuPopA", "A"};
    ui::Menu mnuPopB{&mnuPop, "mnuPopB", "B"};
};

using ArraysMenus = ShownWindowTest<ArrayForm>;

TEST_F(ArraysMenus, LoadedMembersCopyTheDesignMemberAndStartHidden)
{
    ui::TextBox& t = form.SomeText.Load(5);
    EXPECT_EQ(t.Index(), 5);
    EXPECT_EQ(t.Name(), "SomeText");
    EXPECT_EQ(t.Tag(), "design");
    EXPECT_TRUE(t.FontBold());
    EXPECT_EQ(t.MaxLength(), 5);
    EXPECT_EQ(t.Left(), 100);
    EXPECT_EQ(t.Width(), 2000);
    // A loaded member stays hidden, in the control's own state and in the Qt widget alike, until
    // SetVisible(true) is called on it.
    EXPECT_FALSE(t.Visible());
    EXPECT_FALSE(t.Widget()->isVisible());
    EXPECT_EQ(form.FindControl("SomeText", 5), &t);
}

TEST_F(ArraysMenus, EventsCarryTheMembersIndexAndIndexesNeedNotBeContiguous)
{
    // Loaded in the order 3, 70, 1, yet Indexes comes back ascending; LBound and UBound are its
    // two ends, whatever gaps lie between.
    for (int i : {3, 70, 1})
        form.SomeText.Load(i).SetVisible(true);
    EXPECT_EQ(form.SomeText.Indexes(), (std::vector<int>{1, 3, 70, 32000}));
    EXPECT_EQ(form.SomeText.LBound(), 1);
    EXPECT_EQ(form.SomeText.UBound(), 32000);
    form.log.clear();
    form.SomeText(70).SetText("x");
    uitest::Type(form.SomeText(3), "y");
    uitest::MouseDown(form.SomeText(1), ui::vbRightButton, 0, 150, 60);
    uitest::MouseUp(form.SomeText(1), ui::vbRightButton, 0, 150, 60);
    form.SomeCheck.Load(2).SetVisible(true);
    uitest::Click(form.SomeCheck(2));
    EXPECT_EQ(form.log, (QStringList{"SomeText_Change:70", "SomeText_Change:3", "SomeText_MouseDown:1,2,150",
                                     "SomeCheck_Click:2"}));
}

TEST_F(ArraysMenus, LoadAndUnloadRefuseWhatTheOriginalRefuses)
{
    struct Case {
        const char* name;
        std::function<void()> action;
    };
    // Each action must throw. The members that exist from the start cannot be unloaded, an index
    // cannot be loaded twice, and naming a missing member does not create it.
    const std::vector<Case> cases = {
        {"load existing", [&] { form.SomeText.Load(32000); }},
        {"unload design member", [&] { form.SomeText.Unload(32000); }},
        {"unload missing", [&] { form.SomeText.Unload(4); }},
        {"missing member", [&] { form.SomeText(4).SetText("x"); }},
        {"menu unload first", [&] { form.mnuView2.Unload(0); }},
        {"menu load existing", [&] { form.mnuView2.Load(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_ANY_THROW(c.action());
    }
    // Index 4 was refused above as missing; loading it works now only if those refused calls left
    // nothing behind under it.
    form.SomeText.Load(4);
    form.SomeText.Unload(4);
    EXPECT_FALSE(form.SomeText.Exists(4));
    EXPECT_EQ(form.FindControl("SomeText", 4), nullptr);
}

TEST_F(ArraysMenus, TimerArraysRunPerMember)
{
    int fired = -1;
    form.SomeTimer.On(&ui::TimerControl::Timer, [&](int i) { fired = i; });
    form.SomeTimer(0).SetEnabled(false);
    // The interval is set before Load and nowhere on member 4, which therefore relies on the copy.
    // Member 0 stays disabled, so a 0 in fired would mean that the wrong member ran.
    form.SomeTimer(0).SetInterval(1);
    ui::TimerControl& t = form.SomeTimer.Load(4);
    t.SetEnabled(true);
    QElapsedTimer clock;
    clock.start();
    // Timer events arrive only while events are processed, hence DoEvents. The limit of 2000 ms
    // turns a timer that never fires into a failed check instead of an endless loop.
    while (fired < 0 && clock.elapsed() < 2000)
        ui::DoEvents();
    EXPECT_EQ(fired, 4);
}

TEST_F(ArraysMenus, MenuArrayMembersGoAfterTheLastMember)
{
    // Member 2 is loaded before member 1, but the submenu lists them by index, and both stay in
    // front of mnuAfter.
    form.mnuView2.Load(2);
    form.mnuView2.Load(1);
    form.mnuView2(1).SetCaption("-");
    form.mnuView2(2).SetCaption("Status &Bar");
    QStringList names;
    for (QAction* a : form.mnuView.SubMenu()->actions())
        names << a->objectName() + (a->isSeparator() ? "(sep)" : "");
    EXPECT_EQ(names, (QStringList{"mnuView20", "mnuView21(sep)", "mnuView22", "mnuAfter"}));
    EXPECT_EQ(form.mnuView2(1).Caption(), "-");
    form.mnuView2.Unload(1);
    EXPECT_EQ(form.mnuView.SubMenu()->actions().size(), 3);
}

TEST_F(ArraysMenus, MenuClicksCheckMarksAndState)
{
    form.mnuView2.Load(1);
    form.log.clear();
    uitest::Click(form.mnuView2(1));
    uitest::Click(form.mnuOpen);
    form.mnuOpen.SetEnabled(false);
    uitest::Click(form.mnuOpen);  // disabled: nothing
    // A click on mnuOpen opens its parent first, so mnuFile_Click comes before mnuOpen_Click. With
    // mnuOpen disabled the parent still opens, which gives the last entry.
    EXPECT_EQ(form.log, (QStringList{"mnuView2_Click:1", "mnuFile_Click", "mnuOpen_Click", "mnuFile_Click"}));
    form.mnuView2(1).SetChecked(true);
    EXPECT_TRUE(form.mnuView2(1).Action()->isChecked());
    form.mnuView2(1).SetChecked(false);
    EXPECT_FALSE(form.mnuView2(1).Action()->isChecked());
    form.mnuPop.SetVisible(false);
    EXPECT_FALSE(form.mnuPop.Action()->isVisible());
    EXPECT_EQ(form.MenuBar()->actions().size(), 3);
}

TEST_F(ArraysMenus, PopupMenuShowsAHiddenMenuAndRunsTheChosenItem)
{
    form.mnuPop.SetVisible(false);
    QStringList clicked;
    form.mnuPopB.Click = [&] { clicked << "B"; };
    // Each popup uses up one answer, so there are two for the two calls below. Just one of them
    // runs a Click handler: clicked ends with a single B.
    uitest::PopupAnswers answers({{"mnuPopB", -1}, {"", -1}});
    form.PopupMenu(form.mnuPop, 300, 300);
    form.PopupMenu(form.mnuPop);
    EXPECT_EQ(clicked, QStringList{"B"});
    EXPECT_EQ(answers.Shown(), (std::vector<QString>{"mnuPop", "mnuPop"}));
}

// A chooser that takes itself away while it chooses still has what it holds until it returns.
TEST_F(ArraysMenus, AChooserThatTakesItselfAwayKeepsWhatItHoldsUntilItReturns)
{
    QStringList clicked;
    form.mnuPopA.Click = [&] { clicked << "A"; };
    auto held = std::make_shared<QString>(QStringLiteral("A"));
    const std::weak_ptr<QString> watch = held;
    bool heldWhileChoosing = false;
    // After the move the closure is the sole owner of the string, so watch expires exactly when
    // the closure is destroyed.
    ui::SetPopupChooser(
        [held = std::move(held), &watch, &heldWhileChoosing](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            // Replacing the chooser from inside its own call could destroy the closure that is
            // running. The caller has to keep it alive until it returns, because the loop below
            // still reads held.
            ui::SetPopupChooser(nullptr);
            heldWhileChoosing = !watch.expired();
            for (ui::Menu* item : menu.Items())
                if (item->Caption() == *held)
                    return item;
            return nullptr;
        });
    form.PopupMenu(form.mnuPop);
    EXPECT_TRUE(heldWhileChoosing);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(clicked, QStringList{"A"});
}

// A menu bar too narrow for its menus offers the rest through its overflow button, whose
// icon the program's style reads only once the button is drawn: drawn, it is there.
class ManyMenusForm : public ui::Window {
public:
    ManyMenusForm() : ui::Window("ManyMenusForm") { Move(0, 0, 3000, 2400); }
    ui::Menu m1{this, "m1", "First long menu"};
    ui::Menu m2{this, "m2", "Second long menu"};
    ui::Menu m3{this, "m3", "Third long menu"};
    ui::Menu m4{this, "m4", "Fourth long menu"};
};

TEST(ProgramStyle, TheOverflowButtonOfANarrowMenuBarShowsItsIcon)
{
    ui::UseProgramStyle();
    ManyMenusForm form;
    form.Load();
    form.Show();
    uitest::Pump();
    uitest::Capture(form, QStringLiteral("menu_bar_overflow"));
    auto* more = form.Widget()->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->isVisible());
    const QImage icon = more->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull());
    // Counts the pixels that are not fully transparent, each comparison adding 0 or 1. An icon of
    // the right size with nothing drawn in it gets past isNull but fails here.
    int drawn = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            drawn += qAlpha(icon.pixel(x, y)) > 0;
    EXPECT_GT(drawn, 0);
    ui::ResetUiState();
}

}  // namespace

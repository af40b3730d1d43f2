// What a control's widget is made of and what it keeps: a text box that changes kind keeps
// all that was set on it, a loaded combo holds its design's items and completes nothing, and
// members unloaded from a shown window leave it repainting.
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>

#include <functional>

namespace {

// The window these tests act on: a label, and two control arrays that start with one element,
// index 0. Both Change handlers write the array's name and the index of the element into one log,
// so a test can tell which element changed and how often. The tests that check events clear the
// log just before the step they examine.
class WidgetsForm : public ui::Window {
public:
    WidgetsForm() : ui::Window("WidgetsForm")
    {
        Move(0, 0, 9000, 6000);
        Other.Move(120, 120, 2400, 900);
        SomeText(0).Move(120, 1200, 2400, 900);
        SomeText.On(&ui::TextBox::Change, [this](int i) { log << "SomeText_Change:" + QString::number(i); });
        SomeCombo(0).Move(120, 2400, 2400, 315);
        SomeCombo.On(&ui::ComboBox::Change,
                     [this](int i) { log << "SomeCombo_Change:" + QString::number(i); });
    }
    // Declared before the arrays, so it is built before them and destroyed after them; their
    // handlers write to it.
    QStringList log;
    ui::Label Other{this, "Other"};
    ui::ControlArray<ui::TextBox> SomeText{this, "SomeText", 0};
    ui::ControlArray<ui::ComboBox> SomeCombo{this, "SomeCombo", 0};
};

using ControlWidgets = ShownWindowTest<WidgetsForm>;

// Qt keeps child widgets in stacking order, so the index in the parent's list tells what lies
// below and above. The widget must have a parent.
int StackPlace(const QWidget* w)
{
    return int(w->parentWidget()->children().indexOf(const_cast<QWidget*>(w)));
}

// Each case sets one property on a line box, then looks for it after the switch to a multi-line
// box and after the switch back. Each switch puts another Qt widget behind the same control, so a
// property survives only if it is carried over to the new widget.
TEST_F(ControlWidgets, ABoxThatChangesKindKeepsWhatWasSetOnIt)
{
    struct Case {
        const char* name;
        std::function<void(ui::TextBox&)> set;
        // Runs against two different widgets in turn, so it asks the box for its widget each time
        // and holds no pointer.
        std::function<void(ui::TextBox&)> check;
    };
    const std::vector<Case> cases = {
        {"text", [](ui::TextBox& b) { b.SetText("one\r\ntwo"); },
         [](ui::TextBox& b) {
             EXPECT_EQ(b.Text(), "one\r\ntwo");
             // The control's text has CR LF line ends while the Qt document gives a bare LF, so
             // both forms are checked.
             EXPECT_EQ(b.PlainEdit()->toPlainText(), "one\ntwo");
         }},
        {"font", [](ui::TextBox& b) { b.SetFontBold(true); },
         [](ui::TextBox& b) { EXPECT_TRUE(b.Widget()->font().bold()); }},
        {"colours", [](ui::TextBox& b) { b.SetBackColor(0x00FFFF); },
         [](ui::TextBox& b) { EXPECT_EQ(b.Widget()->palette().color(QPalette::Base), QColor(255, 255, 0)); }},
        {"disabled", [](ui::TextBox& b) { b.SetEnabled(false); },
         [](ui::TextBox& b) { EXPECT_FALSE(b.Widget()->isEnabled()); }},
        {"tool tip", [](ui::TextBox& b) { b.SetToolTipText("tip"); },
         [](ui::TextBox& b) { EXPECT_EQ(b.Widget()->toolTip(), "tip"); }},
        {"no tab stop", [](ui::TextBox& b) { b.SetTabStop(false); },
         [](ui::TextBox& b) { EXPECT_FALSE(b.Widget()->focusPolicy() & Qt::TabFocus); }},
        {"hidden", [](ui::TextBox& b) { b.SetVisible(false); },
         [](ui::TextBox& b) { EXPECT_FALSE(b.Widget()->isVisible()); }},
        {"pointer", [](ui::TextBox& b) { b.SetMousePointer(ui::vbHourglass); },
         [](ui::TextBox& b) { EXPECT_EQ(b.Widget()->cursor().shape(), Qt::WaitCursor); }},
        {"drops", [](ui::TextBox& b) { b.SetOLEDropMode(1); },
         [](ui::TextBox& b) { EXPECT_TRUE(b.Widget()->acceptDrops()); }},
        {"place", [](ui::TextBox& b) { b.Move(300, 450, 1500, 600); },
         [](ui::TextBox& b) {
             // Move takes units of which 15 make a pixel here: 300, 450, 1500, 600 become 20, 30,
             // 100, 40.
             EXPECT_EQ(b.Widget()->geometry(), QRect(20, 30, 100, 40));
             EXPECT_TRUE(b.Widget()->isVisible());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new box for each case, gone at the end of the pass, so no case sees what an earlier
        // one set.
        ui::TextBox box(&form, "Box");
        box.Move(120, 3000, 2400, 900);
        c.set(box);
        // Read before the switch, because the widget it comes from is replaced.
        const QString name = box.Widget()->objectName();
        box.SetMultiLine(true);
        // Stops the test here on failure, as the text case goes on to use this pointer.
        ASSERT_NE(box.PlainEdit(), nullptr);
        EXPECT_EQ(box.LineEdit(), nullptr);
        EXPECT_EQ(box.Widget(), box.Editor());
        EXPECT_EQ(box.Widget()->parentWidget(), form.ClientWidget());
        EXPECT_EQ(box.Widget()->objectName(), name);
        c.check(box);
        // And back: a line box again, with the same.
        box.SetMultiLine(false);
        ASSERT_NE(box.LineEdit(), nullptr);
        EXPECT_EQ(box.Widget(), box.LineEdit());
        // The text check reads the plain-text editor, which belongs to the multi-line kind, so it
        // is left out for the line box. The name is made a std::string because == on two char
        // pointers would compare addresses.
        if (std::string(c.name) != "text")
            c.check(box);
    }
}

TEST_F(ControlWidgets, ABoxTurnedMultiLineKeepsItsPlaceAmongItsNeighbours)
{
    form.SomeText(0).ZOrder(1);
    // Only the number is kept. The widget is asked for again after the switch, since a new child
    // joins the end of its parent's list and has to be put back at this place.
    const int place = StackPlace(form.SomeText(0).Widget());
    form.SomeText(0).SetMultiLine(true);
    EXPECT_EQ(StackPlace(form.SomeText(0).Widget()), place);
}

TEST_F(ControlWidgets, AMultiLineBoxShowsAndEditsItsText)
{
    struct Case {
        const char* name;
        bool loaded;  // a member copying a multi-line design, or the design itself
    };
    const Case cases[] = {{"design", false}, {"member", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Leaves the design, index 0, and frees index 1 for the Load below.
        form.SomeText.UnloadAll();
        form.SomeText(0).SetMultiLine(true);
        form.SomeText(0).SetText("first\r\nsecond");
        // The text and kind are set on the design first, so a member loaded now has to take both
        // over from it.
        ui::TextBox& box = c.loaded ? form.SomeText.Load(1) : form.SomeText(0);
        box.SetVisible(true);
        uitest::Pump();
        ASSERT_NE(box.PlainEdit(), nullptr);
        EXPECT_TRUE(box.PlainEdit()->isVisible());
        EXPECT_EQ(box.PlainEdit()->toPlainText(), "first\nsecond");
        // Drops the entries made by setting up the box, so that what follows comes from typing
        // alone.
        form.log.clear();
        // Typing goes in at the cursor; from the end, "!" lands after "second".
        box.PlainEdit()->moveCursor(QTextCursor::End);
        uitest::Type(box, "!");
        // Key 13 with Ctrl breaks the line, and the break reads back as CR LF in the text.
        uitest::PressKey(box, 13, ui::vbCtrlMask);
        uitest::Type(box, "third");
        EXPECT_EQ(box.Text(), "first\r\nsecond!\r\nthird");
        const QString changed = "SomeText_Change:" + QString::number(box.Index());
        ASSERT_FALSE(form.log.isEmpty());
        EXPECT_EQ(form.log.front(), changed);
        // The number of changes is left open, but each must name this box: typing into member 1
        // may not log index 0.
        EXPECT_EQ(form.log.count(changed), form.log.size());
        // The design serves the next pass too, which again starts from a line box.
        form.SomeText(0).SetMultiLine(false);
    }
}

// Loads a member from a filled design and compares items, item data, choice and text. For the
// editable styles it then types into the member to see that nothing is completed.
TEST_F(ControlWidgets, AComboMemberHoldsItsDesignsItemsAndCompletesNothing)
{
    struct Case {
        const char* name;
        int style;
        QStringList items;
        int chosen;
    };
    const Case cases[] = {
        {"editable", ui::vbComboDropdown, {"one", "two", "three"}, 1},
        {"editable, nothing chosen", ui::vbComboDropdown, {"one", "two"}, -1},
        {"list", ui::vbComboDropdownList, {"one", "two", "three"}, 2},
        {"empty", ui::vbComboDropdown, {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.SomeCombo.UnloadAll();
        ui::ComboBox& design = form.SomeCombo(0);
        // The same design is used for all cases, so the items of the last one have to go first.
        design.Clear();
        design.SetStyle(c.style);
        for (int i = 0; i < c.items.size(); ++i) {
            design.AddItem(c.items[i]);
            // Gives 10, 20, 30, which differ from the indexes and from zero, so data that is lost
            // or shifted shows up.
            design.SetItemData(i, 10 * (i + 1));
        }
        design.SetListIndex(c.chosen);
        form.log.clear();
        ui::ComboBox& member = form.SomeCombo.Load(1);
        // Copying the items and the choice into the new member must raise no Change.
        EXPECT_TRUE(form.log.isEmpty()) << form.log.join(", ").toStdString();
        // Ends the test on a wrong count, before the loop reads items by index.
        ASSERT_EQ(member.ListCount(), c.items.size());
        for (int i = 0; i < c.items.size(); ++i) {
            EXPECT_EQ(member.List(i), c.items[i]);
            EXPECT_EQ(member.ItemData(i), 10 * (i + 1));
        }
        EXPECT_EQ(member.ListIndex(), c.chosen);
        // With nothing chosen the index is -1, which must not reach the item list.
        EXPECT_EQ(member.Text(), c.chosen < 0 ? QString() : c.items[c.chosen]);
        // A list-only combo has no edit line, and the checks below use it.
        if (c.style == ui::vbComboDropdownList)
            continue;
        // What the user types stays as typed, even where it begins an item.
        member.SetVisible(true);
        uitest::Pump();
        member.SetText("");
        form.log.clear();
        uitest::Type(member, "t");
        EXPECT_EQ(member.Text(), "t");
        // A completing line would turn "t" into "two" with "wo" selected, so an empty selection
        // rules that out.
        EXPECT_EQ(member.Combo()->lineEdit()->selectedText(), "");
        EXPECT_EQ(form.log, QStringList{"SomeCombo_Change:1"});
    }
}

// A combo made in a style is the same as one made and then set to it: a list-only one has no
// edit line until it is made editable, and then takes what the user types.
TEST_F(ControlWidgets, AComboMadeInAStyleBehavesAsOneSetToIt)
{
    const struct {
        const char* name;
        // The style given to the constructor, and the one set afterwards.
        int made, set;
        bool editable;
    } cases[] = {
        {"list", ui::vbComboDropdownList, ui::vbComboDropdownList, false},
        {"editable", ui::vbComboDropdown, ui::vbComboDropdown, true},
        {"list made editable", ui::vbComboDropdownList, ui::vbComboDropdown, true},
        {"editable made a list", ui::vbComboDropdown, ui::vbComboDropdownList, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::ComboBox combo(&form, QStringLiteral("MadeCombo"), -1, c.made);
        EXPECT_EQ(combo.Style(), c.made);
        EXPECT_EQ(combo.Combo()->lineEdit() != nullptr, c.made != ui::vbComboDropdownList);
        combo.SetStyle(c.set);
        EXPECT_EQ(combo.Style(), c.set);
        ASSERT_EQ(combo.Combo()->lineEdit() != nullptr, c.editable);
        combo.AddItem(QStringLiteral("one"));
        combo.AddItem(QStringLiteral("two"));
        combo.SetListIndex(1);
        EXPECT_EQ(combo.Text(), QStringLiteral("two"));
        if (!c.editable)
            continue;
        combo.Move(120, 3000, 2400, 315);
        combo.SetVisible(true);
        uitest::Pump();
        // Empties the line, which still shows "two" from the choice above. The counter is attached
        // only after this, so it counts the typed letter alone.
        combo.SetText(QString());
        int changes = 0;
        combo.Change = [&changes] { ++changes; };
        uitest::Type(combo, "x");
        EXPECT_EQ(combo.Text(), QStringLiteral("x"));
        EXPECT_EQ(changes, 1);
    }
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Watches and returns false, so the widget still gets its events and paints as usual.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Unloads forty visible members at once, then checks that the window's updates flag is as it was
// before and, where repaints were free, that the window did paint.
TEST_F(ControlWidgets, MembersUnloadedFromAShownWindowLeaveItRepainting)
{
    struct Case {
        const char* name;
        bool heldBefore;  // the area's repaints held by someone else already
    };
    const Case cases[] = {{"repaints free", false}, {"repaints held by another", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 1; i <= 40; ++i) {
            // Eight columns 1000 apart and rows 300 apart, so boxes of 900 by 285 never overlap.
            // Member 9 is in column 1, row 1, at 1120, 3300.
            form.SomeText.Load(i).Move(120 + (i % 8) * 1000, 3000 + (i / 8) * 300, 900, 285);
            form.SomeText(i).SetVisible(true);
        }
        // Lets the new members be drawn now, so their first paints are not counted below.
        uitest::Pump();
        QWidget* client = form.ClientWidget();
        if (c.heldBefore)
            client->setUpdatesEnabled(false);
        PaintCounter counter;
        client->installEventFilter(&counter);
        form.SomeText.UnloadAll();
        uitest::Pump();
        client->removeEventFilter(&counter);
        EXPECT_EQ(form.SomeText.Count(), 1);
        // A hold that was there before must still be there: unloading may not simply turn updates
        // on.
        EXPECT_EQ(client->updatesEnabled(), !c.heldBefore);
        // The next pass needs a window that updates. Paints are counted only in the free case,
        // because a widget with updates off does not paint.
        if (c.heldBefore)
            client->setUpdatesEnabled(true);
        else
            EXPECT_GE(counter.paints, 1);
    }
}

}  // namespace

namespace {

// A memo shows each text as its document holds it and reports one change for each new text,
// none for the same text again.
TEST_F(ControlWidgets, AMemoGivenATextHoldsWhatItsDocumentShowsAndChangesOnce)
{
    struct Case {
        const char* name;
        QString set;
        QString text;   // Text() afterwards
        QString shown;  // the document's text
    };
    const Case cases[] = {
        {"plain", "value 12 (x)", "value 12 (x)", "value 12 (x)"},
        {"lines", "one\r\ntwo", "one\r\ntwo", "one\ntwo"},
        {"tab", "a\tb", "a\tb", "a\tb"},
        {"accented", QString::fromUtf8("caf\xc3\xa9"), QString::fromUtf8("caf\xc3\xa9"),
         QString::fromUtf8("caf\xc3\xa9")},
        {"empty", "", "", ""},
    };
    ui::TextBox& box = form.SomeText(0);
    box.SetMultiLine(true);
    // Differs from the first case's text, so setting that one is a real change.
    box.SetText("before");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form.log.clear();
        box.SetText(c.set);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(box.PlainEdit()->toPlainText(), c.shown);
        EXPECT_EQ(form.log, QStringList{"SomeText_Change:0"});
        form.log.clear();
        // The same text a second time must log nothing.
        box.SetText(c.set);
        EXPECT_TRUE(form.log.isEmpty());
        // Makes the next case a change again, the empty text included. Its own log entry is
        // cleared at the top of the loop.
        box.SetText("between");
    }
}

// Setting a control's state again leaves its widget as it is; a state a hidden parent keeps
// from showing shows with the parent.
TEST_F(ControlWidgets, VisibleAndEnabledSetAgainOrUnderAHiddenParentEndAsSet)
{
    ui::TextBox& box = form.SomeText(0);
    // Taken once for all cases: showing, hiding and enabling must keep the same widget.
    QWidget* w = box.Widget();
    struct Case {
        const char* name;
        std::function<void()> set;
        bool visible, enabled;
    };
    // The cases run in order on one box and each starts from the state the last one left.
    // "Disabled twice" expects a visible box only because "shown again" came before it.
    const std::vector<Case> cases = {
        {"hidden twice",
         [&] {
             box.SetVisible(false);
             box.SetVisible(false);
         },
         false, true},
        {"shown again",
         [&] {
             box.SetVisible(true);
             box.SetVisible(true);
         },
         true, true},
        {"disabled twice",
         [&] {
             box.SetEnabled(false);
             box.SetEnabled(false);
         },
         true, false},
        {"enabled again",
         [&] {
             box.SetEnabled(true);
             box.SetEnabled(true);
         },
         true, true},
        {"set while the window is hidden",
         [&] {
             // Under a hidden window Qt reports a child as not visible whatever was asked of it.
             // SetVisible must therefore still act on the last request, so the box appears with
             // the window.
             form.Hide();
             box.SetVisible(false);
             box.SetVisible(true);
             box.SetEnabled(false);
             form.Show();
             uitest::Pump();
         },
         true, false},
        {"enabled under a disabled window",
         [&] {
             // A child of a disabled window reads as disabled in Qt. Enabling the box now has to
             // be remembered, so that it comes on with the window.
             form.SetEnabled(false);
             box.SetEnabled(true);
             form.SetEnabled(true);
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        EXPECT_EQ(box.Visible(), c.visible);
        EXPECT_EQ(w->isVisible(), c.visible);
        EXPECT_EQ(box.Enabled(), c.enabled);
        EXPECT_EQ(w->isEnabled(), c.enabled);
    }
}

// An editable combo's entry given a new text: the edit line shows it where that entry is the
// one chosen, and keeps what it showed where another entry is.
TEST_F(ControlWidgets, AnEditableCombosEntryGivenATextShowsItOnlyWhereItIsChosen)
{
    ui::ComboBox& combo = form.SomeCombo(0);
    combo.AddItem("one");
    combo.AddItem("two");
    combo.AddItem("three");
    combo.SetListIndex(1);
    struct Case {
        int entry;
        const char* text;
        const char* shown;
    };
    // Entry 1 stays chosen throughout and the texts build up: "second" is shown, stays while
    // entries 0 and 2 are renamed, and gives way to "two" when entry 1 is renamed again.
    const Case cases[] = {
        {1, "second", "second"}, {0, "first", "second"}, {2, "last", "second"}, {1, "two", "two"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        combo.SetList(c.entry, c.text);
        EXPECT_EQ(combo.List(c.entry), c.text);
        EXPECT_EQ(combo.Text(), c.shown);
        EXPECT_EQ(static_cast<QComboBox*>(combo.Widget())->currentText(), c.shown);
        EXPECT_EQ(combo.ListIndex(), 1);
    }
}

}  // namespace

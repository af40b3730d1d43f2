// Focus, validation, tab order, dragging controls and dropped files.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

namespace {

// Drives keyboard focus, tab order, mouse drags and file drops on a small form and checks which
// events come out and in what order. The form's constructor lays out five controls and wires
// handlers that append to one shared log, so a test acts through the uitest helpers and then
// compares that log. Tests that need other controls or handlers add them locally with a log of
// their own. A log has to be cleared between steps, since the comparisons take in its first entry
// or its whole content.
class FocusForm : public ui::Window {
public:
    FocusForm() : ui::Window("FocusForm")
    {
        Move(0, 0, 9000, 6000);
        Text1.Move(120, 120, 2000, 315);
        Text2.Move(120, 600, 2000, 315);
        Text3.Move(120, 1100, 2000, 315);
        Source.Move(3000, 120, 1500, 600);
        Target.Move(3000, 2000, 3000, 1500);
        // Text3 gets no handlers, so it can take the focus away from another control without
        // adding to the form's log.
        for (ui::TextBox* t : {&Text1, &Text2}) {
            t->GotFocus = [this, t] { log << t->Name() + "_GotFocus"; };
            t->LostFocus = [this, t] { log << t->Name() + "_LostFocus"; };
        }
        // Logs before it decides, so a refused attempt is seen too. An empty Text1 sets cancel and
        // keeps the focus.
        Text1.Validate = [this](bool& cancel) {
            log << "Text1_Validate";
            cancel = Text1.Text().isEmpty();
        };
    }
    // Declared before the controls, so it is destroyed after them and outlives the handlers that
    // write to it.
    QStringList log;
    // The declaration order of the five controls is the tab order the tests start from: Text1 is
    // 0, Text2 is 1, Text3 is 2, Source is 3 and Target is 4.
    ui::TextBox Text1{this, "Text1"};
    ui::TextBox Text2{this, "Text2"};
    ui::TextBox Text3{this, "Text3"};
    ui::Label Source{this, "Source"};
    ui::PictureBox Target{this, "Target"};
};

using FocusDrag = ShownWindowTest<FocusForm>;

TEST_F(FocusDrag, ValidateCanKeepTheFocus)
{
    uitest::Focus(form.Text1);
    ASSERT_TRUE(form.Text1.HasFocus());
    // Drops the entries of gaining the focus, so that first() below is about the attempt to leave.
    form.log.clear();
    uitest::Focus(form.Text2);  // Text1 is empty: refused
    uitest::Pump();
    EXPECT_TRUE(form.Text1.HasFocus());
    EXPECT_EQ(form.log.first(), "Text1_Validate");
    // A refused move must not look like a lost focus followed by a regained one.
    EXPECT_FALSE(form.log.contains("Text1_LostFocus"));
    form.Text1.SetText("ok");
    form.log.clear();
    uitest::Focus(form.Text2);
    // The full order of an accepted move: validation, then the loss, then the gain. Text2 has no
    // Validate handler, so nothing else is logged.
    EXPECT_EQ(form.log, (QStringList{"Text1_Validate", "Text1_LostFocus", "Text2_GotFocus"}));
    EXPECT_TRUE(form.Text2.HasFocus());
}

TEST_F(FocusDrag, FocusEventsComeOnceForControlsMadeOfSeveralWidgets)
{
    ui::ComboBox combo{&form, "Combo"};
    ui::ListBox list{&form, "List"};
    ui::TextBox multi{&form, "Multi"};
    combo.Move(120, 1600, 2000, 315);
    list.Move(120, 2000, 2000, 900);
    multi.SetMultiLine(true);
    multi.Move(120, 3000, 2000, 900);
    QStringList log;
    // The list type is spelled out because the three pointers have different types and a bare
    // brace list could not be deduced.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&combo, &list, &multi}) {
        // The control is captured by value because the loop variable changes; the log is captured
        // by reference so that the three share it.
        c->GotFocus = [&log, c] { log << c->Name() + "_GotFocus"; };
        c->LostFocus = [&log, c] { log << c->Name() + "_LostFocus"; };
    }
    uitest::Focus(combo);
    uitest::Focus(list);
    uitest::Focus(multi);
    // Takes the focus from the last of the three, which gives Multi its LostFocus. Text3 itself
    // writes nothing to this log.
    uitest::Focus(form.Text3);
    // Comparing the whole list catches a second GotFocus or LostFocus that focus passing between
    // the inner widgets of one control would raise.
    EXPECT_EQ(log, (QStringList{"Combo_GotFocus", "Combo_LostFocus", "List_GotFocus", "List_LostFocus",
                                "Multi_GotFocus", "Multi_LostFocus"}));
}

// Each new index moves the control there and shifts the ones between by one, forward and
// back, past the end and after a control of the window went.
TEST_F(FocusDrag, EachTabIndexShiftsTheControlsBetween)
{
    // A plain model of the tab order: a control's place in this vector is the TabIndex it should
    // report.
    std::vector<ui::Control*> order{&form.Text1, &form.Text2, &form.Text3, &form.Source, &form.Target};
    auto move = [&order](ui::Control* c, int to) {
        // Erases before inserting, so the target counts places among the other controls, and a
        // target past the end becomes the last place. For example, Text2 moved to 99 among five
        // controls ends at 4.
        order.erase(std::find(order.begin(), order.end(), c));
        order.insert(order.begin() + std::min<size_t>(size_t(to), order.size()), c);
    };
    auto expectOrder = [&order] {
        for (size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(order[i]->TabIndex(), int(i)) << order[i]->Name().toStdString();
    };
    // The moves build on each other. Target to 0 gives Target, Text1, Text2, Text3, Source; Text1
    // to 3 then gives Target, Text2, Text3, Text1, Source.
    const std::pair<ui::Control*, int> moves[] = {
        {&form.Target, 0}, {&form.Text1, 3}, {&form.Text2, 99}, {&form.Source, 1}, {&form.Text3, 4}};
    for (const auto& [c, to] : moves) {
        c->SetTabIndex(to);
        move(c, to);
        expectOrder();
    }
    // A control that goes leaves a gap; the next index closes it.
    {
        ui::TextBox extra(&form, "Extra");
        // The model has to know the new control before move() looks it up, since erasing a control
        // that is not found would be undefined.
        order.push_back(&extra);
        extra.SetTabIndex(0);
        move(&extra, 0);
        expectOrder();
    }
    // Extra stood at place 0, so the front of the model is the entry to drop. It must go before
    // move() and expectOrder() run, because the pointer is dangling once the block ends.
    order.erase(order.begin());
    form.Text1.SetTabIndex(0);
    move(&form.Text1, 0);
    expectOrder();
}

TEST_F(FocusDrag, TabIndexRenumbersAndOrdersTheFocusChain)
{
    EXPECT_EQ(form.Text1.TabIndex(), 0);
    EXPECT_EQ(form.Text3.TabIndex(), 2);
    // Moving the last text box to the front pushes the two before it up by one, while Source and
    // Target behind it are not touched.
    form.Text3.SetTabIndex(0);
    EXPECT_EQ(form.Text3.TabIndex(), 0);
    EXPECT_EQ(form.Text1.TabIndex(), 1);
    EXPECT_EQ(form.Text2.TabIndex(), 2);
    uitest::Pump();
    // Tab from Text3 goes to Text1, from Text1 to Text2.
    auto next = [](QWidget* w) {
        // Steps at least once, then passes over widgets that cannot take the focus, such as those
        // of labels, so the result is the next stop and not just the next widget.
        do
            w = w->nextInFocusChain();
        while (w && w->focusPolicy() == Qt::NoFocus);
        return w;
    };
    EXPECT_EQ(next(form.Text3.Editor()), form.Text1.Editor());
    EXPECT_EQ(next(form.Text1.Editor()), form.Text2.Editor());
}

TEST_F(FocusDrag, ManualDragDropsTheSourceOnTheControlUnderThePointer)
{
    QStringList log;
    // The drag is started from code inside the press; the moves and the release that follow belong
    // to it.
    form.Source.MouseDown = [&](int, int, double, double) { form.Source.Drag(1); };
    form.Target.DragOver = [&](ui::Control* src, double, double, int state) {
        log << QStringLiteral("DragOver:%1:%2").arg(src->Name()).arg(state);
    };
    form.Target.DragDrop = [&](ui::Control* src, double x, double y) {
        log << QStringLiteral("DragDrop:%1:%2,%3").arg(src->Name()).arg(x).arg(y);
    };
    form.Source.Click = [&] { log << "Source_Click"; };
    // Press on the source, move over the target (points are in the source's twips).
    uitest::MouseDown(form.Source, ui::vbLeftButton, 0, 150, 150);
    // The point lies below the source, which is only 600 high. In window twips it is 3000+450,
    // 120+2250, already over the target.
    uitest::MouseMove(form.Source, ui::vbLeftButton, 0, 450, 2250);
    uitest::MouseMove(form.Source, ui::vbLeftButton, 0, 600, 2250);
    uitest::MouseUp(form.Source, ui::vbLeftButton, 0, 600, 2250);
    // Stops here when nothing arrived, because first() and last() need a list that is not empty.
    ASSERT_FALSE(log.isEmpty());
    // The first report over a control carries state 0, for entering it.
    EXPECT_EQ(log.first(), "DragOver:Source:0");
    // In the target's own twips, inside its two-pixel 3-D border: the pointer is at window
    // pixel (240, 158), the target's client area starts at (202, 135).
    EXPECT_EQ(log.last(), "DragDrop:Source:570,345");
    // The release ends the drag as a drop, so the source must not also count it as a click.
    EXPECT_FALSE(log.contains("Source_Click"));
}

TEST_F(FocusDrag, APressOnAControlInsideAContainerIsThatControlsOnly)
{
    ui::Label inner{&form.Target, "Inner"};
    // Covers 300 to 1500 across and 300 to 600 down in the target, so the later click at 2000,
    // 1200 misses it and lands on the container itself.
    inner.Move(300, 300, 1200, 300);
    inner.SetCaption("inside");
    QStringList log;
    inner.MouseDown = [&](int, int, double, double) { log << "Inner_MouseDown"; };
    inner.Click = [&] { log << "Inner_Click"; };
    form.Target.MouseDown = [&](int, int, double, double) { log << "Target_MouseDown"; };
    form.Target.Click = [&] { log << "Target_Click"; };
    uitest::Click(inner);
    uitest::ClickAt(form.Target, 2000, 1200);
    // The order shows that the press on the label raised nothing on its container, whose two
    // events come only from the second click.
    EXPECT_EQ(log, (QStringList{"Inner_MouseDown", "Inner_Click", "Target_MouseDown", "Target_Click"}));
}

TEST_F(FocusDrag, DroppedFilesReachOnlyControlsThatAcceptThem)
{
    QStringList got;
    // Starts at a value no drop here uses, so 300 can only have come from the handler.
    double gx = -1;
    form.Target.OLEDragDrop = [&](const QStringList& files, int, int, double x, double) {
        got = files;
        gx = x;
    };
    uitest::DropFiles(form.Target, {"/tmp/a.txt"}, 300, 300);
    EXPECT_TRUE(got.isEmpty());  // drop mode 0: refused
    form.Target.SetOLEDropMode(1);
    uitest::DropFiles(form.Target, {"/tmp/a.txt", "/tmp/b c.png"}, 300, 300);
    // Both names arrive in order, and the one with a space stays a single entry.
    EXPECT_EQ(got, (QStringList{"/tmp/a.txt", "/tmp/b c.png"}));
    EXPECT_EQ(gx, 300);
}

TEST_F(FocusDrag, DragOutOfTheProgramCarriesWhatStartDragPuts)
{
    struct Case {
        int allowed;     // what OLEStartDrag allows
        int dropEffect;  // what the receiver did
        int completed;   // what OLECompleteDrag hears
        bool performed;
    };
    // In the last case the receiver would answer with a copy, yet nothing is allowed: the
    // performer must not run and the completion must hear none.
    const std::vector<Case> cases = {
        {ui::vbDropEffectCopy, ui::vbDropEffectCopy, ui::vbDropEffectCopy, true},
        {ui::vbDropEffectCopy | ui::vbDropEffectMove, ui::vbDropEffectMove, ui::vbDropEffectMove, true},
        {ui::vbDropEffectNone, ui::vbDropEffectCopy, ui::vbDropEffectNone, false},  // refused
    };
    for (const Case& c : cases) {
        QStringList files;
        QByteArray records;
        bool performed = false;
        // Stands in for the system's drag loop: it reads what the drag carries and returns the
        // effect a receiver would have chosen.
        ui::SetDragPerformer([&](const QMimeData& mime, int allowed) {
            performed = true;
            // DataObject takes a pointer that is not const; the cast is there only to read from
            // it.
            ui::DataObject seen(const_cast<QMimeData*>(&mime));
            files = seen.Files();
            records = seen.GetData("zym_records");
            EXPECT_EQ(allowed, c.allowed);
            return c.dropEffect;
        });
        // Fills the data and sets the allowed effects just before the drag, which is what the
        // performer then sees.
        form.Target.OLEStartDrag = [&](ui::DataObject& data, int& allowed) {
            data.SetFiles({"/tmp/r1.txt"});
            data.SetData("zym_records", "1 2 3");
            allowed = c.allowed;
        };
        // The handler must run even for a refused drag, and -1 would show that it did not.
        int completed = -1;
        form.Target.OLECompleteDrag = [&](int& effect) { completed = effect; };
        form.Target.OLEDrag();
        EXPECT_EQ(performed, c.performed);
        EXPECT_EQ(completed, c.completed);
        // Without a performed drag, files and records were never filled, so there is nothing to
        // compare.
        if (c.performed) {
            EXPECT_EQ(files, QStringList{"/tmp/r1.txt"});
            EXPECT_EQ(records, QByteArray("1 2 3"));
        }
    }
}

}  // namespace

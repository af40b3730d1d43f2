// Setting values from code and by the user fires what the original fires, and only then.
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "platform/uitest/ui_driver.h"
#include "support/shown_window.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringList>

namespace {

// Each handler adds one entry to the log, with the value the control already has at that moment
// where there is one. Comparing the whole log thus checks which events came, how often, in what
// order and with what state. The log is declared before the controls, so it outlives them and
// their handlers can still write to it while they are destroyed.
class EventForm : public ui::Window {
public:
    EventForm() : ui::Window("EventForm")
    {
        Move(0, 0, 9000, 6000);
        Text1.Move(120, 120, 2400, 315);
        Text1.Change = [this] { log << "Text1_Change"; };
        Check1.Move(120, 600, 2400, 315);
        Check1.Click = [this] { log << "Check1_Click:" + QString::number(Check1.Value()); };
        Opt1.Move(120, 1000, 1500, 315);
        Opt2.Move(120, 1400, 1500, 315);
        Opt1.Click = [this] { log << "Opt1_Click"; };
        Opt2.Click = [this] { log << "Opt2_Click"; };
        Frame1.Move(3000, 900, 2500, 1500);
        Opt3.Move(100, 300, 1500, 315);
        Opt3.Click = [this] { log << "Opt3_Click"; };
        Combo1.Move(120, 2000, 2400, 315);
        Combo1.Click = [this] { log << "Combo1_Click:" + QString::number(Combo1.ListIndex()); };
        Combo1.Change = [this] { log << "Combo1_Change"; };
        List1.Move(120, 2500, 2400, 1200);
        List1.Click = [this] { log << "List1_Click:" + QString::number(List1.ListIndex()); };
        HScroll1.Move(3000, 2500, 2400, 255);
        // The maximum gives the tests their range: 40 is a valid value, 1000 is refused, and
        // lowering the maximum to 30 forces a value of 40 down.
        HScroll1.SetMax(100);
        HScroll1.Change = [this] { log << "HScroll1_Change:" + QString::number(HScroll1.Value()); };
        Label1.Move(3000, 3000, 2000, 315);
        Label1.Change = [this] { log << "Label1_Change"; };
        Command1.Move(3000, 3500, 1500, 400);
        Command1.Click = [this] { log << "Command1_Click"; };
        for (const char* s : {"alpha", "beta", "gamma"}) {
            Combo1.AddItem(QString::fromLatin1(s));
            List1.AddItem(QString::fromLatin1(s));
        }
        // The button is made on the window and then moved into the frame. This puts it in an
        // option group of its own, apart from the first two buttons.
        Opt3.SetContainer(&Frame1);
    }
    QStringList log;
    ui::TextBox Text1{this, "Text1"};
    ui::CheckBox Check1{this, "Check1"};
    ui::OptionButton Opt1{this, "Opt1"};
    ui::OptionButton Opt2{this, "Opt2"};
    ui::Frame Frame1{this, "Frame1"};
    ui::OptionButton Opt3{this, "Opt3"};
    ui::ComboBox Combo1{this, "Combo1"};
    ui::ListBox List1{this, "List1"};
    ui::HScrollBar HScroll1{this, "HScroll1"};
    ui::Label Label1{this, "Label1"};
    ui::CommandButton Command1{this, "Command1"};
};

class EventSemantics : public ShownWindowTest<EventForm> {
protected:
    void SetUp() override
    {
        ShownWindowTest::SetUp();
        // Clearing must come after the base set-up, so that entries logged while the form was
        // built and shown do not count in a test.
        form.log.clear();
    }
};

// An empty first function means that the case starts from the new form as it is. The expected list
// is the complete log, so an empty one demands silence.
struct CodeCase {
    const char* name;
    std::function<void(EventForm&)> before;  // state made first, its events not counted
    std::function<void(EventForm&)> action;
    QStringList expected;
};

TEST_F(EventSemantics, SettingFromCodeFiresTheUsersEventOnceAndOnlyOnChange)
{
    // Most controls have a pair of cases: a new value fires once, and the same value again fires
    // nothing. Some results are less obvious. Choosing no combo entry still clicks, with -1, while
    // removing the chosen entry is silent. An option button that is switched off, directly or by
    // its sibling, says nothing. Lowering the scroll bar's maximum below its value fires Change
    // with the clamped value, 30.
    const std::vector<CodeCase> cases = {
        {"text change", nullptr, [](EventForm& f) { f.Text1.SetText("abc"); }, {"Text1_Change"}},
        {"text same",
         [](EventForm& f) { f.Text1.SetText("abc"); },
         [](EventForm& f) { f.Text1.SetText("abc"); },
         {}},
        {"text cleared",
         [](EventForm& f) { f.Text1.SetText("abc"); },
         [](EventForm& f) { f.Text1.SetText(""); },
         {"Text1_Change"}},
        {"check on", nullptr, [](EventForm& f) { f.Check1.SetValue(1); }, {"Check1_Click:1"}},
        {"check same",
         [](EventForm& f) { f.Check1.SetValue(1); },
         [](EventForm& f) { f.Check1.SetValue(1); },
         {}},
        {"check grayed", nullptr, [](EventForm& f) { f.Check1.SetValue(2); }, {"Check1_Click:2"}},
        {"option on", nullptr, [](EventForm& f) { f.Opt1.SetValue(true); }, {"Opt1_Click"}},
        {"option switch clears sibling silently",
         [](EventForm& f) { f.Opt1.SetValue(true); },
         [](EventForm& f) { f.Opt2.SetValue(true); },
         {"Opt2_Click"}},
        {"option same",
         [](EventForm& f) { f.Opt1.SetValue(true); },
         [](EventForm& f) { f.Opt1.SetValue(true); },
         {}},
        {"option off fires nothing",
         [](EventForm& f) { f.Opt1.SetValue(true); },
         [](EventForm& f) { f.Opt1.SetValue(false); },
         {}},
        {"combo index", nullptr, [](EventForm& f) { f.Combo1.SetListIndex(1); }, {"Combo1_Click:1"}},
        {"combo same index",
         [](EventForm& f) { f.Combo1.SetListIndex(1); },
         [](EventForm& f) { f.Combo1.SetListIndex(1); },
         {}},
        {"combo to none",
         [](EventForm& f) { f.Combo1.SetListIndex(1); },
         [](EventForm& f) { f.Combo1.SetListIndex(-1); },
         {"Combo1_Click:-1"}},
        {"combo text", nullptr, [](EventForm& f) { f.Combo1.SetText("free"); }, {"Combo1_Change"}},
        {"combo add item fires nothing", nullptr, [](EventForm& f) { f.Combo1.AddItem("delta"); }, {}},
        {"combo add items fires nothing",
         nullptr,
         [](EventForm& f) {
             f.Combo1.AddItems({"delta", "epsilon"}, {4, 5}, 0);
         },
         {}},
        {"combo add items before the chosen one fires nothing",
         [](EventForm& f) { f.Combo1.SetListIndex(1); },
         [](EventForm& f) {
             // Two entries go in front of the chosen "beta", which moves from place 1 to place 3.
             // Such a shift is not a choice and must not be reported as a Click.
             f.Combo1.AddItems({"delta", "epsilon"}, {4, 5}, 0);
         },
         {}},
        {"combo remove selected fires nothing",
         [](EventForm& f) { f.Combo1.SetListIndex(0); },
         [](EventForm& f) { f.Combo1.RemoveItem(0); },
         {}},
        {"list index", nullptr, [](EventForm& f) { f.List1.SetListIndex(2); }, {"List1_Click:2"}},
        {"list same",
         [](EventForm& f) { f.List1.SetListIndex(2); },
         [](EventForm& f) { f.List1.SetListIndex(2); },
         {}},
        {"list selected", nullptr, [](EventForm& f) { f.List1.SetSelected(1, true); }, {"List1_Click:1"}},
        {"scroll value", nullptr, [](EventForm& f) { f.HScroll1.SetValue(40); }, {"HScroll1_Change:40"}},
        {"scroll same",
         [](EventForm& f) { f.HScroll1.SetValue(40); },
         [](EventForm& f) { f.HScroll1.SetValue(40); },
         {}},
        {"scroll max below value clamps",
         [](EventForm& f) { f.HScroll1.SetValue(40); },
         [](EventForm& f) { f.HScroll1.SetMax(30); },
         {"HScroll1_Change:30"}},
        {"label caption", nullptr, [](EventForm& f) { f.Label1.SetCaption("x"); }, {"Label1_Change"}},
        {"button value clicks", nullptr, [](EventForm& f) { f.Command1.SetValue(true); }, {"Command1_Click"}},
    };
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own form, so nothing carries over from one to the next. The form is
        // loaded but not shown here, so the events must not depend on a visible window.
        EventForm f;
        f.Load();
        if (c.before)
            c.before(f);
        // The preparation may fire events of its own, such as the Click of a first selection.
        // Dropping them here leaves only what the action causes.
        f.log.clear();
        c.action(f);
        EXPECT_EQ(f.log, c.expected);
        f.Unload();
    }
}

TEST_F(EventSemantics, OptionButtonsAreExclusivePerContainer)
{
    form.Opt1.SetValue(true);
    form.Opt3.SetValue(true);  // in the frame: leaves Opt1 alone
    EXPECT_TRUE(form.Opt1.Value());
    EXPECT_TRUE(form.Opt3.Value());
    form.Opt2.SetValue(true);
    // The second button clears the first, which shares the window with it, but not the third,
    // which is in the frame.
    EXPECT_FALSE(form.Opt1.Value());
    EXPECT_TRUE(form.Opt2.Value());
    EXPECT_TRUE(form.Opt3.Value());
    // The Qt button must agree with the control's own value, or the screen would show two chosen
    // options.
    EXPECT_FALSE(form.Opt1.Radio()->isChecked());
    // There are three entries for three settings: the first button's switching off adds none.
    EXPECT_EQ(form.log, (QStringList{"Opt1_Click", "Opt3_Click", "Opt2_Click"}));
}

TEST_F(EventSemantics, UserActionsFireTheSameEvents)
{
    struct UserCase {
        const char* name;
        std::function<void(EventForm&)> action;
        QStringList expected;
    };
    const std::vector<UserCase> cases = {
        {"click check box", [](EventForm& f) { uitest::Click(f.Check1); }, {"Check1_Click:1"}},
        {"click check box twice",
         [](EventForm& f) {
             uitest::Click(f.Check1);
             uitest::Click(f.Check1);
         },
         {"Check1_Click:1", "Check1_Click:0"}},
        {"click grayed check box checks it",
         [](EventForm& f) {
             // Setting the grayed state logs a Click with 2, so the log is cleared again before
             // the user's click. That click leads from 2 to 1, not to 0.
             f.Check1.SetValue(2);
             f.log.clear();
             uitest::Click(f.Check1);
         },
         {"Check1_Click:1"}},
        {"click option", [](EventForm& f) { uitest::Click(f.Opt2); }, {"Opt2_Click"}},
        {"click selected option fires nothing",
         [](EventForm& f) {
             uitest::Click(f.Opt2);
             f.log.clear();
             uitest::Click(f.Opt2);
         },
         {}},
        {"type text", [](EventForm& f) { uitest::Type(f.Text1, "ab"); }, {"Text1_Change", "Text1_Change"}},
        {"choose list item", [](EventForm& f) { uitest::ChooseItem(f.List1, 1); }, {"List1_Click:1"}},
        {"choose combo item", [](EventForm& f) { uitest::ChooseItem(f.Combo1, 2); }, {"Combo1_Click:2"}},
        {"choose same combo item",
         [](EventForm& f) {
             f.Combo1.SetListIndex(2);
             f.log.clear();
             uitest::ChooseItem(f.Combo1, 2);
         },
         {}},
        {"type into combo", [](EventForm& f) { uitest::Type(f.Combo1, "z"); }, {"Combo1_Change"}},
        {"click button", [](EventForm& f) { uitest::Click(f.Command1); }, {"Command1_Click"}},
    };
    for (const UserCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All these cases share one shown form, so each starts by undoing what earlier ones left.
        // The combo needs both steps: typed text such as "z" belongs to no entry, so setting the
        // index to -1 alone need not remove it. The log is cleared last because the resets
        // themselves can fire events.
        form.Check1.SetValue(0);
        form.Opt2.SetValue(false);
        form.Text1.SetText("");
        form.Combo1.SetListIndex(-1);
        form.Combo1.SetText("");
        form.List1.SetListIndex(-1);
        form.log.clear();
        c.action(form);
        EXPECT_EQ(form.log, c.expected);
    }
    // The reset before the last case emptied the box, so this shows that neither the button click
    // nor anything after it put text there.
    EXPECT_EQ(form.Text1.Text(), "");
}

TEST_F(EventSemantics, DraggingTheThumbScrollsAndTheReleaseChanges)
{
    form.HScroll1.Scroll = [this] {
        form.log << "HScroll1_Scroll:" + QString::number(form.HScroll1.Value());
    };
    QAbstractSlider* bar = form.HScroll1.Bar();
    bar->setSliderDown(true);  // the user holds the thumb
    // While the thumb is held, each new position fires Scroll, with the value already moved.
    // Change is held back until the release and then comes once, with the final 20, not once per
    // position.
    bar->setSliderPosition(10);
    bar->setSliderPosition(20);
    bar->setSliderDown(false);                                 // and lets go
    // One arrow step adds 1, from 20 to 21. No thumb is held, so it is reported as a Change
    // without a Scroll.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // an arrow click
    EXPECT_EQ(form.log, (QStringList{"HScroll1_Scroll:10", "HScroll1_Scroll:20", "HScroll1_Change:20",
                                     "HScroll1_Change:21"}));
}

TEST_F(EventSemantics, ClickOnAButtonComesAfterMouseDownAndUp)
{
    form.Command1.MouseDown = [this](int b, int, double, double) {
        form.log << "Down:" + QString::number(b);
    };
    form.Command1.MouseUp = [this](int b, int, double, double) { form.log << "Up:" + QString::number(b); };
    uitest::Click(form.Command1);
    // The button number 1 is the left one. The Click handler comes from the form and runs last, so
    // a program can rely on having seen both mouse events by then.
    EXPECT_EQ(form.log, (QStringList{"Down:1", "Up:1", "Command1_Click"}));
}

TEST_F(EventSemantics, MultiLineTextUsesCrLfForTheProgram)
{
    form.Text1.SetMultiLine(true);
    form.Text1.SetText("one\r\ntwo");
    EXPECT_EQ(form.Text1.Text(), "one\r\ntwo");
    // The Qt editor holds a line end as one character, where the program sees two. Positions
    // therefore have to be converted as well as text: the program's 5 is the editor's 4, and each
    // line end further on adds one more to the difference.
    EXPECT_EQ(form.Text1.PlainEdit()->toPlainText(), "one\ntwo");
    form.Text1.SetSelStart(5);  // after CR LF: the "t" of "two"
    form.Text1.SetSelLength(3);
    EXPECT_EQ(form.Text1.SelText(), "two");
    EXPECT_EQ(form.Text1.SelStart(), 5);
    form.log.clear();
    // Replacing the selected "two" removes text and inserts text, yet the program gets a single
    // Change.
    form.Text1.SetSelText("2");
    EXPECT_EQ(form.Text1.Text(), "one\r\n2");
    EXPECT_EQ(form.log, QStringList{"Text1_Change"});
}

TEST_F(EventSemantics, EnterInAMultiLineBoxPressesTheDefaultButtonIfThereIsOne)
{
    form.Text1.SetMultiLine(true);
    form.Text1.SetText("a");
    // The cursor is put behind the "a" so that the new line is added at the end. With the cursor
    // in front, the text would become a line end followed by "a".
    form.Text1.PlainEdit()->moveCursor(QTextCursor::End);
    uitest::PressKey(form.Text1, 13);  // no default button: a new line
    EXPECT_EQ(form.Text1.Text(), "a\r\n");
    form.Command1.SetDefault(true);
    form.log.clear();
    uitest::PressKey(form.Text1, 13);
    // The whole log is compared, so this also shows that the key did not reach the text: a new
    // line would have added a Text1_Change.
    EXPECT_EQ(form.log, QStringList{"Command1_Click"});
    EXPECT_EQ(form.Text1.Text(), "a\r\n");
    uitest::PressKey(form.Text1, 13, ui::vbCtrlMask);  // Ctrl+Enter: the new line
    EXPECT_EQ(form.Text1.Text(), "a\r\n\r\n");
}

TEST_F(EventSemantics, EnterAndEscapePressTheRightButton)
{
    // Both extra buttons are locals of the test, so they are destroyed before the fixture's form
    // that holds them.
    ui::CommandButton cancel{&form, "CancelButt"};
    cancel.SetCancel(true);
    cancel.Click = [this] { form.log << "CancelButt_Click"; };
    form.Command1.SetDefault(true);
    ui::CommandButton other{&form, "Other"};
    other.Click = [this] { form.log << "Other_Click"; };
    form.log.clear();
    uitest::PressKey(form.Text1, 13);  // Enter in a text box: the default button
    uitest::PressKey(form.Text1, 27);  // Escape: the cancel button
    uitest::Focus(other);
    uitest::PressKey(other, 13);  // Enter on a focused button: that button
    // The default button stays set throughout, yet Enter on the focused third button clicks only
    // that one. Focus on a button wins over the default.
    EXPECT_EQ(form.log, (QStringList{"Command1_Click", "CancelButt_Click", "Other_Click"}));
}

TEST_F(EventSemantics, SortedListsInsertInPlaceIgnoringCase)
{
    ui::ListBox& l = form.List1;
    // The form's constructor filled the list, so it is emptied before sorting is switched on and
    // only the four words below are in play.
    l.Clear();
    l.SetSorted(true);
    for (const char* s : {"pear", "Apple", "banana", "apple"})
        l.AddItem(QString::fromLatin1(s));
    QStringList items;
    for (int i = 0; i < l.ListCount(); ++i)
        items << l.List(i);
    // "Apple" and "apple" compare as equal, and the one added later goes behind the earlier one.
    EXPECT_EQ(items, (QStringList{"Apple", "apple", "banana", "pear"}));
    l.AddItem("cherry");
    // "cherry" lands between "banana" at 2 and "pear", hence 3. In a sorted list the caller cannot
    // know the place beforehand, so this index is what it needs to attach data to the new entry.
    EXPECT_EQ(l.NewIndex(), 3);
    l.SetItemData(3, 77);
    EXPECT_EQ(l.ItemData(3), 77);
    EXPECT_EQ(l.ListIndex(), -1);  // adding never selects
}

TEST_F(EventSemantics, ManyItemsAddedAtOnceLandAsOneByOne)
{
    struct Case {
        const char* what;
        bool sorted;
        bool editable;
        int at;
        QStringList items;
        // This is the final place of the last item given, "ant", not of the first. In the sorted
        // case "delta" goes in at 2, then "ant" goes in at 1 and pushes it to 3, so the result is
        // 1.
        int newIndex;
    } cases[] = {
        {"at the end", false, true, -1, {"alpha", "beta", "gamma", "delta=4", "ant=1"}, 4},
        {"in front", false, false, 0, {"delta=4", "ant=1", "alpha", "beta", "gamma"}, 1},
        {"between", false, true, 2, {"alpha", "beta", "delta=4", "ant=1", "gamma"}, 3},
        {"sorted, each in its place", true, false, -1, {"alpha", "ant=1", "beta", "delta=4", "gamma"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui::ComboBox& combo = form.Combo1;
        ui::ListBox& list = form.List1;
        combo.SetStyle(c.editable ? ui::vbComboDropdown : ui::vbComboDropdownList);
        combo.Clear();
        list.Clear();
        // The last case leaves sorting on, so it is switched off before the three starting entries
        // go in and set to what the case wants only afterwards. They are already in alphabetical
        // order, so switching it on does not need to move them.
        combo.SetSorted(false);
        list.SetSorted(false);
        for (const char* s : {"alpha", "beta", "gamma"}) {
            combo.AddItem(QString::fromLatin1(s));
            list.AddItem(QString::fromLatin1(s));
        }
        combo.SetSorted(c.sorted);
        list.SetSorted(c.sorted);
        form.log.clear();
        combo.AddItems({"delta", "ant"}, {4, 1}, c.at);
        list.AddItems({"delta", "ant"}, {4, 1}, c.at);
        QStringList inCombo, inList;
        // An entry's data is appended only when it is not zero. The starting entries thus show as
        // bare words, and the added ones show whether their number travelled with their text, as
        // in "ant=1".
        for (int i = 0; i < combo.ListCount(); ++i)
            inCombo << combo.List(i) + (combo.ItemData(i) ? "=" + QString::number(combo.ItemData(i)) : "");
        for (int i = 0; i < list.ListCount(); ++i)
            inList << list.List(i) + (list.ItemData(i) ? "=" + QString::number(list.ItemData(i)) : "");
        EXPECT_EQ(inCombo, c.items);
        EXPECT_EQ(inList, c.items);
        EXPECT_EQ(combo.NewIndex(), c.newIndex);
        EXPECT_EQ(list.NewIndex(), c.newIndex);
        EXPECT_EQ(combo.ListIndex(), -1);  // adding never selects
        EXPECT_EQ(list.ListIndex(), -1);
        // The text must stay empty in both styles, the editable one and the plain list: added
        // entries neither become the choice nor fill the edit field.
        EXPECT_EQ(combo.Text(), QString());
        EXPECT_EQ(form.log, QStringList());
    }
}

// A list set anew holds the new entries, nothing chosen and no text, or the entry asked for
// chosen with its one Click, whatever of it was there and whichever entry was chosen.
TEST_F(EventSemantics, AComboSetAnewIsAsIfClearedFilledAndChosen)
{
    struct Case {
        const char* what;
        QStringList items;
        // The numbers run parallel to the items, one for each. The "other data" case differs from
        // the starting list only here, 5 in place of 2, so comparing texts alone would miss the
        // change.
        QList<int> data;
    } cases[] = {
        {"the same", {"alpha", "beta", "gamma"}, {1, 2, 3}},
        {"more", {"alpha", "beta", "gamma", "delta"}, {1, 2, 3, 4}},
        {"fewer", {"alpha"}, {1}},
        {"another in the middle", {"alpha", "bet", "gamma"}, {1, 2, 3}},
        {"another first", {"alf", "beta", "gamma"}, {1, 2, 3}},
        {"other data", {"alpha", "beta", "gamma"}, {1, 5, 3}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        for (const bool editable : {true, false}) {
            for (const int before : {0, 1}) {
                for (const int chosen : {-1, 0}) {
                    // An empty list has no entry 0 to choose, so that combination is left out.
                    if (c.items.isEmpty() && chosen >= 0)
                        continue;
                    SCOPED_TRACE(std::string(c.what) + (editable ? ", editable" : ", a list") +
                                 ", chosen before " + std::to_string(before) + ", asked " +
                                 std::to_string(chosen));
                    ui::ComboBox& combo = form.Combo1;
                    combo.SetStyle(editable ? ui::vbComboDropdown : ui::vbComboDropdownList);
                    // The combo always starts from the same three entries with a chosen one. In
                    // the editable style text is typed over it that matches no entry, so leftovers
                    // of both kinds are there to be cleared.
                    combo.SetItems({"alpha", "beta", "gamma"}, {1, 2, 3});
                    combo.SetListIndex(before);
                    if (editable)
                        combo.SetText("typed");
                    form.log.clear();
                    // When entry 0 was chosen before and is asked for again, the index does not
                    // change, yet one Click is expected. This differs from setting the index
                    // directly, where the same index is silent, so a shortcut for equal lists must
                    // still fire it.
                    combo.SetItems(c.items, c.data, chosen);
                    QStringList items;
                    QList<int> data;
                    for (int i = 0; i < combo.ListCount(); ++i) {
                        items << combo.List(i);
                        data << combo.ItemData(i);
                    }
                    EXPECT_EQ(items, c.items);
                    EXPECT_EQ(data, c.data);
                    EXPECT_EQ(combo.ListIndex(), chosen);
                    EXPECT_EQ(combo.Text(), chosen < 0 ? QString() : c.items.at(chosen));
                    // The newest entry is the last one, as if the items had been added one by one.
                    // For an empty list nothing is required of this value.
                    if (!c.items.isEmpty())
                        EXPECT_EQ(combo.NewIndex(), c.items.size() - 1);
                    EXPECT_EQ(form.log, chosen < 0 ? QStringList() : QStringList{"Combo1_Click:0"});
                }
            }
        }
    }
}

TEST_F(EventSemantics, InvalidValuesRaiseErrorsThatTheBoundaryCatches)
{
    QStringList errors;
    ui::SetErrorHook(
        [&](const QString& source, const QString& message) { errors << source + ": " + message; });
    // The list has three entries, so 99 is out of range and the setter throws inside the handler.
    // The error does not leave the simulated click: it arrives at the hook with the event's name
    // as its source.
    form.Command1.Click = [this] { form.Combo1.SetListIndex(99); };
    uitest::Click(form.Command1);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Command1_Click: Invalid property value"));
    // Called straight from the test, the setters have no event around them, so the exceptions
    // reach the caller. 1000 lies above the maximum of 100, and 3 is past the check box's states
    // 0, 1 and 2.
    EXPECT_THROW(form.HScroll1.SetValue(1000), std::runtime_error);
    EXPECT_THROW(form.Check1.SetValue(3), std::runtime_error);
}

TEST_F(EventSemantics, KeyPressCanChangeOrSwallowTheKey)
{
    // The key comes by reference and is read back before the character is inserted. 97 for "a"
    // becomes 65 for "A", and 0 means that nothing is inserted. A changed letter cannot fall into
    // the digit test below, as 65 to 90 lies clear of 48 to 57.
    form.Text1.KeyPress = [](int& key) {
        if (key >= 'a' && key <= 'z')
            key -= 32;  // upper case
        if (key >= '0' && key <= '9')
            key = 0;  // no digits
    };
    uitest::Type(form.Text1, "ab1c");
    EXPECT_EQ(form.Text1.Text(), "ABC");
}

TEST_F(EventSemantics, KeyPreviewLetsTheWindowSeeKeysFirst)
{
    struct PreviewForm : ui::Window {
        PreviewForm() : ui::Window("PreviewForm")
        {
            Text1.KeyDown = [this](int& code, int) { log << "Text1_KeyDown:" + QString::number(code); };
            Text1.KeyPress = [this](int& a) { log << "Text1_KeyPress:" + QString::number(a); };
        }
        void Form_KeyDown(int& code, int shift) override
        {
            log << "Form_KeyDown:" + QString::number(code) + "," + QString::number(shift);
            // Setting the code to 0 here keeps the key from the control altogether, so the
            // expected log ends with the window's own entry for 112.
            if (code == 112)
                code = 0;  // F1 is the window's
        }
        void Form_KeyPress(int& a) override { log << "Form_KeyPress:" + QString::number(a); }
        QStringList log;
        ui::TextBox Text1{this, "Text1"};
    } f;
    f.SetKeyPreview(true);
    f.Load();
    uitest::PressKey(f.Text1, 65, ui::vbShiftMask);
    uitest::PressKey(f.Text1, 112);
    // For each stage the window comes before the control: first both KeyDown events, then both
    // KeyPress events. The 1 after 65 is the Shift state.
    EXPECT_EQ(f.log, (QStringList{"Form_KeyDown:65,1", "Text1_KeyDown:65", "Form_KeyPress:65",
                                  "Text1_KeyPress:65", "Form_KeyDown:112,0"}));
    EXPECT_EQ(f.Text1.Text(), "A");
}

TEST_F(EventSemantics, MouseEventsCarryButtonShiftAndTwipsRelativeToTheControl)
{
    struct Case {
        int button, shift;
        // The position is in the box's current unit, so the last case means pixels. The twip
        // values are multiples of 15, that is whole pixels, so they come back exactly and can be
        // compared without a tolerance.
        double x, y;
        int scaleMode;
    };
    const std::vector<Case> cases = {
        {ui::vbLeftButton, 0, 300, 150, ui::vbTwips},
        {ui::vbRightButton, ui::vbCtrlMask, 600, 450, ui::vbTwips},
        {ui::vbMiddleButton, ui::vbShiftMask | ui::vbAltMask, 45, 30, ui::vbTwips},
        {ui::vbLeftButton, 0, 20, 10, ui::vbPixels},
    };
    ui::PictureBox pic{&form, "Pic1"};
    pic.SetBorderStyle(0);
    pic.Move(4000, 4000, 3000, 1500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        pic.SetScaleMode(c.scaleMode);
        // The vectors start empty in each round, so an event that never came fails the comparison
        // instead of passing on old values.
        std::vector<double> got;
        pic.MouseDown = [&](int b, int s, double x, double y) { got = {double(b), double(s), x, y}; };
        std::vector<double> moved;
        pic.MouseMove = [&](int b, int, double x, double y) { moved = {double(b), x, y}; };
        uitest::MouseDown(pic, c.button, c.shift, c.x, c.y);
        // The move goes one pixel to the right, which is 15 in twips but 1 in pixels. The button
        // stays down until the release below, so MouseMove must report it too.
        uitest::MouseMove(pic, c.button, c.shift, c.x + (c.scaleMode == ui::vbPixels ? 1 : 15), c.y);
        uitest::MouseUp(pic, c.button, c.shift, c.x, c.y);
        EXPECT_EQ(got, (std::vector<double>{double(c.button), double(c.shift), c.x, c.y}));
        EXPECT_EQ(moved,
                  (std::vector<double>{double(c.button), c.x + (c.scaleMode == ui::vbPixels ? 1 : 15), c.y}));
    }
}

TEST_F(EventSemantics, LabelClicksOnReleaseInsideOnly)
{
    form.Label1.Click = [this] { form.log << "Label1_Click"; };
    form.Label1.DblClick = [this] { form.log << "Label1_DblClick"; };
    uitest::Click(form.Label1);
    uitest::MouseDown(form.Label1, ui::vbLeftButton, 0, 30, 30);
    uitest::MouseUp(form.Label1, ui::vbLeftButton, 0, 30000, 30);  // released outside
    uitest::ClickAt(form.Label1, 30, 30, ui::vbRightButton);       // right button: no Click
    uitest::DblClick(form.Label1);
    // Of the two Clicks, the first is the plain click and the second belongs to the double click,
    // which fires Click before DblClick. The release outside and the right button add nothing.
    EXPECT_EQ(form.log, (QStringList{"Label1_Click", "Label1_Click", "Label1_DblClick"}));
}

TEST_F(EventSemantics, GeometryIsKeptInTwips)
{
    form.Text1.Move(100, 200, 1000, 300);
    EXPECT_EQ(form.Text1.Left(), 100);
    EXPECT_EQ(form.Text1.Width(), 1000);
    // Each value is divided by 15 and rounded: 100 gives 6.67 and so 7, 200 gives 13, 1000 gives
    // 67 and 300 gives 20. The program still reads back 1000, not the 1005 that 67 pixels would
    // make.
    EXPECT_EQ(form.Text1.Widget()->geometry(), QRect(7, 13, 67, 20));
    struct Case {
        double width, height;
        QSize pixels;
    };
    // Sizes round to the nearest pixel, so 22 twips give 1 and 23 give 2. A size above zero never
    // vanishes, though: 1 twip would round to 0 but still takes one pixel, which keeps thin lines
    // visible. Only a true 0 gives 0.
    const std::vector<Case> cases = {
        {1, 3000, {1, 200}}, {3000, 1, {200, 1}}, {0, 0, {0, 0}}, {22, 8, {1, 1}}, {23, 30, {2, 2}}};
    ui::PictureBox line{&form, "HLinePic"};
    for (const Case& c : cases) {
        line.Move(0, 0, c.width, c.height);
        EXPECT_EQ(line.Widget()->size(), c.pixels) << c.width << "x" << c.height;
        EXPECT_EQ(line.Width(), c.width);
    }
    ui::PictureBox pic{&form, "Pic1"};
    // The unit is set before the label is moved, because the label's numbers are read in its
    // container's scale.
    pic.SetScaleMode(ui::vbPixels);
    ui::Label inPic{&pic, "InPic"};
    inPic.Move(10, 20, 30, 40);  // pixels in a pixel-scaled container
    EXPECT_EQ(inPic.Widget()->geometry(), QRect(10, 20, 30, 40));
}

}  // namespace

namespace {

// A line edit leaves Enter unused and Qt hands it on to the box's own widget, and a combo
// hands its keys to its editor: the control's key events still come once.
TEST_F(EventSemantics, EnterInALineBoxOrComboIsOneKeyPress)
{
    QStringList keys;
    form.Text1.KeyPress = [&](int& key) { keys << QStringLiteral("press:%1").arg(key); };
    form.Text1.KeyUp = [&](int& key, int) { keys << QStringLiteral("up:%1").arg(key); };
    uitest::Focus(form.Text1);
    uitest::PressKey(form.Text1, 13);
    uitest::Type(form.Text1, QStringLiteral("a"));
    // The two events report different things for one key: KeyPress gives the character, 97 for
    // "a", while KeyUp gives the key's code, 65. For Enter both are 13. A key handled by both the
    // editor and the box around it would show up here as a doubled entry.
    EXPECT_EQ(keys, (QStringList{"press:13", "up:13", "press:97", "up:65"}));
    // An editable combo hands keys to its editor: still once.
    keys.clear();
    form.Combo1.KeyPress = [&](int& key) { keys << QStringLiteral("press:%1").arg(key); };
    form.Combo1.KeyUp = [&](int& key, int) { keys << QStringLiteral("up:%1").arg(key); };
    uitest::Focus(form.Combo1);
    uitest::PressKey(form.Combo1, 13);
    // Two letters are typed here, so a repeated real key must still give two pairs. Dropping equal
    // events that follow each other would not be a valid way to avoid double reports.
    uitest::Type(form.Combo1, QStringLiteral("aa"));
    EXPECT_EQ(keys, (QStringList{"press:13", "up:13", "press:97", "up:65", "press:97", "up:65"}));
}

}  // namespace

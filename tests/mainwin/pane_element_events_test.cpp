/*
 * Drives the main window's record pane with made-up mouse, key, focus and drop input and checks
 * what the program does in answer. The fixture shows one saved record on that pane and sends the
 * lines of the event report into a list, from which the names of the routines reached are read. A
 * look at the names empties the list, so a test clears it, acts and then looks. Where a routine's
 * name is not enough, the tests check a toolbar button, the record as loaded again or the menu
 * that popped up.
 */
#include "records/record_show_fixture.h"

#include "engine/users_login.h"
#include "mainwin/main_form.h"
#include "mainwin/record_bar.h"
#include "mainwin/record_pane_events.h"
#include "platform/ui/menu.h"
#include "platform/uitest/ui_driver.h"
#include "render/record_views.h"
#include "startup/event_report.h"
#include "startup/product_definition.h"

#include <QStringList>

using namespace recordtest;

namespace {

// A record of the form of every kind shown in the main window's record pane, the pane
// driven as a user drives it.
class PaneElementEventsTest : public RecordShowTest {
protected:
    // The order matters: the pane is made the form's host before the record is shown on it, and
    // the report is emptied last, so that lines written while the record was being shown do not
    // count in a test.
    void SetUp() override
    {
        RecordShowTest::SetUp();
        InstallMainRecordShowHooks();
        // The hook writes into this fixture, so TearDown resets the event report before the
        // fixture is destroyed.
        EventHooks().AddLine = [this](const QString& text, const QString&) { lines << text; };
        w = &MainWindow();
        formID_ = MakeForm();
        // The form is laid out on the main window's own pane.
        window_.reset();
        SetMainFormHost(&w->Pane);
        w->Show();
        w->DoFormResize();
        id_ = NewRecord(folder_, {{kText, "Ann"}}, formID_);
        ASSERT_TRUE(Show(id_));
        uitest::Pump();
        lines.clear();
    }
    void TearDown() override
    {
        // Takes away the popup chooser a test may have left behind, before the window with its
        // menus is discarded.
        ui::SetPopupChooser(nullptr);
        RecordCacheRelease(Model().RecordNow, false, true);
        Model().RecordNow = RecordData();
        DiscardMainWindow();
        ResetEventReport();
        ResetRecordPaneHooks();
        RecordShowTest::TearDown();
    }
    // The routines reached since the last look, by the names they report under.
    QStringList Reached()
    {
        // A reported line counts by its first word: "PollScanner xyz" would give "PollScanner",
        // and a line without a blank is taken whole.
        QStringList names;
        for (const QString& line : lines)
            names << line.section(QLatin1Char(' '), 0, 0);
        // Emptying here makes the next call see just what was reported in between; two calls in a
        // row give an empty second list.
        lines.clear();
        return names;
    }

    MainForm* w = nullptr;
    int32_t formID_ = 0;
    int32_t id_ = 0;
    QStringList lines;
};

TEST_F(PaneElementEventsTest, ElementControlEventsReachTheirElementRoutines)
{
    FormHost& p = w->Pane;
    ui::Control& button = p.SomeButt(C(kButton));
    ui::Control& image = p.SomeImage(C(kImage));
    ui::Grid& list = p.SomeMR2(C(kRelated));
    struct Case {
        const char* gesture;
        std::function<void()> act;
        QStringList reached;
    };
    // The lists are compared whole, so order and repeats count: a click must store the mouse
    // button before the click routine runs, and a double click reports two releases with the
    // pointer routine between them.
    const Case cases[] = {
        {"press on a button field",
         [&] { uitest::MouseDown(button, ui::vbLeftButton, 0, 30, 30); },
         {"StoreButtonMouseButton"}},
        {"click on a button field",
         [&] { uitest::Click(button); },
         {"StoreButtonMouseButton", "ButtonElementClick"}},
        {"click on an image field", [&] { uitest::Click(image); }, {"ImageElementClick"}},
        {"pointer over an image field",
         [&] { uitest::MouseMove(image, 0, 0, 45, 45); },
         {"ImageElementMouse"}},
        {"double click on a related-record list",
         [&] { uitest::DblClick(list); },
         {"MultiRecordElementMouseUp", "MultiRecordElementMouse", "MultiRecordElementMouseUp"}},
        {"right release on a related-record list",
         [&] { uitest::MouseUp(list, ui::vbRightButton, 0, 60, 60); },
         {"MultiRecordElementMouseUp"}},
    };
    for (const Case& c : cases) {
        // Called for its clearing alone; the names left by the case before are thrown away.
        Reached();
        c.act();
        uitest::Pump();
        QStringList got = Reached();
        // Only the routines of the gesture's own control count.
        got.erase(std::remove_if(got.begin(), got.end(),
                                 [](const QString& n) {
                                     // Two words are needed, as StoreButtonMouseButton does not
                                     // contain "Element".
                                     return !n.contains(QLatin1String("Element")) &&
                                            !n.contains(QLatin1String("Button"));
                                 }),
                  got.end());
        EXPECT_EQ(got, c.reached) << c.gesture;
    }
}

TEST_F(PaneElementEventsTest, KeysOnAButtonFieldAreStoredAndActedOn)
{
    ui::Control& button = w->Pane.SomeButt(C(kButton));
    uitest::Focus(button);
    EXPECT_TRUE(Reached().contains(QStringLiteral("UnderlineButtonElement")));
    // Key 32 is the space bar. The checks ask whether a name is contained, so other routines
    // reported by the same key do not disturb them.
    uitest::PressKey(button, 32);
    const QStringList keys = Reached();
    EXPECT_TRUE(keys.contains(QStringLiteral("StoreButtonKey")));
    EXPECT_TRUE(keys.contains(QStringLiteral("ButtonElementAction")));
    // Focus moves to another field, so the button field loses it and its underline has to go.
    uitest::Focus(w->Pane.SomeText(C(kText)));
    EXPECT_TRUE(Reached().contains(QStringLiteral("ClearButtonElementUnderline")));
}

// The toolbar follows the shortcut: pressed, released again, and only for Ctrl alone.
TEST_F(PaneElementEventsTest, CtrlBInARichTextBoxTogglesTheBoldButton)
{
    ui::RichTextBox& box = w->Pane.SomeRTF(C(kRich));
    uitest::Focus(box);
    EXPECT_TRUE(Reached().contains(QStringLiteral("ActivateRTFBox")));
    ui::ToolbarButton* bold = w->RTBoxBar.Button(QStringLiteral("b"));
    ASSERT_NE(bold, nullptr);
    struct Case {
        int shift;
        int value;
    };
    // The cases build on each other: Ctrl+B (key 66) turns the button from 0 to 1, the second
    // turns it back to 0, and Ctrl+Shift+B must leave it at 0, where a toggle would give 1.
    const Case cases[] = {{ui::vbCtrlMask, 1}, {ui::vbCtrlMask, 0}, {ui::vbCtrlMask | ui::vbShiftMask, 0}};
    for (const Case& c : cases) {
        uitest::PressKey(box, 66, c.shift);
        EXPECT_EQ(bold->Value(), c.value) << c.shift;
    }
}

TEST_F(PaneElementEventsTest, DropsOnTheRecordViewsReachTheRecordsListDrop)
{
    Model().RecordNow.ID = id_;
    struct Case {
        const char* where;
        ui::Control* target;
        // Used in the failure message alone; the drop itself does not depend on it.
        const char* source;
    };
    const Case cases[] = {
        {"record bar", &w->RecordBarPic, ""},      {"record information", &w->RecInfoLab, ""},
        {"form canvas", &w->Pane.MainPic, ""},     {"label", &w->Pane.SomeLabel(C(kLabel)), ""},
        {"record list", &w->MainGrid, "mainlist"},
    };
    for (const Case& c : cases) {
        c.target->SetVisible(true);
        // Cleared for each target, or the line from an earlier drop would let a later one pass.
        lines.clear();
        uitest::DropText(*c.target, QStringLiteral("some words"), 30, 30);
        // The text goes on to the import of the text parsers.
        EXPECT_TRUE(lines.contains(
            QStringLiteral("Importing a text through the parse templates is not available yet")))
            << c.where << " (" << c.source << "): " << lines.join(QLatin1Char('|')).toStdString();
    }
}

// The record information text acts as the empty pane: a press ends the editing and writes
// the changed record.
TEST_F(PaneElementEventsTest, PressOnTheRecordInformationCommitsTheRecord)
{
    // The typed text is added to the stored "Ann", which makes the "AnnBea" expected below.
    uitest::Type(w->Pane.SomeText(C(kText)), QStringLiteral("Bea"));
    w->RecInfoLab.SetVisible(true);
    uitest::MouseDown(w->RecInfoLab, ui::vbLeftButton, 0, 15, 15);
    RecordData back;
    // The store is reset before the load, so that the check rests on what the press wrote.
    ResetRecordStore();
    neLoadZqRec(id_, back, true, false);
    EXPECT_EQ(zqGetData(back, kText), QStringLiteral("AnnBea"));
}

// The pane's right press opens the record menu itself, for the one record shown.
TEST_F(PaneElementEventsTest, RightPressOnThePaneOpensTheRecordMenu)
{
    Product().EngineAbilities[9] = 1;
    Logins().GroupAbilities[9] = 1;
    uitest::PopupAnswers popups({{QString(), 0}});
    uitest::MouseDown(w->Pane.MainPic, ui::vbRightButton, 0, 7000, 4500);
    // Comparing the whole list also proves that no second menu opened for the same press.
    EXPECT_EQ(QStringList(popups.Shown().begin(), popups.Shown().end()), QStringList{"mnuRecord"});
    EXPECT_EQ(w->mnuRecord.Tag(), QString());
}

// Polled ten times a second, the missing scanner is not reported on every tick.
TEST_F(PaneElementEventsTest, TheScannerIsPolledWithoutALineEachTick)
{
    EXPECT_EQ(w->scanTimer.Interval(), 100);
    for (int i = 0; i < 3; ++i)
        w->scanTimer.Timer();
    // The timer routine is called three times directly, without waiting for real ticks. One line
    // or none passes; three would mean a report on every tick.
    EXPECT_LE(Reached().count(QStringLiteral("PollScanner")), 1);
}

}  // namespace

#include "windows/records/record_show_fixture.h"

#include "data/record_drops.h"
#include "engine/model/form_lookups.h"
#include "common/internal_change.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/record_bar.h"
#include "windows/mainwin/record_pane_events.h"
#include "platform/ui/menu.h"
#include "platform/uitest/ui_driver.h"
#include "windows/records/button_values.h"
#include "windows/records/element_actions.h"
#include "windows/records/element_actions_fixture.h"
#include "windows/records/rtf_toolbar.h"
#include "windows/render/record_views.h"
#include "startup/event_report.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QStringList>

using namespace recordtest;

namespace {

// A record of the form of every kind shown in the main window's record pane, the pane
// driven as a user drives it.
class PaneElementEventsTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        InstallMainRecordShowHooks();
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
        QStringList names;
        for (const QString& line : lines)
            names << line.section(QLatin1Char(' '), 0, 0);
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
    // What the routines do, as one list: menus shown, files asked for, actions run.
    QStringList happened;
    ButtonValueHooks().AskFile = [&](const QString&) {
        happened << QStringLiteral("file asked");
        return QStringLiteral("cancel");
    };
    InstallMarkAction(happened);
    for (const char* event : {"2", "3"}) {
        QString& params =
            Model()
                .Forms[formIndex_]
                .Elements[static_cast<size_t>(GetElementIndex(kImage, Model().Forms[formIndex_]))]
                .Params;
        SetPar(params, QStringLiteral("onevent_use") + QLatin1String(event), QStringLiteral("1"));
        SetPar(params, QStringLiteral("onevent") + QLatin1String(event),
               MarkAction(QStringLiteral("image ") + QLatin1String(event)));
    }
    struct Case {
        const char* gesture;
        std::function<void()> act;
        QStringList happens;
    };
    const Case cases[] = {
        {"press on a button field", [&] { uitest::MouseDown(button, ui::vbLeftButton, 0, 30, 30); }, {}},
        // The stored-file field is empty: there is no value to use, so one is chosen.
        {"click on a button field", [&] { uitest::Click(button); }, {"file asked"}},
        {"right click on a button field",
         [&] { uitest::ClickAt(button, 30, 30, ui::vbRightButton); },
         {"mnuElPopup"}},
        {"click on an image field", [&] { uitest::Click(image); }, {"image 3"}},
        {"right press on an image field",
         [&] { uitest::MouseDown(image, ui::vbRightButton, 0, 45, 45); },
         {"image 2"}},
        {"double click off the rows of a related-record list",
         [&] { uitest::DblClick(list); },
         {"mnuElPopup"}},
        {"right release on a related-record list",
         [&] { uitest::MouseUp(list, ui::vbRightButton, 0, 60, 60); },
         {"mnuElPopup"}},
    };
    for (const Case& c : cases) {
        happened.clear();
        {
            uitest::PopupAnswers popups;
            c.act();
            uitest::Pump();
            for (const QString& menu : popups.Shown())
                happened << menu;
        }
        EXPECT_EQ(happened, c.happens) << c.gesture;
    }
    EXPECT_EQ(ElementActions().LastButtonMouseButton, ui::vbRightButton);
    ResetButtonValueHooks();
    ResetActionArms();
}

TEST_F(PaneElementEventsTest, KeysOnAButtonFieldAreStoredAndActedOn)
{
    int asked = 0;
    ButtonValueHooks().AskFile = [&](const QString&) {
        ++asked;
        return QStringLiteral("cancel");
    };
    ui::PictureBox& button = w->Pane.SomeButt(C(kButton));
    uitest::Focus(button);
    EXPECT_TRUE(button.FontUnderline());
    // Space on an empty stored-file field chooses a file.
    uitest::PressKey(button, 32);
    EXPECT_EQ(ElementActions().LastButtonKey, 69);
    EXPECT_EQ(asked, 1);
    uitest::Focus(w->Pane.SomeText(C(kText)));
    EXPECT_FALSE(button.FontUnderline());
    ResetButtonValueHooks();
}

// The toolbar follows the shortcut: pressed, released again, and only for Ctrl alone.
TEST_F(PaneElementEventsTest, CtrlBInARichTextBoxTogglesTheBoldButton)
{
    ui::RichTextBox& box = w->Pane.SomeRTF(C(kRich));
    uitest::Focus(box);
    // The focus makes the box the toolbar's target on this window.
    EXPECT_EQ(RTFModule().RTFTarget.data(), &box);
    EXPECT_EQ(RTFModule().RTFHostWindow, w);
    ui::ToolbarButton* bold = w->RTBoxBar.Button(QStringLiteral("b"));
    ASSERT_NE(bold, nullptr);
    struct Case {
        int shift;
        int value;
    };
    const Case cases[] = {{ui::vbCtrlMask, 1}, {ui::vbCtrlMask, 0}, {ui::vbCtrlMask | ui::vbShiftMask, 0}};
    for (const Case& c : cases) {
        uitest::PressKey(box, 66, c.shift);
        EXPECT_EQ(bold->Value(), c.value) << c.shift;
        EXPECT_EQ(box.SelBold(), c.value == 1) << c.shift;
    }
}

TEST_F(PaneElementEventsTest, DropsOnTheRecordViewsReachTheRecordsListDrop)
{
    Model().RecordNow.ID = id_;
    struct Case {
        const char* where;
        ui::Control* target;
        const char* source;
    };
    const Case cases[] = {
        {"record bar", &w->RecordBarPic, ""},      {"record information", &w->RecInfoLab, ""},
        {"form canvas", &w->Pane.MainPic, ""},     {"label", &w->Pane.SomeLabel(C(kLabel)), ""},
        {"record list", &w->MainGrid, "mainlist"},
    };
    // The text goes on to the import of the text parsers, for the current record.
    const RecordDropHooks before = RecordDropCalls();
    RecordDropHooks spy = before;
    QStringList handed;
    spy.ParseTextAuto = [&](const QString& text, RecordData& record) {
        handed << text + QLatin1Char(' ') + QString::number(record.ID);
        return true;
    };
    InstallRecordDropCalls(spy);
    for (const Case& c : cases) {
        c.target->SetVisible(true);
        handed.clear();
        uitest::DropText(*c.target, QStringLiteral("some words"), 30, 30);
        EXPECT_EQ(handed, QStringList{QStringLiteral("some words ") + QString::number(id_)})
            << c.where << " (" << c.source << ")";
    }
    InstallRecordDropCalls(before);
}

// The record information text acts as the empty pane: a press ends the editing and writes
// the changed record.
TEST_F(PaneElementEventsTest, PressOnTheRecordInformationCommitsTheRecord)
{
    uitest::Type(w->Pane.SomeText(C(kText)), QStringLiteral("Bea"));
    w->RecInfoLab.SetVisible(true);
    uitest::MouseDown(w->RecInfoLab, ui::vbLeftButton, 0, 15, 15);
    RecordData back;
    ResetRecordStore();
    neLoadZqRec(id_, back, true, false);
    EXPECT_EQ(zqGetData(back, kText), QStringLiteral("AnnBea"));
}

// The refresh label shows the current record again as it is stored; showing a record hides
// the label.
TEST_F(PaneElementEventsTest, RefreshLabelShowsTheStoredRecordAgain)
{
    ui::TextBox& name = w->Pane.SomeText(C(kText));
    {
        InternalChangeScope quiet;
        name.SetText(QStringLiteral("stale"));
    }
    w->RecordBarPic.Move(0, 0, 6000, 300);
    w->RecordBarPic.SetVisible(true);
    w->RecRefreshLab.SetCaption(GetText(3041, 0));
    w->RecRefreshLab.Move(3000, 30, 1200, 240);
    w->RecRefreshLab.SetVisible(true);
    uitest::Click(w->RecRefreshLab);
    EXPECT_EQ(name.Text(), QStringLiteral("Ann"));
    EXPECT_FALSE(w->RecRefreshLab.Visible());
}

// The pane's right press opens the record menu itself, for the one record shown.
TEST_F(PaneElementEventsTest, RightPressOnThePaneOpensTheRecordMenu)
{
    Product().EngineAbilities[9] = 1;
    Logins().GroupAbilities[9] = 1;
    uitest::PopupAnswers popups({{QString(), 0}});
    uitest::MouseDown(w->Pane.MainPic, ui::vbRightButton, 0, 7000, 4500);
    EXPECT_EQ(QStringList(popups.Shown().begin(), popups.Shown().end()), QStringList{"mnuRecord"});
    EXPECT_EQ(w->mnuRecord.Tag(), QString());
}

// Polled ten times a second, the missing scanner is not reported on every tick.
TEST_F(PaneElementEventsTest, TheScannerIsPolledWithoutALineEachTick)
{
    EXPECT_EQ(w->scanTimer.Interval(), 100);
    for (int i = 0; i < 3; ++i)
        w->scanTimer.Timer();
    EXPECT_LE(Reached().count(QStringLiteral("PollScanner")), 1);
}

}  // namespace

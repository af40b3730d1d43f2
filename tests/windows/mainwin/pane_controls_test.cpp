#include "windows/records/record_show_fixture.h"

#include "engine/database/work_mode_state.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/pane_control_events.h"
#include "windows/mainwin/record_pane_events.h"
#include "platform/uitest/ui_driver.h"

using namespace recordtest;

namespace {

class PaneControlsTest : public RecordShowTest {
protected:
    void SetUp() override
    {
        RecordShowTest::SetUp();
        ResetRecordPaneHooks();
        ResetPaneControlHooks();
        ResetScriptResultBox();
        ResetWorkModeState();
        RecordPaneCalls().PopUpRecordMenu = [this] { ++recordMenus; };
        PaneControlCalls().PopUpFolderMenu = [this](MainForm&) { ++folderMenus; };
        PaneControlCalls().FolderZoneCommand = [this](const QString& zone) { commands << zone; };
        w = &MainWindow();
        w->Show();
        uitest::Pump();
    }
    void TearDown() override
    {
        DiscardMainWindow();
        ResetPaneControlHooks();
        ResetRecordPaneHooks();
        ResetScriptResultBox();
        ResetWorkModeState();
        Model().RecordNow = RecordData();
        RecordShowTest::TearDown();
    }
    MainForm* w = nullptr;
    int recordMenus = 0;
    int folderMenus = 0;
    QStringList commands;
};

TEST_F(PaneControlsTest, EachPictureMenuItemLeavesItsWordInTheMenuTag)
{
    struct Case {
        ui::Menu* item;
        QString word;
    };
    const Case cases[] = {{&w->mnuPicChange, "change"},  {&w->mnuPicScan, "scan"}, {&w->mnuPicClip, "clip"},
                          {&w->mnuPicClipTo, "clip_to"}, {&w->mnuPicEdit, "edit"}, {&w->mnuPicDelete, "del"},
                          {&w->mnuPicFullsize, "show"}};
    for (const Case& c : cases) {
        w->mnPic.SetTag(QString());
        uitest::Click(*c.item);
        EXPECT_EQ(w->mnPic.Tag(), c.word) << c.item->Name().toStdString();
    }
}

// The title line is 20 pixels high; the name zone ends 25 pixels plus the drawn name's width
// from the left.
TEST_F(PaneControlsTest, FolderInfoZonesFollowTheTitleLine)
{
    struct Case {
        double x, y;
        QString zone;
    };
    const Case cases[] = {{0, 0, "ico"},      {299, 299, "ico"},  {300, 0, "name"},
                          {974, 100, "name"}, {975, 100, "col"},  {5000, 0, "col"},
                          {0, 300, "info"},   {974, 300, "info"}, {5000, 2000, "info"}};
    for (const Case& c : cases)
        EXPECT_EQ(FolderInfoZone(c.x, c.y, 15, 15, 600), c.zone) << c.x << "," << c.y;
}

TEST_F(PaneControlsTest, ReleaseOnTheFolderPaneNamesItsZoneAndOnlyTheRightButtonOpensTheMenu)
{
    ScriptResultBox().RootNameWidth = 600;
    struct Case {
        int button;
        double x, y;
        QString zone;
        int menus;
    };
    const Case cases[] = {
        {1, 10, 10, "ico", 0}, {2, 400, 10, "name", 1}, {1, 2000, 10, "col", 0}, {2, 10, 300, "info", 1}};
    for (const Case& c : cases) {
        folderMenus = 0;
        RootInfPicMouseUp(*w, c.button, c.x, c.y);
        EXPECT_EQ(w->RootInfPic.Tag(), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(folderMenus, c.menus) << c.button;
    }
}

TEST_F(PaneControlsTest, DoubleClickOnAZoneRunsItsFolderCommandOnlyWithTheGroupRight)
{
    struct Case {
        QString zone;
        bool allowed;
        QStringList ran;
    };
    const Case cases[] = {{"ico", true, {"ico"}},   {"name", true, {"name"}}, {"col", true, {"col"}},
                          {"info", true, {"info"}}, {"col", false, {}},       {"name", false, {}}};
    for (const Case& c : cases) {
        commands.clear();
        WorkMode().FolderEditAllowed = c.allowed;
        w->RootInfPic.SetTag(c.zone);
        RootInfPicDblClick(*w);
        EXPECT_EQ(commands, c.ran) << c.zone.toStdString() << " " << c.allowed;
    }
}

TEST_F(PaneControlsTest, RightPressOnALabelOpensTheRecordMenuAsTheCanvasDoes)
{
    ui::Label& label = w->Pane.SomeLabel.Load(1);
    label.Move(600, 450, 1500, 300);
    label.SetVisible(true);
    Model().RecordNow.ID = 12;
    for (const int button : {1, 2}) {
        recordMenus = 0;
        uitest::MouseDown(label, button, 0, 30, 15);
        const int onLabel = recordMenus;
        recordMenus = 0;
        uitest::MouseDown(w->Pane.MainPic, button, 0, 630, 465);
        EXPECT_EQ(onLabel, recordMenus) << button;
        EXPECT_EQ(onLabel, button == 2 ? 1 : 0);
    }
}

TEST_F(PaneControlsTest, LabelPressReachesTheCanvasAtTheSamePlace)
{
    ui::Label& label = w->Pane.SomeLabel.Load(1);
    label.Move(600, 450, 1500, 300);
    label.SetVisible(true);
    double gotX = -1, gotY = -1;
    int gotButton = 0, gotShift = -1, clicks = 0;
    w->Pane.MainPic.MouseDown = [&](int button, int shift, double x, double y) {
        gotButton = button, gotShift = shift, gotX = x, gotY = y;
    };
    w->Pane.MainPic.Click = [&] { ++clicks; };
    LabelMouseDown(*w, 1, 2, 1, 30, 15);
    EXPECT_EQ(gotButton, 2);
    EXPECT_EQ(gotShift, 1);
    EXPECT_DOUBLE_EQ(gotX, 630);
    EXPECT_DOUBLE_EQ(gotY, 465);
    LabelClick(*w, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(PaneControlsTest, ScriptResultsAreStoredWithoutTheirPrefixFromIndexZeroOn)
{
    struct Case {
        int32_t start;
        QString text;
        QStringList results;
        int32_t next;
    };
    const Case cases[] = {{-1, "abcdHello", {}, 0},
                          {0, "abcdHello", {"Hello"}, 1},
                          {2, "1234x", {"", "", "x"}, 3},
                          {0, "abc", {""}, 1}};
    for (const Case& c : cases) {
        w->VBScriptResultText.SetText(QString());  // a change of its own, before the box is reset
        ResetScriptResultBox();
        ScriptResultBox().ScriptResultIndex = c.start;
        w->VBScriptResultText.SetText(c.text);
        EXPECT_EQ(ScriptResultBox().ScriptResults, c.results) << c.start;
        EXPECT_EQ(ScriptResultBox().ScriptResultIndex, c.next) << c.start;
    }
}

TEST_F(PaneControlsTest, ReportPictureOpensTheReportMenuOnlyWhenItIsVisible)
{
    int reportMenus = 0;
    PaneControlCalls().PopUpReportMenu = [&](MainForm&) { ++reportMenus; };
    for (const bool visible : {false, true}) {
        reportMenus = 0;
        w->mnuREp.SetVisible(visible);
        ReportPicClick(*w);
        EXPECT_EQ(reportMenus, visible ? 1 : 0);
    }
}

}  // namespace

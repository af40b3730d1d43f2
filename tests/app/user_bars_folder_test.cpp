#include "folder_view_fixture.h"
#include "windows/mainwin/user_bars_helpers.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "engine/model/toolbar_def.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/user_button_bars.h"

namespace {

constexpr double kPx = 15;

// The database's bar and a folder's own bar, from the stored database through the start
// and the folder view to the actions their buttons run.
TEST_F(FolderViewTest, TheDatabaseBarAndAFoldersBarRunTheirButtons)
{
    const QString path = MakeFolderDatabase([this] {
        Model().DatabaseNow.Toolbar = MakeBar({{'b', "Everywhere", 66 + 2048}});
        SetFolderParams(
            folders["Customers"],
            {{"root_toolbar_show", "1"},
             {"root_toolbar", ToolbarToText(MakeBar({{'b', "Here", 67 + 2048}})).toUtf8().constData()}});
    });
    ASSERT_TRUE(Start(path));
    QStringList pressed;
    ASSERT_TRUE(LoadActionCatalogueText("catalogue\r\n***\r\n0,b,help,press,\"SCR: Press\",0\r\n"));
    ActionArms() = {{QStringLiteral("press"), [&pressed](ArmCall& call) { pressed << call.Pars[0]; }}};
    MainForm& w = MainWindow();
    // The test gives the ticks itself: a real tick between the presses below would find no
    // pointer over the bar (offscreen has none) and clear the hover the press relies on.
    w.ksTimer.SetEnabled(false);
    EXPECT_EQ(w.ubPic(0).Height(), 35 * kPx) << "drawn when the database was opened";
    EXPECT_EQ(Toolbars()[0].Buttons[0].Caption, "Everywhere");

    ASSERT_TRUE(ClickFolder(QStringLiteral("Empty")));
    EXPECT_FALSE(RootView().RootToolbarShown);
    uitest::PressKey(w, 67, ui::vbCtrlMask);
    ksTimer_Timer();
    EXPECT_TRUE(pressed.isEmpty()) << "the folder shows no bar";

    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ASSERT_TRUE(RootView().RootToolbarShown);
    EXPECT_TRUE(w.ubPic(1).Visible());
    EXPECT_EQ(UserButtonBars().ButtonLayout[1].LaidOut, 1);
    const ButtonSlot& here = UserButtonBars().ButtonLayout[1].Slots[0];
    uitest::MouseMove(w.ubPic(1), 0, 0, here.Left + 3 * kPx, 8 * kPx);
    uitest::MouseDown(w.ubPic(1), 1, 0, here.Left + 3 * kPx, 8 * kPx);
    uitest::MouseUp(w.ubPic(1), 1, 0, here.Left + 3 * kPx, 8 * kPx);
    EXPECT_EQ(pressed, QStringList{"Here"});
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("user_bars_folder")).isEmpty());

    pressed.clear();
    for (int key : {66, 67}) {
        uitest::PressKey(w, key, ui::vbCtrlMask);
        ksTimer_Timer();
    }
    EXPECT_EQ(pressed, (QStringList{"Everywhere", "Here"}));
}

}  // namespace

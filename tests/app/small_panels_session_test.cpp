// The main window's small panels as a user meets them on the demo database: a script's
// review pause waits for OK or "Not OK" while the panel can be dragged aside, and ends when
// the database closes; a press on the bare window drags the program's two picture files out.
#include "user_session.h"

#include "actions/view_arm_hooks.h"
#include "windows/mainwin/small_panels.h"

#include <QMimeData>
#include <QUrl>

namespace {

class SmallPanelsSession : public UserSession {
protected:
    void TearDown() override
    {
        ui::SetDragPerformer(nullptr);
        UserSession::TearDown();
    }
    // The pause of a script, with what the user does while it waits.
    static QString PauseWhile(const QString& text, std::function<void(MainForm&)> user)
    {
        uitest::Later(
            [user] {
                MainForm& w = MainWindow();
                if (!w.ReviewPausePic.Visible()) {
                    ADD_FAILURE() << "the panel is not shown";
                    ReviewPauseButtClick(0);
                    return;
                }
                user(w);
            },
            60);
        return ViewArmCalls().ReviewPause(text);
    }
};

TEST_F(SmallPanelsSession, TheReviewPauseWaitsForTheLastButtonPressed)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    MainForm& w = MainWindow();
    EXPECT_FALSE(w.ReviewPausePic.Visible());
    struct Case {
        const char* what;
        std::vector<int> presses;
        const char* answer;
    } cases[] = {
        {"OK", {0}, "0"},
        {"Not OK", {1}, "1"},
        {"OK, then Not OK", {0, 1}, "1"},
        {"Not OK, then OK", {1, 0}, "0"},
    };
    for (const Case& c : cases) {
        const QString answer = PauseWhile(QStringLiteral("Are the totals right?"), [&](MainForm& f) {
            EXPECT_EQ(f.ReviewPauseLab.Caption(), "Are the totals right?") << c.what;
            EXPECT_EQ(f.ReviewPausePic.Tag(), QString()) << c.what;
            for (int i : c.presses)
                uitest::Click(f.ReviewPauseButt(i));
        });
        EXPECT_EQ(answer, c.answer) << c.what;
        EXPECT_FALSE(w.ReviewPausePic.Visible()) << c.what;
    }
    // A press on anything but the two buttons answers nothing.
    const QString answer = PauseWhile(QStringLiteral("Once more"), [](MainForm& f) {
        ReviewPauseButtClick(2);
        uitest::Pump();
        EXPECT_TRUE(f.ReviewPausePic.Visible());
        EXPECT_EQ(f.ReviewPausePic.Tag(), QString());
        uitest::Click(f.ReviewPauseButt(0));
    });
    EXPECT_EQ(answer, "0");
    EXPECT_TRUE(messages.empty());
}

TEST_F(SmallPanelsSession, ThePausePanelIsPlacedOnceAndDraggedOnlyWithTheLeftButton)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    MainForm& w = MainWindow();
    ui::PictureBox& panel = w.ReviewPausePic;
    double placedLeft = 0, placedTop = 0;
    PauseWhile(QStringLiteral("Check the invoice of Ann before it is sent."), [&](MainForm& f) {
        placedLeft = panel.Left();
        placedTop = panel.Top();
        EXPECT_EQ(placedLeft, 100);
        EXPECT_EQ(placedTop, f.ScaleHeight() - panel.Height() - 900);
        uitest::Capture(f, QStringLiteral("review_pause_panel"));
        // The right button does not move it.
        uitest::MouseDown(panel, ui::vbRightButton, 0, 300, 60);
        uitest::MouseMove(panel, ui::vbRightButton, 0, 900, 360);
        uitest::MouseUp(panel, ui::vbRightButton, 0, 900, 360);
        EXPECT_EQ(panel.Left(), placedLeft);
        EXPECT_EQ(panel.Top(), placedTop);
        // The left button takes it by where it was pressed.
        uitest::MouseDown(panel, ui::vbLeftButton, 0, 300, 60);
        uitest::MouseMove(panel, ui::vbLeftButton, 0, 900, 360);
        uitest::MouseUp(panel, ui::vbLeftButton, 0, 900, 360);
        uitest::Click(f.ReviewPauseButt(1));
    });
    const double movedLeft = panel.Left(), movedTop = panel.Top();
    EXPECT_NEAR(movedLeft, placedLeft + 600, 15);
    EXPECT_NEAR(movedTop, placedTop + 300, 15);
    // Answered once, the panel comes back where the user left it.
    PauseWhile(QStringLiteral("And now?"), [&](MainForm& f) {
        EXPECT_EQ(panel.Left(), movedLeft);
        EXPECT_EQ(panel.Top(), movedTop);
        uitest::Click(f.ReviewPauseButt(0));
    });
}

TEST_F(SmallPanelsSession, APauseEndsUnansweredWhenTheDatabaseCloses)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    const QString answer =
        PauseWhile(QStringLiteral("Waiting"), [](MainForm& f) { uitest::Click(f.mnuQuit(1)); });
    EXPECT_EQ(answer, QString());
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(MainWindow().ReviewPausePic.Visible());
    // With no database there is nothing to pause for.
    EXPECT_EQ(ViewArmCalls().ReviewPause(QStringLiteral("Nothing open")), QString());
}

TEST_F(SmallPanelsSession, APressOnTheBareWindowDragsTheProgramsTwoPictureFiles)
{
    ASSERT_TRUE(Start(CopyDelivered(QStringLiteral("demo.zym"))));
    QList<QUrl> dragged;
    int allowed = -1;
    ui::SetDragPerformer([&](const QMimeData& data, int effects) {
        dragged = data.urls();
        allowed = effects;
        return ui::vbDropEffectCopy;
    });
    MainForm& w = MainWindow();
    // With the database closed the window is bare: a spot that no pane or bar covers.
    uitest::Click(w.mnuQuit(1));
    uitest::Pump();
    QPoint bare(-1, -1);
    QWidget* client = w.ClientWidget();
    for (int y = client->height() - 1; y >= 0 && bare.x() < 0; y -= 3)
        for (int x = client->width() - 1; x >= 0 && bare.x() < 0; x -= 3)
            if (!client->childAt(x, y))
                bare = QPoint(x, y);
    ASSERT_GE(bare.x(), 0) << "the window has no bare spot";
    uitest::MouseDown(w, ui::vbLeftButton, 0, bare.x() * 15.0, bare.y() * 15.0);
    uitest::MouseUp(w, ui::vbLeftButton, 0, bare.x() * 15.0, bare.y() * 15.0);
    uitest::Pump();
    ASSERT_EQ(dragged.size(), 2);
    EXPECT_EQ(dragged[0].toLocalFile(), Globals().AppPath + "RemoteImagen.bmp");
    EXPECT_EQ(dragged[1].toLocalFile(), Globals().AppPath + "RemoteImagen2.bmp");
    EXPECT_EQ(allowed, ui::vbDropEffectCopy);
}

}  // namespace

/*
 * Turns the wheel over a hooked pane and hooks browser views in their required order, reading the
 * results from the scroll bar and the widgets. Wheel events go straight to the pane's widget, so
 * the hook's callback has run by the time the value is read. Hooks are kept outside the fixture,
 * which is why TearDown releases them.
 */
#include "windows/common/message_hooks.h"

#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class MessageHooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar_.SetMin(0);
        bar_.SetMax(10);
    }
    void TearDown() override
    {
        // Runs also when the test unhooked the pane itself or never hooked it.
        UnhookWindow(pane_);
        RestoreBrowserWindows();
    }
    void Wheel(int delta)
    {
        QWidget* w = pane_.Widget();
        const QPointF at(2, 2);
        QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w, &e);
    }

    ui::Window window_{QStringLiteral("WheelHost")};
    ui::PictureBox pane_{&window_, QStringLiteral("BackPic")};
    ui::VScrollBar bar_{&window_, QStringLiteral("VScroll1")};
};

// One notch is 120 and moves the bar by 3 against its sign: 5 with -120 gives 8. Results stay
// within 0 to 10, so 9 with -120 stops at 10 instead of 12.
TEST_F(MessageHooksTest, TheWheelMovesTheBarOfThePaneItTurnsOver)
{
    HookWindow(pane_, [this](int delta) { ScrollByWheel(bar_, delta); });
    struct Case {
        int start, delta, expected;
    } cases[] = {
        {5, -120, 8},                 // towards the user: three steps down the view
        {5, 120, 2},  {9, -120, 10},  // stops at the end
        {0, 120, 0},  {5, -240, 10},
    };
    for (const Case& c : cases) {
        bar_.SetValue(c.start);
        Wheel(c.delta);
        EXPECT_EQ(bar_.Value(), c.expected) << c.start << " " << c.delta;
    }
    UnhookWindow(pane_);
    bar_.SetValue(5);
    Wheel(-120);
    EXPECT_EQ(bar_.Value(), 5);
}

TEST_F(MessageHooksTest, TheTreeBrowserIsHookedOnlyAfterTheFolderView)
{
    ui::WebView root(&window_, QStringLiteral("RootWB"));
    ui::WebView tree(&window_, QStringLiteral("TreeWB"));
    // Slot 1 is refused while slot 0 is empty; the same call works once root is hooked.
    HookBrowserWindow(1, tree);
    EXPECT_FALSE(BrowserHooked(1));
    HookBrowserWindow(0, root);
    HookBrowserWindow(1, tree);
    EXPECT_TRUE(BrowserHooked(0));
    EXPECT_TRUE(BrowserHooked(1));
    EXPECT_EQ(root.Widget()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(root.Tag(), QString::number(root.hWnd()));
    // Must come before root and tree leave scope, as TearDown runs after they are gone.
    RestoreBrowserWindows();
    EXPECT_FALSE(BrowserHooked(0));
    EXPECT_EQ(root.Widget()->contextMenuPolicy(), Qt::DefaultContextMenu);
}

}  // namespace

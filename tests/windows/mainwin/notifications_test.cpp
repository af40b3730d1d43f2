// The notification queue and its panel on the main window: what the panel, its buttons and
// the status bar's counter show as notifications arrive and the user reads them.
#include "main_window_fixture.h"

#include "windows/mainwin/notifications.h"

namespace {

class NotificationsTest : public MainWindowTest {
public:
    MainForm& w() { return MainWindow(); }
    bool PanelShown() { return w().NotifyPic.Visible(); }
    QString Counter() { return w().StatusLab(2).Caption(); }
    bool CounterBold() { return w().StatusLab(2).Font().bold(); }
    QString Shown() { return w().NotifyText.Text(); }
    void Notify(const QString& text, const QString& link = QStringLiteral("More"))
    {
        ShowNotification(text, QStringLiteral("netmsg"), link, QString(), true);
    }
};

TEST_F(NotificationsTest, ThePanelAndTheCounterFollowTheQueue)
{
    const QString unread = GetText(4905, 0) + QLatin1Char(' ');
    struct Step {
        const char* what;
        std::function<void(NotificationsTest&)> act;
        bool panel;
        const char* shownText;  // the end of the panel's text
        QString counter;
        bool bold;
        bool allButtons;
    };
    const std::vector<Step> steps = {
        {"the first opens the panel, the counter plain", [](NotificationsTest& t) { t.Notify("first"); },
         true, "first", unread + "1", false, false},
        {"a second while the first is unread: the first stays",
         [](NotificationsTest& t) { t.Notify("second"); }, true, "first", unread + "2", false, true},
        {"closing leaves the other unread, the counter bold", [](NotificationsTest&) { NotifyLab_Click(2); },
         false, "first", unread + "1", true, false},
        {"clicking the bold counter shows the unread one", [](NotificationsTest&) { StatusLab_Click(2); },
         true, "second", unread + "1", false, false},
        {"marking all read and closing", [](NotificationsTest&) { NotifyLab_Click(1); }, false, "second",
         GetText(4905, 1), false, false},
        {"the counter not bold does nothing", [](NotificationsTest&) { StatusLab_Click(2); }, false, "second",
         GetText(4905, 1), false, false},
        {"one arriving while the panel is hidden is the one shown",
         [](NotificationsTest& t) { t.Notify("third"); }, true, "third", unread + "1", false, false},
    };
    for (const Step& s : steps) {
        s.act(*this);
        EXPECT_EQ(PanelShown(), s.panel) << s.what;
        EXPECT_TRUE(Shown().endsWith(QStringLiteral(": ") + QLatin1String(s.shownText)))
            << s.what << ": " << Shown().toStdString();
        EXPECT_EQ(Counter(), s.counter) << s.what;
        EXPECT_EQ(CounterBold(), s.bold) << s.what;
        EXPECT_EQ(w().NotifyLab(1).Visible(), s.allButtons) << s.what;
        EXPECT_EQ(w().NotifyLab(3).Visible(), s.allButtons) << s.what;
    }
}

TEST_F(NotificationsTest, TheHiddenPanelsTitleIsDrawnWhenThePanelShows)
{
    ui::PictureBox& panel = w().NotifyPic;
    ASSERT_FALSE(PanelShown());
    Notify("first");
    ASSERT_TRUE(PanelShown());
    // The title's dark text on the panel's grey, in its first line.
    const QImage image = panel.Image().convertToFormat(QImage::Format_RGB32);
    const QRgb grey = qRgb(240, 240, 240);
    int dark = 0;
    for (int y = 3; y < 20 && y < image.height(); ++y)
        for (int x = 5; x < 120 && x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), grey);
    EXPECT_GT(dark, 0);
}

TEST_F(NotificationsTest, TitleCountsTheUnreadAndShowNextStepsToTheNextUnread)
{
    Notify("one");
    EXPECT_EQ(ComputeNotifyPanel(Notifications(), true).Title, GetText(4900, 0));
    Notify("two");
    Notify("three");
    EXPECT_EQ(ComputeNotifyPanel(Notifications(), true).Title, GetText(4900, 1) + QStringLiteral(" 3"));
    NotifyLab_Click(3);
    EXPECT_TRUE(Shown().endsWith(QStringLiteral(": two")));
    NotifyLab_Click(3);
    EXPECT_TRUE(Shown().endsWith(QStringLiteral(": three")));
    EXPECT_EQ(UnreadNotificationCount(), 1);
}

TEST_F(NotificationsTest, AnEmptyLinkTextHidesTheLink)
{
    Notify("with a link", QStringLiteral("Open"));
    EXPECT_TRUE(w().NotifyLab(0).Visible());
    EXPECT_EQ(w().NotifyLab(0).Caption(), QStringLiteral("Open"));
    NotifyLab_Click(2);
    Notify("without", QString());
    EXPECT_FALSE(w().NotifyLab(0).Visible());
}

TEST_F(NotificationsTest, AllOfManyStayInTheirOrder)
{
    for (int i = 0; i < 150; ++i)
        Notify(QString::number(i));
    const NotificationState& s = Notifications();
    ASSERT_EQ(s.NotificationCount, 150);
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(s.Notifications[static_cast<size_t>(i)].Text, QString::number(i));
    EXPECT_GE(s.Notifications.size(), 151u);
}

TEST_F(NotificationsTest, ReportedErrorsBecomeNotificationsOnceAndNotifyEventsNever)
{
    EventHooks().ShowNotification = ShowNotification;
    ReportEvent(QStringLiteral("disk full"), QStringLiteral("error"));
    ASSERT_EQ(Notifications().NotificationCount, 1);
    const NotifyEntry& e = Notifications().Notifications[0];
    EXPECT_EQ(e.Kind, QStringLiteral("log"));
    EXPECT_EQ(e.LinkText, GetText(4920, 0));
    EXPECT_EQ(EventCount(QStringLiteral("notify")), 0);  // reported already, as an error
    ShowNotification(QStringLiteral("from a script"), QStringLiteral("script"), QString(), QString(), false);
    EXPECT_EQ(EventCount(QStringLiteral("notify")), 1);
    EXPECT_EQ(Notifications().NotificationCount, 2);
}

}  // namespace

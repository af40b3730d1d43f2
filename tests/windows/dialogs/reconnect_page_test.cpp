// The reconnect prompt's countdown with a stand-in for the connection: the first attempt after
// 19 ticks, retries after 15, reconnect now, cancel (also during an attempt), a success
// closing the prompt, and the last connection's settings used again for every attempt.
#include "record_db_window_fixture.h"
#include "prepared_options.h"

#include "common/param_string.h"
#include "windows/dialogs/wizard/reconnect_page.h"
#include "net/sharing.h"
#include "platform/uitest/ui_driver.h"

#include <functional>

namespace {

struct Attempt {
    QString host;
    int32_t port;
    QString user;
    QString password;
};

class ReconnectPageTest : public RecordDbWindowTest {
protected:
    void SetUp() override
    {
        RecordDbWindowTest::SetUp();
        QString pars;
        SetPar(pars, QStringLiteral("port"), QStringLiteral("4021"));
        SetPar(pars, QStringLiteral("address"), QStringLiteral("10.0.0.7"));
        SetPar(pars, QStringLiteral("login"), QStringLiteral("ann"));
        SetPar(pars, QStringLiteral("pass"), QStringLiteral("s3cret"));
        NetSession().ReconnectParams = pars;
        Model().NetMode = kNetStandAlone;
        ReconnectConnector() = [this](const QString& host, int32_t port, const QString& user,
                                      const QString& password) {
            attempts.push_back({host, port, user, password});
            // As the network layer does: a new connection starts from empty settings.
            NetSession() = NetSessionState();
            if (during)
                during();
            if (succeed)
                Model().NetMode = kNetClient;
            return succeed;
        };
    }
    void TearDown() override
    {
        ResetReconnectConnector();
        ResetNetSession();
        Model().NetMode = kNetStandAlone;
        RecordDbWindowTest::TearDown();
    }
    static QString Status(OptionsForm& f) { return f.Reconnect().ReconnectLab3.Caption(); }
    static QString Count(OptionsForm& f) { return f.Reconnect().ReconnectTimer.Tag(); }
    static void Tick(OptionsForm& f, int times)
    {
        for (int i = 0; i < times; ++i)
            ReconnectTimerTick(f);
    }

    std::vector<Attempt> attempts;
    bool succeed = false;
    std::function<void()> during;
};

TEST_F(ReconnectPageTest, TheCountdownTriesAfterNineteenSecondsAndThenEveryFifteen)
{
    OptionsForm* f = PreparedOptions(19);
    ReconnectPage& p = f->Reconnect();
    EXPECT_TRUE(p.ReconnectFrame.Visible());
    EXPECT_TRUE(p.ReconnectTimer.Enabled());
    EXPECT_EQ(p.ReconnectTimer.Interval(), 1000);
    EXPECT_EQ(p.ReconnectLab0.Caption(), QStringLiteral("The connection to the server 10.0.0.7 was lost."));
    const struct {
        int ticks;
        const char* status;
        const char* count;
        size_t attempts;
    } steps[] = {
        {0, "Next attempt in seconds: 19", "19", 0}, {17, "Next attempt in seconds: 2", "2", 0},
        {1, "Next attempt in seconds: 1", "1", 0},   {1, "The attempt failed.", "15", 1},
        {14, "Next attempt in seconds: 1", "1", 1},  {1, "The attempt failed.", "15", 2},
    };
    for (const auto& s : steps) {
        Tick(*f, s.ticks);
        EXPECT_EQ(Status(*f), QString::fromLatin1(s.status));
        EXPECT_EQ(Count(*f), QString::fromLatin1(s.count));
        EXPECT_EQ(attempts.size(), s.attempts);
    }
    // The failed attempt emptied the network layer's copy; the prompt kept its own.
    ASSERT_EQ(attempts.size(), 2u);
    for (const Attempt& a : attempts) {
        EXPECT_EQ(a.host, QStringLiteral("10.0.0.7"));
        EXPECT_EQ(a.port, 4021);
        EXPECT_EQ(a.user, QStringLiteral("ann"));
        EXPECT_EQ(a.password, QStringLiteral("s3cret"));
    }
    for (ui::Label* label : {&p.ReconnectLab0, &p.ReconnectLab2, &p.ReconnectLab3})
        EXPECT_FALSE(label->Caption().contains(QStringLiteral("s3cret")));
    ReleaseOptionsForm(f);
}

TEST_F(ReconnectPageTest, TheButtonsAndTheOutcomesOfAnAttempt)
{
    const struct {
        const char* name;
        bool succeed;
        int button;        // clicked after two ticks
        int duringButton;  // clicked while the attempt runs, -1 none
        size_t attempts;
        const char* count;  // after the click and 40 more ticks
        bool stopped;
    } cases[] = {
        {"reconnect now, failing", false, 1, -1, 1, "15", false},
        {"reconnect now, connected", true, 1, -1, 1, "", true},
        {"cancel", false, 0, -1, 0, "", true},
        {"cancel during the attempt", false, 1, 0, 1, "", true},
        {"reconnect now during the attempt", false, 1, 1, 1, "15", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        attempts.clear();
        succeed = c.succeed;
        Model().NetMode = kNetStandAlone;
        OptionsForm* f = PreparedOptions(19);
        f->Show();
        uitest::Pump();
        during = nullptr;
        if (c.duringButton >= 0)
            during = [f, &c] {
                uitest::Click(c.duringButton == 0 ? f->Reconnect().ReconnectButt0
                                                  : f->Reconnect().ReconnectButt1);
            };
        Tick(*f, 2);
        uitest::Click(c.button == 0 ? f->Reconnect().ReconnectButt0 : f->Reconnect().ReconnectButt1);
        EXPECT_EQ(attempts.size(), c.attempts);
        EXPECT_EQ(Count(*f), QString::fromLatin1(c.count));
        EXPECT_EQ(f->Reconnect().Stopped, c.stopped);
        EXPECT_EQ(f->Visible(), !c.stopped);
        if (c.stopped) {
            Tick(*f, 40);
            EXPECT_EQ(attempts.size(), c.attempts);
            EXPECT_FALSE(f->Reconnect().ReconnectTimer.Enabled());
        }
        f->Hide();
        ReleaseOptionsForm(f);
    }
}

TEST_F(ReconnectPageTest, WithoutSavedSettingsItKeepsTryingWithEmptyValues)
{
    ResetNetSession();
    OptionsForm* f = PreparedOptions(19);
    EXPECT_EQ(f->Reconnect().ReconnectLab0.Caption(),
              QStringLiteral("The connection to the server  was lost."));
    Tick(*f, 19 + 15 + 15);
    ASSERT_EQ(attempts.size(), 3u);
    EXPECT_EQ(attempts[2].host, QString());
    EXPECT_EQ(attempts[2].port, 0);
    EXPECT_EQ(Count(*f), QStringLiteral("15"));
    ReleaseOptionsForm(f);
}

TEST_F(ReconnectPageTest, AnotherModeOfTheSameDialogRunsNoCountdown)
{
    OptionsForm* f = PreparedOptions(19);
    uitest::Click(f->CancelButt);
    EXPECT_TRUE(f->Reconnect().Stopped);
    ReleaseOptionsForm(f);
    f = PreparedOptions(17);
    EXPECT_FALSE(f->Reconnect().ReconnectFrame.Visible());
    EXPECT_EQ(Count(*f), QString());
    Tick(*f, 30);
    EXPECT_TRUE(attempts.empty());
    ReleaseOptionsForm(f);
}

}  // namespace

#include "startup_fixture.h"

#include "common/system_helpers.h"
#include "startup/monitor_report.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

namespace {
class CommandLine : public StartupFixture {};

TEST_F(CommandLine, SwitchesAndPath)
{
    struct Case {
        const char* line;
        const char* path;
        const char* user;
        int32_t port;
        bool share;
        int32_t monitor;
    } cases[] = {
        {"\"/data/my shop.zym\" -user:Ann Lee# -port:7000 -share ", "/data/my shop.zym", "Ann Lee", 7000,
         true, 0},
        // Switches go without regard to case, values are read in exact case.
        {"/a.zym -LOG -Share -NOSCRIPTS -USER:x#", "/a.zym  -USER:x#", "", 6420, false, 0},
        {"/a.zym -user:nobody", "/a.zym -user:nobody", "", 6420, false, 0},
        {"/a.zym -port:7000", "/a.zym -port:7000", "", 6420, false, 0},
        {"/a.zym -port:07000 x", "/a.zym -port:07000 x", "", 7000, false, 0},
        {"/a.zym -share", "/a.zym", "", 6420, false, 0},
        {"/a.zym -mon_id:5 -mon_hwnd:4242 -empty", "/a.zym -empty", "", 6420, false, 4242},
        // The same letters inside a path are part of it: a folder or file name keeps them.
        {"/a-log-share.zym", "/a-log-share.zym", "", 6420, false, 0},
        {"/home/me/my-logbook.zym -log", "/home/me/my-logbook.zym", "", 6420, false, 0},
        {"/tmp/x-LogAbc/club.zym", "/tmp/x-LogAbc/club.zym", "", 6420, false, 0},
        {"/d/my-shared.zym -share ", "/d/my-shared.zym", "", 6420, true, 0},
        {"/d/x-noscripts/y-test -test z.zym", "/d/x-noscripts/y-test z.zym", "", 6420, false, 0},
        {"-test -close -convert -noscripts", "", "", 6420, false, 0},
        // Flags without their blank at the end of the line stay, except these two.
        {"/a.zym -noscripts -test", "/a.zym -test", "", 6420, false, 0},
    };
    for (const Case& c : cases) {
        ParseCommandLine(QString::fromUtf8(c.line));
        const CommandLineState& v = CommandLineValues();
        EXPECT_EQ(v.CmdDatabasePath, QString::fromUtf8(c.path)) << c.line;
        EXPECT_EQ(v.CmdUser, QString::fromUtf8(c.user)) << c.line;
        EXPECT_EQ(v.CmdPort, c.port) << c.line;
        EXPECT_EQ(v.CmdShare, c.share) << c.line;
        EXPECT_EQ(v.MonitorHwnd, c.monitor) << c.line;
    }
    ParseCommandLine(QStringLiteral("\"/x.zym\" -log"));
    EXPECT_EQ(Globals().CommandLine, QStringLiteral("/x.zym -log"));
}

TEST_F(CommandLine, PasswordNeverStaysInTheLine)
{
    struct Case {
        const char* line;
        const char* password;
        const char* command;
        const char* path;
    } cases[] = {
        {"/a.zym -user:ann# -password:s3cret# -log", "s3cret", "/a.zym -user:ann#  -log", "/a.zym"},
        // Without its closing "#" the rest of the line goes, password and all.
        {"/a.zym -log -password:s3cret", "", "/a.zym -log ", "/a.zym"},
    };
    for (const Case& c : cases) {
        StartLog();
        ParseCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(CommandLineValues().CmdPassword, QString::fromUtf8(c.password));
        EXPECT_EQ(Globals().CommandLine, QString::fromUtf8(c.command)) << c.line;
        EXPECT_EQ(CommandLineValues().CmdDatabasePath, QString::fromUtf8(c.path)) << c.line;
        EXPECT_FALSE(Globals().CommandLine.contains(QStringLiteral("s3cret")));
        const QString log = LogFilePath();
        CloseLog();
        EXPECT_FALSE(ReadFile(log).contains("s3cret"));
    }
}

// A monitor as the server monitor would be: it listens and collects the reports.
class Monitor : public StartupFixture {
protected:
    QLocalServer server;
    QList<QByteArray> frames;
    void Listen(const QString& name)
    {
        QLocalServer::removeServer(name);
        ASSERT_TRUE(server.listen(name));
        QObject::connect(&server, &QLocalServer::newConnection, [this] {
            while (QLocalSocket* s = server.nextPendingConnection()) {
                auto* buffer = new QByteArray;
                QObject::connect(s, &QLocalSocket::readyRead, [s, buffer] { *buffer += s->readAll(); });
                QObject::connect(s, &QLocalSocket::disconnected, [this, s, buffer] {
                    *buffer += s->readAll();
                    frames << *buffer;
                    delete buffer;
                    s->deleteLater();
                });
            }
        });
    }
    void WaitFor(int count)
    {
        for (int i = 0; i < 200 && frames.size() < count; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    static int32_t Field(const QByteArray& frame, int at)
    {
        return qFromLittleEndian<qint32>(frame.constData() + at);
    }
};

TEST_F(Monitor, ReportsReachTheMonitorInOrder)
{
    const QString name = QStringLiteral("777") + QString::number(QCoreApplication::applicationPid() % 100000);
    Listen(name);
    ParseCommandLine(QStringLiteral("-mon_hwnd:") + name + QStringLiteral(" /a.zym"));
    EXPECT_EQ(MonitorSocketName(), name);
    // The send waits until the report is delivered, so the reports arrive in order.
    SendToMonitor(2, QString());
    WaitFor(1);
    SendToMonitor(3, QString());
    WaitFor(2);
    SendToMonitor(77, QStringLiteral("Ok"));
    WaitFor(3);
    ASSERT_EQ(frames.size(), 3);
    struct Case {
        int32_t code;
        int32_t size;
        QByteArray text;
    } cases[] = {{2, 1, QByteArray("\0", 1)}, {3, 1, QByteArray("\0", 1)}, {77, 3, QByteArray("Ok\0", 3)}};
    for (int i = 0; i < 3; ++i) {
        const QByteArray& f = frames[i];
        ASSERT_EQ(f.size(), 12 + cases[i].size);
        EXPECT_EQ(Field(f, 0), static_cast<int32_t>(QCoreApplication::applicationPid()));
        EXPECT_EQ(Field(f, 4), cases[i].code);
        EXPECT_EQ(Field(f, 8), cases[i].size);
        EXPECT_EQ(f.mid(12), cases[i].text);
    }
}

TEST_F(Monitor, NoMonitorNoReportAndLongTextsAreCut)
{
    ParseCommandLine(QStringLiteral("/a.zym"));
    EXPECT_EQ(MonitorSocketName(), QString());
    SendToMonitor(2, QString());  // nothing to connect to, returns at once
    // A monitor that is gone: the send returns without a word.
    ParseCommandLine(QStringLiteral("-mon_hwnd:99999991 x"));
    SendToMonitor(2, QString());
    EXPECT_TRUE(events.empty());

    const QString name = QStringLiteral("778") + QString::number(QCoreApplication::applicationPid() % 100000);
    Listen(name);
    ParseCommandLine(QStringLiteral("-mon_hwnd:") + name + QStringLiteral(" x"));
    SendToMonitor(5, QString(300, QLatin1Char('a')));
    WaitFor(1);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(Field(frames[0], 8), 255);
}
}  // namespace

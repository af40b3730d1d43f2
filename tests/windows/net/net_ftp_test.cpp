/*
 * Runs FTP uploads and deletions against a small server started on this machine. A test puts files
 * in a local folder or in the server's root, calls FTPUploadFiles or FTPDeleteFile, and looks at
 * the server's folder and the recorded log lines for the outcome. The fixture catches log and
 * progress through hooks. Tests are skipped where the server cannot be started. The time scale
 * shortens the waits and is global, so it is put back to 1 around each test.
 */
#include "windows/net/net_form.h"

#include "common/param_string.h"
#include "startup/event_report.h"
#include "startup/options_file.h"
#include "startup/startup_hooks.h"
#include "support/ftp_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class NetFtpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetOptions();
        // The hooks in force are copied and just the progress one is replaced.
        StartupHooks s = StartupCalls();
        s.ShowProgress = [this](const QString& value, const QString& text, bool) {
            progress_ << value + " " + text;
        };
        InstallStartupHooks(s);
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            // An event is kept as its kind in small letters, a colon and the text, as in "ftp:
            // Connecting". The tests compare with lines of this form.
            events_ << kind.toLower() + ": " + text;
        };
        SetFtpTimeScale(1.0);
    }
    void TearDown() override
    {
        SetFtpTimeScale(1.0);
        ResetStartupHooks();
        ResetEventReport();
        ResetOptions();
    }
    bool StartServer(bool tls = true, bool silent = false)
    {
        if (!server_.Start(tls, silent))
            return false;
        // The server's own certificate is named as the authority to check against, since no public
        // one has signed it.
        SetPar(OptionsModule().OptionsParams, "ftp_ca_file", server_.Cert());
        return true;
    }
    QString LocalFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = local_.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    QByteArray Remote(const QString& path) const
    {
        QFile f(server_.Root() + "/" + path);
        // The marker tells a file that is not there from one that arrived empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool Logged(const QString& line) const { return events_.contains(line); }
    int CountLogged(const QString& line) const { return static_cast<int>(events_.count(line)); }

    FtpServer server_;
    QTemporaryDir local_;
    QStringList events_;
    QStringList progress_;
};

TEST_F(NetFtpTest, UploadedFilesArriveInTheFolderOfTheAddressOverOneLogin)
{
    if (!StartServer())
        GTEST_SKIP() << "python3 with pyftpdlib and openssl are needed";
    QDir(server_.Root()).mkpath("site/docs");
    // A blank and a percent sign in the names would show a path that is encoded wrongly, and
    // 300000 bytes do not fit in one small packet.
    const QStringList files{LocalFile("a.txt", "alpha"), LocalFile("b b.txt", "beta"),
                            LocalFile("c%.txt", QByteArray(300000, 'c'))};
    // A backslash acts as a slash.
    EXPECT_EQ(
        FTPUploadFiles(server_.Address("\\site\\docs"), FtpServer::User(), FtpServer::Password(), 3, files),
        3);
    EXPECT_EQ(Remote("site/docs/a.txt"), "alpha") << events_.join("\n").toStdString();
    EXPECT_EQ(Remote("site/docs/b b.txt"), "beta");
    EXPECT_EQ(Remote("site/docs/c%.txt").size(), 300000);
    EXPECT_TRUE(Logged("ftp: Starting Upload: /site/docs/a.txt"));
    // Three files but a single connection: the login is kept for the whole batch.
    EXPECT_EQ(CountLogged("ftp: Connecting"), 1) << events_.join("\n").toStdString();
    EXPECT_FALSE(events_.join("\n").contains(FtpServer::Password()));
    // The login went over TLS: no warning about a plain one.
    EXPECT_FALSE(events_.join("\n").contains("without TLS"));
    ASSERT_FALSE(progress_.isEmpty());
    EXPECT_EQ(progress_.first(), "5 Connecting to FTP");
    EXPECT_EQ(progress_.last(), "200 ");
}

TEST_F(NetFtpTest, AFailedUploadStopsTheBatchAndCountsWhatWent)
{
    if (!StartServer())
        GTEST_SKIP() << "python3 with pyftpdlib and openssl are needed";
    // The second file is never created. The batch stops there with a count of 1, and the third is
    // not sent although it exists.
    const QStringList files{LocalFile("one.txt", "1"), local_.filePath("gone.txt"),
                            LocalFile("three.txt", "3")};
    EXPECT_EQ(FTPUploadFiles(server_.Address("/"), FtpServer::User(), FtpServer::Password(), 3, files), 1);
    EXPECT_EQ(Remote("one.txt"), "1");
    EXPECT_EQ(Remote("three.txt"), "<missing>");
    // The count of 0 wins over the list, which still names three files.
    EXPECT_EQ(FTPUploadFiles(server_.Address("/"), FtpServer::User(), FtpServer::Password(), 0, files), 0);
}

TEST_F(NetFtpTest, AWrongPasswordUploadsNothing)
{
    if (!StartServer())
        GTEST_SKIP() << "python3 with pyftpdlib and openssl are needed";
    // The result is 0, nothing appears on the server, and the failure is logged as an error.
    EXPECT_EQ(FTPUploadFiles(server_.Address("/"), FtpServer::User(), "wrong", 1, {LocalFile("x.txt", "x")}),
              0);
    EXPECT_EQ(Remote("x.txt"), "<missing>");
    EXPECT_TRUE(events_.join("\n").contains("error: "));
}

TEST_F(NetFtpTest, APlainServerIsUsedWithAWarning)
{
    if (!StartServer(false))
        GTEST_SKIP() << "python3 with pyftpdlib is needed";
    // The upload succeeds all the same; the missing TLS leaves just a warning in the log.
    EXPECT_EQ(FTPUploadFiles(server_.Address("/"), FtpServer::User(), FtpServer::Password(), 1,
                             {LocalFile("p.txt", "plain")}),
              1);
    EXPECT_EQ(Remote("p.txt"), "plain");
    EXPECT_TRUE(events_.join("\n").contains("warning: FTP login without TLS"));
}

TEST_F(NetFtpTest, DeletingByPatternRemovesOnlyTheMatchesOfTheDirectory)
{
    if (!StartServer())
        GTEST_SKIP() << "python3 with pyftpdlib and openssl are needed";
    QDir root(server_.Root());
    root.mkpath("pub/keep.log");  // a folder matching the pattern: its DELE fails, nothing else
    // Opening a file for writing creates it, and the temporary object closes it at once. One a.log
    // lies outside pub, to show that the pattern stays in its directory.
    for (const char* name : {"pub/a.log", "pub/b.log", "pub/c.txt", "a.log", "pub/we ird.log"})
        QFile(root.filePath(name)).open(QIODevice::WriteOnly);
    FTPDeleteFile(server_.Address("/pub"), FtpServer::User(), FtpServer::Password(), "*.log");
    EXPECT_FALSE(root.exists("pub/a.log"));
    EXPECT_FALSE(root.exists("pub/b.log"));
    EXPECT_FALSE(root.exists("pub/we ird.log"));
    EXPECT_TRUE(root.exists("pub/c.txt"));
    EXPECT_TRUE(root.exists("a.log"));
    // The address was given as /pub; the slash at the end is added on the way.
    EXPECT_TRUE(Logged("ftp: Changing dir: /pub/"));
    EXPECT_TRUE(Logged("ftp: Starting deleting: a.log"));
}

TEST_F(NetFtpTest, AMissingDirectoryDeletesNothing)
{
    if (!StartServer())
        GTEST_SKIP() << "python3 with pyftpdlib and openssl are needed";
    QDir root(server_.Root());
    QFile(root.filePath("a.log")).open(QIODevice::WriteOnly);
    // The pattern matches everything. If deleting went on after the failed change of directory,
    // a.log in the root would be gone.
    FTPDeleteFile(server_.Address("/nowhere"), FtpServer::User(), FtpServer::Password(), "*");
    EXPECT_TRUE(root.exists("a.log"));
    EXPECT_FALSE(events_.join("\n").contains("Starting deleting"));
}

TEST_F(NetFtpTest, NamesThatWouldBreakTheCommandAreRefused)
{
    if (!StartServer())
        GTEST_SKIP() << "python3 with pyftpdlib and openssl are needed";
    // The line break in the first name would end the command and begin a second one that deletes
    // keep.txt. The quote in the second would end a quoted name too soon.
    struct Case {
        const char* name;
    } cases[] = {{"a\r\nDELE keep.txt"}, {"quo\"te.txt"}};
    QFile(QDir(server_.Root()).filePath("keep.txt")).open(QIODevice::WriteOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = local_.filePath(QString::fromUtf8(c.name));
        QFile f(path);
        // Some file systems do not allow such names; the case is then passed over.
        if (!f.open(QIODevice::WriteOnly))
            continue;
        f.close();
        EXPECT_EQ(FTPUploadFiles(server_.Address("/"), FtpServer::User(), FtpServer::Password(), 1, {path}),
                  0);
    }
    EXPECT_TRUE(QDir(server_.Root()).exists("keep.txt"));
}

TEST_F(NetFtpTest, AServerThatNeverAnswersEndsEachWaitByItsTimeOut)
{
    if (!StartServer(false, true))
        GTEST_SKIP() << "python3 is needed";
    // The waits run a hundredth of their time; the log keeps the configured seconds.
    SetFtpTimeScale(0.01);
    // The wait really lasts 10 * 0.01 = 0.1 seconds, while the log says 10.
    EXPECT_EQ(FTPUploadFiles(server_.Address("/"), "u", "p", 1, {LocalFile("t.txt", "t")}), 0);
    EXPECT_TRUE(Logged("error: FTP timeout: 10 sec")) << events_.join("\n").toStdString();
    EXPECT_TRUE(Logged("error: FTP Connection Failed"));
    // Emptied so that the time-out found below can come from the deletion alone.
    events_.clear();
    FTPDeleteFile(server_.Address("/x"), "u", "p", "*");
    EXPECT_TRUE(Logged("error: FTP timeout: 10 sec"));
    EXPECT_FALSE(events_.join("\n").contains("Starting deleting"));
}

TEST_F(NetFtpTest, AWaitShowsItsProgressAtTheSpeedAUserCanSee)
{
    if (!StartServer(false, true))
        GTEST_SKIP() << "python3 is needed";
    // The connection wait of 10 seconds runs for half a second against a silent server; it
    // turns every 100 µs, thousands of times, but the progress line is shown a few times only.
    SetFtpTimeScale(0.05);
    QElapsedTimer took;
    took.start();
    EXPECT_EQ(FTPUploadFiles(server_.Address("/"), "u", "p", 1, {LocalFile("t.txt", "t")}), 0);
    const qint64 ms = took.elapsed();
    // Counts the progress lines of the connection wait, which carry the value 10 and the text
    // "...".
    const qsizetype waits = progress_.count("10 ...");
    EXPECT_GE(waits, 1) << progress_.join("\n").toStdString();
    // At most one line per 50 ms, and two to spare: a wait of 500 ms allows 500 / 50 + 2 = 12.
    // Using the measured time keeps the limit fair on a slow machine.
    EXPECT_LE(waits, ms / 50 + 2) << ms << " ms";
}

}  // namespace

#include "startup_fixture.h"

#include "support/full_disk.h"

#include <QDateTime>
#include <QRegularExpression>

#include <functional>
#include <stdexcept>

#include <sys/stat.h>

namespace {
class EventReport : public StartupFixture {
protected:
    std::vector<QString> notified;
    void SetUp() override
    {
        StartupFixture::SetUp();
        EventHooks().ShowNotification = [this](const QString& text, const QString& kind, const QString&,
                                               const QString& tag, bool quiet) {
            EXPECT_EQ(kind, QStringLiteral("log"));
            EXPECT_EQ(tag, QStringLiteral("log"));
            EXPECT_TRUE(quiet);  // the notification never reports itself again
            notified.push_back(text);
        };
    }
    QStringList LogLines()
    {
        const QString text = QString::fromUtf8(ReadFile(LogFilePath()));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        return lines;
    }
};

TEST_F(EventReport, KindsDecideGridAndNotification)
{
    struct Case {
        const char* kind;
        bool quiet;
        bool inGrid;
        bool notifies;
    } cases[] = {
        {"debug", false, false, false}, {"error", false, true, true},
        {"Error", false, true, false},  // compared exactly
        {"warning", false, true, true}, {"warning", true, true, false},
        {"log", false, true, false},    {"msg_cancel", false, true, false},
    };
    for (const Case& c : cases) {
        events.clear();
        notified.clear();
        ReportEvent(QStringLiteral("text"), QString::fromLatin1(c.kind), c.quiet);
        EXPECT_EQ(!events.empty(), c.inGrid) << c.kind;
        EXPECT_EQ(!notified.empty(), c.notifies) << c.kind << c.quiet;
    }
}

// A step that fails and is skipped leaves a quiet error naming where and what.
TEST_F(EventReport, ACaughtErrorIsReportedQuietly)
{
    struct Case {
        std::function<void()> fail;
        QString expected;
    };
    const std::vector<Case> cases = {
        {[] { throw std::runtime_error("no such node"); }, QStringLiteral("tree: no such node")},
        {[] { throw std::out_of_range("cell 9"); }, QStringLiteral("tree: cell 9")},
        {[] { throw 7; }, QStringLiteral("tree: unknown error")},
    };
    for (const Case& c : cases) {
        events.clear();
        notified.clear();
        try {
            c.fail();
        } catch (...) {
            ReportCaughtError(QStringLiteral("tree"));
        }
        ASSERT_EQ(events.size(), 1u) << c.expected.toStdString();
        EXPECT_EQ(events[0].second, c.expected);
        EXPECT_EQ(events[0].first, QStringLiteral("error"));
        EXPECT_TRUE(notified.empty());
    }
}

TEST_F(EventReport, LogFileNameLinesAndClose)
{
    WriteLog(QStringLiteral("before start"));
    CloseLog();  // nothing while logging is off
    EXPECT_FALSE(QDir(LogFolder()).exists() && !QDir(LogFolder()).isEmpty());

    StartLog();
    ASSERT_TRUE(LogOn());
    const QString name = QFileInfo(LogFilePath()).fileName();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^zym_log_\\d{4}-\\d\\d-\\d\\d \\d\\d_\\d\\d_\\d\\d\\.txt$"))
            .match(name)
            .hasMatch())
        << name.toStdString();
    EXPECT_TRUE(LogFilePath().startsWith(tmp.path() + QStringLiteral("/state/zym/")));
    WriteLog(QStringLiteral("plain"));
    WriteLog(QStringLiteral("boxed"), QStringLiteral("msgbox"));
    WriteLog(QStringLiteral("long"), QStringLiteral("twelve_chars"));
    const QString path = LogFilePath();
    CloseLog();
    EXPECT_FALSE(LogOn());
    WriteLog(QStringLiteral("after close"));

    const QStringList lines = QString::fromUtf8(ReadFile(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 6);  // five lines and the empty rest after the last CR LF
    struct Case {
        int line;
        const char* tail;  // everything after the time
    } cases[] = {
        {0, "              ***LOG START"}, {1, "              plain"},        {2, " MSGBOX       boxed"},
        {3, " TWELVE_CHARS long"},         {4, "              ***LOG CLOSE"},
    };
    const QString time = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
    for (const Case& c : cases) {
        EXPECT_TRUE(lines[c.line].endsWith(QString::fromLatin1(c.tail))) << lines[c.line].toStdString();
        // The time of day takes exactly as many characters as the system's long format gives.
        EXPECT_EQ(lines[c.line].size() - static_cast<int>(std::strlen(c.tail)), time.size()) << c.line;
    }
    EXPECT_TRUE(lines[5].isEmpty());
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

// The log of a start in the next few seconds cannot be made at its own name: something
// else is already there.
TEST_F(EventReport, ALogThatCannotBeMadeLeavesLoggingOff)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> block;
    };
    const std::vector<Case> cases = {
        {"a folder", [](const QString& path) { QDir().mkpath(path); }},
        // Opening a pipe for writing would wait for a reader that never comes.
        {"a pipe",
         [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEventReport();
        QDir(LogFolder()).removeRecursively();
        QDir().mkpath(LogFolder());
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 5; ++s)
            c.block(LogFolder() + QStringLiteral("zym_log_") +
                    now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd HH_mm_ss")) + QStringLiteral(".txt"));
        StartLog();
        EXPECT_FALSE(LogOn());
        WriteLog(QStringLiteral("nothing"));
        CloseLog();
        EXPECT_EQ(LogFilePath(), QString());
    }
}

// A full disk: a log that cannot take its first line is not kept; one that cannot take a
// later line stops at it, and nothing after it is written.
TEST_F(EventReport, AFullDiskStopsTheLog)
{
    {
        testfiles::FullDisk full;
        StartLog();
    }
    EXPECT_FALSE(LogOn());
    EXPECT_EQ(QDir(LogFolder()).entryList(QDir::Files), QStringList());

    StartLog();
    ASSERT_TRUE(LogOn());
    const QString path = LogFilePath();
    WriteLog(QStringLiteral("kept"));
    const qint64 size = QFileInfo(path).size();
    {
        testfiles::FullDisk full(static_cast<rlim_t>(size) + 4);
        WriteLog(QStringLiteral("a line longer than the room left on the disk"));
    }
    EXPECT_FALSE(LogOn());
    EXPECT_EQ(LogFilePath(), QString());
    WriteLog(QStringLiteral("after the full disk"));
    CloseLog();
    const QByteArray text = ReadFile(path);
    EXPECT_TRUE(text.contains("kept"));
    EXPECT_FALSE(text.contains("after the full disk"));
    EXPECT_FALSE(text.contains("***LOG CLOSE"));
}

TEST_F(EventReport, UnwritableLogFolderLeavesLoggingOff)
{
    WriteFile(tmp.path() + QStringLiteral("/state/zym"), "a file where the folder should be");
    StartLog();
    EXPECT_FALSE(LogOn());
    WriteLog(QStringLiteral("nothing"));
    CloseLog();
    EXPECT_EQ(LogFilePath(), QString());
}
}  // namespace

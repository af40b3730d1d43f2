#include "startup/startup_fixture.h"

#include "app/command_line_actions.h"
#include "engine/model/model_types.h"
#include "startup/monitor_report.h"
#include "support/english_texts.h"
#include "support/full_disk.h"
#include "windows/mainwin/main_window.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace {

// "-test" ends the program; a real exit here would leave Qt's quit flag set, and every modal
// loop of the tests after it in this process would return at once.
class CommandLine : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        ProgramExitCall() = [this](int) { ++exits; };
    }
    void TearDown() override
    {
        ProgramExitCall() = [](int) {};
        StartupFixture::TearDown();
    }
    int exits = 0;
};

// What the call writes on standard error, read through a pipe (a full disk takes no file).
QString StandardErrorOf(const std::function<void()>& call)
{
    int ends[2];
    if (pipe(ends) != 0)
        return QStringLiteral("no pipe");
    std::fflush(stderr);
    const int saved = dup(2);
    dup2(ends[1], 2);
    close(ends[1]);
    call();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    close(ends[0]);
    return QString::fromUtf8(text);
}

TEST_F(CommandLine, EmptyWithoutADatabaseSkipsTheOtherActions)
{
    ParseCommandLine(QStringLiteral("-empty -test -close "));
    Globals().NoDatabase = true;
    RunCommandLineActions();
    EXPECT_FALSE(QFileInfo::exists(TestResultFilePath()));
    EXPECT_TRUE(events.empty());
}

TEST_F(CommandLine, TestWritesItsResultFile)
{
    struct Case {
        const char* result;
        const char* last;
    } cases[] = {{"", "OK"}, {"failed at 3", "failed at 3"}};
    for (const Case& c : cases) {
        ParseCommandLine(QStringLiteral("/a.zym -test "));
        Model().DatabaseNow.FilePath = QStringLiteral("/a.zym");
        Globals().NoDatabase = false;
        Globals().TestResultText = QString::fromUtf8(c.result);
        RunCommandLineActions();
        EXPECT_TRUE(TestResultFilePath().startsWith(tmp.path() + QStringLiteral("/state/zym/")));
        const QStringList lines =
            QString::fromUtf8(ReadFile(TestResultFilePath())).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 6);
        EXPECT_EQ(lines[0], QStringLiteral("/a.zym"));
        EXPECT_EQ(lines[3], QStringLiteral("TEST RESULT"));
        EXPECT_EQ(lines[4], QString::fromUtf8(c.last));
    }
}

// A result file that cannot be written whole leaves the old one or nothing, and standard
// error says so: the one who started the test run finds no result that reads as written.
TEST_F(CommandLine, TestSaysWhenItsResultFileCannotBeWritten)
{
    ASSERT_TRUE(LoadEnglishTexts());
    struct Case {
        const char* name;
        std::function<void()> block;  // sets up what is in the way, then runs
        const char* left;             // the result file's text afterwards; null: a folder
    };
    const std::vector<Case> cases = {
        {"a folder in the way",
         [] {
             QDir().mkpath(TestResultFilePath());
             RunCommandLineActions();
         },
         nullptr},
        {"a full disk",
         [] {
             WriteFile(TestResultFilePath(), "the last run's result");
             testfiles::FullDisk full;
             RunCommandLineActions();
         },
         "the last run's result"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(LogFolder()).removeRecursively();
        // Each case is a run of its own: the test run before ended its program.
        Globals().ProgramEnded = false;
        ParseCommandLine(QStringLiteral("/a.zym -test "));
        Model().DatabaseNow.FilePath = QStringLiteral("/a.zym");
        const QString said = StandardErrorOf(c.block);
        EXPECT_TRUE(said.contains(QStringLiteral("The file ") + TestResultFilePath() +
                                  QStringLiteral(" cannot be written")))
            << said.toStdString();
        if (c.left)
            EXPECT_EQ(ReadFile(TestResultFilePath()), QByteArray(c.left));
        else
            EXPECT_TRUE(QFileInfo(TestResultFilePath()).isDir());
    }
}

}  // namespace

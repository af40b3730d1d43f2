#include "startup/startup_fixture.h"

#include "app/command_line_actions.h"
#include "engine/model/model_types.h"
#include "startup/monitor_report.h"

namespace {

class CommandLine : public StartupFixture {};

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

}  // namespace

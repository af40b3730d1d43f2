#include "app/command_line_actions.h"

#include "actions/action_executor.h"
#include "common/number_text_helpers.h"
#include "engine/model/model_types.h"
#include "engine/database/database_close.h"
#include "session/database_session.h"
#include "windows/mainwin/main_window.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_fs.h"
#include "platform/vb/vb_number.h"
#include "startup/command_line.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

namespace {
void RunTest()
{
    StartupGlobals& g = Globals();
    QCoreApplication::processEvents();
    const double startupTime = vb::Timer() - g.StartTime;
    const ToolbarDef& bar = Model().DatabaseNow.Toolbar;
    const double actionStart = vb::Timer();
    // A file whose open was refused keeps its bar in memory, but nothing of it may run.
    if (!g.NoDatabase && bar.ButtonCount > 0)
        RunActionStr(bar.Buttons[0].ActionText, &Model().RecordNow, nullptr, QString());
    const double actionTime = vb::Timer() - actionStart;
    QDir().mkpath(LogFolder());
    const QStringList lines{OpenDatabasePath(), vb::CStr(startupTime), vb::CStr(actionTime),
                            QStringLiteral("TEST RESULT"),
                            g.TestResultText.isEmpty() ? QStringLiteral("OK") : g.TestResultText};
    const QString path = TestResultFilePath();
    // Whoever started the test run reads the file: without it, they learn why on standard error.
    if (!vb::WriteFileWhole((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), path))
        std::fprintf(stderr, "%s\n", ReplaceStar(GetText(523, 0), path).toUtf8().constData());
    CloseSoftware();
}
}  // namespace

void RunCommandLineActions()
{
    // A database opened from the welcome page may have quit the program through its timer:
    // its closing sequence has run, and nothing of the command line runs after it.
    if (Globals().ProgramEnded)
        return;
    const QString& command = Globals().CommandLine;
    if (command.contains(QLatin1String("-empty "))) {
        if (Globals().NoDatabase)
            return;
        EmptyDatabase();
    }
    if (command.contains(QLatin1String("-test "))) {
        RunTest();
        return;
    }
    if (command.contains(QLatin1String("-close ")))
        CloseSoftware();
}

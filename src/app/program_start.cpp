#include "app/program_start.h"

#include "actions/action_catalogue.h"
#include "data/record_module.h"
#include "exchange/im_ex.h"
#include "exchange/text_outputs.h"
#include "formula/function_table.h"
#include "windows/mainwin/key_names.h"
#include "windows/mainwin/text_parsers.h"
#include "net/net_callback_queue.h"
#include "platform/vb/vb_date.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "startup/call_trace.h"
#include "startup/command_line.h"
#include "startup/event_report.h"
#include "app/command_line_actions.h"
#include "startup/font_settings.h"
#include "windows/startup/font_windows.h"
#include "startup/globals.h"
#include "startup/intro_form.h"
#include "startup/message_box.h"
#include "startup/monitor_report.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/program_folders.h"
#include "startup/recent_files.h"
#include "startup/text_table.h"
#include "platform/scan/scan_session.h"
#include "windows/records/scanning.h"

#include <QRandomGenerator>

namespace {
void Run(const std::function<void()>& step)
{
    if (step)
        step();
}
}  // namespace

void StartProgram(const QString& commandLine, const QString& programFolder, const StartWindowSteps& windows)
{
    StartupGlobals& g = Globals();
    g.AppPathOverride = programFolder;
    InitGlobals();
    ClearUserGroups();
    if (commandLine.contains(QLatin1String("-log")) || g.AppPath.contains(QLatin1String("Zym Main")))
        StartLog();
    g.StartTime = vb::Timer();
    g.TestResultText.clear();
    g.NoDatabase = true;
    Model().UserIndexNow = -1;
    InitTrace();
    InitGlobals();
    Run(windows.LoadMainWindow);
    ParseCommandLine(commandLine);
    g.NoDatabase = true;
    GetTempFolder();
    LoadEngineSettings();
    GetUserDataFolder();
    EngineCommand(QStringLiteral("start"));
    ReadOptionsIni();
    LoadCurrentLang();
    if (SoftNamePlain().contains(QLatin1String(" Beta")))
        ShowMessage(GetText(1473, 0), kMsgInformation, QString());
    Run(windows.ShowSplash);
    if (IntroBuildLabelCaption().toUpper().contains(QLatin1Char('B')))
        ShowMessage(GetText(1473, 1) + QStringLiteral("\r\n\r\n") + GetText(1473, 2) +
                        IntroBuildLabelCaption(),
                    kMsgInformation, QString());
    WriteLog(QStringLiteral("Misc settings"));
    ApplyFontSettings(false);
    LoadCharSetMenu();
    Run(windows.PrepareMainWindow);
    RefreshRecentFilesMenu();
    LoadDataFormats();
    // The subsystem initialisers built so far, in their start-up order.
    LoadKeyNames();
    LoadActionCatalogue();
    LoadTextParsers();
    LoadFunctionTable();
    NetInit();
    LoadOutputTemplates();
    InitRecordModule();
    Run(windows.NoDatabaseMode);
}

void FinishStart()
{
    SendToMonitor(2, QString());
    RunCommandLineActions();
}

void EndProgram()
{
    SaveOptionsIni();
    ResetScanning();
    scan::EndBackend();
    RemoveTempFolder();
    CloseLog();
}

#include "app/start_sequence.h"

#include "app/command_line_actions.h"
#include "app/program_start.h"
#include "engine/database/database_close.h"
#include "engine/database/database_load.h"
#include "engine/model/element_lookups.h"
#include "engine/model/model_types.h"
#include "windows/dialogs/welcome_form.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/mainwin_install.h"
#include "net/sharing.h"
#include "platform/ui/program_style.h"
#include "platform/vb/vb_fs.h"
#include "session/database_session.h"
#include "session/product_commands.h"
#include "startup/call_trace.h"
#include "startup/command_line.h"
#include "startup/globals.h"
#include "startup/monitor_report.h"
#include "startup/product_definition.h"
#include "windows/startup/intro_form.h"
#include "windows/startup/startup_windows_install.h"

#include <QFileInfo>

void InstallProgramHooks()
{
    InstallErrorWindow();
    InstallMainWindowProgramHooks();
}

bool RunProgramStart(const QString& commandLine, const QString& programFolder)
{
    ui::UseProgramStyle();
    InstallProgramHooks();
    StartWindowSteps steps;
    steps.LoadMainWindow = LoadMainWindowHidden;
    steps.ShowSplash = [] {
        ShowSplashWindow();
        // The start page serves only without the product mode; its documents are read once.
        if (!Product().ProductMode)
            Welcome().LoadStudyDocs();
    };
    steps.PrepareMainWindow = PrepareMainWindow;
    steps.NoDatabaseMode = PrepareNoDatabaseMode;
    StartProgram(commandLine, programFolder, steps);

    StartupGlobals& g = Globals();
    SendToMonitor(2, QString());
    CommandLineState& cmd = CommandLineValues();
    if (!cmd.CmdDatabasePath.isEmpty() && QFileInfo(cmd.CmdDatabasePath).isFile()) {
        neLoadDB(cmd.CmdDatabasePath, false, cmd.CmdUser, cmd.CmdPassword);
        cmd.CmdPassword.clear();
        if (!g.NoDatabase) {
            SendToMonitor(3, QString());
            if (cmd.CmdShare && ShareDatabase(cmd.CmdPort) && Model().NetMode == kNetServer)
                SendToMonitor(4, QString());
        }
    } else if (cmd.CmdDatabasePath.contains(QLatin1String("::"))) {
        // "address::port": the server's database, for the user and password given.
        OpenDatabase(cmd.CmdDatabasePath, false, cmd.CmdUser, cmd.CmdPassword);
        cmd.CmdPassword.clear();
    } else if (!cmd.CmdDatabasePath.isEmpty()) {
        // Nothing opens and the welcome page comes as always, but not without a word why.
        CheckFileAccess(cmd.CmdDatabasePath, false, false, false);
    }
    // A timer of the database opened may have quit the program already: nothing more starts.
    if (g.ProgramEnded)
        return false;
    if (Product().EngineMode)
        RunEngineCommand(QStringLiteral("opendb"));
    if (g.ProgramEnded)
        return false;
    HideIntroForm();
    ShowDebugPanel(g.AppPath == QLatin1String("D:/Zym/Zym Main/"));
    SetDebugPanelMinimized(true);
    MainForm& w = MainWindow();
    w.Show();
    w.DoFormResize();
    w.Refresh();
    // A refused open keeps the file's path but leaves no database open.
    const bool noneOpen = OpenDatabasePath().isEmpty();
    if (noneOpen && Product().EngineMode) {
        EndProgramAtOnce(0, ProgramExitCall());
        return false;
    }
    if (noneOpen && Model().NetMode == kNetStandAlone) {
        if (EngineCommand(QStringLiteral("start_welcome")).isEmpty())
            ShowWelcome(QStringLiteral("welcome"));
    }
    RunCommandLineActions();
    return !g.ProgramEnded;
}

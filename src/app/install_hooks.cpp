/*
 * Runs the installer of each layer in one fixed sequence, logic before windows, so that a program
 * has its hook tables filled by a single call before it opens a database.
 */
#include "app/install_hooks.h"

#include "actions/actions_install.h"
#include "windows/actions/actions_windows_install.h"
#include "data/data_install.h"
#include "windows/designer/designer_install.h"
#include "windows/dialogs/dialogs_install.h"
#include "engine/engine_install.h"
#include "windows/engine/engine_windows_install.h"
#include "windows/exchange/exchange_windows_install.h"
#include "exchange/exchange_install.h"
#include "windows/formula/formula_launchers.h"
#include "windows/grids/grids_windows_install.h"
#include "windows/mainwin/mainwin_install.h"
#include "net/net_install.h"
#include "windows/net/net_form.h"
#include "windows/records/records_install.h"
#include "windows/render/render_install.h"
#include "reports/reports_install.h"
#include "windows/reports/reports_windows_install.h"
#include "windows/scripts/scripts_windows_install.h"
#include "session/database_session.h"
#include "startup/startup_install.h"
#include "windows/startup/startup_windows_install.h"

// Runs straight through with no guard against a second call and no result to check. A caller that
// wants its own hook, as the database maker does with SessionCalls().PrepareWorkMode, assigns it
// after this returns, so that no installer here can overwrite it.
void InstallAllHooks()
{
    // The logic, lowest layer first: each layer may rely on what the ones below installed.
    InstallStartupServices();
    InstallEngineServices();
    InstallDataServices();
    InstallActionServices();
    InstallExchangeServices();
    InstallReportServices();
    InstallNetServices();
    InstallSessionServices();
    // The windows, lowest folder first; the main window last.
    InstallStartupWindows();
    // The window installers also run in the database maker, which has only a QGuiApplication:
    // creating a QWidget in one of them would abort that tool.
    InstallEngineWindows();
    InstallActionWindows();
    InstallReportWindows();
    InstallNetWindows();
    InstallExchangeWindows();
    InstallFormulaLaunchers();
    InstallDialogWindows();
    InstallScriptWindows();
    InstallGridWindows();
    InstallRenderWindows();
    InstallRecordWindows();
    InstallMainWindowCalls();
    InstallDesignerCalls();
}

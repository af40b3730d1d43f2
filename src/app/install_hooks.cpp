#include "app/install_hooks.h"

#include "actions/actions_install.h"
#include "actions/windows/actions_windows_install.h"
#include "data/data_install.h"
#include "designer/designer_install.h"
#include "dialogs/dialogs_install.h"
#include "engine/engine_install.h"
#include "engine/windows/engine_windows_install.h"
#include "exchange/exchange_install.h"
#include "formula/windows/formula_launchers.h"
#include "grids/windows/grids_windows_install.h"
#include "mainwin/mainwin_install.h"
#include "net/net_install.h"
#include "records/records_install.h"
#include "render/render_install.h"
#include "reports/reports_install.h"
#include "reports/windows/reports_windows_install.h"
#include "session/database_session.h"
#include "startup/startup_install.h"
#include "startup/windows/startup_windows_install.h"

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
    InstallEngineWindows();
    InstallActionWindows();
    InstallReportWindows();
    InstallFormulaLaunchers();
    InstallDialogWindows();
    InstallGridWindows();
    InstallRenderWindows();
    InstallRecordWindows();
    InstallMainWindowCalls();
    InstallDesignerCalls();
}

// These windows' tests run over the logic, the calls of their own windows and those of the
// windows below them, installed as the program's start installs them; a call up to a window
// above meets its default.
#include "support/installed_layers.h"
#include "windows/actions/actions_windows_install.h"
#include "windows/dialogs/dialogs_install.h"
#include "windows/engine/engine_windows_install.h"
#include "windows/formula/formula_launchers.h"
#include "windows/grids/grids_windows_install.h"
#include "windows/net/net_form.h"
#include "windows/records/records_install.h"
#include "windows/render/render_install.h"
#include "windows/reports/reports_windows_install.h"
#include "windows/startup/startup_windows_install.h"

namespace {

void InstallWindows()
{
    InstallStartupWindows();
    InstallEngineWindows();
    InstallActionWindows();
    InstallReportWindows();
    InstallNetWindows();
    InstallFormulaLaunchers();
    InstallDialogWindows();
    InstallGridWindows();
    InstallRenderWindows();
    InstallRecordWindows();
}

[[maybe_unused]] ::testing::Environment* const kLayers =
    ::testing::AddGlobalTestEnvironment(new InstalledLayers(InstallWindows));

}  // namespace

// These windows' tests run over the logic, the calls of their own windows and those of the
// windows below them, installed as the program's start installs them; a call up to a window
// above meets its default.
#include "support/installed_layers.h"
#include "windows/dialogs/dialogs_install.h"
#include "windows/exchange/exchange_windows_install.h"
#include "windows/startup/startup_windows_install.h"

namespace {

void InstallWindows()
{
    InstallStartupWindows();
    InstallDialogWindows();
    InstallExchangeWindows();
}

[[maybe_unused]] ::testing::Environment* const kLayers =
    ::testing::AddGlobalTestEnvironment(new InstalledLayers(InstallWindows));

}  // namespace

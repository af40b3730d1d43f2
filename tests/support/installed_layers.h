#pragma once
// The logic layers as the program installs them at start, for the test programs that link
// their own layers: a test runs over the logic and the windows below its own folder, and a
// call up to a window above them meets its default.
#include "actions/actions_install.h"
#include "data/data_install.h"
#include "engine/database/database_close.h"
#include "engine/engine_install.h"
#include "exchange/exchange_install.h"
#include "formula/formula_host.h"
#include "net/net_install.h"
#include "reports/reports_install.h"
#include "session/database_session.h"
#include "startup/startup_install.h"

#include <gtest/gtest.h>

// Lowest layer first, as the program's start: each layer may rely on what the ones below
// installed. The record window's confirmation stands in for it: with no record window no
// record is being edited, and the current one stands.
inline void InstallLogicLayers()
{
    InstallStartupServices();
    InstallEngineServices();
    InstallDataServices();
    InstallActionServices();
    InstallExchangeServices();
    InstallReportServices();
    InstallNetServices();
    InstallSessionServices();
    CloseHooks close = CloseCalls();
    close.ConfirmCurrentRecord = [](bool) { return true; };
    InstallCloseHooks(close);
}

// Installs the logic and then the given windows, in the order of the program's start, before
// the first test of the program.
class InstalledLayers : public ::testing::Environment {
public:
    explicit InstalledLayers(void (*installWindows)() = nullptr) : installWindows_(installWindows) {}
    void SetUp() override
    {
        InstallLogicLayers();
        if (installWindows_)
            installWindows_();
        // The formula language's services are installed by the tests that use them.
        ResetFormulaHooks();
    }

private:
    void (*installWindows_)();
};

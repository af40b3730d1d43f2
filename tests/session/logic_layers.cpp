// The session's tests run over the logic below it as the program installs it at start; the
// windows are not there, so a call up to them meets its default, but for the record window's
// confirmation: with no record window no record is being edited, and the current one stands.
#include "actions/actions_install.h"
#include "data/data_install.h"
#include "engine/database/database_close.h"
#include "engine/engine_install.h"
#include "exchange/exchange_install.h"
#include "net/net_install.h"
#include "reports/reports_install.h"
#include "session/database_session.h"
#include "startup/startup_install.h"

#include <gtest/gtest.h>

namespace {

class LogicLayers : public ::testing::Environment {
public:
    void SetUp() override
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
};

[[maybe_unused]] ::testing::Environment* const kLayers = ::testing::AddGlobalTestEnvironment(new LogicLayers);

}  // namespace

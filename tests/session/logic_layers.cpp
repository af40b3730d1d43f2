// The session's tests run over the logic below it as the program installs it at start; the
// windows are not there, so a call up to them meets its default, but for the record window's
// confirmation (support/installed_layers.h).
#include "support/installed_layers.h"

namespace {

class LogicLayers : public ::testing::Environment {
public:
    void SetUp() override { InstallLogicLayers(); }
};

[[maybe_unused]] ::testing::Environment* const kLayers = ::testing::AddGlobalTestEnvironment(new LogicLayers);

}  // namespace

// These windows' tests run over the logic as the program installs it at start; no window
// folder lies below them, and a call up to a window meets its default.
#include "support/installed_layers.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kLayers =
    ::testing::AddGlobalTestEnvironment(new InstalledLayers);

}  // namespace

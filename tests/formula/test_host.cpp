// The formula tests' host is installed once, before any test, as the program installs its
// host at start; the services' resets return to it.
#include "host_record.h"

#include <gtest/gtest.h>

namespace {

class TestHostEnvironment : public ::testing::Environment {
public:
    void SetUp() override { InstallTestFormulaHost(); }
};

[[maybe_unused]] ::testing::Environment* const kHost =
    ::testing::AddGlobalTestEnvironment(new TestHostEnvironment);

}  // namespace

/*
 * Checks the order in which ResetAllModuleState runs the registered functions. Each function
 * appends its own mark to one shared string, which the test compares with the expected sequence.
 */
#include "platform/vb/module_reset.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_ran;

void ResetProgramA()
{
    g_ran += "pA ";
}
void ResetStartupA()
{
    g_ran += "sA ";
}
void ResetPlatformA()
{
    g_ran += "fA ";
}
void ResetStartupB()
{
    g_ran += "sB ";
}
void ResetCommonA()
{
    g_ran += "cA ";
}

// Registered out of layer order, as the linker happens to lay out the modules.
ZYM_REGISTER_RESET(kResetProgram, ResetProgramA)
ZYM_REGISTER_RESET(kResetStartup, ResetStartupA)
ZYM_REGISTER_RESET(kResetPlatform, ResetPlatformA)
ZYM_REGISTER_RESET(kResetStartup, ResetStartupB)
ZYM_REGISTER_RESET(kResetCommon, ResetCommonA)

TEST(ModuleReset, LowerLayersFirstThenInTheOrderTheyRegistered)
{
    for (int round = 0; round < 2; ++round) {
        // The second round shows that a reset keeps the registrations; without this clearing it
        // would see both sequences.
        g_ran.clear();
        ResetAllModuleState();
        EXPECT_EQ(g_ran, "fA cA sA sB pA ") << "round " << round;
    }
}

}  // namespace

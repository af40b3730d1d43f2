#include "common/control_hooks.h"

#include <gtest/gtest.h>

namespace {

class ControlHooksTest : public ::testing::Test {
protected:
    void TearDown() override { ResetControlHooks(); }
};

TEST_F(ControlHooksTest, ContextMenuBySuppressingIndex)
{
    const struct {
        int32_t index;
        bool suppressed;
    } cases[] = {{600, true},    {20000, true}, {20001, false}, {25000, false},
                 {29999, false}, {30000, true}, {30005, true},  {0, true}};
    long handle = 100;
    for (const auto& c : cases) {
        HookControl(++handle, c.index);
        EXPECT_EQ(ContextMenuSuppressed(handle), c.suppressed) << c.index;
    }
    EXPECT_FALSE(ContextMenuSuppressed(99));  // never hooked
    EXPECT_THROW(HookControl(1, 60001), std::out_of_range);
}

TEST_F(ControlHooksTest, AnIndexInUseKeepsItsFirstControl)
{
    HookControl(7, 600);
    HookControl(8, 600);
    EXPECT_EQ(HookedControlIndex(7), 600);
    EXPECT_EQ(HookedControlIndex(8), -1);
}

// Unhooking clears the index's control: a handle that the system gives out again later and
// that is hooked under another index is found there, never answered as unknown.
TEST_F(ControlHooksTest, UnhookingClearsTheHandleSoAReusedOneIsFound)
{
    HookControl(42, 5);
    UnhookControl(42, 5);
    EXPECT_EQ(HookedControlIndex(42), -1);
    HookControl(42, 25000);
    EXPECT_EQ(HookedControlIndex(42), 25000);
    EXPECT_FALSE(ContextMenuSuppressed(42));
    // The freed index takes a new control.
    HookControl(43, 5);
    EXPECT_EQ(HookedControlIndex(43), 5);
}

}  // namespace

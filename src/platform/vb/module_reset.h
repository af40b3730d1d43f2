#pragma once
// One reset of all module state. Every module that keeps state registers its reset here
// with ZYM_REGISTER_RESET next to the reset's definition, and ResetAllModuleState() runs
// them all, lower layers first, so that a test starts from the program's start state
// without listing the modules by hand.
#include <string_view>

using ModuleResetFn = void (*)();

// The order of the layers; within a layer the resets run in the order they registered.
enum ModuleResetLevel : int {
    kResetPlatform = 0,
    kResetCommon = 10,
    kResetStartup = 20,
    kResetFormula = 30,
    kResetEngine = 40,
    kResetData = 50,
    kResetActions = 60,
    kResetSubsystems = 70,
    kResetWindows = 80,
    kResetProgram = 90,
};

bool RegisterModuleReset(int level, std::string_view name, ModuleResetFn reset);
void ResetAllModuleState();

#define ZYM_RESET_JOIN2(a, b) a##b
#define ZYM_RESET_JOIN(a, b) ZYM_RESET_JOIN2(a, b)
#define ZYM_REGISTER_RESET(level, fn)                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool ZYM_RESET_JOIN(zymModuleReset_, __LINE__) = RegisterModuleReset(level, #fn,  \
                                                                                                fn);         \
    }

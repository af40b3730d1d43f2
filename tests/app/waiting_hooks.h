#pragma once
// Hook entries that no program code installs yet, each with the subsystem that will install
// it. The hook check fails on an entry that is neither installed nor listed here, and on a
// listed entry that the program now installs: take an entry off when you install it.
#include <vector>

struct WaitingHook {
    const char* table;
    const char* entry;
    const char* subsystem;
};

// Subsystems not built yet, and "built, to wire" for callees that exist but are not installed.
inline const std::vector<WaitingHook>& WaitingHooks()
{
    // Every entry is installed now; the list stays for the next one that waits.
    static const std::vector<WaitingHook> list = {};
    return list;
}

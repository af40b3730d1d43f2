#include "platform/vb/module_reset.h"

#include <algorithm>
#include <vector>

namespace {

struct RegisteredReset {
    int Level;
    std::string_view Name;
    ModuleResetFn Reset;
};

std::vector<RegisteredReset>& Registry()
{
    static std::vector<RegisteredReset> registry;
    return registry;
}

}  // namespace

bool RegisterModuleReset(int level, std::string_view name, ModuleResetFn reset)
{
    // Sorted when the resets run, not at each of the program's many registrations at load.
    Registry().push_back({level, name, reset});
    return true;
}

void ResetAllModuleState()
{
    // A copy: a reset may register what it brings in.
    std::vector<RegisteredReset> resets = Registry();
    std::stable_sort(resets.begin(), resets.end(),
                     [](const RegisteredReset& a, const RegisteredReset& b) { return a.Level < b.Level; });
    for (const RegisteredReset& r : resets)
        r.Reset();
}

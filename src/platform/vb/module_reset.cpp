#include "platform/vb/module_reset.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct RegisteredReset {
    int Level;
    int Order;
    std::string Name;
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
    auto& r = Registry();
    r.push_back({level, static_cast<int>(r.size()), std::string(name), reset});
    std::stable_sort(r.begin(), r.end(),
                     [](const RegisteredReset& a, const RegisteredReset& b) { return a.Level < b.Level; });
    return true;
}

void ResetAllModuleState()
{
    // A copy: a reset may register what it brings in.
    const std::vector<RegisteredReset> resets = Registry();
    for (const RegisteredReset& r : resets)
        r.Reset();
}

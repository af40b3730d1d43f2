#include "common/control_hooks.h"

#include <map>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

struct ControlHookTable {
    std::vector<long> Handles = std::vector<long>(kControlHookSlots, 0);
    std::map<long, std::set<int32_t>> IndexesOf;  // the lowest index first
};
ControlHookTable g_table;

void CheckIndex(int32_t index)
{
    if (index < 0 || index >= kControlHookSlots)
        throw std::out_of_range("control hook index out of range");
}

}  // namespace

void HookControl(long handle, int32_t index)
{
    CheckIndex(index);
    if (g_table.Handles[static_cast<size_t>(index)] != 0)
        return;
    g_table.Handles[static_cast<size_t>(index)] = handle;
    g_table.IndexesOf[handle].insert(index);
}

void UnhookControl(long, int32_t index)
{
    CheckIndex(index);
    long& slot = g_table.Handles[static_cast<size_t>(index)];
    if (slot == 0)
        return;
    auto it = g_table.IndexesOf.find(slot);
    if (it != g_table.IndexesOf.end()) {
        it->second.erase(index);
        if (it->second.empty())
            g_table.IndexesOf.erase(it);
    }
    slot = 0;
}

int32_t HookedControlIndex(long handle)
{
    auto it = g_table.IndexesOf.find(handle);
    return it == g_table.IndexesOf.end() || it->second.empty() ? -1 : *it->second.begin();
}

bool ContextMenuSuppressed(long handle)
{
    const int32_t index = HookedControlIndex(handle);
    return index >= 0 && (index <= 20000 || index >= 30000);
}

void ResetControlHooks()
{
    g_table = ControlHookTable{};
}

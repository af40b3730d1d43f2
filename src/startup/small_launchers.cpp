#include "startup/small_launchers.h"

#include "common/hook_table.h"
#include "startup/startup_hooks.h"

namespace {
HookTable<LauncherHooks>& Table()
{
    static HookTable<LauncherHooks> table("LauncherHooks",
                                          LauncherHooks{[] { ReportMissingHook("ShowNetForm"); }},
                                          {ZYM_HOOK(LauncherHooks, ShowNetForm)});
    return table;
}
}  // namespace
ZYM_HOOK_TABLE_AT_START(Table)

LauncherHooks& LauncherCalls()
{
    return Table().Calls();
}

void InstallLauncherHooks(const LauncherHooks& calls)
{
    Table().Install(calls);
}

void ShowNetForm()
{
    LauncherCalls().ShowNetForm();
}

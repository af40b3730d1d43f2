#include "engine/engine_hooks.h"

#include "engine/engine_hooks.h"
#include "common/hook_table.h"
#include "startup/startup_hooks.h"
#include "platform/vb/module_reset.h"

namespace {

EngineHooks DefaultEngineHooks()
{
    EngineHooks h;
    h.frSetRoot = [](int32_t, int32_t, bool) { ReportMissingHook("frSetRoot"); };
    h.GetRecordTitleByID = [](int32_t) {
        ReportMissingHook("GetRecordTitleByID");
        return QString();
    };
    h.CollectExpandedRoots = [](DatabaseDef&) { ReportMissingHook("CollectExpandedRoots"); };
    return h;
}

HookTable<EngineHooks>& Table()
{
    static HookTable<EngineHooks> table("EngineHooks", DefaultEngineHooks(),
                                        {ZYM_HOOK(EngineHooks, frSetRoot),
                                         ZYM_HOOK(EngineHooks, GetRecordTitleByID),
                                         ZYM_HOOK(EngineHooks, CollectExpandedRoots)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

EngineHooks& EngineCalls()
{
    return Table().Calls();
}
void InstallEngineHooks(const EngineHooks& calls)
{
    Table().Install(calls);
}
void ResetEngineHooks()
{
    Table().Reset();
}

ZYM_REGISTER_RESET(kResetEngine, ResetEngineHooks)

#include "startup/record_window_calls.h"

#include "common/hook_table.h"
#include "startup/startup_hooks.h"
#include "platform/vb/module_reset.h"

namespace {

RecordWindowHooks DefaultRecordWindowHooks()
{
    RecordWindowHooks h;
    h.OpenRecordsEditor = [](const std::vector<int32_t>&, int32_t, const QString&) {
        ReportMissingHook("OpenRecordsEditor");
    };
    h.ShowNewRecordWindow = [](int32_t, int32_t) { ReportMissingHook("ShowNewRecordWindow"); };
    h.InputMathValue = [](const QString& defaultValue) {
        ReportMissingHook("InputMathValue");
        return defaultValue;
    };
    return h;
}

HookTable<RecordWindowHooks>& Table()
{
    static HookTable<RecordWindowHooks> table("RecordWindowHooks", DefaultRecordWindowHooks(),
                                              {ZYM_HOOK(RecordWindowHooks, OpenRecordsEditor),
                                               ZYM_HOOK(RecordWindowHooks, ShowNewRecordWindow),
                                               ZYM_HOOK(RecordWindowHooks, InputMathValue)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

RecordWindowHooks& RecordWindowCalls()
{
    return Table().Calls();
}
void InstallRecordWindowHooks(const RecordWindowHooks& calls)
{
    Table().Install(calls);
}
void ResetRecordWindowHooks()
{
    Table().Reset();
}

ZYM_REGISTER_RESET(kResetStartup, ResetRecordWindowHooks)

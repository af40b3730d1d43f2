#include "data/record_op_hooks.h"

#include "common/hook_table.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

RecordOpHooks DefaultRecordOpHooks()
{
    RecordOpHooks h;
    h.CheckRecordBeforeSave = [](RecordData&) {
        ReportMissingHook("CheckRecordBeforeSave");
        return false;
    };
    h.FieldOnChange = [](RecordData&, int32_t) { ReportMissingHook("FieldOnChange"); };
    h.RunAction = [](const QString&, RecordData*, QString&) { ReportMissingHook("RunAction"); };
    return h;
}

HookTable<RecordOpHooks>& Table()
{
    static HookTable<RecordOpHooks> table(DefaultRecordOpHooks());
    return table;
}

}  // namespace

RecordOpHooks& RecordOpCalls()
{
    return Table().Calls();
}
void InstallRecordOpHooks(const RecordOpHooks& calls)
{
    Table().Install(calls);
}
void ResetRecordOpHooks()
{
    Table().Reset();
}

ZYM_REGISTER_RESET(kResetData, ResetRecordOpHooks)

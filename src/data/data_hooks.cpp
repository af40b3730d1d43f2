#include "data/data_hooks.h"

#include "common/hook_table.h"
#include "startup/startup_hooks.h"
#include "platform/vb/module_reset.h"

namespace {

DataHooks DefaultDataHooks()
{
    DataHooks h;
    h.ClipboardText = [] {
        ReportMissingHook("Clipboard");
        return QString();
    };
    h.SetClipboardText = [](const QString&) { ReportMissingHook("Clipboard"); };
    h.FormHostIsMain = [] {
        ReportMissingHook("FormHostWindow");
        return false;
    };
    h.MessageWindowHandle = [] {
        ReportMissingHook("MessageWindowHandle");
        return int64_t{0};
    };
    h.EditRule = [](const RuleCondition& condition, int32_t, int16_t&, bool& ok) {
        ReportMissingHook("EditRule");
        ok = false;
        return condition;
    };
    h.FindResultText = [](int32_t) {
        ReportMissingHook("FindResultText");
        return QString();
    };
    h.MapImportedFormulaId = [](int16_t, int32_t) {
        ReportMissingHook("MapImportedFormulaId");
        return int32_t{-1};
    };
    return h;
}

HookTable<DataHooks>& Table()
{
    static HookTable<DataHooks> table(
        "DataHooks", DefaultDataHooks(),
        {ZYM_HOOK(DataHooks, ClipboardText), ZYM_HOOK(DataHooks, SetClipboardText),
         ZYM_HOOK(DataHooks, FormHostIsMain), ZYM_HOOK(DataHooks, MessageWindowHandle),
         ZYM_HOOK(DataHooks, EditRule), ZYM_HOOK(DataHooks, FindResultText),
         ZYM_HOOK(DataHooks, MapImportedFormulaId)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

DataHooks& DataCalls()
{
    return Table().Calls();
}
void InstallDataHooks(const DataHooks& calls)
{
    Table().Install(calls);
}
void ResetDataHooks()
{
    Table().Reset();
}

ZYM_REGISTER_RESET(kResetData, ResetDataHooks)

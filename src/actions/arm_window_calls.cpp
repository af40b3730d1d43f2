#include "actions/arm_window_calls.h"

#include "actions/action_context.h"
#include "common/hook_table.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

ArmWindowHooks DefaultArmWindowHooks()
{
    ArmWindowHooks h;
    h.ChooseDate = [](QDate&, const QString&) {
        ReportMissingHook("ChooseDate");
        return false;
    };
    h.ChooseListItem = [](const QString&, const QString&, const QStringList&, bool) {
        ReportMissingHook("PromptFromList");
        return int32_t{-1};
    };
    h.InputRecord = [](int32_t, const QString&, ActionContext&, const QString&) {
        ReportMissingHook("InputRecordByAction");
    };
    h.SelectRoot = [](int32_t, const QString&) {
        ReportMissingHook("SelectRoot");
        return int32_t{-1};
    };
    h.CloseRecordWindowLater = [](QWidget*, const QString&) { return false; };
    h.RefreshField = [](QWidget*, RecordData&, int16_t) { ReportMissingHook("RefreshField"); };
    h.FocusField = [](QWidget*, RecordData&, int16_t) { ReportMissingHook("FocusField"); };
    h.OpenChangeElement = [](QWidget*, RecordData&, int16_t) { ReportMissingHook("OpenChangeElement"); };
    h.SetFileField = [](QWidget*, RecordData&, int16_t, const QString&, bool) {
        ReportMissingHook("SetFileFieldFromPath");
        return false;
    };
    h.CheckSpell = [](int16_t) { ReportMissingHook("CheckSpell"); };
    h.ShowFindDialog = [](int32_t, const QString&) { ReportMissingHook("ShowFindDialog"); };
    h.SelectAllGridRows = [] { ReportMissingHook("SelectAllGridRows"); };
    h.ChooseRecords = [](const std::vector<int32_t>&, const QString&, bool single) {
        ReportMissingHook("ChooseRecordFromIds");
        return single ? QStringLiteral("0") : QString();
    };
    h.InputRecordsIntoRoot = [](const RecordData&, int32_t, int32_t, bool, const QString&, const QString&) {
        ReportMissingHook("InputRecordIntoRoot");
        return QString();
    };
    h.RecordFilesChanged = [](QWidget*, RecordData&, bool) {};
    h.SelectedListRecords = [](QWidget*, int32_t, int16_t) {
        ReportMissingHook("GetSelectedRecordIds");
        return std::vector<int32_t>();
    };
    h.EditListCell = [](int32_t, int16_t, const QString&, int32_t) { ReportMissingHook("EditListCell"); };
    h.InputRecordsOneOnly = [](const RecordData&, int32_t, int32_t, const QString&, const QString&) {
        ReportMissingHook("InputRecordOneOnly");
        return QString();
    };
    return h;
}

HookTable<ArmWindowHooks>& Hooks()
{
    static HookTable<ArmWindowHooks> table(
        "ArmWindowHooks", DefaultArmWindowHooks(),
        {ZYM_HOOK(ArmWindowHooks, ChooseDate), ZYM_HOOK(ArmWindowHooks, ChooseListItem),
         ZYM_HOOK(ArmWindowHooks, InputRecord), ZYM_HOOK(ArmWindowHooks, SelectRoot),
         ZYM_HOOK(ArmWindowHooks, CloseRecordWindowLater), ZYM_HOOK(ArmWindowHooks, RefreshField),
         ZYM_HOOK(ArmWindowHooks, FocusField), ZYM_HOOK(ArmWindowHooks, OpenChangeElement),
         ZYM_HOOK(ArmWindowHooks, SetFileField), ZYM_HOOK(ArmWindowHooks, ClearFileField),
         ZYM_HOOK(ArmWindowHooks, CheckSpell), ZYM_HOOK(ArmWindowHooks, ShowFindDialog),
         ZYM_HOOK(ArmWindowHooks, SelectAllGridRows), ZYM_HOOK(ArmWindowHooks, ChooseRecords),
         ZYM_HOOK(ArmWindowHooks, InputRecordsIntoRoot), ZYM_HOOK(ArmWindowHooks, InputRecordsOneOnly),
         ZYM_HOOK(ArmWindowHooks, RecordFilesChanged), ZYM_HOOK(ArmWindowHooks, SelectedListRecords),
         ZYM_HOOK(ArmWindowHooks, EditListCell)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

}  // namespace

ArmWindowHooks& ArmWindowCalls()
{
    return Hooks().Calls();
}

ActionContext& RecordInputContext()
{
    static ActionContext context;
    return context;
}

void InstallArmWindowHooks(const ArmWindowHooks& calls)
{
    Hooks().Install(calls);
}

void ResetArmWindowHooks()
{
    Hooks().Reset();
}

ZYM_REGISTER_RESET(kResetActions, ResetArmWindowHooks)

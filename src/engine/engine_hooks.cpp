#include "engine/engine_hooks.h"

#include "engine/engine_hooks.h"
#include "common/hook_table.h"
#include "startup/startup_hooks.h"
#include "platform/vb/module_reset.h"

namespace {

EngineHooks DefaultEngineHooks()
{
    EngineHooks h;
    h.RefreshFieldViews = [](RecordData&, int32_t, bool) { ReportMissingHook("RefreshFieldViews"); };
    h.RefreshRecordViews = [](RecordData&, bool) { ReportMissingHook("RefreshRecordViews"); };
    h.ApplyRootLayout = [] { ReportMissingHook("ApplyRootLayout"); };
    h.frSetRoot = [](int32_t, int32_t, bool) { ReportMissingHook("frSetRoot"); };
    h.GetRecordTitleByID = [](int32_t) {
        ReportMissingHook("GetRecordTitleByID");
        return QString();
    };
    h.SetMainCaption = [] { ReportMissingHook("SetMainCaption"); };
    h.ClearMainRecordGrid = [] { ReportMissingHook("ClearMainRecordGrid"); };
    h.CollectExpandedRoots = [](DatabaseDef&) { ReportMissingHook("CollectExpandedRoots"); };
    h.ShowFolderTreePage = [] { ReportMissingHook("ShowFolderTreePage"); };
    h.HookCopyDataWindow = [] { ReportMissingHook("HookCopyDataWindow"); };
    h.UnhookCopyDataWindow = [] { ReportMissingHook("UnhookCopyDataWindow"); };
    h.NetToOther = [](int32_t, const QString&, const QString&) { ReportMissingHook("NetToOther"); };
    h.RequestRecordLock = [](const QString&, bool, bool) {
        ReportMissingHook("RequestRecordLock");
        return false;
    };
    h.UpdateClientsList = [](bool) { ReportMissingHook("UpdateClientsList"); };
    h.aLogTextRefresh = [] { ReportMissingHook("aLogTextRefresh"); };
    h.ffnFileOperation = [](int32_t, const QString&, int32_t) -> int32_t {
        ReportMissingHook("ffnFileOperation");
        return 0;
    };
    h.BeginRecordsChange = [](const QString&) {
        ReportMissingHook("BeginRecordsChange");
        return false;
    };
    h.ConvertToVersion6 = [] {
        ReportMissingHook("ConvertToVersion6");
        return false;
    };
    h.ConvertOldRecords = [] {
        ReportMissingHook("ConvertOldRecords");
        return false;
    };
    h.ImportToolbar = [](const QString&, bool) { ReportMissingHook("ImportToolbar"); };
    h.ForEachScript = [](const QString&) { ReportMissingHook("ForEachScript"); };
    h.InitTableStyle = [](QString&, int32_t, int32_t, int16_t, const QString&) {
        ReportMissingHook("InitTableStyle");
    };
    h.SetTableColumnPars = [](QString&, int32_t) { ReportMissingHook("SetTableColumnPars"); };
    h.PrepareAllElements = [] { ReportMissingHook("PrepareAllElements"); };
    return h;
}

HookTable<EngineHooks>& Table()
{
    static HookTable<EngineHooks> table(
        "EngineHooks", DefaultEngineHooks(),
        {ZYM_HOOK(EngineHooks, RefreshFieldViews),    ZYM_HOOK(EngineHooks, RefreshRecordViews),
         ZYM_HOOK(EngineHooks, ApplyRootLayout),      ZYM_HOOK(EngineHooks, frSetRoot),
         ZYM_HOOK(EngineHooks, GetRecordTitleByID),   ZYM_HOOK(EngineHooks, SetMainCaption),
         ZYM_HOOK(EngineHooks, ClearMainRecordGrid),  ZYM_HOOK(EngineHooks, CollectExpandedRoots),
         ZYM_HOOK(EngineHooks, ShowFolderTreePage),   ZYM_HOOK(EngineHooks, HookCopyDataWindow),
         ZYM_HOOK(EngineHooks, UnhookCopyDataWindow), ZYM_HOOK(EngineHooks, NetToOther),
         ZYM_HOOK(EngineHooks, RequestRecordLock),    ZYM_HOOK(EngineHooks, UpdateClientsList),
         ZYM_HOOK(EngineHooks, aLogTextRefresh),      ZYM_HOOK(EngineHooks, ffnFileOperation),
         ZYM_HOOK(EngineHooks, BeginRecordsChange),   ZYM_HOOK(EngineHooks, ConvertToVersion6),
         ZYM_HOOK(EngineHooks, ConvertOldRecords),    ZYM_HOOK(EngineHooks, ImportToolbar),
         ZYM_HOOK(EngineHooks, ForEachScript),        ZYM_HOOK(EngineHooks, InitTableStyle),
         ZYM_HOOK(EngineHooks, SetTableColumnPars),   ZYM_HOOK(EngineHooks, PrepareAllElements)});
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

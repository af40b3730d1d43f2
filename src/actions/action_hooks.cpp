#include "actions/action_hooks.h"

#include "common/hook_table.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

ActionHooks DefaultActionHooks()
{
    ActionHooks h;
    h.MainFormHost = []() -> QWidget* {
        ReportMissingHook("MainFormHost");
        return nullptr;
    };
    h.GridRecordIds = [](int32_t) {
        ReportMissingHook("GridRecordIds");
        return std::vector<int32_t>{};
    };
    h.OutsideConnectionOpen = [] { return false; };  // nothing opens one before its actions exist
    h.RunOutsideQuery = [](const QString&, const QStringList&, const auto&) {
        ReportMissingHook("outside database query");
        return false;
    };
    h.ApplyCurrentRecordAccess = [] { ReportMissingHook("ApplyRecordAccess"); };
    h.WaitDebugCommand = [] {
        ReportMissingHook("ScriptForm debug view");
        return int16_t{0};
    };
    h.FtpUpload = [](const QString&, const QString&, const QString&, const QStringList&) {
        ReportMissingHook("FTPUploadFiles");
        return int32_t{0};
    };
    h.FtpDelete = [](const QString&, const QString&, const QString&, const QString&) {
        ReportMissingHook("FTPDeleteFile");
    };
    h.ReadDocumentText = [](const QString&) {
        ReportMissingHook("ReadWordDocumentText");
        return QString();
    };
    h.MakeScriptVarsGlobal = [] { ReportMissingHook("ForEachScript"); };
    h.ResendFailedMails = [] { ReportMissingHook("ResendEmails"); };
    h.DistListAddresses = [](const QString&) {
        ReportMissingHook("OutlookDistList");
        return QString();
    };
    h.MailImportKeepInPlace = [](const QString&) { ReportMissingHook("mail import move-cancel list"); };
    h.MailImportAttachments = [](int32_t) { ReportMissingHook("mail import attachment flags"); };
    return h;
}

HookTable<ActionHooks>& Hooks()
{
    static HookTable<ActionHooks> table(
        "ActionHooks", DefaultActionHooks(),
        {ZYM_HOOK(ActionHooks, MainFormHost), ZYM_HOOK(ActionHooks, GridRecordIds),
         ZYM_HOOK(ActionHooks, OutsideConnectionOpen), ZYM_HOOK(ActionHooks, RunOutsideQuery),
         ZYM_HOOK(ActionHooks, ApplyCurrentRecordAccess), ZYM_HOOK(ActionHooks, WaitDebugCommand),
         ZYM_HOOK(ActionHooks, FtpUpload), ZYM_HOOK(ActionHooks, FtpDelete),
         ZYM_HOOK(ActionHooks, ReadDocumentText), ZYM_HOOK(ActionHooks, MakeScriptVarsGlobal),
         ZYM_HOOK(ActionHooks, ResendFailedMails), ZYM_HOOK(ActionHooks, DistListAddresses),
         ZYM_HOOK(ActionHooks, MailImportKeepInPlace), ZYM_HOOK(ActionHooks, MailImportAttachments)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

}  // namespace

ActionHooks& ActionCalls()
{
    return Hooks().Calls();
}

void InstallActionHooks(const ActionHooks& calls)
{
    Hooks().Install(calls);
}

void ResetActionHooks()
{
    Hooks().Reset();
}

ZYM_REGISTER_RESET(kResetActions, ResetActionHooks)

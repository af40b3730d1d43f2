#include "startup/startup_hooks.h"

#include "common/hook_table.h"
#include "startup/event_report.h"
#include "platform/vb/module_reset.h"

namespace {

StartupHooks DefaultStartupHooks()
{
    StartupHooks h;
    h.ShowProgress = [](const QString&, const QString&, bool) { ReportMissingHook("ShowProgress"); };
    h.ShowWizard = [](int, const QString&, const QString&) {
        ReportMissingHook("ShowWizard");
        return false;
    };
    h.AskOpenFile = [](const QString&, const QString&, bool, const QString&) {
        ReportMissingHook("AskOpenFile");
        return QString();
    };
    h.AskSaveFile = [](const QString&, const QString&, const QString&, bool) {
        ReportMissingHook("AskSaveFile");
        return QString();
    };
    h.InputText = [](const QString&, const QString&, bool, bool& ok) {
        ReportMissingHook("InputText");
        ok = false;
        return QString();
    };
    h.ShowDesigner = [](const QString&) { ReportMissingHook("ShowDesigner"); };
    return h;
}

HookTable<StartupHooks>& Table()
{
    static HookTable<StartupHooks> table(
        "StartupHooks", DefaultStartupHooks(),
        {ZYM_HOOK(StartupHooks, ShowProgress), ZYM_HOOK(StartupHooks, ShowWizard),
         ZYM_HOOK(StartupHooks, AskOpenFile), ZYM_HOOK(StartupHooks, AskSaveFile),
         ZYM_HOOK(StartupHooks, InputText), ZYM_HOOK(StartupHooks, ShowDesigner)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

StartupHooks& StartupCalls()
{
    return Table().Calls();
}
void InstallStartupHooks(const StartupHooks& calls)
{
    Table().Install(calls);
}
void ResetStartupHooks()
{
    Table().Reset();
}

void ReportMissingHook(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}

ZYM_REGISTER_RESET(kResetStartup, ResetStartupHooks)

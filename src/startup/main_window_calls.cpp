#include "startup/main_window_calls.h"
#include "common/hook_table.h"

#include "startup/event_report.h"
#include "startup/small_launchers.h"
#include "startup/user_rights.h"
#include "platform/vb/module_reset.h"

namespace {

MainWindowHooks DefaultHooks()
{
    MainWindowHooks h;
    h.ApplyRightsToMenus = [](bool) {
        ReportEvent(QStringLiteral("Applying rights to the menus is not available yet"),
                    QStringLiteral("log"));
    };
    h.ApplyUserRights = [] {
        ReportEvent(QStringLiteral("Applying user rights is not available yet"), QStringLiteral("log"));
    };
    h.LoadIconToList = [](const QString& iconName) {
        ReportEvent(QStringLiteral("The icon list is not available yet: ") + iconName,
                    QStringLiteral("debug"));
        // -1 tells the caller that no icon was added; 0 could be taken for a list position.
        return int32_t{-1};
    };
    h.HideWelcomePage = [] {
        ReportEvent(QStringLiteral("The welcome page is not available yet"), QStringLiteral("debug"));
    };
    return h;
}

HookTable<MainWindowHooks>& MainWindowHooksTable()
{
    static HookTable<MainWindowHooks> table(
        "MainWindowHooks", DefaultHooks(),
        {ZYM_HOOK(MainWindowHooks, ApplyRightsToMenus), ZYM_HOOK(MainWindowHooks, ApplyUserRights),
         ZYM_HOOK(MainWindowHooks, LoadIconToList), ZYM_HOOK(MainWindowHooks, HideWelcomePage)});
    return table;
}
MainWindowHooks& g_hooks = MainWindowHooksTable().Calls();

}  // namespace

MainWindowHooks& MainWindowCalls()
{
    return g_hooks;
}
void InstallMainWindowHooks(const MainWindowHooks& calls)
{
    MainWindowHooksTable().Install(calls);
}
void ResetMainWindowHooks()
{
    g_hooks = DefaultHooks();
}

void ApplyRightsToMenus(bool loggedIn)
{
    g_hooks.ApplyRightsToMenus(loggedIn);
}

void ApplyUserRights()
{
    g_hooks.ApplyUserRights();
    UserRightsListeners().Notify();
}

ListenerList<>& UserRightsListeners()
{
    static ListenerList<> list;
    return list;
}

namespace {

void ResetUserRightsListeners()
{
    UserRightsListeners().Reset();
}

}  // namespace

ZYM_REGISTER_RESET(kResetStartup, ResetUserRightsListeners)

void HideWelcomePage()
{
    g_hooks.HideWelcomePage();
}

int32_t LoadIconToList(const QString& iconName)
{
    return g_hooks.LoadIconToList(iconName);
}

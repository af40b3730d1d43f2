#pragma once
// The calls of the start-up services and the engine into the main window: the menus by
// rights, its icon list, the welcome page. The main window installs its own at the program's
// start; until then each reports that it is not available and fails.
#include <QString>

#include <cstdint>
#include <functional>

struct MainWindowHooks {
    std::function<void(bool flag)> ApplyRightsToMenus;
    std::function<void()> ApplyUserRights;
    std::function<int32_t(const QString& iconName)> LoadIconToList;
    std::function<void()> HideWelcomePage;
};
MainWindowHooks& MainWindowCalls();
void InstallMainWindowHooks(const MainWindowHooks& calls);
void ResetMainWindowHooks();

#pragma once
// Small launchers of the start-up module that other windows call.
#include <QString>

#include <cstdint>

#include <functional>

// Shows the network window over the main window.
void ShowNetForm();
// The window that ShowNetForm shows, installed by the network window.
struct LauncherHooks {
    std::function<void()> ShowNetForm;
};
LauncherHooks& LauncherCalls();
void InstallLauncherHooks(const LauncherHooks& calls);

// Hides the welcome page once a database is open.
void HideWelcomePage();
// Makes sure the named record or folder icon is in the main window's icon list; its index,
// -1 when it is not there.
int32_t LoadIconToList(const QString& iconName);

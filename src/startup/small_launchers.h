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

// The texts of the dialogs that stand in for the main window's input control, in the
// current language: the date input's (its last line is the prompt the date input shows),
// the colour chooser's and the word choice's, each its lines joined by CR LF.
struct InputControlTextSet {
    QString DateTexts;
    QString ColourTexts;
    QString WordTexts;
};
// An empty text takes the date input's own default prompt.
void SetInputControlTexts(const QString& text);
// Made with the default prompt when nobody set them yet.
const InputControlTextSet& InputControlTexts();
void ResetInputControlTexts();
// The date input's prompt: the last line of its texts.
QString InputDatePrompt();

// Hides the welcome page once a database is open.
void HideWelcomePage();
// Makes sure the named record or folder icon is in the main window's icon list; its index,
// -1 when it is not there.
int32_t LoadIconToList(const QString& iconName);

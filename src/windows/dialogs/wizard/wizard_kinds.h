#pragma once
// The kinds of wizard the window runs, which of them are built, and what the wizards ask of
// the main window above them.
#include <QString>

#include <cstdint>
#include <functional>

// Whether the wizard window has the pages of the kind; a kind not built says so when asked.
bool WizardKindBuilt(int16_t kind);
// The kind's name as users read it (the wizard's title).
QString WizardKindName(int16_t kind);

// What the wizards ask of the main window, which lies above them; installed with the window.
struct WizardHooks {
    // Saves and closes the database; false when it refused and stays open.
    std::function<bool()> TryCloseDatabase;
    // Unloads the main window, which ends the program.
    std::function<void()> UnloadMainWindow;
    // Lays the form out on the main window's pane.
    std::function<void(int32_t formIndex)> frSet;
    std::function<void(int32_t rootID, int32_t recordID, bool flag)> frSetRoot;
    std::function<void(int16_t bar)> DrawUserButtonBar;
};
WizardHooks& WizardCalls();
void InstallWizardHooks(const WizardHooks& calls);

#pragma once
// What the startup services and every layer above them ask of the windows: the main window's
// progress line, the wizards, the file choosers, a line of text and the form designer. Each
// entry reports that it is not available and answers its failure value until its owner
// installs it at start.
#include <QString>

#include <cstdint>
#include <functional>

struct StartupHooks {
    // The main window's progress line: value is a percentage, "?" + number an indeterminate
    // position, 200 with an empty text closes the line.
    std::function<void(const QString& value, const QString& text, bool flag)> ShowProgress;
    // Shows the wizard of the given kind (0 welcome page, 6 network connection, ...) with two
    // texts that prepare it; true when the wizard ran and was not cancelled.
    std::function<bool(int kind, const QString& text1, const QString& text2)> ShowWizard;
    // The file choosers; "" when the user cancelled or no chooser can be shown.
    std::function<QString(const QString& filter, const QString& title, bool multiSelect,
                          const QString& startFile)>
        AskOpenFile;
    std::function<QString(const QString& filter, const QString& title, const QString& startFile,
                          bool noConfirm)>
        AskSaveFile;
    // Asks for one line of text; ok is false when the user cancelled or no box can be shown.
    std::function<QString(const QString& prompt, const QString& defaultText, bool password, bool& ok)>
        InputText;
    // Shows the form designer: the engine's "designer" command, with its argument.
    std::function<void(const QString& argument)> ShowDesigner;
};
StartupHooks& StartupCalls();
void InstallStartupHooks(const StartupHooks& calls);
void ResetStartupHooks();

// Reports through the event reporter that an upward call has no owner installed.
void ReportMissingHook(const char* name);

#pragma once
// The start of the program up to the main window's message loop, and the hooks that let the
// lower layers reach the windows.
#include <QString>

#include <functional>

// Installs every hook of the windows into the lower layers.
void InstallProgramHooks();
// Runs the start; true when the program goes on in the main window's message loop.
bool RunProgramStart(const QString& commandLine, const QString& programFolder = QString());
// Ends the program at once, without the closing sequence: no database is saved, but the
// temp folder goes and the log is closed. exitFn ends the process (tests pass their own).
void EndProgramAtOnce(int code, const std::function<void(int)>& exitFn);

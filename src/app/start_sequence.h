#pragma once
// The start of the program up to the main window's message loop, and the hooks that let the
// lower layers reach the windows.
#include <QString>

// The windows' calls that only the running program installs, after every folder's installer:
// the error window's and the main window's own.
void InstallProgramHooks();
// Runs the start; true when the program goes on in the main window's message loop.
bool RunProgramStart(const QString& commandLine, const QString& programFolder = QString());

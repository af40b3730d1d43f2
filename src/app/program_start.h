#pragma once
// The start and the end of the program: globals, command line, temp folder, product
// definition, user data folder, options and texts; at the end options written back, temp
// folder removed, log closed.
#include <QString>

#include <functional>

// The windows' steps of the start, in their places in the order; app/ fills them in.
struct StartWindowSteps {
    std::function<void()> LoadMainWindow;     // the main window loaded, not shown
    std::function<void()> ShowSplash;         // the intro window shown and painted
    std::function<void()> PrepareMainWindow;  // among the initialisers
    std::function<void()> NoDatabaseMode;     // the last initialiser
};

// Runs the start-up steps for the given command line and program folder ("" for the folder
// beside the binary).
void StartProgram(const QString& commandLine, const QString& programFolder = QString(),
                  const StartWindowSteps& windows = StartWindowSteps());
// The steps after the main window is shown: the monitor report and the command-line actions.
void FinishStart();
// The closing duties: options written, temp folder removed, log closed.
void EndProgram();

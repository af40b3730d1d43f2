#pragma once
// The windows of startup for the layers below: the file dialogs, the message boxes and the
// font choosers.
void InstallStartupWindows();
// The error window for the central error handler, and the handler for every exception that
// leaves an event handler. Only the program's start installs it; tests run without it, so
// that an error never waits in a modal window.
void InstallErrorWindow();

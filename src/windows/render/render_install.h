#pragma once
// What render gives the layers below it: showing a folder and a record, a record's title,
// the check before a record is left or saved, a field's change handling and the scripts run
// on the main window's form; the folder view and the main window's title follow what the
// engine tells.
void InstallRenderWindows();
// The calls of showing forms into grids/; part of InstallRenderWindows, for tests that reset
// them.
void InstallRenderCalls();

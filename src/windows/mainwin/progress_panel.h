#pragma once
// The main window's side of the progress line: its panel over the status bar, and the
// working area and main menus that it locks while a long operation runs.

// Installs the panel and the locking into the progress line.
void InstallProgressPanel();

#pragma once
// What the main window gives the layers below it, installed last of the windows: its title,
// record lists and panes, clipboard, pictures and fonts, and the windows that the commands and
// the actions' arms reach.
void InstallMainWindowCalls();
// The main window's calls that only the program's start installs, after every folder's
// installer: the menus by rights, the icon list, the welcome page, the notifications and the
// title. Tests of windows run without them.
void InstallMainWindowProgramHooks();

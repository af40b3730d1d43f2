#pragma once
// What the main window gives the layers below it, installed last of the windows: its title,
// record lists and panes, clipboard, pictures and fonts, and the windows that the commands and
// the actions' arms reach.
void InstallMainWindowCalls();

#pragma once
// The main window's picture menu as the image fields of every host pop it up.

// Installs the menu for the image fields.
void InstallImageMenu();

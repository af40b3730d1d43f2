#pragma once
// The program's help pages.
#include <QString>

// Opens the help page (a file name within the help) in the system's browser.
void ShowHelp(const QString& page);

#pragma once
// The help as the user reaches it: the right to it and the application's own help file.
#include <QString>

// Opens the help page (a file name within the help; empty for its start page), for a user
// with the right to the help.
void ShowHelp(const QString& page);

#pragma once
// The doors into the script editor from the main window.

// The script editor over every stored script of the database, on the one edited last.
void OpenScriptDesigner();

#include <QString>

#include <cstdint>

// The user chooses a user function: its ID; currentId after a cancel; -1 when there is none.
int32_t SelectScript(int32_t currentId, const QString& caption);

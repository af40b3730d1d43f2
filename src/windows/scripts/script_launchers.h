#pragma once
// The doors into the script editor from the main window.

// The script editor over every stored script of the database, on the one edited last.
void OpenScriptDesigner();

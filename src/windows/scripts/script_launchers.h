#pragma once
// The doors into the script editor from the main window and from the editor itself: the
// designer, and user functions opened, chosen and looked up.
#include <QString>

#include <cstdint>

// The script editor over every stored script of the database, on the one edited last.
void OpenScriptDesigner();
// Opens the user function in an editor window of its own, modally; refused when it is open
// already (in the designer or in a window of its own) or not there. On OK its script is stored;
// when the window asks for it ("del"), the function is removed.
void EditUserFunction(int32_t id);
// The user chooses a user function: its ID; currentId after a cancel; -1 when there is none.
int32_t SelectScript(int32_t currentId, const QString& caption);
// True when the user function is open in the designer or in a window of its own.
bool UserFunctionOpen(int32_t id);

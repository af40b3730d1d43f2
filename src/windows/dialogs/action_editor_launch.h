#pragma once
// The action editor on one action string (an action line or a loop of a script).
#include <QString>

// The edited action; resultVariable is the variable that receives its result. The given text,
// with the dialog's cancel mark set, when the editor is cancelled or not there.
QString EditActionString(const QString& action, QString& resultVariable, const QString& title);

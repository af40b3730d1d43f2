#pragma once
// Choosing an action of a catalogue group, and editing one action string: the action chosen
// first when the string is empty, the variable asked first for a variable action, then the
// action editor on it.
#include "actions/action_context.h"

#include <QString>

// The chosen action code; the preselect text after a cancel. An empty group becomes the group
// of the preselected action ("b" when the catalogue lacks it) and is handed back.
QString ChooseAction(const QString& preselect, QString& group);

// The edited action string (ActionNow holds the action); the string as it stood when editing
// was abandoned, with the action editor's cancel mark "1". varLists are the variable names
// the editors inside offer; group the catalogue group offered when the string is empty.
QString EditActionString(const QString& action, const ScriptArrays& varLists, const QString& group);

#pragma once
// The door to editing a stored script from the other editors.
#include <QString>

#include <functional>

// The script as it is after editing; the given text when the editing was cancelled.
QString EditScript(const QString& text, const QString& unused = QString());

// The script editor's window lies above the dialogs; the program installs it.
struct ScriptEditorHooks {
    std::function<QString(const QString& text)> EditScript;
};
ScriptEditorHooks& ScriptEditorCalls();
void InstallScriptEditorHooks(const ScriptEditorHooks& calls);

#pragma once
// What the action, text-formula and script editors hand back to whoever opened them, and the
// variable names an open script editor offers the other editors.
#include "actions/action_context.h"
#include "common/action_string.h"

// The action or script an editor handed back ("script": parameter 0 the script text,
// parameter 1 its declared variable names separated by blanks).
ActionCall& ActionNow();
void ResetActionNow();

// The variable names the editors offer the text-formula editor: the action editor's while it
// is shown, the script editor's while it holds a script, the folder properties' while they
// are shown.
struct EditorVariableSets {
    ScriptArrays ActionEditor;
    ScriptArrays ScriptEditor;
    ScriptArrays FolderProperties;
};
EditorVariableSets& EditorVariables();
void ResetEditorVariables();

// The variables the action editor offers while it is shown.
ScriptArrays& ActionEditorVars();

// The variables of the script open in an editor; emptied when it closes.
ScriptArrays& ScriptEditorVars();
void ResetScriptEditorVars();

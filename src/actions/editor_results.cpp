#include "actions/editor_results.h"

#include "platform/vb/module_reset.h"

ActionCall& ActionNow()
{
    static ActionCall now;
    return now;
}

void ResetActionNow()
{
    ActionNow() = ActionCall();
}

EditorVariableSets& EditorVariables()
{
    static EditorVariableSets sets;
    return sets;
}

void ResetEditorVariables()
{
    EditorVariables() = EditorVariableSets();
}

ScriptArrays& ActionEditorVars()
{
    return EditorVariables().ActionEditor;
}

ScriptArrays& ScriptEditorVars()
{
    return EditorVariables().ScriptEditor;
}

void ResetScriptEditorVars()
{
    ClearStringList(ScriptEditorVars());
}

ZYM_REGISTER_RESET(kResetActions, ResetActionNow)
ZYM_REGISTER_RESET(kResetActions, ResetEditorVariables)

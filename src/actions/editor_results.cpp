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

ScriptArrays& ScriptEditorVars()
{
    static ScriptArrays vars;
    return vars;
}

void ResetScriptEditorVars()
{
    ClearStringList(ScriptEditorVars());
}

ZYM_REGISTER_RESET(kResetActions, ResetActionNow)
ZYM_REGISTER_RESET(kResetActions, ResetScriptEditorVars)

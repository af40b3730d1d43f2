/*
 * Connects the script editor to the hook tables of the lower layers.
 */
#include "windows/scripts/scripts_windows_install.h"

#include "actions/action_hooks.h"
#include "windows/dialogs/script_launchers.h"
#include "windows/scripts/script_form.h"

void InstallScriptWindows()
{
    ScriptEditorHooks h;
    h.EditScript = EditScriptInEditor;
    InstallScriptEditorHooks(h);
    // Starting from the current table keeps its other hooks when it is installed again.
    ActionHooks actions = ActionCalls();
    actions.WaitDebugCommand = WaitScriptDebugCommand;
    InstallActionHooks(actions);
}

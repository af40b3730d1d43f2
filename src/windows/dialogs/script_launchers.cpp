/*
 * Passes script editing to an editor that is installed at run time. Until InstallScriptEditorHooks
 * replaces the table, the default entry reports the missing hook and returns the text unchanged,
 * which looks like a cancelled edit to the caller.
 */
#include "windows/dialogs/script_launchers.h"

#include "common/hook_table.h"
#include "startup/startup_hooks.h"

namespace {

ScriptEditorHooks Defaults()
{
    ScriptEditorHooks h;
    h.EditScript = [](const QString& text) {
        ReportMissingHook("EditScript");
        return text;
    };
    return h;
}

ScriptEditorHooks& Table()
{
    static HookTable<ScriptEditorHooks> table("ScriptEditorHooks", Defaults(),
                                              {ZYM_HOOK(ScriptEditorHooks, EditScript)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

ScriptEditorHooks& ScriptEditorCalls()
{
    return Table();
}

void InstallScriptEditorHooks(const ScriptEditorHooks& calls)
{
    // Replaces the whole table, so a member left unset in calls displaces its default too.
    Table() = calls;
}

QString EditScript(const QString& text, const QString&)
{
    return Table().EditScript(text);
}

/*
 * Opens a table style editor that is installed at run time, after checking the user's access.
 * Until InstallTableStyleEditorHooks is called, the default entry reports the missing hook, marks
 * the edit as cancelled and returns the style unchanged.
 */
#include "common/hook_table.h"
#include "windows/dialogs/dialog_launchers.h"
#include "engine/users/users_login.h"
#include "startup/startup_hooks.h"

namespace {

TableStyleEditorHooks Defaults()
{
    TableStyleEditorHooks h;
    h.Edit = [](const QString& style, const TableStyleEditOptions&, bool& cancelled) {
        ReportMissingHook("EditTableStyle");
        cancelled = true;
        return style;
    };
    return h;
}

TableStyleEditorHooks& Table()
{
    static HookTable<TableStyleEditorHooks> table("TableStyleEditorHooks", Defaults(),
                                                  {ZYM_HOOK(TableStyleEditorHooks, Edit)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

TableStyleEditorHooks& TableStyleEditorCalls()
{
    return Table();
}

void InstallTableStyleEditorHooks(const TableStyleEditorHooks& calls)
{
    Table() = calls;
}

QString SelectTabbedItem(const QString& style, const TableStyleEditOptions& options, bool& cancelled)
{
    // Set before the access check, so that a refused user's caller sees a cancel together with the
    // old style. After the check the editor decides the value.
    cancelled = true;
    if (!CheckFullAccess(true))
        return style;
    return Table().Edit(style, options, cancelled);
}

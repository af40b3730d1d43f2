#include "windows/grids/grids_windows_install.h"

#include "windows/dialogs/dialog_launchers.h"
#include "windows/grids/ts_form.h"
#include "engine/engine_notices.h"
#include "grids/rule_lists.h"

void InstallGridWindows()
{
    // Copied rules name fields of the database they were copied in: pasted into a list of the
    // next one, a record type of the same number would take them as its own.
    DatabaseStateResetListeners().Subscribe(ResetRuleBuffer);
    TableStyleEditorHooks h = TableStyleEditorCalls();
    h.Edit = EditTableStyleInWindow;
    InstallTableStyleEditorHooks(h);
}

#include "grids/windows/grids_windows_install.h"

#include "dialogs/dialog_launchers.h"
#include "grids/windows/ts_form.h"

void InstallGridWindows()
{
    TableStyleEditorHooks h = TableStyleEditorCalls();
    h.Edit = EditTableStyleInWindow;
    InstallTableStyleEditorHooks(h);
}

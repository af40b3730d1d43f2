#include "windows/grids/grids_windows_install.h"

#include "windows/dialogs/dialog_launchers.h"
#include "windows/grids/ts_form.h"

void InstallGridWindows()
{
    TableStyleEditorHooks h = TableStyleEditorCalls();
    h.Edit = EditTableStyleInWindow;
    InstallTableStyleEditorHooks(h);
}

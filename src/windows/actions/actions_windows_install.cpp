#include "windows/actions/actions_windows_install.h"

#include "actions/action_hooks.h"
#include "windows/actions/script_debug_view.h"

void InstallActionWindows()
{
    ActionHooks h = ActionCalls();
    h.WaitDebugCommand = WaitDebugCommand;
    InstallActionHooks(h);
}

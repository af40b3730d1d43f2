#include "actions/windows/actions_windows_install.h"

#include "actions/action_hooks.h"
#include "actions/windows/script_debug_view.h"

void InstallActionWindows()
{
    ActionHooks h = ActionCalls();
    h.WaitDebugCommand = WaitDebugCommand;
    InstallActionHooks(h);
}

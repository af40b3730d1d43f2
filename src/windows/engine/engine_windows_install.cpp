#include "engine/windows/engine_windows_install.h"

#include "engine/users_login.h"
#include "engine/windows/login_form.h"

void InstallEngineWindows()
{
    InstallLoginWindow(ShowLoginWindow);
}

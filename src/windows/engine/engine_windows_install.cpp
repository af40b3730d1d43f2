#include "windows/engine/engine_windows_install.h"

#include "engine/users/users_login.h"
#include "windows/engine/login_form.h"

void InstallEngineWindows()
{
    InstallLoginWindow(ShowLoginWindow);
}

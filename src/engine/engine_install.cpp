#include "engine/engine_install.h"

#include "engine/users_login.h"
#include "startup/startup_hooks.h"

void InstallEngineServices()
{
    StartupHooks h = StartupCalls();
    h.NoMessagesSetting = DatabaseNoMessagesSetting;
    InstallStartupHooks(h);
}

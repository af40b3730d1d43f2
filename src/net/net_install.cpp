#include "net/net_install.h"

#include "engine/engine_notices.h"
#include "actions/action_hooks.h"
#include "net/server_actions.h"
#include "net/sharing.h"
#include "net/net_messages.h"
#include "startup/user_rights.h"

void InstallNetServices()
{
    ActionHooks a = ActionCalls();
    a.ShareDatabase = ShareDatabase;
    a.StopNetworking = [] { StopNetworking(); };
    InstallActionHooks(a);
    UserRightsListeners().Subscribe(EndNetBlock);
    ClientNoticeListeners().Subscribe(TellClients);
    ServerNoticeListeners().Subscribe(TellServer);
}

/*
 * Hooks net's functions into the lower layers: share and deshare as named actions, the end of a
 * block to changes of user rights, and notices to clients and server.
 */
#include "net/net_install.h"

#include "actions/action_executor.h"
#include "engine/engine_notices.h"
#include "net/server_actions.h"
#include "net/share_actions.h"
#include "net/sharing.h"
#include "net/net_messages.h"
#include "startup/user_rights.h"

void InstallNetServices()
{
    InstallActionArm(QStringLiteral("share"), RunShareAction);
    InstallActionArm(QStringLiteral("deshare"), RunDeshareAction);
    UserRightsListeners().Subscribe(EndNetBlock);
    ClientNoticeListeners().Subscribe(TellClients);
    ServerNoticeListeners().Subscribe(TellServer);
}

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
    a.FtpUpload = [](const QString& target, const QString& login, const QString& password,
                     const QStringList& paths) {
        return FTPUploadFiles(target, login, password, static_cast<int32_t>(paths.size()), paths);
    };
    a.FtpDelete = FTPDeleteFile;
    InstallActionHooks(a);
    UserRightsListeners().Subscribe(EndNetBlock);
    ClientNoticeListeners().Subscribe(TellClients);
    ServerNoticeListeners().Subscribe(TellServer);
}

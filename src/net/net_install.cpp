#include "net/net_install.h"

#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "actions/action_hooks.h"
#include "data/record_commands.h"
#include "net/server_actions.h"
#include "net/sharing.h"
#include "net/net_messages.h"
#include "net/pending_requests.h"
#include "platform/storage/storage_net.h"
#include "startup/user_rights.h"

void InstallNetServices()
{
    EngineHooks h = EngineCalls();
    h.RequestRecordLock = RequestRecordLock;
    InstallEngineHooks(h);
    ActionHooks a = ActionCalls();
    // The server's time or date: the whole answer, empty when none came within the minute.
    a.AskServer = [](const QString& code) {
        const int32_t id = AddPendingRequest(kNetData, code, -1, 60000);
        // Without a link nothing can answer: no minute's wait.
        if (netToServer(code, QStringLiteral("server time")) != 0) {
            CancelPendingRequest(id);
            return QString();
        }
        return WaitPendingRequest(id) == kPendingAnswered ? LastAnswer() : QString();
    };
    a.ShareDatabase = ShareDatabase;
    a.StopNetworking = [] { StopNetworking(); };
    a.FtpUpload = [](const QString& target, const QString& login, const QString& password,
                     const QStringList& paths) {
        return FTPUploadFiles(target, login, password, static_cast<int32_t>(paths.size()), paths);
    };
    a.FtpDelete = FTPDeleteFile;
    InstallActionHooks(a);
    RecordCommandHooks r = RecordCommandCalls();
    r.RequestServerAction = RequestServerAction;
    InstallRecordCommandHooks(r);
    UserRightsListeners().Subscribe(EndNetBlock);
    ClientNoticeListeners().Subscribe(TellClients);
    ServerNoticeListeners().Subscribe(TellServer);
}

// Networking operations called before they are built: each reports that it is not available
// yet and returns its failure value.
#include "engine/model_types.h"
#include "net/net_messages.h"
#include "startup/event_report.h"

namespace {
void NotYet(const char* name)
{
    ReportEvent(QString::fromLatin1(name) + QStringLiteral(" is not available yet"), QStringLiteral("log"));
}
}  // namespace

void NetToOther(int32_t, const QString&, const QString&)
{
    NotYet("NetToOther");
}
bool RequestRecordLock(const QString&, bool, bool)
{
    NotYet("RequestRecordLock");
    return false;
}
bool RequestServerAction(const QString&)
{
    NotYet("RequestServerAction");
    return false;
}
RecordData ServerRecord()
{
    NotYet("ServerRecord");
    return RecordData{};
}
void UpdateClientsList(bool)
{
    NotYet("UpdateClientsList");
}
void aLogTextRefresh()
{
    NotYet("aLogTextRefresh");
}

int32_t ffnFileOperation(int32_t, const QString&, int32_t)
{
    NotYet("ffnFileOperation");
    return 0;
}

#include "engine/model_types.h"

bool StopNetworking()
{
    // A stand-alone copy has no networking to stop; anything else needs the network window.
    if (Model().NetMode == kNetStandAlone)
        return true;
    NotYet("StopNetworking");
    return false;
}

void ConnectToServer(const QString& host, int32_t, const QString&, const QString&, bool)
{
    NotYet("ConnectToServer");
    (void)host;
}

#include "net/sharing.h"

bool ShareDatabase(int32_t port)
{
    ReportEvent(QStringLiteral("Sharing a database is not available yet (port ") + QString::number(port) +
                    QStringLiteral(")"),
                QStringLiteral("error"));
    return false;
}

bool NetBlocked()
{
    return false;
}

#include "net/net_routes.h"

void ClientConnected(int32_t)
{
    NotYet("ClientConnected");
}
void ClientDisconnected(int32_t)
{
    NotYet("ClientDisconnected");
}
void ReceiveClientInfo(int16_t, const QString&)
{
    NotYet("ReceiveClientInfo");
}
int16_t FindClient(int32_t)
{
    return -1;
}
void NoteClientMessage(int16_t, bool)
{
    NotYet("NoteClientMessage");
}
void RunServerAction(int32_t, const QString&, int32_t)
{
    NotYet("RunServerAction");
}
void HandleDoneNotice(const QString&)
{
    NotYet("HandleDoneNotice");
}
void HandleChangeNotice(int32_t, const QString&)
{
    NotYet("HandleChangeNotice");
}

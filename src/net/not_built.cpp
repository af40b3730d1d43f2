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

void NetPump()
{
    // Nothing is queued while the program is neither server nor client.
    if (Model().NetMode != kNetStandAlone)
        ReportEvent(QStringLiteral("The network message pump is not available yet"), QStringLiteral("log"));
}

bool NetBlocked()
{
    return false;
}

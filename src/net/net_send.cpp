#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"

int32_t netToServer(const QString& code, const QString& body)
{
    const QString message = code + body;
    // The debug trace never carries a password.
    ReportEvent(QStringLiteral("netToServer ") + NetLogText(message), QStringLiteral("debug"));
    return ffnToServer(message.toUtf8());
}

void TellServer(const QString& code, const QString& body)
{
    netToServer(code, body);
}

int32_t NetToClient(int32_t clientID, const QString& code, const QString& body)
{
    const QString message = code + body;
    ReportEvent(QStringLiteral("NetToClient ") + NetLogText(message), QStringLiteral("debug"));
    WriteLog(QStringLiteral("NetToClient: ") + code + QStringLiteral(", Size:") +
                 QString::number(body.size()),
             QStringLiteral("NET"));
    return ffnToClient(clientID, message.toUtf8());
}

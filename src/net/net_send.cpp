#include "net/net_messages.h"
#include "net/save_group.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"

int32_t netToServer(const QString& code, const QString& body)
{
    return ffnToServer((code + body).toUtf8());
}

void TellServer(const QString& code, const QString& body)
{
    netToServer(code, body);
}

EncodedNetMessage EncodeNetMessage(const QString& code, const QString& body)
{
    return EncodedNetMessage{code, body.size(), (code + body).toUtf8()};
}

int32_t NetToClient(int32_t clientID, const EncodedNetMessage& message)
{
    if (HoldNetMessage(clientID, message))
        return 0;
    WriteLog(QStringLiteral("NetToClient: ") + message.Code + QStringLiteral(", Size:") +
                 QString::number(message.BodySize),
             QStringLiteral("NET"));
    return ffnToClient(clientID, message.Bytes);
}

int32_t NetToClient(int32_t clientID, const QString& code, const QString& body)
{
    return NetToClient(clientID, EncodeNetMessage(code, body));
}

/*
 * Joins code and body into UTF-8 bytes and hands them to the transport. Messages for clients are
 * first offered to HoldNetMessage; one that it holds is neither logged nor sent here.
 */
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
    // BodySize counts the body's UTF-16 units without the code, so it can differ from the length
    // of Bytes; it serves the log.
    return EncodedNetMessage{code, body.size(), (code + body).toUtf8()};
}

namespace {

void LogSent(const EncodedNetMessage& message)
{
    WriteLog(QStringLiteral("NetToClient: ") + message.Code + QStringLiteral(", Size:") +
                 QString::number(message.BodySize),
             QStringLiteral("NET"));
}

}  // namespace

int32_t NetToClient(int32_t clientID, const EncodedNetMessage& message)
{
    // A held message answers 0, not a transport result.
    if (HoldNetMessage(clientID, message))
        return 0;
    LogSent(message);
    return ffnToClient(clientID, message.Bytes);
}

void NetToClients(const std::vector<AddressedNetMessage>& messages)
{
    std::vector<NetOutgoing> out;
    out.reserve(messages.size());
    for (const AddressedNetMessage& m : messages) {
        if (HoldNetMessage(m.Client, m.Message))
            continue;
        LogSent(m.Message);
        out.push_back(NetOutgoing{m.Client, m.Message.Bytes});
    }
    // Messages not held keep their order in the list, and Bytes are shared, not copied, for each
    // client.
    ffnToClients(std::move(out));
}

int32_t NetToClient(int32_t clientID, const QString& code, const QString& body)
{
    return NetToClient(clientID, EncodeNetMessage(code, body));
}

#pragma once
// A peer that speaks the transport's wire format itself over TLS: it sends whatever bytes a
// test writes, well formed or not, and reads back the frames it was sent.
#include "platform/storage/storage_net.h"
#include "support/wait_until.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QtEndian>

#include <vector>

// One frame as the transport writes it.
inline QByteArray NetFrameBytes(uint8_t type, const QByteArray& payload)
{
    return EncodeNetFrame(static_cast<NetFrameType>(type), payload);
}

// A frame head of any length and type, with no payload behind it.
inline QByteArray NetFrameHead(quint32 n, uint8_t type)
{
    QByteArray out(5, '\0');
    qToBigEndian<quint32>(n, out.data());
    out[4] = static_cast<char>(type);
    return out;
}

// The HELLO a copy of the program sends first.
inline QByteArray NetHelloFrame(const QString& appId = QStringLiteral("zym_v6"),
                                int32_t version = kNetTransportVersion)
{
    QByteArray payload(4, '\0');
    qToBigEndian<qint32>(version, payload.data());
    return NetFrameBytes(static_cast<uint8_t>(NetFrameType::Hello), payload + appId.toUtf8());
}

class RawNetPeer {
public:
    QSslSocket socket;
    QByteArray In;  // every byte the other side sent

    // from: the loopback address to come from (127.0.0.x), as a peer of another computer would.
    bool Open(int port, QSsl::SslProtocol protocol = QSsl::TlsV1_3, const QString& from = QString())
    {
        if (!from.isEmpty() && !socket.bind(QHostAddress(from), 0))
            return false;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setProtocol(protocol);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.setSslConfiguration(config);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        return WaitUntil(
                   [&] {
                       return socket.isEncrypted() || socket.state() == QAbstractSocket::UnconnectedState;
                   },
                   5000) &&
               socket.isEncrypted();
    }
    void Take() { In += socket.readAll(); }
    // Sends HELLO; true when HELLO_OK came back.
    bool Hello()
    {
        socket.write(NetHelloFrame());
        WaitUntil([&] {
            Take();
            return In.size() >= 5 || socket.state() != QAbstractSocket::ConnectedState;
        });
        return In.size() >= 5 && static_cast<uint8_t>(In[4]) == static_cast<uint8_t>(NetFrameType::HelloOk);
    }
    bool IsClosed()
    {
        Take();
        return socket.state() == QAbstractSocket::UnconnectedState;
    }
    bool Closed(int ms = 5000)
    {
        return WaitUntil([&] { return IsClosed(); }, ms);
    }
    // The frames received so far, in order; a frame that does not parse ends the list.
    std::vector<NetFrame> Frames() const
    {
        std::vector<NetFrame> out;
        qsizetype at = 0;
        while (at < In.size()) {
            NetFrame frame;
            qsizetype used = 0;
            if (ParseNetFrame(In.constData() + at, In.size() - at, kNetMaxFrame, frame, used) !=
                NetParse::Complete)
                break;
            out.push_back(frame);
            at += used;
        }
        return out;
    }
    // The payloads of the frames of one type received so far.
    std::vector<QByteArray> Payloads(NetFrameType type) const
    {
        std::vector<QByteArray> out;
        for (const NetFrame& f : Frames())
            if (f.Type == type)
                out.push_back(f.Payload);
        return out;
    }
};

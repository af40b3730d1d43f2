/*
 * Packs a typed payload into a length-prefixed byte frame, and takes one such frame back off the
 * front of a buffer.
 */
#include "platform/storage/storage_net.h"

#include <QtEndian>

// ---- Frames ----

QByteArray EncodeNetFrame(NetFrameType type, const QByteArray& payload)
{
    QByteArray out;
    out.resize(5 + payload.size());
    // The length counts the type byte but not itself: 3 payload bytes give 4 here and 8 bytes in
    // all.
    qToBigEndian<quint32>(static_cast<quint32>(payload.size() + 1), out.data());
    out[4] = static_cast<char>(type);
    if (!payload.isEmpty())
        memcpy(out.data() + 5, payload.constData(), static_cast<size_t>(payload.size()));
    return out;
}

NetParse ParseNetFrame(const char* data, qsizetype size, qsizetype maxFrame, NetFrame& frame,
                       qsizetype& consumed)
{
    consumed = 0;
    if (size < 5)
        return NetParse::Incomplete;
    const quint32 n = qFromBigEndian<quint32>(data);
    const uint8_t type = static_cast<uint8_t>(data[4]);
    // Checked before waiting for the body, so an oversized length is refused at once; n of 0 would
    // make the payload size below -1.
    if (n == 0 || n > static_cast<quint64>(maxFrame) || type == 0 || type > kNetFrameTypeLast)
        return NetParse::Bad;
    if (size - 4 < static_cast<qsizetype>(n))
        return NetParse::Incomplete;
    frame.Type = static_cast<NetFrameType>(type);
    frame.Payload = QByteArray(data + 5, static_cast<qsizetype>(n) - 1);
    consumed = 4 + static_cast<qsizetype>(n);
    return NetParse::Complete;
}

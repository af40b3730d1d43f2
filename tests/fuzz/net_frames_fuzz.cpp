// A byte stream from a peer: the frame reader, each message split into its code and fields,
// the readers of requests (DBAC) and change notices (DBCH), the record forms a message may end
// with, a client's login info and its reads of the file with their answers.
#include "net/net_dispatch.h"
#include "net/net_requests.h"
#include "net/peer_requests.h"
#include "net/record_serial.h"
#include "engine/records/record_wire.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the cap: before or after login.
    const qsizetype cap = (data[0] & 1) ? kNetMaxFrame : kNetMaxFrameBeforeLogin;
    const char* p = reinterpret_cast<const char*>(data + 1);
    const qsizetype n = static_cast<qsizetype>(size - 1);
    qsizetype at = 0;
    while (at < n) {
        NetFrame frame;
        qsizetype used = 0;
        if (ParseNetFrame(p + at, n - at, cap, frame, used) != NetParse::Complete)
            break;
        at += used;
        RecordData record;
        netDataToRecord(record, frame.Payload);
        if (frame.Type == NetFrameType::ReadReq) {
            ReadRequest read;
            (void)ParseReadRequest(frame.Payload, read);
        }
        if (frame.Type == NetFrameType::FileBegin) {
            FileBeginRequest begin;
            (void)ParseFileBegin(frame.Payload, begin);
        }
        if (frame.Type == NetFrameType::ReadResp) {
            QList<int64_t> numbers;
            QByteArray bytes;
            (void)ParseStorageRemoteAnswer(frame.Payload, numbers, bytes);
        }
        if (frame.Type != NetFrameType::Data)
            continue;
        const QString text = QString::fromUtf8(frame.Payload);
        const QString code = text.left(4);
        const QStringList fields = text.mid(4).split(QChar(8));
        (void)NetLogText(text);
        (void)FindNetCode(code);
        if (code == QLatin1String("DBAC")) {
            const qsizetype sep = text.indexOf(QChar(8));
            (void)ParseActionRequest(sep < 0 ? text.mid(4) : text.mid(sep + 1));
        } else if (code == QLatin1String("DBCH")) {
            (void)ParseChangeNotice(text.mid(4));
        }
        if (code == QLatin1String("CINF"))
            (void)ParseClientInfo(text.mid(4));
        if (code == QLatin1String("DRES") || code == QLatin1String("DBAC")) {
            const QString last = text.mid(4 + (code == QLatin1String("DRES") ? 8 : 0));
            netTextToRecord(record, last);
        }
        if (!fields.isEmpty())
            netTextToRecord(record, fields.last());
        netTextToRecord(record, text);
    }
    return 0;
}

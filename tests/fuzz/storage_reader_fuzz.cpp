// Feeds random element bodies to the element reader, the serializer's read side and the
// folder and record body readers, and random streams to the stream of Longs and texts. Bad
// input must never crash or read outside the body; AddressSanitizer checks the second.
//
// The input: its first byte chooses the reader. For the primitives, the second byte says how
// many of the following bytes are the read program (one operation each); the rest is the
// body they read. For a folder or a record, the rest is the body after its tag. For the
// record checks behind ffReadRecBegin and ffProGetRecInfo, the next two bytes give the group
// and the user asking (and whether a record tag comes first); the rest is the body.
#include "engine/model/model_types.h"
#include "engine/records/record_element.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/text_stream.h"
#include "startup/message_box.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void RunProgram(const uint8_t* ops, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        switch (ops[i] % 8) {
        case 0: {
            int16_t v = 0;
            SerializeInt(v);
            break;
        }
        case 1: {
            int32_t v = 0;
            SerializeLong(v);
            break;
        }
        case 2: {
            bool v = false;
            SerializeBool(v);
            break;
        }
        case 3: {
            QString s;
            SerializeStr(s);
            break;
        }
        case 4: {
            // A block whose size comes from the body, as counts of stored lists do.
            int32_t count = 0;
            SerializeLong(count);
            if (count >= 0 && count <= 1 << 20) {
                std::vector<char> block(static_cast<size_t>(count));
                SerializeBytes(block.data(), count);
            } else {
                SerializeBytes(nullptr, count);
            }
            break;
        }
        case 5: {
            char b[32];
            xffInS(b, ops[i] >> 3);
            break;
        }
        case 6: {
            QString s;
            StreamStr(s);
            break;
        }
        case 7: {
            int32_t v = 0;
            InStream4(v);
            break;
        }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = [] {
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
            return 1;
        };  // no boxes while fuzzing
        return true;
    }();
    (void)once;
    if (size < 2)
        return 0;
    const uint8_t mode = data[0] % 5;
    data += 1;
    size -= 1;
    if (mode == 4) {
        if (size < 2)
            return 0;
        const int32_t groupID = data[0] & 0x07;
        const int32_t userID = data[1] & 0x07;
        QByteArray body;
        if ((data[0] & 0x80) != 0)
            body = QByteArray::fromRawData("\x01\x00\x00\x30", 4);
        body.append(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
        int32_t state = 0, info = 0;
        StorageRecordInfoFromBuffer(body, groupID, userID, state, info);
        // A body read whole is there, hidden or readable, and a hidden one tells no folder.
        if ((state != 1 && state != 2) || (state == 1 && info != 0))
            __builtin_trap();
        return 0;
    }
    if (mode == 2 || mode == 3) {
        const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        StorageReadFromBuffer(body);
        if (mode == 2) {
            RecordData record;
            SerializeRecord(true, record, 0);
        } else {
            RootData root;
            SerializeRoot(true, root, (data[0] & 1) != 0 ? kRootTag : kRootTagOld);
        }
        ffReadElEnd();
        return 0;
    }
    const size_t nOps = std::min<size_t>(data[0], size - 1);
    const uint8_t* ops = data + 1;
    const QByteArray body(reinterpret_cast<const char*>(data + 1 + nOps),
                          static_cast<qsizetype>(size - 1 - nOps));

    BeginSerialize(true);
    StorageReadFromBuffer(body);
    ChooseStreamDirection(1);
    LoadStreamFromBuffer(body);
    RunProgram(ops, nOps);
    ffReadElEnd();
    return 0;
}

#include "engine/record_element.h"

#include "common/record_cache.h"
#include "engine/serializer.h"

#include <QByteArray>

#include <vector>

void InitRecordData(RecordData& record)
{
    record = RecordData{};
}

bool SerializeRecord(bool reading, RecordData& record, int32_t expectedID)
{
    BeginSerialize(reading);
    SerializeLong(record.ID);
    if (expectedID >= 1 && record.ID != expectedID)
        return false;
    SerializeLong(record.FormID);
    SerializeLong(record.RootID);
    // The count is a 16-bit Integer in the body; block sizes are worked out in 32 bits, so
    // records up to the model's limit of values move whole.
    int16_t n = static_cast<int16_t>(reading ? 0 : record.FieldCount);
    SerializeInt(n);
    if (reading && (n > kMaxRecordFields || n < 0)) {
        ResizeListRec(record, 0);
        return false;
    }
    if (reading)
        ResizeListRec(record, n);
    const int32_t count = n;
    SerializeBytes(record.FieldIDs.data(), count * 4);

    std::vector<int32_t> ends(static_cast<size_t>(count));
    std::vector<QByteArray> bytes;
    if (!reading) {
        bytes.resize(static_cast<size_t>(count));
        int32_t end = 0;
        for (int32_t i = 0; i < count; ++i) {
            bytes[static_cast<size_t>(i)] = record.Values[static_cast<size_t>(i)].toUtf8();
            end += static_cast<int32_t>(bytes[static_cast<size_t>(i)].size());
            ends[static_cast<size_t>(i)] = end;
        }
    }
    SerializeBytes(ends.data(), count * 4);
    if (!reading) {
        for (int32_t i = 0; i < count; ++i)
            SerializeBytes(bytes[static_cast<size_t>(i)].data(),
                           static_cast<int32_t>(bytes[static_cast<size_t>(i)].size()));
        return true;
    }
    int32_t previous = 0;
    QByteArray buffer;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t length = ends[static_cast<size_t>(i)] - previous;
        if (length < 0)
            return false;
        buffer.resize(length);
        SerializeBytes(buffer.data(), length);
        record.Values[static_cast<size_t>(i)] = QString::fromUtf8(buffer);
        previous = ends[static_cast<size_t>(i)];
    }
    return !SerializeDamaged();
}

bool RecordsEqual(const RecordData& a, const RecordData& b)
{
    if (a.FieldCount != b.FieldCount || a.FormID != b.FormID || a.ID != b.ID ||
        a.RootID != b.RootID)
        return false;
    for (int32_t i = 0; i < a.FieldCount; ++i) {
        if (a.FieldIDs[static_cast<size_t>(i)] != b.FieldIDs[static_cast<size_t>(i)] ||
            a.Values[static_cast<size_t>(i)] != b.Values[static_cast<size_t>(i)])
            return false;
    }
    return true;
}

#include "engine/record_element.h"

#include "engine/record_cache.h"
#include "engine/record_fields.h"
#include "engine/serializer.h"
#include "platform/storage/storage_library.h"

#include <QByteArray>
#include <QStringEncoder>

#include <array>
#include <limits>
#include <vector>

void InitRecordData(RecordData& record)
{
    record = RecordData{};
}

bool RecordFitsBody(const RecordData& record, int32_t extraValues)
{
    const int64_t n = int64_t(record.FieldCount) + extraValues;
    if (record.FieldCount < 0 || n > kMaxRecordFields ||
        record.FieldCount > static_cast<int64_t>(record.Values.size()))
        return false;
    // Each UTF-16 unit gives at most three UTF-8 bytes.
    int64_t worst = 0;
    for (int32_t i = 0; i < record.FieldCount; ++i)
        worst += int64_t(record.Values[static_cast<size_t>(i)].size()) * 3;
    return worst <= std::numeric_limits<int32_t>::max();
}

namespace {

// wanted: the fields whose values are read; null for all.
bool MoveRecordBody(bool reading, RecordData& record, int32_t expectedID, const std::vector<int32_t>* wanted)
{
    // Checked before the first byte goes out: a record the reader would refuse, or one whose
    // count would wrap, leaves the body as it was.
    if (!reading && !RecordFitsBody(record, 0))
        return false;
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

    // Most records have few values: their offsets need no allocation.
    std::array<int32_t, 64> fewEnds{};
    std::vector<int32_t> manyEnds(count > 64 ? static_cast<size_t>(count) : 0);
    int32_t* const ends = count > 64 ? manyEnds.data() : fewEnds.data();
    if (!reading) {
        // All values encoded into one block, the end offsets counted on the way.
        size_t worst = 0;
        for (int32_t i = 0; i < count; ++i)
            worst += size_t(record.Values[static_cast<size_t>(i)].size()) * 3;
        QByteArray block(static_cast<qsizetype>(worst), Qt::Uninitialized);
        char* const begin = block.data();
        char* p = begin;
        for (int32_t i = 0; i < count; ++i) {
            QStringEncoder utf8(QStringEncoder::Utf8);
            p = utf8.appendToBuffer(p, record.Values[static_cast<size_t>(i)]);
            ends[i] = static_cast<int32_t>(p - begin);
        }
        SerializeBytes(ends, count * 4);
        SerializeBytes(begin, static_cast<int32_t>(p - begin));
        return true;
    }
    SerializeBytes(ends, count * 4);
    // Offsets must not go backwards; the values are read up to the first that does.
    int32_t usable = count;
    int32_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (ends[i] < previous) {
            usable = i;
            break;
        }
        previous = ends[i];
    }
    const int32_t total = usable > 0 ? ends[usable - 1] : 0;
    // A damaged body may announce more than it holds: refuse it before allocating.
    if (total > StorageReadRemaining())
        return false;
    QByteArray buffer(total, Qt::Uninitialized);
    SerializeBytes(buffer.data(), total);
    const auto valueAt = [&](int32_t i) {
        const int32_t start = i > 0 ? ends[i - 1] : 0;
        record.Values[static_cast<size_t>(i)] =
            QString::fromUtf8(buffer.constData() + start, ends[i] - start);
    };
    if (wanted == nullptr) {
        for (int32_t i = 0; i < usable; ++i)
            valueAt(i);
    } else {
        for (int32_t i = 0; i < usable; ++i)
            record.Values[static_cast<size_t>(i)].clear();
        // Each found where a reader of the record will look for it.
        for (const int32_t fieldID : *wanted) {
            const int32_t i = FindFieldIndex(record, fieldID);
            if (i >= 0 && i < usable)
                valueAt(i);
        }
    }
    if (usable < count)
        return false;
    return !SerializeDamaged();
}

}  // namespace

bool SerializeRecord(bool reading, RecordData& record, int32_t expectedID)
{
    return MoveRecordBody(reading, record, expectedID, nullptr);
}

bool ReadRecordFields(RecordData& record, int32_t expectedID, const std::vector<int32_t>* wanted)
{
    record.CacheIndex = -1;
    record.CacheSlot = -1;
    record.Changed = false;
    record.Hidden = false;
    return MoveRecordBody(true, record, expectedID, wanted);
}

bool RecordsEqual(const RecordData& a, const RecordData& b)
{
    if (a.FieldCount != b.FieldCount || a.FormID != b.FormID || a.ID != b.ID || a.RootID != b.RootID)
        return false;
    for (int32_t i = 0; i < a.FieldCount; ++i) {
        if (a.FieldIDs[static_cast<size_t>(i)] != b.FieldIDs[static_cast<size_t>(i)] ||
            a.Values[static_cast<size_t>(i)] != b.Values[static_cast<size_t>(i)])
            return false;
    }
    return true;
}

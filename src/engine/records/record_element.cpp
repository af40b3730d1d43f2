#include "engine/records/record_element.h"

#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_record_values.h"
#include "platform/storage/storage_library.h"

#include <QByteArray>
#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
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
        record.FieldCount > static_cast<int64_t>(record.ValueRoom()))
        return false;
    // Each UTF-16 unit gives at most three UTF-8 bytes.
    int64_t worst = 0;
    for (int32_t i = 0; i < record.FieldCount; ++i) {
        const QByteArrayView bytes = record.PendingBytes(static_cast<size_t>(i));
        worst += bytes.isNull() ? int64_t(record.TextNow(static_cast<size_t>(i)).size()) * 3 : bytes.size();
    }
    return worst <= std::numeric_limits<int32_t>::max();
}

namespace {

constexpr qsizetype kRecordHead = 14;  // ID, form, folder (Longs) and the value count (Integer)

// Offsets must not go backwards; the values are read up to the first that does.
int32_t UsableValues(const char* ends, int32_t count)
{
    int32_t previous = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t end = 0;
        std::memcpy(&end, ends + qsizetype(i) * 4, 4);
        if (end < previous)
            return i;
        previous = end;
    }
    return count;
}

// Whether every offset is in order (UsableValues(ends, count) == count), each offset against
// the one before it four at a time: the walks over many records check every body they read.
bool OffsetsInOrder(const char* ends, int32_t count)
{
    using Lanes = int32_t __attribute__((vector_size(16)));
    if (count <= 0)
        return true;
    int32_t first = 0;
    std::memcpy(&first, ends, 4);
    bool ordered = first >= 0;
    Lanes backwards = {0, 0, 0, 0};
    int32_t i = 1;
    for (; i + 4 <= count; i += 4) {
        Lanes now, before;
        std::memcpy(&now, ends + qsizetype(i) * 4, sizeof now);
        std::memcpy(&before, ends + qsizetype(i - 1) * 4, sizeof before);
        backwards |= now < before;
    }
    ordered &= (backwards[0] | backwards[1] | backwards[2] | backwards[3]) == 0;
    for (; i < count; ++i) {
        int32_t now = 0, before = 0;
        std::memcpy(&now, ends + qsizetype(i) * 4, 4);
        std::memcpy(&before, ends + qsizetype(i - 1) * 4, 4);
        ordered &= now >= before;
    }
    return ordered;
}

// The reading half, straight from the rest of the current element's body (after its tag):
// the same checks as reading it primitive by primitive, without a copy of any byte. wanted:
// the fields whose values are read; null for all. valuesLater: no value is touched, for a
// caller that gives the record its values itself.
bool ReadRecordBody(QByteArrayView body, RecordData& record, int32_t expectedID,
                    const std::vector<int32_t>* wanted, bool valuesLater = false)
{
    const char* const p = body.data();
    if (body.size() < 4)
        return false;
    std::memcpy(&record.ID, p, 4);
    if ((expectedID >= 1 && record.ID != expectedID) || body.size() < kRecordHead)
        return false;
    std::memcpy(&record.FormID, p + 4, 4);
    std::memcpy(&record.RootID, p + 8, 4);
    int16_t n = 0;
    std::memcpy(&n, p + 12, 2);
    // The count is a 16-bit Integer in the body; block sizes are worked out in 32 bits, so
    // records up to the model's limit of values move whole.
    if (n > kMaxRecordFields || n < 0) {
        ResizeListRec(record, 0);
        return false;
    }
    ResizeListRec(record, n);
    const int32_t count = n;
    const qsizetype values = kRecordHead + qsizetype(count) * 8;
    if (body.size() < values)
        return false;
    std::memcpy(record.FieldIDs.data(), p + kRecordHead, static_cast<size_t>(count) * 4);
    const char* const endsAt = p + kRecordHead + qsizetype(count) * 4;
    const auto endOf = [endsAt](int32_t i) {
        int32_t end = 0;
        std::memcpy(&end, endsAt + qsizetype(i) * 4, 4);
        return end;
    };
    const int32_t usable = UsableValues(endsAt, count);
    // A damaged body may announce more than it holds.
    if ((usable > 0 ? endOf(usable - 1) : 0) > body.size() - values)
        return false;
    const auto valueAt = [&](int32_t i) {
        const int32_t start = i > 0 ? endOf(i - 1) : 0;
        record.SetValue(static_cast<size_t>(i), QString::fromUtf8(p + values + start, endOf(i) - start));
    };
    if (valuesLater) {
        // The caller sets every value.
    } else if (wanted == nullptr) {
        for (int32_t i = 0; i < usable; ++i)
            valueAt(i);
    } else {
        for (int32_t i = 0; i < usable; ++i)
            record.SetValue(static_cast<size_t>(i), QString());
        // Each found where a reader of the record will look for it.
        for (const int32_t fieldID : *wanted) {
            const int32_t i = FindFieldIndex(record, fieldID);
            if (i >= 0 && i < usable)
                valueAt(i);
        }
    }
    return usable == count;
}

bool ReadRecordBody(RecordData& record, int32_t expectedID, const std::vector<int32_t>* wanted)
{
    return ReadRecordBody(StorageReadView(StorageReadRemaining()), record, expectedID, wanted);
}

// True when no byte is above 127: such text decodes and encodes again to the very bytes.
bool AllAscii(const char* p, qsizetype size)
{
    uint64_t any = 0;
    qsizetype i = 0;
    // Four words a step: every record read from the file passes here.
    for (; i + 32 <= size; i += 32) {
        uint64_t words[4];
        std::memcpy(words, p + i, 32);
        any |= (words[0] | words[1]) | (words[2] | words[3]);
    }
    for (; i + 8 <= size; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, p + i, 8);
        any |= word;
    }
    for (; i < size; ++i)
        any |= uint8_t(p[i]);
    return (any & 0x8080808080808080ull) == 0;
}

// Whether the values of a body that read whole are all in ASCII, where no decoding can change
// a byte, so that the wire form can be made from the bytes themselves.
bool ValuesAllAscii(QByteArrayView body)
{
    const char* const p = body.data();
    int16_t n = 0;
    std::memcpy(&n, p + 12, 2);
    const qsizetype count = n;
    int32_t total = 0;
    if (count > 0)
        std::memcpy(&total, p + kRecordHead + count * 4 + (count - 1) * 4, 4);
    return AllAscii(p + kRecordHead + count * 8, total);
}

// Moves size bytes from from to the lower address to: values are mostly short, and a call to
// memmove for each costs more than the move.
inline void MoveDown(char* to, const char* from, size_t size)
{
    // Both halves are loaded before either is stored, so an overlap does no harm.
    if (size >= 16 && size <= 32) {
        char head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + size - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + size - 16, tail, 16);
    } else if (size >= 8 && size < 16) {
        uint64_t head = 0, tail = 0;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + size - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + size - 8, &tail, 8);
    } else {
        std::memmove(to, from, size);
    }
}

// The wire form of a body that read whole, made in the body's own bytes (it is never longer
// than the body): what RecordToWire makes of the record read from it, and where each value's
// length stands in it. head: where the record's head lies in body, after the tag. Only for
// values all in ASCII (ValuesAllAscii).
void WireInPlace(QByteArray& body, qsizetype head, std::vector<int32_t>& at)
{
    char* const p = body.data();
    const char* const h = p + head;
    const auto longAt = [](const char* from) {
        int32_t v = 0;
        std::memcpy(&v, from, 4);
        return v;
    };
    const int32_t id = longAt(h), form = longAt(h + 4), folder = longAt(h + 8);
    int16_t n = 0;
    std::memcpy(&n, h + 12, 2);
    const qsizetype count = n;
    const char* const values = h + kRecordHead + count * 8;
    // The end offsets lie where the first values go: kept aside, in the list that then takes
    // each value's place, before they are overwritten.
    at.resize(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(at.data(), h + kRecordHead + count * 4, size_t(count) * 4);
    // Head: ID, folder, form (the body holds the form before the folder), count; the field IDs.
    qToLittleEndian<qint32>(id, p);
    qToLittleEndian<qint32>(folder, p + 4);
    qToLittleEndian<qint32>(form, p + 8);
    qToLittleEndian<qint16>(n, p + 12);
    std::memmove(p + kRecordHead, h + kRecordHead, size_t(count) * 4);
    // Each value moves towards the front by at least its own length's four bytes, so nothing
    // is overwritten before it has moved.
    char* out = p + kRecordHead + count * 4;
    int32_t start = 0;
    for (qsizetype i = 0; i < count; ++i) {
        int32_t& slot = at[static_cast<size_t>(i)];
        const int32_t end = slot;
        const int32_t length = end - start;
        slot = static_cast<int32_t>(out - p);
        const char* const from = values + start;
        qToLittleEndian<qint32>(length, out);
        MoveDown(out + 4, from, size_t(length));
        out += 4 + length;
        start = end;
    }
    body.resize(out - p);
}

}  // namespace

bool ReadRecordAndWire(RecordData& record, int32_t expectedID, QByteArray& wire)
{
    wire.clear();
    BeginSerialize(true);
    const QByteArrayView body = StorageReadView(StorageReadRemaining());
    // The head and field IDs first; the values, where the body is plain ASCII, stay bytes of
    // the wire form until each is asked for, so that a reader of one field decodes one.
    if (ReadRecordBody(body, record, expectedID, nullptr, true) && ValuesAllAscii(body)) {
        // The body read is this record's alone: its bytes become the wire form, not a copy.
        const char* const headAt = body.data();
        wire = StorageTakeBody();
        std::vector<int32_t> at;
        WireInPlace(wire, headAt - wire.constData(), at);
        record.ValuesFromBytes(wire, std::move(at));
        return true;
    }
    return ReadRecordBody(body, record, expectedID, nullptr);
}

bool SerializeRecord(bool reading, RecordData& record, int32_t expectedID)
{
    if (reading) {
        BeginSerialize(true);
        return ReadRecordBody(record, expectedID, nullptr);
    }
    // Checked before the first byte goes out: a record the reader would refuse, or one whose
    // count would wrap, leaves the body as it was.
    if (!RecordFitsBody(record, 0))
        return false;
    BeginSerialize(false);
    SerializeLong(record.ID);
    if (expectedID >= 1 && record.ID != expectedID)
        return false;
    SerializeLong(record.FormID);
    SerializeLong(record.RootID);
    int16_t n = static_cast<int16_t>(record.FieldCount);
    SerializeInt(n);
    const int32_t count = n;
    SerializeBytes(record.FieldIDs.data(), count * 4);
    // All values encoded into one block, the end offsets counted on the way.
    std::vector<int32_t> ends(static_cast<size_t>(count));
    size_t worst = 0;
    for (int32_t i = 0; i < count; ++i) {
        const QByteArrayView bytes = record.PendingBytes(static_cast<size_t>(i));
        worst +=
            bytes.isNull() ? size_t(record.TextNow(static_cast<size_t>(i)).size()) * 3 : size_t(bytes.size());
    }
    QByteArray block(static_cast<qsizetype>(worst), Qt::Uninitialized);
    char* const begin = block.data();
    char* out = begin;
    for (int32_t i = 0; i < count; ++i) {
        // Bytes not yet read as text are written as they came.
        const QByteArrayView bytes = record.PendingBytes(static_cast<size_t>(i));
        if (!bytes.isNull()) {
            std::memcpy(out, bytes.data(), size_t(bytes.size()));
            out += bytes.size();
        } else {
            QStringEncoder utf8(QStringEncoder::Utf8);
            out = utf8.appendToBuffer(out, record.TextNow(static_cast<size_t>(i)));
        }
        ends[static_cast<size_t>(i)] = static_cast<int32_t>(out - begin);
    }
    SerializeBytes(ends.data(), count * 4);
    SerializeBytes(begin, static_cast<int32_t>(out - begin));
    return true;
}

bool RecordBodyValues(QByteArrayView body, int32_t expectedID, const std::vector<int32_t>& wanted,
                      StoredRecordValues& out)
{
    const char* const p = body.data();
    if (body.size() < kRecordHead)
        return false;
    std::memcpy(&out.ID, p, 4);
    std::memcpy(&out.FormID, p + 4, 4);
    std::memcpy(&out.RootID, p + 8, 4);
    int16_t n = 0;
    std::memcpy(&n, p + 12, 2);
    const int32_t count = n;
    const qsizetype values = kRecordHead + qsizetype(count) * 8;
    if ((expectedID >= 1 && out.ID != expectedID) || count > kMaxRecordFields || count < 0 ||
        body.size() < values)
        return false;
    const char* const ids = p + kRecordHead;
    const char* const ends = ids + qsizetype(count) * 4;
    // Only a body that ReadRecordFields takes whole: every offset in order, all in the block.
    if (!OffsetsInOrder(ends, count))
        return false;
    const auto endOf = [ends](int32_t i) {
        int32_t end = 0;
        if (i >= 0)
            std::memcpy(&end, ends + qsizetype(i) * 4, 4);
        return end;
    };
    if (endOf(count - 1) > body.size() - values)
        return false;
    const auto idAt = [ids](int32_t i) {
        int32_t id = 0;
        std::memcpy(&id, ids + qsizetype(i) * 4, 4);
        return id;
    };
    out.Values.resize(wanted.size());
    out.Keys.assign(wanted.size(), 0);
    for (size_t k = 0; k < wanted.size(); ++k) {
        // The first of the field's ID, as FindFieldIndex finds it, searched in the body itself.
        int32_t lo = 0, hi = count;
        while (lo < hi) {
            const int32_t mid = lo + (hi - lo) / 2;
            if (idAt(mid) < wanted[k])
                lo = mid + 1;
            else
                hi = mid;
        }
        QByteArrayView& value = out.Values[k];
        value = QByteArrayView();
        if (lo == count || idAt(lo) != wanted[k])
            continue;
        value = QByteArrayView(p + values + endOf(lo - 1), endOf(lo) - endOf(lo - 1));
    }
    return true;
}

bool ReadRecordFields(RecordData& record, int32_t expectedID, const std::vector<int32_t>* wanted)
{
    record.CacheIndex = -1;
    record.CacheSlot = -1;
    record.Changed = false;
    record.Hidden = false;
    return ReadRecordBody(record, expectedID, wanted);
}

namespace {

bool SameValue(const RecordData& a, const RecordData& b, size_t i)
{
    const QByteArrayView x = a.PendingBytes(i);
    const QByteArrayView y = b.PendingBytes(i);
    if (!x.isNull() && !y.isNull())
        return x == y;
    return a.ValueOf(i) == b.ValueOf(i);
}

}  // namespace

bool RecordsEqual(const RecordData& a, const RecordData& b)
{
    if (a.FieldCount != b.FieldCount || a.FormID != b.FormID || a.ID != b.ID || a.RootID != b.RootID)
        return false;
    for (int32_t i = 0; i < a.FieldCount; ++i) {
        if (a.FieldIDs[static_cast<size_t>(i)] != b.FieldIDs[static_cast<size_t>(i)] ||
            !SameValue(a, b, static_cast<size_t>(i)))
            return false;
    }
    return true;
}

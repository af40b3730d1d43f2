/*
 * Converts records to and from one flat byte layout. Encoding fills a reused scratch buffer in one
 * pass. Decoding goes through ReadWire, which either turns values into text at once or leaves them
 * as bytes of the shared image. WireRecordValues walks the same layout without building a record
 * and hands out views into the buffer. The encoder and both readers must agree on the layout, so a
 * change to one has to be made in all three.
 */
#include "engine/records/record_wire.h"

#include "engine/records/record_cache.h"
#include "engine/records/stored_record_values.h"

#include <QStringEncoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Three 4-byte IDs at offsets 0, 4 and 8, then the 2-byte field count at 12: 3 * 4 + 2 = 14.
constexpr int kHeadSize = 14;

// The positions read here follow values of varying length, so p may be unaligned;
// qFromLittleEndian copes with that.
int32_t Get4(const char* p)
{
    return qFromLittleEndian<qint32>(p);
}

}  // namespace

QByteArray RecordToWire(const RecordData& record)
{
    // Encoded once into a scratch buffer big enough for the worst case, then copied out at
    // its exact size: the packed cache counts image sizes, so no slack may hide in them.
    const int32_t n = record.FieldCount;
    // Each field costs 4 bytes for its ID and 4 for its value's length, besides the value itself.
    size_t worst = kHeadSize + size_t(n) * 8;
    for (int32_t i = 0; i < n; ++i) {
        const QByteArrayView bytes = record.PendingBytes(static_cast<size_t>(i));
        // One UTF-16 unit takes at most 3 bytes in UTF-8, and a surrogate pair 4 for its two
        // units. One field with 5 characters reserves 14 + 8 + 15 = 37 bytes; plain ASCII then
        // uses 27.
        worst +=
            bytes.isNull() ? size_t(record.TextNow(static_cast<size_t>(i)).size()) * 3 : size_t(bytes.size());
    }
    static thread_local std::vector<char> scratch;
    if (scratch.size() < worst)
        scratch.resize(worst);
    char* p = scratch.data();
    auto put4 = [&p](int32_t v) {
        qToLittleEndian<qint32>(v, p);
        p += 4;
    };
    put4(record.ID);
    put4(record.RootID);
    put4(record.FormID);
    qToLittleEndian<qint16>(static_cast<int16_t>(n), p);
    p += 2;
    for (int32_t i = 0; i < n; ++i)
        put4(record.FieldIDs[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < n; ++i) {
        // The length is known only after encoding, so the text goes 4 bytes ahead and put4 fills
        // the gap afterwards.
        char* text = p + 4;
        char* end = text;
        // Bytes not yet read as text go out as they came.
        const QByteArrayView bytes = record.PendingBytes(static_cast<size_t>(i));
        if (!bytes.isNull()) {
            std::memcpy(text, bytes.data(), size_t(bytes.size()));
            end = text + bytes.size();
        } else {
            QStringEncoder utf8(QStringEncoder::Utf8);
            end = utf8.appendToBuffer(text, record.TextNow(static_cast<size_t>(i)));
        }
        put4(static_cast<int32_t>(end - text));
        p = end;
    }
    return QByteArray(scratch.data(), p - scratch.data());
}

QString RecordToWireText(const RecordData& record)
{
    // Latin-1 maps each byte to one character, so the binary head survives; decoding as UTF-8
    // would not keep it.
    return QString::fromLatin1(RecordToWire(record));
}

int32_t WireRecordID(const QByteArray& data)
{
    return data.size() < 4 ? 0 : Get4(data.constData());
}

bool netDataToRecord(RecordData& record, const QByteArray& data)
{
    return WireToRecordFields(record, data, nullptr);
}

namespace {

// keep: the values stay the bytes of data (shared, not copied) until each is asked for.
bool ReadWire(RecordData& record, const QByteArray& data, const std::vector<int32_t>* wanted, bool keep)
{
    const char* p = data.constData();
    const qsizetype size = data.size();
    // A failed read resets everything, the ID included, except CacheIndex.
    auto fail = [&record]() {
        const int32_t cacheIndex = record.CacheIndex;
        record = RecordData{};
        record.CacheIndex = cacheIndex;
        return false;
    };
    if (size < kHeadSize)
        return fail();
    const int32_t n = qFromLittleEndian<qint16>(p + 12);
    // Checked before the list is sized and the IDs are read: 3 fields need at least 14 + 12 = 26
    // bytes.
    if (n < 0 || n > kMaxRecordFields || size < kHeadSize + qsizetype(n) * 4)
        return fail();
    record.ID = Get4(p);
    record.RootID = Get4(p + 4);
    record.FormID = Get4(p + 8);
    ResizeListRec(record, n);
    qsizetype pos = kHeadSize;
    for (int32_t i = 0; i < n; ++i, pos += 4)
        record.FieldIDs[static_cast<size_t>(i)] = Get4(p + pos);
    std::vector<int32_t> at(keep ? static_cast<size_t>(n) : 0);
    for (int32_t i = 0; i < n; ++i) {
        if (size - pos < 4)
            return fail();
        const int32_t len = Get4(p + pos);
        // The offset of the value's length, not of its text.
        if (keep)
            at[static_cast<size_t>(i)] = static_cast<int32_t>(pos);
        pos += 4;
        if (len < 0 || size - pos < len)
            return fail();
        if (!keep) {
            // A null wanted takes every value. An unwanted field keeps its ID in the list. The
            // binary search needs wanted in ascending order.
            if (wanted == nullptr ||
                std::binary_search(wanted->begin(), wanted->end(), record.FieldIDs[size_t(i)]))
                record.SetValue(static_cast<size_t>(i), QString::fromUtf8(p + pos, len));
            else
                record.SetValue(static_cast<size_t>(i), QString());
        }
        pos += len;
    }
    // Handed over only once every length has been checked against the buffer.
    if (keep)
        record.ValuesFromBytes(data, std::move(at));
    return true;
}

}  // namespace

bool WireToRecordFields(RecordData& record, const QByteArray& data, const std::vector<int32_t>* wanted)
{
    return ReadWire(record, data, wanted, false);
}

bool WireToRecordKeepingBytes(RecordData& record, const QByteArray& image)
{
    return ReadWire(record, image, nullptr, true);
}

// The values put in out point into data, so they hold only while that buffer lives unchanged.
// After false, out may already carry the new IDs beside older values.
bool WireRecordValues(const QByteArray& data, const std::vector<int32_t>& wanted, StoredRecordValues& out)
{
    const char* p = data.constData();
    const qsizetype size = data.size();
    if (size < kHeadSize)
        return false;
    const int32_t n = qFromLittleEndian<qint16>(p + 12);
    if (n < 0 || n > kMaxRecordFields || size < kHeadSize + qsizetype(n) * 4)
        return false;
    out.ID = Get4(p);
    out.RootID = Get4(p + 4);
    out.FormID = Get4(p + 8);
    static thread_local std::vector<int32_t> fieldIDs;
    static thread_local std::vector<QByteArrayView> values;
    fieldIDs.resize(static_cast<size_t>(n));
    values.resize(static_cast<size_t>(n));
    qsizetype pos = kHeadSize;
    for (int32_t i = 0; i < n; ++i, pos += 4)
        fieldIDs[static_cast<size_t>(i)] = Get4(p + pos);
    for (int32_t i = 0; i < n; ++i) {
        if (size - pos < 4)
            return false;
        const int32_t len = Get4(p + pos);
        pos += 4;
        if (len < 0 || size - pos < len)
            return false;
        values[static_cast<size_t>(i)] = QByteArrayView(p + pos, len);
        pos += len;
    }
    // The value a reader finds: the first of the field's ID (FindFieldIndex).
    out.Values.resize(wanted.size());
    out.Keys.assign(wanted.size(), 0);
    for (size_t k = 0; k < wanted.size(); ++k) {
        // Relies on the image's field IDs being ascending. With IDs 3, 5, 5, 9, wanted 5 takes
        // index 1; wanted 7 lands on 9 and yields a null view.
        const auto it = std::lower_bound(fieldIDs.begin(), fieldIDs.end(), wanted[k]);
        out.Values[k] = it == fieldIDs.end() || *it != wanted[k]
                            ? QByteArrayView()
                            : values[static_cast<size_t>(it - fieldIDs.begin())];
    }
    return true;
}

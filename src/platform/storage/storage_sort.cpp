#include "platform/storage/storage_sort.h"

#include "platform/storage/storage_internal.h"

#include <QByteArrayView>
#include <QHashFunctions>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace {

StorageSortKeyMaker g_keyMaker;

struct SortField {
    int32_t FieldID = 0;
    int16_t Mode = 2;
    bool Descending = false;
};

bool ParseDescription(const QString& description, int32_t& form, std::vector<SortField>& fields)
{
    const QStringList items = description.split(QLatin1Char(';'));
    if (items.size() < 2)
        return false;
    bool ok = false;
    form = items[0].toInt(&ok);
    if (!ok)
        return false;
    const int n = items[1].toInt(&ok);
    if (!ok || n < 1 || items.size() < 2 + 3 * n)
        return false;
    fields.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        bool a = false, b = false, c = false;
        fields[static_cast<size_t>(k)].FieldID = items[2 + 3 * k].toInt(&a);
        fields[static_cast<size_t>(k)].Mode = static_cast<int16_t>(items[3 + 3 * k].toInt(&b));
        fields[static_cast<size_t>(k)].Descending = items[4 + 3 * k].toInt(&c) != 0;
        if (!a || !b || !c)
            return false;
    }
    return true;
}

// A number that orders record IDs as their decimal texts compare: a minus sign before every
// digit, then digit by digit, a text that is the start of another first.
uint64_t DecimalTextKey(int32_t id)
{
    const bool negative = id < 0;
    uint64_t magnitude =
        negative ? static_cast<uint64_t>(-static_cast<int64_t>(id)) : static_cast<uint64_t>(id);
    int digits = 1;
    for (uint64_t v = magnitude; v >= 10; v /= 10)
        ++digits;
    // Left-aligned to ten digits, the digit count breaks the ties of one text starting another.
    for (int d = digits; d < 10; ++d)
        magnitude *= 10;
    return (negative ? 0 : uint64_t(1) << 62) | (magnitude << 4) | static_cast<uint64_t>(digits);
}

// The distinct stored values of one sort level with the form of the record each was read
// from: a key depends only on the two, and values repeat (dates, numbers, names), so each
// pair is turned into a key once.
class DistinctValues {
public:
    // The index of the pair, added when new.
    uint32_t IndexOf(int32_t form, QByteArrayView value)
    {
        if (entries_.size() * 2 >= slots_.size())
            Grow();
        const auto hash = static_cast<uint32_t>(qHashBits(value.data(), size_t(value.size()), uint(form)));
        const size_t mask = slots_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const uint32_t slot = slots_[at];
            if (slot == 0) {
                slots_[at] = static_cast<uint32_t>(entries_.size()) + 1;
                entries_.push_back({hash, form, bytes_.size(), value.size()});
                bytes_.append(value.data(), value.size());
                return static_cast<uint32_t>(entries_.size() - 1);
            }
            const Entry& e = entries_[slot - 1];
            if (e.Hash == hash && e.Form == form && Value(slot - 1) == value)
                return slot - 1;
        }
    }
    uint32_t Size() const { return static_cast<uint32_t>(entries_.size()); }
    int32_t Form(uint32_t i) const { return entries_[i].Form; }
    QByteArrayView Value(uint32_t i) const
    {
        return QByteArrayView(bytes_.constData() + entries_[i].Start, entries_[i].Size);
    }

private:
    struct Entry {
        uint32_t Hash;
        int32_t Form;
        qsizetype Start;
        qsizetype Size;
    };
    void Grow()
    {
        std::vector<uint32_t> table(std::max<size_t>(64, slots_.size() * 2), 0);
        const size_t mask = table.size() - 1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            size_t at = entries_[i].Hash & mask;
            while (table[at] != 0)
                at = (at + 1) & mask;
            table[at] = static_cast<uint32_t>(i) + 1;
        }
        slots_.swap(table);
    }
    QByteArray bytes_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;
};

// The keys of one level, one after another, and for each its rank among all as binary text
// (UTF-16 code units, a key that starts another first); equal keys share a rank.
class LevelKeys {
public:
    // Asks the maker for the keys of the values, form by form. False when it gives a key too
    // few or too many.
    bool Make(const DistinctValues& values, int32_t sortForm, const SortField& field)
    {
        const uint32_t n = values.Size();
        start_.assign(n, 0);
        size_.assign(n, 0);
        std::vector<uint32_t> byForm(n);
        for (uint32_t i = 0; i < n; ++i)
            byForm[i] = i;
        std::stable_sort(byForm.begin(), byForm.end(),
                         [&](uint32_t a, uint32_t b) { return values.Form(a) < values.Form(b); });
        for (uint32_t first = 0; first < n;) {
            uint32_t last = first;
            while (last < n && values.Form(byForm[last]) == values.Form(byForm[first]))
                ++last;
            StorageSortKeyBatch batch;
            batch.RecordForm = values.Form(byForm[first]);
            batch.SortForm = sortForm;
            batch.FieldID = field.FieldID;
            batch.Mode = field.Mode;
            batch.Values.reserve(last - first);
            for (uint32_t i = first; i < last; ++i)
                batch.Values.push_back(values.Value(byForm[i]));
            g_keyMaker(batch);
            if (batch.KeyEnds.size() != batch.Values.size())
                return false;
            qsizetype begin = 0;
            for (uint32_t i = first; i < last; ++i) {
                const qsizetype end = batch.KeyEnds[i - first];
                if (end < begin || end > batch.Keys.size())
                    return false;
                start_[byForm[i]] = text_.size() + begin;
                size_[byForm[i]] = end - begin;
                begin = end;
            }
            text_.append(reinterpret_cast<const char16_t*>(batch.Keys.constData()),
                         size_t(batch.Keys.size()));
            first = last;
        }
        return true;
    }

    // Ranks; the count of distinct keys is the greatest rank + 1.
    std::vector<uint32_t> Ranks(uint32_t& distinct) const
    {
        const auto n = static_cast<uint32_t>(start_.size());
        std::vector<KeyView> sorted(n);
        for (uint32_t i = 0; i < n; ++i)
            sorted[i] = {text_.data() + start_[i], static_cast<size_t>(size_[i]), i, 0};
        int budget = 16;
        for (uint32_t m = n; m > 1; m >>= 1)
            budget += 2;
        for (KeyView& k : sorted)
            k.Chunk = k.ChunkAt(0);
        Sort(sorted.data(), n, 0, budget);
        std::vector<uint32_t> rank(n);
        uint32_t now = 0;
        for (uint32_t i = 0; i < n; ++i) {
            if (i > 0 && sorted[i].Text() != sorted[i - 1].Text())
                ++now;
            rank[sorted[i].Index] = now;
        }
        distinct = n == 0 ? 0 : now + 1;
        return rank;
    }

private:
    // A key where the sort reaches it without looking anything up, with the part of it that
    // the sort is splitting on at hand.
    struct KeyView {
        const char16_t* Data;
        size_t Size;
        uint32_t Index;
        uint64_t Chunk;
        std::u16string_view Text() const { return {Data, Size}; }
        // Three code units from depth on, each as unit + 1 and 0 past the end: these numbers
        // order as the texts do.
        uint64_t ChunkAt(size_t depth) const
        {
            uint64_t c = 0;
            for (size_t i = depth; i < depth + 3; ++i)
                c = (c << 17) | (i < Size ? uint64_t(Data[i]) + 1 : 0);
            return c;
        }
    };
    static bool LessFrom(const KeyView& a, const KeyView& b, size_t depth)
    {
        return a.Text().substr(std::min(depth, a.Size)) < b.Text().substr(std::min(depth, b.Size));
    }
    // Orders a[0 .. n - 1], whose keys agree on their first depth units and hold the chunk at
    // depth: a three-way split on the chunk, the middle part going on one chunk deeper. Past
    // the budget of splits of the outer parts, a comparison sort takes over so bad splits
    // stay bounded.
    static void Sort(KeyView* a, size_t n, size_t depth, int budget)
    {
        for (;;) {
            const auto less = [depth](const KeyView& x, const KeyView& y) { return LessFrom(x, y, depth); };
            if (n < 12) {
                for (size_t i = 1; i < n; ++i)
                    for (size_t j = i; j > 0 && less(a[j], a[j - 1]); --j)
                        std::swap(a[j], a[j - 1]);
                return;
            }
            if (budget == 0) {
                std::sort(a, a + n, less);
                return;
            }
            const uint64_t x = a[0].Chunk, y = a[n / 2].Chunk, z = a[n - 1].Chunk;
            const uint64_t pivot = std::max(std::min(x, y), std::min(std::max(x, y), z));
            size_t lt = 0, i = 0, gt = n;
            while (i < gt) {
                const uint64_t c = a[i].Chunk;
                if (c < pivot)
                    std::swap(a[lt++], a[i++]);
                else if (c > pivot)
                    std::swap(a[i], a[--gt]);
                else
                    ++i;
            }
            Sort(a, lt, depth, budget - 1);
            Sort(a + gt, n - gt, depth, budget - 1);
            if ((pivot & 0x1FFFF) == 0)
                return;  // the middle keys all ended in this chunk: they are equal
            a += lt;
            n = gt - lt;
            depth += 3;
            for (size_t j = 0; j < n; ++j)
                a[j].Chunk = a[j].ChunkAt(depth);
        }
    }

    std::u16string text_;
    std::vector<qsizetype> start_;
    std::vector<qsizetype> size_;
};

struct KeyedRow {
    uint64_t Key;
    uint32_t Row;
};

// Orders rows by Key, rows of equal keys keeping their order: least significant digit first,
// 11 bits a pass, leaving out the digits all keys share.
void RadixSort(std::vector<KeyedRow>& rows)
{
    constexpr int kBits = 11;
    constexpr size_t kBuckets = size_t(1) << kBits;
    std::vector<KeyedRow> other(rows.size());
    std::vector<uint32_t> counts(kBuckets);
    for (int shift = 0; shift < 64; shift += kBits) {
        std::fill(counts.begin(), counts.end(), 0);
        for (const KeyedRow& r : rows)
            ++counts[(r.Key >> shift) & (kBuckets - 1)];
        if (!rows.empty() && counts[(rows[0].Key >> shift) & (kBuckets - 1)] == rows.size())
            continue;
        uint32_t sum = 0;
        for (uint32_t& c : counts)
            sum += std::exchange(c, sum);
        for (const KeyedRow& r : rows)
            other[counts[(r.Key >> shift) & (kBuckets - 1)]++] = r;
        rows.swap(other);
    }
}

// The bits that hold the numbers 0 .. distinct - 1.
int BitsFor(uint32_t distinct)
{
    int bits = 0;
    while (bits < 32 && (uint64_t(1) << bits) < distinct)
        ++bits;
    return bits;
}
}  // namespace

void SetStorageSortKeyMaker(StorageSortKeyMaker maker)
{
    g_keyMaker = std::move(maker);
}

bool StorageSortKeyMakerSet()
{
    return static_cast<bool>(g_keyMaker);
}

bool ffSortRecs(const QString& description, const std::vector<int32_t>& ids, int32_t count,
                std::vector<int32_t>& order)
{
    sqlite3* db = storage::OpenDatabase();
    int32_t form = 0;
    std::vector<SortField> fields;
    if (db == nullptr || !g_keyMaker || !ParseDescription(description, form, fields))
        return false;
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    const auto rowCount = static_cast<size_t>(count);
    const size_t levels = fields.size();
    std::vector<DistinctValues> values(levels);
    // Per row and level the index of its value among the level's distinct ones, then the
    // rank of its key, reversed for a descending level.
    std::vector<uint32_t> keyOf(rowCount * levels);
    const bool read =
        storage::ForEachBody(db, ids, count, [&](const std::vector<int32_t>& rows, QByteArrayView body) {
            // Tag, ID, then the record's form.
            const int32_t recordForm = body.size() >= 12 ? qFromLittleEndian<qint32>(body.data() + 8) : 0;
            for (size_t k = 0; k < levels; ++k) {
                const uint32_t value =
                    values[k].IndexOf(recordForm, storage::StoredRecordValueView(body, fields[k].FieldID));
                for (const int32_t r : rows)
                    keyOf[static_cast<size_t>(r) * levels + k] = value;
            }
        });
    if (!read)
        return false;
    std::vector<uint32_t> distinct(levels);
    int bits = 0;
    for (size_t k = 0; k < levels; ++k) {
        LevelKeys keys;
        if (!keys.Make(values[k], form, fields[k]))
            return false;
        values[k] = DistinctValues();
        const std::vector<uint32_t> rank = keys.Ranks(distinct[k]);
        for (size_t r = 0; r < rowCount; ++r) {
            uint32_t& key = keyOf[r * levels + k];
            key = fields[k].Descending ? distinct[k] - 1 - rank[key] : rank[key];
        }
        bits += BitsFor(distinct[k]);
    }
    std::vector<KeyedRow> rows(rowCount);
    for (size_t r = 0; r < rowCount; ++r) {
        uint64_t key = 0;
        for (size_t k = 0; k < levels && bits <= 64; ++k)
            key = (key << BitsFor(distinct[k])) | keyOf[r * levels + k];
        rows[r] = {key, static_cast<uint32_t>(r)};
    }
    const auto keysOf = [&](uint32_t row) { return &keyOf[static_cast<size_t>(row) * levels]; };
    if (bits <= 64) {
        // All ranks of a row fit one number: the rows sort by it.
        RadixSort(rows);
    } else {
        std::stable_sort(rows.begin(), rows.end(), [&](const KeyedRow& a, const KeyedRow& b) {
            return std::lexicographical_compare(keysOf(a.Row), keysOf(a.Row) + levels, keysOf(b.Row),
                                                keysOf(b.Row) + levels);
        });
    }
    // Rows of equal keys go by the record ID's decimal text, the same record by its position.
    for (size_t first = 0; first < rowCount;) {
        size_t last = first + 1;
        while (last < rowCount &&
               std::equal(keysOf(rows[first].Row), keysOf(rows[first].Row) + levels, keysOf(rows[last].Row)))
            ++last;
        if (last - first > 1) {
            for (size_t i = first; i < last; ++i)
                rows[i].Key = DecimalTextKey(ids[rows[i].Row]);
            std::sort(rows.begin() + static_cast<ptrdiff_t>(first),
                      rows.begin() + static_cast<ptrdiff_t>(last), [](const KeyedRow& a, const KeyedRow& b) {
                          return a.Key != b.Key ? a.Key < b.Key : a.Row < b.Row;
                      });
        }
        first = last;
    }
    order.assign(rowCount + 1, 0);
    for (size_t r = 0; r < rowCount; ++r)
        order[r] = static_cast<int32_t>(rows[r].Row);
    return true;
}

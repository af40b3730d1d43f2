#include "platform/storage/storage_sort.h"

#include "platform/storage/storage_internal.h"

#include <QByteArrayView>
#include <QHash>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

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

// The distinct keys of one sort level. The key of a value depends only on it and on whether
// the record is of the sorted form, and values repeat (dates, numbers, names): each distinct
// one is turned into a key once.
struct LevelKeys {
    std::vector<QString> Keys;
    QHash<QByteArray, uint32_t> OwnForm, OtherForm;

    uint32_t KeyOf(int32_t recordForm, int32_t sortForm, const SortField& field, QByteArrayView value)
    {
        QHash<QByteArray, uint32_t>& known = recordForm == sortForm ? OwnForm : OtherForm;
        // A lookup needs no copy of the value; only a new entry keeps one.
        const QByteArray probe = QByteArray::fromRawData(value.data(), value.size());
        const auto it = known.constFind(probe);
        if (it != known.cend())
            return it.value();
        const auto key = static_cast<uint32_t>(Keys.size());
        Keys.push_back(g_keyMaker(recordForm, sortForm, field.FieldID, field.Mode, QString::fromUtf8(value)));
        known.insert(value.toByteArray(), key);
        return key;
    }
    // For each key its rank among all, as binary text; equal keys share a rank.
    std::vector<uint32_t> Ranks() const
    {
        std::vector<uint32_t> sorted(Keys.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = static_cast<uint32_t>(i);
        std::sort(sorted.begin(), sorted.end(), [&](uint32_t a, uint32_t b) {
            return QString::compare(Keys[a], Keys[b], Qt::CaseSensitive) < 0;
        });
        std::vector<uint32_t> rank(Keys.size());
        uint32_t now = 0;
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0 && Keys[sorted[i]] != Keys[sorted[i - 1]])
                ++now;
            rank[sorted[i]] = now;
        }
        return rank;
    }
};

// Hands each distinct ID of ids[0 .. count - 1] with its stored body (empty when there is
// none) to use, with the rows that hold it. A list that covers most of its ID range is read
// in one pass over the range; a sparse one record by record. False when reading fails.
template <typename Use>
bool ForEachBody(sqlite3* db, const std::vector<int32_t>& ids, int32_t count, Use&& use)
{
    std::vector<std::pair<int32_t, int32_t>> wanted(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r)
        wanted[static_cast<size_t>(r)] = {ids[static_cast<size_t>(r)], r};
    std::sort(wanted.begin(), wanted.end());
    std::vector<int32_t> rows;
    size_t next = 0;
    // Takes the rows of the next wanted ID into rows.
    const auto rowsOfNext = [&]() {
        rows.clear();
        const int32_t id = wanted[next].first;
        while (next < wanted.size() && wanted[next].first == id)
            rows.push_back(wanted[next++].second);
        return id;
    };
    if (wanted.empty())
        return true;
    const int64_t span = int64_t(wanted.back().first) - wanted.front().first + 1;
    if (span <= int64_t(count) * 4) {
        storage::Statement scan(db,
                                "SELECT id, body FROM zym_elements WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
        if (!scan.Ok())
            return false;
        scan.Bind(1, static_cast<int64_t>(wanted.front().first))
            .Bind(2, static_cast<int64_t>(wanted.back().first));
        int rc = SQLITE_ROW;
        while (next < wanted.size() && (rc = scan.Step()) == SQLITE_ROW) {
            const int64_t id = scan.Int(0);
            while (next < wanted.size() && wanted[next].first < id) {
                rowsOfNext();
                use(rows, QByteArrayView());
            }
            if (next == wanted.size() || wanted[next].first != id)
                continue;
            rowsOfNext();
            const void* p = sqlite3_column_blob(scan.Get(), 1);
            use(rows, QByteArrayView(static_cast<const char*>(p),
                                     p != nullptr ? sqlite3_column_bytes(scan.Get(), 1) : 0));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return false;
        while (next < wanted.size()) {
            rowsOfNext();
            use(rows, QByteArrayView());
        }
        return true;
    }
    storage::Statement read(db, "SELECT body FROM zym_elements WHERE id = ?1");
    if (!read.Ok())
        return false;
    while (next < wanted.size()) {
        const int32_t id = rowsOfNext();
        sqlite3_reset(read.Get());
        read.Bind(1, static_cast<int64_t>(id));
        const int rc = read.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return false;
        const void* p = rc == SQLITE_ROW ? sqlite3_column_blob(read.Get(), 0) : nullptr;
        use(rows, QByteArrayView(static_cast<const char*>(p),
                                 p != nullptr ? sqlite3_column_bytes(read.Get(), 0) : 0));
    }
    return true;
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
    const size_t levels = fields.size();
    std::vector<LevelKeys> keys(levels);
    // Per row and level, the index of its key among the level's distinct keys.
    std::vector<uint32_t> keyOf(static_cast<size_t>(count) * levels);
    const bool read = ForEachBody(db, ids, count, [&](const std::vector<int32_t>& rows, QByteArrayView body) {
        // Tag, ID, then the record's form.
        const int32_t recordForm = body.size() >= 12 ? qFromLittleEndian<qint32>(body.data() + 8) : 0;
        for (size_t k = 0; k < levels; ++k) {
            const uint32_t key = keys[k].KeyOf(recordForm, form, fields[k],
                                               storage::StoredRecordValueView(body, fields[k].FieldID));
            for (const int32_t r : rows)
                keyOf[static_cast<size_t>(r) * levels + k] = key;
        }
    });
    if (!read)
        return false;
    // Keys are compared once among themselves; the rows then compare by their ranks.
    for (size_t k = 0; k < levels; ++k) {
        const std::vector<uint32_t> rank = keys[k].Ranks();
        for (int32_t r = 0; r < count; ++r) {
            uint32_t& key = keyOf[static_cast<size_t>(r) * levels + k];
            key = rank[key];
        }
    }
    std::vector<uint64_t> idKey(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r)
        idKey[static_cast<size_t>(r)] = DecimalTextKey(ids[static_cast<size_t>(r)]);
    std::vector<int32_t> rows(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r)
        rows[static_cast<size_t>(r)] = r;
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
        const uint32_t* ka = &keyOf[static_cast<size_t>(a) * levels];
        const uint32_t* kb = &keyOf[static_cast<size_t>(b) * levels];
        for (size_t k = 0; k < levels; ++k)
            if (ka[k] != kb[k])
                return fields[k].Descending ? ka[k] > kb[k] : ka[k] < kb[k];
        return idKey[static_cast<size_t>(a)] < idKey[static_cast<size_t>(b)];
    });
    order.assign(static_cast<size_t>(count) + 1, 0);
    std::copy(rows.begin(), rows.end(), order.begin());
    return true;
}

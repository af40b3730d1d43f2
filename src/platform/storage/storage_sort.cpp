#include "platform/storage/storage_sort.h"

#include "platform/storage/storage_internal.h"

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
    const size_t keyCount = fields.size() + 1;
    std::vector<QString> keys(static_cast<size_t>(count) * keyCount);
    storage::Statement read(db, "SELECT body FROM zym_elements WHERE id = ?1");
    if (!read.Ok())
        return false;
    // The key of a value depends only on it and on whether the record is of the sorted form.
    std::vector<QHash<QByteArray, QString>> ownForm(fields.size()), otherForm(fields.size());
    for (int32_t r = 0; r < count; ++r) {
        const int32_t id = ids[static_cast<size_t>(r)];
        sqlite3_reset(read.Get());
        read.Bind(1, static_cast<int64_t>(id));
        QByteArray body;
        if (read.Step() == SQLITE_ROW)
            body = read.Blob(0);
        // Tag, ID, then the record's form.
        const int32_t recordForm = body.size() >= 12 ? qFromLittleEndian<qint32>(body.constData() + 8) : 0;
        QString* row = &keys[static_cast<size_t>(r) * keyCount];
        for (size_t k = 0; k < fields.size(); ++k) {
            const QByteArray value = storage::StoredRecordValue(body, fields[k].FieldID);
            // Values repeat (dates, numbers, names): each distinct one is turned into a key once.
            QHash<QByteArray, QString>& known = recordForm == form ? ownForm[k] : otherForm[k];
            auto it = known.constFind(value);
            if (it == known.cend())
                it = known.insert(value, g_keyMaker(recordForm, form, fields[k].FieldID, fields[k].Mode,
                                                    QString::fromUtf8(value)));
            row[k] = it.value();
        }
        row[fields.size()] = QString::number(id);
    }
    std::vector<int32_t> rows(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r)
        rows[static_cast<size_t>(r)] = r;
    std::stable_sort(rows.begin(), rows.end(), [&](int32_t a, int32_t b) {
        const QString* ka = &keys[static_cast<size_t>(a) * keyCount];
        const QString* kb = &keys[static_cast<size_t>(b) * keyCount];
        for (size_t k = 0; k < keyCount; ++k) {
            const int c = QString::compare(ka[k], kb[k], Qt::CaseSensitive);
            if (c != 0)
                return k < fields.size() && fields[k].Descending ? c > 0 : c < 0;
        }
        return false;
    });
    order.assign(static_cast<size_t>(count) + 1, 0);
    std::copy(rows.begin(), rows.end(), order.begin());
    return true;
}

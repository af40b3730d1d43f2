/*
 * Reads the head of a query text and runs it as one scan over stored record bodies, leaving the
 * final verdict on each to the caller's matcher. ffQuery parses the text first, then filters by
 * folder, then asks the matcher; ffForEachBody passes IDs already known on to the storage library.
 * Both work on the database that storage::OpenDatabase returns.
 */
#include "platform/storage/storage_query.h"

#include "platform/storage/storage_internal.h"
#include "platform/storage/storage_library.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <unordered_set>

bool ParseStorageQuery(const QString& text, StorageQueryText& query)
{
    const QStringList parts = text.split(kStorageQuerySep);
    if (parts.size() < 5)
        return false;
    query = StorageQueryText{};
    // Skipping empty parts lets "3 7 " with its trailing space give 3 and 7; an empty part would
    // fail toInt.
    for (const QString& f : parts[0].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int32_t id = f.toInt(&ok);
        if (!ok)
            return false;
        query.Folders.push_back(id);
    }
    bool a = false, b = false, c = false;
    // parts[2] is not read here, and fields past the fifth are ignored.
    query.FormID = parts[1].toInt(&a);
    query.UserID = parts[3].toInt(&b);
    query.GroupID = parts[4].toInt(&c);
    return a && b && c && !query.Folders.empty();
}

bool ffQuery(const QString& text, std::vector<int32_t>& ids, int32_t capacity, int32_t& count,
             const StorageRecordMatcher& matcher)
{
    count = -1;
    sqlite3* db = storage::OpenDatabase();
    StorageQueryText query;
    if (db == nullptr || !matcher || !ParseStorageQuery(text, query))
        return false;
    const std::unordered_set<int32_t> folders(query.Folders.begin(), query.Folders.end());
    // One pass over the record bodies; the folder a record lives in is its fourth Long.
    storage::Statement scan(db, "SELECT id, body FROM zym_elements WHERE tag BETWEEN 805306369 AND 805306371 "
                                "ORDER BY id");
    if (!scan.Ok())
        return false;
    // Earlier failures leave ids untouched and count at -1; from here on an empty result is count
    // 0.
    ids.clear();
    count = 0;
    while (scan.Step() == SQLITE_ROW && count < capacity) {
        const void* p = sqlite3_column_blob(scan.Get(), 1);
        const int n = sqlite3_column_bytes(scan.Get(), 1);
        // The folder Long takes bytes 12 to 15, so a shorter body is passed over.
        if (p == nullptr || n < 16)
            continue;
        const int32_t folder = qFromLittleEndian<qint32>(static_cast<const char*>(p) + 12);
        if (folders.count(folder) == 0)
            continue;
        const auto id = static_cast<int32_t>(scan.Int(0));
        // The body is only read while the matcher runs: no copy is made.
        const QByteArray body = QByteArray::fromRawData(static_cast<const char*>(p), n);
        if (!matcher(id, body))
            continue;
        ids.push_back(id);
        ++count;
    }
    return true;
}

bool ffForEachBody(const std::vector<int32_t>& ids, int32_t count, const StorageBodyUse& use)
{
    sqlite3* db = storage::OpenDatabase();
    if (db == nullptr || storage::OpenLayout() != kStorageLayoutCurrent || !use)
        return false;
    // A negative count becomes 0, and 10 with four IDs becomes 4.
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    return storage::ForEachBody(db, ids, count, use);
}

#pragma once
// What the storage library's own modules share: the SQLite layout of a database file and a
// small statement wrapper. Nothing outside src/platform/storage includes this.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace storage {

// Marks a SQLite file as ours ("ZYM1"); user_version holds the storage layout.
inline constexpr int32_t kApplicationID = 0x5A594D31;

// Closes the handle that reads bodies one after another (see storage_library.cpp): it holds a
// read transaction open, so every other use of the connection comes after it is closed.
void ReleaseReadHandle();

// Binding and reading of a prepared statement.
class StatementView {
public:
    bool Ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* Get() const { return stmt_; }
    StatementView& Bind(int i, int64_t v)
    {
        sqlite3_bind_int64(stmt_, i, v);
        return *this;
    }
    StatementView& Bind(int i, const QByteArray& v)
    {
        sqlite3_bind_blob64(stmt_, i, v.constData(), static_cast<sqlite3_uint64>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Without a copy: v must stay unchanged until the statement is reset.
    StatementView& BindNoCopy(int i, const QByteArray& v)
    {
        sqlite3_bind_blob64(stmt_, i, v.constData(), static_cast<sqlite3_uint64>(v.size()), SQLITE_STATIC);
        return *this;
    }
    StatementView& Bind(int i, const char* text)
    {
        sqlite3_bind_text(stmt_, i, text, -1, SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return stmt_ != nullptr ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
    int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }
    QByteArray Blob(int col) const
    {
        const void* p = sqlite3_column_blob(stmt_, col);
        const int n = sqlite3_column_bytes(stmt_, col);
        return p != nullptr ? QByteArray(static_cast<const char*>(p), n) : QByteArray();
    }

protected:
    sqlite3_stmt* stmt_ = nullptr;
};

// A statement prepared for one use, finalized when it goes out of scope.
class Statement : public StatementView {
public:
    Statement(sqlite3* db, const char* sql)
    {
        ReleaseReadHandle();
        if (db != nullptr)
            sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Runs SQL without results; true on success.
bool Exec(sqlite3* db, const char* sql);
// Opens a connection for the library: one writer, nothing of the file's schema trusted, and
// no checkpoint at close until KeepCheckpointOnClose says the file is ours. db is set even
// on failure (close it).
bool OpenConnection(const QString& path, int flags, sqlite3*& db);
void KeepCheckpointOnClose(sqlite3* db);
// Sets the pragmas every connection to one of our files uses: WAL, full sync.
bool ConfigureConnection(sqlite3* db);
// Makes the tables of the current layout in an empty database.
bool CreateCurrentLayout(sqlite3* db);
// Sets a value of the meta table (head bytes, the open mark).
bool SetMeta(sqlite3* db, const char* key, int64_t value);
int64_t GetMeta(sqlite3* db, const char* key, int64_t missing = 0);
// Opens a second connection to a file of ours that the library wrote (a copy, a rewrite)
// and clears its open mark, so the file opens as closed properly.
bool ClearOpenMarkOfFile(const QString& path);
// Removes a database file with its journal files.
void RemoveDatabaseFiles(const QString& path);

// The connection of the open file (null when none) and the layout it has.
sqlite3* OpenDatabase();
int32_t OpenLayout();
void SetLastError(const QString& text);
// The bytes of one value of a record body; empty when absent or when the body is damaged.
QByteArray StoredRecordValue(const QByteArray& body, int32_t fieldID);
// The same as a view into body, without a copy.
QByteArrayView StoredRecordValueView(QByteArrayView body, int32_t fieldID);
// True while a StorageBatch is open.
bool BatchOpen();

// Hands each distinct ID of ids[0 .. count - 1] with its stored body (empty when there is
// none) to use, with the rows that hold it. A list that covers most of its ID range is read
// in one pass over the range; a sparse one record by record. False when reading fails.
template <typename Use>
bool ForEachBody(sqlite3* db, const std::vector<int32_t>& ids, int32_t count, Use&& use)
{
    std::vector<std::pair<int32_t, int32_t>> wanted(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r)
        wanted[static_cast<size_t>(r)] = {ids[static_cast<size_t>(r)], r};
    // A folder's list is mostly in ID order already.
    if (!std::is_sorted(wanted.begin(), wanted.end()))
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

}  // namespace storage

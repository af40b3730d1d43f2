#pragma once
// What the storage library's own modules share: the SQLite layout of a database file and a
// small statement wrapper. Nothing outside src/platform/storage includes this.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sqlite3.h>

#include <cstdint>

namespace storage {

// Marks a SQLite file as ours ("ZYM1"); user_version holds the storage layout.
inline constexpr int32_t kApplicationID = 0x5A594D31;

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

}  // namespace storage

#include "platform/storage/storage_library.h"
#include "platform/storage/storage_query.h"
#include "platform/storage/storage_remote.h"

#include "platform/storage/element_stream.h"
#include "platform/storage/storage_internal.h"

#include <QFile>
#include <QList>
#include <QtEndian>
#include <QFileInfo>
#include <QUrl>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cmath>
#include "platform/vb/module_reset.h"

namespace storage {

namespace {

// The statements every element call runs, prepared once per open file.
enum CachedSql { kSelectBody, kUpdateBody, kInsertBody, kDeleteElement, kSelectTag, kCachedCount };

constexpr std::array<const char*, kCachedCount> kCachedText = {
    "SELECT body FROM zym_elements WHERE id = ?1",
    "UPDATE zym_elements SET tag = ?2, body = ?3 WHERE id = ?1",
    "INSERT INTO zym_elements (id, tag, body) VALUES (?1, ?2, ?3)",
    "DELETE FROM zym_elements WHERE id = ?1",
    "SELECT tag, length(body), substr(body, 13, 4) FROM zym_elements WHERE id = ?1",
};

// Enough for any inner batch of ordinary work; while an inner batch is open the pages are
// held in memory, so a runaway one must fail rather than take all of it.
constexpr int64_t kDefaultBatchMemoryLimit = 512LL * 1024 * 1024;

// The element IDs of this many of the last changes are kept for StorageChangedSince.
constexpr size_t kChangeRing = 16384;

struct StorageState {
    sqlite3* db = nullptr;
    QString path;
    int32_t layout = 0;
    int32_t nextID = 1;  // the ID the next new element gets
    uint32_t session = 0;
    int batchDepth = 0;
    bool batchFailed = false;  // the open batch was rolled back; its later writes fail
    bool damaged = false;      // a read met damage
    bool readOnly = false;     // opened for reading only: every write is refused
    int64_t batchMemoryLimit = kDefaultBatchMemoryLimit;
    ElementReader reader;
    ElementWriter writer;
    int32_t maxFreeSpaceAfterEl = 0;
    QString lastError;
    std::array<sqlite3_stmt*, kCachedCount> cached{};
    StorageWriteRefusal refuse;
    StorageRemoteAsk remote;  // set while a client reads a server's file
    StorageRemoteFileStep remoteFileStep;
    // The change marks: every body write, creation and deletion takes the next mark, and the
    // ring holds the element IDs of the last marks. allAt: the last mark after which any body
    // may differ from what was read before it (a rollback, another file).
    uint64_t mark = 1;
    uint64_t allAt = 1;
    std::vector<int32_t> changed = std::vector<int32_t>(kChangeRing, 0);
    std::vector<uint64_t> batchMarks;  // the mark at the start of each open batch level
    // Bodies read by ID one after another: a blob handle moved from row to row, and whether a
    // read came since anything else used the connection.
    sqlite3_blob* readBlob = nullptr;
    bool readRun = false;
};

StorageState& State()
{
    static StorageState state;
    return state;
}

// StorageState::mark for other threads, taken before each write.
std::atomic<uint64_t> g_sharedMark{1};

// An element's body is about to be written, created or deleted.
void NoteChange(int32_t id)
{
    StorageState& st = State();
    ++st.mark;
    st.changed[st.mark % kChangeRing] = id;
    g_sharedMark.store(st.mark, std::memory_order_release);
}

// Any body may now differ from what was read before.
void NoteAllChanged()
{
    StorageState& st = State();
    st.allAt = ++st.mark;
    g_sharedMark.store(st.mark, std::memory_order_release);
}

// A batch level's writes were undone: when it wrote anything, readers must read again.
void NoteRolledBack(int level)
{
    StorageState& st = State();
    const size_t at = static_cast<size_t>(std::max(level, 1) - 1);
    if (at >= st.batchMarks.size() || st.mark > st.batchMarks[at])
        NoteAllChanged();
}

// A cached statement in use; reset for the next call when it goes out of scope.
class Cached : public StatementView {
public:
    explicit Cached(CachedSql which) : bindsBytes_(which == kUpdateBody || which == kInsertBody)
    {
        if (which != kSelectBody && which != kSelectTag)
            ReleaseReadHandle();
        auto& slot = State().cached[which];
        if (slot == nullptr && State().db != nullptr)
            sqlite3_prepare_v3(State().db, kCachedText[which], -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
        stmt_ = slot;
    }
    ~Cached()
    {
        if (stmt_ == nullptr)
            return;
        sqlite3_reset(stmt_);
        // A body bound without a copy must not stay bound; an ID is bound anew by every call.
        if (bindsBytes_)
            sqlite3_clear_bindings(stmt_);
    }
    Cached(const Cached&) = delete;
    Cached& operator=(const Cached&) = delete;

private:
    bool bindsBytes_;
};

QString SqliteError(const char* what)
{
    const char* msg = State().db != nullptr ? sqlite3_errmsg(State().db) : "no file open";
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(msg));
}

// While a savepoint stands, the library's own connection never writes pages of the open
// transaction before it commits: SQLite's rollback to a savepoint over pages already in the
// write-ahead log has been seen to leave the log unreadable from there on. The price is an
// inner batch held in memory. The outermost batch alone may write its pages out early: it
// ends in a plain commit or rollback of the whole transaction, which that fault does not
// touch, so a batch of any size fits.
//
// SQLite takes the switch of cache_spill only outside a transaction, but the number of pages
// the cache holds before it spills at any time: the switch stays on, and the number is
// "never" except in an outermost batch without a savepoint.
void AllowSpill(sqlite3* db, bool allow)
{
    // 1: spill once the cache is at its size, as SQLite does by default.
    Exec(db, allow ? "PRAGMA cache_spill = 1" : "PRAGMA cache_spill = 2147483647");
}

bool ConfigureLibraryConnection(sqlite3* db)
{
    if (!Exec(db, "PRAGMA cache_spill = ON"))
        return false;
    AllowSpill(db, false);
    return true;
}

bool Readable()
{
    return State().db != nullptr && State().layout == kStorageLayoutCurrent;
}

// A body read by ID through the read handle. Moving a blob handle to the next row costs about
// a third of running the select: no transaction begun and ended per row, no copy of the body
// inside SQLite. False leaves the read to the select, which reports what it finds: the first
// read after other work (a lone read between writes would pay for opening the handle and gain
// nothing), and a missing row, a value that is no body or damage, after which the handle is
// spent.
bool BodyThroughReadHandle(int32_t id, QByteArray& body)
{
    StorageState& st = State();
    if (!st.readRun) {
        st.readRun = true;
        return false;
    }
    const int rc = st.readBlob == nullptr
                       ? sqlite3_blob_open(st.db, "main", "zym_elements", "body", id, 0, &st.readBlob)
                       : sqlite3_blob_reopen(st.readBlob, id);
    if (rc == SQLITE_OK) {
        const int size = sqlite3_blob_bytes(st.readBlob);
        QByteArray bytes(size, Qt::Uninitialized);
        if (sqlite3_blob_read(st.readBlob, bytes.data(), size, 0) == SQLITE_OK) {
            body = std::move(bytes);
            return true;
        }
    }
    ReleaseReadHandle();
    return false;
}

// Ends the open batch's transaction at once: nothing of it may reach the file any more, and
// a plain rollback of the whole never meets SQLite's savepoint paths.
void FailBatch()
{
    StorageState& st = State();
    if (st.batchDepth == 0 || st.batchFailed)
        return;
    if (!sqlite3_get_autocommit(st.db))
        Exec(st.db, "ROLLBACK");
    st.batchFailed = true;
    NoteRolledBack(1);
}

// Element writes work only on an open file of the current layout, and inside a batch only
// while its transaction stands (SQLite may have rolled it back after an error).
bool Writable(const char* what)
{
    StorageState& st = State();
    st.lastError.clear();
    if (st.remote) {
        SetLastError(
            QStringLiteral("%1: a client does not write the server's file").arg(QLatin1String(what)));
        return false;
    }
    if (st.db == nullptr || st.layout != kStorageLayoutCurrent) {
        SetLastError(
            QStringLiteral("%1: no database file of the current layout is open").arg(QLatin1String(what)));
        return false;
    }
    if (st.readOnly) {
        SetLastError(QStringLiteral("%1: the file is open for reading only").arg(QLatin1String(what)));
        return false;
    }
    if (st.batchDepth > 0 && !st.batchFailed && sqlite3_get_autocommit(st.db)) {
        st.batchFailed = true;
        NoteRolledBack(1);
    }
    if (st.batchFailed) {
        SetLastError(
            QStringLiteral("%1: an earlier write of this batch failed, so nothing more of it is written")
                .arg(QLatin1String(what)));
        return false;
    }
    return true;
}

// A write that SQLite refused: inside a batch the whole batch fails with it.
bool WriteFailed(const char* what)
{
    SetLastError(SqliteError(what));
    FailBatch();
    return false;
}

// A write SQLite carried out: inside a batch, it must not have grown the batch's held pages
// past the limit.
bool WriteDone(const char* what)
{
    StorageState& st = State();
    if (st.batchDepth == 0)
        return true;
    int used = 0, highest = 0;
    sqlite3_db_status(st.db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
    if (used <= st.batchMemoryLimit)
        return true;
    SetLastError(QStringLiteral("%1: the batch grew beyond %2 bytes held in memory")
                     .arg(QLatin1String(what))
                     .arg(st.batchMemoryLimit));
    FailBatch();
    return false;
}

// A read SQLite refused: damage is remembered for the file.
void ReadFailed(int rc, const QString& what)
{
    StorageState& st = State();
    if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) {
        st.damaged = true;
        SetLastError(QStringLiteral("%1: the database file is damaged (%2)")
                         .arg(what, QString::fromUtf8(sqlite3_errstr(rc))));
    } else {
        SetLastError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(sqlite3_errmsg(st.db))));
    }
}

void FinalizeCached()
{
    ReleaseReadHandle();
    for (auto& s : State().cached) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

void CloseConnection(bool markClosed)
{
    StorageState& st = State();
    NoteAllChanged();
    if (st.remote) {
        st.remote = nullptr;
        st.reader.Clear();
    }
    st.remoteFileStep = nullptr;
    if (st.db == nullptr)
        return;
    if (st.batchDepth > 0) {
        // A batch left open at close was never committed: its writes are dropped.
        if (!sqlite3_get_autocommit(st.db))
            Exec(st.db, "ROLLBACK");
        st.batchDepth = 0;
        st.batchFailed = false;
    }
    if (markClosed && st.layout == kStorageLayoutCurrent && !st.readOnly)
        SetMeta(st.db, "open_mark", 0);
    FinalizeCached();
    sqlite3_close_v2(st.db);
    st.db = nullptr;
    st.path.clear();
    st.layout = 0;
    st.reader.Clear();
    st.damaged = false;
    st.readOnly = false;
    ++st.session;
}

// One past the highest ID the file ever gave out: its highest element, or the mark that
// deleting the highest elements left. False (with the reason) when it cannot be read or
// the IDs are outside what an element ID can be.
bool NextElementID(sqlite3* db, int32_t& next, QString& why)
{
    Statement s(db, "SELECT (SELECT min(id) FROM zym_elements), (SELECT max(id) FROM zym_elements), "
                    "(SELECT typeof(value) FROM zym_meta WHERE key = 'next_floor'), "
                    "(SELECT value FROM zym_meta WHERE key = 'next_floor')");
    const int rc = s.Step();
    if (rc != SQLITE_ROW) {
        why = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    const bool empty = sqlite3_column_type(s.Get(), 0) == SQLITE_NULL;
    const int64_t lowest = s.Int(0);
    const int64_t highest = s.Int(1);
    const bool floorSet = sqlite3_column_type(s.Get(), 3) != SQLITE_NULL;
    const QByteArray floorType = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s.Get(), 2)));
    const int64_t floor = s.Int(3);
    if (!empty && (lowest < 1 || highest > kStorageMaxElementID)) {
        why = QStringLiteral("the database file is damaged: element IDs %1 to %2").arg(lowest).arg(highest);
        return false;
    }
    // Deleting the highest possible element leaves the mark one above it.
    if (floorSet && (floorType != "integer" || floor < 1 || floor > int64_t(kStorageMaxElementID) + 1)) {
        why = QStringLiteral("the database file is damaged: the mark of given IDs is wrong");
        return false;
    }
    next = static_cast<int32_t>(std::max<int64_t>({empty ? 1 : highest + 1, floorSet ? floor : 1, 1}));
    return true;
}

// The next ID, when one is left to give.
bool NextIDUsable(const char* what)
{
    const int32_t id = State().nextID;
    if (id >= 1 && id <= kStorageMaxElementID)
        return true;
    SetLastError(QStringLiteral("%1: no element ID is left to give").arg(QLatin1String(what)));
    return false;
}

// Adds an element under the next ID; 0 when it cannot be written.
int32_t InsertElement(int32_t tag, const QByteArray& body, const char* what)
{
    StorageState& st = State();
    if (!NextIDUsable(what))
        return 0;
    NoteChange(st.nextID);
    Cached s(kInsertBody);
    s.Bind(1, st.nextID).Bind(2, tag).BindNoCopy(3, body);
    if (s.Step() != SQLITE_DONE) {
        WriteFailed(what);
        return 0;
    }
    const int32_t id = st.nextID++;
    return WriteDone(what) ? id : 0;
}

bool ReadFileBytes(const QString& path, QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        SetLastError(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
        return false;
    }
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

QByteArray StoredFileBody(const QByteArray& content)
{
    ElementWriter w;
    w.Out4(kStorageFileTag);
    QByteArray body = w.Body();
    body.append(content);
    return body;
}

bool IsStoredFileTag(int32_t tag)
{
    return tag == 0x50000001 || tag == 0x50000002;
}

bool IsRecordTag(int32_t tag)
{
    return tag >= 0x30000001 && tag <= 0x30000003;
}

// Record bodies: tag, ID, form, folder (Longs), value count N (Integer), N field IDs
// ascending, N value end offsets, then the values' bytes back to back.
constexpr int kRecordHeadSize = 18;
constexpr int32_t kOwnerField = -200;
constexpr int32_t kOwnLevelsField = -201;
constexpr int32_t kGroupLevelBase = -100000;

// The bytes of one value of a record body, as a view into it; empty when absent or when the
// body is damaged.
QByteArrayView RecordValueView(QByteArrayView body, int32_t fieldID)
{
    if (body.size() < kRecordHeadSize)
        return QByteArrayView();
    const char* p = body.data();
    const int32_t n = qFromLittleEndian<qint16>(p + 16);
    if (n <= 0 || body.size() < kRecordHeadSize + qsizetype(n) * 8)
        return QByteArrayView();
    const char* ids = p + kRecordHeadSize;
    int32_t lo = 0, hi = n - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int32_t id = qFromLittleEndian<qint32>(ids + mid * 4);
        if (id < fieldID) {
            lo = mid + 1;
        } else if (id > fieldID) {
            hi = mid - 1;
        } else {
            const char* ends = ids + qsizetype(n) * 4;
            const int32_t end = qFromLittleEndian<qint32>(ends + mid * 4);
            const int32_t start = mid == 0 ? 0 : qFromLittleEndian<qint32>(ends + (mid - 1) * 4);
            const qsizetype values = kRecordHeadSize + qsizetype(n) * 8;
            if (start < 0 || end < start || values + end > body.size())
                return QByteArrayView();
            return body.sliced(values + start, end - start);
        }
    }
    return QByteArrayView();
}

QByteArray RecordValue(const QByteArray& body, int32_t fieldID)
{
    return RecordValueView(body, fieldID).toByteArray();
}

// The number at the start of a value, as the engine reads numbers: blanks, a sign, digits
// and a decimal point; 0 when there is none. Rounded half to even.
int64_t LeadingNumber(const QByteArray& value)
{
    qsizetype i = 0;
    while (i < value.size() && (value[i] == ' ' || value[i] == '\t'))
        ++i;
    qsizetype j = i;
    if (j < value.size() && (value[j] == '-' || value[j] == '+'))
        ++j;
    while (j < value.size() && ((value[j] >= '0' && value[j] <= '9') || value[j] == '.'))
        ++j;
    bool ok = false;
    const double d = value.mid(i, j - i).toDouble(&ok);
    if (!ok || d > 2147483647.0 || d < -2147483648.0)
        return 0;
    return static_cast<int64_t>(std::nearbyint(d));
}

// Whether a record may be seen by a user at the record's own level: the owner sees it; a
// record without its own group levels leaves the decision to its folder; otherwise its level
// for the user's group must be 1 or more. Zero group and user IDs stand for full access.
bool RecordVisibleFor(const QByteArray& body, int32_t groupID, int32_t userID)
{
    if (groupID == 0 && userID == 0)
        return true;
    const QByteArray owner = RecordValue(body, kOwnerField);
    if (!owner.isEmpty() && LeadingNumber(owner) == userID)
        return true;
    if (RecordValue(body, kOwnLevelsField) != "1")
        return true;
    return LeadingNumber(RecordValue(body, kGroupLevelBase - groupID)) >= 1;
}

// What ffReadRecBegin tells of a body it read: 1 a record hidden from that user, else 2.
int32_t RecordStateOf(const QByteArray& body, int32_t groupID, int32_t userID)
{
    return IsRecordTag(BodyTag(body)) && !RecordVisibleFor(body, groupID, userID) ? 1 : 2;
}

// What ffProGetRecInfo tells of a body: the record's folder when that user may see it.
int32_t RecordFolderOf(const QByteArray& body, int32_t groupID, int32_t userID)
{
    if (body.size() < kRecordHeadSize || !IsRecordTag(BodyTag(body)))
        return 0;
    if (!RecordVisibleFor(body, groupID, userID))
        return 0;
    return qFromLittleEndian<qint32>(body.constData() + 12);
}

// The expected schema of a file of the current layout, as SQLite keeps it.
QList<QByteArray> SchemaRows(sqlite3* db, bool& ok)
{
    QList<QByteArray> rows;
    Statement s(db, "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_master ORDER BY type, name");
    int rc = SQLITE_ROW;
    while ((rc = s.Step()) == SQLITE_ROW) {
        QByteArray row;
        for (int i = 0; i < 4; ++i)
            row += QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s.Get(), i))) + '\x1f';
        rows.append(row);
    }
    ok = rc == SQLITE_DONE;
    return rows;
}

const QList<QByteArray>& ExpectedSchema()
{
    static const QList<QByteArray> rows = [] {
        sqlite3* db = nullptr;
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        bool ok = CreateCurrentLayout(db);
        QList<QByteArray> r = SchemaRows(db, ok);
        sqlite3_close_v2(db);
        return r;
    }();
    return rows;
}

// Our tables, their columns and our one trigger, exactly: anything else in a file could run
// or change what our statements do.
bool SchemaIsOurs(sqlite3* db, bool& readable)
{
    const QList<QByteArray> rows = SchemaRows(db, readable);
    return readable && !ExpectedSchema().isEmpty() && rows == ExpectedSchema();
}

}  // namespace

QByteArray StoredRecordValue(const QByteArray& body, int32_t fieldID)
{
    return RecordValue(body, fieldID);
}

QByteArrayView StoredRecordValueView(QByteArrayView body, int32_t fieldID)
{
    return RecordValueView(body, fieldID);
}

void ReleaseReadHandle()
{
    StorageState& st = State();
    st.readRun = false;
    if (st.readBlob != nullptr) {
        sqlite3_blob_close(st.readBlob);
        st.readBlob = nullptr;
    }
}

bool Exec(sqlite3* db, const char* sql)
{
    ReleaseReadHandle();
    return db != nullptr && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool OpenConnection(const QString& path, int flags, sqlite3*& db)
{
    db = nullptr;
    // A connection is used by the one thread that opened it: SQLite need not lock around
    // each call, which a scan over every record makes several times a row.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return false;
    // Until the file is known to be ours, closing must leave it as it was: no checkpoint of a
    // write-ahead log that may belong to another file, and nothing of its schema run.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    return Exec(db, "PRAGMA locking_mode = EXCLUSIVE");
}

void KeepCheckpointOnClose(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

bool ConfigureConnection(sqlite3* db)
{
    // WAL with a full sync at every commit: a write is on disk when its call returns, and a
    // crash leaves either the old body or the new one. The exclusive lock keeps a second
    // program from writing the same file behind our back (and needs no shared-memory file).
    Statement wal(db, "PRAGMA journal_mode = WAL");
    if (wal.Step() != SQLITE_ROW)
        return false;
    if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(wal.Get(), 0))) !=
        QLatin1String("wal"))
        return false;
    return Exec(db, "PRAGMA synchronous = FULL");
}

bool CreateCurrentLayout(sqlite3* db)
{
    if (!Exec(db, "BEGIN"))
        return false;
    const bool ok =
        Exec(db, "CREATE TABLE zym_meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID") &&
        Exec(db, "CREATE TABLE zym_elements (id INTEGER PRIMARY KEY, tag INTEGER NOT NULL, "
                 "body BLOB NOT NULL)")
        // IDs are never given out twice while the file lives: deleting an element keeps its
        // ID given out, in the same statement as the delete.
        && Exec(db, "CREATE TRIGGER zym_ids_stay_given AFTER DELETE ON zym_elements BEGIN "
                    "INSERT OR REPLACE INTO zym_meta (key, value) VALUES ('next_floor', max(old.id + 1, "
                    "coalesce((SELECT value FROM zym_meta WHERE key = 'next_floor'), 1))); END") &&
        Exec(db, "PRAGMA application_id = 1515801905")  // kApplicationID
        && Exec(db, "PRAGMA user_version = 2");         // kStorageLayoutCurrent
    if (!ok) {
        Exec(db, "ROLLBACK");
        return false;
    }
    return Exec(db, "COMMIT");
}

bool SetMeta(sqlite3* db, const char* key, int64_t value)
{
    Statement s(db, "INSERT OR REPLACE INTO zym_meta (key, value) VALUES (?1, ?2)");
    s.Bind(1, key).Bind(2, value);
    return s.Step() == SQLITE_DONE;
}

// Commits that do not wait for the disk: no sync, and no checkpoint meanwhile, which would
// copy frames into the file that the disk may not hold yet. A crash loses such a commit whole;
// the next synced commit takes it along.
bool SetLazyCommits(sqlite3* db, bool lazy)
{
    sqlite3_wal_autocheckpoint(db, lazy ? 0 : 1000);  // 1000: SQLite's own, which the file keeps
    return Exec(db, lazy ? "PRAGMA synchronous = OFF" : "PRAGMA synchronous = FULL");
}

bool MarkOpen(sqlite3* db)
{
    const bool marked = SetLazyCommits(db, true) && SetMeta(db, "open_mark", 1);
    return SetLazyCommits(db, false) && marked;
}

int64_t GetMeta(sqlite3* db, const char* key, int64_t missing)
{
    Statement s(db, "SELECT value FROM zym_meta WHERE key = ?1");
    s.Bind(1, key);
    return s.Step() == SQLITE_ROW ? s.Int(0) : missing;
}

bool ClearOpenMarkOfFile(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = OpenConnection(path, SQLITE_OPEN_READWRITE, db) && ConfigureConnection(db) &&
              SetMeta(db, "open_mark", 0);
    if (ok)
        KeepCheckpointOnClose(db);
    sqlite3_close_v2(db);
    return ok;
}

namespace {

// This user may write the path, and it is not marked read-only for everybody (a mark that
// binds an administrator too, who may write anything).
bool PathWritable(const QString& path)
{
    const auto kAnyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 &&
           (QFileInfo(path).permissions() & kAnyWrite) != 0;
}

// The file may be written, and its folder takes the log file beside it.
bool WritablePlace(const QString& path)
{
    const QFileInfo info(path);
    return PathWritable(info.absoluteFilePath()) && PathWritable(info.absolutePath());
}

// The path as an SQLite URI that opens the file as one nothing else changes.
QString ImmutableUri(const QString& path)
{
    return QStringLiteral("file:") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/")) +
           QStringLiteral("?immutable=1");
}

}  // namespace

void RemoveDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

sqlite3* OpenDatabase()
{
    ReleaseReadHandle();
    return State().db;
}

int32_t OpenLayout()
{
    return State().layout;
}

void SetLastError(const QString& text)
{
    State().lastError = text;
}

bool BatchOpen()
{
    return State().batchDepth > 0;
}

}  // namespace storage

using namespace storage;

// ---- The file ----

void ffCreate(const QString& path)
{
    CloseConnection(true);
    StorageState& st = State();
    st.lastError.clear();
    RemoveDatabaseFiles(path);
    sqlite3* db = nullptr;
    if (!OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db) || !CreateCurrentLayout(db) ||
        !ConfigureConnection(db) || !ConfigureLibraryConnection(db) || !SetMeta(db, "open_mark", 1)) {
        SetLastError(QStringLiteral("cannot create %1: %2")
                         .arg(path, QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "")));
        sqlite3_close_v2(db);
        return;
    }
    KeepCheckpointOnClose(db);
    st.db = db;
    st.path = path;
    st.layout = kStorageLayoutCurrent;
    st.nextID = 1;
}

bool ffIsDatabaseFileHead(QByteArrayView head)
{
    // SQLite keeps the application ID big-endian at byte 68 of its header.
    return head.size() >= 72 && head.startsWith(QByteArrayView("SQLite format 3\0", 16)) &&
           qFromBigEndian<quint32>(head.data() + 68) == static_cast<quint32>(kApplicationID);
}

void ffOpen(const QString& path, int32_t& layout, int32_t& count, int32_t& status)
{
    CloseConnection(true);
    StorageState& st = State();
    st.lastError.clear();
    layout = 0;
    count = 0;
    status = kOpenStatusCantOpen;
    if (!QFileInfo(path).isFile()) {
        SetLastError(QStringLiteral("cannot open %1: no such file").arg(path));
        return;
    }
    // Reading a file in write-ahead-log mode makes its log files; a refused file keeps only
    // those it had before.
    const QString wal = path + QStringLiteral("-wal");
    const QString shm = path + QStringLiteral("-shm");
    const bool hadWal = QFileInfo::exists(wal);
    const bool hadShm = QFileInfo::exists(shm);
    sqlite3* db = nullptr;
    auto closeAndTidy = [&] {
        sqlite3_close_v2(db);
        if (!hadWal)
            QFile::remove(wal);
        if (!hadShm)
            QFile::remove(shm);
    };
    // A file that this user may not write, or in a folder where its log cannot be made, is
    // read as it stands: without a log beside it nothing can change it behind our back, so
    // SQLite need neither lock it nor look for a log.
    const bool readOnly = !WritablePlace(path);
    const bool opened = !readOnly ? OpenConnection(path, SQLITE_OPEN_READWRITE, db)
                        : hadWal
                            ? OpenConnection(path, SQLITE_OPEN_READONLY, db)
                            : OpenConnection(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, db);
    if (!opened) {
        SetLastError(QStringLiteral("cannot open %1: %2")
                         .arg(path, QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "")));
        closeAndTidy();
        return;
    }
    // Every refusal closes without a checkpoint, so the file stays exactly as it was.
    auto fail = [&](int32_t why, const QString& text) {
        status = why;
        SetLastError(QStringLiteral("cannot open %1: %2").arg(path, text));
        closeAndTidy();
    };
    auto failRead = [&](int rc) {
        const int primary = rc & 0xff;
        if (primary == SQLITE_CORRUPT)
            fail(kOpenStatusCantOpen, QStringLiteral("the database file is damaged (%1)")
                                          .arg(QString::fromUtf8(sqlite3_errmsg(db))));
        else
            fail(primary == SQLITE_NOTADB ? kOpenStatusUnknownFormat : kOpenStatusCantOpen,
                 QString::fromUtf8(sqlite3_errmsg(db)));
    };
    int64_t appID = 0;
    int64_t version = 0;
    {
        Statement s(db, "PRAGMA application_id");
        int rc = s.Step();
        if (rc != SQLITE_ROW) {
            // A file that is no SQLite file at all is of an unknown format.
            if ((rc & 0xff) == SQLITE_CORRUPT)
                rc = SQLITE_NOTADB;
            failRead(rc);
            return;
        }
        appID = s.Int(0);
        Statement v(db, "PRAGMA user_version");
        rc = v.Step();
        if (rc != SQLITE_ROW) {
            failRead(rc);
            return;
        }
        version = v.Int(0);
    }
    if (appID != kApplicationID) {
        fail(kOpenStatusUnknownFormat, QStringLiteral("not a database of this program"));
        return;
    }
    if (version == kStorageLayoutOld) {
        // Kept open as it is, only to be converted; it is only ever read.
        st.db = db;
        st.path = path;
        st.layout = kStorageLayoutOld;
        st.readOnly = readOnly;
        layout = kStorageLayoutOld;
        status = kOpenStatusOldFormat;
        return;
    }
    if (version != kStorageLayoutCurrent) {
        fail(kOpenStatusUnknownFormat, QStringLiteral("storage layout %1 unknown").arg(version));
        return;
    }
    bool readable = false;
    if (!SchemaIsOurs(db, readable)) {
        if (!readable) {
            failRead(sqlite3_errcode(db));
            return;
        }
        fail(kOpenStatusUnknownFormat, QStringLiteral("the tables are not those of this program"));
        return;
    }
    int64_t mark = 0;
    {
        Statement m(db, "SELECT value FROM zym_meta WHERE key = 'open_mark'");
        const int rc = m.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            failRead(rc);
            return;
        }
        mark = rc == SQLITE_ROW ? m.Int(0) : 0;
    }
    if (mark != 0) {
        // Not closed properly: the whole file is looked at before anything of it is used.
        Statement q(db, "PRAGMA quick_check(1)");
        const int rc = q.Step();
        if (rc != SQLITE_ROW) {
            failRead(rc);
            return;
        }
        const QString answer =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q.Get(), 0)));
        if (answer != QLatin1String("ok")) {
            fail(kOpenStatusCantOpen, QStringLiteral("the database file is damaged (%1)").arg(answer));
            return;
        }
    }
    int32_t next = 1;
    QString why;
    if (!NextElementID(db, next, why)) {
        fail(kOpenStatusCantOpen, why);
        return;
    }
    if ((!readOnly && !ConfigureConnection(db)) || !ConfigureLibraryConnection(db)) {
        fail(kOpenStatusCantOpen, QString::fromUtf8(sqlite3_errmsg(db)));
        return;
    }
    // The mark says the file is open; only a proper close clears it again. It is written
    // without waiting for the disk: the next commit's sync takes it along, and a crash before
    // any such commit loses only the mark, over a file that nothing else changed.
    if (!readOnly && !MarkOpen(db)) {
        fail(kOpenStatusCantOpen, QString::fromUtf8(sqlite3_errmsg(db)));
        return;
    }
    if (!readOnly)
        KeepCheckpointOnClose(db);
    st.readOnly = readOnly;
    st.db = db;
    st.path = path;
    st.layout = kStorageLayoutCurrent;
    layout = kStorageLayoutCurrent;
    st.nextID = next;
    count = next;
    status = mark != 0 ? kOpenStatusNotClosed : kOpenStatusNormal;
}

void ffClose()
{
    CloseConnection(true);
}

void ffReadHeadBytes(int32_t& b1, int32_t& b2, int32_t& b3, int32_t& b4)
{
    b1 = b2 = b3 = b4 = 0;
    if (!Readable())
        return;
    Statement s(State().db, "SELECT (SELECT value FROM zym_meta WHERE key = 'head1'), "
                            "(SELECT value FROM zym_meta WHERE key = 'head2'), "
                            "(SELECT value FROM zym_meta WHERE key = 'head3'), "
                            "(SELECT value FROM zym_meta WHERE key = 'head4')");
    const int rc = s.Step();
    if (rc != SQLITE_ROW) {
        ReadFailed(rc, QStringLiteral("ffReadHeadBytes"));
        return;
    }
    b1 = static_cast<int32_t>(s.Int(0));
    b2 = static_cast<int32_t>(s.Int(1));
    b3 = static_cast<int32_t>(s.Int(2));
    b4 = static_cast<int32_t>(s.Int(3));
}

bool ffWriteHeadBytes(int32_t b1, int32_t b2, int32_t b3, int32_t b4)
{
    if (!Writable("ffWriteHeadBytes"))
        return false;
    // One statement, so the four values change together.
    Statement s(State().db, "INSERT OR REPLACE INTO zym_meta (key, value) VALUES "
                            "('head1', ?1), ('head2', ?2), ('head3', ?3), ('head4', ?4)");
    s.Bind(1, b1).Bind(2, b2).Bind(3, b3).Bind(4, b4);
    if (s.Step() != SQLITE_DONE)
        return WriteFailed("ffWriteHeadBytes");
    return WriteDone("ffWriteHeadBytes");
}

void ffSetMaxFreeSpaceAfterEl(int32_t amount)
{
    State().maxFreeSpaceAfterEl = amount;
}

void ffProGetFileSize(int32_t& size)
{
    size = 0;
    sqlite3* db = State().db;
    if (db == nullptr)
        return;
    Statement pages(db, "PRAGMA page_count");
    Statement pageSize(db, "PRAGMA page_size");
    if (pages.Step() != SQLITE_ROW || pageSize.Step() != SQLITE_ROW)
        return;
    const uint64_t bytes = static_cast<uint64_t>(pages.Int(0)) * static_cast<uint64_t>(pageSize.Int(0));
    size = static_cast<int32_t>(static_cast<uint32_t>(bytes & 0xffffffffu));
}

// ---- Reading from a server ----

namespace {

// One read asked of the server: the numbers of its answer, and its bytes after them. False,
// with the reason kept, when no answer came or it was damaged.
bool AskRemote(char op, int32_t id, QList<int64_t>& numbers, QByteArray* bytes)
{
    QByteArray answer;
    numbers.clear();
    if (!State().remote(op + QByteArray::number(id), answer)) {
        SetLastError(QStringLiteral("no answer from the server to a read of element %1").arg(id));
        return false;
    }
    QByteArray body;
    if (!ParseStorageRemoteAnswer(answer, numbers, body)) {
        SetLastError(QStringLiteral("a damaged answer from the server to a read of element %1").arg(id));
        return false;
    }
    if (bytes)
        *bytes = body;
    return true;
}

int32_t Number(const QList<int64_t>& numbers, qsizetype i)
{
    return static_cast<int32_t>(numbers.value(i));
}

// A read body from the server: found, or a read that failed and so reads as damaged.
void StartRemoteBody(bool asked, bool found, const QByteArray& body)
{
    StorageState& st = State();
    if (!asked)
        st.reader.StartDamaged();
    else if (found)
        st.reader.Start(body);
}

}  // namespace

void StorageOpenRemote(StorageRemoteAsk ask, StorageRemoteFileStep fileStep)
{
    CloseConnection(true);
    StorageState& st = State();
    st.lastError.clear();
    st.damaged = false;
    st.remote = std::move(ask);
    st.remoteFileStep = std::move(fileStep);
}

int32_t StorageRemoteFileOperation(int32_t operation, const QString& path, int32_t id)
{
    const StorageRemoteFileStep& step = State().remoteFileStep;
    return step ? step(operation, path, id) : 0;
}

bool StorageIsRemote()
{
    return static_cast<bool>(State().remote);
}

QByteArray StorageRemoteAnswer(const QList<int64_t>& numbers, const QByteArray& bytes)
{
    QByteArray head;
    for (int64_t n : numbers)
        head += (head.isEmpty() ? QByteArray() : QByteArray(" ")) + QByteArray::number(n);
    return head + '\n' + bytes;
}

bool ParseStorageRemoteAnswer(const QByteArray& answer, QList<int64_t>& numbers, QByteArray& bytes)
{
    numbers.clear();
    bytes.clear();
    const qsizetype end = answer.indexOf('\n');
    if (end < 0)
        return false;
    for (const QByteArray& n : answer.left(end).split(' ')) {
        bool ok = false;
        numbers.append(n.toLongLong(&ok));
        if (!ok) {
            numbers.clear();
            return false;
        }
    }
    bytes = answer.mid(end + 1);
    return true;
}

bool StorageElementBody(int32_t id, QByteArray& body)
{
    body.clear();
    if (!Readable())
        return false;
    if (BodyThroughReadHandle(id, body))
        return true;
    Cached s(kSelectBody);
    s.Bind(1, id);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) {
        body = s.Blob(0);
        return true;
    }
    if (rc != SQLITE_DONE)
        ReadFailed(rc, QStringLiteral("element %1").arg(id));
    return false;
}

namespace {

// Whether a parameter name is one of an attached file's ID: "file_id" or "file" + n + "id".
bool IsFileIdName(QByteArrayView name)
{
    if (name == "file_id")
        return true;
    if (name.size() < 7 || !name.startsWith("file") || !name.endsWith("id"))
        return false;
    for (char c : name.sliced(4, name.size() - 6))
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Whether a value, read as a parameter string of either form, names fileID under such a name.
bool ValueNamesFile(const QByteArray& value, int32_t fileID)
{
    const QList<QByteArray> parts = value.split('\x07');
    const bool current = value.startsWith("\x07\x06");
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        QByteArrayView name = parts[i];
        if (current) {
            if (!name.startsWith('\x06'))
                continue;
            name = name.sliced(1);
        } else if (i % 2 != 0) {
            continue;
        }
        if (IsFileIdName(name) && LeadingNumber(parts[i + 1]) == fileID)
            return true;
    }
    return false;
}

// Whether any value of a record body names fileID.
bool RecordNamesFile(const QByteArray& body, int32_t fileID)
{
    if (body.size() < kRecordHeadSize || !IsRecordTag(BodyTag(body)))
        return false;
    const char* p = body.constData();
    const int32_t n = qFromLittleEndian<qint16>(p + 16);
    const qsizetype values = kRecordHeadSize + qsizetype(std::max(n, 0)) * 8;
    if (n <= 0 || body.size() < values)
        return false;
    const char* ends = p + kRecordHeadSize + qsizetype(n) * 4;
    int32_t start = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t end = qFromLittleEndian<qint32>(ends + qsizetype(i) * 4);
        if (end < start || values + end > body.size())
            return false;
        if (ValueNamesFile(body.mid(values + start, end - start), fileID))
            return true;
        start = end;
    }
    return false;
}

}  // namespace

bool StorageRecordsHoldingFile(int32_t fileID, std::vector<int32_t>& records)
{
    records.clear();
    if (!Readable())
        return false;
    // SQLite finds the few bodies that hold the number after a name's end at once; each is
    // then read as the values it holds.
    Statement s(State().db, "SELECT id, body FROM zym_elements WHERE tag BETWEEN 805306369 AND 805306371 "
                            "AND instr(body, ?1) > 0 ORDER BY id");
    s.Bind(1, "id\x07" + QByteArray::number(fileID));
    int rc = SQLITE_ROW;
    while ((rc = s.Step()) == SQLITE_ROW)
        if (RecordNamesFile(s.Blob(1), fileID))
            records.push_back(static_cast<int32_t>(s.Int(0)));
    if (rc != SQLITE_DONE) {
        ReadFailed(rc, QStringLiteral("the records holding file %1").arg(fileID));
        return false;
    }
    return true;
}

void StorageWriteToBuffer()
{
    State().writer.Start();
}

QByteArray StorageWrittenBuffer()
{
    return State().writer.Body();
}

// ---- Reading ----

void ffReadElBegin(int32_t id, int32_t& found)
{
    StorageState& st = State();
    st.reader.Clear();
    found = 0;
    if (st.remote) {
        QList<int64_t> n;
        QByteArray body;
        const bool asked = AskRemote('E', id, n, &body);
        found = !asked || Number(n, 0) != 0 ? 1 : 0;
        StartRemoteBody(asked, found != 0, body);
        return;
    }
    if (!Readable())
        return;
    QByteArray body;
    if (BodyThroughReadHandle(id, body)) {
        st.reader.Start(std::move(body));
        found = 1;
        return;
    }
    Cached s(kSelectBody);
    s.Bind(1, id);
    const int rc = s.Step();
    if (rc == SQLITE_ROW) {
        st.reader.Start(s.Blob(0));
        found = 1;
    } else if (rc != SQLITE_DONE) {
        // Not a missing element: one that cannot be read, which its reader reports as damage.
        ReadFailed(rc, QStringLiteral("element %1").arg(id));
        st.reader.StartDamaged();
        found = 1;
    }
}

void ffReadRecBegin(int32_t id, int32_t& state, int32_t groupID, int32_t userID)
{
    StorageState& st = State();
    if (st.remote) {
        // The server decides for the user the connection logged in with.
        st.reader.Clear();
        QList<int64_t> n;
        QByteArray body;
        const bool asked = AskRemote('R', id, n, &body);
        state = asked ? Number(n, 0) : 2;
        StartRemoteBody(asked, state == 2, body);
        return;
    }
    int32_t found = 0;
    ffReadElBegin(id, found);
    state = found != 0 ? 2 : 0;
    if (state == 2 && !StorageReadDamaged())
        state = RecordStateOf(State().reader.Body(), groupID, userID);
}

void ffIn4(int32_t& value)
{
    value = State().reader.In4();
}

void ffIn2(int16_t& value)
{
    value = State().reader.In2();
}

void ffInArr(void* first, int32_t count)
{
    State().reader.InBytes(first, count);
}

void xffInS(char* buffer, int32_t count)
{
    ffInArr(buffer, count);
}

void ffReadElEnd()
{
    State().reader.Clear();
}

// ---- Writing ----

void ffUpdateElBegin()
{
    State().writer.Start();
}

void ffOut4(int32_t value)
{
    State().writer.Out4(value);
}

void ffOut2(int16_t value)
{
    State().writer.Out2(value);
}

void ffOutArr(const void* first, int32_t count)
{
    State().writer.OutBytes(first, count);
}

void xffOutS(const char* buffer, int32_t count)
{
    State().writer.OutBytes(buffer, count);
}

namespace {

// Replaces the body of an existing element.
// A body write the test refusal names fails as one SQLite refused would.
bool Refused(int32_t id, int32_t tag, const char* what)
{
    const StorageWriteRefusal& refuse = State().refuse;
    if (!refuse || !refuse(id, tag))
        return false;
    SetLastError(QStringLiteral("%1: the write of element %2 was refused").arg(QLatin1String(what)).arg(id));
    FailBatch();
    return true;
}

bool UpdateBody(int32_t id, int32_t tag, const QByteArray& body, const char* what)
{
    if (Refused(id, tag, what))
        return false;
    NoteChange(id);
    Cached s(kUpdateBody);
    s.Bind(1, id).Bind(2, tag).BindNoCopy(3, body);
    if (s.Step() != SQLITE_DONE)
        return WriteFailed(what);
    if (sqlite3_changes(State().db) == 0) {
        SetLastError(QStringLiteral("%1: element %2 does not exist").arg(QLatin1String(what)).arg(id));
        return false;
    }
    return WriteDone(what);
}

}  // namespace

bool ffUpdateElEnd(int32_t id)
{
    if (!Writable("ffUpdateElEnd"))
        return false;
    const QByteArray& body = State().writer.Body();
    return UpdateBody(id, BodyTag(body), body, "ffUpdateElEnd");
}

void ffCreateElBegin()
{
    State().writer.Start();
}

bool ffCreateElEnd(int32_t& newID)
{
    newID = 0;
    if (!Writable("ffCreateElEnd"))
        return false;
    const QByteArray& body = State().writer.Body();
    newID = InsertElement(BodyTag(body), body, "ffCreateElEnd");
    return newID != 0;
}

bool ffDeleteEl(int32_t id)
{
    if (!Writable("ffDeleteEl"))
        return false;
    NoteChange(id);
    Cached s(kDeleteElement);
    s.Bind(1, id);
    if (s.Step() != SQLITE_DONE)
        return WriteFailed("ffDeleteEl");
    return WriteDone("ffDeleteEl");
}

// ---- Stored files ----

bool ffOutFile(int32_t& newID, const QString& path)
{
    newID = 0;
    if (!Writable("ffOutFile"))
        return false;
    QByteArray content;
    if (!ReadFileBytes(path, content))
        return false;
    newID = InsertElement(kStorageFileTag, StoredFileBody(content), "ffOutFile");
    return newID != 0;
}

bool ffUpdateFile(int32_t id, const QString& path)
{
    if (!Writable("ffUpdateFile"))
        return false;
    QByteArray content;
    if (!ReadFileBytes(path, content))
        return false;
    return UpdateBody(id, kStorageFileTag, StoredFileBody(content), "ffUpdateFile");
}

bool ffInFile(int32_t id, const QString& path)
{
    State().lastError.clear();
    QByteArray content;
    if (!StorageReadStoredFile(id, content))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size() ||
        !f.flush()) {
        SetLastError(QStringLiteral("ffInFile: cannot write %1: %2").arg(path, f.errorString()));
        // A file left short would be taken for the stored one; a device is never removed.
        if (f.isOpen()) {
            f.close();
            if (QFileInfo(path).isFile())
                QFile::remove(path);
        }
        return false;
    }
    // What comes out of a database is data: it is never made runnable, not even over a file
    // that was.
    constexpr QFileDevice::Permissions kRun =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (f.permissions() & kRun)
        f.setPermissions(f.permissions() & ~kRun);
    return true;
}

bool ffCloneEl(int32_t id, int32_t& newID)
{
    newID = 0;
    if (!Writable("ffCloneEl") || !NextIDUsable("ffCloneEl"))
        return false;
    StorageState& st = State();
    NoteChange(st.nextID);
    Statement s(st.db, "INSERT INTO zym_elements (id, tag, body) SELECT ?2, tag, body FROM zym_elements "
                       "WHERE id = ?1");
    s.Bind(1, id).Bind(2, st.nextID);
    if (s.Step() != SQLITE_DONE)
        return WriteFailed("ffCloneEl");
    if (sqlite3_changes(st.db) != 1) {
        SetLastError(QStringLiteral("ffCloneEl: element %1 does not exist").arg(id));
        return false;
    }
    const int32_t given = st.nextID++;
    if (!WriteDone("ffCloneEl"))
        return false;
    newID = given;
    return true;
}

namespace {

// Steps the look-up of one element: true when it has its row. A missing element is no
// failure; one that cannot be read is reported.
bool ElementRowOf(Cached& s, int32_t id)
{
    s.Bind(1, id);
    const int rc = s.Step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        ReadFailed(rc, QStringLiteral("element %1").arg(id));
    return rc == SQLITE_ROW;
}

}  // namespace

// ---- The catalogue ----

void ffProGetElN(int32_t& count)
{
    count = 0;
    if (State().remote) {
        QList<int64_t> n;
        if (AskRemote('N', 0, n, nullptr))
            count = Number(n, 0);
        return;
    }
    if (!Readable())
        return;
    count = State().nextID;
}

void ffProGetLayoutEl(int32_t id, int32_t& size, int32_t& spare, int32_t& freeSlot, int32_t& freeKind,
                      int32_t& present)
{
    size = spare = freeSlot = freeKind = present = 0;
    if (State().remote) {
        QList<int64_t> n;
        if (AskRemote('L', id, n, nullptr)) {
            size = Number(n, 0);
            spare = Number(n, 1);
            freeSlot = Number(n, 2);
            freeKind = Number(n, 3);
            present = Number(n, 4);
        }
        return;
    }
    if (!Readable())
        return;
    Cached s(kSelectTag);
    if (ElementRowOf(s, id)) {
        size = static_cast<int32_t>(s.Int(1));
        present = 1;
    }
}

void ffProGetElType(int32_t id, int32_t& tag)
{
    tag = 0;
    if (State().remote) {
        QList<int64_t> n;
        if (AskRemote('T', id, n, nullptr))
            tag = Number(n, 0);
        return;
    }
    if (!Readable())
        return;
    Cached s(kSelectTag);
    if (ElementRowOf(s, id))
        tag = static_cast<int32_t>(s.Int(0));
}

void ffProGetRecInfo(int32_t id, int32_t& info, int32_t groupID, int32_t userID)
{
    // The record body holds ID, form and folder after its tag; the answer is the folder when
    // the record is there for that user.
    info = 0;
    if (State().remote) {
        QList<int64_t> n;
        if (AskRemote('I', id, n, nullptr))
            info = Number(n, 0);
        return;
    }
    if (!Readable())
        return;
    if (groupID == 0 && userID == 0) {
        Cached s(kSelectTag);
        if (!ElementRowOf(s, id) || !IsRecordTag(static_cast<int32_t>(s.Int(0))))
            return;
        const QByteArray folder = s.Blob(2);
        if (folder.size() == 4)
            info = BodyTag(folder);
        return;
    }
    Cached s(kSelectBody);
    if (ElementRowOf(s, id))
        info = RecordFolderOf(s.Blob(0), groupID, userID);
}

// ---- Our own additions ----

namespace {

QByteArray SavepointSql(const char* verb, int level)
{
    return QByteArray(verb) + " zym_batch_" + QByteArray::number(level);
}

}  // namespace

// The outermost batch is the transaction; an inner one is a savepoint in it. A failed write
// rolls the whole transaction back at once, and every level of it fails.
StorageLazyWrites::StorageLazyWrites()
{
    StorageState& st = State();
    if (st.db != nullptr && !st.readOnly && st.batchDepth == 0 && SetLazyCommits(st.db, true))
        session_ = st.session;
}

StorageLazyWrites::~StorageLazyWrites()
{
    StorageState& st = State();
    if (session_ != 0 && session_ == st.session)
        SetLazyCommits(st.db, false);
}

StorageBatch::StorageBatch()
{
    StorageState& st = State();
    if (st.db == nullptr || st.layout != kStorageLayoutCurrent)
        return;
    if (st.batchDepth == 0)
        st.batchFailed = false;
    if (!st.batchFailed) {
        // Spilling stops before the savepoint begins, so no page of it reaches the log early.
        AllowSpill(st.db, st.batchDepth == 0);
        const bool begun = st.batchDepth == 0 ? Exec(st.db, "BEGIN IMMEDIATE")
                                              : Exec(st.db, SavepointSql("SAVEPOINT", st.batchDepth + 1));
        if (!begun) {
            // Its writes must not go through one by one: the batch is failed from the start.
            SetLastError(SqliteError("StorageBatch"));
            FailBatch();
            st.batchFailed = true;
        }
    }
    level_ = ++st.batchDepth;
    session_ = st.session;
    st.batchMarks.resize(static_cast<size_t>(level_));
    st.batchMarks.back() = st.mark;
}

StorageBatch::~StorageBatch()
{
    StorageState& st = State();
    if (level_ == 0 || done_ || session_ != st.session || st.batchDepth != level_)
        return;
    if (!st.batchFailed && sqlite3_get_autocommit(st.db)) {
        st.batchFailed = true;  // SQLite rolled the transaction back after an error
        NoteRolledBack(1);
    }
    if (level_ == 1) {
        if (!sqlite3_get_autocommit(st.db))
            Exec(st.db, "ROLLBACK");
        st.batchFailed = false;
        NoteRolledBack(1);
    } else if (!st.batchFailed) {
        NoteRolledBack(level_);
        // Safe because the connection spills no pages while a savepoint stands.
        if (!Exec(st.db, SavepointSql("ROLLBACK TO", level_)) ||
            !Exec(st.db, SavepointSql("RELEASE", level_))) {
            SetLastError(SqliteError("StorageBatch"));
            FailBatch();
        }
    }
    --st.batchDepth;
    AllowSpill(st.db, st.batchDepth == 1);
}

bool StorageBatch::Commit()
{
    StorageState& st = State();
    if (level_ == 0 || done_ || session_ != st.session || st.batchDepth != level_)
        return false;
    if (!st.batchFailed && sqlite3_get_autocommit(st.db)) {
        st.batchFailed = true;
        NoteRolledBack(1);
    }
    bool kept = !st.batchFailed;
    if (kept) {
        const bool ok = level_ == 1 ? Exec(st.db, "COMMIT") : Exec(st.db, SavepointSql("RELEASE", level_));
        if (!ok) {
            SetLastError(SqliteError("StorageBatch::Commit"));
            kept = false;
            FailBatch();
        }
    } else if (st.lastError.isEmpty()) {
        SetLastError(QStringLiteral("StorageBatch::Commit: a write of the batch failed"));
    }
    if (level_ == 1) {
        if (!sqlite3_get_autocommit(st.db)) {
            Exec(st.db, "ROLLBACK");
            NoteRolledBack(1);
        }
        st.batchFailed = false;
    }
    done_ = true;
    --st.batchDepth;
    AllowSpill(st.db, st.batchDepth == 1);
    return kept;
}

bool StorageReadDamaged()
{
    return State().reader.Damaged();
}

void StorageReadFromBuffer(const QByteArray& body)
{
    State().reader.Start(body);
}

void StorageRecordInfoFromBuffer(const QByteArray& body, int32_t groupID, int32_t userID, int32_t& state,
                                 int32_t& info)
{
    state = RecordStateOf(body, groupID, userID);
    info = RecordFolderOf(body, groupID, userID);
}

int64_t StorageReadRemaining()
{
    return State().reader.Remaining();
}

QByteArrayView StorageReadView(int64_t count)
{
    return State().reader.View(count);
}

QByteArray StorageTakeBody()
{
    return State().reader.TakeBody();
}

bool StorageReadStoredFile(int32_t id, QByteArray& content)
{
    content.clear();
    if (State().remote) {
        QList<int64_t> n;
        QByteArray bytes;
        if (!AskRemote('F', id, n, &bytes))
            return false;
        if (Number(n, 0) == 0) {
            SetLastError(QStringLiteral("element %1 is no stored file the server gives").arg(id));
            return false;
        }
        content = std::move(bytes);
        return true;
    }
    if (!Readable())
        return false;
    Cached s(kSelectBody);
    s.Bind(1, id);
    const int rc = s.Step();
    if (rc != SQLITE_ROW) {
        if (rc == SQLITE_DONE)
            SetLastError(QStringLiteral("element %1 does not exist").arg(id));
        else
            ReadFailed(rc, QStringLiteral("element %1").arg(id));
        return false;
    }
    const QByteArray body = s.Blob(0);
    if (!IsStoredFileTag(BodyTag(body))) {
        SetLastError(QStringLiteral("element %1 is no stored file").arg(id));
        return false;
    }
    content = body.mid(4);
    return true;
}

bool ffOpenedReadOnly()
{
    return State().remote || (State().db != nullptr && State().readOnly);
}

bool StorageIsOpen()
{
    return State().db != nullptr || State().remote;
}

bool StorageBatchOpen()
{
    return BatchOpen();
}

QString StorageOpenPath()
{
    return State().path;
}

int32_t StorageMaxFreeSpaceAfterEl()
{
    return State().maxFreeSpaceAfterEl;
}

bool StorageFileDamaged()
{
    return State().damaged;
}

QString StorageLastError()
{
    return State().lastError;
}

int64_t StorageBatchMemoryLimit()
{
    return State().batchMemoryLimit;
}

void SetStorageBatchMemoryLimit(int64_t bytes)
{
    State().batchMemoryLimit = bytes;
}

uint64_t StorageChangeMark()
{
    return State().mark;
}

uint64_t StorageChangeMarkFromAnyThread()
{
    return g_sharedMark.load(std::memory_order_acquire);
}

bool StorageChangedSince(uint64_t mark, const std::function<void(int32_t id)>& use)
{
    const StorageState& st = State();
    if (!Readable() || st.remote || mark < st.allAt || mark > st.mark || st.mark - mark >= kChangeRing)
        return false;
    for (uint64_t m = mark + 1; m <= st.mark; ++m)
        use(st.changed[m % kChangeRing]);
    return true;
}

void ResetStorageLibrary()
{
    CloseConnection(true);
    StorageState& st = State();
    st.writer.Start();
    st.maxFreeSpaceAfterEl = 0;
    st.batchMemoryLimit = kDefaultBatchMemoryLimit;
    st.lastError.clear();
    st.refuse = nullptr;
}

void SetStorageWriteRefusal(StorageWriteRefusal refuse)
{
    State().refuse = std::move(refuse);
}

ZYM_REGISTER_RESET(kResetPlatform, ResetStorageLibrary)

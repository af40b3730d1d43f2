#include "platform/storage/storage_library.h"

#include "platform/storage/element_stream.h"
#include "platform/storage/storage_internal.h"

#include <QFile>
#include <QtEndian>
#include <QFileInfo>

#include <array>
#include <cmath>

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

struct StorageState {
    sqlite3* db = nullptr;
    QString path;
    int32_t layout = 0;
    int32_t nextID = 1;  // the ID the next new element gets
    uint32_t session = 0;
    int batchDepth = 0;
    ElementReader reader;
    ElementWriter writer;
    int32_t maxFreeSpaceAfterEl = 0;
    QString lastError;
    std::array<sqlite3_stmt*, kCachedCount> cached{};
};

StorageState& State()
{
    static StorageState state;
    return state;
}

// A cached statement in use; reset for the next call when it goes out of scope.
class Cached : public StatementView {
public:
    explicit Cached(CachedSql which)
    {
        auto& slot = State().cached[which];
        if (slot == nullptr && State().db != nullptr)
            sqlite3_prepare_v3(State().db, kCachedText[which], -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
        stmt_ = slot;
    }
    ~Cached()
    {
        if (stmt_ != nullptr) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    Cached(const Cached&) = delete;
    Cached& operator=(const Cached&) = delete;
};

QString SqliteError(const char* what)
{
    const char* msg = State().db != nullptr ? sqlite3_errmsg(State().db) : "no file open";
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(msg));
}

// Element calls work only on an open file of the current layout.
bool Writable(const char* what)
{
    if (State().db == nullptr || State().layout != kStorageLayoutCurrent) {
        SetLastError(
            QStringLiteral("%1: no database file of the current layout is open").arg(QLatin1String(what)));
        return false;
    }
    return true;
}

void FinalizeCached()
{
    for (auto& s : State().cached) {
        sqlite3_finalize(s);
        s = nullptr;
    }
}

void CloseConnection(bool markClosed)
{
    StorageState& st = State();
    if (st.db == nullptr)
        return;
    if (st.batchDepth > 0) {
        // A batch left open at close was never committed: its writes are dropped.
        Exec(st.db, "ROLLBACK");
        st.batchDepth = 0;
    }
    if (markClosed && st.layout == kStorageLayoutCurrent)
        SetMeta(st.db, "open_mark", 0);
    FinalizeCached();
    sqlite3_close_v2(st.db);
    st.db = nullptr;
    st.path.clear();
    st.layout = 0;
    st.reader.Clear();
    ++st.session;
}

// One past the highest ID the file ever gave out: its highest element, or the mark that
// deleting the highest elements left.
int32_t NextElementID(sqlite3* db)
{
    Statement s(db, "SELECT max(coalesce((SELECT max(id) FROM zym_elements), 0) + 1, "
                    "coalesce((SELECT value FROM zym_meta WHERE key = 'next_floor'), 1))");
    return s.Step() == SQLITE_ROW ? static_cast<int32_t>(s.Int(0)) : 1;
}

// Adds an element under the next ID; 0 when it cannot be written.
int32_t InsertElement(int32_t tag, const QByteArray& body, const char* what)
{
    StorageState& st = State();
    Cached s(kInsertBody);
    s.Bind(1, st.nextID).Bind(2, tag).BindNoCopy(3, body);
    if (s.Step() != SQLITE_DONE) {
        SetLastError(SqliteError(what));
        return 0;
    }
    return st.nextID++;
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

// The bytes of one value of a record body; empty when absent or when the body is damaged.
QByteArray RecordValue(const QByteArray& body, int32_t fieldID)
{
    if (body.size() < kRecordHeadSize)
        return QByteArray();
    const char* p = body.constData();
    const int32_t n = qFromLittleEndian<qint16>(p + 16);
    if (n <= 0 || body.size() < kRecordHeadSize + qsizetype(n) * 8)
        return QByteArray();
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
                return QByteArray();
            return body.mid(values + start, end - start);
        }
    }
    return QByteArray();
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

}  // namespace

bool Exec(sqlite3* db, const char* sql)
{
    return db != nullptr && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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

int64_t GetMeta(sqlite3* db, const char* key, int64_t missing)
{
    Statement s(db, "SELECT value FROM zym_meta WHERE key = ?1");
    s.Bind(1, key);
    return s.Step() == SQLITE_ROW ? s.Int(0) : missing;
}

bool ClearOpenMarkOfFile(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    ok = ok && Exec(db, "PRAGMA locking_mode = EXCLUSIVE") && ConfigureConnection(db) &&
         SetMeta(db, "open_mark", 0);
    sqlite3_close_v2(db);
    return ok;
}

void RemoveDatabaseFiles(const QString& path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

sqlite3* OpenDatabase()
{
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
    RemoveDatabaseFiles(path);
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK || !Exec(db, "PRAGMA locking_mode = EXCLUSIVE") || !CreateCurrentLayout(db) ||
        !ConfigureConnection(db) || !SetMeta(db, "open_mark", 1)) {
        SetLastError(QStringLiteral("cannot create %1: %2")
                         .arg(path, QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "")));
        sqlite3_close_v2(db);
        return;
    }
    st.db = db;
    st.path = path;
    st.layout = kStorageLayoutCurrent;
    st.nextID = 1;
    st.lastError.clear();
}

void ffOpen(const QString& path, int32_t& layout, int32_t& count, int32_t& status)
{
    CloseConnection(true);
    StorageState& st = State();
    layout = 0;
    count = 0;
    status = kOpenStatusCantOpen;
    if (!QFileInfo(path).isFile()) {
        SetLastError(QStringLiteral("cannot open %1: no such file").arg(path));
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        !Exec(db, "PRAGMA locking_mode = EXCLUSIVE")) {
        SetLastError(QStringLiteral("cannot open %1: %2")
                         .arg(path, QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "")));
        sqlite3_close_v2(db);
        return;
    }
    auto fail = [&](int32_t why, const QString& text) {
        status = why;
        SetLastError(QStringLiteral("cannot open %1: %2").arg(path, text));
        sqlite3_close_v2(db);
    };
    int64_t appID = 0;
    int64_t version = 0;
    {
        Statement s(db, "PRAGMA application_id");
        const int rc = s.Step();
        if (rc != SQLITE_ROW) {
            const bool foreign = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
            fail(foreign ? kOpenStatusUnknownFormat : kOpenStatusCantOpen,
                 QString::fromUtf8(sqlite3_errmsg(db)));
            return;
        }
        appID = s.Int(0);
        Statement v(db, "PRAGMA user_version");
        if (v.Step() == SQLITE_ROW)
            version = v.Int(0);
    }
    if (appID != kApplicationID) {
        fail(kOpenStatusUnknownFormat, QStringLiteral("not a database of this program"));
        return;
    }
    if (version == kStorageLayoutOld) {
        // Kept open as it is, only to be converted.
        st.db = db;
        st.path = path;
        st.layout = kStorageLayoutOld;
        layout = kStorageLayoutOld;
        status = kOpenStatusOldFormat;
        st.lastError.clear();
        return;
    }
    {
        Statement t(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                        "AND name IN ('zym_meta', 'zym_elements')");
        if (version != kStorageLayoutCurrent || t.Step() != SQLITE_ROW || t.Int(0) != 2) {
            fail(kOpenStatusUnknownFormat, QStringLiteral("storage layout %1 unknown").arg(version));
            return;
        }
    }
    if (!ConfigureConnection(db)) {
        fail(kOpenStatusCantOpen, QString::fromUtf8(sqlite3_errmsg(db)));
        return;
    }
    // The mark says the file is open; only a proper close clears it again.
    const int64_t mark = GetMeta(db, "open_mark");
    if (!SetMeta(db, "open_mark", 1)) {
        fail(kOpenStatusCantOpen, QString::fromUtf8(sqlite3_errmsg(db)));
        return;
    }
    st.db = db;
    st.path = path;
    st.layout = kStorageLayoutCurrent;
    st.lastError.clear();
    layout = kStorageLayoutCurrent;
    st.nextID = NextElementID(db);
    count = st.nextID;
    status = mark != 0 ? kOpenStatusNotClosed : kOpenStatusNormal;
}

void ffClose()
{
    CloseConnection(true);
}

void ffReadHeadBytes(int32_t& b1, int32_t& b2, int32_t& b3, int32_t& b4)
{
    b1 = b2 = b3 = b4 = 0;
    if (State().layout != kStorageLayoutCurrent)
        return;
    sqlite3* db = State().db;
    b1 = static_cast<int32_t>(GetMeta(db, "head1"));
    b2 = static_cast<int32_t>(GetMeta(db, "head2"));
    b3 = static_cast<int32_t>(GetMeta(db, "head3"));
    b4 = static_cast<int32_t>(GetMeta(db, "head4"));
}

void ffWriteHeadBytes(int32_t b1, int32_t b2, int32_t b3, int32_t b4)
{
    if (!Writable("ffWriteHeadBytes"))
        return;
    // One statement, so the four values change together.
    Statement s(State().db, "INSERT OR REPLACE INTO zym_meta (key, value) VALUES "
                            "('head1', ?1), ('head2', ?2), ('head3', ?3), ('head4', ?4)");
    s.Bind(1, b1).Bind(2, b2).Bind(3, b3).Bind(4, b4);
    if (s.Step() != SQLITE_DONE)
        SetLastError(SqliteError("ffWriteHeadBytes"));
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

// ---- Reading ----

void ffReadElBegin(int32_t id, int32_t& found)
{
    StorageState& st = State();
    st.reader.Clear();
    found = 0;
    if (st.db == nullptr || st.layout != kStorageLayoutCurrent)
        return;
    Cached s(kSelectBody);
    s.Bind(1, id);
    if (s.Step() == SQLITE_ROW) {
        st.reader.Start(s.Blob(0));
        found = 1;
    }
}

void ffReadRecBegin(int32_t id, int32_t& state, int32_t groupID, int32_t userID)
{
    int32_t found = 0;
    ffReadElBegin(id, found);
    state = found != 0 ? 2 : 0;
    if (state == 2) {
        const QByteArray& body = State().reader.Body();
        if (IsRecordTag(BodyTag(body)) && !RecordVisibleFor(body, groupID, userID))
            state = 1;
    }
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

void ffUpdateElEnd(int32_t id)
{
    if (!Writable("ffUpdateElEnd"))
        return;
    const QByteArray& body = State().writer.Body();
    Cached s(kUpdateBody);
    s.Bind(1, id).Bind(2, BodyTag(body)).BindNoCopy(3, body);
    if (s.Step() != SQLITE_DONE)
        SetLastError(SqliteError("ffUpdateElEnd"));
    else if (sqlite3_changes(State().db) == 0)
        SetLastError(QStringLiteral("ffUpdateElEnd: element %1 does not exist").arg(id));
}

void ffCreateElBegin()
{
    State().writer.Start();
}

void ffCreateElEnd(int32_t& newID)
{
    newID = 0;
    if (!Writable("ffCreateElEnd"))
        return;
    const QByteArray& body = State().writer.Body();
    newID = InsertElement(BodyTag(body), body, "ffCreateElEnd");
}

void ffDeleteEl(int32_t id)
{
    if (!Writable("ffDeleteEl"))
        return;
    Cached s(kDeleteElement);
    s.Bind(1, id);
    if (s.Step() != SQLITE_DONE)
        SetLastError(SqliteError("ffDeleteEl"));
}

// ---- Stored files ----

void ffOutFile(int32_t& newID, const QString& path)
{
    newID = 0;
    if (!Writable("ffOutFile"))
        return;
    QByteArray content;
    if (!ReadFileBytes(path, content))
        return;
    newID = InsertElement(kStorageFileTag, StoredFileBody(content), "ffOutFile");
}

void ffUpdateFile(int32_t id, const QString& path)
{
    if (!Writable("ffUpdateFile"))
        return;
    QByteArray content;
    if (!ReadFileBytes(path, content))
        return;
    const QByteArray body = StoredFileBody(content);
    Cached s(kUpdateBody);
    s.Bind(1, id).Bind(2, kStorageFileTag).BindNoCopy(3, body);
    if (s.Step() != SQLITE_DONE)
        SetLastError(SqliteError("ffUpdateFile"));
    else if (sqlite3_changes(State().db) == 0)
        SetLastError(QStringLiteral("ffUpdateFile: element %1 does not exist").arg(id));
}

void ffInFile(int32_t id, const QString& path)
{
    QByteArray content;
    if (!StorageReadStoredFile(id, content))
        return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
        SetLastError(QStringLiteral("ffInFile: cannot write %1: %2").arg(path, f.errorString()));
}

void ffCloneEl(int32_t id, int32_t& newID)
{
    newID = 0;
    if (!Writable("ffCloneEl"))
        return;
    StorageState& st = State();
    Statement s(st.db, "INSERT INTO zym_elements (id, tag, body) SELECT ?2, tag, body FROM zym_elements "
                       "WHERE id = ?1");
    s.Bind(1, id).Bind(2, st.nextID);
    if (s.Step() != SQLITE_DONE) {
        SetLastError(SqliteError("ffCloneEl"));
        return;
    }
    if (sqlite3_changes(st.db) == 1)
        newID = st.nextID++;
    else
        SetLastError(QStringLiteral("ffCloneEl: element %1 does not exist").arg(id));
}

// ---- The catalogue ----

void ffProGetElN(int32_t& count)
{
    count = 0;
    if (State().db == nullptr || State().layout != kStorageLayoutCurrent)
        return;
    count = State().nextID;
}

void ffProGetLayoutEl(int32_t id, int32_t& size, int32_t& spare, int32_t& freeSlot, int32_t& freeKind,
                      int32_t& present)
{
    size = spare = freeSlot = freeKind = present = 0;
    if (State().db == nullptr || State().layout != kStorageLayoutCurrent)
        return;
    Cached s(kSelectTag);
    s.Bind(1, id);
    if (s.Step() == SQLITE_ROW) {
        size = static_cast<int32_t>(s.Int(1));
        present = 1;
    }
}

void ffProGetElType(int32_t id, int32_t& tag)
{
    tag = 0;
    if (State().db == nullptr || State().layout != kStorageLayoutCurrent)
        return;
    Cached s(kSelectTag);
    s.Bind(1, id);
    if (s.Step() == SQLITE_ROW)
        tag = static_cast<int32_t>(s.Int(0));
}

void ffProGetRecInfo(int32_t id, int32_t& info, int32_t groupID, int32_t userID)
{
    // The record body holds ID, form and folder after its tag; the answer is the folder when
    // the record is there for that user.
    info = 0;
    if (State().db == nullptr || State().layout != kStorageLayoutCurrent)
        return;
    if (groupID == 0 && userID == 0) {
        Cached s(kSelectTag);
        s.Bind(1, id);
        if (s.Step() != SQLITE_ROW || !IsRecordTag(static_cast<int32_t>(s.Int(0))))
            return;
        const QByteArray folder = s.Blob(2);
        if (folder.size() == 4)
            info = BodyTag(folder);
        return;
    }
    Cached s(kSelectBody);
    s.Bind(1, id);
    if (s.Step() != SQLITE_ROW)
        return;
    const QByteArray body = s.Blob(0);
    if (body.size() < kRecordHeadSize || !IsRecordTag(BodyTag(body)))
        return;
    if (!RecordVisibleFor(body, groupID, userID))
        return;
    info = qFromLittleEndian<qint32>(body.constData() + 12);
}

// ---- Our own additions ----

StorageBatch::StorageBatch()
{
    StorageState& st = State();
    if (st.db == nullptr || st.layout != kStorageLayoutCurrent)
        return;
    const QByteArray sql = "SAVEPOINT zym_batch_" + QByteArray::number(st.batchDepth + 1);
    if (!Exec(st.db, sql.constData())) {
        SetLastError(SqliteError("StorageBatch"));
        return;
    }
    level_ = ++st.batchDepth;
    session_ = st.session;
}

StorageBatch::~StorageBatch()
{
    StorageState& st = State();
    if (level_ == 0 || done_ || session_ != st.session || st.batchDepth != level_)
        return;
    const QByteArray name = "zym_batch_" + QByteArray::number(level_);
    Exec(st.db, ("ROLLBACK TO " + name).constData());
    Exec(st.db, ("RELEASE " + name).constData());
    --st.batchDepth;
}

bool StorageBatch::Commit()
{
    StorageState& st = State();
    if (level_ == 0 || done_ || session_ != st.session || st.batchDepth != level_)
        return false;
    const QByteArray name = "zym_batch_" + QByteArray::number(level_);
    if (!Exec(st.db, ("RELEASE " + name).constData())) {
        SetLastError(SqliteError("StorageBatch::Commit"));
        return false;  // the destructor rolls it back
    }
    done_ = true;
    --st.batchDepth;
    return true;
}

bool StorageReadDamaged()
{
    return State().reader.Damaged();
}

void StorageReadFromBuffer(const QByteArray& body)
{
    State().reader.Start(body);
}

int64_t StorageReadRemaining()
{
    return State().reader.Remaining();
}

bool StorageReadStoredFile(int32_t id, QByteArray& content)
{
    content.clear();
    if (State().db == nullptr || State().layout != kStorageLayoutCurrent)
        return false;
    Cached s(kSelectBody);
    s.Bind(1, id);
    if (s.Step() != SQLITE_ROW) {
        SetLastError(QStringLiteral("element %1 does not exist").arg(id));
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

bool StorageIsOpen()
{
    return State().db != nullptr;
}

QString StorageOpenPath()
{
    return State().path;
}

int32_t StorageMaxFreeSpaceAfterEl()
{
    return State().maxFreeSpaceAfterEl;
}

QString StorageLastError()
{
    return State().lastError;
}

void ResetStorageLibrary()
{
    CloseConnection(true);
    StorageState& st = State();
    st.writer.Start();
    st.maxFreeSpaceAfterEl = 0;
    st.lastError.clear();
}

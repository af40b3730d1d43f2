#include "platform/storage/storage_tools.h"

#include "platform/storage/element_stream.h"
#include "platform/storage/storage_internal.h"
#include "platform/storage/storage_library.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>
#include <cstdio>

#include <algorithm>

using namespace storage;

namespace {

// The target must not be the open file itself: it is replaced.
bool UsableTarget(const QString& target, const char* what)
{
    if (OpenDatabase() == nullptr) {
        SetLastError(QStringLiteral("%1: no database file is open").arg(QLatin1String(what)));
        return false;
    }
    if (target.isEmpty() ||
        QFileInfo(target).absoluteFilePath() == QFileInfo(StorageOpenPath()).absoluteFilePath()) {
        SetLastError(QStringLiteral("%1: unusable target '%2'").arg(QLatin1String(what), target));
        return false;
    }
    return true;
}

void Report(const StorageProgressCallBack& progress, int32_t percent)
{
    if (progress)
        progress(0, percent);
}

struct DefragWatch {
    const StorageDefragCallBack* progress = nullptr;
    QString target;
    double sourceBytes = 1;
    int32_t lastPercent = 0;
    bool stopped = false;
};

// Called by SQLite while the rewrite runs; the share of the target written so far is the
// progress. A non-zero answer interrupts the rewrite.
int DefragTick(void* context)
{
    auto* watch = static_cast<DefragWatch*>(context);
    const double written = static_cast<double>(QFileInfo(watch->target).size());
    int32_t percent = static_cast<int32_t>(99.0 * written / watch->sourceBytes);
    percent = std::clamp(percent, watch->lastPercent, 99);
    watch->lastPercent = percent;
    int32_t stop = 0;
    if (*watch->progress)
        (*watch->progress)(stop, percent);
    if (stop == 1)
        watch->stopped = true;
    return watch->stopped ? 1 : 0;
}

double SourceBytes(sqlite3* db)
{
    Statement pages(db, "PRAGMA page_count");
    Statement size(db, "PRAGMA page_size");
    if (pages.Step() != SQLITE_ROW || size.Step() != SQLITE_ROW)
        return 1;
    return std::max(1.0, static_cast<double>(pages.Int(0)) * static_cast<double>(size.Int(0)));
}

// The copy opens and its pages hold together.
bool CopyIsWhole(const QString& path)
{
    sqlite3* db = nullptr;
    // Opened for writing, though nothing is written: a reader of a file in WAL mode would leave
    // its log and shared-memory files behind, under the name the copy is about to leave.
    bool whole = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (whole) {
        Statement check(db, "PRAGMA quick_check");
        whole = check.Step() == SQLITE_ROW && check.Blob(0) == QByteArrayLiteral("ok");
    }
    if (!whole)
        SetLastError(QStringLiteral("ffProMakeCopy: the copy %1 does not hold together").arg(path));
    sqlite3_close_v2(db);
    return whole;
}

// The file's (or folder's) contents on the disk, not only in the system's cache.
bool SyncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

void ffProMakeCopy(const QString& target, const StorageProgressCallBack& progress, int32_t& result)
{
    result = 1;
    if (!UsableTarget(target, "ffProMakeCopy"))
        return;
    // The copy is written beside the target and takes its place only once it is whole and on
    // the disk: a copy killed half way leaves the earlier copy of that name as it was. A
    // half-written copy of an earlier run goes first.
    const QString part = target + QStringLiteral(".copying");
    RemoveDatabaseFiles(part);
    sqlite3* dst = nullptr;
    if (sqlite3_open_v2(part.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        SetLastError(QStringLiteral("ffProMakeCopy: cannot create %1").arg(target));
        sqlite3_close_v2(dst);
        return;
    }
    Report(progress, 0);
    sqlite3_backup* backup = sqlite3_backup_init(dst, "main", OpenDatabase(), "main");
    int rc = backup != nullptr ? SQLITE_OK : SQLITE_ERROR;
    int pagesPerStep = 16;
    while (rc == SQLITE_OK) {
        // About fifty steps whatever the size, so the call-back keeps coming.
        rc = sqlite3_backup_step(backup, pagesPerStep);
        const int total = sqlite3_backup_pagecount(backup);
        pagesPerStep = std::max(16, total / 50);
        const int left = sqlite3_backup_remaining(backup);
        if (total > 0 && rc == SQLITE_OK)
            Report(progress, static_cast<int32_t>(100LL * (total - left) / total));
    }
    sqlite3_backup_finish(backup);
    const bool copied = rc == SQLITE_DONE;
    if (!copied)
        SetLastError(QStringLiteral("ffProMakeCopy: %1").arg(QString::fromUtf8(sqlite3_errmsg(dst))));
    sqlite3_close_v2(dst);
    if (!copied || (OpenLayout() == kStorageLayoutCurrent && !ClearOpenMarkOfFile(part)) ||
        !CopyIsWhole(part) || !SyncFile(part)) {
        RemoveDatabaseFiles(part);
        return;
    }
    // A log left beside the old copy would be read into the new one under its name.
    for (const char* side : {"-wal", "-shm", "-journal"})
        QFile::remove(target + QLatin1String(side));
    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        SetLastError(QStringLiteral("ffProMakeCopy: cannot replace %1").arg(target));
        RemoveDatabaseFiles(part);
        return;
    }
    SyncFile(QFileInfo(target).absolutePath());
    Report(progress, 100);
    result = 0;
}

void ffProDefragment2(const QString& target, const StorageDefragCallBack& progress, int32_t& result)
{
    result = 1;
    if (!UsableTarget(target, "ffProDefragment2"))
        return;
    if (OpenLayout() != kStorageLayoutCurrent || BatchOpen()) {
        SetLastError(QStringLiteral("ffProDefragment2: the open file cannot be rewritten now"));
        return;
    }
    RemoveDatabaseFiles(target);
    sqlite3* db = OpenDatabase();
    DefragWatch watch;
    watch.progress = &progress;
    watch.target = target;
    watch.sourceBytes = SourceBytes(db);
    int32_t stop = 0;
    int32_t percent = 0;
    if (progress)
        progress(stop, percent);
    if (stop == 1) {
        result = 2;
        return;
    }
    sqlite3_progress_handler(db, 2000, DefragTick, &watch);
    Statement vacuum(db, "VACUUM INTO ?1");
    vacuum.Bind(1, target.toUtf8().constData());
    const int rc = vacuum.Step();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    if (watch.stopped || rc != SQLITE_DONE) {
        if (!watch.stopped)
            SetLastError(QStringLiteral("ffProDefragment2: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
        RemoveDatabaseFiles(target);
        result = watch.stopped ? 2 : 1;
        return;
    }
    // The rewrite is a copy of an open file: it must open as closed properly.
    if (!ClearOpenMarkOfFile(target)) {
        RemoveDatabaseFiles(target);
        return;
    }
    percent = 100;
    if (progress)
        progress(stop, percent);
    result = 0;
}

// The older layout: head bytes in a one-row table, bodies without their tag column, and
// the next free ID in a one-row counter table.
void ffConvertToV9(const QString& target, const StorageProgressCallBack& progress, int32_t& result)
{
    result = 1;
    if (!UsableTarget(target, "ffConvertToV9"))
        return;
    sqlite3* src = OpenDatabase();
    if (OpenLayout() != kStorageLayoutOld) {
        SetLastError(QStringLiteral("ffConvertToV9: the open file is not of the older layout"));
        return;
    }
    int64_t total = 0;
    int64_t nextID = 1;
    int64_t head[4] = {0, 0, 0, 0};
    {
        Statement count(src, "SELECT count(*) FROM zym_store");
        Statement next(src, "SELECT next_id FROM zym_counter");
        Statement hb(src, "SELECT b1, b2, b3, b4 FROM zym_head");
        if (count.Step() != SQLITE_ROW) {
            SetLastError(QStringLiteral("ffConvertToV9: %1").arg(QString::fromUtf8(sqlite3_errmsg(src))));
            return;
        }
        total = count.Int(0);
        if (next.Step() == SQLITE_ROW)
            nextID = next.Int(0);
        if (hb.Step() == SQLITE_ROW)
            for (int i = 0; i < 4; ++i)
                head[i] = hb.Int(i);
    }
    RemoveDatabaseFiles(target);
    sqlite3* dst = nullptr;
    bool ok = sqlite3_open_v2(target.toUtf8().constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              Exec(dst, "PRAGMA locking_mode = EXCLUSIVE") && CreateCurrentLayout(dst) &&
              ConfigureConnection(dst) && Exec(dst, "BEGIN");
    Report(progress, 0);
    if (ok) {
        Statement rows(src, "SELECT id, body FROM zym_store ORDER BY id");
        Statement insert(dst, "INSERT INTO zym_elements (id, tag, body) VALUES (?1, ?2, ?3)");
        int64_t done = 0;
        int32_t reported = 0;
        int rc = SQLITE_ROW;
        while (ok && (rc = rows.Step()) == SQLITE_ROW) {
            const QByteArray body = rows.Blob(1);
            sqlite3_reset(insert.Get());
            insert.Bind(1, rows.Int(0)).Bind(2, BodyTag(body)).Bind(3, body);
            ok = insert.Step() == SQLITE_DONE;
            nextID = std::max(nextID, rows.Int(0) + 1);
            const int32_t percent = static_cast<int32_t>(100 * ++done / std::max<int64_t>(1, total));
            if (percent != reported && percent < 100) {
                reported = percent;
                Report(progress, percent);
            }
        }
        ok = ok && rc == SQLITE_DONE;
        // IDs the old file gave out stay given out.
        Statement seq(dst, "INSERT OR REPLACE INTO zym_meta (key, value) VALUES ('next_floor', ?1)");
        seq.Bind(1, nextID);
        Statement hb(dst, "INSERT INTO zym_meta (key, value) VALUES ('head1', ?1), ('head2', ?2), "
                          "('head3', ?3), ('head4', ?4), ('open_mark', 0)");
        for (int i = 0; i < 4; ++i)
            hb.Bind(i + 1, head[i]);
        ok = ok && seq.Step() == SQLITE_DONE && hb.Step() == SQLITE_DONE && Exec(dst, "COMMIT");
    }
    if (!ok)
        SetLastError(QStringLiteral("ffConvertToV9: %1")
                         .arg(QString::fromUtf8(dst != nullptr ? sqlite3_errmsg(dst) : "cannot create")));
    sqlite3_close_v2(dst);
    if (!ok) {
        RemoveDatabaseFiles(target);
        return;
    }
    Report(progress, 100);
    result = 0;
}

void ffProGetPageUse(int64_t& pages, int64_t& freePages, int32_t& pageSize)
{
    pages = freePages = 0;
    pageSize = 0;
    sqlite3* db = OpenDatabase();
    if (db == nullptr)
        return;
    Statement count(db, "PRAGMA page_count");
    Statement free(db, "PRAGMA freelist_count");
    Statement size(db, "PRAGMA page_size");
    if (count.Step() == SQLITE_ROW)
        pages = count.Int(0);
    if (free.Step() == SQLITE_ROW)
        freePages = free.Int(0);
    if (size.Step() == SQLITE_ROW)
        pageSize = static_cast<int32_t>(size.Int(0));
}

namespace {

QString QuickCheckOf(sqlite3* db)
{
    Statement check(db, "PRAGMA quick_check(1)");
    if (check.Step() != SQLITE_ROW)
        return QString::fromUtf8(sqlite3_errmsg(db));
    const unsigned char* text = sqlite3_column_text(check.Get(), 0);
    return text != nullptr ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

int64_t ElementCount(sqlite3* db)
{
    Statement count(db, "SELECT count(*) FROM zym_elements");
    return count.Step() == SQLITE_ROW ? count.Int(0) : -1;
}

}  // namespace

QString ffProQuickCheck()
{
    sqlite3* db = OpenDatabase();
    if (db == nullptr)
        return QStringLiteral("no database file is open");
    return QuickCheckOf(db);
}

bool ffProCheckRewrite(const QString& path, QString& problem)
{
    problem.clear();
    sqlite3* src = OpenDatabase();
    if (src == nullptr) {
        problem = QStringLiteral("no database file is open");
        return false;
    }
    sqlite3* copy = nullptr;
    // Not read-only: the last connection to close takes the file's log files with it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &copy, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem = QString::fromUtf8(sqlite3_errmsg(copy));
        sqlite3_close_v2(copy);
        return false;
    }
    const QString check = QuickCheckOf(copy);
    const int64_t copied = ElementCount(copy);
    sqlite3_close_v2(copy);
    const int64_t open = ElementCount(src);
    // Only the file itself takes the database's place: nothing may wait in its log.
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        problem = QStringLiteral("the copy's log was left behind");
    else if (check != QLatin1String("ok"))
        problem = check;
    else if (copied < 0 || copied != open)
        problem = QStringLiteral("the copy holds %1 elements, the open file %2").arg(copied).arg(open);
    return problem.isEmpty();
}

bool ffProForEachElement(const std::function<bool(int32_t id, int32_t tag)>& use)
{
    sqlite3* db = OpenDatabase();
    if (db == nullptr)
        return false;
    Statement rows(db, "SELECT id, tag FROM zym_elements ORDER BY id");
    int rc = SQLITE_ROW;
    while ((rc = rows.Step()) == SQLITE_ROW)
        if (!use(static_cast<int32_t>(rows.Int(0)), static_cast<int32_t>(rows.Int(1))))
            return false;
    return rc == SQLITE_DONE;
}

// The storage library beside raw SQLite doing the same work with the same durability (WAL,
// full sync, one exclusive writer): 100,000 record elements of about 200 bytes written in
// one batch, the same read back one by one by ID, and 1,000 single updates each on disk when
// it returns. The files go to $ZYM_BENCH_DIR, else the current folder.
#include "platform/storage/storage_library.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kRecords = 100000;
constexpr int kUpdates = 1000;
constexpr int kTextBytes = 182;  // with ID, form, folder, count and the tag: about 200 bytes

QString BenchPath(const char* name)
{
    const QByteArray dir = qgetenv("ZYM_BENCH_DIR");
    return QDir(dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir))
        .filePath(QString::fromLatin1(name));
}

void RemoveFiles(const QString& path)
{
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

const QByteArray& Text()
{
    static const QByteArray text(kTextBytes, 'r');
    return text;
}

// One record body the way the engine puts it out: tag, ID, form, folder, count, then a text.
void PutRecord(int32_t id)
{
    ffOut4(0x30000003);
    ffOut4(id);
    ffOut4(1);
    ffOut2(1);
    ffOut4(3);
    ffOut4(static_cast<int32_t>(Text().size()));
    xffOutS(Text().constData(), static_cast<int32_t>(Text().size()));
}

QByteArray RawRecord(int32_t id)
{
    QByteArray b;
    auto put = [&](int32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xff));
    };
    put(0x30000003, 4);
    put(id, 4);
    put(1, 4);
    put(1, 2);
    put(3, 4);
    put(kTextBytes, 4);
    b.append(Text());
    return b;
}

// Ours: n new elements, one after the other.
void OursInsert(int n)
{
    for (int i = 0; i < n; ++i) {
        int32_t id = 0;
        ffCreateElBegin();
        PutRecord(i);
        ffCreateElEnd(id);
    }
}

// Ours: the elements first to last written again, each on its own.
void OursUpdate(int32_t first, int32_t last)
{
    for (int32_t id = first; id <= last; ++id) {
        ffUpdateElBegin();
        PutRecord(id);
        ffUpdateElEnd(id);
    }
}

// Ours: a new file with the records written in one batch.
void OursWriteFile(const QString& path)
{
    RemoveFiles(path);
    ffCreate(path);
    StorageBatch batch;
    OursInsert(kRecords);
    batch.Commit();
}

sqlite3* RawOpen(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL",
                 nullptr, nullptr, nullptr);
    return db;
}

void RawCreateTable(sqlite3* db)
{
    sqlite3_exec(db, "CREATE TABLE el (id INTEGER PRIMARY KEY, body BLOB NOT NULL)", nullptr, nullptr,
                 nullptr);
}

// Raw: the rows first to last written again through the prepared update, each on its own.
void RawUpdate(sqlite3_stmt* upd, int32_t first, int32_t last)
{
    for (int32_t id = first; id <= last; ++id) {
        const QByteArray body = RawRecord(id);
        sqlite3_bind_int64(upd, 1, id);
        sqlite3_bind_blob(upd, 2, body.constData(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        sqlite3_step(upd);
        sqlite3_reset(upd);
    }
}

void RawInsert(sqlite3* db, int n)
{
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO el (body) VALUES (?1)", -1, &ins, nullptr);
    for (int i = 0; i < n; ++i) {
        const QByteArray body = RawRecord(i);
        sqlite3_bind_blob(ins, 1, body.constData(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
}

// Raw: the same bodies into a plain table in one transaction.
sqlite3* RawWriteFile(const QString& path)
{
    RemoveFiles(path);
    sqlite3* db = RawOpen(path);
    RawCreateTable(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    RawInsert(db, kRecords);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    return db;
}

void BM_WriteBatch_Storage(benchmark::State& state)
{
    const QString path = BenchPath("bench_storage_ours.zym");
    for (auto _ : state)
        OursWriteFile(path);
    ffClose();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_WriteBatch_RawSqlite(benchmark::State& state)
{
    const QString path = BenchPath("bench_storage_raw.db");
    for (auto _ : state)
        sqlite3_close_v2(RawWriteFile(path));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReadAllByID_Storage(benchmark::State& state)
{
    const QString path = BenchPath("bench_storage_ours.zym");
    OursWriteFile(path);
    int64_t sum = 0;
    QByteArray text(kTextBytes, '\0');
    for (auto _ : state) {
        for (int32_t id = 1; id <= kRecords; ++id) {
            int32_t found = 0, tag = 0, rid = 0, form = 0, folder = 0, len = 0;
            int16_t n = 0;
            ffReadElBegin(id, found);
            ffIn4(tag);
            ffIn4(rid);
            ffIn4(form);
            ffIn2(n);
            ffIn4(folder);
            ffIn4(len);
            xffInS(text.data(), len);
            ffReadElEnd();
            sum += rid + text[0];
        }
    }
    benchmark::DoNotOptimize(sum);
    ffClose();
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ReadAllByID_RawSqlite(benchmark::State& state)
{
    sqlite3* db = RawWriteFile(BenchPath("bench_storage_raw.db"));
    sqlite3_stmt* sel = nullptr;
    sqlite3_prepare_v2(db, "SELECT body FROM el WHERE id = ?1", -1, &sel, nullptr);
    int64_t sum = 0;
    for (auto _ : state) {
        for (int32_t id = 1; id <= kRecords; ++id) {
            sqlite3_bind_int64(sel, 1, id);
            if (sqlite3_step(sel) == SQLITE_ROW) {
                // Taken out of SQLite the way the engine would hold it.
                const QByteArray body(static_cast<const char*>(sqlite3_column_blob(sel, 0)),
                                      sqlite3_column_bytes(sel, 0));
                sum += body.size();
            }
            sqlite3_reset(sel);
        }
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(sel);
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_UpdateSingles_Storage(benchmark::State& state)
{
    const QString path = BenchPath("bench_storage_ours.zym");
    RemoveFiles(path);
    ffCreate(path);
    OursInsert(kUpdates);
    for (auto _ : state)
        OursUpdate(1, kUpdates);
    ffClose();
    state.SetItemsProcessed(state.iterations() * kUpdates);
}

void BM_UpdateSingles_RawSqlite(benchmark::State& state)
{
    const QString path = BenchPath("bench_storage_raw.db");
    RemoveFiles(path);
    sqlite3* db = RawOpen(path);
    RawCreateTable(db);
    RawInsert(db, kUpdates);
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(db, "UPDATE el SET body = ?2 WHERE id = ?1", -1, &upd, nullptr);
    for (auto _ : state)
        RawUpdate(upd, 1, kUpdates);
    sqlite3_finalize(upd);
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kUpdates);
}

// The single updates of both in turns of 50, in the same run: the disk's ups and downs
// hit both alike, and the ratio (ours / raw) is the figure that counts.
void BM_UpdateSingles_Alternating(benchmark::State& state)
{
    const QString ours = BenchPath("bench_storage_ours.zym");
    const QString raw = BenchPath("bench_storage_raw.db");
    RemoveFiles(ours);
    RemoveFiles(raw);
    ffCreate(ours);
    OursInsert(kUpdates);
    sqlite3* db = RawOpen(raw);
    RawCreateTable(db);
    RawInsert(db, kUpdates);
    sqlite3_stmt* upd = nullptr;
    sqlite3_prepare_v2(db, "UPDATE el SET body = ?2 WHERE id = ?1", -1, &upd, nullptr);
    double oursSeconds = 0;
    double rawSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        for (int32_t first = 1; first <= kUpdates; first += 50) {
            auto t0 = Clock::now();
            RawUpdate(upd, first, first + 49);
            auto t1 = Clock::now();
            OursUpdate(first, first + 49);
            auto t2 = Clock::now();
            rawSeconds += std::chrono::duration<double>(t1 - t0).count();
            oursSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
    }
    sqlite3_finalize(upd);
    sqlite3_close_v2(db);
    ffClose();
    state.counters["raw_ms"] = 1000 * rawSeconds / static_cast<double>(state.iterations());
    state.counters["ours_ms"] = 1000 * oursSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = rawSeconds > 0 ? oursSeconds / rawSeconds : 0;
}

// Raw and ours alternate, so that a drift of the disk hits both alike.
BENCHMARK(BM_WriteBatch_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WriteBatch_Storage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadAllByID_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadAllByID_Storage)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UpdateSingles_RawSqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UpdateSingles_Storage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UpdateSingles_Alternating)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const char* name : {"bench_storage_ours.zym", "bench_storage_raw.db"})
        RemoveFiles(BenchPath(name));
    return 0;
}

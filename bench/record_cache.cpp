// Loading 100,000 records of 20 fields through the record cache and reading one field of
// each, against reading the same values from a plain SQLite table in the same run; and the
// first reads of 1,000 to 1,000,000 records against the plain table's reads by ID in one
// loop (ratio_to_floor, goal 1.5).
#include "bench_floor.h"
#include "bench_file.h"
#include "engine/database/database_builder.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/model/element_id_maps.h"
#include "engine/records/record_element.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "startup/globals.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 20;
constexpr int32_t kReadField = 11;

QString Value(int record, int field)
{
    return QStringLiteral("value %1 of field %2").arg(record).arg(field);
}

struct Fixture {
    QTemporaryDir dir;
    std::vector<int32_t> ids;
    sqlite3* plain = nullptr;
    int records = 0;

    explicit Fixture(int n = kRecords) : records(n)
    {
        CreateBenchFile(dir);
        StorageBatch batch;
        ids.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            FieldValues fields;
            for (int f = 1; f <= kFields; ++f)
                fields.emplace_back(f, Value(i, f));
            ids.push_back(NewRecordElement(4, 1, fields));
        }
        batch.Commit();

        // The same values in a plain table of its own file, same locking, journal and sync
        // settings as the database file.
        const QByteArray path = dir.filePath(QStringLiteral("plain.sqlite")).toUtf8();
        sqlite3_open(path.constData(), &plain);
        sqlite3_exec(plain,
                     "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;",
                     nullptr, nullptr, nullptr);
        QByteArray create = "CREATE TABLE t (id INTEGER PRIMARY KEY";
        for (int f = 1; f <= kFields; ++f)
            create += ", f" + QByteArray::number(f) + " TEXT";
        sqlite3_exec(plain, (create + ")").constData(), nullptr, nullptr, nullptr);
        QByteArray insert = "INSERT INTO t VALUES (?1";
        for (int f = 1; f <= kFields; ++f)
            insert += ", ?" + QByteArray::number(f + 1);
        sqlite3_stmt* st = nullptr;
        sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(plain, (insert + ")").constData(), -1, &st, nullptr);
        for (int i = 0; i < n; ++i) {
            sqlite3_bind_int64(st, 1, ids[size_t(i)]);
            for (int f = 1; f <= kFields; ++f) {
                const QByteArray v = Value(i, f).toUtf8();
                sqlite3_bind_text(st, f + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
        // Read as a table at rest is read, not through a log of every page just written.
        sqlite3_exec(plain, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    }
    ~Fixture()
    {
        sqlite3_close(plain);
        ffClose();
    }
};

Fixture& Data()
{
    static Fixture fixture;
    return fixture;
}

// Every record read through the loader and held in the record cache while one field is read.
int64_t ReadThroughCache(const std::vector<int32_t>& ids)
{
    int64_t total = 0;
    for (int32_t id : ids) {
        RecordData r;
        neLoadZqRec(id, r, false, false);
        RecordCacheGet(r, SplashHost());
        total += zqGetData(r, kReadField).size();
        RecordCacheRelease(r, false, true);
    }
    return total;
}

// First reads of the run: from the file, keeping packed images on the way.
void BM_RecordCacheFromFile(benchmark::State& state)
{
    Fixture& d = Data();
    for (auto _ : state) {
        state.PauseTiming();
        ResetRecordStore();
        ResetElementIdMaps();
        ResetRecordCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReadThroughCache(d.ids));
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Later reads of the run: from the packed images.
void BM_RecordCachePacked(benchmark::State& state)
{
    Fixture& d = Data();
    ResetRecordStore();
    ResetElementIdMaps();
    ResetRecordCache();
    ReadThroughCache(d.ids);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadThroughCache(d.ids));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same field of the same records from a plain table, one look-up by ID each.
int64_t ReadPlain(sqlite3* plain, const std::vector<int32_t>& ids)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = "SELECT f" + QByteArray::number(kReadField) + " FROM t WHERE id = ?1";
    sqlite3_prepare_v2(plain, sql.constData(), -1, &st, nullptr);
    int64_t total = 0;
    for (int32_t id : ids) {
        sqlite3_bind_int64(st, 1, id);
        if (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            total += QString::fromUtf8(text, sqlite3_column_bytes(st, 0)).size();
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return total;
}

void BM_PlainSqliteTable(benchmark::State& state)
{
    Fixture& d = Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPlain(d.plain, d.ids));
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// First reads of n records against the plain table's reads of the same field, in turns.
void BM_FirstReadsAgainstPlainTable(benchmark::State& state)
{
    const int n = int(state.range(0));
    static std::unique_ptr<Fixture> sized;
    if (!sized || sized->records != n) {
        sized.reset();
        sized = std::make_unique<Fixture>(n);
    }
    benchfloor::Pair pair;
    for (auto _ : state) {
        ResetRecordStore();
        ResetElementIdMaps();
        ResetRecordCache();
        pair.Round(
            state, [&] { benchmark::DoNotOptimize(ReadThroughCache(sized->ids)); },
            [&] { benchmark::DoNotOptimize(ReadPlain(sized->plain, sized->ids)); });
    }
    pair.Report(state, 1.5, n);
    sized.reset();
}

BENCHMARK(BM_PlainSqliteTable)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RecordCacheFromFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RecordCachePacked)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FirstReadsAgainstPlainTable)
    ->Args({1000})
    ->Args({10000})
    ->Args({100000})
    ->Args({1000000})
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Opening a database of 100,000 records in 200 folders to the loaded state (head, forms,
// login, the single folder and its first sub-folder read), against SQLite opening the same
// file and counting its rows, in the same run.
#include "bench_program.h"
#include "session/database_session.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "platform/storage/storage_library.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

// 200 folders of 500 records make 100,000 records, and five fields in each make 500,000 values.
constexpr int kFolders = 200;
constexpr int kRecordsPerFolder = 500;
constexpr int kFields = 5;

// Writes the big database once and closes it, so both benchmarks start from a finished file on
// disk.
struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture()
    {
        QuietProgramIn(dir, kMsgOk);
        path = dir.filePath(QStringLiteral("big.zym"));
        CreateNewDB(path);
        {
            // One batch spans all folders and is committed before its scope ends; CloseDB comes
            // only after that.
            StorageBatch batch;
            for (int f = 0; f < kFolders; ++f) {
                const int32_t folder = AddFolder(kSingleRootID, QStringLiteral("Folder %1").arg(f));
                // The rows of one folder are collected first and added in a single call. Fields
                // count from 1, so the first value is "value 0 0 1".
                std::vector<FieldValues> rows(kRecordsPerFolder);
                for (int r = 0; r < kRecordsPerFolder; ++r)
                    for (int field = 1; field <= kFields; ++field)
                        rows[static_cast<size_t>(r)].emplace_back(
                            field, QStringLiteral("value %1 %2 %3").arg(f).arg(r).arg(field));
                AddRecords(folder, Model().Forms[0].ID, rows);
            }
            batch.Commit();
        }
        CloseDB();
    }
};

// The database is built on the first call and shared afterwards. The benchmark library may call a
// function several times while it settles the iteration count, and without the static each call
// would write 100,000 records again.
Fixture& World()
{
    static std::unique_ptr<Fixture> f = std::make_unique<Fixture>();
    return *f;
}

void BM_OpenToLoadedState(benchmark::State& state)
{
    Fixture& w = World();
    for (auto _ : state) {
        if (!OpenDatabase(w.path, true, QString(), QString()))
            state.SkipWithError("not opened");
        ModelState& m = Model();
        LoadRootEl(kSingleRootID, m.RootNow, 0, true);
        RootData first;
        // The first sub-folder's ID comes from the root just read, so the two loads can't change
        // places.
        LoadRootEl(m.RootNow.SubRootID[0], first, 0, true);
        benchmark::DoNotOptimize(first.RecordCount);
        // Closing is left out of the time, but it has to happen in each round so that the next one
        // opens the file afresh.
        state.PauseTiming();
        CloseDB();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToLoadedState)->Unit(benchmark::kMillisecond);

void BM_SqliteOpenAndCount(benchmark::State& state)
{
    Fixture& w = World();
    // SQLite takes the file name as UTF-8. The named array keeps the bytes alive for every open in
    // the loop.
    const QByteArray file = w.path.toUtf8();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM zym_elements", -1, &st, nullptr);
        // A count yields exactly one row, so one step is enough. The statement is finalized before
        // the close, which would otherwise be refused.
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_SqliteOpenAndCount)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}

// The database properties' two long runs against their plain SQLite peers on the same file:
// optimising (rewrite, check, swap, reopen) against one VACUUM INTO, and the statistics scan
// against one SELECT id, tag over the element table. The file is made of records of about
// 10 KB with every third one deleted; its size in MB is ZYM_BENCH_DB_MB (300 unless set).
#include "bench_program.h"
#include "windows/dialogs/database/database_statistics.h"
#include "engine/database/database_optimize.h"
#include "engine/model/model_types.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "startup/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kRecordBytes = 10000;

struct Fixture {
    QTemporaryDir dir;
    QString master;
    QString work;

    Fixture()
    {
        QuietProgramIn(dir, 1);
        const int mb = qEnvironmentVariableIsSet("ZYM_BENCH_DB_MB")
                           ? qEnvironmentVariableIntValue("ZYM_BENCH_DB_MB")
                           : 300;
        master = dir.filePath(QStringLiteral("master.zym"));
        work = dir.filePath(QStringLiteral("work.zym"));
        CreateNewDB(master);
        const int records = static_cast<int>(static_cast<int64_t>(mb) * 1024 * 1024 / kRecordBytes);
        std::vector<int32_t> ids;
        {
            StorageBatch batch;
            QByteArray body(kRecordBytes, '\0');
            for (int r = 0; r < records; ++r) {
                // Bytes that do not compress: a real file's records are not all one letter.
                for (int k = 0; k + 4 <= body.size(); k += 4) {
                    const quint32 v = QRandomGenerator::global()->generate();
                    memcpy(body.data() + k, &v, 4);
                }
                const int32_t tag = 0x30000001;
                memcpy(body.data(), &tag, 4);
                ffCreateElBegin();
                ffOutArr(body.constData(), body.size());
                int32_t id = 0;
                ffCreateElEnd(id);
                ids.push_back(id);
            }
            batch.Commit();
        }
        {
            StorageBatch batch;
            for (size_t i = 0; i < ids.size(); i += 3)
                ffDeleteEl(ids[i]);
            batch.Commit();
        }
        CloseDB();
    }

    void OpenFreshCopy() const
    {
        if (StorageIsOpen())
            CloseDB();
        for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("work.zym*")}, QDir::Files))
            QFile::remove(dir.filePath(name));
        QFile::copy(master, work);
        OpenDatabase(work, true, QString(), QString());
    }
};

Fixture& World()
{
    static std::unique_ptr<Fixture> f = std::make_unique<Fixture>();
    return *f;
}

// The whole tool against SQLite's own rewrite of the same file.
void BM_OptimiseAgainstVacuumInto(benchmark::State& state)
{
    Fixture& w = World();
    const bool tool = state.range(0) == 1;
    for (auto _ : state) {
        state.PauseTiming();
        w.OpenFreshCopy();
        const QString target = w.dir.filePath(QStringLiteral("vacuumed.db"));
        QFile::remove(target);
        state.ResumeTiming();
        if (tool) {
            if (OptimizeDB(true) != kOptimizeDone)
                state.SkipWithError("not optimised");
        } else {
            state.PauseTiming();
            CloseDB();
            state.ResumeTiming();
            sqlite3* db = nullptr;
            sqlite3_open_v2(w.work.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
            const QByteArray sql = "VACUUM INTO '" + target.toUtf8() + "'";
            if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                state.SkipWithError("no vacuum");
            sqlite3_close(db);
        }
    }
    state.SetLabel(
        (tool ? QStringLiteral("OptimizeDB, ") : QStringLiteral("plain VACUUM INTO, ")).toStdString() +
        std::to_string(QFileInfo(w.master).size() / (1024 * 1024)) + " MB");
    if (StorageIsOpen())
        CloseDB();
}
BENCHMARK(BM_OptimiseAgainstVacuumInto)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The rewrite's check alone (quick check and element count of the copy).
void BM_CheckOfTheRewrite(benchmark::State& state)
{
    Fixture& w = World();
    w.OpenFreshCopy();
    const QString target = w.dir.filePath(QStringLiteral("rewrite.db"));
    int32_t result = 1;
    ffProDefragment2(target, nullptr, result);
    for (auto _ : state) {
        QString problem;
        if (!ffProCheckRewrite(target, problem))
            state.SkipWithError("check failed");
    }
    CloseDB();
}
BENCHMARK(BM_CheckOfTheRewrite)->Unit(benchmark::kMillisecond)->Iterations(3);

// The statistics scan against one plain SELECT id, tag over the element table.
void BM_StatisticsScanAgainstSelect(benchmark::State& state)
{
    Fixture& w = World();
    w.OpenFreshCopy();
    const bool scan = state.range(0) == 1;
    // The peer reads the file on a connection of its own, with the program's file closed.
    sqlite3* db = nullptr;
    if (!scan) {
        CloseDB();
        sqlite3_open_v2(w.work.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    }
    for (auto _ : state) {
        if (scan) {
            StatCounts counts;
            ScanCatalogue(counts, nullptr);
            benchmark::DoNotOptimize(counts.InUse);
        } else {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT id, tag FROM zym_elements", -1, &st, nullptr);
            int64_t rows = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                rows += sqlite3_column_int64(st, 1) != 0 ? 1 : 0;
            sqlite3_finalize(st);
            if (rows == 0)
                state.SkipWithError("no rows read");
            benchmark::DoNotOptimize(rows);
        }
    }
    state.SetLabel(scan ? "ScanCatalogue" : "plain SELECT id, tag");
    if (db)
        sqlite3_close(db);
    if (StorageIsOpen())
        CloseDB();
}
BENCHMARK(BM_StatisticsScanAgainstSelect)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}

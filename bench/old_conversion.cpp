// Opening a database of the oldest layout, 20,000 records in 10 folders, through both
// conversions to the current layout (the optimising at their end included), against opening
// the same database once converted; and optimising the converted database.
#include "../tests/exchange/old_layout.h"

#include "session/database_session.h"
#include "bench_program.h"
#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/database/database_optimize.h"
#include "engine/model/model_types.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/message_box.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One Fixture writes the old database once, and every benchmark then works on a copy of it at
// workPath. Opening that copy converts it in place, so the converting benchmark takes a new copy
// for each pass, while the other two convert once before their loops. All of them use the one
// global Model(), so a database has to be closed before the next is copied and opened.
constexpr int kFolders = 10;
constexpr int kRecordsPerFolder = 2000;

struct Fixture {
    QTemporaryDir dir;
    QString oldPath;
    QString workPath;

    Fixture()
    {
        QuietProgramIn(dir, kMsgYes);
        oldPath = dir.filePath(QStringLiteral("old.zym"));
        workPath = dir.filePath(QStringLiteral("work.zym"));
        CreateNewDB(oldPath);
        ModelState& m = Model();
        FormDef& form = m.Forms[0];
        const int32_t formID = form.ID;
        // A dated and a timed field beside the form's own.
        for (int k = 0; k < 2; ++k) {
            ElementDef e;
            e.ID = 900 + k;
            e.Kind = 2;
            SetPar(e.Params, QStringLiteral("ttype"), k == 0 ? QStringLiteral("3") : QStringLiteral("4"));
            form.Elements.push_back(e);
        }
        // ElementCount is kept beside the vector and has to follow it by hand after the two fields
        // are added.
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
        std::vector<int32_t> folders;
        for (int f = 0; f < kFolders; ++f)
            folders.push_back(AddFolder(kSingleRootID, QStringLiteral("Folder %1").arg(f)));
        CloseDB();

        // The form and the folders were made by the ordinary calls; the file is now reopened at
        // storage level, because the records must be written in the old layout by WriteOldRecord.
        DllOpenFile(oldPath);
        {
            StorageBatch batch;
            const QByteArray mark("\x08");
            for (int32_t folder : folders) {
                std::vector<int32_t> ids;
                // The values turn with r but stay valid dates and times: r = 30 gives day 30 % 28
                // + 1 = 3 and hour 30 % 24 = 6, so the day runs from 1 to 28 and the hour from 0
                // to 23.
                for (int r = 0; r < kRecordsPerFolder; ++r)
                    ids.push_back(
                        WriteOldRecord(formID, folder,
                                       {{900, mark + "*d:" + QByteArray::number(r % 28 + 1) + "*m:5*y:1999"},
                                        {901, mark + "*h:" + QByteArray::number(r % 24) + "*m:15*s:0"},
                                        {-30, QByteArray::number(r + 1) + "-" + QByteArray::number(formID) +
                                                  "*7-" + QByteArray::number(formID)},
                                        {1, "value " + QByteArray::number(r)}}));
                // The folder is loaded first so that its other data survives the save; just the
                // record list is replaced, and RecordCount has to match it.
                RootData root;
                LoadRootData(folder, root);
                root.RecordIDs = ids;
                root.RecordCount = static_cast<int32_t>(ids.size());
                SaveRootEl(folder, root, true);
            }
            batch.Commit();
        }
        // The head is changed last, after the batch is committed and before the file is closed.
        // The root cache is then reset so that no folder read here is carried over to the copies
        // opened later.
        RetagHead(0x10000015);
        ffWriteHeadBytes(200, 101, 100, 110);
        ffClose();
        ResetRootCache();
    }

    // QFile::copy refuses to overwrite, so the previous copy has to go first. The database at
    // workPath must be closed by then.
    void FreshCopy() const
    {
        QFile::remove(workPath);
        QFile::copy(oldPath, workPath);
    }
};

// Built on the first call from a benchmark, not at program start, so main has already set the
// program up when the fixture needs it.
Fixture& World()
{
    static std::unique_ptr<Fixture> f = std::make_unique<Fixture>();
    return *f;
}

void BM_OpenConvertingTwentyThousandOldRecords(benchmark::State& state)
{
    Fixture& w = World();
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new copy the second pass would open a file that the first had already
        // converted. Copying and closing stay off the clock.
        w.FreshCopy();
        state.ResumeTiming();
        if (!OpenDatabase(w.workPath, true, QString(), QString()))
            state.SkipWithError("not opened");
        state.PauseTiming();
        CloseDB();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenConvertingTwentyThousandOldRecords)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenTheSameDatabaseConverted(benchmark::State& state)
{
    Fixture& w = World();
    w.FreshCopy();
    // This first open does the conversion, off the clock. The close is tried only if the open
    // succeeded, and the loop then times opens of the converted file alone.
    if (!OpenDatabase(w.workPath, true, QString(), QString()) || !CloseDB())
        state.SkipWithError("not converted");
    for (auto _ : state) {
        if (!OpenDatabase(w.workPath, true, QString(), QString()))
            state.SkipWithError("not opened");
        state.PauseTiming();
        CloseDB();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTheSameDatabaseConverted)->Unit(benchmark::kMillisecond);

// Optimising the converted database: the whole tool (rewrite, swap, reopen) against the
// storage library's rewrite alone.
void BM_OptimiseTheConvertedDatabase(benchmark::State& state)
{
    Fixture& w = World();
    w.FreshCopy();
    if (!OpenDatabase(w.workPath, true, QString(), QString()))
        state.SkipWithError("not opened");
    // Registered with 1 and 0: 1 runs the whole OptimizeDB, 0 the library's rewrite into a
    // separate file. The database stays open from pass to pass in both cases.
    const bool whole = state.range(0) == 1;
    const QString rewrite = w.dir.filePath(QStringLiteral("rewrite.zym"));
    for (auto _ : state) {
        // Starts as failed, so a rewrite that returns without setting result is reported and not
        // taken for a success.
        int32_t result = kOptimizeFailed;
        if (whole)
            result = OptimizeDB(true);
        else
            ffProDefragment2(rewrite, DefragProgress, result);
        if (result != kOptimizeDone)
            state.SkipWithError("not optimised");
        state.PauseTiming();
        // Removes the files matching this pattern after every pass, off the clock, so they do not
        // pile up in the folder over the run.
        for (const QString& name :
             QDir(w.dir.path()).entryList({QStringLiteral("work.zym-before_opt*")}, QDir::Files))
            QFile::remove(w.dir.filePath(name));
        state.ResumeTiming();
    }
    state.SetLabel(whole ? "OptimizeDB" : "ffProDefragment2");
    CloseDB();
}
BENCHMARK(BM_OptimiseTheConvertedDatabase)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}

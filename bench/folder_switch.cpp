// Clicking from folder to folder in a database of 100,000 records in 200 folders (one of
// 50,000), each shown with its grid under a 10-column table style and its first record; and
// opening the database up to its first folder shown (the 50,000-record one).
#include "bench_text_form.h"
#include "widget_bench_main.h"
#include "session/database_session.h"
#include "app/install_hooks.h"
#include "app/start_sequence.h"
#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/database/database_open.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "platform/storage/storage_library.h"
#include "windows/render/record_views.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr int kFolders = 200;
constexpr int kBigFolder = 50000;
constexpr int kRecords = 100000;
constexpr int kColumns = 10;

struct World {
    QTemporaryDir dir;
    QString Path;
    std::vector<int32_t> Folders;  // the big one first

    World()
    {
        const QString prog = BenchProgramFolder();
        Path = dir.filePath(QStringLiteral("folders.zym"));
        CreateBenchDatabase(Path);
        // A form of ten text fields; its table style lists them all.
        const std::vector<int32_t> fields = MakeTextFieldForm(kColumns);
        const int32_t formID = Model().Forms[0].ID;
        const int small = (kRecords - kBigFolder) / (kFolders - 1);
        for (int f = 0; f < kFolders; ++f) {
            StorageBatch batch;
            const int32_t folder = AddFolder(3, QStringLiteral("Folder %1").arg(f));
            const int n = f == 0
                              ? kBigFolder
                              : (f == kFolders - 1 ? kRecords - kBigFolder - small * (kFolders - 2) : small);
            std::vector<FieldValues> rows(static_cast<size_t>(n));
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < kColumns; ++c)
                    rows[static_cast<size_t>(r)].push_back(
                        {fields[static_cast<size_t>(c)], QStringLiteral("v%1.%2").arg(r).arg(c)});
            AddRecords(folder, formID, rows);
            Folders.push_back(folder);
            batch.Commit();
        }
        // The first folder the database shows is the big one.
        RootData top;
        LoadRootEl(3, top, 0, false);
        std::vector<int32_t> subs(top.SubRootID.begin(), top.SubRootID.begin() + top.SubRootCount);
        std::stable_partition(subs.begin(), subs.end(), [&](int32_t id) { return id == Folders[0]; });
        for (size_t i = 0; i < subs.size(); ++i)
            top.SubRootID[i] = subs[i];
        SaveRootEl(3, top, true);
        SaveDB();
        CloseDB();
        InstallAllHooks();
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        if (!RunProgramStart(Path, prog))
            std::fprintf(stderr, "the database did not open\n");
        MainWindow().Show();
        QCoreApplication::processEvents();
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

bool Shown(int32_t folder)
{
    return Model().RootNow.ID == folder && Model().RecordNow.ID >= 4 && MainWindow().MainGrid.RowCount() > 0;
}

// From one small folder to the next.
void SwitchBetweenSmallFolders(benchmark::State& state)
{
    World& w = TheWorld();
    size_t i = 1;
    for (auto _ : state) {
        const int32_t folder = w.Folders[1 + i++ % (w.Folders.size() - 1)];
        frSetRoot(folder, 0, false);
        if (!Shown(folder)) {
            state.SkipWithError("the folder was not shown");
            break;
        }
    }
}
BENCHMARK(SwitchBetweenSmallFolders)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// From a small folder to the one of 50,000 records (the way back is not timed).
void SwitchToTheBigFolder(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        state.PauseTiming();
        frSetRoot(w.Folders[1], 0, false);
        state.ResumeTiming();
        frSetRoot(w.Folders[0], 0, false);
        if (!Shown(w.Folders[0])) {
            state.SkipWithError("the folder was not shown");
            break;
        }
    }
}
BENCHMARK(SwitchToTheBigFolder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Closing the open database and opening it again, up to its first folder shown. The open
// refuses the path that is already open, so the close comes first, as the File menu's does.
void OpenToFirstFolderShown(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        if (!TryCloseDatabase() || !OpenDatabase(w.Path, true, QString(), QString()) ||
            !Shown(w.Folders[0])) {
            state.SkipWithError("the database did not open to its first folder");
            break;
        }
    }
}
BENCHMARK(OpenToFirstFolderShown)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}

// The preferences saved with the main window laid out again (a folder of 2,000 records of ten
// fields shown, its first record open), beside its peer, the same folder shown again alone in
// the same run.
#include "bench_text_form.h"
#include "widget_bench_main.h"

#include "app/start_sequence.h"
#include "common/param_string.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/database_load.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "net/sharing.h"
#include "platform/storage/storage_library.h"
#include "session/database_session.h"
#include "platform/ui/ui_core.h"
#include "windows/render/record_views.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

constexpr int kRecords = 2000;
constexpr int kColumns = 10;

struct World {
    QTemporaryDir dir;
    QString Path;
    int32_t Folder = 0;

    World()
    {
        const QString prog = BenchProgramFolder();
        Path = dir.filePath(QStringLiteral("prefs.zym"));
        CreateBenchDatabase(Path);
        const std::vector<int32_t> fields = MakeTextFieldForm(kColumns);
        {
            StorageBatch batch;
            Folder = AddFolder(3, QStringLiteral("Members"));
            std::vector<FieldValues> rows(static_cast<size_t>(kRecords));
            for (int r = 0; r < kRecords; ++r)
                for (int c = 0; c < kColumns; ++c)
                    rows[static_cast<size_t>(r)].push_back(
                        {fields[static_cast<size_t>(c)], QStringLiteral("v%1.%2").arg(r).arg(c)});
            AddRecords(Folder, Model().Forms[0].ID, rows);
            batch.Commit();
        }
        SaveDB();
        CloseDB();
        InstallAllHooks();
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        if (!RunProgramStart(Path, prog))
            std::fprintf(stderr, "the database did not open\n");
        MainWindow().Show();
        frSetRoot(Folder, 0, false);
        QCoreApplication::processEvents();
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

// The preferences confirmed as they are: the options file written, fonts applied, the folder
// and its record shown again, the bars drawn and the panes arranged.
void SavePreferencesWithTheMainWindow(benchmark::State& state)
{
    World& w = TheWorld();
    OptionsForm* f = NewOptionsForm();
    f->actText.SetTag(QStringLiteral("14"));
    f->actText.SetText(FreshDialogToken());
    for (auto _ : state) {
        f->ApplyButt_Click();
        if (Model().RootNow.ID != w.Folder) {
            state.SkipWithError("the folder was not shown again");
            break;
        }
    }
    ReleaseOptionsForm(f);
}
BENCHMARK(SavePreferencesWithTheMainWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The peer: the folder shown again with its record, alone.
void ShowTheFolderAgain(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        frSetRoot(w.Folder, Model().RecordNow.ID, false);
        if (Model().RootNow.ID != w.Folder) {
            state.SkipWithError("the folder was not shown");
            break;
        }
    }
}
BENCHMARK(ShowTheFolderAgain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    return RunWidgetBenchmarks(argc, argv);
}

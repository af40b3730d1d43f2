// The formula editor's save menu writing a formula into all records of the form, 1,000 and
// 10,000 records of one folder, against loading, setting and saving the same records without
// the editor in the same run (the floor, goal: within 1.5 times): ratio_to_floor.
#include "app/install_hooks.h"
#include "app/start_sequence.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/math_value.h"
#include "platform/ui/menu.h"
#include "platform/storage/storage_library.h"
#include "engine/database/database_open.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "widget_bench_main.h"
#include "windows/formula/code_form.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace {

// A database of one form (Price, Quantity, Total) and one folder of n records.
// The file in memory where the machine has a memory file system: the disk's own waits are
// no part of what is compared.
QString TempTemplate()
{
    return QDir(QStringLiteral("/dev/shm")).exists()
               ? QStringLiteral("/dev/shm/zym-formula-save-XXXXXX")
               : QDir::tempPath() + QStringLiteral("/zym-formula-save-XXXXXX");
}

struct World {
    QTemporaryDir dir{TempTemplate()};
    int32_t Total = 0;
    std::vector<int32_t> Ids;
    explicit World(int n)
    {
        const QString prog = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
        Globals().AppPathOverride = prog;
        InitGlobals();
        txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath("save.zym");
        CreateNewDB(path);
        FormDef& form = Model().Forms[0];
        std::vector<int32_t> fields;
        for (int i = 0; i < 3; ++i) {
            int32_t formIndex = 0;
            if (i > 0)
                InitFormFields(formIndex, static_cast<int16_t>(i), 2);
            form.Elements[static_cast<size_t>(i)].Name = i == 0 ? "Price" : i == 1 ? "Quantity" : "Total";
            fields.push_back(form.Elements[static_cast<size_t>(i)].ID);
        }
        form.ElementCount = 3;
        Total = fields[2];
        StorageBatch batch;
        const int32_t folder = AddFolder(3, QStringLiteral("Orders"));
        std::vector<FieldValues> rows(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r)
            rows[static_cast<size_t>(r)] = {{fields[0], QString::number(r % 50)},
                                            {fields[1], QStringLiteral("3")}};
        Ids = AddRecords(folder, form.ID, rows);
        batch.Commit();
        SaveDB();
        CloseDB();
        // Opened as the program opens it, with its main window.
        InstallAllHooks();
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        if (!RunProgramStart(path, prog))
            std::fprintf(stderr, "the database did not open\n");
        MainWindow().Show();
        QCoreApplication::processEvents();
    }
};

void BM_SaveIntoAllRecords(benchmark::State& state)
{
    static std::map<int64_t, std::unique_ptr<World>> worlds;
    auto& slot = worlds[state.range(0)];
    if (!slot)
        slot = std::make_unique<World>(static_cast<int>(state.range(0)));
    World& world = *slot;
    CodeForm& f = TheCodeForm();
    f.Init(QString(), 0, 0, world.Total);
    // Each save writes another formula than the records hold, as a user's save does.
    const QString texts[] = {QStringLiteral("[Price]*2"), QStringLiteral("[Price]*3")};
    QString values[2];
    ui::SetPopupChooser([&f](ui::Menu&, const QPoint&) -> ui::Menu* { return &f.mnuSave2(3); });
    for (int k = 0; k < 2; ++k) {
        f.CodeText.SetText(texts[k]);
        f.OkButt.Click();
        RecordData check;
        neLoadZqRec(world.Ids.back(), check, false, false);
        values[k] = zqGetData(check, world.Total);
    }
    if (!IsMathField(values[0]) || !IsMathField(values[1]) || values[0] == values[1])
        state.SkipWithError("the records do not hold the formula");
    // The save button's menu, its item for all records of the form.
    int64_t n = 0;
    QElapsedTimer t;
    t.start();
    for (auto _ : state) {
        state.PauseTiming();
        f.CodeText.SetText(texts[n++ % 2]);
        state.ResumeTiming();
        f.OkButt.Click();
    }
    const double spent = double(t.nsecsElapsed()) / 1e9;
    ui::SetPopupChooser(nullptr);
    // The floor: the same records loaded, set and saved by hand, the same values in turn.
    QElapsedTimer floorTimer;
    floorTimer.start();
    for (int64_t i = 0; i < state.iterations(); ++i)
        for (int32_t id : world.Ids) {
            RecordData record;
            neLoadZqRec(id, record, false, false);
            SetFieldData(record, world.Total, values[(n + i) % 2], true, false);
            SaveRecord(record, false, false);
        }
    const double floor = double(floorTimer.nsecsElapsed()) / 1e9;
    state.counters["ratio_to_floor"] = spent / floor;
    state.counters["records"] = static_cast<double>(world.Ids.size());
}
BENCHMARK(BM_SaveIntoAllRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}

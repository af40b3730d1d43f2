// The import page's common part of a press (the form pairing again, then the enabling rule) on
// a source of 100 forms against one MatchImportForms alone; and saving an update file of a
// 50 MB source against QFile::copy of it. Both in one loop with their floor: ratio_to_floor.
#include "bench_floor.h"
#include "data/record_operations.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/serializer.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "exchange/database_import.h"
#include "exchange/import_state.h"
#include "platform/storage/storage_library.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "widget_bench_main.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_import.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Builds the databases the two benchmarks work on, in a temporary folder laid out as the program
// expects. Settings, texts, hooks and the open database are process-wide state, not members, so
// one World is used at a time. Nothing here closes a database a benchmark has opened: the
// benchmark calls CloseDB itself before its World, and with it the folder, goes.
struct World {
    QTemporaryDir dir;
    World()
    {
        // The trailing slash belongs to the value, since paths are made by plain appending, as in
        // the two lines below.
        const QString prog = dir.filePath("prog") + QLatin1Char('/');
        QDir().mkpath(prog + "icons/default");
        QDir().mkpath(prog + "data");
        Globals().AppPath = prog;
        Globals().EngineDir = "KRX_QV_ENGINE/";
        txtLoad(QStringLiteral(ZYM_SOURCE_DIR "/resources/Texts/main_eng.txt"), 0);
        // Message boxes are answered with OK at once, so no step can stop and wait for a click.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    }
    // A closed database of the given forms (each of five fields) and records with a stored
    // file of the given size each.
    QString Make(const QString& name, int forms, int records, qsizetype fileBytes)
    {
        QString path = dir.filePath(name);
        CreateNewDB(path);
        ModelState& m = Model();
        // Starts at 1 because CreateNewDB has already made form 0. With 100 forms, f runs from 1
        // to 99 and adds "Form 1" to "Form 99".
        for (int f = 1; f < forms; ++f) {
            int32_t at = f;
            CreateDefaultForms(at);
            m.Forms[f].Name = QStringLiteral("Form %1").arg(f);
        }
        // The count is kept apart from the forms themselves, so it is set by hand. It is at least
        // 1, as form 0 exists even when 0 is asked for.
        m.DatabaseNow.FormCount = static_cast<int16_t>(std::max(forms, 1));
        const QString blob = dir.filePath("blob.dat");
        QFile out(blob);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(fileBytes, 'x'));
        out.close();
        for (int i = 0; i < records; ++i) {
            RecordData r =
                NewRecord(kSingleRootID, m.Forms[0].ID, m.UserIndexNow, true, false, QString(), false);
            int32_t stored = 0;
            // Runs once a record on the same file, so 50 records at 1024 * 1024 bytes hand it 50
            // MiB in all.
            ffOutFile(stored, blob);
            PutFieldData(r, m.Forms[0].Elements[0].ID, QStringLiteral("Name %1").arg(i), -2);
            r.Changed = true;
            SaveRecEl(r, -1);
        }
        SaveDB();
        // Closed before returning, because the benchmarks call Make twice in a row and then open
        // one of the results themselves.
        CloseDB();
        return path;
    }
};

void BM_PairingBeforeEachPress(benchmark::State& state)
{
    World world;
    // Source and target are made alike, so each form of the one has a namesake in the other to be
    // paired with.
    const QString source = world.Make("source.zym", 100, 0, 0);
    world.Make("target.zym", 100, 0, 0);
    OpenDatabase(world.dir.filePath("target.zym"), true, QString(), QString());
    auto* w = ui::New<WizardForm>();
    // The wizard is loaded, set to import and given its source before StartImport. All of this
    // stays outside the loop, so a round holds just the press and its floor.
    w->Load();
    w->actText.SetTag(QString::number(kWizardImport));
    w->actText.SetText(QStringLiteral("1"));
    w->Import.ImportDBText.SetText(source);
    StartImport();
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&] { w->EmulateImportButtClick(100); }, [&] { MatchImportForms(source); });
    pair.Report(state, 2.0);
    w->Unload();
    CloseDB();
}
BENCHMARK(BM_PairingBeforeEachPress)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveUpdateFile(benchmark::State& state)
{
    World world;
    // 50 records of 1 MB each.
    const QString source = world.Make("source.zym", 1, 50, 1024 * 1024);
    world.Make("target.zym", 1, 0, 0);
    OpenDatabase(world.dir.filePath("target.zym"), true, QString(), QString());
    UpdateDescription d;
    d.Title = QStringLiteral("Bench");
    const QString update = world.dir.filePath("update.zym");
    const QString plain = world.dir.filePath("plain.zym");
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state, [&] { WriteUpdateFile(source, update, d, QStringLiteral("ANSWERS")); },
            [&] {
                // QFile::copy does not overwrite an existing file. Without the removal, the copies
                // from the second round on would fail at once and the floor would be far too low.
                QFile::remove(plain);
                QFile::copy(source, plain);
            });
    pair.Report(state, 1.5);
    state.counters["source_mb"] = double(QFileInfo(source).size()) / (1024.0 * 1024.0);
    CloseDB();
}
// UseManualTime reports the time handed to SetIterationTime instead of the whole loop body, which
// here also contains the floor's copy.
BENCHMARK(BM_SaveUpdateFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}

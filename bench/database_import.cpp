// The import from another database: the records of a folder with two stored files each (1,000
// and 10,000), the restore over the imported records beside a plain read-and-write pass over
// the same records, and the pairing of 200 forms on each side.
#include "actions/arm_window_calls.h"
#include "common/param_string.h"
#include "data/record_operations.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/serializer.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_files.h"
#include "engine/users/users_login.h"
#include "exchange/database_import.h"
#include "exchange/import_restore.h"
#include "exchange/import_state.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Builds two databases in a temporary folder and leaves the program ready to import one into the
// other. The constructor prepares a program folder and replaces the calls that would need windows,
// Make writes one database and leaves it open, and Both makes the source, closes it, makes the
// target and starts the import. Each benchmark builds its own World before its timed loop, so none
// works on records imported by another.
struct World {
    QTemporaryDir dir;
    QString Source;
    QString Target;

    World()
    {
        ResetAllModuleState();
        const QString prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        // QImage::save creates no folders, so both must exist before the icons and the picture are
        // written.
        QDir().mkpath(prog + QStringLiteral("icons/default"));
        QDir().mkpath(prog + QStringLiteral("data"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        for (const char* name : {"root", "record", "noico", "recycle"})
            image.save(prog + QStringLiteral("icons/default/") + QLatin1String(name) + QStringLiteral(".bmp"),
                       "BMP");
        image.save(prog + QStringLiteral("data/simple.jpg"));
        Globals().AppPath = prog;
        // Every message is answered with OK at once, so a run never waits for a user.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
            return static_cast<int32_t>(kMsgOk);
        };
        // The hooks are read, changed in one place and installed again, which keeps the other
        // calls as they were. The two blocks below do the same.
        CloseHooks close = CloseCalls();
        close.ConfirmCurrentRecord = [](bool) { return true; };
        InstallCloseHooks(close);
        MainWindowHooks main = MainWindowCalls();
        main.LoadIconToList = [](const QString&) { return 0; };
        InstallMainWindowHooks(main);
        ArmWindowHooks arm = ArmWindowCalls();
        // Whatever folder is asked for, the answer is the single root, the same folder Make puts
        // its records in.
        arm.SelectRoot = [](int32_t, const QString&) { return kSingleRootID; };
        InstallArmWindowHooks(arm);
    }

    // Creates the database, logs in, replaces the forms' elements with five known ones, adds the
    // records and saves. The new database stays open on return, so a caller must close it before
    // making another. Source and target are made with the same form count, so their forms carry
    // equal IDs and element names.
    QString Make(const QString& name, int records, int forms)
    {
        QString path = dir.filePath(name);
        MakeNewDatabaseFile(path);
        Globals().NoDatabase = false;
        QString user;
        QString password;
        DoLogin(path, user, password);
        ModelState& m = Model();
        for (int f = 0; f < forms; ++f) {
            int32_t at = f;
            // Form 0 is already there after the login; only the later ones have to be created.
            if (f > 0)
                CreateDefaultForms(at);
            FormDef& form = m.Forms[f];
            form.ID = f + 1;
            form.Elements.clear();
            for (int32_t e = 1; e <= 5; ++e) {
                ElementDef el;
                el.ID = e;
                // Element 2 is the one of another kind: it receives the stored file's record info
                // below, while element 1 gets plain text.
                el.Kind = e == 2 ? 0 : 2;
                el.Name = QStringLiteral("F%1 %2").arg(f).arg(e);
                form.Elements.push_back(el);
            }
            form.ElementCount = 5;
        }
        m.DatabaseNow.FormCount = std::max(forms, 1);
        // Form IDs run from 1 to forms, so the next ID lies above them all: 200 forms use 1 to 200
        // and the next is 202.
        m.DatabaseNow.NextFormID = forms + 2;
        const QString file = dir.filePath(QStringLiteral("blob.dat"));
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(2000, 'x'));
        out.close();
        for (int i = 0; i < records; ++i) {
            RecordData r = NewRecord(kSingleRootID, 1, m.UserIndexNow, true, false, QString(), false);
            int32_t a = 0;
            int32_t b = 0;
            // The same 2,000 bytes are stored twice under separate IDs: a goes into field 2, b
            // into the attachment list. 10,000 records therefore bring 20,000 stored files.
            ffOutFile(a, file);
            ffOutFile(b, file);
            PutFieldData(r, 1, QStringLiteral("Name %1").arg(i), -2);
            PutFieldData(r, 2, SetFileRecordInfo(file, a), -2);
            QString list;
            SetPar(list, QStringLiteral("filen"), QStringLiteral("1"));
            SetPar(list, QStringLiteral("file0id"), QString::number(b));
            PutFieldData(r, kFieldAttachments, list, -2);
            r.Changed = true;
            SaveRecEl(r, -1);
        }
        SaveDB();
        return path;
    }

    void Both(int records, int forms)
    {
        Source = Make(QStringLiteral("source.zym"), records, forms);
        // The source is closed and the state reset before the target is made, because both use the
        // same global model. The target is the database left open, and the import gets the source
        // by its path.
        CloseDBFile();
        ResetDBState();
        Target = Make(QStringLiteral("target.zym"), 0, forms);
        StartImport();
    }
};

void BM_ImportRecords(benchmark::State& state)
{
    World world;
    world.Both(static_cast<int>(state.range(0)), 1);
    // One iteration only, as the import adds to the target and a second would start from a
    // different database.
    for (auto _ : state)
        ImportRecords(world.Source, QStringLiteral("recs"));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportRecords)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Collects the target IDs from the import's record map, in the map's order, leaving out entries
// without a positive value. It gives a result only after ImportRecords has filled the map.
std::vector<int32_t> ImportedRecords()
{
    std::vector<int32_t> ids;
    for (const auto& block : ImportNow().ImportRecordMap.blocks)
        for (const SortedIdEntry& pair : block)
            if (pair.value > 0)
                ids.push_back(pair.value);
    return ids;
}

void BM_RestoreRelations(benchmark::State& state)
{
    World world;
    world.Both(static_cast<int>(state.range(0)), 1);
    // The import runs untimed; it supplies the records and the map that the restore works on.
    ImportRecords(world.Source, QStringLiteral("recs"));
    for (auto _ : state)
        zymImportRestoreRelations();
}
BENCHMARK(BM_RestoreRelations)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peer of the restore: the same records read and written once.
void BM_PlainRecordPass(benchmark::State& state)
{
    World world;
    world.Both(static_cast<int>(state.range(0)), 1);
    ImportRecords(world.Source, QStringLiteral("recs"));
    // The IDs are gathered before the loop, so the walk through the map isn't counted as reading
    // or writing.
    const std::vector<int32_t> ids = ImportedRecords();
    for (auto _ : state) {
        for (int32_t id : ids) {
            RecordData r;
            neLoadZqRec(id, r, true, true);
            r.Changed = true;
            SaveRecEl(r, -1);
        }
    }
}
BENCHMARK(BM_PlainRecordPass)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MatchImportForms(benchmark::State& state)
{
    World world;
    // No records are needed here: 200 forms of five elements give 1,000 elements on each side.
    world.Both(0, static_cast<int>(state.range(0)));
    for (auto _ : state)
        MatchImportForms(world.Source);
}
BENCHMARK(BM_MatchImportForms)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The further import steps: all report styles of 100 and 300 areas whose elements name one
// picture, a first-version file of 1,000 and 10,000 records beside making the same records
// with NewRecord and SetFieldData directly, and folder trees of 50 and 200 folders.
#include "../tests/exchange/old_database_writer.h"
#include "bench_floor.h"

#include "actions/arm_window_calls.h"
#include "common/param_string.h"
#include "data/record_operations.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/serializer.h"
#include "engine/model/model_types.h"
#include "engine/model/icon_names.h"
#include "engine/model/picture_library.h"
#include "engine/model/root_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/report_model/report_model.h"
#include "engine/users/users_login.h"
#include "exchange/database_import.h"
#include "exchange/import_state.h"
#include "exchange/import_steps.h"
#include "exchange/old_database.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"
#include "startup/program_folders.h"
#include "startup/startup_hooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times three import steps that read one database file and write into another that is open. A
// World clears the module state, builds a small program folder and installs hooks that answer
// without a window or a user. Both then makes the source file, closes it, makes the target and
// leaves that one open before StartImport, so the timed steps get the source as a path and find
// the target in the shared Model(). What a benchmark needs in the source is made by the callback
// it hands to Both, which runs while the source is the open database. The import of a
// first-version file uses only the target, and is timed in pairs with direct record making.
struct World {
    QTemporaryDir dir;
    QString Source;
    QString Target;

    World()
    {
        // Several worlds follow one another in one process, so the state is cleared before this
        // one's paths and hooks are set.
        ResetAllModuleState();
        // The slash at the end matters: the folder is put in front of file names by plain joining.
        const QString prog = dir.filePath(QStringLiteral("prog")) + QLatin1Char('/');
        QDir().mkpath(prog + QStringLiteral("icons/default"));
        QDir().mkpath(prog + QStringLiteral("data"));
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(qRgb(10, 120, 200));
        // One 16 by 16 image serves under all four icon names.
        for (const char* name : {"root", "record", "noico", "recycle"})
            image.save(prog + QStringLiteral("icons/default/") + QLatin1String(name) + QStringLiteral(".bmp"),
                       "BMP");
        image.save(prog + QStringLiteral("data/simple.jpg"));
        Globals().AppPath = prog;
        // Answers Yes at once, so no question can hold up a run.
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
            return static_cast<int32_t>(kMsgYes);
        };
        // The present hooks are copied, one is replaced and the whole set is put back, so the
        // others stay as they were. The two blocks below work the same way.
        CloseHooks close = CloseCalls();
        close.ConfirmCurrentRecord = [](bool) { return true; };
        InstallCloseHooks(close);
        MainWindowHooks main = MainWindowCalls();
        main.LoadIconToList = [](const QString&) { return 0; };
        InstallMainWindowHooks(main);
        StartupHooks startup = StartupCalls();
        startup.ShowProgress = [](const QString&, const QString&, bool) {};
        InstallStartupHooks(startup);
    }

    // Creates a database, logs in to it, lets fill add content and saves it. The database stays
    // open afterwards, which Both relies on for the target.
    QString Make(const QString& name, const std::function<void()>& fill)
    {
        QString path = dir.filePath(name);
        MakeNewDatabaseFile(path);
        Globals().NoDatabase = false;
        QString user;
        QString password;
        DoLogin(path, user, password);
        // An empty function, as {} gives, leaves the new database as it was created. The filling
        // comes after the login because it works on the open database's Model().
        if (fill)
            fill();
        SaveDB();
        return path;
    }

    // The order is fixed: Model() describes one database at a time, so the source has to be closed
    // and its state reset before the target is made. IDs that fillSource hands out belong to the
    // source file.
    void Both(const std::function<void()>& fillSource)
    {
        Source = Make(QStringLiteral("source.zym"), fillSource);
        CloseDBFile();
        ResetDBState();
        Target = Make(QStringLiteral("target.zym"), {});
        StartImport();
    }
};

void BM_ImportAllReportStyles(benchmark::State& state)
{
    World world;
    const int areas = static_cast<int>(state.range(0));
    world.Both([&] {
        const QString file = world.dir.filePath(QStringLiteral("logo.bmp"));
        QImage logo(64, 64, QImage::Format_RGB32);
        logo.fill(qRgb(200, 30, 30));
        logo.save(file, "BMP");
        // The picture enters the source's library alone; the target gets it, if at all, through
        // the import.
        AddPictureToLibrary(file, QStringLiteral("logo"), QStringLiteral("Logo"));
        const int32_t formID = Model().Forms[0].ID;
        // One style brings several areas, so the wanted number is divided by the roles; the
        // integer division drops a remainder.
        for (int s = 0; s < areas / kAreaRoles; ++s) {
            const ReportStyle& style =
                ReportTables().Styles[static_cast<size_t>(CreateRS(formID, QString()))];
            // The style lists area IDs, not positions, so each one is looked up before the table
            // is indexed.
            for (const int32_t id : style.AreaIDs) {
                ReportArea& area = ReportTables().Areas[static_cast<size_t>(*FindAreaIndex(id))];
                AddElement(area, 0);
                area.ElementCount = 1;
                // Every area's single element names the same picture, so pictures_added shows how
                // often the import took over a picture that all of them share.
                SetPar(area.Elements[0].Pars, QStringLiteral("pic"), QStringLiteral("logo"));
            }
        }
    });
    // Read after Both, when the target is the open database, so the difference below belongs to
    // the import.
    const int32_t before = Model().DatabaseNow.PictureCount;
    for (auto _ : state)
        ImportAllReportStyles(world.Source, true);
    // Counts all areas of the open target, not just the imported ones.
    state.counters["areas"] = ReportTables().AreaCount;
    state.counters["pictures_added"] = Model().DatabaseNow.PictureCount - before;
    state.counters["logo_here"] = PictureExists(QStringLiteral("logo")) ? 1 : 0;
    // Counts files whose names begin with impic that are still in the temporary folder after the
    // import.
    state.counters["temp_files_left"] =
        static_cast<double>(QDir(GetTempFolder()).entryList({QStringLiteral("impic*")}, QDir::Files).size());
    // The rate is areas per second, and inverting it gives seconds per area: 300 areas in 0.15 s
    // are 2,000 a second, shown as 500u. The divisor is the requested number, not the counted one.
    state.counters["us_per_area"] =
        benchmark::Counter(static_cast<double>(areas),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// A single iteration, because a second one would start from a target that already holds the result
// of the first.
BENCHMARK(BM_ImportAllReportStyles)->Arg(102)->Arg(300)->Unit(benchmark::kMillisecond)->Iterations(1);

// The index into Kinds groups the fields, and the records below use the same indexes in Values:
// two values under 2, one under 4 and one under 5.
OldFormSpec OldForm()
{
    OldFormSpec f;
    f.Name = QStringLiteral("People");
    f.Kinds[2] = {{QStringLiteral("Name")}, {QStringLiteral("Street")}};
    // The choices are one text with a line break between them. A record stores a position counted
    // from 0, so its "1" means Paris, the text that the direct peer writes.
    f.Kinds[4] = {{QStringLiteral("City"), QStringLiteral("Berlin\r\nParis"), 0}};
    f.Kinds[5] = {{QStringLiteral("Member")}};
    return f;
}

void BM_OldDatabaseImport(benchmark::State& state)
{
    World world;
    // Nothing is read from the source here; the call is needed for the open target and for
    // StartImport.
    world.Both({});
    const int n = static_cast<int>(state.range(0));
    std::vector<OldRecordSpec> records(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        OldRecordSpec& r = records[static_cast<size_t>(i)];
        r.Values[2] = {QStringLiteral("Name %1").arg(i), QStringLiteral("Street %1").arg(i)};
        r.Values[4] = {QStringLiteral("1")};
        r.Values[5] = {QStringLiteral("1")};
    }
    const QString file = world.dir.filePath(QStringLiteral("old.ovk"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        // The block around the file closes it, so all bytes are on hand before the import reads
        // them.
        f.write(WriteOldFile(11, QString(), {OldForm()}, records, {{QStringLiteral("Top"), -1, {}}}));
    }
    benchfloor::Pair pair;
    for (auto _ : state) {
        // Import and peer go into the same database, and the import comes first because the peer
        // depends on its form.
        pair.Round(
            state, [&] { ImportOldDatabaseFile(file); },
            [&] {
                // The peer: the same records made directly, in one batch, in the form just made.
                ModelState& m = Model();
                // Takes the last form in the model for the one the import added. Its elements 0 to
                // 3 are then filled in the order Name, Street, City, Member.
                const FormDef& form = m.Forms[m.DatabaseNow.FormCount - 1];
                StorageBatch batch;
                for (int i = 0; i < n; ++i) {
                    RecordData r =
                        NewRecord(kSingleRootID, form.ID, m.UserIndexNow, true, false, QString(), false);
                    // The values repeat those of the old file: record 7 gets "Name 7", "Street 7",
                    // "Paris" and "1" on both sides.
                    SetFieldData(r, form.Elements[0].ID, QStringLiteral("Name %1").arg(i), true, false);
                    SetFieldData(r, form.Elements[1].ID, QStringLiteral("Street %1").arg(i), true, false);
                    SetFieldData(r, form.Elements[2].ID, QStringLiteral("Paris"), true, false);
                    SetFieldData(r, form.Elements[3].ID, QStringLiteral("1"), true, false);
                    r.Changed = true;
                    SaveRecEl(r, -1);
                }
                // Comes after the loop, so the peer pays for one commit, not for n.
                batch.Commit();
            });
    }
    pair.Report(state, 1.5, n);
}
// Manual time reports what the round itself measured, not the whole loop body, which holds both
// sides.
BENCHMARK(BM_OldDatabaseImport)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_ImportRootTree(benchmark::State& state)
{
    World world;
    const int n = static_cast<int>(state.range(0));
    int32_t top = 0;
    world.Both([&] {
        // Ten folders a level under one top folder of the copy.
        std::vector<int32_t> made;
        for (int i = 0; i < n; ++i) {
            // Folder i goes under folder (i - 1) / 10, which always exists by then: 1 to 10 under
            // folder 0, 11 to 20 under folder 1. With 50 folders the tree reaches two levels below
            // the top folder, with 200 three.
            const int32_t parent = i == 0 ? kTopRootID : made[static_cast<size_t>((i - 1) / 10)];
            QString name = QStringLiteral("Folder %1").arg(i);
            QString icon = QStringLiteral("<ico>root");
            bool noShow = true;
            made.push_back(NewRoot(parent, Model().UserIndexNow, 0, name, noShow, icon));
        }
        // This ID is valid in the source file; it is kept for the import, which runs when the
        // target is open.
        top = made[0];
    });
    for (auto _ : state) {
        // The call gets fresh variables in each round, so top keeps its value whatever happens to
        // them.
        int32_t source = top;
        int32_t target = kSingleRootID;
        ImportRootTree(world.Source, source, target);
    }
    state.counters["folders"] = n;
    // 200 folders in 20 ms are shown as 100u, the time for one folder.
    state.counters["us_per_folder"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImportRootTree)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

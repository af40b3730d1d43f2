// The scripts' file and library actions against their floors: "listfiles" through subfolders
// of 10,000 files in 100 folders against a QDirIterator walk, "readfile" of a 20 MB text
// against QFile::readAll with its decoding, a "dll" call of the tests' echo library after
// the first (its goal is absolute, 20 µs), and "export_op" filling 10,000 rows of 5 cells of
// an SQLite table against the same rows written through the outside layer directly.
#include "bench_floor.h"

#include "actions/action_arms.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/library_calls.h"
#include "actions/script_bridges.h"
#include "engine/model/model_types.h"
#include "exchange/outside_databases.h"
#include "exchange/script_outside_actions.h"
#include "platform/vb/vb_codepage.h"
#include "startup/globals.h"
#include "startup/program_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 100;
constexpr int kRows = 10000;
// Must agree with the columns c0 to c4 that MakeTable creates, because both export loops write
// cells 0 to kCells - 1.
constexpr int kCells = 5;

// Test data on disk for the listing and reading benchmarks: a folder tree of empty files and one
// large text. The temporary folder goes away with the object.
struct Tree {
    QTemporaryDir dir;
    // Members are initialised in the order of their declaration, so dir has to stay above root and
    // text, whose paths are taken from it.
    QString root = dir.filePath(QStringLiteral("tree"));
    QString text = dir.filePath(QStringLiteral("big.txt"));
    Tree()
    {
        for (int f = 0; f < kFolders; ++f) {
            const QString folder = root + QStringLiteral("/f%1").arg(f);
            QDir().mkpath(folder);
            for (int i = 0; i < kFilesPerFolder; ++i) {
                QFile file(folder + QStringLiteral("/file%1.txt").arg(i));
                // Opening for writing is enough to create the file. It stays empty, since the
                // listing needs only its name.
                file.open(QIODevice::WriteOnly);
            }
        }
        QFile big(text);
        big.open(QIODevice::WriteOnly);
        // A line is 82 bytes, one of them (\xe9) outside ASCII, so decoding has more to do than
        // widen plain ASCII.
        const QByteArray line = QByteArray(70, 'a') + " caf\xe9 line\r\n";
        QByteArray all;
        // Whole lines are added until the size is reached, so the text ends just past 20 MB:
        // 255,751 lines make 20,971,582 bytes against 20,971,520.
        while (all.size() < 20 * 1024 * 1024)
            all += line;
        big.write(all);
    }
};

Tree& Data()
{
    // Built on the first call and kept until the program ends. Both benchmarks that use it call
    // Data() for their parameters before their loops, so the building is not timed.
    static Tree tree;
    return tree;
}

// Runs one script action by calling its arm function directly and hands back the text left in
// call.Result. The record and the context are static: whatever an arm changes in them is still
// there for the next call, also from another benchmark. The debug flag and the ArmCall start
// afresh each time.
QString RunArm(void (*arm)(ArmCall&), const QString& code, const ActionParams& pars)
{
    static RecordData record;
    static ActionContext context;
    bool debug = false;
    ArmCall call{code, pars, record, nullptr, context, debug, 0, -1};
    arm(call);
    return call.Result;
}

void BM_ListFilesThroughSubfolders(benchmark::State& state)
{
    const ActionParams pars = {Data().root, QStringLiteral("*.txt"), QStringLiteral("yes")};
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [&] {
                benchmark::DoNotOptimize(RunArm(RunFileActions, QStringLiteral("listfiles"), pars).size());
            },
            [] {
                QString list;
                QDirIterator it(Data().root, {QStringLiteral("*.txt")}, QDir::Files,
                                QDirIterator::Subdirectories);
                // Paths are joined with a line break between them and none at the end, so the
                // floor pays for building one long string as well as for the walk.
                while (it.hasNext()) {
                    if (!list.isEmpty())
                        list += QStringLiteral("\r\n");
                    list += it.next();
                }
                benchmark::DoNotOptimize(list.size());
            });
    pair.Report(state, 2.0);
}

void BM_ReadFileOf20MB(benchmark::State& state)
{
    const ActionParams pars = {Data().text};
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [&] {
                benchmark::DoNotOptimize(RunArm(RunFileActions, QStringLiteral("readfile"), pars).size());
            },
            [] {
                QFile f(Data().text);
                f.open(QIODevice::ReadOnly);
                // The decoding belongs to the floor, so the action is compared with reading and
                // converting, not with reading bytes alone.
                benchmark::DoNotOptimize(vb::FromAnsi(f.readAll()).size());
            });
    pair.Report(state, 2.0);
}

// The echo library in a plug-in folder of the benchmark's own; after the first call it is
// loaded, and each call is timed alone.
void BM_DllCallAfterTheFirst(benchmark::State& state)
{
    QTemporaryDir dir;
    Globals().AppPath = dir.filePath(QStringLiteral("program/"));
    ProgramFolders().UserDataFolder = dir.filePath(QStringLiteral("user/"));
    QDir().mkpath(dir.filePath(QStringLiteral("user/plugins")));
    const QString built =
        QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/plugins/libzym_test_echo.so");
    if (!QFile::copy(built, dir.filePath(QStringLiteral("user/plugins/libecho.so")))) {
        state.SkipWithError("the tests' echo library is not built");
        return;
    }
    const QString library = QStringLiteral("libecho.so");
    // This untimed call loads the library and checks its answer, so that the loop below does not
    // time calls that fail.
    if (CallDllFunction(library, QStringLiteral("Echo"), QStringLiteral("a"), QStringLiteral("b")) !=
        QLatin1String("a|b")) {
        state.SkipWithError("the echo library did not answer");
        return;
    }
    double least = 1e9;
    for (auto _ : state) {
        const double t = benchfloor::Timed([&] {
            benchmark::DoNotOptimize(CallDllFunction(library, QStringLiteral("Echo"), QStringLiteral("first"),
                                                     QStringLiteral("second")));
        });
        // Manual timing needs a time set in every iteration; this one covers the call alone.
        state.SetIterationTime(t);
        least = std::min(least, t);
    }
    // The shortest call is reported, in microseconds: 0.000012 s becomes 12. The goal is only
    // shown beside it; nothing here compares the two.
    state.counters["work_us"] = least * 1e6;
    state.counters["goal_us"] = 20;
    // Comes before dir is destroyed at the end of the function, so the library is released before
    // its file is deleted.
    FreeLoadedLibraries();
}

// Makes a database file with one empty table t of five text columns and returns its path. A file
// left under that name by an earlier round is removed first, otherwise the table would already
// exist and keep its old rows. The connection is closed before the path is handed on.
QString MakeTable(const QTemporaryDir& dir, const QString& name)
{
    const QString path = dir.filePath(name);
    QFile::remove(path);
    sqlite3* s = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &s);
    sqlite3_exec(s, "CREATE TABLE t (c0 TEXT, c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(s);
    return path;
}

void BM_ExportOpFillsRows(benchmark::State& state)
{
    QTemporaryDir dir;
    benchfloor::Pair pair;
    const QString add = QStringLiteral("add");
    const QString set = QStringLiteral("set");
    for (auto _ : state)
        pair.Round(
            state,
            [&] {
                // Making and opening the table happens inside the timed work, and the floor below
                // does the same, so neither side gains by it.
                OpenExternalDB(MakeTable(dir, QStringLiteral("arm.db")), QStringLiteral("t"));
                const QString op = QStringLiteral("export_op");
                // Each row takes one "add" and five "set" calls, 60,000 in all before
                // "export_end". Cell texts differ throughout the table because c stays below 10:
                // row 12, column 3 gets "123abc".
                for (int r = 0; r < kRows; ++r) {
                    RunArm(RunScriptOutsideActions, op, {add});
                    for (int c = 0; c < kCells; ++c)
                        RunArm(RunScriptOutsideActions, op,
                               {set, QString::number(c), QString(),
                                QString::number(r * 10 + c) + QStringLiteral("abc")});
                }
                RunArm(RunScriptOutsideActions, QStringLiteral("export_end"), {});
            },
            [&] {
                OutsideError error;
                auto db = OpenOutsideDatabase(MakeTable(dir, QStringLiteral("layer.db")), &error);
                auto t = db->OpenTable(QStringLiteral("t"));
                t->MoveFirst();
                // Writes the same cell texts as the action side; a change to the values or the
                // counts has to be made in both loops.
                for (int r = 0; r < kRows; ++r) {
                    t->AddNew();
                    for (int c = 0; c < kCells; ++c)
                        t->SetCell(c, QString::number(r * 10 + c) + QStringLiteral("abc"));
                    t->Update();
                }
                t->Flush();
            });
    pair.Report(state, 1.5);
}

}  // namespace

// UseManualTime makes the library report the times set by hand instead of its own clock around the
// loop. The fixed iteration counts replace its automatic choice, which keeps the slow file
// benchmarks to a few rounds.
BENCHMARK(BM_ListFilesThroughSubfolders)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReadFileOf20MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DllCallAfterTheFirst)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_ExportOpFillsRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // Has to exist before the benchmarks run, because the library call benchmark asks for
    // applicationDirPath().
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

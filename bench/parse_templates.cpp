// Parse templates: (a) the test parse of a text of 1,000 to 100,000 chunks with five fields
// against a plain loop of QString::indexOf over the same boundaries (goal: within 3x, linear);
// (b) one new record per chunk over 10,000 and 100,000 chunks (goal: 20,000 records a second
// or more, linear).
#include "bench_floor.h"

#include "common/param_string.h"
#include "data/script_variables.h"
#include "engine/database/database_close.h"
#include "engine/database/database_defaults.h"
#include "engine/database/serializer.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "engine/model/root_element.h"
#include "engine/users/users_login.h"
#include "exchange/parse_templates.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include "bench_program_folder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kFields = 5;

// The two arrays go by the same index: kRight[f] closes what kLeft[f] opens.
const char* const kLeft[kFields] = {"<name>", "<street>", "<city>", "<phone>", "<mail>"};
const char* const kRight[kFields] = {"</name>", "</street>", "</city>", "</phone>", "</mail>"};

// Chunk 7 begins "<name>value 0 of 7</name><street>value 1 of 7</street>". Every chunk, the last
// included, ends with a line break.
QString Chunks(int n)
{
    QString text;
    for (int i = 0; i < n; ++i) {
        for (int f = 0; f < kFields; ++f)
            text += QLatin1String(kLeft[f]) + QStringLiteral("value %1 of %2").arg(f).arg(i) +
                    QLatin1String(kRight[f]);
        text += QStringLiteral("\r\n");
    }
    return text;
}

// The template is a parameter string that InitParseTemplate begins and SetPar and AddParseField
// add to. The settings for new records go in only when records are to be stored under the single
// root.
QString Template(int32_t form, bool newRecords)
{
    QString t;
    InitParseTemplate(t, form);
    SetPar(t, QStringLiteral("sep"), QStringLiteral("1"));
    if (newRecords) {
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(kSingleRootID));
    }
    // The fields get the IDs 11 to 15, the same that World gives to its elements; the two must
    // change together.
    for (int f = 0; f < kFields; ++f)
        AddParseField(t, 11 + f, QLatin1String(kLeft[f]), QLatin1String(kRight[f]));
    return t;
}

void BM_TestParse(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // The closing line break makes the split yield n + 1 parts, the last one empty. Both sides go
    // through it, and in the floor it finds no mark.
    const QStringList chunks = Chunks(n).split(QStringLiteral("\r\n"));
    const QString t = Template(1, false);
    QStringList lefts, rights;
    for (int f = 0; f < kFields; ++f) {
        lefts << QLatin1String(kLeft[f]);
        rights << QLatin1String(kRight[f]);
    }
    RecordData record;
    ActionContext context;
    qsizetype sink = 0;
    benchfloor::Pair pair;
    for (auto _ : state)
        pair.Round(
            state,
            [&] {
                for (const QString& chunk : chunks) {
                    // The reset runs before each chunk inside the measured side, so its cost
                    // counts as part of the parse.
                    ResetParseTemplates();
                    ParseChunkToRecord(chunk, record, t, context, true);
                }
            },
            [&] {
                // The floor: finding each boundary pair and cutting the value out.
                for (const QString& chunk : chunks)
                    for (int f = 0; f < kFields; ++f) {
                        // For "<name>value 0 of 7</name>" p is 0 and the closing mark is found at
                        // q = 18, so mid(6, 12) cuts out "value 0 of 7". A missing opening mark
                        // leaves q at -1 and the field is skipped.
                        const qsizetype p = chunk.indexOf(lefts[f]);
                        const qsizetype q = p < 0 ? -1 : chunk.indexOf(rights[f], p + lefts[f].size());
                        if (q >= 0)
                            sink += chunk.mid(p + lefts[f].size(), q - p - lefts[f].size()).size();
                    }
            });
    benchmark::DoNotOptimize(sink);
    pair.Report(state, 3.0, n);
    state.counters["chunks"] = n;
}
// The sizes grow tenfold, so a linear parse should show about tenfold times from one to the next.
BENCHMARK(BM_TestParse)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// A database of its own for one run, in a temporary folder. The destructor's body runs before the
// members are destroyed, so the files are closed before the folder is removed.
struct World {
    QTemporaryDir dir;

    World()
    {
        PrepareBenchProgram(dir, kMsgYes);
        // The program's usual hooks are taken as they are and only ShowProgress is replaced, with
        // one that does nothing, before they are installed.
        StartupHooks startup = StartupCalls();
        startup.ShowProgress = [](const QString&, const QString&, bool) {};
        InstallStartupHooks(startup);
        QString path = dir.filePath(QStringLiteral("parse.zym"));
        MakeNewDatabaseFile(path);
        Globals().NoDatabase = false;
        QString user, password;
        DoLogin(path, user, password);
        // The form is there to change only after the database has been made and opened by the
        // login, so these steps keep their order.
        FormDef& form = Model().Forms[0];
        for (int f = 0; f < kFields; ++f) {
            ElementDef e;
            e.ID = 11 + f;
            e.Kind = kElementText;
            e.Name = QStringLiteral("Field %1").arg(f);
            form.Elements.push_back(e);
        }
        // The count is held apart from the vector and has to be brought in line after the elements
        // are added, before SaveDB.
        form.ElementCount = static_cast<int16_t>(form.Elements.size());
        SaveDB();
        LoadRootEl(kSingleRootID, Model().RootNow, 0, true);
    }
    // The model and globals are shared by the whole process, so they are reset here for the next
    // World, which the next size builds.
    ~World()
    {
        CloseDBFile();
        ffClose();
        ResetAllModuleState();
    }
};

void BM_NewRecords(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Building the database, the text and the template stays out of the measured time.
        state.PauseTiming();
        World world;
        QString text = Chunks(n);
        const QString t = Template(Model().Forms[0].ID, true);
        RecordData record;
        ActionContext context;
        state.ResumeTiming();
        RunParseTemplate(text, record, t, context);
        state.PauseTiming();
        // The root is loaded afresh into a separate object, with the clock stopped, so the counter
        // shows what the load gives, to be held against n.
        RootData root;
        LoadRootEl(kSingleRootID, root, 0, true);
        state.counters["records_made"] = root.RecordCount;
        state.ResumeTiming();
    }
    // The rate is n times the iterations over the measured time: 10,000 records in 0.4 s show as
    // 25,000. The goal stands beside it as a plain number and is not checked.
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["goal_per_s"] = 20000;
}
BENCHMARK(BM_NewRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// The application object is made before any benchmark runs and outlives them all, as Qt code may
// rely on it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

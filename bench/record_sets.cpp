// Record sets as a button's script uses them, through the executor's arms: union,
// intersection and difference of two sets of 1,000 to 100,000 IDs; a set of 10,000 records
// filtered by a condition list, beside testing the loaded records directly; and an empty user
// function run on each of 10,000 records, beside loading and saving each.
#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "app/install_hooks.h"
#include "common/id_list.h"
#include "data/condition_eval.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/model/rule_sets.h"
#include "engine/records/record_store.h"
#include "platform/storage/storage_library.h"
#include "session/database_session.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QTemporaryDir>
#include "data/script_variables.h"
#include "engine/model/model_types.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// Builds a space-separated list from an arithmetic series: Ids(3, 1, 2) gives "1 3 5". The largest
// call, 100,000 IDs in steps of 3, ends at 299998, well within int.
QString Ids(int count, int start, int step)
{
    QStringList parts;
    parts.reserve(count);
    for (int i = 0; i < count; ++i)
        parts << QString::number(start + i * step);
    return parts.join(QLatin1Char(' '));
}

// The set-up is repeated for each run: the model is cleared, a catalogue naming the one action is
// loaded, and the arms are reset after that. The timed loop covers both the action and the reading
// of its result.
void Combine(benchmark::State& state, const char* operation)
{
    ResetModelState();
    LoadActionCatalogueText("bench\r\n***\r\n0,b,help,var_rset_bool,\"SCR: sets\",0\r\n");
    ResetActionArms();
    const int n = static_cast<int>(state.range(0));
    ActionContext ctx;
    // The sets overlap in every sixth ID from 1. With n = 1000, A ends at 1999 and B at 2998, so
    // they share 334 IDs: the union has 1666, the intersection 334, and taking B from A leaves
    // 666.
    SetVariable(ctx, QStringLiteral("A"), Ids(n, 1, 2));  // odd IDs
    SetVariable(ctx, QStringLiteral("B"), Ids(n, 1, 3));  // every third
    RecordData record;
    bool debug = false;
    const ActionParams pars = {QStringLiteral("T"), QString::fromLatin1(operation), QStringLiteral("A"),
                               QStringLiteral("B"), QString()};
    for (auto _ : state) {
        ExecuteAction(QStringLiteral("var_rset_bool"), pars, record, nullptr, ctx, debug, true);
        benchmark::DoNotOptimize(GetSystemValue(&ctx, QStringLiteral("T"), false, false, true).size());
    }
    state.SetComplexityN(n);
}

void BM_SetOr(benchmark::State& state)
{
    Combine(state, "or");
}
void BM_SetAnd(benchmark::State& state)
{
    Combine(state, "and");
}
void BM_SetSub(benchmark::State& state)
{
    Combine(state, "sub");
}

// Each operation runs at 1,000, 10,000 and 100,000 IDs per set; Complexity fits a growth curve to
// the times, using the n passed to SetComplexityN.
BENCHMARK(BM_SetOr)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SetAnd)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SetSub)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

constexpr int kRecords = 10000;

// A database of 10,000 records whose name is "r" and a number, open through the engine.
struct World {
    QTemporaryDir dir;
    std::vector<int32_t> Ids;
    int32_t FormID = 0;
    int32_t NameID = 0;
    // The path, globals and texts are set before the database is made. The message box and work
    // mode calls are replaced before it too, so that a message box raised while creating it waits
    // for no answer.
    World()
    {
        const QString prog = QStringLiteral(ZYM_SOURCE_DIR "/build/bin/");
        Globals().AppPathOverride = prog;
        InitGlobals();
        txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
        QString path = dir.filePath(QStringLiteral("sets.zym"));
        CreateNewDB(path);
        FormID = Model().Forms[0].ID;
        NameID = Model().Forms[0].Elements[0].ID;
        StorageBatch batch;
        const int32_t folder = AddFolder(3, QStringLiteral("Records"));
        std::vector<FieldValues> rows(kRecords);
        for (int r = 0; r < kRecords; ++r)
            rows[static_cast<size_t>(r)].push_back({NameID, QStringLiteral("r%1").arg(r)});
        Ids = AddRecords(folder, FormID, rows);
        batch.Commit();
        LoadActionCatalogueText("bench\r\n***\r\n0,b,help,var_rset_filter,\"SCR: sets\",0\r\n\r\n"
                                "0,b,help,op_on_recs,\"SCR: sets\",0\r\n");
        ResetActionArms();
        // The function has the ID 5, the number BM_OnRecords passes, and no content, so the run
        // measures the work around each call.
        UserFunction empty{5, QStringLiteral("Nothing"), QString(), QString()};
        Model().UserFunctions = {empty};
        // A user of full access, as the login leaves the model.
        ModelState& m = Model();
        // Without a user there is no Users[0] to read, so the step is skipped. Otherwise the first
        // user becomes current, and every group gets level 3, whichever one that user belongs to.
        if (m.UserCount > 0) {
            m.UserIndexNow = 0;
            m.GroupIndexNow = m.Users[0].GroupIndex;
            for (GroupDef& g : m.Groups)
                g.AccessLevel = 3;
        }
        Model().UserFunctionCount = 1;
    }
    // Names that contain a 5.
    QString Conditions() const
    {
        // The one filled-in rule compares the name field with the text "15" and sits at index 1,
        // between two blank entries. It is returned as text because the filter action takes its
        // conditions as a parameter; the two floors parse the same text back.
        RuleSet s;
        s.FormID = FormID;
        RuleCondition c;
        c.FieldID = NameID;
        c.Operator = 4;
        c.Value = QStringLiteral("15");
        s.Conditions = {RuleCondition{}, c, RuleCondition{}};
        s.Count = 2;
        return ConditionsToString(s);
    }
};

World& TheWorld()
{
    static World w;
    return w;
}

// The record and the debug flag are new for each call, so variables such as S and T last from one
// pass to the next only through ctx.
QString RunArm(const QString& code, const ActionParams& pars, ActionContext& ctx)
{
    RecordData record;
    bool debug = false;
    return ExecuteAction(code, pars, record, nullptr, ctx, debug, true);
}

void BM_FilterSet(benchmark::State& state)
{
    World& w = TheWorld();
    ActionContext ctx;
    SetVariable(ctx, QStringLiteral("S"), JoinIdList(w.Ids, kRecords));
    const ActionParams pars = {QStringLiteral("T"), QStringLiteral("S"), w.Conditions(), QString(),
                               QString()};
    for (auto _ : state)
        RunArm(QStringLiteral("var_rset_filter"), pars, ctx);
    // Counted after the loop, outside the timing. The floors report the same counter, so the three
    // values can be compared to see that they filter alike.
    state.counters["kept"] = CountListItems(GetSystemValue(&ctx, QStringLiteral("T"), false, false, true));
}

// The floor: the records loaded beforehand, only tested.
void BM_FilterFloor(benchmark::State& state)
{
    World& w = TheWorld();
    RecordData current;
    const RuleSet conditions = ConditionsFromString(w.Conditions(), false);
    std::vector<RecordData> records(w.Ids.size());
    for (size_t i = 0; i < w.Ids.size(); ++i)
        neLoadZqRec(w.Ids[i], records[i], false, false);
    int kept = 0;
    for (auto _ : state) {
        bool own = false;
        // The conditions are evaluated afresh in each pass, inside the timing, while parsing them
        // and loading the records stay outside.
        RuleEvalState s = EvalQueryConditions(conditions, current, {}, false, nullptr, own);
        kept = 0;
        for (RecordData& r : records)
            kept += RecordMatchesFilter(r, s, nullptr) ? 1 : 0;
    }
    state.counters["kept"] = kept;
}

// The same test with each record loaded in the loop, as a filter of IDs must.
void BM_FilterFloorLoading(benchmark::State& state)
{
    World& w = TheWorld();
    RecordData current;
    const RuleSet conditions = ConditionsFromString(w.Conditions(), false);
    int kept = 0;
    for (auto _ : state) {
        bool own = false;
        RuleEvalState s = EvalQueryConditions(conditions, current, {}, false, nullptr, own);
        kept = 0;
        for (const int32_t id : w.Ids) {
            // A record is built, loaded and dropped for each ID, so the difference from
            // BM_FilterFloor is the cost of loading.
            RecordData r;
            neLoadZqRec(id, r, false, false);
            kept += RecordMatchesFilter(r, s, nullptr) ? 1 : 0;
        }
    }
    state.counters["kept"] = kept;
}

void BM_OnRecords(benchmark::State& state)
{
    World& w = TheWorld();
    ActionContext ctx;
    SetVariable(ctx, QStringLiteral("S"), JoinIdList(w.Ids, kRecords));
    const ActionParams pars = {QStringLiteral("S"), QStringLiteral("5"), QString(), QString(), QString()};
    QString result;
    for (auto _ : state)
        result = RunArm(QStringLiteral("op_on_recs"), pars, ctx);
    state.counters["ran"] = result == QLatin1String("1") ? 1 : 0;
}

// The floor: each record loaded and saved.
void BM_OnRecordsFloor(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state)
        for (const int32_t id : w.Ids) {
            RecordData r;
            neLoadZqRec(id, r, false, false);
            // Nothing is changed between load and save, so every pass does the same work on the
            // same data.
            SaveRecord(r, false, false);
        }
}

// These must stay registered after the set benchmarks: Combine clears the model and loads another
// catalogue, and TheWorld, being built only once, would not restore them.
BENCHMARK(BM_FilterSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterFloorLoading)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnRecordsFloor)->Unit(benchmark::kMillisecond);

}  // namespace

// The Qt application exists and the hooks are installed before any benchmark runs, which matters
// because TheWorld opens its database from inside the first benchmark that asks for it.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallAllHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

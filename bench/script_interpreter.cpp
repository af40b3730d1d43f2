// A script of 20 lines (a loop over 1,000 records that sets a variable, tests a condition and
// changes a field of each record) run by the interpreter, against the same work done by direct
// calls to the engine; and one action through the executor with an arm that does nothing.
#include "bench_login.h"
#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/script_text.h"
#include "common/action_string.h"
#include "common/id_list.h"
#include "common/param_string.h"
#include "data/condition_eval.h"
#include "engine/database/database_builder.h"
#include "engine/model/element_id_maps.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "startup/globals.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times a script run through RunAction against the same engine calls made from C++, and a single
// pass through ExecuteAction. The benchmarks share one Fixture, built by World() on first use: it
// creates a storage file, stores the records, registers three small actions and composes the
// script. Much of that setup lives in global state rather than in the Fixture, so World() has to
// be called before any action runs. The timed loops change a field of the records but neither add
// nor remove any, so the ID list stays good from one benchmark to the next.
constexpr int kRecords = 1000;
constexpr int32_t kField = 1;

QString Act(const QString& code, const QStringList& pars = {})
{
    // Parameters are placed by position: pars[0] is what an arm later reads as c.Pars[0]. Places
    // without a value keep their default.
    ActionCall call;
    call.Code = code;
    for (int k = 0; k < pars.size(); ++k)
        call.Params[static_cast<size_t>(k)] = pars[k];
    return BuildActionStr(call);
}

// ids and flagCondition serve both the script and the direct calls, so the two sides work on the
// same records and the same condition. dir holds the storage file and has to live as long as the
// records are used.
struct Fixture {
    QTemporaryDir dir;
    QString ids;
    QString script;
    QString flagCondition;

    Fixture()
    {
        // The reset comes first, since it would otherwise undo the settings, login and
        // registrations made below.
        ResetAllModuleState();
        ffCreate(dir.filePath(QStringLiteral("bench.zym")));
        Globals().NoDatabase = false;
        LogInFullAccessUser(1);
        Model().Groups[0].Name = QStringLiteral("all");
        Model().Users[0].LoggedIn = true;
        StorageBatch batch;
        for (int i = 0; i < kRecords; ++i) {
            const int32_t id = NewRecordElement(4, 1, {{kField, QStringLiteral("value %1").arg(i)}});
            // The IDs are joined by single spaces with none in front, the form that SplitIdList
            // takes apart again in the direct benchmark.
            ids += (ids.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(id);
        }
        batch.Commit();

        // The number that ends an action's first line matches the parameter lines under it: 2 for
        // b_var and b_field, 0 for b_empty.
        LoadActionCatalogueText(
            "***\r\n0,b,h,b_var,\"VAR: Set\",2\r\n150,\"Name\",\"\"\r\n1,\"Value\",\"\"\r\n\r\n"
            "0,b,h,b_field,\"FLS: Set field\",2\r\n1,\"Field\",\"\"\r\n1,\"Value\",\"\"\r\n\r\n"
            "0,b,h,b_empty,\"SCR: Nothing\",0\r\n");
        // The codes must be the same as in the catalogue text and in the Act calls below. The
        // assignment replaces the whole table, so just these three arms remain.
        ActionArms() = {
            {QStringLiteral("b_var"), [](ArmCall& c) { SetVariable(c.Ctx, c.Pars[0], c.Pars[1]); }},
            {QStringLiteral("b_field"),
             [](ArmCall& c) { SetFieldData(c.Rec, c.Pars[0].toInt(), c.Pars[1], true, false); }},
            {QStringLiteral("b_empty"), [](ArmCall&) {}},
        };

        // The condition looks at a variable, not a field of the record: FieldID says so and
        // FieldText names it.
        RuleCondition flag;
        flag.FieldID = kCondVariableField;
        flag.Operator = 3;
        flag.Value = QStringLiteral("1x");
        flag.FieldText = QStringLiteral("flag");
        RuleSet list;
        list.ID = -1;
        list.Conditions = {RuleCondition{}, flag, RuleCondition{}};
        // The count includes the empty entry 0, so 2 means one condition; the third entry lies
        // beyond it.
        list.Count = 2;
        flagCondition = ConditionsToString(list);

        const auto line = [](int16_t kind, const QString& text = QString()) {
            return ScriptLine{kind, text, {}};
        };
        ScriptLines lines = {
            line(kLineComment, QStringLiteral("every record once")),
            line(kLineAction, Act(QStringLiteral("b_var"), {QStringLiteral("total"), QStringLiteral("0")})),
            line(kLineLoop, Act(QStringLiteral("for_recs"), {QStringLiteral("set")})),
            line(kLineAction, Act(QStringLiteral("b_var"), {QStringLiteral("seen"), QStringLiteral("1")})),
            line(kLineIf, flagCondition),
            line(kLineAction,
                 Act(QStringLiteral("b_field"), {QString::number(kField), QStringLiteral("changed")})),
            line(kLineElse),
            line(kLineAction, Act(QStringLiteral("b_var"), {QStringLiteral("other"), QStringLiteral("1")})),
            line(kLineEndIf),
            line(kLineComment, QStringLiteral("next record")),
            line(kLineEndLoop),
        };
        // The lines above number 11, so nine fillers bring the script to the 20 given to
        // BuildScriptText. They stand after the end of the loop and so are not repeated for the
        // records.
        while (lines.size() < 20)
            lines.push_back(line(kLineComment, QStringLiteral("filler")));
        script = Act(QStringLiteral("script"), {BuildScriptText(20, lines)});
    }
};

Fixture& World()
{
    static Fixture f;
    return f;
}

void BM_ScriptOver1000Records(benchmark::State& state)
{
    Fixture& f = World();
    for (auto _ : state) {
        // A new context per round keeps variables from carrying over. The script reads "set" and
        // "flag" without setting them, so they must be there before it runs.
        ActionContext ctx;
        SetVariable(ctx, QStringLiteral("set"), f.ids);
        SetVariable(ctx, QStringLiteral("flag"), QStringLiteral("x"));
        RecordData none;
        RunAction(f.script, none, nullptr, ctx, false, false);
    }
}
BENCHMARK(BM_ScriptOver1000Records)->Unit(benchmark::kMillisecond);

void BM_DirectCallsOver1000Records(benchmark::State& state)
{
    Fixture& f = World();
    // Read back from the string once, before the loop, so the direct side's time contains no
    // parsing of the condition.
    const RuleSet conditions = ConditionsFromString(f.flagCondition, false);
    for (auto _ : state) {
        ActionContext ctx;
        SetVariable(ctx, QStringLiteral("flag"), QStringLiteral("x"));
        SetVariable(ctx, QStringLiteral("total"), QStringLiteral("0"));
        for (const int32_t id : SplitIdList(f.ids)) {
            RecordData rec;
            neLoadZqRec(id, rec, false, false);
            RecordCacheGet(rec, SplashHost());
            SetVariable(ctx, QStringLiteral("seen"), QStringLiteral("1"));
            bool own = false;
            RuleEvalState eval = EvalQueryConditions(conditions, rec, QStringList(), true, &ctx, own);
            // A failed evaluation takes the same branch as a record that does not match. Both
            // branches then reach the release below, which pairs with the RecordCacheGet above.
            if (!eval.Failed && RecordMatchesFilter(rec, eval, &ctx))
                SetFieldData(rec, kField, QStringLiteral("changed"), true, false);
            else
                SetVariable(ctx, QStringLiteral("other"), QStringLiteral("1"));
            RecordCacheRelease(rec, false, false);
        }
    }
}
BENCHMARK(BM_DirectCallsOver1000Records)->Unit(benchmark::kMillisecond);

void BM_OneActionWithAnEmptyArm(benchmark::State& state)
{
    // Called for its effect: without the fixture, the code "b_empty" would have no arm to run.
    World();
    ActionContext ctx;
    RecordData rec;
    bool debug = false;
    const ActionParams pars{};
    const QString code = QStringLiteral("b_empty");
    for (auto _ : state)
        benchmark::DoNotOptimize(ExecuteAction(code, pars, rec, nullptr, ctx, debug, false));
}
BENCHMARK(BM_OneActionWithAnEmptyArm);

}  // namespace

int main(int argc, char** argv)
{
    // The fixture is built by the first benchmark that runs, so the application object already
    // stands when it is.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The "vbscript" action's bridge: one run with 1,000 and 10,000 variables and empty code
// (should grow linearly); 100,000 DB.GetValue calls against GetFieldText called directly and
// against the same loop calling a built-in;
// RegExp.Execute over a megabyte against ForEachRegExpMatch on the same text.
#include "actions/action_context.h"
#include "actions/script_bridges.h"
#include "data/field_text.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_services.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// Counts the message boxes asked for since the last Prepare. The benchmarks that read it after
// their loop take a non-zero count to mean that the script failed.
int g_boxes = 0;

// Resets before it sets up, so that whatever the reset clears cannot undo the hooks and the form
// below. Each benchmark that runs a script calls this first and so starts with a count of zero.
void Prepare()
{
    ResetAllModuleState();
    EventHooks().AddLine = [](const QString&, const QString&) {};
    // Answers at once instead of opening a window, which would hold up a run that nobody watches.
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) {
        ++g_boxes;
        return static_cast<int32_t>(kMsgOk);
    };
    g_boxes = 0;
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 1;
    FormDef& f = m.Forms[0];
    // Form ID 7 and element ID 1 must agree with Record(), and the element's name with the one the
    // script passes to DB.GetValue; otherwise the lookup has nothing to find.
    f.ID = 7;
    ElementDef e;
    e.ID = 1;
    e.Kind = 2;
    e.Name = QStringLiteral("Name");
    f.Elements = {e};
    f.ElementCount = 1;
}

RecordData Record()
{
    RecordData r;
    r.ID = 5;
    r.FormID = 7;
    PutFieldData(r, 1, QStringLiteral("Rush order"), -1);
    return r;
}

void BM_RunWithVariables(benchmark::State& state)
{
    Prepare();
    ActionContext context;
    // Builds v0 to v999 for the first argument, outside the timed loop, so that only the runs are
    // measured.
    for (int64_t i = 0; i < state.range(0); ++i)
        SetVariable(context, QStringLiteral("v%1").arg(i), QStringLiteral("value %1").arg(i), true);
    RecordData record = Record();
    for (auto _ : state)
        RunVBScript(QString(), context, record);
    if (g_boxes)
        state.SkipWithError("the run failed");
    // Gives the variable count as N to Complexity(), which fits a growth curve over the 1,000 and
    // 10,000 runs.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RunWithVariables)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_GetValueFromScript(benchmark::State& state)
{
    Prepare();
    ActionContext context;
    // The variable exists before the run, because the check after the loop dereferences the result
    // of FindContextValue.
    SetVariable(context, QStringLiteral("s"), QString(), true);
    RecordData record = Record();
    for (auto _ : state)
        RunVBScript(QStringLiteral("For i = 1 To 100000: s = DB.GetValue(\"Name\"): Next"), context, record);
    // Comparing the text proves that the value came from the record; a script that ended quietly
    // without it would otherwise pass as a fast one.
    if (g_boxes || *FindContextValue(context, QStringLiteral("s")) != QLatin1String("Rush order"))
        state.SkipWithError("the run failed");
}
BENCHMARK(BM_GetValueFromScript)->Unit(benchmark::kMillisecond);

// The same loop calling a built-in: what the engine costs without the bridge.
void BM_LoopOfABuiltInCall(benchmark::State& state)
{
    Prepare();
    ActionContext context;
    SetVariable(context, QStringLiteral("s"), QString(), true);
    RecordData record = Record();
    for (auto _ : state)
        RunVBScript(QStringLiteral("For i = 1 To 100000: s = LCase(\"Name\"): Next"), context, record);
}
BENCHMARK(BM_LoopOfABuiltInCall)->Unit(benchmark::kMillisecond);

// Makes the same 100,000 calls in one iteration as the script's loop does, so the two times can be
// compared as they stand.
void BM_GetFieldTextDirectly(benchmark::State& state)
{
    Prepare();
    RecordData record = Record();
    for (auto _ : state)
        for (int i = 0; i < 100000; ++i)
            benchmark::DoNotOptimize(GetFieldText(record, 1, false, false, QString()));
}
BENCHMARK(BM_GetFieldTextDirectly)->Unit(benchmark::kMillisecond);

// Appends 11 characters at a time until the size reaches 1,048,576, so it stops after 95,326
// repeats with 1,048,586 characters.
QString Megabyte()
{
    QString s;
    s.reserve(1 << 20);
    while (s.size() < (1 << 20))
        s += QStringLiteral("order line ");
    return s;
}

void BM_RegExpExecuteFromScript(benchmark::State& state)
{
    Prepare();
    ActionContext context;
    SetVariable(context, QStringLiteral("t"), Megabyte(), true);
    SetVariable(context, QStringLiteral("n"), QString(), true);
    RecordData record = Record();
    for (auto _ : state)
        RunVBScript(QStringLiteral("Set re = New RegExp: re.Global = True: re.Pattern = \"(\\w+) \"\r\n"
                                   "Set m = re.Execute(t): n = m.Count"),
                    context, record);
    // Each repeat of the text holds two words followed by a space, which makes 190,652 matches;
    // the limit of 100,000 only catches a search that stopped early or never ran.
    if (g_boxes || FindContextValue(context, QStringLiteral("n"))->toInt() < 100000)
        state.SkipWithError("the run failed");
}
BENCHMARK(BM_RegExpExecuteFromScript)->Unit(benchmark::kMillisecond);

void BM_ForEachRegExpMatchDirectly(benchmark::State& state)
{
    // Uses the same text and pattern as the script, and needs no Prepare because it works on the
    // text alone.
    const QString text = Megabyte();
    int64_t matches = 0;
    for (auto _ : state)
        ForEachRegExpMatch(text, QStringLiteral("(\\w+) "), [&matches](const QStringList& groups) {
            matches += groups.size();
            return true;
        });
    benchmark::DoNotOptimize(matches);
}
BENCHMARK(BM_ForEachRegExpMatchDirectly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The VBScript engine: a loop of a million additions against the same loop in the action
// script interpreter ("for_int" over "var_math"), parsing 1,000 and 10,000 lines, and 10,000 and
// 100,000 concatenations (both should grow linearly).
#include "actions/action_arms.h"
#include "app/install_hooks.h"
#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/script_text.h"
#include "actions/vbscript/vbs_engine.h"
#include "common/action_string.h"
#include "common/name_digest.h"
#include "data/script_variables.h"
#include "engine/model/model_types.h"
#include "engine/records/math_value.h"
#include "formula/formula_compiler.h"
#include "formula/function_table.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/char_codes.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Parameters go in by position, the first one at index 0, before the call is encoded as the string
// that a script line carries.
QString Act(const QString& code, const QStringList& pars = {})
{
    ActionCall call;
    call.Code = code;
    for (int k = 0; k < pars.size(); ++k)
        call.Params[static_cast<size_t>(k)] = pars[k];
    return BuildActionStr(call);
}

class QuietHost : public VbsHost {
public:
    VbsLimits Limits() override
    {
        VbsLimits l;
        // The limit is raised to 600,000 ms, ten minutes, so that a long loop is not cut off; the
        // other limits keep their defaults.
        l.maxMilliseconds = 600000;
        return l;
    }
};

// The program is shared and const, so one parse serves all runs. An error ends the benchmark with
// its description instead of leaving a time for a failed run.
void RunOrStop(benchmark::State& state, VbsEngine& engine, const std::shared_ptr<const VbsProgram>& program)
{
    QuietHost host;
    const VbsError e = engine.Run(program, host);
    if (!e.Ok())
        state.SkipWithError(e.description.toStdString().c_str());
}

void BM_VbsLoopOfAMillionAdditions(benchmark::State& state)
{
    VbsEngine engine;
    std::shared_ptr<const VbsProgram> program;
    // Parsing is done once, outside the timing. The script sets s to 0 itself, so repeated runs on
    // the same engine do not add up.
    engine.Parse(QStringLiteral("s = 0: For i = 1 To 1000000: s = s + i: Next"), program);
    for (auto _ : state)
        RunOrStop(state, engine, program);
    VbsValue s;
    engine.GetGlobal(QStringLiteral("s"), s);
    // The sum of 1 to 1,000,000 is 1000000 * 1000001 / 2 = 500000500000. It is far beyond 32 bits,
    // so the check would also catch an overflow.
    if (VbsToString(s) != QLatin1String("500000500000"))
        state.SkipWithError("wrong sum");
}
BENCHMARK(BM_VbsLoopOfAMillionAdditions)->Unit(benchmark::kMillisecond);

void BM_ActionScriptLoopOfAMillionAdditions(benchmark::State& state)
{
    ResetAllModuleState();
    InstallAllHooks();
    // This replacement has to follow InstallAllHooks, so that the empty function is the one in
    // force during the run.
    EventHooks().AddLine = [](const QString&, const QString&) {};
    LoadActionCatalogueText(
        "***\r\n0,b,h,var_mathn,\"VAR: Calculate\",2\r\n150,\"Name\",\"\"\r\n1,\"Formula\",\"\"\r\n");
    // The assignment replaces the whole table with a single entry. The name var_mathn must be the
    // same here, in the catalogue text above and in the script line below.
    ActionArms() = {{QStringLiteral("var_mathn"), [](ArmCall& c) { RunVariableActions(c); }}};
    if (!LoadFunctionTableFrom(QStringLiteral(ZYM_SOURCE_DIR "/resources"), QStringLiteral("eng"))) {
        state.SkipWithError("no function table");
        return;
    }
    // The formula refers to its variables by the digest of their names, not by the names
    // themselves. Both digests are filled in by one arg call, so nothing in the first can be taken
    // for a marker.
    const QString text = QStringLiteral("Var(%1)+Var(%2)")
                             .arg(HashNameBytes(QStringLiteral("s")), HashNameBytes(QStringLiteral("i")));
    CompiledFormula compiled;
    NamedLong error{QString(), 0};
    CompileFormula(text, compiled, error);
    if (error.Number != 0) {
        state.SkipWithError(error.Text.toStdString().c_str());
        return;
    }
    // The formula's text and its compiled form travel together as one parameter, encoded as
    // character codes. It is compiled once here, before the timing.
    const QString codes = EncodeCharCodes(MakeMathValue(text, compiled));
    const ScriptLines lines = {
        ScriptLine{kLineLoop,
                   Act(QStringLiteral("for_int"), {QStringLiteral("i"), QStringLiteral("1"),
                                                   QStringLiteral("1000000"), QStringLiteral("1")}),
                   {}},
        ScriptLine{kLineAction, Act(QStringLiteral("var_mathn"), {QStringLiteral("s"), codes}), {}},
        ScriptLine{kLineEndLoop, QString(), {}},
    };
    // The number 3 is the count of entries in lines and has to change with them.
    const QString script = BuildScriptText(3, lines);
    for (auto _ : state) {
        // A fresh context with s at "0" makes each iteration start from the same state, as the
        // script's own s = 0 does in the VBScript loop.
        ActionContext ctx;
        SetVariable(ctx, QStringLiteral("s"), QStringLiteral("0"));
        RecordData none;
        RunStoredScript(script, none, nullptr, ctx);
        // The lookup gives a pointer, so it is tested for null before the value is compared.
        if (!FindContextValue(ctx, QStringLiteral("s")) ||
            *FindContextValue(ctx, QStringLiteral("s")) != QLatin1String("500000500000"))
            state.SkipWithError("wrong sum");
    }
}
BENCHMARK(BM_ActionScriptLoopOfAMillionAdditions)->Unit(benchmark::kMillisecond)->Iterations(1);

QString Lines(int count)
{
    QString text;
    // Each pass adds ten lines of script, hence the step of ten: 1,000 lines are 100 passes. The
    // counter also numbers the functions F0, F10, F20 and so on, so no name occurs twice.
    for (int k = 0; k < count; k += 10)
        text +=
            QStringLiteral(
                "Function F%1(a, b)\n  If a > b Then\n    F%1 = a & \"x\" + b\n  Else\n"
                "    F%1 = Mid(\"abc\", 2) ' note\n  End If\nEnd Function\nFor i = 1 To 3: s = s + i: Next\n"
                "Select Case s\nEnd Select\n")
                .arg(k);
    return text;
}

void BM_VbsParse(benchmark::State& state)
{
    const QString text = Lines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new engine for each iteration keeps declarations from an earlier parse out of this
        // one; making it is part of the time.
        VbsEngine engine;
        std::shared_ptr<const VbsProgram> program;
        if (!engine.Parse(text, program).Ok())
            state.SkipWithError("syntax error");
        benchmark::DoNotOptimize(program);
    }
}
BENCHMARK(BM_VbsParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_VbsConcatenations(benchmark::State& state)
{
    VbsEngine engine;
    std::shared_ptr<const VbsProgram> program;
    // The string starts empty in each run and gains two characters a step, ending at 20,000 or
    // 200,000. If every step copied the whole string, ten times the steps would cost about a
    // hundred times the copying.
    engine.Parse(QStringLiteral("s = \"\"\nFor i = 1 To %1\ns = s & \"ab\"\nNext").arg(state.range(0)),
                 program);
    for (auto _ : state)
        RunOrStop(state, engine, program);
}
BENCHMARK(BM_VbsConcatenations)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

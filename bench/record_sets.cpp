// Record sets combined by a script: union, intersection and difference of two sets of IDs,
// from 1,000 to 100,000 IDs each, through the executor's arm as a button's script runs it.
#include "actions/action_catalogue.h"
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "app/install_hooks.h"
#include "data/script_variables.h"
#include "engine/model/model_types.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

QString Ids(int count, int start, int step)
{
    QStringList parts;
    parts.reserve(count);
    for (int i = 0; i < count; ++i)
        parts << QString::number(start + i * step);
    return parts.join(QLatin1Char(' '));
}

void Combine(benchmark::State& state, const char* operation)
{
    ResetModelState();
    LoadActionCatalogueText("bench\r\n***\r\n0,b,help,var_rset_bool,\"SCR: sets\",0\r\n");
    ResetActionArms();
    const int n = static_cast<int>(state.range(0));
    ActionContext ctx;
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

BENCHMARK(BM_SetOr)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SetAnd)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_SetSub)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    InstallAllHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The timers window filled from the timer table: the tree rebuilt and the first timer shown,
// for 20 and 200 timers, so that the growth can be read against the count.
#include "data/record_module.h"
#include "engine/model/model_types.h"
#include "startup/text_table.h"
#include "windows/scripts/timer_form.h"

#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TimersWindowFill(benchmark::State& state)
{
    ResetModelState();
    for (int64_t i = 0; i < state.range(0); ++i) {
        AddTimer();
        TimerDef& t = Model().Timers[static_cast<size_t>(Model().TimerCount - 1)];
        t.Title = QStringLiteral("Timer %1").arg(i + 1);
        t.Enabled = true;
    }
    TimerForm form;
    form.Load();
    for (auto _ : state)
        form.Init();
    form.Unload();
    state.SetComplexityN(state.range(0));
    ResetModelState();
}
BENCHMARK(BM_TimersWindowFill)->Arg(20)->Arg(200)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}

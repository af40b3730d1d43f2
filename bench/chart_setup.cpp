// The chart setup dialog on a chart of 100,000 records by day buckets: an appearance change
// (drawing only), a change of the argument field (from the filling stage on) and opening the
// dialog with its one full run, against the engine's full run alone in the same run.
#include "bench_chart_world.h"
#include "grids/chart_data.h"
#include "windows/grids/chart_setup_form.h"
#include "startup/message_box.h"
#include "widget_bench_main.h"

#include <benchmark/benchmark.h>

namespace {

using namespace chart_world;

ChartSetupForm& OpenDialog()
{
    Data();
    UseRecords(100000);
    // The date question of the argument list answers No.
    MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return kMsgNo; };
    ChartSetupForm& d = ChartSetup();
    d.Init(DayChart());
    return d;
}

// The peer: the engine's full run of the same chart, no window.
void BM_EngineFullRun(benchmark::State& state)
{
    FullChartRuns(state);
}
BENCHMARK(BM_EngineFullRun)->Unit(benchmark::kMillisecond);

void BM_SetupOpen(benchmark::State& state)
{
    OpenDialog();
    for (auto _ : state) {
        ChartSetup().Init(DayChart());
        benchmark::DoNotOptimize(ChartSetup().PreviewState.OutCount);
    }
}
BENCHMARK(BM_SetupOpen)->Unit(benchmark::kMillisecond);

void BM_SetupAppearanceChange(benchmark::State& state)
{
    ChartSetupForm& d = OpenDialog();
    int k = 0;
    for (auto _ : state)
        d.cdCheck[9]->SetValue(++k % 2);
}
BENCHMARK(BM_SetupAppearanceChange)->Unit(benchmark::kMillisecond);

void BM_SetupArgumentChange(benchmark::State& state)
{
    ChartSetupForm& d = OpenDialog();
    // Between the date field and the amount as argument; no date question while it runs.
    d.Filling = false;
    int k = 0;
    for (auto _ : state) {
        d.cdArgCombo->SetListIndex(++k % 2);
        benchmark::DoNotOptimize(d.PreviewState.OutCount);
    }
}
BENCHMARK(BM_SetupArgumentChange)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { DiscardChartSetup(); });
}

// The progress line as long loops call it once per record: calls inside the quiet time and
// inside the throttle time must cost next to nothing, since they touch no window.
#include "windows/dialogs/progress_line.h"

#include <benchmark/benchmark.h>

namespace {

// Every call falls inside the first half second: nothing is shown.
void BM_ProgressQuietCalls(benchmark::State& state)
{
    ResetProgressLine();
    ResetProgressView();
    double now = 0;
    ProgressViewHooks().Clock = [&now] { return now; };
    QString percent = QStringLiteral("10");
    const QString text = QStringLiteral("Importing");
    ShowProgress(percent, text, false);
    for (auto _ : state) {
        ShowProgress(percent, text, false);
        now += 1e-9;
    }
    ShowProgress(QStringLiteral("200"), QString());
}

// The line is up and locked; every call falls inside the half second after the last update.
void BM_ProgressThrottledCalls(benchmark::State& state)
{
    ResetProgressLine();
    ResetProgressView();
    double now = 0;
    int updates = 0;
    ProgressView& v = ProgressViewHooks();
    v.Clock = [&now] { return now; };
    v.UpdatePanel = [&updates](double, const QString&) { ++updates; };
    QString percent = QStringLiteral("10");
    const QString text = QStringLiteral("Importing");
    ShowProgress(percent, text, true);
    now = 0.2;
    for (auto _ : state) {
        ShowProgress(percent, text, false);
        now += 1e-9;
    }
    ShowProgress(QStringLiteral("200"), QString());
    state.counters["updates"] = updates;
}

// One accepted update every call: the cost of building the line and reaching the view.
void BM_ProgressAcceptedUpdates(benchmark::State& state)
{
    ResetProgressLine();
    ResetProgressView();
    double now = 0;
    ProgressView& v = ProgressViewHooks();
    v.Clock = [&now] { return now; };
    v.UpdatePanel = [](double, const QString& line) { benchmark::DoNotOptimize(line.size()); };
    QString percent = QStringLiteral("10");
    const QString text = QStringLiteral("Importing");
    ShowProgress(percent, text, true);
    for (auto _ : state) {
        now += 0.6;
        percent = QStringLiteral("42");
        ShowProgress(percent, text, false);
    }
    ShowProgress(QStringLiteral("200"), QString());
}

}  // namespace

BENCHMARK(BM_ProgressQuietCalls);
BENCHMARK(BM_ProgressThrottledCalls);
BENCHMARK(BM_ProgressAcceptedUpdates);
BENCHMARK_MAIN();

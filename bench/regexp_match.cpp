// The regular expression of the "regexp" action on long texts: a match found at the end, a
// pattern that fails, and a runaway pattern stopped by the match limit (the time to the error);
// and the script loop's walk over every match of a long text.
#include "platform/vb/vb_error.h"
#include "startup/text_services.h"

#include <benchmark/benchmark.h>

namespace {

QString Words(int64_t n)
{
    QString s;
    s.reserve(qsizetype(n) + 16);
    while (s.size() < n)
        s += QStringLiteral("order line ");
    return s + QStringLiteral("total 1234");
}

void BM_MatchAtTheEnd(benchmark::State& state)
{
    const QString text = Words(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(RegExpMatch(text, QStringLiteral("total (\\d+)")));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_NoMatch(benchmark::State& state)
{
    const QString text = Words(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(RegExpMatch(text, QStringLiteral("(\\w+)\\s+missing$")));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_RunawayStopsAtTheLimit(benchmark::State& state)
{
    const QString text = QString(qsizetype(state.range(0)), QLatin1Char('a')) + QLatin1Char('!');
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(RegExpMatch(text, QStringLiteral("^(a+)+$")));
        } catch (const vb::VbError&) {
        }
    }
}

void BM_EveryMatch(benchmark::State& state)
{
    const QString text = Words(state.range(0));
    int64_t matches = 0;
    for (auto _ : state)
        ForEachRegExpMatch(text, QStringLiteral("(\\w+) "), [&matches](const QStringList& groups) {
            matches += groups.size();
            return true;
        });
    benchmark::DoNotOptimize(matches);
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

}  // namespace

BENCHMARK(BM_MatchAtTheEnd)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_NoMatch)->Arg(1 << 10)->Arg(1 << 16);
BENCHMARK(BM_EveryMatch)->Arg(1 << 10)->Arg(1 << 20);
BENCHMARK(BM_RunawayStopsAtTheLimit)->Arg(30)->Arg(1000);
BENCHMARK_MAIN();

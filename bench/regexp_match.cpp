// The regular expression of the "regexp" action on long texts: a match found at the end and
// a pattern that fails; and the script loop's walk over every match of a long text. (That a
// runaway pattern stops at the match limit is a test's: its time is the limit's.)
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
BENCHMARK_MAIN();

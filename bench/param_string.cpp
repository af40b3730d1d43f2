// GetPar runs on nearly every path: its cost must stay one search, linear in the string.
#include "common/message_hook.h"
#include "common/param_string.h"

#include <benchmark/benchmark.h>

namespace {

QString MakeCurrent(int pairs)
{
    QString s;
    for (int i = 0; i < pairs; ++i)
        SetPar(s, QStringLiteral("key_%1").arg(i), QStringLiteral("value %1").arg(i * 7));
    return s;
}

QString MakeOlder(int pairs)
{
    return FlattenPars(MakeCurrent(pairs));
}

// The name looked up sits in the last pair, the worst case for a search from the start.
QString LastName(int pairs)
{
    return QStringLiteral("key_%1").arg(pairs - 1);
}

void BM_GetParCurrent(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString s = MakeCurrent(n);
    const QString name = LastName(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetPar(s, name));
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}

void BM_GetParOlder(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString s = MakeOlder(n);
    // Two names in turn, so that the one-entry cache never answers.
    const QString a = LastName(n), b = QStringLiteral("key_%1").arg(n / 2);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetPar(s, flip ? a : b));
        flip = !flip;
    }
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}

void BM_GetParOlderCached(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString s = MakeOlder(n);
    const QString name = LastName(n);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetPar(s, name));
}

void BM_GetParLongCurrent(benchmark::State& state)
{
    const int n = int(state.range(0));
    QString s = MakeCurrent(n);
    SetPar(s, QStringLiteral("number"), QStringLiteral("12345"));
    for (auto _ : state)
        benchmark::DoNotOptimize(GetParLong(s, QStringLiteral("number")));
}

void BM_GetParLongOlder(benchmark::State& state)
{
    const int n = int(state.range(0));
    QString cur = MakeCurrent(n);
    SetPar(cur, QStringLiteral("number"), QStringLiteral("12345"));
    const QString s = FlattenPars(cur);
    const QString other = LastName(n);
    bool flip = false;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetParLong(s, flip ? other : QStringLiteral("number")));
        flip = !flip;
    }
}

void BM_SetParCurrent(benchmark::State& state)
{
    const int n = int(state.range(0));
    QString s = MakeCurrent(n);
    const QString name = LastName(n);
    int i = 0;
    for (auto _ : state) {
        SetPar(s, name, (++i & 1) ? QStringLiteral("a") : QStringLiteral("b"));
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}

void BM_SetParOlder(benchmark::State& state)
{
    const int n = int(state.range(0));
    const QString older = MakeOlder(n);
    const QString name = LastName(n);
    for (auto _ : state) {
        QString s = older;  // shared copy: SetPar rebuilds it in the current form
        SetPar(s, name, QStringLiteral("x"));
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(state.iterations() * older.size() * 2);
}

// SetPar never shows a message here; the hook only keeps the benchmark quiet if it did.
const bool kQuiet = (SetMessageHook([](const QString&, int) { return 1; }), true);

}  // namespace

BENCHMARK(BM_GetParCurrent)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_GetParOlder)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_GetParOlderCached)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_GetParLongCurrent)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_GetParLongOlder)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SetParCurrent)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_SetParOlder)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK_MAIN();

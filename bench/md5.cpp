// MD5 against the floor: a plain loop that touches every byte of the same buffer.
#include "common/md5.h"

#include <QCryptographicHash>

#include <benchmark/benchmark.h>

namespace {

QString MakeText(int64_t n)
{
    QString s(qsizetype(n), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = QChar(char16_t(32 + i % 90));
    return s;
}

void BM_MD5String(benchmark::State& state)
{
    const QString text = MakeText(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(MD5String(text));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The digest alone, without turning the text into its ANSI bytes first.
void BM_MD5OfBytes(benchmark::State& state)
{
    const QByteArray bytes = MakeText(state.range(0)).toLatin1();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Md5));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_PlainByteLoop(benchmark::State& state)
{
    // The same characters as bytes, summed with a dependency on every byte.
    const QByteArray bytes = MakeText(state.range(0)).toLatin1();
    for (auto _ : state) {
        uint32_t h = 0;
        for (char c : bytes)
            h = h * 31 + uint8_t(c);
        benchmark::DoNotOptimize(h);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_MD5String)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_MD5OfBytes)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(BM_PlainByteLoop)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK_MAIN();

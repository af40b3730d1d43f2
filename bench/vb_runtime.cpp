/*
 * Times the VB-style text, number, date and file functions one at a time, each called in a loop on
 * fixed input. The text benchmarks share one generator of semicolon-separated fields and run at
 * two lengths, so growth can be read from the byte rate. Only the line-reading benchmark touches
 * the disk, with a temporary file written before its timing starts.
 */
#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <QFile>
#include <QTemporaryDir>

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_file.h"
#include "platform/vb/vb_format.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/vb_text.h"

namespace {

// Text(2) gives "field0;field1;", so every field, the last included, ends in a semicolon.
QString Text(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QStringLiteral("field%1;").arg(i);
    return s;
}

void BM_InStrText(benchmark::State& state)
{
    // The match stands at the very end and differs in case, so the search has to go through the
    // whole text and needs the Text comparison to succeed.
    const QString hay = Text(static_cast<int>(state.range(0))) + "NEEDLE";
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::InStr(1, hay, "needle", vb::CompareMethod::Text));
    // A QString character takes two bytes, hence the doubling.
    state.SetBytesProcessed(state.iterations() * hay.size() * 2);
}
BENCHMARK(BM_InStrText)->Arg(100)->Arg(10000);

void BM_SplitJoin(benchmark::State& state)
{
    const QString s = Text(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Join(vb::Split(s, ";"), ";"));
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}
BENCHMARK(BM_SplitJoin)->Arg(100)->Arg(10000);

void BM_Like(benchmark::State& state)
{
    const QString s = Text(static_cast<int>(state.range(0)));
    // Three stars leave many ways to divide the text, so this exercises backtracking. The pattern
    // does match: both lengths end in a field with a last digit 9.
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Like(s, "field*;*9;*[0-9];"));
    state.SetBytesProcessed(state.iterations() * s.size() * 2);
}
BENCHMARK(BM_Like)->Arg(100)->Arg(10000);

void BM_Val(benchmark::State& state)
{
    const QString s = QStringLiteral("  -12345.678e-2 and more");
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Val(s));
}
BENCHMARK(BM_Val);

void BM_CStr(benchmark::State& state)
{
    double x = 1234.5678;
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::CStr(x));
}
BENCHMARK(BM_CStr);

void BM_FormatNumber(benchmark::State& state)
{
    double x = 1234567.891;
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::Format(x, "#,##0.00;(#,##0.00)"));
}
BENCHMARK(BM_FormatNumber);

void BM_FormatDate(benchmark::State& state)
{
    // The date is the whole part and the time the fraction, so their sum is one moment, 14:07:09
    // on 5 March 2024.
    const double d = vb::DateSerial(2024, 3, 5) + vb::TimeSerial(14, 7, 9);
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::FormatDate(d, "dddd, mmmm d, yyyy hh:nn:ss"));
}
BENCHMARK(BM_FormatDate);

void BM_CDate(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(vb::CDate("2024-03-05 14:07:09"));
}
BENCHMARK(BM_CDate);

// Reading a text file of 100,000 lines of about 60 bytes with Line Input.
void BM_LineInput(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("lines.txt");
    {
        // The inner block closes the file, so all lines are on disk before the size is taken.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        for (int i = 0; i < 100000; ++i)
            f.write("some text of a line, with a number " + QByteArray::number(i) + " and more\r\n");
    }
    const qint64 size = QFile(path).size();
    for (auto _ : state) {
        // File number 1 is opened and closed in every iteration, which starts each reading at the
        // first line.
        vb::Open(path, vb::OpenMode::Input, 1);
        qint64 n = 0;
        while (!vb::Eof(1))
            n += vb::LineInput(1).size();
        vb::Close(1);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_LineInput)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

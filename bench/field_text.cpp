// Field texts as a grid asks for them: row after row of one folder.
#include "data/field_text.h"
#include "engine/record_fields.h"
#include "engine/model_types.h"
#include "engine/record_cache.h"

#include <benchmark/benchmark.h>

namespace {

void SetUpFolder(int count)
{
    ResetModelState();
    ResetFieldTextState();
    RootData& root = Model().RootNow;
    root.ID = 4;
    root.RecordIDs.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        root.RecordIDs[static_cast<size_t>(i)] = 1000 + i;
    root.RecordCount = count;
    Model().DatabaseNow.FormCount = 1;
    FormDef& form = Model().Forms[0];
    form.ID = 7;
    ElementDef date;
    date.ID = 1;
    date.Kind = 2;
    date.ValueType = 3;
    form.Elements = {date};
    form.ElementCount = 1;
}

// The position of record after record of a folder of range(0) records; the i-th asked is
// the folder's record at place(i, count). The round count stays below count, so that a long
// run keeps asking for records of the folder.
template <class Place>
void TimePositions(benchmark::State& state, Place place)
{
    const int count = static_cast<int>(state.range(0));
    SetUpFolder(count);
    RecordData r;
    r.RootID = 4;
    int i = 0;
    for (auto _ : state) {
        r.ID = 1000 + place(i, count);
        benchmark::DoNotOptimize(GetRecordPosition(r));
        i = (i + 1) % count;
    }
}

void BM_PositionInOrder(benchmark::State& state)
{
    TimePositions(state, [](int i, int) { return i; });
}
BENCHMARK(BM_PositionInOrder)->Arg(100000);

void BM_PositionScattered(benchmark::State& state)
{
    TimePositions(state, [](int i, int count) { return (i * 7919) % count; });
}
BENCHMARK(BM_PositionScattered)->Arg(100000);

void BM_DateFieldDisplayAndValue(benchmark::State& state)
{
    SetUpFolder(1);
    RecordData r;
    r.ID = 1000;
    r.FormID = 7;
    r.RootID = 4;
    PutFieldData(r, 1, QStringLiteral("2024-02-29"), -1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetFieldText(r, 1, false, false, QString()));
        benchmark::DoNotOptimize(GetFieldText(r, 1, true, false, QString()));
    }
}
BENCHMARK(BM_DateFieldDisplayAndValue);

// The same reads through a handle into the record cache, as a shown record is read.
void BM_DateFieldOfCachedRecord(benchmark::State& state)
{
    SetUpFolder(1);
    ResetRecordCache();
    RecordData r;
    r.ID = 1000;
    r.FormID = 7;
    r.RootID = 4;
    PutFieldData(r, 1, QStringLiteral("2024-02-29"), -1);
    RecordCacheGet(r, SplashHost());
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetFieldText(r, 1, false, false, QString()));
        benchmark::DoNotOptimize(GetFieldText(r, 1, true, false, QString()));
    }
    RecordCacheRelease(r, false, true);
}
BENCHMARK(BM_DateFieldOfCachedRecord);

// A system field read of a cached record: the folder's name and the record's position.
void BM_FolderNameAndPosition(benchmark::State& state)
{
    SetUpFolder(1000);
    Model().RootNow.Name = QStringLiteral("Letters");
    ResetRecordCache();
    RecordData r;
    r.ID = 1500;
    r.FormID = 7;
    r.RootID = 4;
    RecordCacheGet(r, SplashHost());
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetFieldText(r, kFieldFolder, false, false, QString()));
        benchmark::DoNotOptimize(GetFieldText(r, kFieldPosition, false, false, QString()));
    }
    RecordCacheRelease(r, false, true);
}
BENCHMARK(BM_FolderNameAndPosition);

}  // namespace

BENCHMARK_MAIN();

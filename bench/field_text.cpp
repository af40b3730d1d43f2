// Field texts as a grid asks for them: row after row of one folder.
#include "data/field_text.h"
#include "engine/records/record_fields.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "engine/model/element_kinds.h"
#include "engine/users/users_login.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>
#include <vector>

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
BENCHMARK(BM_PositionInOrder)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);

void BM_PositionScattered(benchmark::State& state)
{
    TimePositions(state, [](int i, int count) { return static_cast<int>((int64_t(i) * 7919) % count); });
}
BENCHMARK(BM_PositionScattered)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);

// The peer: the same scattered records found by a plain scan of the folder's list.
void BM_PositionScatteredByScan(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    SetUpFolder(count);
    const std::vector<int32_t>& ids = Model().RootNow.RecordIDs;
    int i = 0;
    for (auto _ : state) {
        const int32_t id = 1000 + static_cast<int32_t>((int64_t(i) * 7919) % count);
        benchmark::DoNotOptimize(std::find(ids.begin(), ids.end(), id) - ids.begin() + 1);
        i = (i + 1) % count;
    }
}
BENCHMARK(BM_PositionScatteredByScan)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000);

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

// A grid's reads: row after row of a folder of 1000 records, one column a run. The form has
// the fields after 24 labels, as drawn forms have them.
constexpr int kGridRows = 1000;
enum GridField : int32_t { kGridText = 101, kGridNumber, kGridDate, kGridFile };

struct GridColumn {
    const char* Name;
    int32_t Field;
    bool NoFormat;  // number columns are read without the format string
    // The peer: the same text taken straight from the record or the model.
    QString (*Direct)(RecordData& record, int row);
};

const GridColumn kGridColumns[] = {
    {"text", kGridText, false, [](RecordData& r, int) { return zqGetData(r, kGridText); }},
    {"number", kGridNumber, true, [](RecordData& r, int) { return zqGetData(r, kGridNumber); }},
    {"date", kGridDate, false, [](RecordData& r, int) { return zqGetData(r, kGridDate); }},
    {"function file", kGridFile, false, [](RecordData& r, int) { return zqGetData(r, kGridFile); }},
    {"record id", kFieldRecordId, false, [](RecordData& r, int) { return QString::number(r.ID); }},
    {"folder name", kFieldFolder, false, [](RecordData&, int) { return Model().RootNow.Name; }},
    {"position", kFieldPosition, false, [](RecordData&, int row) { return QString::number(row + 1); }},
    {"created by", kFieldCreatedBy, false,
     [](RecordData& r, int) {
         const int16_t i = FindUserIndex(GetFieldDataLong(r, kFieldCreatedBy));
         return i < 0 ? QString() : Model().Users[static_cast<size_t>(i)].Login;
     }},
};
constexpr int kGridColumnCount = static_cast<int>(std::size(kGridColumns));

std::vector<RecordData> SetUpGrid()
{
    SetUpFolder(kGridRows);
    Model().RootNow.Name = QStringLiteral("Letters");
    UserDef user;
    user.ID = 31;
    user.Login = QStringLiteral("tester");
    Model().Users = {user};
    Model().UserCount = 1;
    FormDef& form = Model().Forms[0];
    form.Elements.clear();
    for (int32_t i = 1; i <= 24; ++i) {
        ElementDef label;
        label.ID = i;
        label.Kind = kElementLabel;
        form.Elements.push_back(label);
    }
    const auto add = [&form](int32_t id, int16_t kind, int16_t valueType, const QString& params,
                             const QString& format) {
        ElementDef el;
        el.ID = id;
        el.Kind = kind;
        el.ValueType = valueType;
        el.Params = params;
        el.ValueFormat = format;
        form.Elements.push_back(el);
    };
    add(kGridText, kElementText, kTextPlain, QString(), QString());
    add(kGridNumber, kElementText, kTextNumber, QString(), QStringLiteral("main:0.00"));
    add(kGridDate, kElementText, kTextDate, QString(), QString());
    add(kGridFile, kElementButtonField, 0, QStringLiteral("doing=7"), QString());
    form.ElementCount = static_cast<int16_t>(form.Elements.size());
    std::vector<RecordData> rows(kGridRows);
    for (int i = 0; i < kGridRows; ++i) {
        RecordData& r = rows[static_cast<size_t>(i)];
        r.ID = 1000 + i;
        r.FormID = 7;
        r.RootID = 4;
        PutFieldData(r, kFieldCreatedBy, QStringLiteral("31"), -1);
        PutFieldData(r, kFieldCreated, QStringLiteral("2024-03-01 10:00:00"), -1);
        PutFieldData(r, kGridText, QStringLiteral("Smith %1").arg(i), -1);
        PutFieldData(r, kGridNumber, QString::number(i * 1.25), -1);
        PutFieldData(r, kGridDate, QStringLiteral("2024-02-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), -1);
        PutFieldData(r, kGridFile, QStringLiteral("scan %1.pdf").arg(i), -1);
    }
    return rows;
}

// One cell a round: the column's field of the next row, as the grid asks for it.
void BM_GridFieldText(benchmark::State& state)
{
    const GridColumn& column = kGridColumns[state.range(0)];
    std::vector<RecordData> rows = SetUpGrid();
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            GetFieldText(rows[static_cast<size_t>(row)], column.Field, false, column.NoFormat, QString()));
        row = (row + 1) % kGridRows;
    }
    state.SetLabel(column.Name);
}
BENCHMARK(BM_GridFieldText)->DenseRange(0, kGridColumnCount - 1);

// The peer: the same cells taken straight from the stored value or the model.
void BM_GridDirectRead(benchmark::State& state)
{
    const GridColumn& column = kGridColumns[state.range(0)];
    std::vector<RecordData> rows = SetUpGrid();
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(column.Direct(rows[static_cast<size_t>(row)], row));
        row = (row + 1) % kGridRows;
    }
    state.SetLabel(column.Name);
}
BENCHMARK(BM_GridDirectRead)->DenseRange(0, kGridColumnCount - 1);

}  // namespace

BENCHMARK_MAIN();

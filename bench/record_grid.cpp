// A folder of 100,000 records of 20 fields in a record grid under a 10-column table style
// with two colour rules, grouped by one field and not grouped, against the same grid
// showing 1,000 records: the fill with the first painted page, paging through 1,000 pages,
// and refreshing one record's row after a field change. Also the memory of unfilled rows.
// The grouped first fill against a plain SQLite walk over the same bodies in one loop
// (ratio_to_floor; the goal is under 50 ms at 100,000 records, the peer took 30-33 ms).
#include "bench_floor.h"

#include "engine/records/record_fields.h"
#include "engine/model/rule_sets.h"
#include "engine/model/element_id_maps.h"
#include "engine/records/record_element.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_value_memo.h"
#include "grids/grid_cells.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "platform/storage/storage_internal.h"
#include "platform/storage/storage_library.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "data/element_prep.h"
#include "startup/globals.h"
#include "common/param_string.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

#include <malloc.h>
#include <memory>

namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 20;
constexpr int32_t kForm = 1;
constexpr int32_t kGroupField = 2;  // 100 runs of 1,000 records
constexpr int32_t kNumberField = 3;
constexpr int32_t kChangedField = 5;

class GridWindow : public ui::Window {
public:
    GridWindow() : ui::Window("BenchWindow")
    {
        Move(0, 0, 12000, 9000);
        G.Move(0, 0, 11800, 8000);
    }
    ui::Grid G{this, "MainGrid"};
};

// Columns of the style's own width, or (wide) of 160 pixels, where every value fits whole.
QString StyleText(bool grouped, bool wide = false)
{
    QString style;
    InitTableStyle(style, kForm, 0, kTableStyleOfForm, QStringLiteral("Bench"));
    SetPar(style, QStringLiteral("ts_col_n"), QStringLiteral("10"));
    for (int i = 0; i < 10; ++i) {
        const int32_t id = i == 0 ? -3 : i;
        SetPar(style, ColumnKey("ts_col_id", i), QString::number(id));
        SetTableColumnPars(style, id);
        if (wide)
            SetPar(style, ColumnKey("ts_col_width", id), QStringLiteral("2400"));
    }
    // Two colour rules on the number column: above 900, above 100 (a constant is marked "1").
    const char* values[] = {"1900", "1100"};
    SetPar(style, QStringLiteral("cr_3_n"), QStringLiteral("2"));
    for (int r = 0; r < 2; ++r) {
        RuleSet list;
        list.ID = -1;
        list.FormID = kForm;
        list.Count = 2;
        list.Conditions.resize(3);
        list.Conditions[1].FieldID = kNumberField;
        list.Conditions[1].Operator = 1;
        list.Conditions[1].Value = QString::fromLatin1(values[r]);
        SetPar(style, QStringLiteral("cr_3_rule%1").arg(r), ConditionsToString(list));
        SetPar(style, QStringLiteral("cr_3_cola%1").arg(r), QString::number(r == 0 ? 0x9090FF : 0x90FFFF));
        SetPar(style, QStringLiteral("cr_3_colb%1").arg(r), QStringLiteral("0"));
    }
    if (grouped)
        SetPar(style, QStringLiteral("ts_group_id0"), QString::number(kGroupField));
    return style;
}

struct Fixture {
    QTemporaryDir dir;
    std::vector<int32_t> ids;
    std::unique_ptr<GridWindow> window;

    explicit Fixture(int records)
    {
        ResetStorageLibrary();
        ResetElementIdMaps();
        ResetModelState();
        ffCreate(dir.filePath(QStringLiteral("bench.zym")));
        Globals().NoDatabase = false;
        StorageBatch batch;
        for (int32_t want = 1; want <= 5; ++want) {
            int32_t id = 0;
            CreateEl(id, want >= 3 ? kRootTag : kHeadTag);
        }
        for (int32_t id = 3; id <= 5; ++id) {
            RootData root;
            root.ID = id;
            root.ParentID = id == 3 ? -2 : 3;
            root.Name = QStringLiteral("Fixed %1").arg(id);
            SaveRootEl(id, root, true);
        }
        ids.reserve(size_t(records));
        for (int i = 0; i < records; ++i) {
            int32_t id = 0;
            CreateEl(id, kRecordTag);
            RecordData r;
            r.ID = id;
            r.RootID = 4;
            r.FormID = kForm;
            for (int f = 1; f <= kFields; ++f) {
                QString v = QStringLiteral("value %1 of field %2").arg(i).arg(f);
                if (f == kGroupField)
                    v = QStringLiteral("group %1").arg(i / 1000, 3, 10, QLatin1Char('0'));
                if (f == kNumberField)
                    v = QString::number(i % 2000);
                PutFieldData(r, f, v, -1);
            }
            ffUpdateElBegin();
            ffOut4(kRecordTag);
            SerializeRecord(false, r, 0);
            ffUpdateElEnd(id);
            ids.push_back(id);
        }
        batch.Commit();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = kForm;
        form.TitleFieldID = 1;
        for (int f = 1; f <= kFields; ++f) {
            ElementDef e;
            e.ID = f;
            e.Kind = 2;
            e.Name = QStringLiteral("Field %1").arg(f);
            if (f == kNumberField)
                SetPar(e.Params, QStringLiteral("ttype"), QStringLiteral("5"));
            form.Elements.push_back(e);
        }
        form.ElementCount = int16_t(form.Elements.size());
        PrepareAllElements();
        window = std::make_unique<GridWindow>();
        window->Load();
        window->Show();
        QApplication::processEvents();
    }
    ~Fixture() { ffClose(); }
};

std::unique_ptr<Fixture> g_fixture;

// A database of at least the records asked for: 100,000, or more for the benchmarks of
// bigger folders (the database is then made again, once).
Fixture& Data(int records = kRecords)
{
    if (!g_fixture || int(g_fixture->ids.size()) < records) {
        g_fixture.reset();
        g_fixture = std::make_unique<Fixture>(std::max(records, kRecords));
    }
    return *g_fixture;
}

void Paint(ui::Grid& g)
{
    g.View()->viewport()->repaint();
}

void Fill(ui::Grid& g, int n)
{
    FillGridAllGroups(g, Data(n).ids, n, true);
    Paint(g);
}

// Before a grouped fill that is to be the first of its records: nothing kept of earlier reads.
void ForgetEarlierReads(benchmark::State& state)
{
    state.PauseTiming();
    ResetStoredValueMemo();
    state.ResumeTiming();
}

// (a) The fill of n records and the first page painted; grouped, the first fill of those
// records (first) or a fill of records filled before (a user coming back to the folder).
void BM_FillAndFirstPage(benchmark::State& state)
{
    Fixture& d = Data(int(state.range(0)));
    ui::Grid& g = d.window->G;
    tsSet(g, StyleText(state.range(1) != 0));
    const bool first = state.range(2) != 0;
    if (!first)
        Fill(g, int(state.range(0)));
    for (auto _ : state) {
        if (first)
            ForgetEarlierReads(state);
        Fill(g, int(state.range(0)));
    }
    state.counters["rows"] = g.RowCount();
}
BENCHMARK(BM_FillAndFirstPage)
    ->ArgNames({"records", "grouped", "first"})
    ->Args({1000, 0, 0})
    ->Args({100000, 0, 0})
    ->Args({1000, 1, 1})
    ->Args({10000, 1, 1})
    ->Args({100000, 1, 1})
    ->Args({1000, 1, 0})
    ->Args({10000, 1, 0})
    ->Args({100000, 1, 0})
    ->Unit(benchmark::kMillisecond);

// The peer of the grouped fill: the same stored bodies read through plain SQLite on the
// program's own connection, each grouping value found in its body and counted among the
// distinct ones: what any fill that reads the bodies must do at least.
size_t GroupingValuesPlainSqlite(const std::vector<int32_t>& ids, int n)
{
    sqlite3* db = storage::OpenDatabase();
    std::unordered_set<std::string_view> values;
    std::deque<std::string> kept;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, body FROM zym_elements WHERE id BETWEEN ?1 AND ?2 ORDER BY id", -1,
                       &st, nullptr);
    sqlite3_bind_int64(st, 1, ids.front());
    sqlite3_bind_int64(st, 2, ids[size_t(n) - 1]);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, 1));
        const int size = sqlite3_column_bytes(st, 1);
        // Tag, ID, form, folder, count; the field IDs, the end offsets, the values.
        if (size < 18)
            continue;
        int16_t count = 0;
        std::memcpy(&count, p + 16, 2);
        const char* fieldIds = p + 18;
        const char* ends = fieldIds + count * 4;
        for (int i = 0; i < count; ++i) {
            int32_t field = 0;
            std::memcpy(&field, fieldIds + i * 4, 4);
            if (field != kGroupField)
                continue;
            int32_t start = 0, end = 0;
            if (i > 0)
                std::memcpy(&start, ends + (i - 1) * 4, 4);
            std::memcpy(&end, ends + i * 4, 4);
            const std::string_view v(p + 18 + count * 8 + start, size_t(end - start));
            if (values.find(v) == values.end())
                values.insert(kept.emplace_back(v));
            break;
        }
    }
    sqlite3_finalize(st);
    return values.size();
}

void BM_GroupingValuesPlainSqlite(benchmark::State& state)
{
    Fixture& d = Data(int(state.range(0)));
    size_t distinct = 0;
    for (auto _ : state)
        distinct = GroupingValuesPlainSqlite(d.ids, int(state.range(0)));
    state.counters["values"] = double(distinct);
}

// The grouped first fill and its peer in one loop: goal under 50 ms at 100,000 records
// (work_us), ratio_to_floor against the plain walk over the same bodies.
void BM_GroupedFirstFillAgainstPlainSqlite(benchmark::State& state)
{
    const int n = int(state.range(0));
    Fixture& d = Data(n);
    ui::Grid& g = d.window->G;
    tsSet(g, StyleText(true));
    benchfloor::Pair pair;
    for (auto _ : state) {
        ResetStoredValueMemo();
        pair.Round(
            state, [&] { Fill(g, n); },
            [&] { benchmark::DoNotOptimize(GroupingValuesPlainSqlite(d.ids, n)); });
    }
    pair.Report(state, 50.0 / 31.5);
    state.counters["goal_ms"] = 50.0;
}
BENCHMARK(BM_GroupedFirstFillAgainstPlainSqlite)
    ->ArgNames({"records"})
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_GroupingValuesPlainSqlite)
    ->ArgNames({"records"})
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// (d) The first page of a folder of which 9 records in 10 are not there for the user (here:
// no such record), so that most rows are hidden as they come into view; its peer is the
// first page of the same number of records that all show.
void BM_FirstPageMostlyHidden(benchmark::State& state)
{
    Fixture& d = Data();
    ui::Grid& g = d.window->G;
    tsSet(g, StyleText(false));
    const int n = int(state.range(0));
    const bool hidden = state.range(1) != 0;
    std::vector<int32_t> ids(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const int32_t shown = d.ids[size_t(hidden ? i / 10 : i) % d.ids.size()];
        ids[size_t(i)] = !hidden || i % 10 == 0 ? shown : 2000000000 + i;
    }
    for (auto _ : state) {
        FillGridAllGroups(g, ids, n, true);
        Paint(g);
    }
    state.counters["shown_rows"] = g.View()->model()->rowCount();
}
BENCHMARK(BM_FirstPageMostlyHidden)
    ->ArgNames({"records", "hidden"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// (e) A grouped fill of a folder of 1,000,000 records (a database of its own, made once).
void BM_FillAndFirstPageMillion(benchmark::State& state)
{
    constexpr int kMillion = 1000000;
    Fixture& d = Data(kMillion);
    ui::Grid& g = d.window->G;
    tsSet(g, StyleText(state.range(0) != 0));
    const bool first = state.range(1) != 0;
    if (!first)
        Fill(g, kMillion);
    for (auto _ : state) {
        if (first)
            ForgetEarlierReads(state);
        Fill(g, kMillion);
    }
    state.counters["rows"] = g.RowCount();
}
BENCHMARK(BM_FillAndFirstPageMillion)
    ->ArgNames({"grouped", "first"})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupingValuesPlainSqlite)->ArgNames({"records"})->Arg(1000000)->Unit(benchmark::kMillisecond);

// (b) Paging through 1,000 pages of a freshly filled grid: each page filled, and painted
// when asked (painting is Qt's; filling is the grid's own cost); in wide columns, the cells'
// texts are drawn whole instead of cut.
void BM_Paging1000Pages(benchmark::State& state)
{
    Fixture& d = Data();
    ui::Grid& g = d.window->G;
    tsSet(g, StyleText(state.range(1) != 0, state.range(3) != 0));
    const int n = int(state.range(0));
    const bool paint = state.range(2) != 0;
    int64_t pagesFilled = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(g, n);
        const int page = g.BottomVisiblePosition() - g.TopVisiblePosition() + 1;
        state.ResumeTiming();
        for (int p = 0; p < 1000; ++p) {
            const int top = (1 + p * page) % std::max(1, g.PositionCount());
            g.SetTopVisiblePosition(std::max(1, top));
            FillVisibleGridRows(g, false);
            if (paint)
                Paint(g);
        }
        pagesFilled += std::min(1000, n / std::max(1, page));
    }
    state.counters["fresh_pages"] = benchmark::Counter(double(pagesFilled) / double(state.iterations()));
}
BENCHMARK(BM_Paging1000Pages)
    ->ArgNames({"records", "grouped", "painted", "wide"})
    ->Args({1000, 0, 0, 0})
    ->Args({100000, 0, 0, 0})
    ->Args({100000, 1, 0, 0})
    ->Args({1000, 0, 1, 0})
    ->Args({100000, 0, 1, 0})
    ->Args({1000, 0, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// (c) One field of one record on view changed: its row refreshed.
void BM_RefreshOneRow(benchmark::State& state)
{
    Fixture& d = Data();
    ui::Grid& g = d.window->G;
    tsSet(g, StyleText(state.range(1) != 0));
    const int n = int(state.range(0));
    Fill(g, n);
    RecordData r;
    neLoadZqRec(d.ids[size_t(n / 2)], r, false, false);
    g.SetTopVisiblePosition(g.PositionOfIndex(FindGridRowByRecordId(g, r.ID)));
    FillVisibleGridRows(g, false);
    // Looking a row up the first time builds the grid's index of record IDs.
    FindGridRowByRecordId(g, d.ids[0]);
    int k = 0;
    for (auto _ : state) {
        PutFieldData(r, kChangedField, QString::number(++k), -2);
        benchmark::DoNotOptimize(UpdateGridRowsOfRecord(g, r, kChangedField));
        // The row's pending repaint.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RefreshOneRow)
    ->ArgNames({"records", "grouped"})
    ->Args({1000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMicrosecond);

// Bytes in use on the heap.
double HeapBytes()
{
    return double(mallinfo2().uordblks);
}

// The memory that 100,000 unfilled rows take in a grid of its own.
void BM_UnfilledRowsMemory(benchmark::State& state)
{
    Fixture& d = Data();
    double mb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<GridWindow>();
        w->Load();
        tsSet(w->G, StyleText(false));
        const double before = HeapBytes();
        state.ResumeTiming();
        FillGridAllGroups(w->G, d.ids, kRecords, false);
        state.PauseTiming();
        mb = (HeapBytes() - before) / (1024.0 * 1024.0);
        w->Unload();
        state.ResumeTiming();
    }
    state.counters["MB"] = mb;
}
BENCHMARK(BM_UnfilledRowsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();  // its window goes before the application
    return 0;
}

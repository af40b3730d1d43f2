// 100,000 records of 20 fields in 10 folders, against SQLite in the same run on a plain table
// holding the same values: a selection with three plain conditions through the storage
// library's query against the equivalent SELECT, and sorting all records by a text field
// and by a date field against ORDER BY; and a saved query run into a filled result grid
// against the bare selection with the same grid's first page filled. Besides: a selection on
// the computed title and the record ID against its SELECT, and a sort by a time field whose
// values are texts, not times.
//
// The plain table lives in a file of its own beside ours, opened with our connection's
// settings (page size, cache size, journal, locking) and warmed as ours is, so both read
// from the same kind of storage; a copy of it in memory shows what the file costs SQLite.
// Each case also reports its first call after the set-up (first_wall_ms, first_cpu_ms),
// when the caches that fill as records are met are still empty.
#include "bench_login.h"
#include "actions/action_context.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "actions/query_runner.h"
#include "data/library_query.h"
#include "data/record_select.h"
#include "data/record_sorting.h"
#include "engine/model/element_id_maps.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/model/root_element.h"
#include "engine/model/rule_sets.h"
#include "engine/database/serializer.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "platform/storage/storage_internal.h"
#include "platform/storage/storage_library.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "startup/globals.h"
#include "startup/startup_hooks.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>

namespace {

// With 10 folders the record count gives 10,000 records to a folder. The SQL texts below name
// columns f1 to f20 literally, so a change to kFields or to a field ID has to be followed there
// and in the sort strings.
constexpr int kRecords = 100000;
constexpr int kFields = 20;
constexpr int kFolders = 10;
constexpr int32_t kForm = 1;
constexpr int32_t kTextField = 1, kNumberField = 2, kDateField = 3, kWordField = 4, kTimeField = 6;

QString ValueOf(int i, int f)
{
    // The value depends on i and f alone, so both stores can be given the same data, and every run
    // measures the same data. The unsigned product wraps at 32 bits, which is well defined. For i
    // = 0, f = 1 the hash is 40503, and 40503 % 26 = 21 gives "vword 40503".
    const uint32_t h = static_cast<uint32_t>(i) * 2654435761u + static_cast<uint32_t>(f) * 40503u;
    switch (f) {
    case kNumberField:
        return QString::number(h % 1000);
    case kDateField:
        // For i = 0 and field 3 the hash is 121509, which gives 2009-07-02. Days stop at 28, so no
        // month gets a date it does not have, and the zero padding makes text order equal date
        // order, on which ORDER BY f3 relies.
        return QStringLiteral("%1-%2-%3")
            .arg(1950 + h % 70)
            .arg(1 + (h >> 8) % 12, 2, 10, QLatin1Char('0'))
            .arg(1 + (h >> 16) % 28, 2, 10, QLatin1Char('0'));
    default:
        // The time field has no case of its own and lands here, so it holds words. The digits come
        // from the number alone, so a search for "7" matches only there.
        return QStringLiteral("%1word %2").arg(QChar(u'a' + static_cast<char16_t>(h % 26))).arg(h % 100000);
    }
}

int64_t PragmaOf(sqlite3* db, const char* pragma)
{
    storage::Statement s(db, (QByteArray("PRAGMA ") + pragma).constData());
    return s.Step() == SQLITE_ROW ? s.Int(0) : 0;
}

// A connection to a new plain file with the settings our store's connection has.
sqlite3* OpenPlainLikeOurs(const QString& path)
{
    sqlite3* ours = storage::OpenDatabase();
    sqlite3* db = nullptr;
    storage::OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
    // SQLite takes a new page_size only while the file is still empty, so this loop has to run
    // before the first table is created.
    for (const char* pragma : {"page_size", "cache_size", "cache_spill"}) {
        const QByteArray set =
            QByteArray("PRAGMA ") + pragma + " = " + QByteArray::number(PragmaOf(ours, pragma));
        storage::Exec(db, set.constData());
    }
    storage::ConfigureConnection(db);
    storage::KeepCheckpointOnClose(db);
    return db;
}

// Reads every row once through to its last column.
void Warm(sqlite3* db, const char* sql)
{
    storage::Statement s(db, sql);
    // One step is enough for the aggregate queries passed here: SQLite must read the whole table
    // before it can return their single row.
    s.Step();
}

struct Fixture {
    // Declared first, so it is destroyed last: the destructor body has closed both plain
    // connections by the time the directory is removed.
    QTemporaryDir dir;
    std::vector<int32_t> ids;
    std::vector<int32_t> folders;
    sqlite3* plain = nullptr;     // the plain table in a file beside ours
    sqlite3* inMemory = nullptr;  // the same table in memory

    Fixture()
    {
        ResetStorageLibrary();
        ResetElementIdMaps();
        ResetModelState();
        ffCreate(dir.filePath(QStringLiteral("bench.zym")));
        Globals().NoDatabase = false;
        LogInFullAccessUser(1);
        ModelState& m = Model();
        FormDef& form = m.Forms[0];
        form.ID = kForm;
        // With field 1 as the title, a condition on the computed title tests the same text as
        // column f1, which is what the SQL counterpart searches.
        form.TitleFieldID = kTextField;
        for (int f = 1; f <= kFields; ++f) {
            ElementDef e;
            e.ID = f;
            e.Kind = 2;
            // Field 6 is declared as a time although ValueOf fills it with words; the sort over
            // unreadable times needs exactly this mismatch.
            SetPar(e.Params, QStringLiteral("ttype"),
                   f == kNumberField ? QStringLiteral("5")
                   : f == kDateField ? QStringLiteral("3")
                   : f == kTimeField ? QStringLiteral("4")
                                     : QStringLiteral("0"));
            form.Elements.push_back(e);
        }
        form.ElementCount = kFields;
        m.DatabaseNow.FormCount = 1;

        plain = OpenPlainLikeOurs(dir.filePath(QStringLiteral("plain.sqlite")));
        // The result is t(id INTEGER PRIMARY KEY, folder INTEGER, f1 TEXT, f2 REAL, ... f20 TEXT).
        // The id is SQLite's own row key, and no other column has an index, so conditions on the
        // fields are answered by a full scan. REAL makes f2 compare and sort as a number.
        QString create = QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, folder INTEGER");
        for (int f = 1; f <= kFields; ++f)
            create += QStringLiteral(", f%1 %2").arg(f).arg(f == kNumberField ? "REAL" : "TEXT");
        sqlite3_exec(plain, (create + ")").toUtf8().constData(), nullptr, nullptr, nullptr);
        // One transaction holds the 100,000 inserts; without it each insert would be committed on
        // its own and the set-up would take far longer.
        sqlite3_exec(plain, "BEGIN", nullptr, nullptr, nullptr);
        // Parameters 1 and 2 are the ID and the folder, so field f is bound at f + 2, up to ?22
        // for field 20. The bind calls in the record loop must keep the same shift.
        QString insert = QStringLiteral("INSERT INTO t VALUES (?1, ?2");
        for (int f = 1; f <= kFields; ++f)
            insert += QStringLiteral(", ?%1").arg(f + 2);
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(plain, (insert + ")").toUtf8().constData(), -1, &row, nullptr);

        // The batch stays open over the folders, the records and the top folder, and is committed
        // before anything is warmed or measured.
        StorageBatch batch;
        // These five elements take their numbers before the bench's folders and records do. Here
        // want only picks the tag, head for 1 and 2 and root for 3 to 5, and the IDs handed back
        // are not used.
        for (int32_t want = 1; want <= 5; ++want) {
            int32_t id = 0;
            CreateEl(id, want >= 3 ? kRootTag : kHeadTag);
        }
        // Folders get their IDs before the records, which need them as RootID, but are saved after
        // the record loop, when their RecordIDs lists are complete.
        std::vector<RootData> roots(kFolders);
        for (int k = 0; k < kFolders; ++k) {
            int32_t id = 0;
            CreateEl(id, kRootTag);
            roots[static_cast<size_t>(k)].ID = id;
            roots[static_cast<size_t>(k)].ParentID = kTopRootID;
            folders.push_back(id);
        }
        ids.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            int32_t id = 0;
            CreateEl(id, kRecordTag);
            // Records are dealt out in turn: 0, 10, 20 and so on go to the first folder. Records
            // created one after another therefore lie in different folders.
            RootData& root = roots[static_cast<size_t>(i % kFolders)];
            RecordData r;
            r.ID = id;
            r.RootID = root.ID;
            r.FormID = kForm;
            // A statement that has been stepped must be reset before it takes new bindings. Old
            // bindings survive a reset, but all 22 are replaced here.
            sqlite3_reset(row);
            // The plain row takes the element's own ID, so both sides select the same IDs and one
            // ID can serve as the bound in both forms of the title and ID query.
            sqlite3_bind_int(row, 1, id);
            sqlite3_bind_int(row, 2, root.ID);
            for (int f = 1; f <= kFields; ++f) {
                const QString v = ValueOf(i, f);
                PutFieldData(r, f, v, -1);
                const QByteArray utf8 = v.toUtf8();
                // The number is bound as a double so that f2 > 500 compares by value and not as
                // text. The other values need SQLITE_TRANSIENT: utf8 dies at the end of this pass,
                // before sqlite3_step reads the row, so SQLite has to take its own copy.
                if (f == kNumberField)
                    sqlite3_bind_double(row, f + 2, v.toDouble());
                else
                    sqlite3_bind_text(row, f + 2, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_TRANSIENT);
            }
            sqlite3_step(row);
            // The element already exists from CreateEl; its content is written between Begin and
            // End, the tag ahead of the serialized record, and End names the ID it belongs to.
            ffUpdateElBegin();
            ffOut4(kRecordTag);
            SerializeRecord(false, r, 0);
            ffUpdateElEnd(id);
            root.RecordIDs.push_back(id);
            ids.push_back(id);
        }
        sqlite3_finalize(row);
        sqlite3_exec(plain, "COMMIT", nullptr, nullptr, nullptr);
        // Folders and top are linked both ways: each folder has kTopRootID as its parent, and the
        // top lists the folder in SubRootID. The selections start at the top, so a folder added to
        // the bench needs both links.
        RootData top;
        top.ID = kTopRootID;
        top.ParentID = -2;
        for (RootData& root : roots) {
            root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
            SaveRootEl(root.ID, root, true);
            top.SubRootID[static_cast<size_t>(top.SubRootCount++)] = root.ID;
        }
        SaveRootEl(kTopRootID, top, true);
        batch.Commit();

        sqlite3_open(":memory:", &inMemory);
        // The copy is taken after COMMIT, so it holds the full table. A step of -1 copies all
        // pages in one call.
        sqlite3_backup* copy = sqlite3_backup_init(inMemory, "main", plain, "main");
        sqlite3_backup_step(copy, -1);
        sqlite3_backup_finish(copy);
        Warm(storage::OpenDatabase(), "SELECT sum(length(body)) FROM zym_elements");
        Warm(plain, "SELECT sum(length(f20)) FROM t");
    }
    ~Fixture()
    {
        sqlite3_close(inMemory);
        sqlite3_close(plain);
    }
    sqlite3* Plain(bool memory) const { return memory ? inMemory : plain; }
};

// The first call of a case after the set-up, timed on its own.
struct FirstCall {
    // The benchmark library may call a case several times with growing iteration counts. The cases
    // keep this object static, so done survives those calls and later reports repeat the figures
    // of the very first one.
    bool done = false;
    double wallMs = 0, cpuMs = 0;
};

template <typename Work>
void TimeCalls(benchmark::State& state, FirstCall& first, Work work)
{
    for (auto _ : state) {
        // Once the first call has been measured, the remaining iterations run the work without any
        // clock reads of their own.
        if (first.done) {
            work();
            continue;
        }
        const auto wall = std::chrono::steady_clock::now();
        // std::clock counts processor time of the process, so a wall time well above it points to
        // waiting, for instance on the disk.
        const std::clock_t cpu = std::clock();
        work();
        first.cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu) / CLOCKS_PER_SEC;
        first.wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count();
        first.done = true;
    }
    state.counters["first_wall_ms"] = first.wallMs;
    state.counters["first_cpu_ms"] = first.cpuMs;
}

std::unique_ptr<Fixture> g_fixture;
Fixture& Data()
{
    // The cases call this before their timed loop, so the set-up stays out of the figures. A run
    // whose filter picks no case using the data builds nothing.
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// A scratch list of the form: its head entry, then the conditions.
RuleSet ConditionList(const std::vector<RuleCondition>& conditions)
{
    RuleSet s;
    s.ID = -1;
    s.FormID = kForm;
    // Count includes the head entry, and the vector has one entry more than Count: three
    // conditions give Count 4 and five entries, the head at 0, the conditions at 1 to 3 and an
    // empty one at 4.
    s.Count = static_cast<int16_t>(conditions.size() + 1);
    s.Conditions.resize(conditions.size() + 2);
    std::copy(conditions.begin(), conditions.end(), s.Conditions.begin() + 1);
    return s;
}

RuleSet ThreeConditions()
{
    // The operand starts after the leading "1" of the value: "17" looks for 7, and "1500" compares
    // with 500. BM_QueryInSql spells out the same three conditions and has to change along with
    // these.
    return ConditionList({
        {4, kTextField, QString(), QStringLiteral("17"), QString()},      // contains "7"
        {1, kNumberField, QString(), QStringLiteral("1500"), QString()},  // above 500
        {5, kWordField, QString(), QStringLiteral("1b"), QString()},      // starts with "b"
    });
}

int64_t CountRows(sqlite3* db, const char* sql)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    int64_t n = 0;
    // Reading the ID makes SQLite deliver a value for each row, as the library's selection
    // delivers its IDs. A statement that fails to prepare stays null and gives 0 rows, which shows
    // up as found = 0.
    while (sqlite3_step(s) == SQLITE_ROW)
        n += sqlite3_column_int64(s, 0) != 0;
    sqlite3_finalize(s);
    return n;
}

// The selection over every folder, as a query with sub-folders makes it.
void SelectAll(const RuleSet& list, int32_t& count, std::vector<int32_t>& found)
{
    // The selection asks for a current record; an empty one with ID -1 stands in, since none of
    // these conditions refers to one.
    RecordData none;
    none.ID = -1;
    SelectRecords(kTopRootID, true, list, none, QStringList(), count, found, nullptr, true, false, 0);
}

void BM_QueryThroughLibrary(benchmark::State& state)
{
    Data();
    const RuleSet list = ThreeConditions();
    int32_t count = 0;
    static FirstCall first;
    TimeCalls(state, first, [&] {
        // A new vector for each call, so the cost of growing the result is part of what is
        // measured.
        std::vector<int32_t> found;
        SelectAll(list, count, found);
    });
    state.counters["found"] = count;
    // This case is registered first, so in a full run no earlier case has raised Runs.
    state.counters["library"] = LibraryQueryModule().Runs > 0;
}
BENCHMARK(BM_QueryThroughLibrary)->Unit(benchmark::kMillisecond);

void BM_QueryInSql(benchmark::State& state, bool memory)
{
    Fixture& d = Data();
    int64_t n = 0;
    // Both captures run through this function, so the file and memory variants need a FirstCall
    // each; the bool picks it, 0 for the file and 1 for memory.
    static FirstCall first[2];
    TimeCalls(state, first[memory], [&] {
        // lower() makes the text tests ignore case. The found counter should equal that of the
        // library's case; if it does not, the two times compare different work.
        n = CountRows(d.Plain(memory), "SELECT id FROM t WHERE instr(lower(f1), '7') > 0 AND f2 > 500 AND "
                                       "lower(f4) LIKE 'b%'");
    });
    state.counters["found"] = static_cast<double>(n);
}
BENCHMARK_CAPTURE(BM_QueryInSql, file, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryInSql, memory, true)->Unit(benchmark::kMillisecond);

// The title (the text field) contains "7" and the record ID is above the middle one.
RuleSet TitleAndIdConditions()
{
    // Field numbers -2 and -7 address the title and the record ID instead of a form field. If IDs
    // rise in creation order, the bound at index 50,000 leaves 49,999 records for the ID
    // condition.
    return ConditionList({
        {4, -2, QString(), QStringLiteral("17"), QString()},
        {1, -7, QString(), QStringLiteral("1") + QString::number(Data().ids[kRecords / 2]), QString()},
    });
}

void BM_QueryTitleAndIdThroughLibrary(benchmark::State& state)
{
    Data();
    const RuleSet list = TitleAndIdConditions();
    int32_t count = 0;
    static FirstCall first;
    // Earlier cases may already have raised Runs, so its value is noted here and only a rise
    // during this call counts as a library run.
    const int runs = LibraryQueryModule().Runs;
    TimeCalls(state, first, [&] {
        std::vector<int32_t> found;
        SelectAll(list, count, found);
    });
    state.counters["found"] = count;
    state.counters["library"] = LibraryQueryModule().Runs > runs;
}
BENCHMARK(BM_QueryTitleAndIdThroughLibrary)->Unit(benchmark::kMillisecond);

void BM_QueryTitleAndIdInSql(benchmark::State& state, bool memory)
{
    Fixture& d = Data();
    int64_t n = 0;
    static FirstCall first[2];
    // The middle ID is known only after the set-up, so the text is put together at run time. It
    // must outlive the loop, because CountRows gets a pointer into it.
    const QByteArray sql = "SELECT id FROM t WHERE instr(lower(f1), '7') > 0 AND id > " +
                           QByteArray::number(d.ids[kRecords / 2]);
    TimeCalls(state, first[memory], [&] { n = CountRows(d.Plain(memory), sql.constData()); });
    state.counters["found"] = static_cast<double>(n);
}
BENCHMARK_CAPTURE(BM_QueryTitleAndIdInSql, file, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QueryTitleAndIdInSql, memory, true)->Unit(benchmark::kMillisecond);

void SortBench(benchmark::State& state, const QString& sort)
{
    Fixture& d = Data();
    for (auto _ : state) {
        // Each pass starts from a fresh copy in creation order, so no pass can profit from an
        // earlier one's result. The copy is part of the measured time.
        std::vector<int32_t> ids = d.ids;
        std::vector<int32_t> order;
        bool progress = false;
        SortRecs(ids, kRecords, sort, order, progress);
        benchmark::DoNotOptimize(order.data());
    }
}
void BM_SortByTextField(benchmark::State& state)
{
    SortBench(state, QStringLiteral("1;1"));
}
void BM_SortByDateField(benchmark::State& state)
{
    SortBench(state, QStringLiteral("1;3"));
}
// Beyond the goal's two cases: a number field, and two levels with the first descending.
void BM_SortByNumberField(benchmark::State& state)
{
    SortBench(state, QStringLiteral("1;2"));
}
void BM_SortByDateDescendingThenText(benchmark::State& state)
{
    // After the leading "1" come the field IDs in order of weight, with z for descending: here
    // field 3 downwards, then field 1 among equal dates.
    SortBench(state, QStringLiteral("1;3z;1"));
}
// A time field holding texts: 100,000 values none of which reads as a time.
void BM_SortByTimeFieldOfTexts(benchmark::State& state)
{
    SortBench(state, QStringLiteral("1;6"));
}
BENCHMARK(BM_SortByTextField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDateField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByNumberField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByDateDescendingThenText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortByTimeFieldOfTexts)->Unit(benchmark::kMillisecond);

void OrderBench(benchmark::State& state, const char* sql)
{
    Fixture& d = Data();
    // CountRows walks through to the last row, so the time covers fetching the sorted rows as well
    // as the sort. Only the file table is used.
    for (auto _ : state)
        benchmark::DoNotOptimize(CountRows(d.Plain(false), sql));
}
void BM_OrderByTextInSql(benchmark::State& state)
{
    // The id as last key decides between equal values, so the order is fully determined. The other
    // ORDER BY cases do the same.
    OrderBench(state, "SELECT id FROM t ORDER BY lower(f1), id");
}
void BM_OrderByDateInSql(benchmark::State& state)
{
    OrderBench(state, "SELECT id FROM t ORDER BY f3, id");
}
void BM_OrderByNumberInSql(benchmark::State& state)
{
    OrderBench(state, "SELECT id FROM t ORDER BY f2, id");
}
void BM_OrderByDateDescendingThenTextInSql(benchmark::State& state)
{
    OrderBench(state, "SELECT id FROM t ORDER BY f3 DESC, lower(f1), id");
}
BENCHMARK(BM_OrderByTextInSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderByDateInSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderByNumberInSql)->Unit(benchmark::kMillisecond);
void BM_OrderByTimeTextInSql(benchmark::State& state)
{
    OrderBench(state, "SELECT id FROM t ORDER BY f6, id");
}
BENCHMARK(BM_OrderByDateDescendingThenTextInSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderByTimeTextInSql)->Unit(benchmark::kMillisecond);

// --- a query run into a result grid ---

class GridWindow : public ui::Window {
public:
    GridWindow() : ui::Window("BenchWindow")
    {
        // The sizes decide how many rows fit on the page and so how much filling and painting is
        // measured; times taken with other sizes do not compare.
        Move(0, 0, 12000, 9000);
        G.Move(0, 0, 11800, 8000);
    }
    ui::Grid G{this, "MReportList"};
};

struct ResultGrid {
    std::unique_ptr<GridWindow> window;
    QString style;  // the query's settings with its table style
    int32_t queryID = 0;

    ResultGrid()
    {
        // The fixture must come first: it resets the model and then builds the form that the style
        // and the query below refer to.
        Data();
        PrepareAllElements();
        InitTableStyle(style, kForm, 0, kTableStyleOfForm, QStringLiteral("Bench"));
        SetPar(style, QStringLiteral("ts_col_n"), QStringLiteral("5"));
        // Column places count from 0 and field IDs from 1, so the five columns show fields 1 to 5.
        for (int i = 0; i < 5; ++i) {
            SetPar(style, ColumnKey("ts_col_id", i), QString::number(i + 1));
            SetTableColumnPars(style, i + 1);
        }
        SetPar(style, QStringLiteral("wndtype"), QStringLiteral("1"));
        RuleSetState& sets = RuleSetTable();
        const int32_t ruleSet = AddRuleSet(kForm);
        RuleSet& set = sets.RuleSets[static_cast<size_t>(FindRuleSetIndex(ruleSet))];
        const RuleSet three = ThreeConditions();
        // Only the count and the conditions are taken over. Assigning the whole scratch set would
        // replace the new set's ID with -1, and RuleSetID below could no longer find it.
        set.Count = three.Count;
        set.Conditions = three.Conditions;
        DatabaseDef& db = Model().DatabaseNow;
        QueryDef& q = db.Queries[static_cast<size_t>(db.QueryCount++)];
        q.ID = 1;
        q.Name = QStringLiteral("Three conditions");
        q.FormID = kForm;
        q.SubFolders = true;
        q.RuleSetID = ruleSet;
        // The query gets its own copy of the style before the folder is added. The top folder
        // together with SubFolders covers the same records as SelectAll.
        q.Params = style;
        SetPar(q.Params, QStringLiteral("folder"), QString::number(kTopRootID));
        queryID = q.ID;
        // An empty handler keeps any progress display out of the measured time.
        StartupCalls().ShowProgress = [](const QString&, const QString&, bool) {};
        window = std::make_unique<GridWindow>();
        // Loading, showing and the first round of events happen here, so the window's initial
        // layout and painting do not fall into the first timed call.
        window->Load();
        window->Show();
        QApplication::processEvents();
        // The handler keeps this pointer, so the object must stay at its address and outlive the
        // last query run; g_grid holds it until the benchmarks are over.
        QueryRunCalls().ShowResults = [this](const QueryResultView& view) {
            Show(view.Params, view.Ids, view.Count, view.Order);
        };
    }
    // What the result list does with a run: its style, its rows, the first page filled.
    void Show(const QString& params, const std::vector<int32_t>& ids, int32_t count,
              const std::vector<int32_t>& order)
    {
        ui::Grid& g = window->G;
        // The style goes in before the rows that are shown with it, and the rows exist before the
        // visible ones are filled.
        tsSet(g, params);
        FillGridWithGroups(g, ids, count, order, true);
        FillVisibleGridRows(g, false);
        // repaint() draws at once, where update() would only queue the painting and leave it
        // outside the measured time. A table view draws on its viewport, so that is the widget to
        // repaint.
        g.View()->viewport()->repaint();
    }
};

std::unique_ptr<ResultGrid> g_grid;
ResultGrid& Grid()
{
    if (!g_grid)
        g_grid = std::make_unique<ResultGrid>();
    return *g_grid;
}

void BM_RunQueryToResultGrid(benchmark::State& state)
{
    // Grid() builds the window, the query and, if needed, the fixture before the clock starts.
    ResultGrid& r = Grid();
    int32_t shown = 0;
    static FirstCall first;
    TimeCalls(state, first, [&] {
        ActionContext context;
        RecordData none;
        none.ID = -1;
        shown = RunQuery(r.queryID, none, context, true);
    });
    state.counters["found"] = shown;
    // The grid's row count after the last run, to be read beside found: an empty grid would show
    // that the results never reached Show.
    state.counters["rows"] = r.window->G.RowCount();
}
BENCHMARK(BM_RunQueryToResultGrid)->Unit(benchmark::kMillisecond);

void BM_QueryThenFirstGridPage(benchmark::State& state)
{
    // The counterpart of the case above: the same conditions, the same folders and the same Show,
    // but without RunQuery. The difference between the two is what running a saved query adds.
    ResultGrid& r = Grid();
    const RuleSet list = ThreeConditions();
    int32_t count = 0;
    static FirstCall first;
    TimeCalls(state, first, [&] {
        std::vector<int32_t> found;
        SelectAll(list, count, found);
        // Nothing is sorted here, so the order argument is just the one-entry list {-1}.
        r.Show(r.style, found, count, {-1});
    });
    state.counters["found"] = count;
}
BENCHMARK(BM_QueryThenFirstGridPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The application object has to exist before the first widget, which Grid() creates during the
    // benchmarks.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // As globals, both would otherwise be destroyed after main returns, when the application is
    // already gone, and a widget must not outlive it. The grid goes first because its rows come
    // from the fixture's records.
    g_grid.reset();
    g_fixture.reset();
    return 0;
}

// The data step of a report run over a form of 20 fields, with 10,000 and 100,000 records
// in one folder: a style whose record area has 8 field elements, grouped by a field of 100
// groups, with one chart of an amount by group. (a) collecting the folder's records, keeping
// those of the form and loading the style; (b) FillReportCharts (group flags and chart
// points); (c) the value texts of every record, against GetFieldText of the same 8 fields in
// a plain loop. Each size is built once and its four figures run together.
#include "bench_login.h"
#include "bench_program.h"

#include "common/param_string.h"
#include "data/element_prep.h"
#include "data/field_text.h"
#include "engine/model/element_id_maps.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/report_model/report_model.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "platform/storage/storage_library.h"
#include "platform/vb/module_reset.h"
#include "reports/chart_data.h"
#include "reports/report_run.h"
#include "startup/globals.h"

#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kFields = 20;
constexpr int32_t kForm = 1;
constexpr int32_t kGroupField = 2;
constexpr int32_t kAmountField = 3;
// Has to be one of the root IDs 3 to 5 that the fixture saves.
constexpr int32_t kFolder = 4;
// Both the record area's elements and the plain loop of BM_PlainFieldTexts go through this list,
// so the two figures cover the same texts. Change it here and both follow.
constexpr int32_t kShown[] = {1, 2, 3, 5, 7, 9, 11, 13};

// A database of n records in a temporary directory, together with the model, login and report
// style that go with it. Most of this lives in shared module state, so one fixture at a time may
// exist.
struct Fixture {
    QTemporaryDir dir;
    int records = 0;

    // n must be at least 100, since the group number divides by n / 100, and a multiple of 100 for
    // exactly 100 equal groups.
    explicit Fixture(int n) : records(n)
    {
        // The module state is shared by the whole process, so a second fixture has to clear what
        // the first one left.
        ResetAllModuleState();
        InstallAllHooks();
        QuietProgramIn(dir, kMsgOk);
        ffCreate(dir.filePath(QStringLiteral("bench.zym")));
        Globals().NoDatabase = false;
        // Spans all the writes below, up to the single Commit after the roots are saved.
        StorageBatch batch;
        // Counts on a new file handing out IDs 1 to 5 in order. CreateEl returns the ID through
        // its argument and nobody compares it with want, yet the roots are saved further down as 3
        // to 5. So nothing may be created before this loop.
        for (int32_t want = 1; want <= 5; ++want) {
            int32_t id = 0;
            CreateEl(id, want >= 3 ? kRootTag : kHeadTag);
        }
        // Gathers the record IDs during the loop and is saved as root 4 afterwards.
        RootData folder;
        for (int i = 0; i < n; ++i) {
            int32_t id = 0;
            CreateEl(id, kRecordTag);
            RecordData r;
            r.ID = id;
            r.RootID = kFolder;
            r.FormID = kForm;
            for (int f = 1; f <= kFields; ++f) {
                QString v = QStringLiteral("value %1 of field %2").arg(i).arg(f);
                // With 10,000 records a group has 100, so record 250 falls into "group 002". The
                // padding to three digits makes text order agree with number order.
                if (f == kGroupField)
                    v = QStringLiteral("group %1").arg(i / (n / 100), 3, 10, QLatin1Char('0'));
                if (f == kAmountField)
                    v = QString::number(i % 2000);
                PutFieldData(r, f, v, -1);
            }
            // The element exists already; its content is written between Begin and End, the tag
            // ahead of the record's data.
            ffUpdateElBegin();
            ffOut4(kRecordTag);
            SerializeRecord(false, r, 0);
            ffUpdateElEnd(id);
            folder.RecordIDs.push_back(id);
        }
        for (int32_t id = 3; id <= 5; ++id) {
            // The folder alone gets the record list. Roots 3 and 5 stay empty, with a count of 0;
            // 4 and 5 are children of 3.
            RootData root = id == kFolder ? folder : RootData{};
            root.ID = id;
            root.ParentID = id == 3 ? -2 : 3;
            root.Name = QStringLiteral("Fixed %1").arg(id);
            // Taken from the list itself, so that the count and the IDs agree.
            root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
            SaveRootEl(id, root, true);
        }
        batch.Commit();
        LogInFullAccessUser(1);
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = kForm;
        for (int f = 1; f <= kFields; ++f) {
            ElementDef e;
            e.ID = f;
            e.Kind = 2;
            e.Name = QStringLiteral("Field %1").arg(f);
            if (f == kAmountField)
                SetPar(e.Params, QStringLiteral("ttype"), QStringLiteral("5"));
            form.Elements.push_back(e);
        }
        form.ElementCount = int16_t(form.Elements.size());
        // Comes after the form has its fields and its count, since it works on the model as filled
        // so far.
        PrepareAllElements();

        ResetReportTables();
        const int32_t s = CreateRS(kForm, QStringLiteral("Bench"));
        ReportTablesState& rt = ReportTables();
        ReportStyle& style = rt.Styles[static_cast<size_t>(s)];
        SetPar(style.Pars, QStringLiteral("group_by"), QString::number(kGroupField));
        // A style holds area IDs, so the index has to be looked up; the result is used without a
        // test and relies on CreateRS having made the area. Inside this constructor the name
        // records now means the area and hides the member of the same name.
        ReportArea& records = rt.Areas[static_cast<size_t>(*FindAreaIndex(style.AreaIDs[kRecordArea]))];
        for (const int32_t field : kShown) {
            // The count is the new element's index. It is raised in the next line, after the
            // element has been added.
            AddElement(records, records.ElementCount);
            ReportElement& e = records.Elements[static_cast<size_t>(records.ElementCount++)];
            e.Kind = kReportField;
            SetPar(e.Pars, QStringLiteral("field"), QString::number(field));
        }
        ReportArea& summary = rt.Areas[static_cast<size_t>(*FindAreaIndex(style.AreaIDs[kSummaryArea]))];
        AddElement(summary, summary.ElementCount);
        ReportElement& chart = summary.Elements[static_cast<size_t>(summary.ElementCount++)];
        chart.Kind = kReportChart;
        // The group field gives the argument and the amount field the first value.
        SetPar(chart.Pars, QStringLiteral("chart_arg"), QString::number(kGroupField));
        SetPar(chart.Pars, QStringLiteral("chart_val0"), QString::number(kAmountField));
    }
    // Runs before the members are destroyed, so the database is closed before its temporary
    // directory is removed.
    ~Fixture() { ffClose(); }

    // The steps build on each other: the collected list is narrowed to the form, then the style is
    // loaded. It is static because it works on shared state, but a fixture must have been built
    // before.
    static void CollectFilterLoad()
    {
        RecordData context;
        CollectReportRecords(QStringLiteral("9 F 4"), context);
        FilterReportRecords(kForm);
        LoadCurrentRS(0);
    }
};

// Kept between benchmarks, so that those of one size share a database.
std::unique_ptr<Fixture> g_fixture;

// The database of n records, built when a benchmark of another size ran before.
void Use(int n)
{
    if (!g_fixture || g_fixture->records != n) {
        // The old fixture has to go first. With make_unique alone the new database would be opened
        // while the old fixture still lived, and the old destructor's ffClose would then run after
        // it.
        g_fixture.reset();
        g_fixture = std::make_unique<Fixture>(n);
    }
}

void BM_CollectFilterLoad(benchmark::State& state)
{
    Use(static_cast<int>(state.range(0)));
    for (auto _ : state)
        Fixture::CollectFilterLoad();
    const ReportRunModule& m = ReportRun();
    // Every record is in the folder and of the form, so the filter may drop none. A total that
    // grew from one iteration to the next would show here too.
    if (m.Run.RecordCount != g_fixture->records)
        state.SkipWithError("not every record was collected");
    state.counters["slots"] = static_cast<double>(m.ReportRecordIDs.size());
    state.SetItemsProcessed(state.iterations() * g_fixture->records);
}

void BM_FillReportCharts(benchmark::State& state)
{
    Use(static_cast<int>(state.range(0)));
    // Done here, outside the timing, so that this benchmark also works when it is run by itself.
    Fixture::CollectFilterLoad();
    for (auto _ : state)
        FillReportCharts(false);
    // One point is expected for each record, not for each group. The count must equal n after any
    // number of iterations, so each call has to start the chart anew. Charts[0] is read only when
    // there is one chart.
    if (ChartData().ChartsInRun != 1 || ChartData().Charts[0].PointCount() != g_fixture->records)
        state.SkipWithError("the chart was not fed");
    state.SetItemsProcessed(state.iterations() * g_fixture->records);
}

void BM_RecordTexts(benchmark::State& state)
{
    Use(static_cast<int>(state.range(0)));
    Fixture::CollectFilterLoad();
    FillReportCharts(false);
    ReportRunState& run = ReportRun().Run;
    for (auto _ : state) {
        // Each run starts with no texts: emptied outside the timing, as a new run leaves them.
        state.PauseTiming();
        // Passing the present size keeps the length and empties the contents. Texts and ready
        // flags are reset together, so that no record counts as ready without its texts.
        run.RecordTexts.assign(run.RecordTexts.size(), QString());
        run.RecordTextsReady.assign(run.RecordTextsReady.size(), 0);
        state.ResumeTiming();
        for (int32_t r = 0; r < run.RecordCount; ++r)
            benchmark::DoNotOptimize(RecordTextsOf(r).data());
    }
    state.SetItemsProcessed(state.iterations() * g_fixture->records);
}

// The peer of BM_RecordTexts: the same records loaded and the same 8 fields' texts.
void BM_PlainFieldTexts(benchmark::State& state)
{
    Use(static_cast<int>(state.range(0)));
    Fixture::CollectFilterLoad();
    const ReportRunState& run = ReportRun().Run;
    // Made once and overwritten for each record, so the loop does not time the vector's
    // allocation.
    std::vector<QString> texts(std::size(kShown));
    for (auto _ : state) {
        for (int32_t r = 0; r < run.RecordCount; ++r) {
            // A new object for each record, so nothing is carried over from the one before.
            RecordData record;
            neLoadZqRec(run.RecordIDs[static_cast<size_t>(r)], record, false, false);
            for (size_t k = 0; k < std::size(kShown); ++k)
                texts[k] = GetFieldText(record, kShown[k], false, false, QString());
            benchmark::DoNotOptimize(texts.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * g_fixture->records);
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the application object is made, as Qt chooses its platform then. With
    // "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // By size, so that each database is built once.
    for (const int n : {10000, 100000}) {
        using Bench = void (*)(benchmark::State&);
        // Registered by hand because benchmarks run in the order of registration: all four at
        // 10,000, then all four at 100,000. Giving each function both sizes would switch sizes,
        // and rebuild the database, again and again.
        const std::pair<std::string, Bench> benches[] = {{"BM_CollectFilterLoad", BM_CollectFilterLoad},
                                                         {"BM_FillReportCharts", BM_FillReportCharts},
                                                         {"BM_RecordTexts", BM_RecordTexts},
                                                         {"BM_PlainFieldTexts", BM_PlainFieldTexts}};
        for (const auto& [name, run] : benches)
            benchmark::RegisterBenchmark(name.c_str(), run)->Arg(n)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closes the database while the application object still exists, instead of during static
    // destruction.
    g_fixture.reset();
    return 0;
}

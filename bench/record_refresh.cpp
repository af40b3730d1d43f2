// Changing one field of a record that the views show at once: the record pane, its row in
// the folder's record list of 100,000 records, its row in a report list, and its row in the
// related-record list of another record shown in a record window. The change goes through the field
// store and the refresh batch until every view shows the new value; against writing the
// same cells and boxes directly.
#include "widget_bench_main.h"
#include "bench_file.h"
#include "bench_login.h"
#include "app/install_hooks.h"
#include "common/param_string.h"
#include "data/element_prep.h"
#include "windows/render/refresh_batch.h"
#include "engine/database/database_builder.h"
#include "engine/model/element_id_maps.h"
#include "engine/engine_hooks.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_element.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "platform/storage/storage_library.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "windows/render/form_host.h"
#include "windows/render/form_layout.h"
#include "windows/render/record_show.h"
#include "windows/render/record_views.h"
#include "startup/globals.h"
#include "startup/message_box.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kRecords = 100000;
constexpr int kFields = 10;
constexpr int32_t kForm = 1;     // the records
constexpr int32_t kHolder = 2;   // a record with a related-record list of kForm records
// This is a field ID. Field IDs run from 1, so its element sits at Forms[0].Elements[4], and it
// must stay below kFields, because StyleText gives columns only to fields 1 to 9.
constexpr int32_t kChanged = 5;  // the field that changes
constexpr int32_t kListElement = 50;

class HostWin : public ui::Window {
public:
    HostWin(const char* name, FormHostKind kind) : ui::Window(name), Host(this, kind)
    {
        Move(0, 0, 12000, 9000);
        Host.PlaceFormArea(0, 0, 11500, 5000);
    }
    FormHost Host;
};

// The two grids are built after HostWin, whose Host already exists by then. The constructor
// publishes the address of Host, and the destructor withdraws it before Host is destroyed, so the
// registered pointer does not outlive its target.
class MainWin : public HostWin {
public:
    MainWin() : HostWin("MainForm", FormHostKind::MainWindow)
    {
        MainGrid.Move(0, 5100, 11500, 1800);
        ReportList.Move(0, 7000, 11500, 1800);
        SetMainFormHost(&Host);
    }
    ~MainWin() override { SetMainFormHost(nullptr); }
    ui::Grid MainGrid{this, "MainGrid"};
    ui::Grid ReportList{this, "ReportList"};
};

QString StyleText(int32_t form)
{
    QString style;
    InitTableStyle(style, form, 0, kTableStyleOfForm, QStringLiteral("Bench"));
    SetPar(style, QStringLiteral("ts_col_n"), QString::number(kFields));
    for (int i = 0; i < kFields; ++i) {
        // The first column has the ID -3 and the others take their index as field ID: i = 5 gives
        // field 5, and the last, i = 9, gives field 9. Field 10 is stored but gets no column.
        const int32_t id = i == 0 ? -3 : i;
        SetPar(style, ColumnKey("ts_col_id", i), QString::number(id));
        SetTableColumnPars(style, id);
    }
    return style;
}

// Lays elements out four to a row by n: n = 5 lands at Left 2800 and Top 400. Kind 9, used for the
// related-record list, gets a larger box.
ElementDef Element(int32_t id, int16_t kind, int n)
{
    ElementDef e;
    e.ID = id;
    e.Kind = kind;
    e.Name = QStringLiteral("Field %1").arg(id);
    e.Left = (n % 4) * 2800;
    e.Top = (n / 4) * 400;
    e.Width = kind == 9 ? 8000 : 2600;
    e.Height = kind == 9 ? 2000 : 330;
    return e;
}

// Members are destroyed in reverse order, after the destructor body: ffClose runs first, then the
// windows go, then the ID list, and the temporary directory last.
struct Fixture {
    QTemporaryDir dir;
    std::vector<int32_t> ids;
    int32_t shown = 0;   // the record every view shows
    int32_t holder = 0;  // the record whose related-record list shows it
    std::unique_ptr<MainWin> main;
    std::unique_ptr<HostWin> holderWindow;
    RecordData holderCopy;

    Fixture()
    {
        CreateBenchFile(dir);
        MessageBoxes().Show = [](const QString&, int32_t, const QString&) { return int32_t(kMsgOk); };
        StorageBatch batch;
        // Makes two head elements and then three root elements. The code below uses 3 and 4 as
        // literal IDs, so it counts on the new file numbering these from 1.
        for (int32_t want = 1; want <= 5; ++want) {
            int32_t id = 0;
            CreateEl(id, want >= 3 ? kRootTag : kHeadTag);
        }
        RootData root;
        root.ID = 4;
        root.ParentID = 3;
        root.Name = QStringLiteral("Records");
        ids.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            FieldValues fields;
            for (int f = 1; f <= kFields; ++f)
                fields.emplace_back(f, QStringLiteral("value %1 of field %2").arg(i).arg(f));
            ids.push_back(NewRecordElement(4, kForm, fields));
        }
        // The holder is not added to ids, so the folder's list and count cover exactly the 100,000
        // records of kForm.
        holder = NewRecordElement(4, kHolder, {});
        root.RecordIDs = ids;
        root.RecordCount = kRecords;
        SaveRootEl(4, root, true);
        batch.Commit();

        LogInFullAccessUser(31);
        ModelState& m = Model();
        m.RootNow = root;
        m.DatabaseNow.FormCount = 2;
        FormDef& form = m.Forms[0];
        form.ID = kForm;
        form.TitleFieldID = 1;
        // Fields are appended in ID order, which puts field f at index f - 1. Shown and the direct
        // benchmark index Elements on that basis.
        for (int f = 1; f <= kFields; ++f)
            form.Elements.push_back(Element(f, 2, f - 1));
        form.ElementCount = int16_t(form.Elements.size());
        FormDef& holderForm = m.Forms[1];
        holderForm.ID = kHolder;
        ElementDef list = Element(kListElement, 9, 0);
        SetPar(list.Params, QStringLiteral("rel_rectype"), QString::number(kForm));
        SetPar(list.Params, QStringLiteral("link_id"), QStringLiteral("1"));
        holderForm.Elements.push_back(list);
        holderForm.ElementCount = 1;
        PrepareAllElements();

        main = std::make_unique<MainWin>();
        main->Show();
        ListGrids().MainGrid = &main->MainGrid;
        ListGrids().ReportList = &main->ReportList;
        tsSet(main->MainGrid, StyleText(kForm));
        FillGridAllGroups(main->MainGrid, ids, kRecords, true);
        tsSet(main->ReportList, StyleText(kForm));
        shown = ids[kRecords / 2];
        // The report holds 100 records, ids[49950] to ids[50049], with the shown one at offset 50.
        std::vector<int32_t> report(ids.begin() + kRecords / 2 - 50, ids.begin() + kRecords / 2 + 50);
        FillGridAllGroups(main->ReportList, report, int32_t(report.size()), true);
        // BM_ChangeThroughRefresh edits Model().RecordNow, so its run means nothing unless that is
        // the shown record; a mismatch ends the program here.
        if (!frSetRecord(shown, false, false, false) || Model().RecordNow.ID != shown)
            qFatal("the record was not shown");

        holderWindow = std::make_unique<HostWin>("HolderForm", FormHostKind::RecordWindow);
        holderWindow->Show();
        ShowIn(holderWindow->Host, 1, holder, holderCopy);
        ui::Grid& related = holderWindow->Host.SomeMR2(0);
        tsSet(related, StyleText(kForm));
        std::vector<int32_t> linked(ids.begin() + kRecords / 2 - 5, ids.begin() + kRecords / 2 + 5);
        FillGridAllGroups(related, linked, int32_t(linked.size()), true);
        // Showing the record loads the program's own main window, which claims the lists.
        ListGrids() = MainListGrids{&main->MainGrid, &main->ReportList, nullptr};
        // Each grid is scrolled to the shown record before its visible rows are filled. In the
        // main grid that record is halfway down 100,000 rows, far from the top.
        for (ui::Grid* g : {&main->MainGrid, &main->ReportList, &related}) {
            SelectGridRowByRecordId(*g, shown);
            g->EnsureVisible(g->PositionOfIndex(FindGridRowByRecordId(*g, shown)));
            FillVisibleGridRows(*g, true);
        }
        // Handles the events queued by the set-up, so they are not charged to the first timed
        // pass.
        QApplication::processEvents();
    }
    // The host's form and record ID are set first; then the record is loaded into copy, passed to
    // the cache under this host's owner, and displayed. The caller owns copy, and the fixture
    // keeps it as a member beside the window.
    void ShowIn(FormHost& host, int32_t formIndex, int32_t id, RecordData& copy)
    {
        frSet(host, formIndex, false);
        host.FormFormI = int16_t(formIndex);
        host.FormRecordID = id;
        neLoadZqRec(id, copy, false, false);
        RecordCacheGet(copy, host.CacheOwner());
        UpdateRecordDisplay(host, copy);
    }
    ~Fixture() { ffClose(); }

    // The text each view shows of the changed field, to check that all follow.
    std::vector<QString> Shown()
    {
        // Finds the row by record ID and the column by field ID, since the same record stands at a
        // different place in each grid.
        auto cell = [](ui::Grid& g, int32_t id) {
            const int row = FindGridRowByRecordId(g, id);
            return g.CellText(g.PositionOfIndex(row), g.ColumnNumber(QString::number(kChanged)));
        };
        const int16_t c = Model().Forms[0].Elements[kChanged - 1].ControlIndex;
        return {main->Host.SomeText(c).Text(), cell(main->MainGrid, shown), cell(main->ReportList, shown),
                cell(holderWindow->Host.SomeMR2(0), shown)};
    }
};

// Filled at first use by Data and emptied by the callback in main, so the windows are not left to
// static destruction.
std::unique_ptr<Fixture> g_fixture;
Fixture& Data()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

// Runs after the timed loop and compares the last text written: after three passes the views must
// read "changed 3" or "direct 3". The first mismatch marks the run as failed, so a fast time with
// a stale view does not pass as a result.
void Check(benchmark::State& state, const QString& value)
{
    const std::vector<QString> views = Data().Shown();
    for (const QString& v : views)
        if (v != value) {
            state.SkipWithError(("a view shows " + v + " instead of " + value).toUtf8().constData());
            return;
        }
}

// The field changes through the field store; the refresh batch brings every view along.
void BM_ChangeThroughRefresh(benchmark::State& state)
{
    Fixture& d = Data();
    int n = 0;
    QString value;
    for (auto _ : state) {
        value = QStringLiteral("changed %1").arg(++n);
        SetFieldData(Model().RecordNow, kChanged, value, false, true);
    }
    Check(state, value);
    benchmark::DoNotOptimize(d.shown);
}
BENCHMARK(BM_ChangeThroughRefresh)->Unit(benchmark::kMicrosecond);

// The same cells and boxes written directly.
void BM_WriteViewsDirectly(benchmark::State& state)
{
    Fixture& d = Data();
    const int16_t c = Model().Forms[0].Elements[kChanged - 1].ControlIndex;
    auto put = [](ui::Grid& g, int32_t id, const QString& v) {
        const int row = FindGridRowByRecordId(g, id);
        // The store takes row and column numbers one lower than the grid does: grid row 6 is store
        // row 5.
        g.SetStoreValue(row - 1, g.ColumnNumber(QString::number(kChanged)) - 1, v);
        g.RefreshRow(row);
    };
    int n = 0;
    QString value;
    for (auto _ : state) {
        value = QStringLiteral("direct %1").arg(++n);
        // Only the views are written here; the loop does not touch the record. Searching the grids
        // for the row and column is part of the timed work.
        d.main->Host.SomeText(c).SetText(value);
        put(d.main->MainGrid, d.shown, value);
        put(d.main->ReportList, d.shown, value);
        put(d.holderWindow->Host.SomeMR2(0), d.shown, value);
    }
    Check(state, value);
}
BENCHMARK(BM_WriteViewsDirectly)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] { g_fixture.reset(); });
}

// A group of 200 elements on a form of 1,000 on the designer: the drop of a dragged group
// (every control moved, the geometry written back, the group picture painted) against the
// same drop of one element, in the same run; and a paste of 20, 200 and 2,000 elements
// (the copies made, the form laid out again, the copies selected as a group); one pointer
// movement while the group of 200 is dragged (guide lines moved and painted) against the
// same movement while one element is dragged (their cost is the repaint of the elements the
// guide lines cross, counted as paints_per_move, so it follows where the lines fall and not how
// many elements move); and the check that refuses to delete a record
// type with records, over 100,000 records, against the folder walk alone.
#include "widget_bench_main.h"
#include "bench_designer.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/form_commands.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/element_clipboard.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_grid.h"
#include "windows/designer/surface_mouse.h"
#include "engine/database/database_builder.h"
#include "engine/model/root_walk.h"
#include "platform/storage/storage_library.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace {

using namespace benchform;

void SelectFirst(int32_t index, int count)
{
    const FormDef& form = Model().Forms[index];
    std::vector<ElementDef> group(form.Elements.begin(), form.Elements.begin() + count);
    SelectElements(group);
}

void Drop(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    DesignBenchForm(1, 1000);
    // One element is a group of one for the drop: the same work per member.
    SelectFirst(1, members == 1 ? 2 : members);
    if (members == 1) {
        ClearGroupFlags(Model().Forms[1].ElementCount);
        Designer().EdSelFlags[0] = -1;
    }
    int i = 0;
    for (auto _ : state) {
        MoveSelectedElements(i % 2 ? -120 : 120, 0);
        QCoreApplication::processEvents();
        ++i;
    }
}
BENCHMARK(Drop)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void Paste(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DesignBenchForm(2, 200);
        DesignerState& d = Designer();
        d.EdClipboard.clear();
        for (int n = 0; n < count; ++n)
            d.EdClipboard.push_back(Model().Forms[2].Elements[static_cast<size_t>(n % 200)]);
        d.EdClipboardNames = QStringList(count);
        d.EdClipboardCount = static_cast<int16_t>(count);
        state.ResumeTiming();
        PasteElements();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(Paste)->Arg(20)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The widgets painted while it stands.
struct PaintCount : QObject {
    int64_t Paints = 0;
    PaintCount() { QCoreApplication::instance()->installEventFilter(this); }
    ~PaintCount() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        Paints += e->type() == QEvent::Paint;
        return false;
    }
};

void PointerMove(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    DesignerForm& w = DesignBenchForm(1, 1000);
    ui::Control* dragged = nullptr;
    if (members == 1) {
        SelectElementControl(kElementText, 0);
        dragged = Designer().EdControlNow;
    } else {
        SelectFirst(1, members);
        dragged = &w.msSelPic;
    }
    if (!dragged || !dragged->Visible()) {
        state.SkipWithError("nothing to drag");
        return;
    }
    const QString tag = members == 1 ? QString() : QStringLiteral("ms");
    PressElControl(*dragged, 30, 30, ui::vbLeftButton, tag);
    DragElControl(*dragged, ui::vbLeftButton, 0, 200, 30);
    QCoreApplication::processEvents();
    int i = 0;
    PaintCount paints;
    for (auto _ : state) {
        // Back and forth over more than a grid step, so every movement moves the lines.
        DragElControl(*dragged, ui::vbLeftButton, 0, i % 2 ? 200 : 500, i % 2 ? 30 : 330);
        QCoreApplication::processEvents();
        ++i;
    }
    state.counters["paints_per_move"] = double(paints.Paints) / double(std::max(i, 1));
    // Let go without moving anything, so the next benchmark finds the form as designed.
    DragElControl(*dragged, 0, 0, 30, 30);
    ReleaseElControl(ui::vbLeftButton);
    QCoreApplication::processEvents();
}
BENCHMARK(PointerMove)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// 100,000 records of the first record type in 100 folders, made once.
void FillRecords()
{
    static bool made = false;
    if (made)
        return;
    made = true;
    const int32_t formID = Model().Forms[0].ID;
    const int32_t field = Model().Forms[0].Elements[0].ID;
    for (int f = 0; f < 100; ++f) {
        StorageBatch batch;
        const int32_t folder = AddFolder(3, QStringLiteral("Folder %1").arg(f));
        std::vector<FieldValues> rows(1000);
        for (int r = 0; r < 1000; ++r)
            rows[static_cast<size_t>(r)].push_back({field, QStringLiteral("v%1").arg(r)});
        AddRecords(folder, formID, rows);
        batch.Commit();
    }
}

// The bench form has no records: the check walks every record to the end.
void DeleteCheck(benchmark::State& state)
{
    DesignBenchForm(1, 200);
    FillRecords();
    for (auto _ : state)
        benchmark::DoNotOptimize(FormDeletionRefusal(1));
}
BENCHMARK(DeleteCheck)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void WalkAlone(benchmark::State& state)
{
    DesignBenchForm(1, 200);
    FillRecords();
    for (auto _ : state) {
        RootDataEx walk;
        int32_t start = kTopRootID;
        bool recursive = true;
        RootWalkNext(walk, start, recursive);
        int64_t n = 0;
        for (;;) {
            start = 0;
            if (RootWalkNext(walk, start, recursive).ID == -1)
                break;
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(WalkAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}

// The 300-element form of the form-display benchmarks laid out on the designer (grid at 60
// twips, the handles around an element) against the same form laid out on a record pane in
// the same run; a group of 200 elements chosen with its group picture; and the grid dots of
// a 20,000 x 20,000 twips surface at 60 and at 120 twips (four times fewer dots).
#include "widget_bench_main.h"
#include "bench_form_world.h"

#include "windows/designer/designer_form.h"
#include "windows/designer/designer_state.h"
#include "windows/designer/selection.h"
#include "windows/designer/surface_grid.h"
#include "engine/model/element_kinds.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_layout.h"
#include "startup/options_file.h"

#include <QCoreApplication>

namespace {

using namespace benchform;

void GridAt(int32_t step)
{
    Options().GridSnap = true;
    Options().GridX = step;
    Options().GridY = step;
}

void RelayoutOnTheRecordPane(benchmark::State& state)
{
    TheWorld();
    PaneWindow w;
    w.Show();
    frSet(w.Host, 0, false);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        frSet(w.Host, 0, false);
        QCoreApplication::processEvents();
    }
    w.Unload();
}
BENCHMARK(RelayoutOnTheRecordPane)->Unit(benchmark::kMillisecond)->MinTime(1.0);

DesignerForm& ShownDesigner()
{
    TheWorld();
    GridAt(60);
    Globals().NoDatabase = false;
    DesignerForm& w = DesignerWindow();
    w.Show();
    frSet(w.Host, 0, true);
    QCoreApplication::processEvents();
    return w;
}

void RelayoutOnTheDesigner(benchmark::State& state)
{
    DesignerForm& w = ShownDesigner();
    if (frGetObjN(w.Host, kElementText) != kPerKind)
        state.SkipWithError("the form was not prepared");
    for (auto _ : state) {
        frSet(w.Host, 0, true);
        SelectElementControl(kElementText, 3);
        QCoreApplication::processEvents();
    }
    w.Hide();
}
BENCHMARK(RelayoutOnTheDesigner)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void GroupOf200Elements(benchmark::State& state)
{
    DesignerForm& w = ShownDesigner();
    const FormDef& form = Model().Forms[0];
    // Two hundred elements of the sheets on show: those on every sheet and on the first.
    std::vector<ElementDef> group;
    for (int16_t i = 0; i < form.ElementCount && group.size() < 200; ++i)
        group.push_back(form.Elements[static_cast<size_t>(i)]);
    // The call itself is timed; the window's repaint that follows is not.
    for (auto _ : state) {
        SelectElements(group);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!w.msSelPic.Visible())
        state.SkipWithError("no group was formed");
    w.Hide();
}
BENCHMARK(GroupOf200Elements)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void GridDotsOf(benchmark::State& state, int32_t step)
{
    QImage image(20000 / 15 + 1, 20000 / 15 + 1, QImage::Format_ARGB32);
    image.fill(qRgb(255, 255, 255));
    int64_t dots = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(dots = DrawGridDots(image, 20000, 20000, step, step, 15, 15, qRgb(0, 0, 0)));
    state.counters["dots"] = static_cast<double>(dots);
}
void GridDotsAt60(benchmark::State& state)
{
    GridDotsOf(state, 60);
}
void GridDotsAt120(benchmark::State& state)
{
    GridDotsOf(state, 120);
}
BENCHMARK(GridDotsAt60)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(GridDotsAt120)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv);
}

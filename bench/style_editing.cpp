// Speed of editing a report style in the designer, on an area of 300 elements: (d) a value of
// the property panel stored into 50 selected elements (with the page redrawn and the panel
// filled again), beside its peer in the same run, one redraw of the page.
#include "bench_style_world.h"
#include "widget_bench_main.h"

#include "reports/design_marks.h"
#include "reports/windows/area_form.h"

#include <benchmark/benchmark.h>

namespace {

using Editing = benchstyle::Designer;

Editing& TheEditing()
{
    return benchstyle::TheDesigner(false);
}

// Fifty of the elements selected with the frame shown, the first of them the panel's.
void SelectFifty(AreaForm& f)
{
    std::vector<int16_t>& flags = DesignMarks().SelectedElements;
    flags.assign(size_t(UsedElements(f.CurArea)), 0);
    for (int i = 0; i < 50; ++i)
        flags[size_t(i * 6)] = -1;
    f.MultiSelLab.SetVisible(true);
    f.SelEl = 0;
    f.RefreshSelection(false);
}

// (d) A colour from the panel stored into the 50 members.
void StorePanelValueIntoFifty(benchmark::State& state)
{
    Editing& d = TheEditing();
    d.form->LoadArea(d.Area(kRecordArea), false);
    SelectFifty(*d.form);
    int n = 0;
    for (auto _ : state)
        d.form->StorePanelValue(QStringLiteral("col"), QString::number(++n % 2 ? 255 : 0), false);
}
BENCHMARK(StorePanelValueIntoFifty)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (d)'s peer: the page redrawn with the same selection.
void RedrawPageWithFifty(benchmark::State& state)
{
    Editing& d = TheEditing();
    d.form->LoadArea(d.Area(kRecordArea), false);
    SelectFifty(*d.form);
    for (auto _ : state)
        d.form->RedrawPage();
}
BENCHMARK(RedrawPageWithFifty)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        if (TheEditing().form)
            TheEditing().form->Unload();
    });
}

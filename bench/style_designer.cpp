// Speed of the report-style designer on a style of six areas with 300 elements in the record
// area: loading the record area (overview, frame, page, panel), redrawing the page, and a
// switch from another area of the style to the record area; with their peers in the same run,
// the record area drawn alone on the page and one overview picture of it.
#include "bench_style_world.h"
#include "widget_bench_main.h"

#include "reports/area_layout.h"
#include "windows/reports/area_form.h"
#include "windows/reports/picture_box_surface.h"

#include <benchmark/benchmark.h>

namespace {

using benchstyle::Designer;

Designer& TheDesigner()
{
    return benchstyle::TheDesigner(true);
}

// (a) The record area loaded with the tree and every overview picture drawn again.
void LoadRecordArea(benchmark::State& state)
{
    Designer& d = TheDesigner();
    for (auto _ : state)
        d.form->LoadArea(d.Area(kRecordArea), true);
}
BENCHMARK(LoadRecordArea)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (b) The page redrawn.
void RedrawRecordPage(benchmark::State& state)
{
    Designer& d = TheDesigner();
    d.form->LoadArea(d.Area(kRecordArea), false);
    for (auto _ : state)
        d.form->RedrawPage();
}
BENCHMARK(RedrawRecordPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (b)'s peer: the same area drawn alone on the page.
void DrawRecordAreaAlone(benchmark::State& state)
{
    Designer& d = TheDesigner();
    d.form->LoadArea(d.Area(kRecordArea), false);
    PictureBoxSurface surface(d.form->ViewPic);
    for (auto _ : state) {
        d.form->ViewPic.Cls();
        ReportArea area = d.form->CurArea;
        benchmark::DoNotOptimize(DrawArea(surface, area, 0, 0, {}, true, false, 0));
    }
}
BENCHMARK(DrawRecordAreaAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (c) From the title area to the record area of the same style.
void SwitchToRecordArea(benchmark::State& state)
{
    Designer& d = TheDesigner();
    for (auto _ : state) {
        state.PauseTiming();
        d.form->LoadArea(d.Area(kTitleArea), false);
        state.ResumeTiming();
        d.form->LoadArea(d.Area(kRecordArea), false);
    }
}
BENCHMARK(SwitchToRecordArea)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (c)'s peer beside (b): one overview picture, that of the title area the switch leaves.
void OverviewPictureOfTitle(benchmark::State& state)
{
    Designer& d = TheDesigner();
    d.form->LoadArea(d.Area(kRecordArea), false);
    ui::PictureBox& picture = d.form->ViewPicB(d.form->AreaOrder[kTitleArea]);
    for (auto _ : state) {
        picture.Cls();
        benchmark::DoNotOptimize(d.form->DrawOverviewArea(picture, kTitleArea));
    }
}
BENCHMARK(OverviewPictureOfTitle)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        if (TheDesigner().form)
            TheDesigner().form->Unload();
    });
}

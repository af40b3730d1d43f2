// Speed of editing a report style in the designer, on an area of 300 elements: (a) one move of
// the mouse while an element is dragged, (b) a band over 100 elements, (c) 100 elements
// pasted, (d) a value of the property panel stored into 50 selected elements (with the page
// redrawn and the panel filled again); beside their peers in the same run, one redraw of the
// page (with and without the selection).
#include "bench_style_world.h"
#include "widget_bench_main.h"

#include "reports/design_marks.h"
#include "windows/reports/area_form.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

using Editing = benchstyle::Designer;

Editing& TheEditing()
{
    return benchstyle::TheDesigner(false);
}

// The band's corners around the first ten elements of the first ten rows.
constexpr double kBandX1 = 50, kBandY1 = 50, kBandX2 = 6000, kBandY2 = 3400;

void Band(AreaForm& f)
{
    f.ViewPic_MouseDown(ui::vbLeftButton, 0, kBandX1, kBandY1);
    f.ViewPic_MouseMove(ui::vbLeftButton, 0, kBandX2, kBandY2);
    f.ViewPic_MouseUp(ui::vbLeftButton, 0, kBandX2, kBandY2);
}

// (a) One move of the mouse while an element is dragged.
void DragMove(benchmark::State& state)
{
    Editing& d = TheEditing();
    AreaForm& f = *d.form;
    f.LoadArea(d.Area(kRecordArea), false);
    f.ViewPic_MouseDown(ui::vbLeftButton, 0, 400, 200);
    int step = 0;
    for (auto _ : state) {
        ++step;
        f.ViewPic_MouseMove(ui::vbLeftButton, 0, 400 + 15 * (step % 40), 200 + 15 * (step % 7));
        // The repaint that the movement asked for is part of it.
        QCoreApplication::processEvents();
    }
    f.ViewPic_MouseUp(ui::vbLeftButton, 0, 400, 200);
}
BENCHMARK(DragMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (b) A band over 100 elements, from the press to the multi-selection.
void BandOverHundred(benchmark::State& state)
{
    Editing& d = TheEditing();
    AreaForm& f = *d.form;
    f.LoadArea(d.Area(kRecordArea), false);
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearMultiSel();
        state.ResumeTiming();
        Band(f);
        QCoreApplication::processEvents();
    }
    if (f.CollectReportSelection().size() != 100)
        state.SkipWithError("the band did not select 100 elements");
}
BENCHMARK(BandOverHundred)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (c) 100 copied elements pasted.
void PasteHundred(benchmark::State& state)
{
    Editing& d = TheEditing();
    AreaForm& f = *d.form;
    f.LoadArea(d.Area(kRecordArea), false);
    Band(f);
    f.CopyReportElements();
    const ReportArea before = f.CurArea;
    for (auto _ : state) {
        state.PauseTiming();
        f.CurArea = before;
        f.ClearMultiSel();
        state.ResumeTiming();
        f.PasteReportElements();
    }
    if (UsedElements(f.CurArea) != 400)
        state.SkipWithError("the paste did not add 100 elements");
    f.CurArea = before;
    f.ClearMultiSel();
}
BENCHMARK(PasteHundred)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The peer of (a), (b) and (c): the page redrawn.
void RedrawPage(benchmark::State& state)
{
    Editing& d = TheEditing();
    d.form->LoadArea(d.Area(kRecordArea), false);
    for (auto _ : state) {
        d.form->RedrawPage();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(RedrawPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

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
    for (auto _ : state) {
        d.form->RedrawPage();
        QCoreApplication::processEvents();
    }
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

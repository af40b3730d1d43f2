// Speed of editing on the report-style designer's page, on an area of 300 elements: one move
// of the mouse while an element is dragged, a band over 100 elements, and 100 elements
// pasted; with their peer in the same run, one redraw of the page.
#include "bench_form_world.h"
#include "widget_bench_main.h"

#include "common/param_string.h"
#include "engine/report_model.h"
#include "reports/windows/area_form.h"

#include <benchmark/benchmark.h>

namespace {

const QString kFont = QStringLiteral("False\rFalse\rDejaVu Sans\r8");

// 15 elements a row, 600 twips apart; rows 360 twips apart.
void AddText(ReportArea& area, int n)
{
    const int i = area.ElementCount++;
    AddElement(area, i);
    ReportElement& e = area.Elements[size_t(i)];
    e.Left = (n % 15) * 600 + 100;
    e.Top = (n / 15) * 360 + 100;
    e.Width = 560;
    e.Height = 240;
    SetPar(e.Pars, QStringLiteral("text"), QStringLiteral("Text %1").arg(n));
    SetPar(e.Pars, QStringLiteral("font"), kFont);
}

struct Editor {
    int32_t style = 0;
    AreaForm* form = nullptr;
    int32_t RecordArea() const { return ReportTables().Styles[size_t(style)].AreaIDs[kRecordArea]; }
};

Editor& TheEditor()
{
    static Editor d;
    if (d.form)
        return d;
    benchform::TheWorld();
    ResetReportTables();
    d.style = CreateRS(Model().Forms[0].ID, QStringLiteral("Bench"));
    ReportArea& record = ReportTables().Areas[size_t(*FindAreaIndex(d.RecordArea()))];
    record.Height = 7600;
    for (int n = 0; n < 300; ++n)
        AddText(record, n);
    AreaForm& f = AreaFormWindow();
    f.Show();
    f.actText.SetTag(QString::number(d.RecordArea()));
    f.actText.SetText(QStringLiteral("bench"));
    QCoreApplication::processEvents();
    d.form = &f;
    return d;
}

// The band's corners around the first ten elements of the first ten rows.
constexpr double kBandX1 = 50, kBandY1 = 50, kBandX2 = 6000, kBandY2 = 3400;

// (a) One move of the mouse while an element is dragged.
void DragMove(benchmark::State& state)
{
    Editor& d = TheEditor();
    AreaForm& f = *d.form;
    f.LoadArea(d.RecordArea(), false);
    f.ViewPic_MouseDown(ui::vbLeftButton, 0, 400, 200);
    int step = 0;
    for (auto _ : state) {
        const double x = 400 + 15 * (++step % 40);
        f.ViewPic_MouseMove(ui::vbLeftButton, 0, x, 200 + 15 * (step % 7));
    }
    f.ViewPic_MouseUp(ui::vbLeftButton, 0, 400, 200);
}
BENCHMARK(DragMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (b) A band over 100 elements, from the press to the multi-selection.
void BandOverHundred(benchmark::State& state)
{
    Editor& d = TheEditor();
    AreaForm& f = *d.form;
    f.LoadArea(d.RecordArea(), false);
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearMultiSel();
        state.ResumeTiming();
        f.ViewPic_MouseDown(ui::vbLeftButton, 0, kBandX1, kBandY1);
        f.ViewPic_MouseMove(ui::vbLeftButton, 0, kBandX2, kBandY2);
        f.ViewPic_MouseUp(ui::vbLeftButton, 0, kBandX2, kBandY2);
    }
    if (f.CollectReportSelection().size() != 100)
        state.SkipWithError("the band did not select 100 elements");
}
BENCHMARK(BandOverHundred)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// (c) 100 copied elements pasted.
void PasteHundred(benchmark::State& state)
{
    Editor& d = TheEditor();
    AreaForm& f = *d.form;
    f.LoadArea(d.RecordArea(), false);
    f.ViewPic_MouseDown(ui::vbLeftButton, 0, kBandX1, kBandY1);
    f.ViewPic_MouseMove(ui::vbLeftButton, 0, kBandX2, kBandY2);
    f.ViewPic_MouseUp(ui::vbLeftButton, 0, kBandX2, kBandY2);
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
}
BENCHMARK(PasteHundred)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The peer of (b) and (c): the page redrawn.
void RedrawPage(benchmark::State& state)
{
    Editor& d = TheEditor();
    d.form->LoadArea(d.RecordArea(), false);
    for (auto _ : state)
        d.form->RedrawPage();
}
BENCHMARK(RedrawPage)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return RunWidgetBenchmarks(argc, argv, [] {
        if (TheEditor().form)
            TheEditor().form->Unload();
    });
}

// Speed of the report-style designer on a style of six areas with 300 elements in the record
// area: loading the record area (overview, frame, page, panel), redrawing the page, and a
// switch from another area of the style to the record area; with their peers in the same run,
// the record area drawn alone on the page and one overview picture of it.
#include "bench_form_world.h"
#include "widget_bench_main.h"

#include "common/param_string.h"
#include "engine/report_model.h"
#include "reports/area_layout.h"
#include "reports/windows/area_form.h"
#include "reports/windows/picture_box_surface.h"

#include <benchmark/benchmark.h>

namespace {

const QString kFont = QStringLiteral("False\rFalse\rDejaVu Sans\r8");

void AddText(ReportArea& area, int32_t left, int32_t top, int n)
{
    const int i = area.ElementCount++;
    AddElement(area, i);
    ReportElement& e = area.Elements[size_t(i)];
    e.Left = left;
    e.Top = top;
    e.Width = 560;
    e.Height = 240;
    SetPar(e.Pars, QStringLiteral("text"), QStringLiteral("Text %1").arg(n));
    SetPar(e.Pars, QStringLiteral("font"), kFont);
}

struct Designer {
    int32_t style = 0;
    AreaForm* form = nullptr;
    int32_t Area(int role) const { return ReportTables().Styles[size_t(style)].AreaIDs[size_t(role)]; }
    ReportArea& TableArea(int role) const { return ReportTables().Areas[size_t(*FindAreaIndex(Area(role)))]; }
};

Designer& TheDesigner()
{
    static Designer d;
    if (d.form)
        return d;
    benchform::TheWorld();
    ResetReportTables();
    d.style = CreateRS(Model().Forms[0].ID, QStringLiteral("Bench"));
    CreateRS(Model().Forms[0].ID, QStringLiteral("Other"));
    ReportArea& record = d.TableArea(kRecordArea);
    record.Height = 7600;
    for (int n = 0; n < 300; ++n)
        AddText(record, (n % 15) * 600 + 100, (n / 15) * 360 + 100, n);
    for (int role = 1; role < kAreaRoles; ++role)
        for (int n = 0; n < 5; ++n)
            AddText(d.TableArea(role), n * 1200 + 100, 100, n);
    AreaForm& f = AreaFormWindow();
    f.Show();
    f.actText.SetTag(QString::number(d.Area(kRecordArea)));
    f.actText.SetText(QStringLiteral("bench"));
    QCoreApplication::processEvents();
    d.form = &f;
    return d;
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

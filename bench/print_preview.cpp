// Speed of the print dialog and the query-results window on the list report of the page
// benchmark (5 field elements a record, a title, a page header, a footer with the page
// number, a summary): (a) a page turn, the next page clicked until it is shown, at the first
// and at the last page, 1,000 and 10,000 records; (b) a zoom step; (c) the report built by
// choosing the style in the dialog, against its peer in the same run, the headless run of
// the same report to its first recorded page; (d) the results window's long sheet of
// 100,000 records: opening it, then a scroll step at its top, middle and end; (e) page 1
// shown again (recorded anew, painted, on the screen), against its floor in the same loop,
// painting that page alone at the same size (ratio_to_floor, goal 2).
#include "bench_floor.h"
#include "widget_bench_main.h"
#include "list_report.h"

#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/report_model/report_model.h"
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "reports/chart_data.h"
#include "reports/renderer_state.h"
#include "reports/report_pages.h"
#include "reports/report_pdf.h"
#include "reports/report_run.h"
#include "windows/reports/printer_form.h"
#include "windows/reports/slide_form.h"
#include "startup/globals.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The page benchmark's list report, with the dialog's windows closed before its database.
struct Fixture : benchlist::Fixture {
    int32_t style = 0;
    explicit Fixture(int n) : benchlist::Fixture(n) { style = ReportTables().Styles[0].ID; }
    ~Fixture()
    {
        for (ui::Window* w : std::vector<ui::Window*>(ui::Forms()))
            w->Unload(ui::vbFormCode);
        DiscardSlideForm();
    }
    QString Source() const { return QStringLiteral("9;F %1").arg(folder); }
};

std::unique_ptr<Fixture> g_fixture;

void Use(int n)
{
    if (!g_fixture || g_fixture->records != n) {
        g_fixture.reset();
        g_fixture = std::make_unique<Fixture>(n);
    }
}

// The dialog shown with the report built.
PrinterForm& ShownDialog(int n)
{
    Use(n);
    PrinterForm& d = PrinterFormWindow();
    if (!d.Visible() || d.PageCount() == 0) {
        d.Prepare(g_fixture->Source(), g_fixture->style, false);
        d.Show();
        QCoreApplication::processEvents();
    }
    return d;
}

void Shown()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// (a) state.range(1): 0 turns from the first page, 1 onto the last page.
void BM_PageTurn(benchmark::State& state)
{
    PrinterForm& d = ShownDialog(int(state.range(0)));
    const int32_t count = d.PageCount();
    const int32_t from = state.range(1) == 0 ? 0 : count - 2;
    // Every page up to the last was recorded once, as a user paging there would have.
    Renderer().CurrentPage = count - 1;
    d.RenderPreviewPage();
    for (auto _ : state) {
        state.PauseTiming();
        Renderer().CurrentPage = from;
        d.RenderPreviewPage();
        d.Pages()->Drop(from + 1);
        Shown();
        state.ResumeTiming();
        d.PageButt3.Click();
        Shown();
    }
    state.counters["pages"] = count;
}

// (b) One zoom step in, one out, each timed on its own.
void BM_ZoomStep(benchmark::State& state)
{
    PrinterForm& d = ShownDialog(int(state.range(0)));
    d.ZoomLevel = 2;
    d.ApplyZoom();
    bool in = true;
    for (auto _ : state) {
        (in ? d.ScPlusButt : d.ScMinusButt).Click();
        Shown();
        in = !in;
    }
}

// (c) The build in the dialog: the style chosen, laid out, its first page shown ...
void BM_DialogBuild(benchmark::State& state)
{
    PrinterForm& d = ShownDialog(int(state.range(0)));
    for (auto _ : state) {
        d.ForgetPaintedPages();
        d.TmpCombo_Click();
        Shown();
    }
    state.counters["pages"] = d.PageCount();
}

// ... and its peer: the same report run headless to its first recorded page. Its progress
// goes nowhere: told to the dialog, it would open the dialog's wait panel (its painting is
// the dialog's work) and leave it open, so that the dialog refused the next build.
void HeadlessBuild()
{
    ReportPagesCalls().ShowPrintProgress = [](int32_t) { return true; };
    const QSizeF a4 = PaperTwips(9, 1);
    const std::optional<int32_t> index = FindRSIndex(g_fixture->style);
    SetReportDrawFlags(true, false);
    LoadCurrentRS(*index);
    FillReportCharts(false);
    draw::Recording scratch;
    PageCanvas measure(&scratch, a4.width(), a4.height(), true);
    RunReport(measure, int32_t(a4.height()));
    ReportPages pages = CurrentReportPages(a4.width(), a4.height());
    benchmark::DoNotOptimize(pages.Page(0).Items().size());
    ResetReportPagesHooks();
}

void BM_HeadlessBuild(benchmark::State& state)
{
    ShownDialog(int(state.range(0)));
    for (auto _ : state)
        HeadlessBuild();
}

// (c) both in one loop (ratio_to_floor, goal 1.3): the page painted as at a first build, or
// (again = 1) the same style chosen again, its page shown as painted the time before.
void BM_DialogBuildAgainstHeadless(benchmark::State& state)
{
    PrinterForm& d = ShownDialog(int(state.range(0)));
    const bool again = state.range(1) != 0;
    benchfloor::Pair pair;
    for (auto _ : state) {
        if (!again)
            d.ForgetPaintedPages();
        pair.Round(
            state,
            [&] {
                d.TmpCombo_Click();
                Shown();
            },
            HeadlessBuild);
    }
    pair.Report(state, 1.3);
}
BENCHMARK(BM_DialogBuildAgainstHeadless)
    ->ArgNames({"records", "again"})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Iterations(100)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// (d) The long sheet of 100,000 records: opened, ...
void BM_SheetOpen(benchmark::State& state)
{
    Use(100000);
    for (auto _ : state) {
        SlideForm& r = SlideFormWindow();
        QString source = g_fixture->Source().replace(QLatin1Char(';'), QLatin1Char(' '));
        QString title;
        if (!r.InitPrint(g_fixture->style, QStringLiteral("report"), source, title))
            state.SkipWithError("the results window did not open");
        r.Show();
        Shown();
        state.PauseTiming();
        r.Unload();
        DiscardSlideForm();
        state.ResumeTiming();
    }
}

// ... then a scroll step at the top (0), the middle (1) and the end (2).
void BM_SheetScroll(benchmark::State& state)
{
    Use(100000);
    SlideForm& r = SlideFormWindow();
    if (!r.Visible()) {
        QString source = g_fixture->Source().replace(QLatin1Char(';'), QLatin1Char(' '));
        QString title;
        r.InitPrint(g_fixture->style, QStringLiteral("report"), source, title);
        r.Show();
        Shown();
    }
    const int max = r.VScroll1.Max();
    const int at = state.range(0) == 0 ? 0 : state.range(0) == 1 ? max / 2 : max - 1;
    bool down = true;
    for (auto _ : state) {
        r.VScroll1.SetValue(down ? at + 1 : at);
        Shown();
        down = !down;
    }
    state.counters["steps"] = max;
}

// (e) Page 1 shown: turned back to from page 2 with the first-page button, the page dropped
// before, so that it is recorded, painted and shown as at the first show ...
void BM_PreviewPageOne(benchmark::State& state)
{
    PrinterForm& d = ShownDialog(int(state.range(0)));
    const double zoom = (d.ZoomLevel + 1) / 5.0;
    const QSizeF a4 = PaperTwips(9, 1);
    const QSize pixels(int(std::lround(a4.width() * zoom / draw::kTwipsPerScreenPixel)),
                       int(std::lround(a4.height() * zoom / draw::kTwipsPerScreenPixel)));
    QImage image(pixels, QImage::Format_RGB32);
    // The floor's page: recorded once, plainly, so that painting it shapes its texts as any
    // painter drawing them does.
    ReportPages plain = CurrentReportPages(a4.width(), a4.height());
    const draw::Recording& page = plain.Page(0);
    benchfloor::Pair pair;
    for (auto _ : state) {
        Renderer().CurrentPage = 1;
        d.RenderPreviewPage();
        d.Pages()->Drop(0);
        d.ForgetPaintedPages();
        Shown();
        pair.Round(
            state,
            [&] {
                d.PageButt1.Click();
                Shown();
            },
            // ... and its floor: that page painted alone, whole, at the size shown.
            [&] {
                image.fill(Qt::white);
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setRenderHint(QPainter::TextAntialiasing);
                draw::PaintRecording(painter, page, 0,
                                     1440.0 / draw::kTwipsPerScreenPixel * zoom / page.Dpi());
            });
    }
    pair.Report(state, 2.0);
}

BENCHMARK(BM_PreviewPageOne)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTurn)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZoomStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessBuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetOpen)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SheetScroll)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // --rounds=N registers the build and its peer N times more, one after the other
    // (filter "round"), so that both meet the same load; compare the least times.
    std::vector<char*> args;
    int rounds = 0;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rounds=", 9) == 0)
            rounds = std::atoi(argv[i] + 9);
        else
            args.push_back(argv[i]);
    }
    for (int n : {1000, 10000})
        for (int r = 0; r < rounds; ++r) {
            benchmark::RegisterBenchmark("BM_DialogBuild_round", BM_DialogBuild)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark("BM_HeadlessBuild_round", BM_HeadlessBuild)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond);
        }
    int count = int(args.size());
    args.push_back(nullptr);
    return RunWidgetBenchmarks(count, args.data(), [] { g_fixture.reset(); });
}

// Speed of a report run from collecting its records to the finished PDF: a list report of
// 1,000 to 100,000 records (5 field elements a record, a title, a page header, a page footer
// with "page n of m", a summary with a sum), with 5 fields per record. (a) the whole way, with
// pages a second, against its floor in the same loop, QPdfWriter drawing the same texts and
// lines of every page into a file (ratio_to_floor, goal 1.5); (b) painting its recorded pages
// into PDF, against its peer, QPdfWriter drawing the same texts and lines directly; the peak
// memory the pages took above the run.
#include "bench_floor.h"
#include "list_report.h"

#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "engine/records/math_value.h"
#include "engine/report_model/report_model.h"
#include "formula/formula_check.h"
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "platform/vb/module_reset.h"
#include "reports/chart_data.h"
#include "reports/report_pages.h"
#include "reports/report_pdf.h"
#include "reports/report_run.h"
#include "startup/globals.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using benchlist::Fixture;

// The process's resident memory now and at its peak since the last reset, in KB.
long StatusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return 0;
}
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

std::unique_ptr<Fixture> g_fixture;

void Use(int n)
{
    if (!g_fixture || g_fixture->records != n) {
        g_fixture.reset();
        g_fixture = std::make_unique<Fixture>(n);
    }
}

const QSizeF kA4 = PaperTwips(9, 1);

void Prepare()
{
    RecordData context;
    CollectReportRecords(QStringLiteral("9 F %1").arg(g_fixture->folder), context);
    FilterReportRecords(g_fixture->form);
    LoadCurrentRS(0);
    FillReportCharts(false);
    draw::Recording scratch;
    PageCanvas measure(&scratch, kA4.width(), kA4.height(), true);
    RunReport(measure, int32_t(kA4.height()));
}

// What a page holds, as a plain loop would draw it: texts in their fonts, frames. The
// fonts are held once per page, as such a loop holds the fonts it draws with, not once per
// text: a million fonts of their own at 100,000 records made the floor slower per record
// than at 1,000 and unsteady from run to run.
struct Item {
    QRect rect;
    QString text;
    QFont font;
    bool line;
};
using PageItems = std::vector<std::vector<Item>>;

PageItems ItemsOf(ReportPages& pages, int count)
{
    PageItems items(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) {
        const draw::Recording& rec = pages.Page(p);
        std::map<int, QFont> fonts;
        for (const draw::Primitive& prim : rec.Items()) {
            if (prim.kind == draw::Prim::Text) {
                auto font = fonts.find(prim.font);
                if (font == fonts.end())
                    font = fonts.emplace(prim.font, draw::ToQFont(rec.FontOf(prim), rec.FontDpi(prim))).first;
                items[size_t(p)].push_back({prim.rect, rec.Text(prim), font->second, false});
            } else
                items[size_t(p)].push_back({prim.rect, QString(), QFont(), true});
        }
        pages.Drop(p);
    }
    return items;
}

void DrawItems(QPdfWriter& pdf, QPainter& painter, const PageItems& items)
{
    for (size_t p = 0; p < items.size(); ++p) {
        if (p > 0)
            pdf.newPage();
        for (const Item& it : items[p]) {
            if (it.line) {
                painter.drawRect(it.rect);
            } else {
                painter.setFont(it.font);
                painter.drawText(it.rect.bottomLeft(), it.text);
            }
        }
    }
}

// The floor of (a): the texts and lines of every page drawn by QPdfWriter into a file.
void PlainLoopToPdf(const QString& path, const PageItems& items)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QPdfWriter pdf(&file);
    pdf.setResolution(int(draw::kPrinterDpi));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    DrawItems(pdf, painter, items);
    painter.end();
}

// (a) From collecting the records to the finished file, against the floor in the same loop:
// the two take turns at going first, over the same pages, and the figures are medians.
void BM_ReportToPdf(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Use(n);
    const QString path = g_fixture->dir.filePath(QStringLiteral("report.pdf"));
    const QString floorPath = g_fixture->dir.filePath(QStringLiteral("floor.pdf"));
    PageItems items;
    {
        Prepare();
        ReportPages pages = CurrentReportPages(kA4.width(), kA4.height());
        items = ItemsOf(pages, pages.PageCount());
    }
    benchfloor::TurnAboutPair pair;
    long peakAbove = 0;
    int64_t heldBytes = 0;
    for (auto _ : state) {
        pair.Round(
            state,
            [&] {
                Prepare();
                ResetPeak();
                const long before = StatusKb("VmRSS:");
                ReportPages pages = CurrentReportPages(kA4.width(), kA4.height());
                if (pages.PageCount() != int(items.size()))
                    state.SkipWithError("the report's pages are not the floor's");
                if (!WriteReportPdf(pages, 0, pages.PageCount() - 1, path))
                    state.SkipWithError("the PDF was not written");
                peakAbove = std::max(peakAbove, StatusKb("VmHWM:") - before);
                heldBytes = std::max(heldBytes, pages.PeakHeldBytes());
            },
            [&] { PlainLoopToPdf(floorPath, items); });
    }
    const double pages = ReportRun().Run.PageCount;
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_above_run_kb"] = double(peakAbove);
    state.counters["peak_held_pages_kb"] = double(heldBytes) / 1024;
    // The two files side by side: the same pages should weigh about the same.
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
    state.counters["floor_pdf_kb"] = double(QFileInfo(floorPath).size()) / 1024;
    pair.Report(state, 1.5, n);
}

// A PDF writer of 720 dpi without margins, into memory, handed to draw.
template <typename Draw>
void IntoPdf(Draw draw)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&out);
    pdf.setResolution(720);
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&pdf);
    draw(pdf, painter);
    painter.end();
    benchmark::DoNotOptimize(out.data().size());
}

// (b) The recorded pages painted into PDF ...
void BM_PaintRecordedPages(benchmark::State& state)
{
    Use(1000);
    Prepare();
    ReportPages pages = CurrentReportPages(kA4.width(), kA4.height());
    std::vector<const draw::Recording*> held;
    const int n = std::min<int>(pages.PageCount(), ReportPages::kCachedPages);
    for (int p = 0; p < n; ++p)
        held.push_back(&pages.Page(p));
    for (auto _ : state)
        IntoPdf([&](QPdfWriter& pdf, QPainter& painter) {
            for (int p = 0; p < n; ++p) {
                if (p > 0)
                    pdf.newPage();
                draw::PaintRecording(painter, *held[size_t(p)], 0, 1.0);
            }
        });
    state.counters["pages"] = n;
}

// ... and its peer: the same texts and lines drawn straight into PDF by QPainter.
void BM_DirectPdf(benchmark::State& state)
{
    Use(1000);
    Prepare();
    ReportPages pages = CurrentReportPages(kA4.width(), kA4.height());
    const PageItems items = ItemsOf(pages, std::min<int>(pages.PageCount(), ReportPages::kCachedPages));
    for (auto _ : state)
        IntoPdf([&](QPdfWriter& pdf, QPainter& painter) { DrawItems(pdf, painter, items); });
    state.counters["pages"] = double(items.size());
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const auto& [n, rounds] : {std::pair{1000, 9}, {10000, 5}, {100000, 3}})
        benchmark::RegisterBenchmark("BM_ReportToPdf", BM_ReportToPdf)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(rounds);
    benchmark::RegisterBenchmark("BM_PaintRecordedPages", BM_PaintRecordedPages)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DirectPdf", BM_DirectPdf)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}

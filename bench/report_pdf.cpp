// Speed of a report run from collecting its records to the finished PDF: a list report of
// 1,000 and 10,000 records (5 field elements a record, a title, a page header, a page footer
// with "page n of m", a summary with a sum), with 5 fields per record. (a) the whole way, with
// pages a second; (b) painting its recorded pages into PDF, against its peer, QPdfWriter
// drawing the same texts and lines directly; the peak memory the pages took above the run.
#include "bench_login.h"
#include "bench_program.h"

#include "common/param_string.h"
#include "engine/database_builder.h"
#include "engine/database_defaults.h"
#include "engine/element_kinds.h"
#include "engine/math_value.h"
#include "engine/report_model.h"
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
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kFields = 5;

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

ReportElement& NewElement(ReportArea& area, int16_t kind, int32_t left, int32_t top, int32_t width)
{
    AddElement(area, area.ElementCount);
    ReportElement& e = area.Elements[static_cast<size_t>(area.ElementCount++)];
    e.Kind = kind;
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = 300;
    SetPar(e.Pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rLiberation Sans\r9"));
    return e;
}

struct Fixture {
    QTemporaryDir dir;
    int records = 0;
    int32_t form = 0;
    int32_t folder = 0;

    explicit Fixture(int n) : records(n)
    {
        ResetAllModuleState();
        InstallAllHooks();
        QuietProgramIn(dir, kMsgOk);
        QString path = dir.filePath(QStringLiteral("bench.zym"));
        CreateNewDB(path);
        LogInFullAccessUser(1);
        form = Model().Forms[0].ID;
        std::vector<int32_t> fields;
        for (int f = 0; f < kFields; ++f) {
            int32_t formIndex = 0;
            const int16_t at = Model().Forms[0].ElementCount;
            InitFormFields(formIndex, at, kElementText);
            ElementDef& e = Model().Forms[0].Elements[static_cast<size_t>(at)];
            e.Name = QStringLiteral("Field %1").arg(f + 1);
            ++Model().Forms[0].ElementCount;
            fields.push_back(e.ID);
        }
        folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
        std::vector<FieldValues> rows;
        for (int i = 0; i < n; ++i) {
            FieldValues row;
            for (int f = 0; f < kFields; ++f)
                row.emplace_back(fields[size_t(f)], QStringLiteral("value %1 of field %2").arg(i).arg(f + 1));
            rows.push_back(std::move(row));
        }
        AddRecords(folder, form, rows);

        ResetReportTables();
        const int32_t s = CreateRS(form, QStringLiteral("Bench list"));
        ReportTablesState& rt = ReportTables();
        ReportStyle& style = rt.Styles[static_cast<size_t>(s)];
        for (const auto& [k, v] : {std::pair{"margin0", "900"},
                                   {"margin2", "900"},
                                   {"margin3", "900"},
                                   {"width", "10000"},
                                   {"prn_size", "9"},
                                   {"prn_orient", "1"}})
            SetPar(style.Pars, QLatin1String(k), QLatin1String(v));
        const auto area = [&](int role) -> ReportArea& {
            return rt.Areas[static_cast<size_t>(*FindAreaIndex(style.AreaIDs[static_cast<size_t>(role)]))];
        };
        for (const int role : {kRecordArea, kTitleArea, kPageHeader, kPageFooter, kSummaryArea})
            area(role).ElementCount = 0;
        for (int f = 0; f < kFields; ++f)
            SetPar(NewElement(area(kRecordArea), kReportField, f * 2000, 0, 1900).Pars,
                   QStringLiteral("field"), QString::number(fields[size_t(f)]));
        SetPar(NewElement(area(kTitleArea), kReportText, 0, 0, 8000).Pars, QStringLiteral("text"),
               QStringLiteral("The bench list"));
        SetPar(NewElement(area(kPageHeader), kReportText, 0, 0, 8000).Pars, QStringLiteral("text"),
               QStringLiteral("Five fields of every record"));
        SetPar(NewElement(area(kPageFooter), kReportSpecial, 6000, 0, 4000).Pars, QStringLiteral("spec"),
               QStringLiteral("1"));
        ReportElement& sum = NewElement(area(kSummaryArea), kReportFormula, 8000, 0, 2000);
        CompiledFormula compiled;
        CheckFormula(QStringLiteral("ReportCalc(|") + QString::number(fields[2]) + QStringLiteral("|, 0)"),
                     compiled);
        sum.Formula = MakeMathValue(QStringLiteral("ReportCalc(|Field 3|, |sum|)"), compiled);
    }
    ~Fixture() { CloseDB(); }
};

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

// (a) From collecting the records to the finished file.
void BM_ReportToPdf(benchmark::State& state)
{
    Use(static_cast<int>(state.range(0)));
    const QString path = g_fixture->dir.filePath(QStringLiteral("report.pdf"));
    long peakAbove = 0;
    int64_t heldBytes = 0;
    for (auto _ : state) {
        Prepare();
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        ReportPages pages = CurrentReportPages(kA4.width(), kA4.height());
        if (!WriteReportPdf(pages, 0, pages.PageCount() - 1, path))
            state.SkipWithError("the PDF was not written");
        peakAbove = std::max(peakAbove, StatusKb("VmHWM:") - before);
        heldBytes = std::max(heldBytes, pages.PeakHeldBytes());
    }
    const double pages = ReportRun().Run.PageCount;
    state.counters["pages"] = pages;
    state.counters["pages/s"] =
        benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_above_run_kb"] = double(peakAbove);
    state.counters["peak_held_pages_kb"] = double(heldBytes) / 1024;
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
    const int n = std::min<int>(pages.PageCount(), ReportPages::kCachedPages);
    struct Item {
        QRect rect;
        QString text;
        QFont font;
        bool line;
    };
    std::vector<std::vector<Item>> items(static_cast<size_t>(n));
    for (int p = 0; p < n; ++p) {
        const draw::Recording& rec = pages.Page(p);
        for (const draw::Primitive& prim : rec.Items()) {
            if (prim.kind == draw::Prim::Text)
                items[size_t(p)].push_back(
                    {prim.rect, rec.Text(prim), draw::ToQFont(rec.FontOf(prim), rec.FontDpi(prim)), false});
            else
                items[size_t(p)].push_back({prim.rect, QString(), QFont(), true});
        }
    }
    for (auto _ : state)
        IntoPdf([&](QPdfWriter& pdf, QPainter& painter) {
            for (int p = 0; p < n; ++p) {
                if (p > 0)
                    pdf.newPage();
                for (const Item& it : items[size_t(p)]) {
                    if (it.line) {
                        painter.drawRect(it.rect);
                    } else {
                        painter.setFont(it.font);
                        painter.drawText(it.rect.bottomLeft(), it.text);
                    }
                }
            }
        });
    state.counters["pages"] = n;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    for (const int n : {1000, 10000})
        benchmark::RegisterBenchmark("BM_ReportToPdf", BM_ReportToPdf)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    benchmark::RegisterBenchmark("BM_PaintRecordedPages", BM_PaintRecordedPages)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_DirectPdf", BM_DirectPdf)->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_fixture.reset();
    return 0;
}

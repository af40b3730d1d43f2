// Speed of report areas laid out for a record: an area of 20 elements (5 growing, 2 chains of
// 5 aligned elements) measured and drawn; a table of related records of 50 rows and 6
// columns, with its peer, the same cells as plain text elements; a rich text of 50 pages
// drawn page by page, the first page against later ones; a chart element of 10,000 points,
// with its peer, the chart painter drawing the same points directly.
#include "bench_program.h"
#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/model_types.h"
#include "engine/report_model/report_model.h"
#include "grids/chart_draw.h"
#include "platform/draw/recording.h"
#include "reports/area_layout.h"
#include "reports/chart_data.h"
#include "reports/element_frame.h"
#include "reports/renderer_state.h"
#include "reports/report_surface.h"
#include "reports/rich_text_values.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A4 in twips, at 1440 to the inch: 210 mm is 11906 and 297 mm is 16838. The boxes placed below
// are reckoned to stay inside this page.
constexpr double kPageW = 11906, kPageH = 16838;
// Four parts with a carriage return between them: the family stands third and the size last.
const QString kFont = QStringLiteral("False\rFalse\rDejaVu Sans\r9");

// Appends an element and returns a reference to it. The old count becomes its index, so an area
// filled through here has no gaps, and values pushed in the same order line up with its elements.
// Callers finish with the reference before the next call, so it does not matter to them whether
// AddElement moves the elements.
ReportElement& Add(ReportArea& area, int16_t kind, int32_t left, int32_t top, int32_t width, int32_t height)
{
    const int i = area.ElementCount++;
    AddElement(area, i);
    ReportElement& e = area.Elements[std::size_t(i)];
    e.Kind = kind;
    e.Left = left;
    e.Top = top;
    e.Width = width;
    e.Height = height;
    SetPar(e.Pars, QStringLiteral("font"), kFont);
    return e;
}

// 20 elements: 5 growing formulas, two chains of 5 texts each aligned below the one before,
// and 5 plain texts.
ReportArea TwentyElements()
{
    ReportArea area;
    // Added first, so the formulas hold indexes 0 to 4, in the order of the strings of
    // GrowingValues. They stand side by side: lefts run from 200 to 9000 in steps of 2200, and the
    // last box ends at 11000.
    for (int g = 0; g < 5; ++g) {
        ReportElement& e = Add(area, kReportFormula, 200 + g * 2200, 200, 2000, 300);
        SetPar(e.Pars, QStringLiteral("vary"), QStringLiteral("1"));
    }
    for (int chain = 0; chain < 2; ++chain) {
        // Chain 0 hangs on formula 0 and chain 1 on formula 1, each in the same column as its
        // formula. The link is the element's ID, not its index.
        int32_t previous = area.Elements[std::size_t(chain)].ID;
        for (int k = 0; k < 5; ++k) {
            ReportElement& e = Add(area, kReportText, 200 + chain * 2200, 700 + k * 400, 2000, 300);
            SetPar(e.Pars, QStringLiteral("aligny"), QString::number(previous));
            // Moving on to the element just added makes a chain five deep. Without this line all
            // five texts would hang directly on the formula.
            previous = e.ID;
        }
    }
    // These carry no "aligny", so they are tied to no other element. They bring the count to 5 +
    // 10 + 5 = 20.
    for (int k = 0; k < 5; ++k)
        Add(area, kReportText, 6800, 700 + k * 400, 2000, 300);
    return area;
}

// One string for each growing formula, so 5 values for an area of 20 elements. The strings differ
// in a single digit, which keeps their lengths equal.
std::vector<QString> GrowingValues()
{
    std::vector<QString> v;
    for (int g = 0; g < 5; ++g)
        v.push_back(
            QStringLiteral("A value long enough to take a few rows in its box, number %1, with more words "
                           "after it so that it wraps")
                .arg(g));
    return v;
}

// Makes the same DrawArea call as BM_AreaDrawn except for the seventh argument, true here and
// false there, so the two figures can be set side by side. Area and values are built before the
// loop and are not timed.
void BM_AreaMeasured(benchmark::State& state)
{
    ReportArea area = TwentyElements();
    const std::vector<QString> values = GrowingValues();
    // Declared before the canvas that is given its address, so it is destroyed after it. The other
    // benchmarks keep the same order.
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawArea(page, area, 0, 0, values, false, true, 0));
}
BENCHMARK(BM_AreaMeasured)->Unit(benchmark::kMicrosecond);

void BM_AreaDrawn(benchmark::State& state)
{
    ReportArea area = TwentyElements();
    const std::vector<QString> values = GrowingValues();
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    for (auto _ : state) {
        // Without this the recording would grow with each iteration and the figure would depend on
        // how many were run. The clearing is part of the measured time.
        rec.Clear();
        benchmark::DoNotOptimize(DrawArea(page, area, 0, 0, values, false, false, 0));
    }
}
BENCHMARK(BM_AreaDrawn)->Unit(benchmark::kMicrosecond);

constexpr int kTableRows = 50, kTableColumns = 6;
// Six columns of 1500 make a table 9000 wide; drawn from 500 it ends at 9500, inside the page.
constexpr int32_t kCellW = 1500;

// Both table benchmarks take their texts from here, so they draw the same strings. Rows and
// columns count from 0: the last cell is "cell 49.5".
QString Cell(int r, int c)
{
    return QStringLiteral("cell %1.%2").arg(r).arg(c);
}

// Forms 7 (with a list of related records, field 10) and 8 (fields 1 to 6).
void TableForms()
{
    // Fills the shared model, which keeps these forms after the benchmark. Both forms are written
    // in place, so Forms must already have two entries. The library may call a benchmark function
    // several times while it looks for an iteration count, so a repeated call has to give the same
    // model.
    ModelState& m = Model();
    m.DatabaseNow.FormCount = 2;
    FormDef& owner = m.Forms[0];
    owner.ID = 7;
    ElementDef list;
    list.ID = 10;
    list.Kind = kElementMultiRecord;
    // Names the related form by its ID, 8, and not by its index 1.
    SetPar(list.Params, QStringLiteral("rel_rectype"), QStringLiteral("8"));
    owner.Elements = {list};
    owner.ElementCount = 1;
    FormDef& related = m.Forms[1];
    related.ID = 8;
    // The fields are appended below; without clearing, a second call would leave 12 of them.
    related.Elements.clear();
    for (int c = 1; c <= kTableColumns; ++c) {
        ElementDef f;
        f.ID = c;
        f.Kind = kElementText;
        f.Name = QStringLiteral("Field %1").arg(c);
        related.Elements.push_back(f);
    }
    related.ElementCount = kTableColumns;
}

void BM_Table50x6(benchmark::State& state)
{
    TableForms();
    ReportArea area;
    // The form is what gives the "field" value 10 a meaning: it is the list that TableForms puts
    // in form 7.
    area.FormID = 7;
    ReportElement& e = Add(area, kReportField, 0, 0, kCellW * kTableColumns, 300);
    SetPar(e.Pars, QStringLiteral("field"), QStringLiteral("10"));
    SetPar(e.Pars, QStringLiteral("ts_col_n"), QString::number(kTableColumns));
    SetPar(e.Pars, QStringLiteral("varx"), QStringLiteral("1"));
    // The value starts with four entries, then goes column by column: the width, then that
    // column's 50 cells. That makes 4 + 6 * 51 = 310 entries. Cell(2, 1) stands at index 4 + 51 +
    // 1 + 2 = 58.
    QStringList fields = {QStringLiteral("x"), QStringLiteral("table_data"), QString::number(kTableRows),
                          QStringLiteral("?")};
    for (int c = 0; c < kTableColumns; ++c) {
        // The number in "ts_col_id" counts from 0, while the width and font names below use c + 1,
        // which here is also the field's ID. The first column gives "ts_col_id0" = 1 and
        // "ts_col_width1" = 1500.
        SetPar(e.Pars, QStringLiteral("ts_col_id") + QString::number(c), QString::number(c + 1));
        SetPar(e.Pars, QStringLiteral("ts_col_width") + QString::number(c + 1), QString::number(kCellW));
        SetPar(e.Pars, QStringLiteral("ts_col_font") + QString::number(c + 1), kFont);
        fields << QString::number(kCellW);
        for (int r = 0; r < kTableRows; ++r)
            fields << Cell(r, c);
    }
    // The entries are parted by character 8, so no cell text may contain it.
    const QString value = fields.join(QChar(8));
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    for (auto _ : state) {
        rec.Clear();
        benchmark::DoNotOptimize(
            DrawElement(page, area, 0, 500, 500, kCellW * kTableColumns, 300, value, false, false));
    }
}
BENCHMARK(BM_Table50x6)->Unit(benchmark::kMicrosecond);

// The peer: the same cells as plain text elements of an area.
void BM_TableCellsAsTextElements(benchmark::State& state)
{
    ReportArea area;
    std::vector<QString> values;
    for (int r = 0; r < kTableRows; ++r)
        for (int c = 0; c < kTableColumns; ++c) {
            // Row by row, element and value added together, so both have index r * 6 + c: Cell(2,
            // 3) is number 15. Drawn from 500, the 50 rows of 300 end at 15500, still on the page.
            Add(area, kReportFormula, c * kCellW, r * 300, kCellW, 300);
            values.push_back(Cell(r, c));
        }
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    for (auto _ : state) {
        rec.Clear();
        benchmark::DoNotOptimize(DrawArea(page, area, 500, 500, values, false, false, 0));
    }
}
BENCHMARK(BM_TableCellsAsTextElements)->Unit(benchmark::kMicrosecond);

QString FiftyPages()
{
    QString html = QStringLiteral("<html><body>");
    // Twelve paragraphs are reckoned for a page, 600 in all. The real page breaks come from the
    // height given to RenderRichText, not from this number.
    for (int p = 0; p < 50 * 12; ++p)
        html += QStringLiteral(
                    "<p>Paragraph %1: the delivery goes to the <b>east gate</b> before noon, the crates "
                    "are <i>fragile</i> and go on the lower shelf of the store.</p>")
                    .arg(p);
    return html + QStringLiteral("</body></html>");
}

// Page k of the text (each a column's piece of 3,000 twips), from where page k - 1 stopped.
void BM_RichTextPage(benchmark::State& state)
{
    const QString value = FiftyPages();
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    // starts[k] is where page k begins. Each call begins where the one before stopped, and its
    // result is appended, so 50 calls leave 51 entries, the last being the end of page 49. What
    // these calls record is dropped by the first Clear in the timed loop.
    std::vector<int> starts = {0};
    for (int p = 0; p < 50; ++p)
        starts.push_back(RenderRichText(value, page, 500, 500, 5000, 3000, starts.back()));
    const int k = int(state.range(0));
    for (auto _ : state) {
        rec.Clear();
        benchmark::DoNotOptimize(RenderRichText(value, page, 500, 500, 5000, 3000, starts[std::size_t(k)]));
    }
    state.counters["start"] = starts[std::size_t(k)];
}
// The first, a middle and the last page; the argument is used as an index into starts.
BENCHMARK(BM_RichTextPage)->Arg(0)->Arg(25)->Arg(49)->Unit(benchmark::kMicrosecond);

// Laying the 50 pages out once, as the first page of a run does.
void BM_RichTextLayout(benchmark::State& state)
{
    const QString value = FiftyPages();
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    for (auto _ : state) {
        // Inside the loop, so that each iteration starts without the layout of the one before. The
        // width of 5000 is that of the pages in BM_RichTextPage.
        ResetRichTextLayouts();
        benchmark::DoNotOptimize(MeasureRichText(value, 5000, page));
    }
}
BENCHMARK(BM_RichTextLayout)->Unit(benchmark::kMillisecond);

constexpr int kChartPoints = 10000;

// A run's chart of 10,000 points bound to element 0 of area 5, as the run's data step leaves it.
ReportArea ChartArea()
{
    ReportArea area;
    // The area's ID and the element's index form the ending of the parameter names below: "5_0".
    area.ID = 5;
    Add(area, kReportChart, 500, 500, 10000, 6000);
    ChartDataState& cd = ChartData();
    // The chart state is shared and outlives the call. Replacing the list and emptying the
    // parameters lets each caller start with one fresh chart, Charts[0], which the parameter names
    // as 1.
    cd.Charts.assign(1, ReportChart());
    cd.ChartsInRun = 1;
    cd.ReportChartPars.clear();
    SetPar(cd.ReportChartPars, QStringLiteral("ocx_index5_0"), QStringLiteral("1"));
    SetPar(cd.ReportChartPars, QStringLiteral("ocx_sort5_0"), QStringLiteral("-1"));
    ReportChart& chart = cd.Charts[0];
    QString settings;
    // Bars with the values and labels of both axes.
    SetPar(settings, QStringLiteral("cd_type"), QStringLiteral("0"));
    SetPar(settings, QStringLiteral("cd_axis_valx"), QStringLiteral("1"));
    SetPar(settings, QStringLiteral("cd_axis_valy"), QStringLiteral("1"));
    chart.LoadSettings(settings);
    chart.SetDataSize(1, kChartPoints);
    // Zeroed in all slots; the loop changes slot 0 alone.
    std::array<double, kChartValueSlots> values{};
    for (int i = 0; i < kChartPoints; ++i) {
        // 37 and 1000 have no common factor, so each value from 0 to 999 comes once in every 1000
        // points, in mixed order: 0, 37, 74 and so on, with 999 at i = 27 and 36 at i = 28.
        values[0] = (i * 37) % 1000;
        // Padded to five digits, "00037" for 37, so that the order of the texts is the order of
        // the numbers and no two points share an argument.
        const QString argument = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        chart.AddDataPoint(argument, argument, values);
    }
    chart.SetDataSize(1, kChartPoints, true);
    return area;
}

void BM_ChartElement(benchmark::State& state)
{
    ReportArea area = ChartArea();
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    // Shared renderer state, set to the scale of the canvas that is about to be drawn on.
    Renderer().TargetTwipsPerPixelX = page.TwipsPerPixelX();
    Renderer().TargetTwipsPerPixelY = page.TwipsPerPixelY();
    for (auto _ : state) {
        rec.Clear();
        // The value text is empty: the points come from the chart state that ChartArea filled.
        benchmark::DoNotOptimize(DrawElement(page, area, 0, 500, 500, 10000, 6000, QString(), false, false));
    }
    // Each iteration clears first, so this counts one drawing.
    state.counters["primitives"] = double(rec.Items().size());
}
BENCHMARK(BM_ChartElement)->Unit(benchmark::kMillisecond);

// The peer: the painter draws the same points into the same pixels, without the element.
void BM_ChartPainterAlone(benchmark::State& state)
{
    // Called for the chart it leaves in the shared state; the area it returns is not needed.
    ChartArea();
    const ReportChart& chart = ChartData().Charts[0];
    // The word struct is needed: a function of the same name hides the type.
    struct ChartData data;
    data.Values.assign(1, std::vector<double>());
    for (const ChartPoint& p : chart.Points()) {
        data.Labels.append(p.Argument);
        data.Values[0].push_back(p.Values[0]);
        // The points are not in order of value, so the largest is found on the way.
        data.MaxValue = std::max(data.MaxValue, p.Values[0]);
    }
    draw::Recording rec;
    PageCanvas page(&rec, kPageW, kPageH, true);
    // The element's box in pixels, at two twips a pixel: 500 becomes 250, 10000 becomes 5000 and
    // 6000 becomes 3000.
    const QRect rect(250, 250, 5000, 3000);
    for (auto _ : state) {
        rec.Clear();
        benchmark::DoNotOptimize(DrawChart(*page.GetDC(), rect, chart.Settings(), data));
    }
    state.counters["primitives"] = double(rec.Items().size());
}
BENCHMARK(BM_ChartPainterAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv);
}

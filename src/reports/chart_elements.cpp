#include "reports/chart_elements.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "grids/chart_draw.h"
#include "reports/chart_data.h"
#include "reports/renderer_state.h"
#include "reports/text_drawing.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kScreenTwips = draw::kTwipsPerScreenPixel;
// Points in a designer's sample chart.
constexpr int kSamplePoints = 5;

int Pixels(double twips, double twipsPerPixel)
{
    if (!(twipsPerPixel > 0) || !std::isfinite(twips))
        return 0;
    return int(std::nearbyint(std::clamp(twips / twipsPerPixel, -1e8, 1e8)));
}

// The element's rectangle in the surface's pixels: its own top and height, not cut to the
// page body.
QRect PixelRect(const ElementDrawing& d)
{
    const RendererState& r = Renderer();
    return QRect(Pixels(d.Left, r.TargetTwipsPerPixelX), Pixels(d.Top, r.TargetTwipsPerPixelY),
                 Pixels(d.Width, r.TargetTwipsPerPixelX), Pixels(d.Height, r.TargetTwipsPerPixelY));
}

int UsedSeries(const QString& pars)
{
    int n = 0;
    for (int i = 0; i < kChartSeries; ++i)
        if (ValD(GetPar(pars, QStringLiteral("chart_val") + QString::number(i))) > 0)
            ++n;
    return n;
}

// The points of a run's chart as the painter takes them: one label a point, one value list a
// series.
struct ChartData PainterData(const ReportChart& chart)
{
    struct ChartData data;
    const std::vector<ChartPoint>& points = chart.Points();
    const int series = std::clamp(chart.SeriesCount(), 0, kChartSeries);
    data.Labels.reserve(qsizetype(points.size()));
    data.Values.assign(std::size_t(series), std::vector<double>());
    for (auto& v : data.Values)
        v.reserve(points.size());
    qsizetype longest = -1;
    for (const ChartPoint& p : points) {
        data.Labels.append(p.Argument);
        if (p.Argument.size() > longest) {
            longest = p.Argument.size();
            data.LongestLabel = p.Argument;
        }
        for (int s = 0; s < series; ++s) {
            const double v = std::isfinite(p.Values[std::size_t(s)]) ? p.Values[std::size_t(s)] : 0;
            data.Values[std::size_t(s)].push_back(v);
            data.MaxValue = std::max(data.MaxValue, v);
        }
    }
    return data;
}

void DrawDesignSample(ElementDrawing& d, draw::DC& dc)
{
    ReportSurface& s = d.Target;
    const ReportElement& el = d.Element();
    DrawChart(dc, PixelRect(d), el.Formula, ChartSampleData(UsedSeries(el.Pars), kSamplePoints));
    // The caption with a light shadow one screen pixel to the right and down.
    const QString caption = GetText(1870, 0);
    s.SetFont(ReportFontOf(Options().DefaultFont));
    DrawTextLines(s, d.Left + kScreenTwips, d.Top + kScreenTwips, caption, QString(),
                  draw::RGB(200, 200, 200), 0);
    DrawTextLines(s, d.Left, d.Top, caption, QString(),
                  ReportText().OverviewMode ? draw::RGB(150, 150, 150) : draw::RGB(0, 0, 0), 0);
}

}  // namespace

void DrawChartElement(ElementDrawing& element)
{
    ElementDrawing& d = element;
    d.Result = ElementSize{d.Width, d.Height};
    if (d.Skip)
        return;
    draw::DC* dc = d.Target.GetDC();
    if (!dc)
        return;
    if (d.Design) {
        DrawDesignSample(d, *dc);
        return;
    }
    const ChartDataState& cd = ChartData();
    const QString suffix = QString::number(d.Area.ID) + QLatin1Char('_') + QString::number(d.Index);
    const double number = ValD(GetPar(cd.ReportChartPars, QStringLiteral("ocx_index") + suffix));
    const double k = std::isfinite(number) ? std::trunc(number) - 1 : -1;
    if (k < 0 ||
        k >= double(std::min<std::size_t>(cd.Charts.size(), std::size_t(std::max(cd.ChartsInRun, 0)))))
        return;
    ReportChart& chart = ChartData().Charts[std::size_t(k)];
    const double slot = ValD(GetPar(cd.ReportChartPars, QStringLiteral("ocx_sort") + suffix));
    chart.SortData(int(std::clamp(std::isfinite(slot) ? std::trunc(slot) : -1.0, -32768.0, 32767.0)),
                   GetPar(d.Element().Pars, QStringLiteral("chart_sort_za")) == QLatin1String("1"));
    // The painter lays the chart out in screen pixels and scales it to the surface, so lines
    // and texts keep their size on the finer grid of paper.
    DrawChart(*dc, PixelRect(d), chart.Settings(), PainterData(chart));
}

/*
 * Turns drawing calls given in chart pixels into calls on a draw::DC. Points pass through one
 * mapping, origin plus scale, and font sizes are rescaled to match, so a chart keeps its
 * proportions at other scales. Methods that select pens, brushes, fonts or text modes put the
 * previous ones back, because the context is shared with the caller. Measuring goes the other way
 * and gives device sizes back in chart pixels.
 */
#include "grids/chart_canvas.h"

#include "platform/draw/dc.h"

#include <QFontMetricsF>
#include <QTransform>

#include <algorithm>
#include <cmath>

// A point size already grows with the device's resolution, so the factor holds just what the scale
// adds: 1 when scale is DpiY / kScreenDpi, 2 when it is twice that. A context reporting no
// resolution gets 1.
DcChartCanvas::DcChartCanvas(draw::DC& dc, QPointF origin, double scale)
    : m_dc(dc), m_origin(origin), m_scale(scale),
      m_fontFactor(dc.DpiY() > 0 ? scale * draw::kScreenDpi / dc.DpiY() : 1)
{}

draw::Font DcChartCanvas::DeviceFont(const draw::Font& font) const
{
    draw::Font f = font;
    // A point is a point at the screen's resolution in the chart's own pixels.
    if (std::fabs(m_fontFactor - 1) > 1e-9)
        f.size = font.size * m_fontFactor;
    return f;
}

QPoint DcChartCanvas::Map(QPointF p) const
{
    return QPoint(int(std::lround(m_origin.x() + p.x() * m_scale)),
                  int(std::lround(m_origin.y() + p.y() * m_scale)));
}

namespace {
draw::Brush BrushOf(ChartColor c)
{
    draw::Brush b = draw::CreateSolidBrush(c.Rgb);
    b.alpha = std::clamp(c.Alpha, 0, 255);
    return b;
}
}  // namespace

void DcChartCanvas::FillRect(const QRectF& r, ChartColor c)
{
    if (!c.Visible())
        return;
    // Both corners are mapped, not a corner and a size, so rectangles that share an edge in chart
    // pixels share it on the device. With origin 10 and scale 1.5, x = 3 gives 14.5, which lround
    // takes to 15 for both.
    const QPoint a = Map(r.topLeft()), b = Map(r.bottomRight());
    m_dc.FillRect(draw::Rect{a.x(), a.y(), b.x(), b.y()}, BrushOf(c));
}

void DcChartCanvas::GradientRect(const QRectF& r, QPointF from, QPointF to, ChartColor ca, ChartColor cb)
{
    const QPoint a = Map(r.topLeft()), b = Map(r.bottomRight());
    m_dc.GradientFillRect(draw::Rect{a.x(), a.y(), b.x(), b.y()}, Map(from), Map(to), ca.Rgb, cb.Rgb);
}

void DcChartCanvas::Polygon(const QVector<QPointF>& points, ChartColor fill, ChartColor edge)
{
    if (!fill.Visible() && !edge.Visible())
        return;
    QVector<QPoint> pts;
    pts.reserve(points.size());
    for (const QPointF& p : points)
        pts << Map(p);
    draw::Pen pen = draw::NullPen();
    if (edge.Visible()) {
        pen = draw::CreatePen(draw::PS_SOLID, std::max(1, int(std::lround(m_scale))), edge.Rgb);
        pen.alpha = edge.Alpha;
    }
    const draw::Pen oldPen = m_dc.SelectPen(pen);
    const draw::Brush oldBrush = m_dc.SelectBrush(fill.Visible() ? BrushOf(fill) : draw::NullBrush());
    m_dc.Polygon(pts);
    m_dc.SelectPen(oldPen);
    m_dc.SelectBrush(oldBrush);
}

void DcChartCanvas::FillPath(const QPainterPath& path, ChartColor fill)
{
    if (!fill.Visible())
        return;
    // QTransform applies the later call first: points are scaled, then moved, as in Map but
    // without rounding. Swapping the two calls would scale the origin too.
    QTransform t;
    t.translate(m_origin.x(), m_origin.y());
    t.scale(m_scale, m_scale);
    m_dc.FillPath(t.map(path), BrushOf(fill));
}

void DcChartCanvas::Line(const QVector<QPointF>& points, ChartColor c, double width, int dash)
{
    if (!c.Visible() || points.size() < 2 || width <= 0)
        return;
    QVector<QPoint> pts;
    pts.reserve(points.size());
    for (const QPointF& p : points)
        pts << Map(p);
    draw::Pen pen = draw::CreatePen(dash, std::max(1, int(std::lround(width * m_scale))), c.Rgb);
    pen.alpha = c.Alpha;
    pen.geometric = true;
    const draw::Pen old = m_dc.SelectPen(pen);
    m_dc.Polyline(pts);
    m_dc.SelectPen(old);
}

void DcChartCanvas::Text(QPointF at, const QString& text, const draw::Font& font, ChartColor c, double angle)
{
    if (!c.Visible() || text.isEmpty())
        return;
    draw::Font f = DeviceFont(font);
    double a = std::fmod(angle, 360.0);
    // Escapement counts tenths of a degree: 405 becomes 45 and then 450. fmod keeps the sign, so
    // -90 gives -900.
    f.escapement = int(std::lround(a * 10));
    const draw::Font oldFont = m_dc.SelectFont(f);
    const draw::ColorRef oldColour = m_dc.SetTextColor(c.Rgb);
    const int oldMode = m_dc.SetBkMode(draw::TRANSPARENT);
    const unsigned int oldAlign = m_dc.SetTextAlign(draw::TA_LEFT | draw::TA_TOP);
    const QPoint p = Map(at);
    m_dc.TextOut(p.x(), p.y(), text);
    m_dc.SetTextAlign(oldAlign);
    m_dc.SetBkMode(oldMode);
    m_dc.SetTextColor(oldColour);
    m_dc.SelectFont(oldFont);
}

QSizeF DcChartCanvas::Measure(const draw::Font& font, const QString& text)
{
    // The font is compared as passed in, before DeviceFont; m_fontFactor does not change after
    // construction, so equal fonts have equal device fonts.
    if (!m_metrics || !m_measuredFont || !(*m_measuredFont == font)) {
        m_metrics.emplace(draw::ToQFont(DeviceFont(font), m_dc.DpiY()));
        m_measuredFont = font;
    }
    return QSizeF(m_metrics->horizontalAdvance(text) / m_scale, m_metrics->height() / m_scale);
}

#pragma once
// What the chart painter draws with: filled rectangles, polygons and outlines, linear
// gradients, lines with width and dash, text at a point, angle and font. Coordinates are the
// chart's own pixels (screen pixels); an implementation maps them onto its device. The device
// context's is the one the program uses, so charts are recorded like every other drawing.
#include "platform/draw/color.h"
#include "platform/draw/objects.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include <optional>

namespace draw {
class DC;
}

struct ChartColor {
    draw::ColorRef Rgb = 0;  // red in the low byte
    int Alpha = 255;         // 0 invisible
    bool Visible() const { return Alpha > 0; }
};

class ChartCanvas {
public:
    virtual ~ChartCanvas() = default;
    virtual void FillRect(const QRectF& r, ChartColor c) = 0;
    virtual void GradientRect(const QRectF& r, QPointF from, QPointF to, ChartColor a, ChartColor b) = 0;
    // An invisible edge draws no outline.
    virtual void Polygon(const QVector<QPointF>& points, ChartColor fill, ChartColor edge) = 0;
    virtual void FillPath(const QPainterPath& path, ChartColor fill) = 0;
    // dash: draw::PS_SOLID, PS_DASH, PS_DOT or PS_DASHDOT.
    virtual void Line(const QVector<QPointF>& points, ChartColor c, double width, int dash) = 0;
    // The text's top left before turning; it turns counter-clockwise about that point.
    virtual void Text(QPointF at, const QString& text, const draw::Font& font, ChartColor c,
                      double angle) = 0;
    // One line of text in the font: its width and height.
    virtual QSizeF Measure(const draw::Font& font, const QString& text) = 0;
};

// Draws on a device context: chart pixel (x, y) lands on origin + (x, y) * scale.
class DcChartCanvas : public ChartCanvas {
public:
    DcChartCanvas(draw::DC& dc, QPointF origin, double scale);
    void FillRect(const QRectF& r, ChartColor c) override;
    void GradientRect(const QRectF& r, QPointF from, QPointF to, ChartColor a, ChartColor b) override;
    void Polygon(const QVector<QPointF>& points, ChartColor fill, ChartColor edge) override;
    void FillPath(const QPainterPath& path, ChartColor fill) override;
    void Line(const QVector<QPointF>& points, ChartColor c, double width, int dash) override;
    void Text(QPointF at, const QString& text, const draw::Font& font, ChartColor c, double angle) override;
    QSizeF Measure(const draw::Font& font, const QString& text) override;

private:
    QPoint Map(QPointF p) const;
    draw::Font DeviceFont(const draw::Font& font) const;
    draw::DC& m_dc;
    QPointF m_origin;
    double m_scale;
    double m_fontFactor;
    // The metrics of the font measured last: a chart measures many texts in few fonts.
    std::optional<draw::Font> m_measuredFont;
    std::optional<QFontMetricsF> m_metrics;
};

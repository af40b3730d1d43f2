/*
 * Turns a figure's parameter string into drawing calls on a report surface. Lines are drawn by the
 * surface itself in twips; closed shapes become one path in surface pixels, filled first and
 * framed over the fill through the draw context, so without a context only lines appear. The arrow
 * head takes no parameter string and is two plain surface lines.
 */
#include "reports/figures.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "reports/text_drawing.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.1415926;
// Pixel coordinates are held within this, so that no corner overflows.
constexpr double kMaxPixel = 1e7;

int Corner(double v)
{
    // Clamped before the cast, as converting a double beyond the range of int is undefined.
    return int(std::nearbyint(std::clamp(v, -kMaxPixel, kMaxPixel)));
}

// The frame thickness in screen pixels, within what a page can show.
int Thickness(const QString& pars)
{
    const double v = ValD(GetPar(pars, QStringLiteral("linew")));
    return int(std::clamp(std::isfinite(v) ? std::trunc(v) : 0.0, -1000.0, 1000.0));
}

}  // namespace

void DrawFigure(ReportSurface& surface, int32_t left, int32_t top, int32_t width, int32_t height,
                const QString& pars)
{
    const bool overview = ReportText().OverviewMode;
    draw::ColorRef border = draw::ColorRef(GetParLong(pars, QStringLiteral("bordercol")));
    if (overview)
        border = draw::RGB(150, 150, 150);
    int32_t fill = GetParLong(pars, QStringLiteral("bkcol"));
    // A fill of 0 or less means unfilled and white stays white; other fills turn grey.
    if (overview && fill > 0 && fill != int32_t(draw::RGB(255, 255, 255)))
        fill = int32_t(draw::RGB(230, 230, 230));
    const int thickness = Thickness(pars);
    const int kind = GetParLong(pars, QStringLiteral("fig_i"));

    if (kind == 2) {
        // With 0 the line keeps the surface's current width, whereas a closed shape gets no frame.
        if (thickness != 0)
            surface.SetDrawWidth(thickness);
        const double l = left, t = top, r = double(left) + width, b = double(top) + height;
        switch (GetParLong(pars, QStringLiteral("fig_line_pos"))) {
        case 0:
            surface.Line(l, t, r, b, border);
            break;
        case 1:
            surface.Line(r, t, l, b, border);
            break;
        case 2:
            surface.Line(r, t, l, t, border);
            break;
        case 3:
            surface.Line(l, t, l, b, border);
            break;
        default:
            break;
        }
        // Later lines on this surface would otherwise inherit the thickness.
        surface.SetDrawWidth(1);
        return;
    }
    if (kind < 0 || kind > 4)
        return;
    draw::DC* dc = surface.GetDC();
    if (!dc)
        return;

    const double tx = surface.TwipsPerPixelX(), ty = surface.TwipsPerPixelY();
    const double x1 = left / tx, y1 = top / ty, w = width / tx, h = height / ty;
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (kind == 0 || kind == 1) {
        // The edges are rounded, not the width: left 100 and width 100 at 15 twips a pixel give 7
        // and 13, so neighbours sharing an edge meet on the same pixel.
        const int l = Corner(x1), t = Corner(y1), r = Corner(x1 + w), b = Corner(y1 + h);
        const QRectF box(std::min(l, r), std::min(t, b), std::abs(r - l), std::abs(b - t));
        if (kind == 0)
            path.addEllipse(box);
        else
            path.addRect(box);
    } else {
        const bool star = kind == 4;
        const int vertices = std::clamp(GetParLong(pars, QStringLiteral("fig_vertex")), kFigureMinVertices,
                                        star ? kStarMaxPoints : kPolygonMaxVertices);
        const int n = star ? vertices * 2 : vertices;
        const double rot = std::clamp(ValD(GetPar(pars, QStringLiteral("fig_rot"))), -1e6, 1e6) * kPi / 180;
        // In tenths of the full radius: 5 puts the even corners, the first included, halfway to
        // the centre.
        const double depth = std::clamp(ValD(GetPar(pars, QStringLiteral("fig_star"))), -1e3, 1e3) / 10;
        QPolygonF points;
        points.reserve(n);
        for (int i = 0; i < n; ++i) {
            const double f = star && i % 2 == 0 ? depth : 1.0;
            // Angle 0 is the bottom middle, as y grows downwards: a triangle in a 100 x 100 pixel
            // box at 0, 0 has corners (50, 100), (93, 25) and (7, 25).
            const double a = 2 * kPi * i / n + rot;
            points << QPointF(Corner(x1 + w / 2 + f * w * std::sin(a) / 2),
                              Corner(y1 + h / 2 + f * h * std::cos(a) / 2));
        }
        path.addPolygon(points);
        path.closeSubpath();
    }
    if (fill > 0)
        dc->FillPath(path, draw::CreateSolidBrush(draw::ColorRef(fill)));
    if (thickness > 0)
        dc->FramePath(path, draw::CreateSolidBrush(border), ScreenPixelsOnSurface(thickness, tx));
}

void DrawArrowHead(ReportSurface& surface, double x, double y, double length, double angle, long long colour)
{
    // The angle runs from the tip back along the strokes: angle 0 and length 100 end them about 91
    // right of the tip, 42 above and below it.
    const double a = angle * 3.1415 / 180, spread = 25 * 3.1415 / 180;
    surface.Line(x, y, x + length * std::cos(a - spread), y + length * std::sin(a - spread), colour);
    surface.Line(x, y, x + length * std::cos(a + spread), y + length * std::sin(a + spread), colour);
}

/*
 * Builds pixel sets on QRegion from rectangles, ellipses, rounded rectangles and polygons, and
 * combines, moves, measures and frames them. Builders that take corners pass them through
 * EdgeRect, which orders them and leaves the right and bottom edges outside, so corners without
 * area give an empty Region. CombineRgn and OffsetRgn write into the caller's object and answer
 * its kind through RegionKind. No state is kept between calls.
 */
#include "platform/draw/region.h"

#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <QList>

namespace draw {

// Corners 10,0,0,10 are swapped to 0,0,10,10 and give a QRect 10 wide covering pixels 0..9. Equal
// edges give an empty rectangle.
QRect EdgeRect(int left, int top, int right, int bottom)
{
    // The original accepts corners in any order.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

Region CreateRectRgn(int left, int top, int right, int bottom)
{
    return Region(QRegion(EdgeRect(left, top, right, bottom)));
}

namespace {
// The pixels whose centres lie inside the ellipse, row by row, so the shape is symmetric.
QRegion EllipsePixels(const QRect& r)
{
    // Both radii must be above zero because b divides below; callers turn away empty rectangles
    // first.
    const double a = r.width() / 2.0, b = r.height() / 2.0;
    const double cx = r.left() + a, cy = r.top() + b;
    QList<QRect> rows;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const double dy = (y + 0.5 - cy) / b;
        const double k = 1.0 - dy * dy;
        if (k < 0)
            continue;
        const double half = a * std::sqrt(k);
        // Half a pixel is taken off because centres are tested. For a 4 by 4 box at 0,0, row 0 has
        // half = 1.32, so x0 = 1 and x1 = 2; row 1 spans 0..3.
        const int x0 = int(std::ceil(cx - half - 0.5)), x1 = int(std::floor(cx + half - 0.5));
        if (x1 >= x0)
            rows.append(QRect(x0, y, x1 - x0 + 1, 1));
    }
    QRegion out;
    // setRects needs rectangles sorted from the top without overlap, which one rectangle per
    // ascending y satisfies.
    out.setRects(rows.constData(), int(rows.size()));
    return out;
}
}  // namespace

Region CreateEllipticRgn(int left, int top, int right, int bottom)
{
    const QRect r = EdgeRect(left, top, right, bottom);
    if (r.isEmpty())
        return Region();
    return Region(EllipsePixels(r));
}

Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight)
{
    const QRect r = EdgeRect(left, top, right, bottom);
    if (r.isEmpty())
        return Region();
    const int ew = std::clamp(ellipseWidth, 0, r.width());
    const int eh = std::clamp(ellipseHeight, 0, r.height());
    // A corner ellipse under two pixels on either axis rounds nothing off, so the plain rectangle
    // is the answer.
    if (ew < 2 || eh < 2)
        return Region(QRegion(r));
    // The middle cross plus four corner ellipses.
    QRegion out(r.adjusted(ew / 2, 0, -(ew / 2), 0));
    out += QRegion(r.adjusted(0, eh / 2, 0, -(eh / 2)));
    const QRect corner(0, 0, ew, eh);
    out += EllipsePixels(corner.translated(r.left(), r.top()));
    // QRect::right() is the last pixel inside, so the corner's left edge is right() + 1 - ew; the
    // bottom works alike.
    out += EllipsePixels(corner.translated(r.right() + 1 - ew, r.top()));
    out += EllipsePixels(corner.translated(r.left(), r.bottom() + 1 - eh));
    out += EllipsePixels(corner.translated(r.right() + 1 - ew, r.bottom() + 1 - eh));
    return Region(out & QRegion(r));
}

Region CreatePolygonRgn(const QVector<QPoint>& points, int fillMode)
{
    if (points.size() < 3)
        return Region();
    return Region(QRegion(QPolygon(points), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

int RegionKind(const Region& r)
{
    if (r.Q().isEmpty())
        return NULLREGION;
    return r.Q().rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CombineRgn(Region& dest, const Region& a, const Region& b, int mode)
{
    // The operands are combined before the result is assigned, so dest may be a or b itself. An
    // unknown mode leaves dest as it was.
    switch (mode) {
    case RGN_AND:
        dest.Q() = a.Q() & b.Q();
        break;
    case RGN_OR:
        dest.Q() = a.Q() | b.Q();
        break;
    case RGN_XOR:
        dest.Q() = a.Q() ^ b.Q();
        break;
    case RGN_DIFF:
        dest.Q() = a.Q() - b.Q();
        break;
    case RGN_COPY:
        dest.Q() = a.Q();
        break;
    default:
        return RGN_ERROR;
    }
    return RegionKind(dest);
}

int OffsetRgn(Region& r, int dx, int dy)
{
    r.Q().translate(dx, dy);
    return RegionKind(r);
}

int GetRgnBox(const Region& r, QRect& box)
{
    box = r.Q().boundingRect();
    return RegionKind(r);
}

bool PtInRegion(const Region& r, int x, int y)
{
    return r.Q().contains(QPoint(x, y));
}

bool EqualRgn(const Region& a, const Region& b)
{
    return a.Q() == b.Q();
}

Region RegionFrameBand(const Region& r, int width, int height)
{
    if (width <= 0 && height <= 0)
        return Region();
    const QRect box = r.Q().boundingRect();
    width = std::clamp(width, 0, box.width());
    height = std::clamp(height, 0, box.height());
    // Erode by a rectangle, sideways then up and down, each in doubling steps: a region
    // eroded by radius k and shifted by up to k + 1 either way covers radius 2k + 1.
    auto erode = [](QRegion e, int radius, bool across) {
        for (int done = 0; done < radius;) {
            // A radius of 5 takes steps of 1, 2 and 2 instead of five single ones; the last step
            // is cut so that the radius is met exactly.
            const int step = std::min(done + 1, radius - done);
            const QPoint d = across ? QPoint(step, 0) : QPoint(0, step);
            e &= e.translated(d) & e.translated(-d);
            done += step;
        }
        return e;
    };
    const QRegion inner = erode(erode(r.Q(), width, true), height, false);
    return Region(r.Q() - inner);
}

}  // namespace draw

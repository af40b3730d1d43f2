#pragma once
// Regions: sets of device pixels built from rectangles, ellipses and polygons and combined
// with the original's modes. Coordinates are device pixels; right and bottom edges are
// outside, as in the original (a rectangle 0,0,10,10 holds pixels 0..9).
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QVector>

namespace draw {

// Combine modes.
inline constexpr int RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5;
// Region kinds answered by the combine and query calls.
inline constexpr int RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3;
// Polygon fill modes.
inline constexpr int ALTERNATE = 1, WINDING = 2;

class Region {
public:
    Region() = default;
    explicit Region(const QRegion& r) : m_region(r) {}
    const QRegion& Q() const { return m_region; }
    QRegion& Q() { return m_region; }
    bool IsEmpty() const { return m_region.isEmpty(); }
    bool operator==(const Region& o) const { return m_region == o.m_region; }

private:
    QRegion m_region;
};

// The rectangle of the original's corners (right and bottom outside), in any order.
QRect EdgeRect(int left, int top, int right, int bottom);

Region CreateRectRgn(int left, int top, int right, int bottom);
Region CreateEllipticRgn(int left, int top, int right, int bottom);
Region CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
Region CreatePolygonRgn(const QVector<QPoint>& points, int fillMode = ALTERNATE);

// dest = a (mode) b; RGN_COPY copies a. Answers the kind of the result.
int CombineRgn(Region& dest, const Region& a, const Region& b, int mode);
int OffsetRgn(Region& r, int dx, int dy);
// Bounding box (right and bottom outside); answers the kind.
int GetRgnBox(const Region& r, QRect& box);
bool PtInRegion(const Region& r, int x, int y);
bool EqualRgn(const Region& a, const Region& b);
int RegionKind(const Region& r);

// The pixels of r within `width` pixels of its edge horizontally and `height` vertically:
// the band that framing a region paints, inside the region.
Region RegionFrameBand(const Region& r, int width, int height);

}  // namespace draw

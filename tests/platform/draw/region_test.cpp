#include "platform/draw/region.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace draw;

namespace {

int Area(const Region& r)
{
    int n = 0;
    for (const QRect& q : r.Q())
        n += q.width() * q.height();
    return n;
}

TEST(Regions, CombineModes)
{
    // Two 10x10 squares overlapping in a 5x5 corner.
    const Region a = CreateRectRgn(0, 0, 10, 10);
    const Region b = CreateRectRgn(5, 5, 15, 15);
    struct Case {
        const char* name;
        int mode;
        int area;
        int kind;
        QPoint in, out;
    };
    const std::vector<Case> cases = {
        {"and", RGN_AND, 25, SIMPLEREGION, {7, 7}, {2, 2}},
        {"or", RGN_OR, 175, COMPLEXREGION, {12, 12}, {12, 2}},
        {"xor", RGN_XOR, 150, COMPLEXREGION, {2, 2}, {7, 7}},
        {"diff", RGN_DIFF, 75, COMPLEXREGION, {2, 2}, {12, 12}},
        {"copy", RGN_COPY, 100, SIMPLEREGION, {7, 7}, {12, 12}},
    };
    for (const auto& c : cases) {
        Region d;
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.kind) << c.name;
        EXPECT_EQ(Area(d), c.area) << c.name;
        EXPECT_TRUE(PtInRegion(d, c.in.x(), c.in.y())) << c.name;
        EXPECT_FALSE(PtInRegion(d, c.out.x(), c.out.y())) << c.name;
    }
    Region d;
    EXPECT_EQ(CombineRgn(d, a, b, 99), RGN_ERROR);
    EXPECT_EQ(CombineRgn(d, a, CreateRectRgn(20, 20, 30, 30), RGN_AND), NULLREGION);
}

TEST(Regions, ShapesHoldTheirPixels)
{
    // Corners in either order make the same rectangle; right and bottom stay outside.
    EXPECT_TRUE(EqualRgn(CreateRectRgn(10, 10, 0, 0), CreateRectRgn(0, 0, 10, 10)));
    EXPECT_TRUE(PtInRegion(CreateRectRgn(0, 0, 10, 10), 9, 9));
    EXPECT_FALSE(PtInRegion(CreateRectRgn(0, 0, 10, 10), 10, 9));
    EXPECT_TRUE(CreateEllipticRgn(0, 0, 0, 10).IsEmpty());

    // An ellipse is symmetric and fills its box's middle lines end to end.
    const Region e = CreateEllipticRgn(0, 0, 20, 10);
    QRect box;
    EXPECT_EQ(GetRgnBox(e, box), COMPLEXREGION);
    EXPECT_EQ(box, QRect(0, 0, 20, 10));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(PtInRegion(e, x, y), PtInRegion(e, 19 - x, 9 - y)) << x << "," << y;
    EXPECT_FALSE(PtInRegion(e, 0, 0));

    // A diamond through the middles of the edges: the middle is in, the corners out.
    const Region diamond = CreatePolygonRgn({{50, 100}, {100, 50}, {50, 0}, {0, 50}});
    EXPECT_TRUE(PtInRegion(diamond, 50, 50));
    EXPECT_FALSE(PtInRegion(diamond, 5, 5));
    EXPECT_FALSE(PtInRegion(diamond, 95, 95));
    EXPECT_TRUE(CreatePolygonRgn({{0, 0}, {5, 5}}).IsEmpty());

    // A five-point star drawn in one stroke: its middle is a hole by the alternate rule and
    // filled by the winding rule.
    const QVector<QPoint> star = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    EXPECT_FALSE(PtInRegion(CreatePolygonRgn(star, ALTERNATE), 50, 50));
    EXPECT_TRUE(PtInRegion(CreatePolygonRgn(star, WINDING), 50, 50));

    const Region rr = CreateRoundRectRgn(0, 0, 40, 40, 20, 20);
    EXPECT_TRUE(PtInRegion(rr, 20, 0));
    EXPECT_FALSE(PtInRegion(rr, 0, 0));
    EXPECT_TRUE(PtInRegion(rr, 20, 20));
}

TEST(Regions, OffsetAndFrameBand)
{
    Region r = CreateRectRgn(0, 0, 10, 10);
    OffsetRgn(r, 5, -5);
    QRect box;
    GetRgnBox(r, box);
    EXPECT_EQ(box, QRect(5, -5, 10, 10));

    const Region band = RegionFrameBand(CreateRectRgn(0, 0, 10, 10), 2, 3);
    EXPECT_EQ(Area(band), 100 - (10 - 4) * (10 - 6));
    EXPECT_TRUE(PtInRegion(band, 1, 5));
    EXPECT_FALSE(PtInRegion(band, 2, 5));
    EXPECT_TRUE(PtInRegion(band, 5, 2));
    EXPECT_FALSE(PtInRegion(band, 5, 3));
    EXPECT_TRUE(RegionFrameBand(CreateRectRgn(0, 0, 10, 10), 0, 0).IsEmpty());
    // A band wider than the region is the whole region.
    EXPECT_EQ(Area(RegionFrameBand(CreateRectRgn(0, 0, 4, 4), 5, 5)), 16);
}

}  // namespace

namespace {

// The band equals the plain definition: pixels of r with some pixel outside r within
// (width, height).
TEST(Regions, FrameBandMatchesItsDefinitionOnAnIrregularShape)
{
    Region shape;
    CombineRgn(shape, CreateEllipticRgn(0, 0, 40, 30), CreateRectRgn(30, 10, 60, 20), RGN_OR);
    CombineRgn(shape, shape, CreateRectRgn(10, 12, 16, 18), RGN_DIFF);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {2, 3}, {5, 1}, {7, 7}}) {
        const Region band = RegionFrameBand(shape, w, h);
        for (int y = -2; y < 34; ++y)
            for (int x = -2; x < 64; ++x) {
                bool nearEdge = false;
                if (PtInRegion(shape, x, y))
                    for (int dy = -h; dy <= h && !nearEdge; ++dy)
                        for (int dx = -w; dx <= w && !nearEdge; ++dx)
                            nearEdge = !PtInRegion(shape, x + dx, y + dy);
                ASSERT_EQ(PtInRegion(band, x, y), nearEdge) << w << "x" << h << " at " << x << "," << y;
            }
    }
}

}  // namespace

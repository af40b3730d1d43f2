// Figures on report pages: outlines filled and framed, lines, and the one line width.
#include "common/param_string.h"
#include "reports/figures.h"
#include "report_page_fixture.h"

#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <vector>

namespace {

using draw::Prim;

// Puts each pair into one parameter string through SetPar, in the order given. A test names just
// the parameters it needs, and the rest stay absent, which is itself a case: without linew a
// figure gets no frame.
QString Pars(std::initializer_list<std::pair<const char*, QString>> pairs)
{
    QString pars;
    for (const auto& [k, v] : pairs)
        SetPar(pars, QLatin1String(k), v);
    return pars;
}

QString N(long long v)
{
    return QString::number(v);
}

// Takes the point of each path element, so it suits outlines made of straight lines; in a curve
// the control points would count as corners too. A closed diamond has five elements, and four
// corners come back.
std::vector<QPointF> Corners(const QPainterPath& path)
{
    std::vector<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    // A closed polygon repeats its first point.
    if (out.size() > 1 && out.front() == out.back())
        out.pop_back();
    return out;
}

class Figures : public ReportPageTest {};

TEST_F(Figures, ADiamondHasItsPointsAtTheMiddlesOfTheEdges)
{
    PageCanvas& page = Page(false);  // 15 twips a pixel
    // 1500 twips at 15 a pixel make a box of 100 × 100 pixels, so the middles of its edges lie at
    // 50. The low byte of bkcol is red, hence 255 is RGB(255, 0, 0).
    DrawFigure(page, 0, 0, 1500, 1500, Pars({{"fig_i", "3"}, {"fig_vertex", "4"}, {"bkcol", N(255)}}));
    ASSERT_EQ(Of(Prim::FillPath).size(), 1u);
    EXPECT_EQ(Of(Prim::FillPath)[0]->fill, draw::RGB(255, 0, 0));
    // The order of the points is checked too: from the bottom middle to the right, the top and the
    // left, with y growing downwards.
    EXPECT_EQ(Corners(rec_.Path(*Of(Prim::FillPath)[0])),
              (std::vector<QPointF>{{50, 100}, {100, 50}, {50, 0}, {0, 50}}));
    EXPECT_TRUE(Of(Prim::FramePath).empty());  // no linew: no frame
}

TEST_F(Figures, AStarsInnerPointsLieAtItsDepth)
{
    PageCanvas& page = Page(false);
    // The box is 200 pixels wide and high, so the centre is (100, 100) and the outer radius 100. A
    // fig_star of 5 puts the inner points at half of that, 50.
    DrawFigure(page, 0, 0, 3000, 3000,
               Pars({{"fig_i", "4"}, {"fig_vertex", "5"}, {"fig_star", "5"}, {"bkcol", N(1)}}));
    ASSERT_EQ(Of(Prim::FillPath).size(), 1u);
    const auto points = Corners(rec_.Path(*Of(Prim::FillPath)[0]));
    // Five vertices give ten points, an inner and an outer one for each.
    ASSERT_EQ(points.size(), 10u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double r = std::hypot(points[i].x() - 100, points[i].y() - 100);
        // The outline starts with an inner point, so even indexes are inner and odd ones outer.
        EXPECT_NEAR(r, i % 2 == 0 ? 50 : 100, 1.0) << i;
    }
}

TEST_F(Figures, ALineAlongTheTopGoesRightToLeftAndTheWidthComesBack)
{
    PageCanvas& page = Page(false);
    // The box runs from x 100 to 300 pixels, and its top edge is at y 200. Line position 2 is that
    // edge, drawn from the right end.
    DrawFigure(page, 1500, 3000, 3000, 1500,
               Pars({{"fig_i", "2"}, {"fig_line_pos", "2"}, {"linew", "3"}, {"bordercol", N(0xFF00)}}));
    ASSERT_EQ(Of(Prim::Line).size(), 1u);
    EXPECT_EQ(rec_.Points(*Of(Prim::Line)[0]), (QVector<QPoint>{{300, 200}, {100, 200}}));
    EXPECT_EQ(Of(Prim::Line)[0]->penWidth, 3);
    EXPECT_EQ(Of(Prim::Line)[0]->color, draw::ColorRef(0xFF00));
    // The width is state of the page, not of the figure: left at 3, it would thicken whatever is
    // drawn next on the same canvas.
    EXPECT_EQ(page.DrawWidth(), 1);
    // An unknown line position draws nothing and still gives the width back.
    rec_.Clear();
    DrawFigure(page, 0, 0, 100, 100, Pars({{"fig_i", "2"}, {"fig_line_pos", "7"}, {"linew", "3"}}));
    EXPECT_TRUE(rec_.Items().empty());
    EXPECT_EQ(page.DrawWidth(), 1);
}

TEST_F(Figures, FillAndFrameRules)
{
    // Fill and frame are decided apart from each other: bkcol alone decides the fill, linew alone
    // the frame.
    struct Case {
        const char* name;
        long long bkcol;
        const char* linew;
        bool fill, frame;
    };
    // -2147483643 is 0x80000005 as a signed 32-bit number. The set top bit marks an index into the
    // system colours, so the low bytes are no RGB value to fill with.
    const Case cases[] = {
        {"both", 255, "2", true, true},
        {"no frame with linew 0", 255, "0", true, false},
        {"no fill with bkcol 0", 0, "2", false, true},
        {"no fill with a system colour", -2147483643LL, "2", false, true},
        {"neither", 0, "0", false, false},
    };
    for (const Case& c : cases) {
        // Of looks through all that has been recorded, so items of the previous case would spoil
        // the counts.
        rec_.Clear();
        PageCanvas& page = Page(false);
        DrawFigure(
            page, 150, 150, 1500, 750,
            Pars({{"fig_i", "1"}, {"bkcol", N(c.bkcol)}, {"linew", c.linew}, {"bordercol", N(255 << 8)}}));
        EXPECT_EQ(Of(Prim::FillPath).size(), c.fill ? 1u : 0u) << c.name;
        EXPECT_EQ(Of(Prim::FramePath).size(), c.frame ? 1u : 0u) << c.name;
        // No white point before the shape, whatever it is.
        EXPECT_TRUE(Of(Prim::Pixel).empty()) << c.name;
        if (c.frame) {
            EXPECT_EQ(Of(Prim::FramePath)[0]->penWidth, 2) << c.name;
            // A frame is recorded as a path with its colour in fill, whereas a line has it in
            // color.
            EXPECT_EQ(Of(Prim::FramePath)[0]->fill, draw::RGB(0, 255, 0)) << c.name;
            // The path is the bare outline, not widened by the pen: 150, 150, 1500, 750 twips are
            // 10, 10, 100, 50 pixels.
            EXPECT_EQ(rec_.Path(*Of(Prim::FramePath)[0]).boundingRect(), QRectF(10, 10, 100, 50)) << c.name;
        }
    }
}

TEST_F(Figures, OneLineWidthOnEveryTarget)
{
    // n pixels are n screen pixels, n × 15 twips, on the screen and on paper alike.
    for (const bool paper : {false, true}) {
        for (const int n : {1, 2, 3}) {
            rec_.Clear();
            PageCanvas& page = Page(paper);
            DrawFigure(page, 0, 0, 1500, 1500, Pars({{"fig_i", "0"}, {"linew", N(n)}}));
            ASSERT_EQ(Of(Prim::FramePath).size(), 1u);
            // The pen width is in whole device pixels, so it is turned back into twips to compare
            // the targets.
            const double twips = Of(Prim::FramePath)[0]->penWidth * page.TwipsPerPixelX();
            // Half a pixel is the most that rounding can cost. On paper a pixel is 2 twips, so
            // width 1 is 7.5 pixels and becomes 7 or 8, that is 14 or 16 twips, one away from 15.
            EXPECT_NEAR(twips, n * 15.0, page.TwipsPerPixelX() / 2) << paper << " " << n;
            rec_.Clear();
            DrawFigure(page, 0, 0, 1500, 1500, Pars({{"fig_i", "2"}, {"linew", N(n)}}));
            EXPECT_NEAR(Of(Prim::Line)[0]->penWidth * page.TwipsPerPixelX(), n * 15.0,
                        page.TwipsPerPixelX() / 2);
        }
    }
    // linew 2 on paper: 30 twips, 15 pixels of 720 dpi.
    rec_.Clear();
    DrawFigure(Page(true), 0, 0, 1500, 1500, Pars({{"fig_i", "1"}, {"linew", "2"}}));
    EXPECT_EQ(Of(Prim::FramePath)[0]->penWidth, 15);
}

TEST_F(Figures, TheOverviewIsGrey)
{
    ReportText().OverviewMode = true;
    struct Case {
        long long bkcol;
        draw::ColorRef fill;
    };
    // In the overview a red fill turns light grey but white stays white. The red border turns into
    // the darker grey in both cases.
    const Case cases[] = {{255, draw::RGB(230, 230, 230)}, {0xFFFFFF, draw::RGB(255, 255, 255)}};
    for (const Case& c : cases) {
        rec_.Clear();
        DrawFigure(Page(false), 0, 0, 1500, 1500,
                   Pars({{"fig_i", "0"}, {"bkcol", N(c.bkcol)}, {"linew", "1"}, {"bordercol", N(255)}}));
        EXPECT_EQ(Of(Prim::FillPath)[0]->fill, c.fill) << c.bkcol;
        EXPECT_EQ(Of(Prim::FramePath)[0]->fill, draw::RGB(150, 150, 150)) << c.bkcol;
    }
}

TEST_F(Figures, FileNumbersOutOfRangeAreHeld)
{
    struct Case {
        const char* kind;
        const char* vertex;
        std::size_t points;
    };
    // The lower bound is 3 vertices: 3 corners for kind 3, 6 points for the star. At the top the
    // same huge number gives 33 points for kind 3 but 32 for the star, and 12 passes unchanged.
    const Case cases[] = {
        {"3", "2000000000", 33}, {"4", "2000000000", 32}, {"3", "-5", 3}, {"4", "0", 6}, {"3", "12", 12},
    };
    for (const Case& c : cases) {
        rec_.Clear();
        DrawFigure(Page(false), 0, 0, 1500, 1500,
                   Pars({{"fig_i", c.kind}, {"fig_vertex", c.vertex}, {"bkcol", "1"}}));
        ASSERT_EQ(Of(Prim::FillPath).size(), 1u) << c.kind << " " << c.vertex;
        EXPECT_EQ(Corners(rec_.Path(*Of(Prim::FillPath)[0])).size(), c.points) << c.kind << " " << c.vertex;
    }
    // Huge boxes, rotations and widths draw without overflow.
    rec_.Clear();
    // Left plus width is already beyond 32 bits here. Only the presence of the fill is checked,
    // not where it lands.
    DrawFigure(Page(false), 2147483647, -2147483647, 2147483647, 2147483647,
               Pars({{"fig_i", "4"},
                     {"fig_vertex", "9"},
                     {"fig_rot", "1e300"},
                     {"fig_star", "-1e300"},
                     {"bkcol", "1"},
                     {"linew", "99999999999"}}));
    EXPECT_EQ(Of(Prim::FillPath).size(), 1u);
    // A kind outside 0 to 4 draws nothing.
    rec_.Clear();
    // Both a fill and a frame are asked for, so only the kind can be the reason for an empty
    // recording.
    DrawFigure(Page(false), 0, 0, 1500, 1500, Pars({{"fig_i", "9"}, {"bkcol", "1"}, {"linew", "1"}}));
    EXPECT_TRUE(rec_.Items().empty());
}

TEST_F(Figures, AnArrowHeadIsTwoStrokes)
{
    PageCanvas& page = Page(false);
    // The tip is at pixel (100, 100), and direction 0 sends the strokes to the right of it.
    DrawArrowHead(page, 1500, 1500, 300, 0, draw::RGB(0, 0, 255));
    const auto lines = Of(Prim::Line);
    ASSERT_EQ(lines.size(), 2u);
    const auto a = rec_.Points(*lines[0]), b = rec_.Points(*lines[1]);
    EXPECT_EQ(a[0], QPoint(100, 100));
    EXPECT_EQ(b[0], QPoint(100, 100));
    // 25 degrees above and below the direction, 20 pixels long.
    EXPECT_EQ(a[1], QPoint(int(std::lround(100 + 20 * std::cos(25 * M_PI / 180))),
                           int(std::lround(100 - 20 * std::sin(25 * M_PI / 180)))));
    // The strokes mirror each other about y 100: the first ends at 92, the second at 108.
    EXPECT_EQ(b[1].y(), 200 - a[1].y());
    EXPECT_EQ(lines[0]->color, draw::RGB(0, 0, 255));
}

}  // namespace

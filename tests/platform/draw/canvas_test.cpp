/*
 * Checks the canvas, which puts units, a current position and VB-like drawing calls on top of a
 * DC. A fixture stacks picture, DC and canvas; a test draws through the canvas in its current
 * scale and reads plain pixels back from the picture, or texts from a recording attached to the
 * DC. The scale tests compare converted coordinates instead and draw nothing.
 */
#include "platform/draw/canvas.h"
#include "platform/draw/recording.h"
#include "support/qt_printers.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace draw;

namespace {

constexpr ColorRef kWhite = RGB(255, 255, 255);
constexpr ColorRef kBlack = RGB(0, 0, 0);
constexpr ColorRef kRed = RGB(255, 0, 0);

// A 200 x 100 pixel picture at the screen's 15 twips a pixel.
struct Fixture {
    // The order of these members matters: the DC is built with the picture's address and the
    // canvas with the DC's, so they are made in this order and destroyed in reverse.
    QImage img{200, 100, QImage::Format_RGB32};
    DC dc;
    Canvas canvas;
    Fixture() : dc(&img), canvas(&dc) { img.fill(Qt::white); }
    // Reads in pixels of the picture, whatever scale the canvas has at the moment.
    ColorRef At(int x, int y) const { return FromQRgb(img.pixel(x, y)); }
};

TEST(Canvas, ScaleModesMeasureTheSurface)
{
    Fixture f;
    struct Case {
        const char* name;
        int mode;
        double width, height;
    };
    // All sizes follow from 200 x 100 pixels at 15 twips, which is 3000 x 1500 twips. A point is
    // 20 twips, giving 150 x 75; a character is 120 twips wide and 240 high, giving 25 x 6.25.
    const std::vector<Case> cases = {
        {"twips", vbTwips, 3000, 1500},
        {"pixels", vbPixels, 200, 100},
        {"points", vbPoints, 150, 75},
        {"characters", vbCharacters, 25, 6.25},
        {"inches", vbInches, 3000 / 1440.0, 1500 / 1440.0},
        {"millimetres", vbMillimeters, 3000 / 1440.0 * 25.4, 1500 / 1440.0 * 25.4},
        {"centimetres", vbCentimeters, 3000 / 1440.0 * 2.54, 1500 / 1440.0 * 2.54},
    };
    for (const auto& c : cases) {
        // One canvas goes through the modes in turn, so a size left over from the mode before
        // would fail the next case.
        f.canvas.SetScaleMode(c.mode);
        EXPECT_NEAR(f.canvas.ScaleWidth(), c.width, 1e-9) << c.name;
        EXPECT_NEAR(f.canvas.ScaleHeight(), c.height, 1e-9) << c.name;
        EXPECT_NEAR(f.canvas.ToPixelX(c.width), 200, 1e-9) << c.name;
        EXPECT_EQ(f.canvas.ScaleLeft(), 0) << c.name;
    }
    EXPECT_DOUBLE_EQ(f.canvas.ScaleX(1440, vbTwips, vbInches), 1.0);
    EXPECT_DOUBLE_EQ(f.canvas.ScaleY(15, vbTwips, vbPixels), 1.0);
    EXPECT_DOUBLE_EQ(f.canvas.ScaleX(2, vbCentimeters, vbMillimeters), 20.0);
    EXPECT_DOUBLE_EQ(f.canvas.TwipsPerPixelX(), 15.0);
}

TEST(Canvas, UserScaleMapsCornersAndCanFlip)
{
    Fixture f;
    // The corners are given as left 0, top 100, right 1000, bottom 0, so the height is negative: y
    // 0 lies (0 - 100) / -100 of the way down, at pixel 100.
    f.canvas.Scale(0, 100, 1000, 0);  // y grows upwards
    EXPECT_EQ(f.canvas.ScaleMode(), vbUser);
    EXPECT_DOUBLE_EQ(f.canvas.ToPixelX(500), 100);
    EXPECT_DOUBLE_EQ(f.canvas.ToPixelY(100), 0);
    EXPECT_DOUBLE_EQ(f.canvas.ToPixelY(0), 100);
    EXPECT_DOUBLE_EQ(f.canvas.FromPixelY(50), 50);
    // Setting one member keeps the others of the scale the surface had.
    f.canvas.ScaleReset();
    // Starts from the 3000 x 1500 twips that the reset brought back. The width of 20 spans 200
    // pixels, so 10 is pixel 100, and the height is still 1500.
    f.canvas.SetScaleWidth(20);
    EXPECT_EQ(f.canvas.ScaleMode(), vbUser);
    EXPECT_DOUBLE_EQ(f.canvas.ScaleHeight(), 1500);
    EXPECT_DOUBLE_EQ(f.canvas.ToPixelX(10), 100);
    // The left edge is now -10 and the width still 20, so x 0 lies halfway: 10 / 20 of 200 pixels.
    f.canvas.SetScaleLeft(-10);
    EXPECT_DOUBLE_EQ(f.canvas.ToPixelX(0), 100);
    // Going back to a fixed mode puts the origin back.
    f.canvas.SetScaleMode(vbPixels);
    EXPECT_DOUBLE_EQ(f.canvas.ToPixelX(0), 0);
}

TEST(Canvas, LineBoxesAndPoints)
{
    struct Case {
        std::string name;
        std::function<void(Canvas&)> draw;
        std::vector<std::tuple<int, int, ColorRef>> expect;
    };
    // Cases that do not set a scale mode draw in twips, where 150 is pixel 10. Most expectations
    // name a pixel just outside the shape too, so one drawn too large fails as well.
    const std::vector<Case> cases = {
        {"plain line in twips",
         [](Canvas& c) { c.Line(0, 150, 1500, 150); },
         {{0, 10, kBlack}, {50, 10, kBlack}, {50, 11, kWhite}}},
        {"box holds both corners",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             // The far corner belongs to the box, unlike DC::Rectangle, which leaves its right and
             // bottom edge out.
             c.Line(10, 10, 20, 20, kRed, LineKind::Box);
         },
         {{10, 10, kRed}, {20, 20, kRed}, {15, 15, kWhite}, {21, 21, kWhite}}},
        {"filled box takes the line colour",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             c.Line(10, 10, 20, 20, kRed, LineKind::BoxFilled);
         },
         {{15, 15, kRed}, {20, 20, kRed}, {21, 15, kWhite}}},
        {"box filled by the fill style",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             c.SetFillStyle(vbFSSolid);
             c.SetFillColor(RGB(0, 0, 255));
             // Colour -1 means none was given: the border takes the fore colour, black here, and
             // the inside the fill colour.
             c.Line(10, 10, 20, 20, -1, LineKind::Box);
         },
         {{10, 10, kBlack}, {15, 15, RGB(0, 0, 255)}}},
        {"circle with a solid fill",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             c.SetFillStyle(vbFSSolid);
             c.SetFillColor(kRed);
             // Radius 20 puts the outline at y 30 above the centre and at x 70 beside it. Pixel
             // 31,31 is about 27 away from the centre and stays white.
             c.Circle(50, 50, 20);
         },
         {{50, 50, kRed}, {50, 30, kBlack}, {70, 50, kBlack}, {31, 31, kWhite}}},
        {"flat ellipse by its aspect",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             // An aspect of 0.5 keeps the horizontal radius of 20 and halves the vertical one, so
             // the top is at y 40 instead of 30.
             c.Circle(50, 50, 20, -1, -10, -10, 0.5);
         },
         {{50, 40, kBlack}, {50, 30, kWhite}, {70, 50, kBlack}}},
        {"pie slice of the upper right quarter, filled",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             c.SetFillStyle(vbFSSolid);
             c.SetFillColor(kRed);
             // The minus sign of an angle asks for the radius at that end. Zero cannot carry a
             // sign, so the start uses a tiny negative angle instead.
             c.Circle(50, 50, 30, -1, -0.0001, -M_PI / 2);
         },
         {{60, 40, kRed}, {40, 40, kWhite}, {60, 60, kWhite}, {40, 60, kWhite}}},
        {"arc with one radius",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             c.SetFillStyle(vbFSSolid);
             c.SetFillColor(kRed);
             // A start of plain 0 draws no radius there. The outline is left open and so is not
             // filled, although the fill style is solid: the vertical radius is black, the
             // horizontal one missing.
             c.Circle(50, 50, 30, -1, 0, -M_PI / 2);
         },
         {{50, 35, kBlack}, {60, 40, kWhite}, {65, 50, kWhite}}},
        {"point set and wide point",
         [](Canvas& c) {
             c.SetScaleMode(vbPixels);
             c.PSet(5, 5, kRed);
             c.SetDrawWidth(5);
             // A draw width of 5 spreads the point to both sides of its centre, so 49 and 51 are
             // both painted.
             c.PSet(50, 50, kRed);
         },
         {{5, 5, kRed}, {6, 5, kWhite}, {51, 51, kRed}, {49, 49, kRed}}},
        {"picture at its own size",
         [](Canvas& c) {
             QImage pic(4, 4, QImage::Format_RGB32);
             pic.fill(Qt::red);
             // The four pixels are not scaled by the twips mode: they cover 10 to 13, and 14 is
             // white again.
             c.PaintPicture(pic, 150, 150);  // twips: pixel 10
         },
         {{10, 10, kRed}, {13, 13, kRed}, {14, 14, kWhite}}},
        {"picture stretched",
         [](Canvas& c) {
             QImage pic(2, 2, QImage::Format_RGB32);
             pic.fill(Qt::red);
             c.SetScaleMode(vbPixels);
             c.PaintPicture(pic, 0, 0, 40, 20);
         },
         {{39, 19, kRed}, {40, 19, kWhite}}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case, as the cases change the scale, fill and draw width.
        Fixture f;
        c.draw(f.canvas);
        for (const auto& [x, y, colour] : c.expect)
            EXPECT_EQ(f.At(x, y), colour) << c.name << " at " << x << "," << y;
    }
}

TEST(Canvas, LineMovesTheCurrentPositionAndPointReads)
{
    Fixture f;
    // Still in twips: the position afterwards is the end of the line in the scale's units.
    f.canvas.Line(10, 20, 300, 400);
    EXPECT_EQ(f.canvas.CurrentX(), 300);
    EXPECT_EQ(f.canvas.CurrentY(), 400);
    f.canvas.SetScaleMode(vbPixels);
    f.canvas.PSet(7, 8, kRed);
    EXPECT_EQ(f.canvas.Point(7, 8), kRed);
    // x 500 is beyond the 200 pixels of the picture.
    EXPECT_EQ(f.canvas.Point(500, 8), CLR_INVALID);
}

TEST(Canvas, PrintAdvancesLikeTheOriginal)
{
    Fixture f;
    Recording rec;
    f.dc.SetRecording(&rec);
    // The canvas answers in twips, 15 for each pixel the DC measures. Lines split at the line
    // break: the heights add up, and the wider line gives the width.
    const double lineH = f.canvas.TextHeight("X");
    EXPECT_DOUBLE_EQ(lineH, f.dc.GetTextExtent("X").height() * 15.0);
    EXPECT_DOUBLE_EQ(f.canvas.TextHeight("a\r\nb"), 2 * lineH);
    EXPECT_DOUBLE_EQ(f.canvas.TextWidth("abc"), f.dc.GetTextExtent("abc").width() * 15.0);
    EXPECT_DOUBLE_EQ(f.canvas.TextWidth("a\r\nwider"), f.canvas.TextWidth("wider"));

    f.canvas.SetCurrentX(150);
    f.canvas.SetCurrentY(300);
    // With false the line is not ended: x moves on by the width of the text and y stays.
    f.canvas.Print("one", false);
    EXPECT_DOUBLE_EQ(f.canvas.CurrentX(), 150 + f.canvas.TextWidth("one"));
    EXPECT_DOUBLE_EQ(f.canvas.CurrentY(), 300);
    // Continues behind "one" and then ends the line, which puts x at 0 and y one line lower.
    f.canvas.Print("two");
    EXPECT_DOUBLE_EQ(f.canvas.CurrentX(), 0);
    EXPECT_DOUBLE_EQ(f.canvas.CurrentY(), 300 + lineH);
    // The break inside and the one at the end add two lines, making three since y 300. Both parts
    // are recorded as texts of their own.
    f.canvas.Print("three\r\nfour");
    EXPECT_DOUBLE_EQ(f.canvas.CurrentY(), 300 + 3 * lineH);
    ASSERT_EQ(rec.Texts(), QStringList({"one", "two", "three", "four"}));
    const auto texts = rec.OfKind(Prim::Text);
    // 150 and 300 twips are pixels 10 and 20.
    EXPECT_EQ(texts[0]->rect.topLeft(), QPoint(10, 20));
    EXPECT_EQ(texts[1]->rect.left(), 10 + f.dc.GetTextExtent("one").width());
    EXPECT_EQ(texts[3]->rect.left(), 0);
    // The fore colour prints, and the background stays with a transparent font.
    EXPECT_EQ(texts[0]->color, kBlack);
    EXPECT_FALSE(texts[0]->filled);
}

TEST(Canvas, ClsPaintsTheBackColourAndGoesHome)
{
    Fixture f;
    f.canvas.SetBackColor(kRed);
    f.canvas.SetCurrentX(500);
    f.canvas.Cls();
    // The far corner shows that the colour reaches the whole picture, not just the area near the
    // origin.
    EXPECT_EQ(f.At(199, 99), kRed);
    EXPECT_EQ(f.canvas.CurrentX(), 0);
}

}  // namespace

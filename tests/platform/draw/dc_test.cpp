/*
 * Checks the DC, a drawing surface with GDI-like rules painted into a QImage: shapes, clipping,
 * raster operations, stretching, regions, and saved state. Nearly every test makes a small
 * picture, points a DC at it, draws, and reads single pixels back from the picture itself. The
 * exact edges matter, so expectations often name the last painted pixel and the first one left
 * alone. Several tests also draw the same thing by two routes, such as with and without a held
 * painter or a clip, and demand the same result.
 */
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace draw;

namespace {

constexpr ColorRef kWhite = RGB(255, 255, 255);
constexpr ColorRef kBlack = RGB(0, 0, 0);
constexpr ColorRef kRed = RGB(255, 0, 0);
constexpr ColorRef kBlue = RGB(0, 0, 255);

QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// Reads the picture directly rather than through DC::GetPixel, so neither a clip nor the DC's own
// reading has a say in the result.
ColorRef At(const QImage& img, int x, int y)
{
    return FromQRgb(img.pixel(x, y));
}

// Just the listed pixels are checked, each as x, y and colour on a white 10 x 10 picture.
struct PixelCase {
    std::string name;
    std::function<void(DC&)> draw;
    std::vector<std::tuple<int, int, ColorRef>> expect;
};

TEST(DcShapes, PixelsLandWhereTheOriginalPutThem)
{
    const std::vector<PixelCase> cases = {
        {"rectangle outline on outer pixels, right and bottom outside",
         [](DC& dc) {
             dc.SelectBrush(CreateSolidBrush(kRed));
             // No pen is selected, so the outline is the default black one. It covers pixels 2 to
             // 7; the given right and bottom of 8 are already outside.
             dc.Rectangle(2, 2, 8, 8);
         },
         {{2, 2, kBlack}, {7, 7, kBlack}, {7, 2, kBlack}, {4, 4, kRed}, {8, 8, kWhite}, {8, 4, kWhite}}},
        {"fill rect covers left..right-1",
         [](DC& dc) {
             // The rect reads left, top, right, bottom, so it covers x 1 to 3 and y 1 to 2.
             dc.FillRect(Rect{1, 1, 4, 3}, CreateSolidBrush(kBlue));
         },
         {{1, 1, kBlue}, {3, 2, kBlue}, {4, 2, kWhite}, {3, 3, kWhite}}},
        {"frame rect is one pixel inside the rect",
         [](DC& dc) {
             dc.FrameRect(Rect{1, 1, 6, 6}, CreateSolidBrush(kRed));
         },
         {{1, 1, kRed}, {5, 5, kRed}, {3, 3, kWhite}, {6, 6, kWhite}}},
        {"line leaves its end point out",
         [](DC& dc) {
             dc.MoveTo(0, 0);
             // The line covers x 0 to 4. Joined lines rely on this: the next one starts on the
             // pixel left out, which is then not drawn twice.
             dc.LineTo(5, 0);
         },
         {{0, 0, kBlack}, {4, 0, kBlack}, {5, 0, kWhite}}},
        {"null pen draws no line",
         [](DC& dc) {
             dc.SelectPen(NullPen());
             dc.MoveTo(0, 0);
             dc.LineTo(9, 0);
         },
         {{0, 0, kWhite}, {4, 0, kWhite}}},
        {"wide pen is wide",
         [](DC& dc) {
             // Three pixels wide and centred on the path: y 4, 5 and 6.
             dc.SelectPen(CreatePen(PS_SOLID, 3, kBlue));
             dc.MoveTo(1, 5);
             dc.LineTo(8, 5);
         },
         {{4, 4, kBlue}, {4, 5, kBlue}, {4, 6, kBlue}, {4, 8, kWhite}}},
        {"dotted pen leaves gaps",
         [](DC& dc) {
             // The checked pixels fit three drawn and three left out: 0 is black, 3 white and 6
             // black again.
             dc.SelectPen(CreatePen(PS_DOT, 1, kBlack));
             dc.MoveTo(0, 0);
             dc.LineTo(9, 0);
         },
         {{0, 0, kBlack}, {3, 0, kWhite}, {6, 0, kBlack}}},
        {"ellipse fills its middle, not its corners",
         [](DC& dc) {
             dc.SelectBrush(CreateSolidBrush(kRed));
             // Without the null pen a black outline would mix into the edge of the fill.
             dc.SelectPen(NullPen());
             dc.Ellipse(0, 0, 10, 10);
         },
         {{5, 5, kRed}, {0, 0, kWhite}, {9, 9, kWhite}}},
        {"null brush leaves the inside",
         [](DC& dc) {
             dc.SelectBrush(NullBrush());
             dc.Rectangle(0, 0, 10, 10);
         },
         {{0, 0, kBlack}, {5, 5, kWhite}}},
        {"polygon triangle",
         [](DC& dc) {
             dc.SelectBrush(CreateSolidBrush(kBlue));
             dc.SelectPen(NullPen());
             dc.Polygon({{0, 0}, {9, 0}, {0, 9}});
         },
         {{1, 1, kBlue}, {8, 8, kWhite}}},
        {"set pixel", [](DC& dc) { dc.SetPixel(3, 4, kBlue); }, {{3, 4, kBlue}, {4, 4, kWhite}}},
    };
    // Through a painter per call, and through one painter held open for all of them.
    for (const bool held : {false, true}) {
        for (const auto& c : cases) {
            QImage img = White(10, 10);
            DC dc(&img);
            {
                // HeldPainter works by its lifetime, so the optional lets one loop run with and
                // without it. The block ends it before the pixels are checked.
                std::optional<DC::HeldPainter> hold;
                if (held)
                    hold.emplace(dc);
                c.draw(dc);
            }
            for (const auto& [x, y, colour] : c.expect)
                EXPECT_EQ(At(img, x, y), colour)
                    << c.name << " at " << x << "," << y << (held ? " (held)" : "");
        }
    }
}

// Fills and frames of solid colours without clip are written into the picture's lines; they
// land on the pixels a painter puts them on (as drawn under a clip that covers everything),
// for every size, also empty, turned round or partly outside the picture, on each kind of
// 32-bit picture, and hatched brushes as before.
TEST(DcShapes, FillsAndFramesAreTheSameWithAndWithoutAClip)
{
    // In order: two plain sizes with a single pixel among them, narrow and flat ones, an empty one
    // (4,4 to 4,8), one turned round, one past the top left corner, one past the bottom right, one
    // larger than the picture, and a last plain one.
    const std::vector<Rect> rects = {{1, 1, 9, 7},     {2, 2, 3, 3}, {2, 2, 4, 9},   {2, 2, 9, 4},
                                     {4, 4, 4, 8},     {6, 6, 2, 2}, {-3, -2, 5, 4}, {7, 6, 15, 14},
                                     {-5, -5, 20, 20}, {3, 1, 6, 4}};
    for (const QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        // The hatched brush is no solid colour and stands for the drawing that cannot take the
        // direct way.
        for (const Brush& brush : {CreateSolidBrush(kRed), CreateSolidBrush(RGB(10, 200, 30)),
                                   CreateHatchBrush(HS_CROSS, kBlue)}) {
            QImage plain(12, 10, format);
            plain.fill(qRgb(250, 250, 250));
            QImage clipped = plain.copy();
            for (const bool clip : {false, true}) {
                // Both pictures get the same calls. The clip is far larger than the picture, so it
                // cuts nothing off and merely changes how the drawing is done.
                QImage& img = clip ? clipped : plain;
                DC dc(&img);
                if (clip)
                    dc.IntersectClipRect(-100, -100, 100, 100);
                for (size_t i = 0; i < rects.size(); ++i) {
                    if (i % 2)
                        dc.FrameRect(rects[i], brush);
                    else
                        dc.FillRect(rects[i], brush);
                    // A second frame over each rect, moved in by one at the left and the bottom.
                    // It covers drawing over earlier pixels, and it makes some rects empty: 2,2 to
                    // 3,3 turns into 3,2 to 3,2.
                    dc.FrameRect(Rect{rects[i].left + 1, rects[i].top, rects[i].right, rects[i].bottom - 1},
                                 CreateSolidBrush(kBlack));
                }
            }
            EXPECT_EQ(plain, clipped) << "format " << int(format) << ", brush style " << brush.style;
        }
    }
    // A picture shared with a copy is drawn on, the copy left as it was.
    QImage img = White(6, 6);
    // A copied QImage shares its pixels until one side is written through Qt. Writing into the
    // lines directly must separate the two first, or the copy would change as well.
    const QImage copy = img;
    DC dc(&img);
    dc.FillRect(Rect{0, 0, 3, 3}, CreateSolidBrush(kBlue));
    EXPECT_EQ(At(img, 1, 1), kBlue);
    EXPECT_EQ(At(copy, 1, 1), kWhite);
}

// A held painter keeps the clip, the modes and the objects of each call apart, lets pixels be
// read back at once, and ends when another picture is selected.
TEST(DcShapes, AHeldPainterDrawsAsSeparateCallsDo)
{
    QImage img = White(10, 10);
    QImage other = White(10, 10);
    DC dc(&img);
    {
        const DC::HeldPainter hold(dc);
        dc.IntersectClipRect(0, 0, 5, 10);
        // The fill asks for the whole picture, but the clip ends at x 5, so pixel 7,2 stays white.
        dc.FillRect(Rect{0, 0, 10, 10}, CreateSolidBrush(kRed));
        // Read while the painter is still held: the fill must already be in the picture by then.
        EXPECT_EQ(dc.GetPixel(2, 2), kRed);
        EXPECT_EQ(At(img, 7, 2), kWhite);
        // The clip is taken away under the same painter; the line that follows has to reach the
        // right half again.
        dc.SelectClipRgn(nullptr);
        // XOR with a white pen inverts what is there: red at x 2 turns to 0,255,255 and white at x
        // 7 to black.
        dc.SetROP2(R2_XORPEN);
        dc.SelectPen(CreatePen(PS_SOLID, 1, kWhite));
        dc.MoveTo(0, 5);
        dc.LineTo(10, 5);
        // Without going back to the copy mode the blue corner would be combined with the white
        // below it.
        dc.SetROP2(R2_COPYPEN);
        dc.FillRect(Rect{8, 8, 10, 10}, CreateSolidBrush(kBlue));
        // The held painter belongs to the first picture. From here on drawing must go to the other
        // one, though the holder is still alive.
        dc.SelectImage(&other);
        dc.FillRect(Rect{0, 0, 2, 2}, CreateSolidBrush(kBlue));
    }
    // Checked after the holder is gone, so its end must not undo or lose anything drawn before.
    EXPECT_EQ(At(img, 2, 5), RGB(0, 255, 255));
    EXPECT_EQ(At(img, 7, 5), kBlack);
    EXPECT_EQ(At(img, 9, 9), kBlue);
    EXPECT_EQ(At(other, 1, 1), kBlue);
}

TEST(DcShapes, HatchGapsTakeTheBackgroundOnlyWhenOpaque)
{
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        QImage img = White(16, 16);
        DC dc(&img);
        // Red as the background colour makes the source of a gap pixel plain: red comes from the
        // DC, white from the picture below.
        dc.SetBkColor(kRed);
        dc.SetBkMode(mode);
        dc.SelectBrush(CreateHatchBrush(HS_CROSS, kBlack));
        dc.SelectPen(NullPen());
        dc.Rectangle(0, 0, 16, 16);
        // The whole picture is counted, so the test does not depend on where the hatch lines fall.
        int red = 0, black = 0, white = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const ColorRef c = At(img, x, y);
                red += c == kRed;
                black += c == kBlack;
                white += c == kWhite;
            }
        EXPECT_GT(black, 0) << mode;
        // A gap is either painted or left: red appears with OPAQUE and not otherwise, and white
        // the other way round.
        EXPECT_EQ(red > 0, mode == OPAQUE) << mode;
        EXPECT_EQ(white > 0, mode == TRANSPARENT) << mode;
    }
}

TEST(DcShapes, XorPenTwiceRestoresAndNotInverts)
{
    QImage img = White(10, 10);
    DC dc(&img);
    dc.SelectPen(CreatePen(PS_SOLID, 1, kRed));
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 5);
    dc.LineTo(9, 5);
    EXPECT_EQ(At(img, 3, 5), RGB(0, 255, 255));  // white ^ red
    // LineTo moved the position to the end of the line, so it must be set back to draw over the
    // same pixels. A second XOR with the same pen gives the old colour back, which suits rubber
    // bands.
    dc.MoveTo(0, 5);
    dc.LineTo(9, 5);
    EXPECT_EQ(At(img, 3, 5), kWhite);
    // R2_NOT inverts the picture and ignores the pen's colour: white becomes black although the
    // pen is still red.
    dc.SetROP2(R2_NOT);
    dc.MoveTo(0, 5);
    dc.LineTo(9, 5);
    EXPECT_EQ(At(img, 3, 5), kBlack);
    // R2_NOP leaves the picture as it is, whatever the pen.
    dc.SetROP2(R2_NOP);
    dc.SelectPen(CreatePen(PS_SOLID, 1, kBlue));
    dc.MoveTo(0, 6);
    dc.LineTo(9, 6);
    EXPECT_EQ(At(img, 3, 6), kWhite);
}

TEST(DcPixels, GetPixelAnswersInvalidOutsideThePictureAndTheClip)
{
    QImage img = White(10, 10);
    DC dc(&img);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
    // Valid positions run from 0 to 9; the width itself is already outside.
    EXPECT_EQ(dc.GetPixel(10, 0), CLR_INVALID);
    EXPECT_EQ(dc.GetPixel(-1, 3), CLR_INVALID);
    const Region clip = CreateRectRgn(0, 0, 5, 5);
    // The region covers 0 to 4, so 6,6 is inside the picture but outside the clip. Both reading
    // and setting answer CLR_INVALID there.
    dc.SelectClipRgn(&clip);
    EXPECT_EQ(dc.GetPixel(6, 6), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(6, 6, kRed), CLR_INVALID);
    EXPECT_EQ(At(img, 6, 6), kWhite);
    // A DC without a picture answers in the same way instead of failing.
    DC none;
    EXPECT_EQ(none.GetPixel(0, 0), CLR_INVALID);
}

TEST(DcClip, DrawingStaysInsideTheClipRegion)
{
    struct Case {
        std::string name;
        std::function<void(DC&)> clip;
        std::vector<std::pair<QPoint, bool>> painted;
    };
    const std::vector<Case> cases = {
        {"select rect region",
         [](DC& dc) {
             // The region ends with the block although drawing comes later, so the DC must keep
             // its own clip and not the pointer.
             const Region r = CreateRectRgn(2, 2, 5, 5);
             dc.SelectClipRgn(&r);
         },
         {{{2, 2}, true}, {{4, 4}, true}, {{5, 5}, false}, {{0, 0}, false}}},
        {"exclude a rect from the whole",
         [](DC& dc) { dc.ExcludeClipRect(0, 0, 5, 10); },
         {{{4, 4}, false}, {{5, 4}, true}}},
        {"intersect twice narrows",
         [](DC& dc) {
             // 0 to 5 cut with 3 to 9 leaves 3 to 5 in both directions.
             dc.IntersectClipRect(0, 0, 6, 6);
             dc.IntersectClipRect(3, 3, 10, 10);
         },
         {{{2, 2}, false}, {{3, 3}, true}, {{5, 5}, true}, {{6, 6}, false}}},
        {"clip removed again",
         [](DC& dc) {
             const Region r = CreateRectRgn(0, 0, 1, 1);
             dc.SelectClipRgn(&r);
             dc.SelectClipRgn(nullptr);
         },
         {{{9, 9}, true}}},
    };
    for (const auto& c : cases) {
        QImage img = White(10, 10);
        DC dc(&img);
        c.clip(dc);
        // The fill covers the whole picture, so any pixel left white is owed to the clip.
        dc.FillRect(Rect{0, 0, 10, 10}, CreateSolidBrush(kBlue));
        for (const auto& [pt, painted] : c.painted)
            EXPECT_EQ(At(img, pt.x(), pt.y()) == kBlue, painted)
                << c.name << " at " << pt.x() << "," << pt.y();
    }
}

TEST(DcBlit, RasterOperationsCombineAsTheirTruthTables)
{
    // Source 0x0F0F0F-ish pattern chosen so each operation gives a distinct answer.
    const ColorRef s = RGB(0xF0, 0xCC, 0x0F), d = RGB(0xAA, 0x0F, 0xFF), p = RGB(0x3C, 0x55, 0x81);
    // Inverting a colour also sets the bits above its 24, so expectations that use ~ are cut back
    // to them.
    auto bits = [](ColorRef c) { return c & 0xFFFFFFu; };
    struct Case {
        const char* name;
        unsigned int rop;
        ColorRef expect;
    };
    // Worked out bit by bit in each channel. For SRCERASE the red is F0 & ~AA = F0 & 55 = 50; for
    // MERGECOPY the green is 55 & CC = 44.
    const std::vector<Case> cases = {
        {"SRCCOPY", SRCCOPY, s},
        {"SRCAND", SRCAND, s & d},
        {"SRCPAINT", SRCPAINT, s | d},
        {"SRCINVERT", SRCINVERT, s ^ d},
        {"SRCERASE", SRCERASE, bits(s & ~d)},
        {"NOTSRCCOPY", NOTSRCCOPY, bits(~s)},
        {"NOTSRCERASE", NOTSRCERASE, bits(~(s | d))},
        {"MERGECOPY", MERGECOPY, p & s},
        {"MERGEPAINT", MERGEPAINT, bits(~s | d)},
        {"PATCOPY", PATCOPY, p},
        {"PATINVERT", PATINVERT, p ^ d},
        {"PATPAINT", PATPAINT, bits(p | ~s | d)},
        {"DSTINVERT", DSTINVERT, bits(~d)},
        {"BLACKNESS", BLACKNESS, kBlack},
        {"WHITENESS", WHITENESS, kWhite},
    };
    QImage src(1, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, ToQRgb(s));
    DC srcDc(&src);
    for (const auto& c : cases) {
        // A new target for each operation, because every case expects the same starting colour d.
        QImage dst(1, 1, QImage::Format_RGB32);
        dst.setPixel(0, 0, ToQRgb(d));
        DC dc(&dst);
        // The selected brush is the pattern operand of the operations that use one.
        dc.SelectBrush(CreateSolidBrush(p));
        EXPECT_TRUE(dc.BitBlt(0, 0, 1, 1, srcDc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(At(dst, 0, 0), c.expect) << c.name;
    }
}

TEST(DcBlit, RopDependencies)
{
    // These answers decide what an operation needs: one that uses no source can run with an empty
    // source DC, as BLACKNESS and DSTINVERT do in later tests.
    EXPECT_FALSE(RopUsesDest(SRCCOPY));
    EXPECT_TRUE(RopUsesDest(SRCAND));
    EXPECT_FALSE(RopUsesSource(PATCOPY));
    EXPECT_TRUE(RopUsesSource(NOTSRCCOPY));
    EXPECT_TRUE(RopUsesPattern(MERGECOPY));
    EXPECT_FALSE(RopUsesPattern(SRCINVERT));
    EXPECT_FALSE(RopUsesSource(DSTINVERT));
}

TEST(DcBlit, HalftoneBlendsAndColorOnColorTakesNearest)
{
    QImage src(2, 1, QImage::Format_RGB32);
    // One black and one white pixel, so any other colour in the stretched picture must come from
    // blending.
    src.setPixel(0, 0, 0xFF000000u);
    src.setPixel(1, 0, 0xFFFFFFFFu);
    DC srcDc(&src);
    struct Case {
        int mode;
        bool expectGrey;
    };
    for (const Case c : {Case{HALFTONE, true}, Case{COLORONCOLOR, false}}) {
        QImage dst = White(16, 1);
        DC dc(&dst);
        dc.SetStretchBltMode(c.mode);
        ASSERT_TRUE(dc.StretchBlt(0, 0, 16, 1, srcDc, 0, 0, 2, 1, SRCCOPY));
        bool grey = false;
        for (int x = 0; x < 16; ++x) {
            const ColorRef px = At(dst, x, 0);
            if (px != kBlack && px != kWhite)
                grey = true;
        }
        EXPECT_EQ(grey, c.expectGrey) << "mode " << c.mode;
        // Blending happens between the two centres of the source pixels; the outermost pixels keep
        // their pure colours in both modes.
        EXPECT_EQ(At(dst, 0, 0), kBlack);
        EXPECT_EQ(At(dst, 15, 0), kWhite);
    }
}

TEST(DcBlit, NegativeWidthMirrorsAndMissingSourceFails)
{
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, ToQRgb(kRed));
    src.setPixel(1, 0, ToQRgb(kBlue));
    DC srcDc(&src);
    QImage dst = White(4, 1);
    DC dc(&dst);
    // Starting at x 2 with width -2 covers pixels 1 and 0, in that order. The first source pixel,
    // red, thus lands on 1 and the blue one on 0.
    ASSERT_TRUE(dc.StretchBlt(2, 0, -2, 1, srcDc, 0, 0, 2, 1, SRCCOPY));
    EXPECT_EQ(At(dst, 0, 0), kBlue);
    EXPECT_EQ(At(dst, 1, 0), kRed);
    DC empty;
    // SRCCOPY needs a source picture and reports failure without one.
    EXPECT_FALSE(dc.StretchBlt(0, 0, 2, 1, empty, 0, 0, 2, 1, SRCCOPY));
    // An operation that reads no source needs none.
    EXPECT_TRUE(dc.BitBlt(0, 0, 4, 1, empty, 0, 0, BLACKNESS));
    EXPECT_EQ(At(dst, 3, 0), kBlack);
}

TEST(DcBlit, RasterOperationRespectsClip)
{
    QImage dst = White(4, 1);
    DC dc(&dst);
    dc.IntersectClipRect(0, 0, 2, 1);
    DC none;
    // Four pixels are asked for and the clip allows two. The operation works on the pixels already
    // there, so it must respect the clip just as a fill does.
    dc.BitBlt(0, 0, 4, 1, none, 0, 0, DSTINVERT);
    EXPECT_EQ(At(dst, 1, 0), kBlack);
    EXPECT_EQ(At(dst, 2, 0), kWhite);
}

TEST(DcRegions, FillAndFramePaintTheRightPixels)
{
    QImage img = White(20, 20);
    DC dc(&img);
    Region r = CreateRectRgn(2, 2, 12, 12);
    // The frame lies inside the region, 2 pixels wide at the sides and 1 high at top and bottom.
    // The region covers 2 to 11, so 12,5 is outside.
    dc.FrameRgn(r, CreateSolidBrush(kRed), 2, 1);
    EXPECT_EQ(At(img, 2, 5), kRed);  // left band, 2 wide
    EXPECT_EQ(At(img, 3, 5), kRed);
    EXPECT_EQ(At(img, 4, 5), kWhite);
    EXPECT_EQ(At(img, 6, 2), kRed);  // top band, 1 high
    EXPECT_EQ(At(img, 6, 3), kWhite);
    EXPECT_EQ(At(img, 12, 5), kWhite);
    // The ellipse misses the corner of the picture, which keeps pixel 0,0 white for the inversion
    // that follows.
    dc.FillRgn(CreateEllipticRgn(0, 0, 20, 20), CreateSolidBrush(kBlue));
    EXPECT_EQ(At(img, 10, 10), kBlue);
    EXPECT_EQ(At(img, 0, 0), kWhite);
    dc.InvertRgn(CreateRectRgn(0, 0, 1, 1));
    EXPECT_EQ(At(img, 0, 0), kBlack);
}

}  // namespace

namespace {

TEST(DcBlit, HugeStretchDrawsOnlyWhatShows)
{
    // A two-colour picture blown up far beyond the target still lands right, without making
    // the whole stretched picture.
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, ToQRgb(kRed));
    src.setPixel(1, 0, ToQRgb(kBlue));
    // On a white target SRCAND gives the source colour, so both operations can share their
    // expectations while one of them also has to read the target.
    for (const unsigned int rop : {SRCCOPY, SRCAND}) {
        QImage dst = White(20, 20);
        DC dc(&dst);
        // The left half is 100000 wide and starts at -99990, so it ends at x 10 of the target. The
        // full result at 4 bytes a pixel would take 80 GB, so working out just the visible part is
        // a must.
        ASSERT_TRUE(dc.StretchImage(-99990, 0, 200000, 100000, src, 0, 0, 2, 1, rop)) << rop;
        EXPECT_EQ(At(dst, 5, 5), kRed) << rop;  // left half ends at x = 10
        EXPECT_EQ(At(dst, 15, 5), kBlue) << rop;
    }
}

TEST(DcBlit, SourceBeyondThePictureMapsProportionally)
{
    QImage src(2, 1, QImage::Format_RGB32);
    src.fill(Qt::red);
    QImage dst = White(8, 1);
    DC dc(&dst);
    // Asking for four source pixels of which two exist: they fill half the destination.
    ASSERT_TRUE(dc.StretchImage(0, 0, 8, 1, src, 0, 0, 4, 1));
    // Four source pixels on eight make two each. The two that exist cover 0 to 3, and 4 is the
    // first pixel left white.
    EXPECT_EQ(At(dst, 3, 0), kRed);
    EXPECT_EQ(At(dst, 4, 0), kWhite);
    // Nothing of the source exists: nothing is drawn.
    EXPECT_TRUE(dc.StretchImage(0, 0, 8, 1, src, 5, 0, 4, 1));
    // A source rect entirely beside the picture still counts as success, unlike a source DC
    // without a picture.
    EXPECT_EQ(At(dst, 7, 0), kWhite);
}

TEST(DcBlit, HalftoneAveragesWhenShrinking)
{
    // A fine black and white checker shrunk to a quarter is grey with halftone, but only
    // black or white taking the nearest pixel.
    QImage src(64, 64, QImage::Format_RGB32);
    // Neighbouring pixels always differ, so each block of 4 x 4 holds eight black and eight white
    // ones.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            src.setPixel(x, y, (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    for (const int mode : {HALFTONE, COLORONCOLOR}) {
        QImage dst = White(16, 16);
        DC dc(&dst);
        dc.SetStretchBltMode(mode);
        // Every target pixel stands for 4 x 4 source pixels, whose mean is 127.5; taking the
        // nearest picks one of them and stays pure.
        ASSERT_TRUE(dc.StretchImage(0, 0, 16, 16, src, 0, 0, 64, 64));
        // One channel is enough, as the source has no colour but black and white.
        const int grey = GetRValue(At(dst, 8, 8));
        if (mode == HALFTONE)
            EXPECT_NEAR(grey, 128, 30);
        else
            EXPECT_TRUE(grey == 0 || grey == 255) << grey;
    }
}

}  // namespace

namespace {

TEST(DcBlit, TransparentBltLeavesTheKeyColourOut)
{
    // All pixels but one have the key colour. Doubled in size, the blue pixel at 1,1 covers 2 to 3
    // in both directions.
    QImage icon(4, 4, QImage::Format_RGB32);
    icon.fill(QColor(255, 0, 255));
    icon.setPixel(1, 1, ToQRgb(kBlue));
    QImage dst = White(8, 8);
    // A pixel that is neither white nor the key shows that the target's own content survives under
    // the key.
    dst.setPixel(0, 0, ToQRgb(kRed));
    DC dc(&dst);
    dc.SetStretchBltMode(HALFTONE);  // the key must not smear even so
    ASSERT_TRUE(dc.TransparentBlt(0, 0, 8, 8, icon, 0, 0, 4, 4, RGB(255, 0, 255)));
    EXPECT_EQ(At(dst, 0, 0), kRed);
    EXPECT_EQ(At(dst, 7, 7), kWhite);
    // Both ends of the doubled pixel must be pure blue, and 4,4 next to it untouched: a blend with
    // the key would show at these edges.
    EXPECT_EQ(At(dst, 2, 2), kBlue);
    EXPECT_EQ(At(dst, 3, 3), kBlue);
    EXPECT_EQ(At(dst, 4, 4), kWhite);
    // The caller's stretch mode must be the same after the call, even if the call stretches in
    // another way.
    EXPECT_EQ(dc.GetStretchBltMode(), HALFTONE);
}

TEST(DcShapes, ArcRunsCounterClockwiseFromStartToEnd)
{
    QImage img = White(41, 41);
    DC dc(&img);
    // From the right end round through the top to the left end: the upper half only.
    dc.Arc(0, 0, 41, 41, 40, 20, 0, 20);
    bool upper = false, lower = false;
    // The two outermost rows are searched at the top and at the bottom, so the test does not
    // depend on the exact row the curve touches.
    for (int x = 0; x < 41; ++x) {
        upper |= At(img, x, 1) == kBlack || At(img, x, 0) == kBlack;
        lower |= At(img, x, 39) == kBlack || At(img, x, 40) == kBlack;
    }
    EXPECT_TRUE(upper);
    EXPECT_FALSE(lower);
}

TEST(DcShapes, RoundRectCutsItsCorners)
{
    QImage img = White(40, 40);
    DC dc(&img);
    dc.SelectBrush(CreateSolidBrush(kRed));
    // The last two numbers are the width and height of the corner ellipse, so the rounding reaches
    // 10 pixels in. Pixel 0,0 is cut off, while 20,0 lies on the straight part of the edge.
    dc.RoundRect(0, 0, 40, 40, 20, 20);
    EXPECT_EQ(At(img, 0, 0), kWhite);
    EXPECT_EQ(At(img, 20, 0), kBlack);
    EXPECT_EQ(At(img, 20, 20), kRed);
}

}  // namespace

namespace {

TEST(DcState, SaveAndRestoreTakeBackObjectsModesAndClip)
{
    QImage img = White(10, 10);
    DC dc(&img);
    // SaveDC answers the number of states now stored, and this number can be handed to RestoreDC
    // later.
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SelectPen(CreatePen(PS_DOT, 3, kRed));
    dc.SetTextColor(kBlue);
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(4, 4);
    dc.IntersectClipRect(0, 0, 2, 2);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    // A negative number counts back from the newest state. This takes back the background mode
    // alone: the red pen was chosen before the second save and so belongs to it.
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetPen().color, kRed);
    // A positive number names the level itself: 1 is the state before any change, with default
    // pen, colours, position and no clip.
    EXPECT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetPen(), Pen());
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetCurrentPosition(), QPoint(0, 0));
    Region clip;
    // False means there is no clip, which is not the same as an empty one.
    EXPECT_FALSE(dc.GetClipRgn(clip));
    // Restoring also removes the state from the store. Nothing is left now, so neither the newest
    // nor a third one can be had, and the DC reports this instead of changing anything.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(3));
}

TEST(DcTargets, IndexedPicturesAreMadePaintableAndABusyPictureIsLeftAlone)
{
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Index 0 is white in the table above. Red is not in it, so the fill cannot be stored in this
    // format.
    indexed.fill(0);
    DC dc(&indexed);
    dc.FillRect(Rect{0, 0, 2, 2}, CreateSolidBrush(kRed));
    // QPainter cannot paint on indexed pictures. The DC has to change the caller's picture to a
    // paintable format, and the pixels not drawn on must keep their colour.
    EXPECT_EQ(At(indexed, 1, 1), kRed);
    EXPECT_EQ(At(indexed, 3, 3), kWhite);

    QImage busy = White(4, 4);
    // A QImage takes one active painter at a time, so the DC cannot start its own while this one
    // runs.
    QPainter other(&busy);
    DC second(&busy);
    second.FillRect(Rect{0, 0, 4, 4}, CreateSolidBrush(kRed));  // refused, and no crash
    other.end();
    // The refused fill is dropped, not made up for once the other painter has ended.
    EXPECT_EQ(At(busy, 1, 1), kWhite);
}

}  // namespace

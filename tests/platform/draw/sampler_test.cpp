// Draws one of everything on a picture and saves it under the build folder, for a person
// to look at; checks only that the parts landed where they belong.
#include "platform/draw/dc.h"
#include "platform/draw/picture.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

using namespace draw;

namespace {

TEST(Sampler, OneOfEverythingOnAPicture)
{
    QImage img(480, 320, QImage::Format_RGB32);
    img.fill(Qt::white);
    DC dc(&img);
    Font title;
    title.name = "DejaVu Sans";
    title.size = 16;
    title.SetBold(true);
    dc.SelectFont(title);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 128));
    dc.TextOut(10, 8, "Drawing sampler");

    Font side = title;
    side.size = 10;
    side.SetBold(false);
    side.italic = true;
    // Escapement is in tenths of a degree, counter-clockwise: 900 is a quarter turn, so the text
    // runs upwards from its start near the bottom right.
    side.escapement = 900;
    dc.SelectFont(side);
    dc.TextOut(460, 300, "turned a quarter");

    static const int kHatches[] = {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL,
                                   HS_BDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
    for (int i = 0; i < 6; ++i) {
        dc.SelectBrush(CreateHatchBrush(kHatches[i], RGB(0, 0, 0)));
        // In opaque mode the background colour fills the gaps between the hatch lines. The boxes
        // are 40 wide and 45 apart, which leaves 5 pixels between them.
        dc.SetBkColor(RGB(255, 255, 200));
        dc.SetBkMode(OPAQUE);
        dc.Rectangle(10 + i * 45, 50, 50 + i * 45, 90);
    }
    static const int kStyles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; ++i) {
        dc.SelectPen(CreatePen(kStyles[i], 1, RGB(0, 0, 0)));
        dc.MoveTo(10, 105 + i * 8);
        dc.LineTo(280, 105 + i * 8);
    }
    dc.SelectPen(CreatePen(PS_SOLID, 3, RGB(200, 0, 0)));
    dc.SelectBrush(CreateSolidBrush(RGB(255, 220, 220)));
    dc.Ellipse(10, 160, 110, 220);
    dc.RoundRect(120, 160, 220, 220, 30, 30);
    dc.SelectPen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    // The last two points only give directions from the centre (260, 190): the arc starts at the
    // right middle and ends at the left middle, so half of the ellipse is drawn.
    dc.Arc(230, 160, 290, 220, 290, 190, 230, 190);

    // A star as the report figures build it: a region filled and framed.
    QVector<QPoint> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, with radius 25 for even and 50 for odd ones. Corner 0 is
        // (370, 135), straight below the centre because y grows downwards.
        const double a = 2 * M_PI * i / 10, f = i % 2 ? 1.0 : 0.5;
        star.append(QPoint(int(std::lround(370 + f * 50 * std::sin(a))),
                           int(std::lround(110 + f * 50 * std::cos(a)))));
    }
    const Region rgn = CreatePolygonRgn(star);
    dc.FillRgn(rgn, CreateSolidBrush(RGB(255, 200, 0)));
    // The frame lies inside the region, so it has to come after the fill, which would cover it.
    dc.FrameRgn(rgn, CreateSolidBrush(RGB(0, 0, 0)), 2, 2);

    dc.SelectFont(Font{});
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    Rect box{10, 235, 300, 310};
    // The frame is drawn 2 pixels outside the text box so that it does not touch the text.
    dc.FrameRect(Rect{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2},
                 CreateSolidBrush(RGB(120, 120, 120)));
    dc.DrawText("Formatted text is broken at blanks to fit its box, centred here, "
                "and this line goes on long enough to need a third row.",
                box, DT_WORDBREAK | DT_CENTER);

    QImage photo(32, 24, QImage::Format_RGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            photo.setPixel(x, y, qRgb(x * 8, y * 10, 128));
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchImage(320, 200, 128, 96, photo, 0, 0, 32, 24);

    const QString dir = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/platform_draw");
    QDir().mkpath(dir);
    ASSERT_TRUE(SavePicture(img, dir + "/sampler.png"));
    // Both points are the centres of their shapes, away from the outlines, so the fill colour is
    // exact.
    EXPECT_EQ(FromQRgb(img.pixel(370, 110)), RGB(255, 200, 0));   // inside the star
    EXPECT_EQ(FromQRgb(img.pixel(60, 190)), RGB(255, 220, 220));  // inside the ellipse
}

}  // namespace

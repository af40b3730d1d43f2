// Colours with alpha, gradient fills and dashes at any width, as charts draw them: painted on
// a picture directly and from the recording alike.
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace draw;

// Premultiplied pixels round the blended channels, which is why the colour checks allow a small
// tolerance.
QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    return img;
}

// Starts from the same white picture as the direct drawing, so that one set of checks fits both.
QImage Replayed(const Recording& rec, int w, int h)
{
    QImage img = White(w, h);
    QPainter p(&img);
    PaintRecording(p, rec, 0, 1);
    return img;
}

TEST(ChartPrimitives, AlphaOfBrushesAndPensIsRecordedAndPainted)
{
    QImage img = White(40, 20);
    Recording rec;
    DC dc(&img);
    dc.SetRecording(&rec);
    Brush half = CreateSolidBrush(RGB(255, 0, 0));
    // Half covered: 128 of 255 leaves 127 of the white's green and blue, while red is 255 in both
    // colours and stays.
    half.alpha = 128;
    dc.FillRect(Rect{0, 0, 20, 20}, half);
    Pen pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    // A pen of alpha 0 paints nothing, yet its line is still recorded, hence the two items below.
    pen.alpha = 0;
    dc.SelectPen(pen);
    dc.MoveTo(20, 10);
    dc.LineTo(40, 10);
    ASSERT_EQ(rec.Items().size(), 2u);
    EXPECT_EQ(rec.Items()[0].fillAlpha, 128);
    EXPECT_EQ(rec.Items()[1].penAlpha, 0);
    EXPECT_TRUE(rec.Dump().contains(QStringLiteral("fillalpha=128")));
    for (const QImage& shown : {img, Replayed(rec, 40, 20)}) {
        const QColor c = shown.pixelColor(10, 10);
        EXPECT_EQ(c.red(), 255);
        EXPECT_NEAR(c.green(), 127, 2);                          // red over white, half covered
        EXPECT_EQ(shown.pixelColor(30, 10), QColor(Qt::white));  // the invisible pen
    }
    // Opaque drawing records as it always did.
    Recording plain;
    // This DC has no picture at all; recording works without one.
    DC other;
    other.SetRecording(&plain);
    other.FillRect(Rect{0, 0, 5, 5}, CreateSolidBrush(0));
    EXPECT_FALSE(plain.Dump().contains(QStringLiteral("alpha")));
}

TEST(ChartPrimitives, GradientRectangles)
{
    QImage img = White(101, 10);
    Recording rec;
    DC dc(&img);
    dc.SetRecording(&rec);
    // The axis runs from x 0 to 100 across 101 pixels, so pixel 50 is exactly the middle and gets
    // about 128.
    dc.GradientFillRect(Rect{0, 0, 101, 10}, QPoint(0, 0), QPoint(100, 0), RGB(0, 0, 0), RGB(255, 255, 255));
    ASSERT_EQ(rec.Items().size(), 1u);
    EXPECT_EQ(rec.Items()[0].kind, Prim::GradientRect);
    EXPECT_EQ(rec.Dump(), QStringLiteral("p0 gradientrect 0,0 101x10 0,0 100,0 from=000000 to=ffffff\n"));
    for (const QImage& shown : {img, Replayed(rec, 101, 10)}) {
        EXPECT_LE(shown.pixelColor(0, 5).red(), 3);
        EXPECT_NEAR(shown.pixelColor(50, 5).red(), 128, 4);
        EXPECT_GE(shown.pixelColor(100, 5).red(), 252);
    }
}

TEST(ChartPrimitives, GeometricPensKeepTheirDashesWhenWide)
{
    // Counts the white pixels along the middle row of the line. Five pixels at either end are
    // skipped, so the line's ends do not count as gaps.
    const auto gaps = [](bool geometric) {
        QImage img = White(200, 20);
        DC dc(&img);
        Pen pen = CreatePen(PS_DASH, 4, RGB(0, 0, 0));
        pen.geometric = geometric;
        dc.SelectPen(pen);
        // Four pixels wide: a pen without the geometric flag loses its dashes at this width.
        dc.Polyline({QPoint(0, 10), QPoint(200, 10)});
        int white = 0;
        for (int x = 5; x < 195; ++x)
            white += img.pixelColor(x, 10) == QColor(Qt::white);
        return white;
    };
    EXPECT_EQ(gaps(false), 0);  // wide pens of the original draw solid
    EXPECT_GT(gaps(true), 20);
}

}  // namespace

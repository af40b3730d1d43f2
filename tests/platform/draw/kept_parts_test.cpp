/*
 * Draws one small part twice through a shared KeptParts, which carries what the first drawing left
 * over to the second, and compares the second picture with one where the same part is painted
 * directly. The pixels must agree whether the part was copied or drawn again, and Copied() tells
 * which of the two happened. A last test draws with a recording attached and expects both drawings
 * to be recorded in full.
 */
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace draw;

namespace {

// A part as the designer draws a field: its box filled and framed, and a name too long for
// it that runs one pixel past its right and bottom edges onto what lies there.
constexpr int kW = 30, kH = 14;

void PaintPart(DC& dc, QPoint at)
{
    const Rect box{at.x(), at.y(), at.x() + kW, at.y() + kH};
    dc.FillRect(box, CreateSolidBrush(RGB(255, 255, 224)));
    dc.FrameRect(box, CreateSolidBrush(RGB(0, 0, 255)));
    Font font;
    font.size = 10;
    font.SetBold(true);
    dc.SelectFont(font);
    dc.SetTextColor(RGB(40, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    Rect text{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1};
    dc.DrawText(QStringLiteral("Wgy Wgy Wgy"), text, DT_NOPREFIX);
}

// The key is the same at each call, so a second call with the same store can find the first part
// again. The first rectangle is the box, the second adds the pixel the name may overrun: at (10,
// 10) they end at (40, 24) and (41, 25).
void Kept(DC& dc, KeptParts& kept, QPoint at)
{
    dc.DrawKeptPart(kept, QByteArrayLiteral("part"), Rect{at.x(), at.y(), at.x() + kW, at.y() + kH},
                    Rect{at.x(), at.y(), at.x() + kW + 1, at.y() + kH + 1}, [&] { PaintPart(dc, at); });
}

// A background with a different colour on every pixel; a negative shade is all grey.
QImage Stripes(QImage::Format format, int shade)
{
    // The shade moves only the red value, so two shades such as 0 and 90 differ at every pixel.
    QImage img(80, 50, format);
    if (shade < 0) {
        img.fill(qRgb(128, 128, 128));
        return img;
    }
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7 + shade) & 255, (y * 11) & 255, (x + y) & 255));
    return img;
}

TEST(KeptParts, ACopiedPartHasThePixelsDrawingGivesAndIsDrawnWhenWhatLiesAroundDiffers)
{
    struct Case {
        const char* name;
        QPoint first, second;
        // What lies under each drawing: the same background, or another one only inside
        // the part's box, or another one everywhere.
        int firstShade, secondShade;
        bool onlyInside;
        bool clip;
        // What Copied() must return after both drawings: 0 means the second one was drawn anew.
        int64_t copied;
    };
    // The corner case just fits the 80 by 50 picture: 49 + 30 + 1 = 80 and 35 + 14 + 1 = 50. The
    // clip of the last case holds the whole part, yet no copy is expected.
    const Case cases[] = {
        {"again at the same place", {10, 10}, {10, 10}, 0, 0, false, false, 1},
        {"over other pixels inside its box only", {10, 10}, {10, 10}, 0, 90, true, false, 1},
        {"over other pixels around it", {10, 10}, {10, 10}, 0, 90, false, false, 0},
        {"elsewhere over other pixels", {10, 10}, {17, 23}, 0, 0, false, false, 0},
        {"elsewhere over the same grey", {10, 10}, {17, 23}, -1, -1, false, false, 1},
        {"at the picture's corner", {0, 0}, {49, 35}, -1, -1, false, false, 1},
        {"partly off the picture", {60, 10}, {60, 10}, 0, 0, false, false, 0},
        {"clipped", {10, 10}, {10, 10}, 0, 0, false, true, 0},
    };
    for (QImage::Format format :
         {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(format);
            // A new store for each case, so the count starts at zero.
            KeptParts kept;
            QImage first = Stripes(format, c.firstShade);
            {
                DC dc(&first);
                const DC::HeldPainter held(dc);
                Kept(dc, kept, c.first);
            }
            QImage second = Stripes(format, c.secondShade);
            // Outside the box the first background is put back, also under the pixel the name
            // overruns.
            if (c.onlyInside) {
                const QImage base = Stripes(format, c.firstShade);
                for (int y = 0; y < second.height(); ++y)
                    for (int x = 0; x < second.width(); ++x)
                        if (!QRect(c.second, QSize(kW, kH)).contains(x, y))
                            second.setPixel(x, y, base.pixel(x, y));
            }
            // Taken before the part is drawn, so both paintings start from the same pixels.
            QImage drawn = second;
            {
                DC dc(&second);
                const DC::HeldPainter held(dc);
                if (c.clip)
                    dc.IntersectClipRect(0, 0, 70, 40);
                Kept(dc, kept, c.second);
            }
            {
                DC dc(&drawn);
                if (c.clip)
                    dc.IntersectClipRect(0, 0, 70, 40);
                PaintPart(dc, c.second);
            }
            EXPECT_EQ(second, drawn);
            EXPECT_EQ(kept.Copied(), c.copied);
            // Without this, two pictures left unpainted would pass as equal.
            EXPECT_NE(second, Stripes(format, c.secondShade));
        }
    }
}

TEST(KeptParts, ARecordedPartIsDrawnEachTime)
{
    KeptParts kept;
    QImage img = Stripes(QImage::Format_RGB32, 0);
    DC dc(&img);
    Recording rec;
    dc.SetRecording(&rec);
    Kept(dc, kept, {5, 5});
    Kept(dc, kept, {5, 5});
    // Both texts must be in the list.
    EXPECT_EQ(rec.Texts(), QStringList({"Wgy Wgy Wgy", "Wgy Wgy Wgy"}));
    EXPECT_EQ(kept.Copied(), 0);
}

}  // namespace

/*
 * Checks that drawing through a DC is kept by an attached Recording as a list of primitives,
 * whether or not the DC also has a picture to paint on. One shared sample drives both kinds of DC,
 * and the text dumps of the recordings are compared; pages, searching and clearing are checked on
 * the same list.
 */
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "support/qt_printers.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace draw;

namespace {

// The same drawing code, once on a picture and once on a recording only.
void DrawSample(DC& dc)
{
    Font f;
    f.name = "DejaVu Serif";
    f.size = 12;
    f.SetBold(true);
    dc.SelectFont(f);
    dc.SetTextColor(RGB(0, 0, 128));
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 20, "Title");
    // The pen stays selected, so it draws the rectangle's outline as well as the line, as the dump
    // shows.
    dc.SelectPen(CreatePen(PS_DASH, 1, RGB(255, 0, 0)));
    dc.MoveTo(0, 50);
    dc.LineTo(100, 50);
    dc.SelectBrush(CreateSolidBrush(RGB(0, 255, 0)));
    dc.Rectangle(5, 60, 25, 70);
    dc.FillRgn(CreateEllipticRgn(30, 60, 50, 80), CreateSolidBrush(RGB(1, 2, 3)));
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(Qt::black);
    dc.StretchImage(60, 60, 8, 4, pic, 0, 0, 4, 2);
}

TEST(Recording, KeepsWhatWasDrawnAsPrimitives)
{
    DC dc;  // no picture: only the recording sees the drawing
    Recording rec;
    dc.SetRecording(&rec);
    DrawSample(dc);
    // Colours are dumped with blue first, so RGB(0, 0, 128) reads 800000. The text's size depends
    // on the installed font and is filled in below.
    const QString expected = "p0 text 10,20 %1x%2 \"Title\" DejaVu Serif 12 bold color=800000\n"
                             "p0 line 0,50 100,50 color=0000ff width=1 style=1\n"
                             "p0 rectangle 5,60 20x10 color=0000ff width=1 style=1 fill=00ff00\n"
                             "p0 fillregion 30,60 20x20 fill=030201\n"
                             "p0 picture 60,60 8x4 from 0,0 4x2 of 4x2 rop=cc0020\n";
    // Measured with the font DrawSample left selected; measuring adds no item to the recording.
    const QSize e = dc.GetTextExtent("Title");
    EXPECT_EQ(rec.Dump(), expected.arg(e.width()).arg(e.height()));
    ASSERT_NE(rec.FindText("Title"), nullptr);
    EXPECT_TRUE(rec.FontOf(*rec.FindText("Title")).Bold());
    EXPECT_EQ(rec.FindText("missing"), nullptr);
    EXPECT_EQ(rec.OfKind(Prim::Line).size(), 1u);
}

TEST(Recording, RecordsTheSameWhileItDraws)
{
    DC bare;
    Recording a;
    bare.SetRecording(&a);
    DrawSample(bare);

    QImage img(120, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    DC drawing(&img);
    Recording b;
    drawing.SetRecording(&b);
    DrawSample(drawing);
    EXPECT_EQ(a.Dump(), b.Dump());
    // The picture covers 60 to 67 across and 60 to 63 down, so this pixel was white before.
    EXPECT_EQ(FromQRgb(img.pixel(61, 61)), RGB(0, 0, 0));  // and the picture is drawn too
}

TEST(Recording, PagesAndClear)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    dc.TextOut(0, 0, "one");
    rec.NextPage();
    dc.TextOut(0, 0, "two");
    ASSERT_EQ(rec.Items().size(), 2u);
    EXPECT_EQ(rec.Items()[0].page, 0);
    EXPECT_EQ(rec.Items()[1].page, 1);
    EXPECT_EQ(rec.Texts(), QStringList({"one", "two"}));
    // Clearing also takes the page number back to 0.
    rec.Clear();
    EXPECT_TRUE(rec.Items().empty());
    EXPECT_EQ(rec.Page(), 0);
}

}  // namespace

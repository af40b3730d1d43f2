// The display list painted again: a page recorded on a context without picture is painted
// on a picture at any scale, each primitive where it was recorded.
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "platform/draw/recording_part.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>
#include <QRegularExpression>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace draw;

namespace {

constexpr ColorRef kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0),
                   kWhite = RGB(255, 255, 255);

QImage Paint(const Recording& rec, int page, QSize size, double scale)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintRecording(p, rec, page, scale);
    return img;
}

ColorRef At(const QImage& img, int x, int y)
{
    return FromQRgb(img.pixel(x, y));
}

TEST(DisplayList, EachPrimitiveIsPaintedWhereItWasRecorded)
{
    DC dc;  // no picture: only the recording sees the drawing
    Recording rec;
    dc.SetRecording(&rec);
    dc.SelectPen(CreatePen(PS_SOLID, 4, kRed));
    dc.MoveTo(10, 10);
    dc.LineTo(190, 10);
    QPainterPath box;
    box.addRect(20, 40, 60, 60);
    dc.FillPath(box, CreateSolidBrush(kBlue));
    QPainterPath ring;
    ring.addEllipse(QRectF(100, 40, 80, 80));
    dc.FramePath(ring, CreateSolidBrush(kGreen), 6);
    QImage pic(2, 2, QImage::Format_RGB32);
    pic.fill(Qt::black);
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchImage(20, 130, 40, 40, pic, 0, 0, 2, 2);
    // A clipped fill shows only inside the clip.
    dc.IntersectClipRect(100, 130, 140, 190);
    QPainterPath wide;
    wide.addRect(80, 140, 100, 20);
    dc.FillPath(wide, CreateSolidBrush(kRed));

    for (const double scale : {1.0, 0.5}) {
        const QImage img = Paint(rec, 0, QSize(200, 200), scale);
        const auto at = [&](int x, int y) { return At(img, int(x * scale), int(y * scale)); };
        EXPECT_EQ(at(100, 10), kRed) << scale;
        EXPECT_EQ(at(50, 70), kBlue) << scale;
        // The frame is a band inside the outline: its middle and the outside stay white.
        EXPECT_EQ(at(103, 80), kGreen) << scale;
        EXPECT_EQ(at(140, 80), kWhite) << scale;
        EXPECT_EQ(at(97, 80), kWhite) << scale;
        EXPECT_EQ(at(40, 150), RGB(0, 0, 0)) << scale;
        EXPECT_EQ(at(120, 150), kRed) << scale;
        EXPECT_EQ(at(90, 150), kWhite) << scale;
        EXPECT_EQ(at(160, 150), kWhite) << scale;
    }
    // Recorded as outlines, not pixels.
    ASSERT_EQ(rec.OfKind(Prim::FramePath).size(), 1u);
    EXPECT_EQ(rec.Path(*rec.OfKind(Prim::FramePath)[0]).boundingRect(), QRectF(100, 40, 80, 80));
    EXPECT_EQ(rec.OfKind(Prim::FramePath)[0]->penWidth, 6);
    ASSERT_NE(rec.Clip(*rec.OfKind(Prim::FillPath)[1]), nullptr);
    EXPECT_EQ(rec.Clip(*rec.OfKind(Prim::FillPath)[1])->boundingRect(), QRect(100, 130, 40, 60));
    EXPECT_EQ(rec.Clip(*rec.OfKind(Prim::FillPath)[0]), nullptr);
}

TEST(DisplayList, TextIsPaintedInItsRecordedFontAndColour)
{
    DC dc;
    dc.SetResolution(kPrinterDpi, kPrinterDpi);
    Recording rec;
    dc.SetRecording(&rec);
    Font f;
    f.size = 20;
    dc.SelectFont(f);
    dc.SetTextColor(kBlue);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(100, 100, "HHHH");
    const Primitive* t = rec.FindText("HHHH");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(rec.FontDpi(*t), kPrinterDpi);
    // At a tenth of the printer's resolution the cell is a tenth as large, and inked blue.
    const double scale = 0.1;
    const QImage img = Paint(rec, 0, QSize(200, 100), scale);
    const QRect cell(t->rect.topLeft() * scale, t->rect.size() * scale);
    int blue = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const ColorRef c = At(img, x, y);
            if (c == kWhite)
                continue;
            if (cell.adjusted(-1, -1, 1, 1).contains(x, y))
                blue += GetBValue(c) > GetRValue(c) + 60;
            else
                ++outside;
        }
    EXPECT_GT(blue, 10);
    EXPECT_EQ(outside, 0);
}

TEST(DisplayList, WidthsMeasuredAtThePrintersResolutionScaleWithThePage)
{
    // Unhinted fonts scale linearly: a row measured for paper is as wide, in proportion, when
    // the page is painted at a fifth of the printer's resolution.
    Font f;
    f.size = 10;
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog, 0123456789");
    const double paper = QFontMetricsF(ToQFont(f, kPrinterDpi)).horizontalAdvance(text);
    const double fifth = QFontMetricsF(ToQFont(f, kPrinterDpi / 5)).horizontalAdvance(text);
    EXPECT_NEAR(paper / 5, fifth, fifth * 0.005);
}

TEST(DisplayList, PagesPicturesAndFontsAreHeldOnce)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    QImage pic(300, 200, QImage::Format_RGB32);
    pic.fill(Qt::gray);
    std::size_t after1 = 0, after11 = 0;
    for (int page = 0; page < 101; ++page) {
        if (page)
            rec.NextPage();
        dc.TextOut(0, 0, QStringLiteral("page %1").arg(page, 3, 10, QLatin1Char('0')));
        dc.StretchImage(0, 20, 30, 20, pic, 0, 0, 300, 200);
        if (page == 0)
            after1 = rec.ByteSize();
        if (page == 10)
            after11 = rec.ByteSize();
    }
    // Every page costs the same, far less than the picture.
    const std::size_t per = (after11 - after1) / 10;
    EXPECT_EQ((rec.ByteSize() - after11) / 90, per);
    EXPECT_LT(per, std::size_t(pic.sizeInBytes() / 100));
    const auto pics = rec.OfKind(Prim::Picture);
    ASSERT_EQ(pics.size(), 101u);
    EXPECT_EQ(rec.Picture(*pics[0]).image.cacheKey(), rec.Picture(*pics[100]).image.cacheKey());
    const auto texts = rec.OfKind(Prim::Text);
    EXPECT_EQ(texts[0]->font, texts[100]->font);
    EXPECT_EQ(rec.PageCount(), 101);
    const auto [first, last] = rec.PageRange(7);
    ASSERT_EQ(last - first, 2u);
    EXPECT_EQ(rec.Text(rec.Items()[first]), "page 007");
    EXPECT_EQ(rec.PageRange(101), std::make_pair(std::size_t(0), std::size_t(0)));
}

TEST(DisplayList, AHatchOnAnOpaqueBackgroundIsRecordedOverItsBackground)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(RGB(255, 255, 200));
    dc.SelectBrush(CreateHatchBrush(HS_CROSS, RGB(0, 0, 0)));
    dc.Rectangle(10, 10, 50, 50);
    ASSERT_EQ(rec.Items().size(), 2u);
    EXPECT_EQ(rec.Items()[0].fill, RGB(255, 255, 200));
    EXPECT_EQ(rec.Items()[0].brushStyle, BS_SOLID);
    EXPECT_EQ(rec.Items()[1].brushStyle, BS_HATCHED);
    const QImage img = Paint(rec, 0, QSize(60, 60), 1);
    int background = 0, ink = 0;
    for (int y = 12; y < 48; ++y)
        for (int x = 12; x < 48; ++x) {
            background += At(img, x, y) == RGB(255, 255, 200);
            ink += At(img, x, y) == RGB(0, 0, 0);
        }
    EXPECT_GT(background, 100);
    EXPECT_GT(ink, 50);
}

// The preview paints only the part of a page in view: inside that part every pixel is the
// whole page's, whatever primitive reaches into it from outside (a wide pen, an italic
// overhang, a picture, a turned text), and what lies wholly elsewhere is left out.
TEST(DisplayList, APartOfThePageHasThePixelsOfTheWholePage)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    Font f;
    f.size = 18;
    for (int row = 0; row < 8; ++row) {
        const int y = 20 + row * 95;
        f.italic = row % 2 == 1;
        f.SetBold(row % 3 == 0);
        f.escapement = row == 5 ? 450 : 0;
        dc.SelectFont(f);
        dc.SetTextColor(row % 2 ? kBlue : RGB(0, 0, 0));
        dc.SetBkMode(row == 2 ? OPAQUE : TRANSPARENT);
        dc.TextOut(10, y, QStringLiteral("Wavy jig %1 fly").arg(row));
        dc.SelectPen(CreatePen(PS_SOLID, 1 + row * 3, kRed));
        dc.MoveTo(300, y);
        dc.LineTo(560, y + 60);
        dc.SelectBrush(CreateSolidBrush(kGreen));
        dc.Ellipse(400, y + 10, 470, y + 80);
        dc.Polyline({QPoint(480, y), QPoint(590, y + 40), QPoint(500, y + 85)});
        dc.Pie(220, y, 290, y + 70, 290, y, 220, y + 70);
        dc.SetPixel(5, y + 50, kRed);
    }
    QImage pic(3, 3, QImage::Format_RGB32);
    pic.fill(Qt::magenta);
    dc.SetStretchBltMode(HALFTONE);
    dc.StretchImage(150, 300, 90, 200, pic, 0, 0, 3, 3);
    dc.GradientFillRect(Rect{20, 700, 260, 790}, QPoint(20, 700), QPoint(260, 790), kRed, kBlue);

    const double scale = 0.6;
    const QSize size(360, 480);
    const QImage whole = Paint(rec, 0, size, scale);
    const QRect windows[] = {
        {0, 0, 360, 170}, {0, 300, 360, 180}, {100, 90, 120, 200},
        {181, 0, 1, 480}, {0, 239, 360, 1},   {300, 400, 60, 80},
    };
    for (const QRect& within : windows) {
        QImage part(size, QImage::Format_RGB32);
        part.fill(Qt::white);
        {
            QPainter p(&part);
            PaintRecordingPart(p, rec, 0, scale, within);
        }
        int differ = 0;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x)
                differ += part.pixel(x, y) != whole.pixel(x, y);
        EXPECT_EQ(differ, 0) << within.x() << "," << within.y() << " " << within.width() << "x"
                             << within.height();
        EXPECT_NE(part, whole) << "nothing was left out";
    }
    // The top band leaves the gradient at the bottom unpainted.
    QImage top(size, QImage::Format_RGB32);
    top.fill(Qt::white);
    {
        QPainter p(&top);
        PaintRecordingPart(p, rec, 0, scale, QRect(0, 0, 360, 100));
    }
    EXPECT_NE(At(whole, 80, 450), kWhite);
    EXPECT_EQ(At(top, 80, 450), kWhite);
}

// The PDF file the recording's page makes at its own resolution, without its creation time.
QByteArray PdfOf(const Recording& rec, double dpi)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(int(dpi));
        QPainter painter(&pdf);
        PaintRecording(painter, rec, 0, 1.0);
    }
    return QString::fromLatin1(out.data())
        .remove(QRegularExpression(QStringLiteral("/CreationDate \\([^)]*\\)")))
        .toLatin1();
}

// A page recorded to be painted keeps its texts as they were shaped when measured and paints
// them from that: the list is the same as the plain recording's (every cell as wide), the
// pixels on a picture are drawText's at any scale, a PDF file is the same byte for byte, and
// other painters (a QPicture) get the very same calls. Texts whose layout could draw
// otherwise (turned, underlined, right to left, with a tab or a control character) are
// painted as ever.
TEST(DisplayList, TextsKeptShapedForAPreviewPaintAsTextsShapedAgain)
{
    struct Case {
        const char* text;
        double size;
        bool bold, italic, underline, opaque;
        int escapement;
        bool kept;
    };
    const Case cases[] = {
        {"Wavy jig 12 fly", 10, false, false, false, false, 0, true},
        {"Zürich ÄÖÜ äöü ß", 18, true, false, false, false, 0, true},
        {"office fi ﬁ fl", 14, false, true, false, true, 0, true},
        {"trailing blanks  ", 9, false, false, false, false, 0, true},
        {"  leading blanks", 30, true, true, false, false, 0, true},
        {"€ 1.234,50 – …", 12, false, false, false, true, 0, true},
        {"日本語 and Latin", 16, false, false, false, false, 0, true},
        {"underlined", 12, false, false, true, false, 0, false},
        {"turned", 14, false, false, false, false, 300, false},
        {"שלום עולם", 14, false, false, false, false, 0, false},
        {"tab\there", 11, false, false, false, false, 0, false},
        {"stop\u009chere", 11, false, false, false, false, 0, false},
    };
    for (const double dpi : {96.0, kPrinterDpi}) {
        Recording plain, shaped;
        shaped.KeepShaping(true);
        for (Recording* rec : {&plain, &shaped}) {
            DC dc;
            dc.SetResolution(dpi, dpi);
            dc.SetRecording(rec);
            int y = 10;
            for (const Case& c : cases) {
                Font f;
                f.size = c.size;
                f.SetBold(c.bold);
                f.italic = c.italic;
                f.underline = c.underline;
                f.escapement = c.escapement;
                dc.SelectFont(f);
                dc.SetTextColor(c.opaque ? kBlue : RGB(0, 0, 0));
                dc.SetBkColor(RGB(255, 255, 160));
                dc.SetBkMode(c.opaque ? OPAQUE : TRANSPARENT);
                const int x = 7 + (y % 5);
                dc.TextOut(x, y, QString::fromUtf8(c.text));
                // Measured, then drawn right-aligned: the width the layout gave places it.
                const int w = dc.GetTextExtent(QString::fromUtf8(c.text)).width();
                dc.TextOut(int(dpi * 6) - w, y, QString::fromUtf8(c.text));
                y += int(c.size * dpi / 72.0 * 1.6);
            }
        }
        shaped.KeepShaping(false);
        EXPECT_EQ(shaped.Dump(), plain.Dump()) << dpi;
        for (const Case& c : cases) {
            const Primitive* t = shaped.FindText(QString::fromUtf8(c.text));
            ASSERT_NE(t, nullptr) << c.text;
            EXPECT_EQ(shaped.Shaped(*t) != nullptr, c.kept) << c.text << " " << dpi;
            EXPECT_EQ(plain.Shaped(*t), nullptr) << c.text;
        }
        const double base = dpi == 96.0 ? 1.0 : 0.1;
        for (const double scale : {base, base * 0.6, base * 0.37, base * 1.25}) {
            const QSize size(int(dpi * 6.5 * scale), int(dpi * 5 * scale));
            for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                QImage a(size, format), b(size, format);
                a.fill(Qt::white);
                b.fill(Qt::white);
                {
                    QPainter pa(&a), pb(&b);
                    for (QPainter* p : {&pa, &pb}) {
                        p->setRenderHint(QPainter::Antialiasing);
                        p->setRenderHint(QPainter::TextAntialiasing);
                    }
                    PaintRecording(pa, plain, 0, scale);
                    PaintRecording(pb, shaped, 0, scale);
                }
                EXPECT_EQ(a, b) << "dpi " << dpi << " scale " << scale << " format " << int(format);
                QImage blank(size, format);
                blank.fill(Qt::white);
                EXPECT_NE(a, blank);
            }
        }
        const QByteArray plainPdf = PdfOf(plain, dpi);
        EXPECT_EQ(PdfOf(shaped, dpi), plainPdf) << dpi;
        // The pictures and files above were painted from the kept layouts: one put in the
        // place of a text's own is what a picture and a PDF file show, and what no other
        // painter sees.
        const Primitive* first = shaped.FindText(QString::fromUtf8(cases[0].text));
        auto other = std::make_shared<QTextLayout>(QStringLiteral("another text"),
                                                   ToQFont(shaped.FontOf(*first), shaped.FontDpi(*first)));
        other->setCacheEnabled(true);
        other->beginLayout();
        other->createLine();
        other->endLayout();
        shaped.AddShaped(first->text, other);
        const QSize size(int(dpi * 6.5 * base), int(dpi * 5 * base));
        EXPECT_NE(Paint(shaped, 0, size, base), Paint(plain, 0, size, base)) << dpi;
        EXPECT_NE(PdfOf(shaped, dpi), plainPdf) << dpi;
        QPicture a, b;
        {
            QPainter pa(&a), pb(&b);
            PaintRecording(pa, plain, 0, 0.6);
            PaintRecording(pb, shaped, 0, 0.6);
        }
        EXPECT_EQ(QByteArray(a.data(), int(a.size())), QByteArray(b.data(), int(b.size()))) << dpi;
    }
}

// What a text sets on the painter stays with it: a page painted whole has the pixels of its
// primitives each painted alone, in order, whether its texts kept their shaping or not.
TEST(DisplayList, ATextLeavesNothingToWhatIsPaintedAfterIt)
{
    const auto text = [](const char* s, int x, int y, ColorRef color, int escapement, bool underline,
                         bool opaque, double size) {
        return [=](DC& dc) {
            Font f;
            f.size = size;
            f.escapement = escapement;
            f.underline = underline;
            dc.SelectFont(f);
            dc.SetTextColor(color);
            dc.SetBkColor(RGB(255, 255, 160));
            dc.SetBkMode(opaque ? OPAQUE : TRANSPARENT);
            dc.TextOut(x, y, QString::fromUtf8(s));
        };
    };
    const auto line = [](int y, int width, ColorRef color) {
        return [=](DC& dc) {
            dc.SelectPen(CreatePen(PS_SOLID, width, color));
            dc.MoveTo(10, y);
            dc.LineTo(290, y + 5);
        };
    };
    const auto clipped = [&](const char* s, int x, int y, ColorRef color) {
        return [=](DC& dc) {
            dc.IntersectClipRect(x, y - 5, x + 200, y + 30);
            text(s, x, y, color, 0, false, false, 10)(dc);
            dc.SelectClipRgn(nullptr);
        };
    };
    const std::function<void(DC&)> steps[] = {
        text("blue before", 10, 10, kBlue, 0, false, false, 12),
        text("turned red", 40, 190, kRed, 450, false, false, 14),
        text("red after a red turn", 150, 20, kRed, 0, false, false, 10),
        text("upright after the turn", 60, 40, kGreen, 0, false, false, 10),
        line(70, 3, kRed),
        text("after a thick pen", 10, 80, RGB(0, 0, 0), 0, false, false, 11),
        text("underlined", 150, 100, kBlue, 0, true, false, 16),
        text("blue after the underline", 150, 120, kBlue, 0, false, false, 9),
        line(130, 1, kBlue),
        text("opaque after", 20, 140, kRed, 0, false, true, 9),
        line(150, 2, kGreen),
        text("red after a green line", 10, 200, kRed, 0, false, false, 9),
        clipped("blue in a clip", 160, 180, kBlue),
        text("blue after the clip", 160, 205, kBlue, 0, false, false, 9),
        text("plain after the underline", 120, 160, RGB(90, 90, 90), 0, false, false, 20),
    };
    for (const bool keep : {true, false}) {
        Recording whole;
        whole.KeepShaping(keep);
        std::vector<std::unique_ptr<Recording>> alone;
        {
            DC dc;
            dc.SetRecording(&whole);
            for (const auto& step : steps)
                step(dc);
        }
        for (const auto& step : steps) {
            alone.push_back(std::make_unique<Recording>());
            alone.back()->KeepShaping(keep);
            DC dc;
            dc.SetRecording(alone.back().get());
            step(dc);
        }
        for (const double scale : {1.0, 0.6}) {
            const QSize size(int(300 * scale), int(220 * scale));
            QImage a(size, QImage::Format_RGB32), b(size, QImage::Format_RGB32);
            a.fill(Qt::white);
            b.fill(Qt::white);
            {
                QPainter pa(&a), pb(&b);
                PaintRecording(pa, whole, 0, scale);
                for (const auto& rec : alone)
                    PaintRecording(pb, *rec, 0, scale);
            }
            EXPECT_EQ(a, b) << "kept " << keep << " scale " << scale;
        }
    }
}

}  // namespace

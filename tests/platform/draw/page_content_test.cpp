// A page's content stands for all its pixels: two recordings of the same drawing have equal
// contents, and any one input of the painting changed makes them differ.
#include "platform/draw/dc.h"
#include "platform/draw/page_content.h"
#include "platform/draw/recording.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>

using namespace draw;

namespace {

// What a variation of the sample changes before or while it is drawn.
struct Changes {
    QString title = QStringLiteral("Title");
    bool bold = true;
    ColorRef textColor = RGB(0, 0, 128);
    int lineEnd = 100;
    QRgb pixel = qRgb(0, 0, 0);
    bool clipped = false;
    int regionRight = 50;
    double dpi = 96;
};

QImage Picture(QRgb corner)
{
    QImage pic(4, 2, QImage::Format_RGB32);
    pic.fill(Qt::black);
    pic.setPixel(0, 0, corner);
    return pic;
}

// The sample drawn on a recording of its own (after a page in other fonts and clips when
// asked), a second page after it.
void Record(Recording& rec, const Changes& c, bool pageBefore = false)
{
    DC dc;
    dc.SetRecording(&rec);
    if (pageBefore) {
        Font other;
        other.size = 20;
        dc.SelectFont(other);
        dc.IntersectClipRect(5, 5, 50, 50);
        dc.TextOut(10, 10, QStringLiteral("Preface"));
        dc.SelectClipRgn(nullptr);
        rec.NextPage();
    }
    rec.SetPageGeometry(QSize(200, 100), c.dpi);
    Font f;
    f.name = QStringLiteral("DejaVu Serif");
    f.size = 12;
    f.SetBold(c.bold);
    dc.SelectFont(f);
    dc.SetTextColor(c.textColor);
    dc.SetBkMode(TRANSPARENT);
    if (c.clipped)
        dc.IntersectClipRect(0, 0, 150, 90);
    dc.TextOut(10, 20, c.title);
    // A second text in the other weight.
    Font second = f;
    second.SetBold(!c.bold);
    dc.SelectFont(second);
    dc.TextOut(10, 40, QStringLiteral("Subtitle"));
    dc.MoveTo(0, 50);
    dc.LineTo(c.lineEnd, 50);
    dc.FillRgn(CreateEllipticRgn(30, 60, c.regionRight, 80), CreateSolidBrush(RGB(1, 2, 3)));
    dc.StretchImage(60, 60, 8, 4, Picture(c.pixel), 0, 0, 4, 2);
    rec.NextPage();
    dc.TextOut(0, 0, QStringLiteral("Page two"));
}

PageContent ContentOf(const Changes& c, int page = 0, bool pageBefore = false)
{
    Recording rec;
    Record(rec, c, pageBefore);
    return PageContent(rec, pageBefore ? page + 1 : page);
}

TEST(PageContent, TheSameDrawingRecordedAgainHasTheSameContent)
{
    // Made apart, with pictures of equal pixels but not the same image.
    EXPECT_TRUE(ContentOf(Changes()) == ContentOf(Changes()));
    EXPECT_TRUE(ContentOf(Changes(), 1) == ContentOf(Changes(), 1));
    EXPECT_FALSE(ContentOf(Changes(), 0) == ContentOf(Changes(), 1));
    // Fonts and clips numbered otherwise in a recording that holds a page before.
    EXPECT_TRUE(ContentOf(Changes(), 0, true) == ContentOf(Changes()));
}

TEST(PageContent, AnyInputOfThePaintChangedMakesItDiffer)
{
    struct Case {
        const char* what;
        std::function<void(Changes&)> change;
    };
    const Case cases[] = {
        {"a text", [](Changes& c) { c.title = QStringLiteral("Titlf"); }},
        {"the fonts of two texts swapped", [](Changes& c) { c.bold = false; }},
        {"a text colour", [](Changes& c) { c.textColor = RGB(0, 0, 129); }},
        {"a line's end by a pixel", [](Changes& c) { c.lineEnd = 101; }},
        {"a pixel of a picture", [](Changes& c) { c.pixel = qRgb(0, 0, 1); }},
        {"a clip", [](Changes& c) { c.clipped = true; }},
        {"a region's outline", [](Changes& c) { c.regionRight = 52; }},
        {"the resolution", [](Changes& c) { c.dpi = 300; }},
    };
    const PageContent base = ContentOf(Changes());
    for (const Case& c : cases) {
        Changes changed;
        c.change(changed);
        EXPECT_FALSE(ContentOf(changed) == base) << c.what;
    }
}

}  // namespace

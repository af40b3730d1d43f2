/*
 * Checks how DC measures, places and paints text. Pixel tests draw on a white image and compare it
 * with what QPainter::drawText gives, or take the bounding box of the ink. Placement tests attach
 * a Recording, which collects each drawn text with its cell rectangle, and so can run on a DC
 * without an image. Expected positions are computed from the DC's own extents and metrics and not
 * from fixed numbers, so the tests do not depend on the installed fonts.
 */
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "support/qt_printers.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace draw;

namespace {

QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

// The bounding box of the pixels that are not white.
QRect Inked(const QImage& img)
{
    // Uniting with a null rectangle gives the other one, so the first inked pixel starts the box
    // and an all-white image leaves it null. The CalcRect test relies on that to show that nothing
    // was drawn.
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

Font Sized(double pt, bool bold = false)
{
    Font f;
    f.size = pt;
    f.SetBold(bold);
    return f;
}

TEST(DcText, ExtentFollowsFontAndResolution)
{
    DC dc;
    dc.SelectFont(Sized(10));
    const QSize plain = dc.GetTextExtent("Hello world");
    EXPECT_GT(plain.width(), 0);
    EXPECT_GT(plain.height(), 10);  // 10 pt at 96 dpi is 13 pixels of em
    EXPECT_EQ(dc.GetTextExtent("").width(), 0);
    // Words add up: no kerning between measured pieces.
    EXPECT_EQ(dc.GetTextExtent("AV").width(), dc.GetTextExtent("A").width() + dc.GetTextExtent("V").width());
    dc.SelectFont(Sized(10, true));
    EXPECT_GT(dc.GetTextExtent("Hello world").width(), plain.width());
    dc.SelectFont(Sized(20));
    // Twice the size should give about twice the width; asking for one and a half leaves room for
    // hinting.
    EXPECT_GT(dc.GetTextExtent("Hello world").width(), plain.width() * 3 / 2);
    // Twice the resolution, twice the pixels.
    // 9 points are 12 pixels at 96 dpi and 24 at 192; hinting keeps widths from being exact.
    dc.SelectFont(Sized(9));
    const int nine = dc.GetTextExtent("Hello world").width();
    DC fine;
    fine.SetResolution(192, 192);
    fine.SelectFont(Sized(9));
    // The tolerance is 4% of the width at 96 dpi: for 75 pixels the doubled width may be off by 3.
    EXPECT_NEAR(fine.GetTextExtent("Hello world").width(), 2 * nine, nine * 0.04);
    // The same text measured again after the resolution changed is measured anew.
    fine.SetResolution(96, 96);
    // A width kept from the 192 dpi measurement would come out about twice as large here, so this
    // fails if the resolution is not part of what a kept measurement is looked up by.
    EXPECT_EQ(fine.GetTextExtent("Hello world").width(), nine);
    const TextMetric tm = fine.GetTextMetrics();
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
}

// Texts drawn again come from their shaped glyphs, kept from the first time: every pixel is
// the one Qt's own drawText gives, in plain, bold, italic and underlined fonts, for mixed
// scripts and for texts that lay out otherwise (a tab), clipped or not, with a painter per
// call or held.
TEST(DcText, TextDrawnAgainHasQtsOwnPixels)
{
    struct Case {
        const char* what;
        Font font;
        QString text;
    };
    Font italic = Sized(11);
    italic.italic = true;
    Font underlined = Sized(9);
    underlined.underline = true;
    const std::vector<Case> cases = {
        {"short name", Sized(8), QStringLiteral("E12")},
        {"words", Sized(10), QStringLiteral("Hello, world: 3 + 4 = 7")},
        {"bold", Sized(14, true), QStringLiteral("Wide Margins")},
        {"italic", italic, QStringLiteral("fifty-five")},
        {"underlined", underlined, QStringLiteral("Link here")},
        {"accents and another script", Sized(10),
         QString::fromUtf8("\xc3\x9cber \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12")},
        {"a tab", Sized(10), QStringLiteral("a\tb")},
        {"blanks around", Sized(10), QStringLiteral("  x  ")},
    };
    for (const Case& c : cases) {
        for (const bool clipped : {false, true}) {
            QImage expected = White(220, 40);
            {
                // The reference comes from a bare QPainter in a scope of its own, so that painting
                // has ended before the image is compared.
                QPainter p(&expected);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                if (clipped)
                    p.setClipRect(QRect(3, 0, 30, 17));
                const QFont q = ToQFont(c.font, 96);
                p.setFont(q);
                p.setPen(QColor(20, 40, 200));
                // drawText takes the baseline while TextOut takes the top of the cell, so the
                // font's ascent is added to the same y of 2.
                p.drawText(QPointF(3, 2 + QFontMetrics(q).ascent()), c.text);
            }
            for (const bool held : {false, true}) {
                QImage img = White(220, 40);
                DC dc(&img);
                dc.SelectFont(c.font);
                dc.SetTextColor(RGB(20, 40, 200));
                dc.SetBkMode(TRANSPARENT);
                // The same clip as the reference's QRect(3, 0, 30, 17), given here by its edges: 3
                // + 30 = 33 on the right.
                if (clipped)
                    dc.IntersectClipRect(3, 0, 33, 17);
                // Twice: shaped the first time, taken from what was kept the second.
                for (int round = 0; round < 2; ++round) {
                    // Without clearing, antialiased edges would be blended twice, and pixels left
                    // by the first round could hide a second one that draws nothing.
                    img.fill(Qt::white);
                    // The optional makes the held painter exist only in the held case, and anew
                    // for each round, so both ways of painting share one piece of code.
                    std::optional<DC::HeldPainter> hold;
                    if (held)
                        hold.emplace(dc);
                    dc.TextOut(3, 2, c.text);
                    // Ends the held painter before the image is read, so that the comparison sees
                    // finished pixels.
                    hold.reset();
                    EXPECT_EQ(img, expected) << c.what << (clipped ? ", clipped" : "")
                                             << (held ? ", held" : "") << ", round " << round;
                }
            }
        }
    }
}

// A text measured and then drawn where its width puts it (as a right-aligned caption is) is
// shaped once for both: the width is still QFontMetrics' and the pixels drawText's, whether
// this picture measured it first or another one drew it before, and for texts laid out
// otherwise (right to left, a tab, a control character, underlined).
TEST(DcText, TextMeasuredThenDrawnKeepsQtsWidthAndPixels)
{
    auto styled = [](double pt, bool italic, bool underline) {
        Font f = Sized(pt);
        f.italic = italic;
        f.underline = underline;
        return f;
    };
    const struct {
        const char* what;
        Font font;
        QString text;
    } cases[] = {
        {"words", Sized(10), QStringLiteral("value 1234")},
        {"bold", Sized(14, true), QStringLiteral("Wide Margins")},
        {"italic ligature", styled(13, true, false), QString::fromUtf8("office \xef\xac\x81")},
        {"blanks around", Sized(10), QStringLiteral("  x  ")},
        {"accents and CJK", Sized(11), QString::fromUtf8("Z\xc3\xbcrich \xe6\x97\xa5\xe6\x9c\xac")},
        {"right to left", Sized(10), QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d 12")},
        {"a tab", Sized(10), QStringLiteral("a\tb")},
        {"a control character", Sized(10), QString::fromUtf8("stop\xc2\x9chere")},
        {"underlined", styled(9, false, true), QStringLiteral("Link here")},
    };
    // Texts end at x = 200 in an image 220 wide, which leaves 20 pixels for glyphs that reach past
    // their advance.
    constexpr int kRight = 200;
    for (const auto& c : cases) {
        for (const bool drawnElsewhereFirst : {false, true}) {
            // A text of its own for each order, so that neither finds the other's shaping.
            const QString text = c.text + (drawnElsewhereFirst ? QStringLiteral(" b") : QStringLiteral(" a"));
            const QFont q = ToQFont(c.font, 96);
            // Qt's own advance is the reference for the width and also sets where the expected
            // text starts. An error of one pixel in the DC's width would therefore shift the
            // drawing and fail both checks.
            const int qtWidth = QFontMetrics(q).horizontalAdvance(text);
            QImage expected = White(220, 40);
            {
                QPainter p(&expected);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setFont(q);
                p.setPen(QColor(20, 40, 200));
                p.drawText(QPointF(kRight - qtWidth, 2 + QFontMetrics(q).ascent()), text);
            }
            // Another DC draws the text first, at another place and in its default colour. What is
            // kept from that must carry neither position nor colour over to the measured drawing.
            if (drawnElsewhereFirst) {
                QImage other = White(220, 40);
                DC dc(&other);
                dc.SelectFont(c.font);
                dc.TextOut(3, 2, text);
            }
            QImage img = White(220, 40);
            DC dc(&img);
            dc.SelectFont(c.font);
            dc.SetTextColor(RGB(20, 40, 200));
            dc.SetBkMode(TRANSPARENT);
            const int width = dc.GetTextExtent(text).width();
            EXPECT_EQ(width, qtWidth) << c.what << (drawnElsewhereFirst ? ", drawn elsewhere first" : "");
            dc.TextOut(kRight - width, 2, text);
            EXPECT_EQ(img, expected) << c.what << (drawnElsewhereFirst ? ", drawn elsewhere first" : "");
            // Measured once more after drawing, since the width may now come from what the drawing
            // left behind.
            EXPECT_EQ(dc.GetTextExtent(text).width(), qtWidth) << c.what;
        }
    }
}

TEST(DcText, TextOutPlacesTheCellByAlignment)
{
    struct Case {
        std::string name;
        unsigned int align;
        int x, y;
        // Expected cell left and top as functions of the extent (w, h) and ascent a.
        std::function<QPoint(int w, int h, int a)> cell;
    };
    const std::vector<Case> cases = {
        {"top left", TA_LEFT | TA_TOP, 50, 20, [](int, int, int) { return QPoint(50, 20); }},
        {"right", TA_RIGHT | TA_TOP, 150, 20, [](int w, int, int) { return QPoint(150 - w, 20); }},
        {"centre", TA_CENTER | TA_TOP, 100, 20, [](int w, int, int) { return QPoint(100 - w / 2, 20); }},
        {"bottom", TA_LEFT | TA_BOTTOM, 50, 60, [](int, int h, int) { return QPoint(50, 60 - h); }},
        {"baseline", TA_LEFT | TA_BASELINE, 50, 60, [](int, int, int a) { return QPoint(50, 60 - a); }},
    };
    for (const auto& c : cases) {
        QImage img = White(200, 80);
        DC dc(&img);
        Recording rec;
        dc.SetRecording(&rec);
        dc.SelectFont(Sized(12));
        dc.SetTextAlign(c.align);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(c.x, c.y, "Wxyz");
        const QSize ext = dc.GetTextExtent("Wxyz");
        // The callback gets the measured extent and ascent, so one table covers every alignment:
        // with the baseline at y = 60 the cell's top is 60 less the ascent, and centring halves
        // the width by integer division.
        const QPoint want = c.cell(ext.width(), ext.height(), dc.GetTextMetrics().ascent);
        ASSERT_EQ(rec.Items().size(), 1u) << c.name;
        EXPECT_EQ(rec.Items()[0].rect.topLeft(), want) << c.name;
        EXPECT_EQ(rec.Items()[0].rect.size(), ext) << c.name;
        // The ink lies inside the cell (a pixel of slack for glyph overhang).
        const QRect ink = Inked(img);
        EXPECT_TRUE(rec.Items()[0].rect.adjusted(-2, -2, 2, 2).contains(ink)) << c.name;
    }
}

TEST(DcText, OpaqueModePaintsTheCellTransparentDoesNot)
{
    for (const int mode : {OPAQUE, TRANSPARENT}) {
        QImage img = White(100, 40);
        DC dc(&img);
        dc.SetBkColor(RGB(255, 0, 0));
        dc.SetBkMode(mode);
        dc.TextOut(5, 5, "ab");
        // (5, 5) is the cell's top left corner, so it shows the background and not a glyph.
        // Comparing two truth values covers both modes: red when opaque, not red when transparent.
        EXPECT_EQ(FromQRgb(img.pixel(5, 5)) == RGB(255, 0, 0), mode == OPAQUE) << mode;
    }
}

TEST(DcText, UpdateCurrentPositionAdvancesByTheWidth)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    // With this flag the point passed to TextOut is ignored in favour of the current position, so
    // both calls can pass 0, 0 and still land one after the other.
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(10, 10);
    dc.TextOut(0, 0, "abc");
    dc.TextOut(0, 0, "def");
    ASSERT_EQ(rec.Items().size(), 2u);
    EXPECT_EQ(rec.Items()[1].rect.left(), 10 + dc.GetTextExtent("abc").width());
    // QRect::right() is the last column inside the rectangle, left + width - 1, so one more gives
    // the position where the next text starts.
    EXPECT_EQ(dc.GetCurrentPosition().x(), rec.Items()[1].rect.right() + 1);
}

TEST(DcText, EscapementTurnsTheTextUpwards)
{
    QImage img = White(100, 200);
    DC dc(&img);
    Font f = Sized(14);
    f.escapement = 900;  // a quarter turn counter-clockwise
    dc.SelectFont(f);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(30, 180, "Rotated text");
    const QRect ink = Inked(img);
    // Unturned, this text is much wider than it is high, so ink more than twice as high as wide
    // shows the turn. The next check tells upwards from downwards, with 2 pixels to spare below
    // the start at y = 180.
    EXPECT_GT(ink.height(), ink.width() * 2);
    EXPECT_LE(ink.bottom(), 182);  // runs up from the reference point
}

TEST(DcDrawText, LinesBreaksAndAlignment)
{
    DC dc;
    dc.SelectFont(Sized(10));
    const int h = dc.GetTextExtent("X").height();
    // Widths are built from the measured word so that breaks fall in the same place with any font:
    // wWord + 2 holds one word, and wWord * 2 + 20 holds two with their blank but not a third.
    const int wWord = dc.GetTextExtent("word").width();
    struct Case {
        std::string name;
        QString text;
        unsigned int format;
        int width;
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"line ends of every kind", "a\r\nb\nc\rd", DT_LEFT, 500, {"a", "b", "c", "d"}},
        {"single line joins", "a\r\nb", DT_SINGLELINE, 500, {"a b"}},
        {"word break at blanks", "word word word", DT_WORDBREAK, wWord + 2, {"word", "word", "word"}},
        {"two words a line", "word word word", DT_WORDBREAK, wWord * 2 + 20, {"word word", "word"}},
        {"no break without the flag", "word word word", DT_LEFT, wWord, {"word word word"}},
        {"blanks at a break go, leading blanks stay",
         "  word word",
         DT_WORDBREAK,
         wWord * 2,
         {"  word", "word"}},
        {"a long word overflows whole", "wordwordword x", DT_WORDBREAK, wWord, {"wordwordword", "x"}},
        {"prefix marks dropped", "&File && more", DT_LEFT, 500, {"File & more"}},
        {"prefix kept with the flag", "&File", DT_NOPREFIX, 500, {"&File"}},
    };
    for (const auto& c : cases) {
        Recording rec;
        dc.SetRecording(&rec);
        // The left edge is at 10, so the right one is 10 + width. The bottom of 400 leaves room
        // for all lines, and the first has its top at 20.
        Rect r{10, 20, 10 + c.width, 400};
        const int height = dc.DrawText(c.text, r, c.format);
        EXPECT_EQ(rec.Texts(), c.lines) << c.name;
        // DrawText returns the height of all the lines together, so three lines give 3 * h, and
        // the loop below expects their tops at 20, 20 + h and 20 + 2 * h.
        EXPECT_EQ(height, h * int(c.lines.size())) << c.name;
        for (std::size_t i = 0; i < rec.Items().size(); ++i)
            EXPECT_EQ(rec.Items()[i].rect.top(), 20 + h * int(i)) << c.name;
    }
    // The DC outlives the recordings, which are local to the loop, so the pointer to the last one
    // must not stay behind.
    dc.SetRecording(nullptr);
}

TEST(DcDrawText, HorizontalAndVerticalPlacement)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    const QSize e = dc.GetTextExtent("mid");
    struct Case {
        unsigned int format;
        QPoint at;
    };
    const std::vector<Case> cases = {
        {DT_LEFT | DT_SINGLELINE, {0, 0}},
        {DT_CENTER | DT_SINGLELINE, {(200 - e.width()) / 2, 0}},
        {DT_RIGHT | DT_SINGLELINE, {200 - e.width(), 0}},
        {DT_VCENTER | DT_SINGLELINE, {0, (100 - e.height()) / 2}},
        {DT_BOTTOM | DT_SINGLELINE, {0, 100 - e.height()}},
        {DT_VCENTER, {0, 0}},  // vertical placement needs a single line
    };
    for (const auto& c : cases) {
        // One recording serves all cases, so it is emptied first; otherwise the count below would
        // include earlier texts.
        rec.Clear();
        // The rectangle is made anew for each case because DrawText takes it by reference and can
        // change it.
        Rect r{0, 0, 200, 100};
        dc.DrawText("mid", r, c.format);
        ASSERT_EQ(rec.Items().size(), 1u);
        EXPECT_EQ(rec.Items()[0].rect.topLeft(), c.at) << std::hex << c.format;
    }
}

TEST(DcDrawText, CalcRectMeasuresWithoutDrawing)
{
    QImage img = White(300, 100);
    DC dc(&img);
    Recording rec;
    dc.SetRecording(&rec);
    Rect r{5, 5, 300, 5};
    const int h = dc.DrawText("one\ntwo lines", r, DT_CALCRECT);
    EXPECT_TRUE(rec.Items().empty());
    EXPECT_TRUE(Inked(img).isNull());
    EXPECT_EQ(r.bottom, 5 + h);
    // The width shrinks from the 295 passed in to that of the longest line, and the bottom moves
    // from 5 to 5 plus the returned height. The text breaks only at its line end, since no word
    // break was asked for.
    EXPECT_EQ(r.Width(), dc.GetTextExtent("two lines").width());
}

TEST(DcDrawText, EllipsisShortensToTheWidth)
{
    DC dc;
    Recording rec;
    dc.SetRecording(&rec);
    // The box holds exactly six letters, so the text has to be cut until the remaining letters and
    // the ellipsis fit together. The ellipsis is the single character U+2026, not three dots.
    Rect r{0, 0, dc.GetTextExtent("abcdef").width(), 50};
    dc.DrawText("abcdefghijklmnop", r, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(rec.Texts().size(), 1);
    EXPECT_TRUE(rec.Texts()[0].endsWith(QChar(0x2026)));
    EXPECT_LE(rec.Items()[0].rect.width(), r.Width());
}

TEST(DcText, DrawTextClipsToItsRectUnlessAsked)
{
    for (const bool noClip : {false, true}) {
        QImage img = White(200, 40);
        DC dc(&img);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectFont(Sized(14));
        Rect r{0, 0, 20, 40};
        dc.DrawText("WWWWWWWW", r, DT_SINGLELINE | (noClip ? DT_NOCLIP : 0u));
        // The rectangle covers columns 0 to 19, as its right edge of 20 is outside. Ink in column
        // 20 or beyond therefore means that nothing was clipped, which must hold just when
        // DT_NOCLIP is given; eight wide letters at 14 points reach far past it.
        EXPECT_EQ(Inked(img).right() >= 20, noClip);
    }
}

}  // namespace

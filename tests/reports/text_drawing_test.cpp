// Text on report pages, checked by the primitives of the page's display list.
#include "common/param_string.h"
#include "reports/text_drawing.h"
#include "report_page_fixture.h"

#include <QStringList>

#include <vector>

namespace {

using draw::Prim;

// Builds a parameter string from the listed keys alone, so a key a test leaves out is really
// absent and the drawing code's default for it applies.
QString Pars(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QString pars;
    for (const auto& [k, v] : pairs)
        SetPar(pars, QLatin1String(k), QLatin1String(v));
    return pars;
}

class TextLines : public ReportPageTest {};

TEST_F(TextLines, LineBreaksDrawOneTextALine)
{
    struct Case {
        const char* text;
        QStringList lines;
    };
    // Only the pair \r\n ends a line; a lone \r or \n stays in the text. An empty line, also the
    // one after a final \r\n, is drawn as a single blank, so it still counts as a text item.
    const Case cases[] = {
        {"ab\r\n", {"ab", " "}},
        {"a\r\n\r\nb", {"a", " ", "b"}},
        {"one\rtwo\nthree", {"one\rtwo\nthree"}},
    };
    for (const Case& c : cases) {
        rec_.Clear();
        PageCanvas& page = Page();
        DrawTextLines(page, 100, 1000, QString::fromLatin1(c.text), QString(), -1, 0);
        EXPECT_EQ(rec_.Texts(), c.lines) << c.text;
        const auto texts = Of(Prim::Text);
        // Lines are 240 twips apart: the three lines of the second case lie at 1000, 1240 and
        // 1480.
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i]->rect.top(), Px(1000 + 240 * double(i))) << c.text << " line " << i;
    }
}

TEST_F(TextLines, AlignmentPlacesOnTheSurfaceWidth)
{
    struct Case {
        int align;
        double x;
        double at;
    };
    // A text 1,000 twips wide on a surface 6,000 wide.
    const Case cases[] = {{0, 300, 300}, {1, 0, 2500}, {1, 300, 2800}, {200, 0, 2500}, {100, 0, 4925}};
    for (const Case& c : cases) {
        rec_.Clear();
        PageCanvas& page = Page(true, 6000);
        DrawTextLines(page, c.x, 0, QStringLiteral("abcdefghij"), QString(), -1, c.align);
        ASSERT_EQ(Of(Prim::Text).size(), 1u);
        EXPECT_EQ(Of(Prim::Text)[0]->rect.left(), Px(c.at)) << c.align << " at " << c.x;
    }
}

TEST_F(TextLines, ACommentBoxStaysAtXAndLeavesBlack)
{
    PageCanvas& page = Page(true, 6000);
    page.SetForeColor(draw::RGB(0, 0, 200));
    DrawTextLines(page, 300, 500, QStringLiteral("abcdefghij"), QStringLiteral("comm"), -1, 1);
    const auto boxes = Of(Prim::Rectangle);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->rect.left(), Px(300));
    EXPECT_EQ(boxes[0]->rect.top(), Px(500));
    EXPECT_EQ(boxes[0]->fill, draw::RGB(255, 200, 200));
    // The box keeps x = 300 while the text inside is still centred on the surface: 300 + 2500 =
    // 2800.
    EXPECT_EQ(Of(Prim::Text)[0]->rect.left(), Px(2800));
    EXPECT_EQ(Of(Prim::Text)[0]->color, draw::RGB(0, 0, 0));
    // The colour set before the call is not restored after a comment box, unlike after a text
    // printed in a colour of its own.
    EXPECT_EQ(page.ForeColor(), draw::RGB(0, 0, 0));

    rec_.Clear();
    // In overview mode the same box turns grey and its text is a lighter grey instead of black.
    ReportText().OverviewMode = true;
    DrawTextLines(page, 300, 500, QStringLiteral("x"), QStringLiteral("comm"), -1, 0);
    EXPECT_EQ(Of(Prim::Rectangle)[0]->fill, draw::RGB(230, 230, 230));
    EXPECT_EQ(Of(Prim::Text)[0]->color, draw::RGB(150, 150, 150));
}

TEST_F(TextLines, AColourIsGivenBackAfterPrinting)
{
    PageCanvas& page = Page();
    page.SetForeColor(draw::RGB(1, 2, 3));
    DrawTextLines(page, 0, 0, QStringLiteral("red"), QString(), draw::RGB(255, 0, 0), 0);
    // The colour -1 prints in the page's current colour, so this second text shows whether the
    // first call put back the colour it had replaced.
    DrawTextLines(page, 0, 300, QStringLiteral("kept"), QString(), -1, 0);
    EXPECT_EQ(rec_.FindText("red")->color, draw::RGB(255, 0, 0));
    EXPECT_EQ(rec_.FindText("kept")->color, draw::RGB(1, 2, 3));
    EXPECT_EQ(page.ForeColor(), draw::RGB(1, 2, 3));
}

// A surface that cannot measure: no device context.
class NoContextPage : public PageCanvas {
public:
    using PageCanvas::PageCanvas;
    // Overriding this alone is enough to send the measuring code to its fallback; the rest of the
    // page behaves as usual.
    draw::DC* GetDC() override { return nullptr; }
};

TEST_F(TextLines, WithoutADeviceContextACharacterIsSixteenScreenPixels)
{
    ReportText().CharWidth = 0;  // the seam off: the surface's own measure
    NoContextPage bare(&rec_, 6000, 9000, true);
    double w = 0, h = 0;
    GetTextSize(&bare, QStringLiteral("abc"), w, h);
    // Three characters of 16 pixels are 48 pixels, and a screen pixel is 15 twips: 720 wide and
    // 240 high.
    EXPECT_EQ(w, 48 * 15);
    EXPECT_EQ(h, 16 * 15);
    EXPECT_EQ(MeasureTextWidth(&bare, QStringLiteral("abc")), 48 * 15);
}

TEST_F(TextLines, PaperMeasuresAtItsOwnResolution)
{
    // The seam off: a paper page and a screen page measure the same text alike, each in its
    // own pixels, never with the screen's factor on paper.
    ReportText().CharWidth = 0;
    draw::Recording other;
    PageCanvas paper(&rec_, 6000, 9000, true), screen(&other, 6000, 9000, false);
    draw::Font f;
    // 12 points are 240 twips, which is 16 screen pixels of 15 twips or 120 paper pixels of 2
    // twips. A size that had to be rounded could differ between the two pages for that reason
    // alone.
    f.size = 12;  // whole pixels at both resolutions
    paper.SetFont(f);
    screen.SetFont(f);
    const QString text = QStringLiteral("Measured for paper, painted on the screen");
    double pw = 0, ph = 0, sw = 0, sh = 0;
    GetTextSize(&paper, text, pw, ph);
    GetTextSize(&screen, text, sw, sh);
    EXPECT_NEAR(pw, sw, sw * 0.01);
    // The font is selected again so that the raw extent below is taken with the font that was
    // measured. A paper pixel is 2 twips, hence the factor.
    paper.GetDC()->SelectFont(f);
    EXPECT_EQ(pw, paper.GetDC()->GetTextExtent(text).width() * 2);
}

class TextElement : public ReportPageTest {
protected:
    // Draws into a box at (1000, 2000), 800 wide and 9,000 high unless said.
    TextSize Draw(const QString& text, const QString& pars, int align = 0, double width = 800,
                  double height = 9000, bool measureOnly = false)
    {
        rec_.Clear();
        PageCanvas& page = Page();
        return DrawTextElement(page, pars, 1000, 2000, width, height, text, align, draw::RGB(0, 0, 0),
                               measureOnly);
    }
    // Lists the top edges in the order the rows were drawn, in pixels, so expected values must go
    // through Px first.
    std::vector<int> Tops() const
    {
        std::vector<int> out;
        for (const auto* t : Of(Prim::Text))
            out.push_back(t->rect.top());
        return out;
    }
};

TEST_F(TextElement, RowsBreakAtTheLastBlankThatFitsOrInsideALongWord)
{
    struct Case {
        const char* text;
        double width;
        QStringList rows;
    };
    // Characters are 100 twips wide here. A width of 500 holds five, yet the long word is cut
    // after four. In the same way 800 holds "one two " up to its blank, but the row breaks at the
    // earlier blank. A tab is drawn as a blank, and an empty paragraph records no text, unlike in
    // DrawTextLines.
    const Case cases[] = {
        {"one two three", 900, {"one two", "three"}},
        // The break looks at the character before the widest prefix that fits.
        {"one two three", 800, {"one", "two", "three"}},
        {"abcdefghijkl", 500, {"abcd", "efgh", "ijkl"}},
        {"a\tb", 800, {"a b"}},
        {"first\r\nsecond", 800, {"first", "second"}},
        {"short \r\n\r\nafter", 800, {"short ", "after"}},
    };
    const QString pars = Pars({{"linespace", "1"}});
    for (const Case& c : cases) {
        Draw(QString::fromLatin1(c.text), pars, 0, c.width);
        EXPECT_EQ(rec_.Texts(), c.rows) << c.text << " in " << c.width;
    }
}

TEST_F(TextElement, LineSpacingPlacesRowsAndMeasuresTheHeight)
{
    struct Case {
        const char* linespace;  // null: no key
        std::vector<int> tops;  // twips below the box top
        int32_t height;
    };
    // The step between rows is 240 times the spacing, and the height is the number of rows times
    // the step: at 1.5 it is 3 * 360 = 1080. A spacing of 0 is a valid number, so the rows lie on
    // top of each other and the height is 0.
    const Case cases[] = {
        {"1.5", {0, 360, 720}, 1080},
        {"1", {0, 240, 480}, 720},
        // A missing, empty or non-numeric spacing is single spacing; numbers stay.
        {nullptr, {0, 240, 480}, 720},
        {"", {0, 240, 480}, 720},
        {"wide", {0, 240, 480}, 720},
        {"0", {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        QString pars = Pars({{"margin3", "0"}});
        if (c.linespace)
            SetPar(pars, QStringLiteral("linespace"), QLatin1String(c.linespace));
        const TextSize size = Draw(QStringLiteral("one\r\ntwo\r\nsix"), pars);
        std::vector<int> want;
        for (int t : c.tops)
            want.push_back(Px(2000 + t));
        EXPECT_EQ(Tops(), want) << (c.linespace ? c.linespace : "(none)");
        EXPECT_EQ(size.Height, c.height) << (c.linespace ? c.linespace : "(none)");
    }
    // An empty parameter string is single spacing too.
    EXPECT_EQ(Draw(QStringLiteral("one\r\ntwo"), QString()).Height, 480);
}

TEST_F(TextElement, RowsStopWhenTheNextWouldNotFit)
{
    const QString text = QStringLiteral("r0\r\nr1\r\nr2\r\nr3");
    // Two rows take 480 of the 500 twips; a third would end at 720 and is dropped. With vary set,
    // the box height no longer limits the rows.
    Draw(text, Pars({{"linespace", "1"}}), 0, 800, 500);
    EXPECT_EQ(rec_.Texts(), QStringList({"r0", "r1"}));
    Draw(text, Pars({{"linespace", "1"}, {"vary", "1"}}), 0, 800, 500);
    EXPECT_EQ(rec_.Texts().size(), 4);
}

TEST_F(TextElement, AlignmentsAndJustifiedRows)
{
    const QString pars = Pars({{"linespace", "1"}});
    struct Case {
        int align;
        QStringList texts;
        std::vector<double> lefts;  // twips from the box's left
    };
    // The codes differ from those of DrawTextLines: here 1 is right aligned and 2 is centred. "aa
    // bb" is 500 wide in a box of 800, which leaves 300, or 150 on each side. Justified words are
    // separate texts: "bb" is 200 wide and starts at 600 to end at the box's edge.
    const Case cases[] = {
        {0, {"aa bb", "cc dd"}, {0, 0}},
        {1, {"aa bb", "cc dd"}, {300, 300}},
        {2, {"aa bb", "cc dd"}, {150, 150}},
        // Spread over the box; the paragraph's last row stays left.
        {3, {"aa", "bb", "cc dd"}, {0, 600, 0}},
    };
    for (const Case& c : cases) {
        Draw(QStringLiteral("aa bb cc dd"), pars, c.align, 800);
        EXPECT_EQ(rec_.Texts(), c.texts) << c.align;
        const auto texts = Of(Prim::Text);
        ASSERT_EQ(texts.size(), c.lefts.size()) << c.align;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i]->rect.left(), Px(1000 + c.lefts[i])) << c.align << " row " << i;
    }
    // A justified row of one word is printed at x.
    Draw(QStringLiteral("abcdefghijkl"), pars, 3, 500);
    EXPECT_EQ(Of(Prim::Text)[0]->rect.left(), Px(1000));
}

TEST_F(TextElement, MarginsGrowthAndNarrowBoxes)
{
    // Growing sideways: rows are not broken, the width is the widest row.
    TextSize size = Draw(QStringLiteral("one\r\nthree"), Pars({{"varx", "1"}, {"linespace", "1"}}), 0, 200);
    EXPECT_EQ(rec_.Texts(), QStringList({"one", "three"}));
    EXPECT_EQ(size.Width, 500);
    // A box narrower than "aaa" draws nothing.
    size = Draw(QStringLiteral("text"), Pars({{"linespace", "1"}}), 0, 299);
    EXPECT_EQ(size, TextSize());
    EXPECT_TRUE(rec_.Items().empty());
    // Margins move the text and narrow the box.
    Draw(QStringLiteral("abcdefgh"), Pars({{"margin0", "100"}, {"margin1", "100"}, {"margin2", "60"}}), 0,
         800);
    EXPECT_EQ(rec_.Texts(), QStringList({"abcde", "fgh"}));
    EXPECT_EQ(Of(Prim::Text)[0]->rect.topLeft(), QPoint(Px(1100), Px(2060)));
    // Measuring only draws nothing but finds the size.
    size = Draw(QStringLiteral("aa bb cc dd"), Pars({{"linespace", "1"}}), 0, 800, 9000, true);
    EXPECT_TRUE(rec_.Items().empty());
    // The text wraps into two rows of five characters, so it is 500 wide and 2 * 240 = 480 high.
    EXPECT_EQ(size, (TextSize{500, 480}));
}

TEST_F(TextElement, AValueFromARecordIsTextEvenWhenItNamesAPicture)
{
    const QString value = QStringLiteral("{IMAGE}file_id 1");
    const TextSize size = Draw(value, Pars({{"linespace", "1"}}), 0, 3000);
    // The 16 characters are 1,600 twips wide and fit in one row. The picture mark at their start
    // is printed like any other text.
    EXPECT_EQ(rec_.Texts(), QStringList({value}));
    EXPECT_EQ(size.Height, 240);
    EXPECT_TRUE(Of(Prim::Picture).empty());
}

TEST_F(TextElement, TheFontOfTheElementIsUsed)
{
    // The font is stored as fields separated by \r; the first, third and fourth are checked below
    // as bold, name and size.
    Draw(QStringLiteral("bold"), Pars({{"font", "True\rFalse\rDejaVu Serif\r14"}}));
    const auto* t = rec_.FindText("bold");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(rec_.FontOf(*t).Bold());
    EXPECT_EQ(rec_.FontOf(*t).name, "DejaVu Serif");
    EXPECT_EQ(rec_.FontOf(*t).size, 14);
}

TEST_F(TextElement, AHugeTextIsDrawnAsFarAsTheBoxHolds)
{
    // Ten megabytes of one paragraph: a few rows are drawn, and measuring them does not read
    // the whole paragraph again for every row.
    const QString huge = QString(10 * 1024 * 1024 / 8, QLatin1Char('x')).repeated(4) + QStringLiteral(" end");
    const TextSize size = Draw(huge, Pars({{"linespace", "1"}}), 0, 3000, 1000);
    // A height of 1000 holds four rows of 240, 960 in all, so the remaining text must not be laid
    // out.
    EXPECT_EQ(rec_.Texts().size(), 4);
    EXPECT_EQ(size.Height, 960);
    ReportText().Measurements = 0;
    Draw(huge.left(100000), Pars({{"linespace", "1"}, {"vary", "1"}}), 0, 3000, 1000, true);
    // A width of 3000 holds 30 characters and a row takes 29, so the text makes 100000 / 29 + 1 =
    // 3449 rows. Six measurements a row allow 20,694; measuring each prefix in turn would need
    // about 30 a row.
    EXPECT_LT(ReportText().Measurements, 6 * (100000 / 29 + 1));
}

TEST_F(TextElement, WrappingMeasuresAFewTimesARow)
{
    QStringList words;
    for (int i = 0; i < 300; ++i)
        words << QStringLiteral("word%1").arg(i % 17);
    ReportText().Measurements = 0;
    Draw(words.join(QLatin1Char(' ')), Pars({{"linespace", "1"}, {"vary", "1"}}), 0, 2000);
    const auto rows = rec_.Texts().size();
    // The bound below allows four measurements a row and two for the whole call. With more than 50
    // rows, those two cannot hide a higher cost per row.
    ASSERT_GT(rows, 50);
    EXPECT_LE(ReportText().Measurements, 4 * rows + 2);
}

}  // namespace

// The frame every report element is drawn through, checked by the primitives of the page.
#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "reports/chart_elements.h"
#include "reports/design_marks.h"
#include "reports/element_frame.h"
#include "reports/element_pictures.h"
#include "reports/table_elements.h"
#include "reports/value_elements.h"
#include "reports/renderer_state.h"
#include "report_page_fixture.h"
#include "startup/event_report.h"

#include <QStringList>

namespace {

using draw::Prim;

// Each test calls Page first, because Draw draws on the page that call sets up. What was drawn is
// then read back from the recording, so a second drawing in the same test needs the recording
// cleared before it.
class ElementFrame : public ReportPageTest {
protected:
    // A new element of the kind with its defaults, then the given keys.
    int Add(int16_t kind, std::initializer_list<std::pair<const char*, QString>> keys = {})
    {
        // The index handed back is the count before the increase. The defaults are set before the
        // given keys, so a key named by the test wins over its default.
        const int i = area_.ElementCount++;
        AddElement(area_, i);
        area_.Elements[std::size_t(i)].Kind = kind;
        for (const auto& [k, v] : keys)
            SetPar(area_.Elements[std::size_t(i)].Pars, QLatin1String(k), v);
        return i;
    }
    // The box is fixed at 3000 × 750 twips with its left edge at 1500, and only the top can be
    // moved. The expected places and sizes in the tests follow from these numbers.
    ElementSize Draw(int index, const QString& value = QString(), bool design = false,
                     bool measureOnly = false, int32_t top = 1500)
    {
        return DrawElement(*page_, area_, index, 1500, top, 3000, 750, value, design, measureOnly);
    }
    // Background boxes: filled rectangles.
    std::vector<const draw::Primitive*> Boxes() const { return Of(Prim::Rectangle); }

    // The test framework builds a new fixture for each test, so the area starts empty and the
    // first element added has index 0.
    ReportArea area_;
};

TEST_F(ElementFrame, ANewElementHasNoBackground)
{
    Page(false);
    const int i = Add(0);
    const ElementSize size = Draw(i);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(rec_.Texts(), QStringList({"Hello"}));
    // The size returned is that of the text, not of the 3000 × 750 box: 100 twips for each of the
    // five letters and 240 for the height.
    EXPECT_EQ(size, (ElementSize{500, 240}));  // the seam's text size
}

TEST_F(ElementFrame, AnElementOutsideThePageBodyIsNothing)
{
    Page(false);
    RendererState& r = Renderer();
    // The body runs from 1000 to 9000. A top of 9500 lies below it, and a top of 100 ends at 850,
    // above it. Both give an empty size, drawn or only measured. The element has a background and
    // a border so that anything drawn would show up.
    r.PageClipOn = true;
    r.BodyTop = 1000;
    r.FooterTop = 9000;
    r.BodyHeight = 8000;
    const int i = Add(0, {{"bkcol", QStringLiteral("255")}, {"linew", QStringLiteral("1")}});
    for (const int32_t top : {9500, 100}) {
        for (const bool measureOnly : {false, true}) {
            rec_.Clear();
            EXPECT_EQ(Draw(i, QString(), false, measureOnly, top), ElementSize())
                << top << " " << measureOnly;
            EXPECT_TRUE(rec_.Items().empty()) << top;
        }
    }
    // Cut at the body's top: the background starts there.
    rec_.Clear();
    // From 600 the box reaches down to 1350, so it crosses the body's top and only the part from
    // 1000 on is filled.
    Draw(i, QString(), false, false, 600);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0]->rect.top(), Px(1000));
}

TEST_F(ElementFrame, TheColourSuffixOfAValueGivesItsColours)
{
    Page(false);
    const int i = Add(2);
    // The literal is cut after each \x07 because a hex escape takes in all hex digits that follow:
    // with the letter c or the digits of 255 directly behind it, another character would come out.
    const ElementSize size = Draw(i, QStringLiteral("12\x07"
                                                    "col\x07"
                                                    "255 16711680"));
    ASSERT_EQ(Boxes().size(), 1u);
    // The first number fills the box and the second colours the text. Red is the lowest byte of a
    // colour, so 255 is pure red, and 16711680, or 255 × 65536, is pure blue.
    EXPECT_EQ(Boxes()[0]->fill, draw::RGB(255, 0, 0));
    EXPECT_EQ(Boxes()[0]->rect, QRect(Px(1500), Px(1500), Px(3000) + 1, Px(750) + 1));
    ASSERT_EQ(rec_.Texts(), QStringList({"12"}));
    EXPECT_EQ(Of(Prim::Text)[0]->color, draw::RGB(0, 0, 255));
    // Two characters at 100 twips: the suffix is cut off before the text is measured.
    EXPECT_EQ(size, (ElementSize{200, 240}));
    // Without the blank the suffix stays part of the text.
    rec_.Clear();
    const QString whole = QStringLiteral("12\x07"
                                         "col\x07"
                                         "255");
    Draw(i, whole);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(rec_.Texts(), QStringList({whole}));
}

TEST_F(ElementFrame, TheOverviewIsGrey)
{
    Page(false);
    ReportText().OverviewMode = true;
    struct Case {
        int bkcol;
        draw::ColorRef drawn;
    };
    // White stays white in the overview, and the red background turns into light grey. Text and
    // border lines get one darker grey, whatever colour the element asks for.
    for (const Case& c : {Case{0xFFFFFF, draw::RGB(255, 255, 255)}, Case{255, draw::RGB(230, 230, 230)}}) {
        rec_.Clear();
        const int i = Add(0, {{"bkcol", QString::number(c.bkcol)},
                              {"linew", QStringLiteral("1")},
                              {"bordercol", QStringLiteral("255")}});
        Draw(i);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0]->fill, c.drawn) << c.bkcol;
        EXPECT_EQ(Of(Prim::Text)[0]->color, draw::RGB(150, 150, 150));
        for (const auto* line : Of(Prim::Line))
            EXPECT_EQ(line->color, draw::RGB(150, 150, 150));
    }
}

// A figure uses the background and border keys for its own shape. One path is filled and one is
// framed, in place of the box and the four lines, and the size returned is the whole box.
TEST_F(ElementFrame, AFigureHasNoBoxAndNoBorderLines)
{
    Page(false);
    const int i = Add(5, {{"fig_i", QStringLiteral("1")},
                          {"bkcol", QStringLiteral("255")},
                          {"linew", QStringLiteral("2")},
                          {"bordercol", QStringLiteral("65280")}});
    EXPECT_EQ(Draw(i), (ElementSize{3000, 750}));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Of(Prim::Line).empty());
    EXPECT_EQ(Of(Prim::FillPath).size(), 1u);
    EXPECT_EQ(Of(Prim::FramePath).size(), 1u);
    EXPECT_TRUE(rec_.Texts().isEmpty());
}

TEST_F(ElementFrame, BordersLeaveOutTheSidesAskedAndComeBackToOnePixel)
{
    PageCanvas& page = Page(false);
    const int i = Add(0, {{"linew", QStringLiteral("2")},
                          {"bordercol", QStringLiteral("16711680")},
                          {"border_skip_part1", QStringLiteral("1")}});
    const ElementSize size = Draw(i);
    const auto lines = Of(Prim::Line);
    ASSERT_EQ(lines.size(), 3u);
    // The box ends at 1500 + 3000 = 4500 and 1500 + 750 = 2250. The lines come in the order top,
    // bottom, left, and the right side is the one left out.
    const int l = Px(1500), t = Px(1500), r = Px(4500), b = Px(2250);
    EXPECT_EQ(rec_.Points(*lines[0]), (QVector<QPoint>{{l, t}, {r, t}}));
    EXPECT_EQ(rec_.Points(*lines[1]), (QVector<QPoint>{{l, b}, {r, b}}));
    EXPECT_EQ(rec_.Points(*lines[2]), (QVector<QPoint>{{l, t}, {l, b}}));
    for (const auto* line : lines) {
        EXPECT_EQ(line->penWidth, 2);
        EXPECT_EQ(line->color, draw::RGB(0, 0, 255));
    }
    // The pen width belongs to the page, not to the element. Left at 2, it would carry over into
    // what is drawn next.
    EXPECT_EQ(page.DrawWidth(), 1);
    // The text sits inside the border: two screen pixels, 30 twips, on every target.
    EXPECT_EQ(rec_.FindText("Hello")->rect.topLeft(), QPoint(Px(1530), Px(1530)));
    // The border adds its 30 twips once to each direction: 500 + 30 and 240 + 30.
    EXPECT_EQ(size, (ElementSize{530, 270}));
}

TEST_F(ElementFrame, OnPaperBordersAreAsWideAsOnTheScreen)
{
    Page(true);
    const int i = Add(0, {{"linew", QStringLiteral("2")}});
    Draw(i);
    ASSERT_EQ(Of(Prim::Line).size(), 4u);
    EXPECT_EQ(Of(Prim::Line)[0]->penWidth, 15);  // 30 twips at 2 twips a pixel
    EXPECT_EQ(rec_.FindText("Hello")->rect.topLeft(), QPoint(Px(1530), Px(1530)));
}

// A plain element falls back to its caption when the value is empty, as the first test shows. One
// with a text format does so only in the designer, so a printed report does not show the caption
// in place of an empty value.
TEST_F(ElementFrame, AnEmptyFormattedValueShowsTheCaptionOnlyInTheDesigner)
{
    Page(false);
    const int i = Add(0, {{"txtformat", QStringLiteral("spfr")}});
    Draw(i);
    EXPECT_TRUE(rec_.Texts().isEmpty());
    rec_.Clear();
    Draw(i, QString(), true);
    EXPECT_EQ(rec_.Texts(), QStringList({"Hello"}));
}

TEST_F(ElementFrame, MeasuringDrawsNothing)
{
    Page(false);
    const int i = Add(0, {{"bkcol", QStringLiteral("255")}, {"linew", QStringLiteral("1")}});
    // The text's 500 × 240 plus a border of one screen pixel, 15 twips. Measuring must give the
    // size that drawing would give.
    EXPECT_EQ(Draw(i, QString(), false, true), (ElementSize{515, 255}));
    EXPECT_TRUE(rec_.Items().empty());
    // Outside the designer's picture an element is measured, not drawn.
    EXPECT_EQ(Draw(i, QString(), true, false, -5000), (ElementSize{515, 255}));
    EXPECT_TRUE(rec_.Items().empty());
}

TEST_F(ElementFrame, PicturesAndChartsTakeTheirBoxWhetherOrNotTheyDraw)
{
    Page(false);
    const int image = Add(4);
    const int chart = Add(6);
    // Without a picture library and without a run's chart nothing is drawn.
    EXPECT_EQ(Draw(image), (ElementSize{3000, 750}));
    EXPECT_EQ(Draw(chart), (ElementSize{3000, 750}));
    EXPECT_TRUE(rec_.Items().empty());
    // An index past the elements is nothing.
    EXPECT_EQ(DrawElement(*page_, area_, 99, 0, 0, 100, 100, QString(), false, false), ElementSize());
    EXPECT_EQ(DrawElement(*page_, area_, -1, 0, 0, 100, 100, QString(), false, false), ElementSize());
}

}  // namespace

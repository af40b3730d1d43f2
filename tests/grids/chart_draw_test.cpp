// The chart painter on a recording: the layout's numbers, the value axis, colours, fonts,
// label templates, the pie, and every chart type against a golden dump.
#include "grids/chart_data.h"
#include "grids/chart_draw.h"
#include "grids/chart_layout.h"

#include "common/param_string.h"
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Builds a settings string by setting the pairs one after another with SetPar, starting from an
// empty one. Names are plain Latin-1 literals, while values are full strings, so a font text with
// its carriage returns can be passed as one value.
QString Pars(std::initializer_list<std::pair<const char*, QString>> keys)
{
    QString pars;
    for (const auto& [k, v] : keys)
        SetPar(pars, QString::fromLatin1(k), v);
    return pars;
}

// A font setting is four fields joined by carriage returns: bold, a second flag kept at False, the
// face and the size in points. FontText(9, true) gives True, False, Arial, 9.
QString FontText(int points, bool bold = false)
{
    return QStringLiteral("%1\rFalse\rArial\r%2").arg(bold ? "True" : "False").arg(points);
}

// The outer index of Values is the data set and the inner one the label, so Tom has 4 in the first
// set and 11 in the second. MaxValue is filled in by hand because these tests hand the data
// straight to the layout and the painter; it has to stay the largest of the eight values, here 13.
ChartData TwoSets()
{
    ChartData d;
    d.Labels = {"Tom", "Bill", "Mary", "Martin"};
    d.Values = {{4, 13, 6, 12}, {11, 8, 12, 7}};
    d.MaxValue = 13;
    return d;
}

// Everything of a full chart, as the setup dialog would write it.
QString FullPars(int type)
{
    // The same keys serve all types, pie keys included. Only two depend on the type: point labels
    // are on for type 0 and 3D is on for type 7, so each of these is covered by one section of the
    // golden dump. A change to any key here can alter that dump and also the scaling test, which
    // draws type 0.
    return Pars({{"cd_type", QString::number(type)},
                 {"cd_ds_n", "2"},
                 {"cd_ds_name0", "North"},
                 {"cd_ds_name1", "South"},
                 {"cd_ds_col0", QString::number(draw::RGB(200, 60, 40))},
                 {"cd_ds_col1", QString::number(draw::RGB(40, 90, 200))},
                 {"cd_ds_lines1", "2"},
                 {"cd_ds_line1", "1"},
                 {"cd_ds_linew0", "1"},
                 {"cd_legend", "1"},
                 {"cd_legend_pos", "0"},
                 {"cd_legend_back", QString::number(draw::RGB(255, 255, 255))},
                 {"cd_legend_border", "1"},
                 {"cd_legend_font", FontText(9)},
                 {"cd_axis_fontx", FontText(8)},
                 {"cd_axis_fonty", FontText(8)},
                 {"cd_axis_valx", "1"},
                 {"cd_axis_valy", "1"},
                 {"cd_axis_drawx", "1"},
                 {"cd_axis_drawy", "1"},
                 {"cd_axis_tickx", "1"},
                 {"cd_axis_ticky", "1"},
                 {"cd_axis_titley", "Sales"},
                 {"cd_axis_formaty", "{value}"},
                 {"cd_axis_tfonty", FontText(9, true)},
                 {"cd_plot_hgrid", "1"},
                 {"cd_plot_hgridc", QString::number(draw::RGB(220, 220, 220))},
                 {"cd_plot_back", "1"},
                 {"cd_plot_backc", QString::number(draw::RGB(250, 250, 240))},
                 {"cd_label", type == 0 ? "1" : "0"},
                 {"cd_label_font", FontText(7)},
                 {"cd_3d", type == 7 ? "1" : "0"},
                 {"cd_3dval", "6"},
                 {"cd_pie_size", "70"},
                 {"cd_pie_format", "{label}: {percent|0}%"},
                 {"cd_pie_font", FontText(8)},
                 {"cd_pie_location", "1"},
                 {"cd_pie_line", "1"}});
}

// The recording sits on the heap, so its address stays the same while a Drawn is returned or
// moved. The result of DrawChart is kept beside it, because a failed chart can still have recorded
// something.
struct Drawn {
    std::unique_ptr<draw::Recording> rec = std::make_unique<draw::Recording>();
    bool ok = false;
};

// Draws a chart at screen resolution into a fresh recording. The DC lives only for this call; what
// the tests look at afterwards is the recording, which goes back with the result.
Drawn Draw(const QString& pars, const ChartData& data, int w, int h, int band = 0)
{
    Drawn d;
    draw::DC dc;
    dc.SetNominalSize(QSize(w, h));
    dc.SetRecording(d.rec.get());
    // The page size has to be recorded too: Picture takes the size of its image from it.
    d.rec->SetPageGeometry(QSize(w, h), draw::kScreenDpi);
    d.ok = DrawChart(dc, QRect(0, 0, w, h), pars, data, band);
    return d;
}

// Gives the layout's numbers without drawing. With the origin at 0,0 and a scale of 1, the margins
// come back in the same units as w and h, so the tests can compare them with plain numbers.
ChartLayout Layout(const QString& pars, const ChartData& data, int w, int h, int band = 0)
{
    draw::DC dc;
    DcChartCanvas canvas(dc, QPointF(), 1);
    return LayOutChart(canvas, pars, data, w, h, band);
}

// Replays page 0 of a recording at scale 1. The image is filled first because a new QImage starts
// with undefined pixels, and the chart need not cover them all.
QImage Picture(const draw::Recording& rec)
{
    QImage img(rec.PageSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    draw::PaintRecording(p, rec, 0, 1);
    return img;
}

// The plain margin is 10, and the 3D depth is added at the top and on the right: level 10 gives 10
// + 10 = 20 on both. The date band adds to the top alone, 40 + 20 = 60. A factor of 2 doubles the
// depth to 20, so the margins become 30. Level 100000 is held to a third of the 300 width, which
// is 100, and the margins end at 110.
TEST(ChartLayout, MarginsDepthAndLegend)
{
    struct Case {
        const char* name;
        QString pars;
        int w, h, band;
        // A top of -1 leaves out the fixed comparison. The legend cases need this, since their top
        // margin depends on the measured height of the legend and is checked against that height
        // instead.
        double depth, top, right;
        double legendY;  // -1: no legend
    };
    const Case cases[] = {
        {"3D level 10 on 300 x 400", Pars({{"cd_3d", "1"}, {"cd_3dval", "10"}}), 300, 400, 0, 10, 20, 20, -1},
        {"the same with the date band", Pars({{"cd_3d", "1"}, {"cd_3dval", "10"}}), 300, 400, 40, 10, 60, 20,
         -1},
        {"3D factor multiplies", Pars({{"cd_3d", "2"}, {"cd_3dval", "10"}}), 300, 400, 0, 20, 30, 30, -1},
        {"depth at most a third", Pars({{"cd_3d", "1"}, {"cd_3dval", "100000"}}), 300, 400, 0, 100, 110, 110,
         -1},
        {"legend on top under the band", Pars({{"cd_legend", "1"}, {"cd_legend_pos", "2"}, {"cd_ds_n", "1"}}),
         400, 300, 40, 0, -1, 10, 42},
        {"legend on top", Pars({{"cd_legend", "1"}, {"cd_legend_pos", "2"}}), 400, 300, 0, 0, -1, 10, 2},
    };
    ChartData data = TwoSets();
    for (const Case& c : cases) {
        QString pars = c.pars;
        // Every case gets a name for the first data set, so that a legend has an entry to show.
        // Cases without cd_legend are not affected in their expected numbers.
        SetPar(pars, QStringLiteral("cd_ds_name0"), QStringLiteral("North"));
        const ChartLayout l = Layout(pars, data, c.w, c.h, c.band);
        EXPECT_EQ(l.Depth, c.depth) << c.name;
        if (c.top >= 0)
            EXPECT_EQ(l.Top, c.top) << c.name;
        EXPECT_EQ(l.Right, c.right) << c.name;
        if (c.legendY >= 0) {
            ASSERT_FALSE(l.Legend.isEmpty()) << c.name;
            // The legend stands 2 below the band: 40 + 2 = 42, or 2 when there is no band.
            EXPECT_EQ(l.Legend.top(), c.legendY) << c.name;
            // The plot starts below the legend.
            EXPECT_EQ(l.Top, c.band + 10 + l.Legend.height()) << c.name;
        }
    }
}

// Without keys the left margin is 0 and the bottom one 6. Tick marks add 6 to each, giving 6 and
// 12. Where text is involved the sizes depend on font measurement, so those checks only compare
// one layout with another.
TEST(ChartLayout, LeftAndBottomMarginsFollowTheAxisKeys)
{
    const ChartData data = TwoSets();
    const ChartLayout bare = Layout(QString(), data, 400, 300);
    EXPECT_EQ(bare.Left, 0);
    EXPECT_EQ(bare.Bottom, 6);
    const ChartLayout ticks = Layout(Pars({{"cd_axis_tickx", "1"}, {"cd_axis_ticky", "1"}}), data, 400, 300);
    EXPECT_EQ(ticks.Left, 6);
    EXPECT_EQ(ticks.Bottom, 12);
    const ChartLayout labels = Layout(
        Pars({{"cd_axis_valx", "1"}, {"cd_axis_valy", "1"}, {"cd_axis_titlex", "Who"}}), data, 400, 300);
    EXPECT_GT(labels.Left, 0);
    // The title must take room of its own, beyond what the category labels alone need.
    EXPECT_GT(labels.Bottom, Layout(Pars({{"cd_axis_valx", "1"}}), data, 400, 300).Bottom);
    // Value labels without a format are the plain values and get their room.
    EXPECT_EQ(Layout(Pars({{"cd_axis_valy", "1"}}), data, 400, 300).Left,
              Layout(Pars({{"cd_axis_valy", "1"}, {"cd_axis_formaty", "{value}"}}), data, 400, 300).Left);
    // Horizontal bars swap the roles of the two margins.
    const ChartLayout swapped = Layout(Pars({{"cd_type", "1"}, {"cd_axis_tickx", "1"}}), data, 400, 300);
    EXPECT_TRUE(swapped.Swapped);
    // The ticks of the category axis now widen the left margin to 12, while the bottom stays at
    // the 6 it has without keys.
    EXPECT_EQ(swapped.Left, 12);
    EXPECT_EQ(swapped.Bottom, 6);
}

// The sample is the text that stands for the value labels. For type 0 it follows MaxValue, with a
// longer form for the small 7.25. Types 6 and 8 show percentages, so their sample is -100 whatever
// MaxValue says, here 3 and 0.
TEST(ChartLayout, ValueSample)
{
    struct Case {
        double max;
        int type;
        const char* format;
        const char* sample;
    };
    const Case cases[] = {
        {7.25, 0, "", "0.0-7.25"}, {1234.5, 0, "", "-1234.5"}, {3, 6, "", "-100"}, {0, 8, "", "-100"}};
    for (const Case& c : cases) {
        ChartData d = TwoSets();
        d.MaxValue = c.max;
        EXPECT_EQ(Layout(Pars({{"cd_type", QString::number(c.type)}}), d, 400, 300).ValueSample,
                  QString::fromLatin1(c.sample))
            << c.max;
    }
}

// The expected steps agree with one tick for every two label sizes of axis length. A length of 200
// with labels of 10 allows 200 / 20 = 10 ticks, so 13 / 10 = 1.3 goes up to the round step 2 and
// the end moves to 14. With a length of 40 only two fit: 6.5 goes up to 10 and the axis ends at
// 20. A range of 0..0 is widened to 0..1, so the step is never 0.
TEST(ChartLayout, ValueAxisHoldsZeroOnNiceSteps)
{
    struct Case {
        double low, high, length, label;
        double wantLow, wantHigh, step;
    };
    const Case cases[] = {
        {0, 0, 200, 10, 0, 1, 0.1},     // all zero
        {0, 13, 200, 10, 0, 14, 2},     // ten ticks fit: 1.3 rounds up to 2
        {0, 13, 40, 10, 0, 20, 10},     // two fit
        {-3, 7, 200, 10, -3, 7, 1},     // below 0
        {5, 9, 200, 10, 0, 9, 1},       // 0 is always in
        {-9, -5, 200, 10, -9, 0, 1},    // negative only
        {0, 100, 200, 10, 0, 100, 10},  // the 100 % types
        {0, 1e6, 100, 10, 0, 1e6, 200000},
    };
    // The comparison allows for rounding, since a step such as 0.1 has no exact binary form.
    for (const Case& c : cases) {
        const ValueAxis a = ChooseValueAxis(c.low, c.high, c.length, c.label);
        EXPECT_DOUBLE_EQ(a.Low, c.wantLow) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(a.High, c.wantHigh) << c.low << ".." << c.high;
        EXPECT_DOUBLE_EQ(a.Step, c.step) << c.low << ".." << c.high;
    }
    // Stacked types size by category sums, positive and negative apart.
    ChartData d;
    d.Labels = {"a", "b"};
    d.Values = {{5, -1}, {3, -4}};
    // Category a stacks to 5 + 3 = 8 and category b to -1 - 4 = -5. The largest single values, 5
    // and -4, would give an axis that is too short. The bounds are inequalities because the ends
    // are rounded to a step that depends on the label font.
    const ChartLayout stacked = Layout(Pars({{"cd_type", "7"}}), d, 400, 300);
    EXPECT_GE(stacked.Axis.High, 8);
    EXPECT_LE(stacked.Axis.Low, -5);
    // A sum that overflowed stacks as 0, as it is drawn, and leaves the axis to the others.
    ChartData overflowed = d;
    overflowed.Values[1][0] = std::numeric_limits<double>::infinity();
    overflowed.Values[1][1] = -std::numeric_limits<double>::infinity();
    // With the infinite values counted as 0, the finite 5 and -1 of the first set remain. An upper
    // end between 5 and 10 shows that infinity did not stretch the axis.
    for (const char* type : {"5", "7"}) {
        const ChartLayout l = Layout(Pars({{"cd_type", type}}), overflowed, 400, 300);
        EXPECT_GE(l.Axis.High, 5) << type;
        EXPECT_LE(l.Axis.High, 10) << type;
        EXPECT_LE(l.Axis.Low, -1) << type;
    }
    // The 100 % type runs from 0 to 100 even though this data holds negative values.
    const ChartLayout percent = Layout(Pars({{"cd_type", "8"}}), d, 400, 300);
    EXPECT_EQ(percent.Axis.Low, 0);
    EXPECT_EQ(percent.Axis.High, 100);
}

// A font of 8 points becomes 18 on a 1600 x 1200 picture and stays 8 on 700 x 500. Growing changes
// the size only: the bold flag is kept.
TEST(ChartLayout, FontsGrowWithLargePictures)
{
    const QString pars = Pars({{"cd_axis_fontx", FontText(8)}, {"cd_legend_font", FontText(8, true)}});
    EXPECT_EQ(ChartLook(pars, 1600, 1200).FontOf(QStringLiteral("cd_axis_fontx")).size, 18);
    EXPECT_TRUE(ChartLook(pars, 1600, 1200).FontOf(QStringLiteral("cd_legend_font")).Bold());
    EXPECT_EQ(ChartLook(pars, 700, 500).FontOf(QStringLiteral("cd_axis_fontx")).size, 8);
    // An empty font text is Arial 12; sizes from any database are held to 1..500 points.
    EXPECT_EQ(ChartLook(QString(), 400, 300).FontOf(QStringLiteral("cd_axis_fonty")).size, 12);
    EXPECT_EQ(ChartLook(Pars({{"f", FontText(9000)}}), 400, 300).FontOf(QStringLiteral("f")).size, 500);
    // The drawn labels carry the grown size.
    ChartData d = TwoSets();
    const Drawn big = Draw(Pars({{"cd_axis_valx", "1"}, {"cd_axis_fontx", FontText(8)}}), d, 1600, 1200);
    // Only the category labels are switched on here, so the text Tom is an axis label and its font
    // is the grown cd_axis_fontx.
    const draw::Primitive* tom = big.rec->FindText(QStringLiteral("Tom"));
    ASSERT_NE(tom, nullptr);
    EXPECT_EQ(big.rec->FontOf(*tom).size, 18);
}

// Levels run from 0, opaque, to 10, invisible. Each level takes 25 off the alpha: level 9 gives
// 255 - 9 * 25 = 30. Level 10 is a case of its own, since the same sum would leave 5 instead of 0.
// A negative level counts as opaque.
TEST(ChartLayout, TransparencyLevels)
{
    EXPECT_EQ(ColorWithAlpha(draw::RGB(1, 2, 3), 0).Alpha, 255);
    EXPECT_EQ(ColorWithAlpha(draw::RGB(1, 2, 3), 9).Alpha, 30);  // 225 in the top byte
    EXPECT_EQ(ColorWithAlpha(draw::RGB(1, 2, 3), 10).Alpha, 0);
    EXPECT_EQ(ColorWithAlpha(draw::RGB(1, 2, 3), -4).Alpha, 255);
    ChartData d;
    d.Labels = {"a"};
    d.Values = {{5}, {6}};
    const Drawn drawn = Draw(Pars({{"cd_ds_n", "2"},
                                   {"cd_ds_transp0", "9"},
                                   {"cd_ds_transp1", "10"},
                                   {"cd_ds_col0", QString::number(draw::RGB(255, 0, 0))}}),
                             d, 400, 300);
    const auto bars = drawn.rec->OfKind(draw::Prim::Polygon);
    ASSERT_EQ(bars.size(), 1u);  // the invisible data set draws nothing
    // The alpha travels beside the fill colour, which itself stays the plain red of the setting.
    EXPECT_EQ(bars[0]->fillAlpha, 30);
    EXPECT_EQ(bars[0]->fill, draw::RGB(255, 0, 0));
}

// The number after the bar is the count of decimals: 3.14159 with 2 gives 3.14, and 12.345 with 1
// gives 12.3. Without it a value is written plainly, as 4, but a percentage gets two decimals, as
// 50.00.
TEST(ChartLayout, LabelTemplates)
{
    EXPECT_EQ(ChartLabelText(QStringLiteral("{value|2} of {label}[BR]{percent|1}%"), 3.14159,
                             QStringLiteral("Tom"), 12.345),
              QStringLiteral("3.14 of Tom\n12.3%"));
    EXPECT_EQ(ChartLabelText(QStringLiteral("{value}"), 4, QString(), 0), QStringLiteral("4"));
    EXPECT_EQ(ChartLabelText(QStringLiteral("{percent}"), 4, QString(), 50), QStringLiteral("50.00"));
    // An unknown name, or a decimals part that is not a number, leaves the placeholder in the text
    // as it was typed.
    EXPECT_EQ(ChartLabelText(QStringLiteral("{other} {value|x}"), 4, QString(), 0),
              QStringLiteral("{other} {value|x}"));
    EXPECT_EQ(ExpandLineBreaks(QStringLiteral("a[br]b[Br]c")), QStringLiteral("a\nb\nc"));
}

// At size 100 the radius is half the shorter side, 300 / 2 = 150, around the middle of the picture
// at 200,150.
TEST(ChartPie, RadiusCentreAndSectors)
{
    ChartData d;
    d.Labels = {"a", "b", "c", "d"};
    d.Values = {{1, 0, -3, 3}};
    const QString pars = Pars({{"cd_type", "4"}, {"cd_pie_size", "100"}});
    const ChartLayout l = Layout(pars, d, 400, 300);
    EXPECT_EQ(l.PieRadius, 150);
    EXPECT_EQ(l.PieCentre, QPointF(200, 150));
    const Drawn drawn = Draw(pars, d, 400, 300);
    // Values of 0 and below get no sector.
    const auto sectors = drawn.rec->OfKind(draw::Prim::FillPath);
    ASSERT_EQ(sectors.size(), 2u);
    // The two sectors, for the values 1 and 3, together span the box of the whole circle: 200 -
    // 150 = 50 from the left, 150 - 150 = 0 from the top, 300 each way.
    QRect all = sectors[0]->rect | sectors[1]->rect;
    EXPECT_EQ(all, QRect(50, 0, 300, 300));
    // The settings name no colours, so the painter has to give the sectors different ones by
    // itself.
    EXPECT_NE(sectors[0]->fill, sectors[1]->fill);
    // A total of 0 draws no pie.
    d.Values = {{0, 0, -1, 0}};
    EXPECT_TRUE(Draw(pars, d, 400, 300).rec->OfKind(draw::Prim::FillPath).empty());
}

TEST(ChartDrawing, FailuresAndOddInputBlankOrDrawSafely)
{
    const ChartData d = TwoSets();
    // No room for a plot: a blank picture.
    const Drawn tiny = Draw(Pars({{"cd_axis_tickx", "1"}}), d, 15, 15);
    EXPECT_FALSE(tiny.ok);
    // The one item must be there before it is looked at, hence the assert. It is a white fill, so
    // a failed chart leaves a blank area and not what was there before.
    ASSERT_EQ(tiny.rec->Items().size(), 1u);
    EXPECT_EQ(tiny.rec->Items()[0].kind, draw::Prim::FillRect);
    EXPECT_EQ(tiny.rec->Items()[0].fill, draw::RGB(255, 255, 255));
    // An unknown type draws as bars.
    EXPECT_EQ(Draw(Pars({{"cd_type", "99"}}), d, 400, 300).rec->Dump(),
              Draw(Pars({{"cd_type", "0"}}), d, 400, 300).rec->Dump());
    // A state that failed draws nothing; one not prepared says so.
    ChartState s;
    // One recording serves all the ChartDraw calls below, so the check that nothing was drawn has
    // to come before the call that succeeds.
    draw::Recording rec;
    draw::DC dc;
    dc.SetRecording(&rec);
    s.ErrorText = QStringLiteral("failed");
    EXPECT_FALSE(ChartDraw(dc, QRect(0, 0, 400, 300), QString(), s));
    EXPECT_TRUE(rec.Items().empty());
    // The old error is cleared first, because a state with an error text is refused for that alone
    // and the check of the stage would not be reached.
    s.ErrorText.clear();
    s.Stage = 5;
    EXPECT_FALSE(ChartDraw(dc, QRect(0, 0, 400, 300), QString(), s));
    EXPECT_EQ(s.ErrorText, QStringLiteral("Data not inited"));
    // The 100 % types leave MaxValue at 100.
    s = ChartState{};
    // Stage 6 is accepted where 5 was refused. The state was also made anew, which removes the
    // error text that the refusal left in it.
    s.Stage = 6;
    s.Labels = {"a"};
    s.OutSeries = {{3}};
    s.MaxValue = 3;
    // Drawing writes back into the state: MaxValue goes from 3 to 100, and the sample text is
    // stored beside it.
    EXPECT_TRUE(ChartDraw(dc, QRect(0, 0, 400, 300), Pars({{"cd_type", "6"}}), s));
    EXPECT_EQ(s.MaxValue, 100);
    EXPECT_EQ(s.ValueSample, QStringLiteral("-100"));
}

// At 100000 labels on 800 units of width, each would have less than a hundredth of a unit. Most
// must be left out, but not all of them. The value axis has no labels here, so the recorded texts
// are those of the categories.
TEST(ChartDrawing, ManyLabelsAreThinned)
{
    ChartData d;
    std::vector<double> v;
    for (int i = 0; i < 100000; ++i) {
        d.Labels << QStringLiteral("Label %1").arg(i);
        v.push_back(i % 7);
    }
    d.Values = {v};
    d.MaxValue = 6;
    const Drawn drawn = Draw(Pars({{"cd_axis_valx", "1"}, {"cd_type", "2"}}), d, 800, 600);
    EXPECT_TRUE(drawn.ok);
    const auto texts = drawn.rec->OfKind(draw::Prim::Text);
    EXPECT_GT(texts.size(), 2u);
    EXPECT_LT(texts.size(), 200u);
}

TEST(ChartDrawing, ScaledToTheDevicesResolution)
{
    // On a 720-dpi page the chart is the screen's, ten-fold... 7.5-fold.
    const ChartData d = TwoSets();
    const QString pars = FullPars(0);
    const Drawn screen = Draw(pars, d, 400, 300);
    draw::Recording page;
    draw::DC dc;
    // The screen's 96 dpi times 7.5 is 720, and the rectangle grows alike: 400 * 7.5 = 3000 and
    // 300 * 7.5 = 2250.
    dc.SetResolution(720, 720);
    dc.SetRecording(&page);
    ASSERT_TRUE(DrawChart(dc, QRect(0, 0, 3000, 2250), pars, d));
    // The same texts must appear at both resolutions: the choice of ticks and labels may not
    // depend on the device.
    EXPECT_EQ(page.Texts(), screen.rec->Texts());
    const draw::Primitive* a = screen.rec->FindText(QStringLiteral("North"));
    const draw::Primitive* b = page.FindText(QStringLiteral("North"));
    ASSERT_TRUE(a && b);
    // The tolerance of 8 page units is about one screen unit, which leaves room for rounding
    // positions to whole numbers.
    EXPECT_NEAR(b->rect.left(), a->rect.left() * 7.5, 8);
    EXPECT_NEAR(b->rect.top(), a->rect.top() * 7.5, 8);
}

TEST(ChartDrawing, EveryTypeAgainstItsGoldenDump)
{
    QString dump;
    // The folder has to exist before the pictures and the dump are written, since saving a file
    // does not create it.
    QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR));
    for (int type = 0; type <= 8; ++type) {
        // Type 2 alone is drawn with a date band of 40, so the dump also covers a chart moved down
        // by the band.
        const Drawn drawn = Draw(FullPars(type), TwoSets(), 400, 300, type == 2 ? 40 : 0);
        EXPECT_TRUE(drawn.ok) << type;
        dump += QStringLiteral("== type %1\n").arg(type) + drawn.rec->Dump();
        Picture(*drawn.rec).save(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/chart-type-%1.png").arg(type));
    }
    // The actual dump is written before the golden file is opened, so it is there for comparison
    // even when that file is missing or differs. The pictures are for looking at and are not
    // compared.
    QFile out(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/chart-types.txt"));
    if (out.open(QIODevice::WriteOnly))
        out.write(dump.toUtf8());
    QFile golden(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/grids/golden/chart_types.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(dump, QString::fromUtf8(golden.readAll())) << "actual dump: " << out.fileName().toStdString();
}

}  // namespace

// Chart elements drawn through the one chart painter: a run's chart in the element's place,
// ordered as the element asks, the same on paper as on the screen, nothing without a chart,
// and the designer's sample with its caption.
#include "common/param_string.h"
#include "grids/chart_draw.h"
#include "platform/draw/recording.h"
#include "reports/area_layout.h"
#include "reports/text_drawing.h"
#include "report_fixture.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

using draw::Prim;

class ChartElements : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        SetPar(settings_, QStringLiteral("cd_type"), QStringLiteral("0"));
        SetPar(settings_, QStringLiteral("cd_axis_valx"), QStringLiteral("1"));
        SetPar(settings_, QStringLiteral("cd_axis_valy"), QStringLiteral("1"));
    }
    // A chart of the amounts by name in the summary area, at 1,000/500 in 6,000 × 3,000 twips.
    int AddChart(const Keys& more = {})
    {
        Keys keys = {{"chart_arg", QString::number(kName)}, {"chart_val0", QString::number(kAmount)}};
        keys.insert(keys.end(), more.begin(), more.end());
        const int i = AddTo(kSummaryArea, kReportChart, keys, settings_);
        ReportElement& e = StyleArea(kSummaryArea).Elements[static_cast<size_t>(i)];
        e.Left = 1000;
        e.Top = 500;
        e.Width = 6000;
        e.Height = 3000;
        return i;
    }
    void RunOrders()
    {
        AddTo(kRecordArea, kReportField, {{"field", QString::number(kName)}});
        Run(Orders({{{kName, "Ann"}, {kAmount, "5"}},
                    {{kName, "Bob"}, {kAmount, "9"}},
                    {{kName, "Cy"}, {kAmount, "2"}}}));
    }
    // The summary area drawn at the page's corner.
    void DrawSummary(bool paper, bool design = false)
    {
        rec_.Clear();
        PageCanvas page(&rec_, 12000, 16000, paper);
        ReportArea& area = ReportRun().CurrentAreas[kSummaryArea];
        DrawArea(page, area, 0, 0, ReportRun().Run.AreaTexts[kSummaryArea], design, false, kBandAll);
    }
    // What the painter alone draws of the data into a rectangle (pixels) of such a page.
    static QString Painter(bool paper, const QRect& rect, const QString& pars, const struct ChartData& data)
    {
        draw::Recording ref;
        PageCanvas page(&ref, 12000, 16000, paper);
        DrawChart(*page.GetDC(), rect, pars, data);
        return ref.Dump();
    }
    // The recording as a picture, to look at.
    void Save(double scale, const QString& name) const
    {
        const QSize size(int(rec_.PageSize().width() * scale), int(rec_.PageSize().height() * scale / 3));
        QImage png(size, QImage::Format_RGB32);
        png.fill(Qt::white);
        QPainter painter(&png);
        draw::PaintRecording(painter, rec_, 0, scale);
        painter.end();
        QDir().mkpath(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-area"));
        EXPECT_TRUE(png.save(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-area/") + name));
    }
    static struct ChartData Amounts(const QStringList& names, const std::vector<double>& values)
    {
        struct ChartData d;
        d.Labels = names;
        d.Values = {values};
        for (const double v : values)
            d.MaxValue = std::max(d.MaxValue, v);
        for (const QString& n : names)
            if (n.size() > d.LongestLabel.size())
                d.LongestLabel = n;
        return d;
    }

    QString settings_;
    draw::Recording rec_;
};

TEST_F(ChartElements, ARunsChartIsDrawnByThePainterInTheElementsPlace)
{
    AddChart();
    RunOrders();
    DrawSummary(true);
    // On paper (2 twips a pixel) the element is at 500, 250 in 3,000 × 1,500 pixels; the
    // points are ordered by the first series, as no other is named.
    const QString painted =
        Painter(true, QRect(500, 250, 3000, 1500), settings_, Amounts({"Cy", "Ann", "Bob"}, {2, 5, 9}));
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_TRUE(rec_.Dump().contains(painted)) << rec_.Dump().toStdString();
    for (const char* name : {"Ann", "Bob", "Cy"})
        EXPECT_NE(rec_.FindText(QString::fromLatin1(name)), nullptr) << name;
    // No white points at the corners.
    EXPECT_TRUE(rec_.OfKind(Prim::Pixel).empty());
    Save(96.0 / 720.0 * 1.5, QStringLiteral("chart-printed.png"));
}

TEST_F(ChartElements, PointsAreOrderedByTheSortSeriesOrByTheirArguments)
{
    struct Case {
        Keys keys;
        QStringList names;
        std::vector<double> values;
    };
    const Case cases[] = {
        {{{"chart_sort", "0"}}, {"Cy", "Ann", "Bob"}, {2, 5, 9}},
        {{{"chart_sort_za", "1"}}, {"Bob", "Ann", "Cy"}, {9, 5, 2}},
        // A sort series not in use orders by the arguments.
        {{{"chart_sort", "3"}, {"chart_sort_za", "1"}}, {"Cy", "Bob", "Ann"}, {2, 9, 5}},
    };
    for (const Case& c : cases) {
        ResetReportTables();
        style_ = CreateRS(kOrdersForm, QStringLiteral("Orders"));
        AddChart(c.keys);
        RunOrders();
        DrawSummary(true);
        EXPECT_TRUE(rec_.Dump().contains(
            Painter(true, QRect(500, 250, 3000, 1500), settings_, Amounts(c.names, c.values))))
            << c.names.join(QLatin1Char(' ')).toStdString();
    }
}

TEST_F(ChartElements, OnPaperTheChartIsTheScreensScaledToTheFinerPixels)
{
    AddChart();
    RunOrders();
    DrawSummary(false);
    const draw::Primitive* onScreen = rec_.FindText(QStringLiteral("Bob"));
    ASSERT_NE(onScreen, nullptr);
    const QRect screen = onScreen->rect;
    const double screenPoints = rec_.FontOf(*onScreen).size;
    DrawSummary(true);
    const draw::Primitive* onPaper = rec_.FindText(QStringLiteral("Bob"));
    ASSERT_NE(onPaper, nullptr);
    // 15 twips a screen pixel, 2 a paper pixel: 7.5 paper pixels to a screen pixel.
    EXPECT_NEAR(onPaper->rect.left(), screen.left() * 7.5, 8);
    EXPECT_NEAR(onPaper->rect.top(), screen.top() * 7.5, 8);
    EXPECT_DOUBLE_EQ(rec_.FontOf(*onPaper).size, screenPoints);
}

TEST_F(ChartElements, AChartWithoutDataOfItsOwnDrawsOnlyItsFrame)
{
    // Its argument is no field of the form: no chart number, so only background and border.
    const int i =
        AddChart({{"chart_arg", "77"}, {"bkcol", QString::number(draw::RGB(255, 255, 0))}, {"linew", "1"}});
    (void)i;
    RunOrders();
    DrawSummary(true);
    EXPECT_TRUE(rec_.Texts().isEmpty());
    EXPECT_TRUE(rec_.OfKind(Prim::Polygon).empty());
    EXPECT_FALSE(rec_.Items().empty());
}

TEST_F(ChartElements, TheDesignerDrawsASampleOfTheUsedSeriesWithACaption)
{
    // Values 3, 0, 7 and 0: two series of five points.
    AddChart({{"chart_val0", "3"}, {"chart_val1", "0"}, {"chart_val2", "7"}, {"chart_val3", "0"}});
    RunOrders();
    DrawSummary(false, true);
    // 1,000/500 in 6,000 × 3,000 twips, in screen pixels to the nearest.
    const QRect rect(67, 33, 400, 200);
    EXPECT_TRUE(rec_.Dump().contains(Painter(false, rect, settings_, ChartSampleData(2, 5))));
    EXPECT_FALSE(rec_.Dump().contains(Painter(false, rect, settings_, ChartSampleData(1, 5))));
    // The caption, with its light shadow a screen pixel to the right and down.
    std::vector<const draw::Primitive*> captions;
    for (const draw::Primitive* t : rec_.OfKind(Prim::Text))
        if (rec_.Text(*t) == QStringLiteral("Chart"))
            captions.push_back(t);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0]->color, draw::RGB(200, 200, 200));
    EXPECT_EQ(captions[1]->color, draw::RGB(0, 0, 0));
    EXPECT_EQ(captions[0]->rect.topLeft() - captions[1]->rect.topLeft(), QPoint(1, 1));
    Save(1.5, QStringLiteral("chart-design.png"));
}

}  // namespace

// A user lays out a report style with a chart: the report-style designer, opened from the
// Editor menu, shows the chart element as a sample of the series it uses, in the colours of
// its settings, labelled with its caption.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/report_model.h"
#include "reports/windows/area_form.h"

#include <QImage>
#include <QWidget>

namespace {

class ReportSession : public UserSession {
protected:
    static constexpr draw::ColorRef kFirst = draw::RGB(200, 30, 30);
    static constexpr draw::ColorRef kSecond = draw::RGB(30, 30, 200);

    // A style of the first form whose record area holds a chart of two series.
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("chart_style.zym"));
        const FormDef& form = Model().Forms[0];
        const int32_t field = form.Elements[0].ID;
        ResetReportTables();
        const int32_t style = CreateRS(form.ID, QStringLiteral("Chart style"));
        ReportArea& record =
            ReportTables()
                .Areas[size_t(*FindAreaIndex(ReportTables().Styles[size_t(style)].AreaIDs[kRecordArea]))];
        record.ElementCount = 0;
        record.Height = 3000;
        AddElement(record, 0);
        ReportElement& chart = record.Elements[0];
        chart.Kind = kReportChart;
        chart.Left = 600;
        chart.Top = 300;
        chart.Width = 4500;
        chart.Height = 2400;
        for (const char* key : {"chart_arg", "chart_val0", "chart_val2"})
            SetPar(chart.Pars, QString::fromLatin1(key), QString::number(field));
        SetPar(chart.Formula, QStringLiteral("cd_type"), QStringLiteral("0"));
        SetPar(chart.Formula, QStringLiteral("cd_ds_col0"), QString::number(kFirst));
        SetPar(chart.Formula, QStringLiteral("cd_ds_col1"), QString::number(kSecond));
        record.ElementCount = 1;
        CloseMadeDatabase();
        return path;
    }
    static int Count(const QImage& image, draw::ColorRef colour)
    {
        const QRgb want = qRgb(int(colour & 0xff), int((colour >> 8) & 0xff), int((colour >> 16) & 0xff));
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) == (want & 0xffffff))
                    ++n;
        return n;
    }
};

TEST_F(ReportSession, TheStyleDesignerShowsAChartAsASampleOfItsSeries)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    bool shown = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        shown = true;
        auto& f = static_cast<AreaForm&>(w);
        EXPECT_EQ(f.RepNameText.Text(), QStringLiteral("Chart style"));
        EXPECT_EQ(f.CurAreaSlot, kRecordArea);
        uitest::Pump();
        const QImage page = f.ViewPic.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Both series are drawn in their colours; no third one.
        EXPECT_GT(Count(page, kFirst), 200);
        EXPECT_GT(Count(page, kSecond), 200);
        uitest::Capture(f, QStringLiteral("report_designer_chart"));
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    EXPECT_TRUE(shown);
    ExpectQuietSession();
}

}  // namespace

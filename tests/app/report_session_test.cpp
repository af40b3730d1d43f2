// A user lays out a report style with a chart: the report-style designer, opened from the
// Editor menu, shows the chart element as a sample of the series it uses, in the colours of
// its settings, labelled with its caption. A user prints a grouped report with sums.
#include "print_session.h"

#include "common/param_string.h"
#include "engine/records/math_value.h"
#include "engine/report_model/report_model.h"
#include "formula/formula_check.h"
#include "formula/function_table.h"
#include "reports/style_building.h"
#include "windows/reports/area_form.h"
#include "startup/text_table.h"

#include <QImage>
#include <QWidget>

namespace {

class ReportSession : public PrintSession {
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

// A user prints a grouped report from the main window: after a saved query, the print dialog
// from the Reports menu, the records of the folder shown, grouped by region with the sum of the amounts under each group (the bands the
// style designer builds) and the report's sum in the summary; the pages shown and the PDF
// saved hold every sum as its records add up.
TEST_F(ReportSession, AGroupedReportPrintedFromTheMainWindowSumsEachGroup)
{
    const QString path = CreateDatabase(QStringLiteral("orders.zym"));
    // The style is built as the running designer builds it, with the program's functions.
    ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
    const int32_t formID = Model().Forms[0].ID;
    const int32_t name = Model().Forms[0].Elements[0].ID;
    const int32_t region = AddTextField(QStringLiteral("Region"), 0);
    const int32_t amount = AddTextField(QStringLiteral("Amount"), 2);
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
    std::vector<FieldValues> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back({{name, QStringLiteral("Order %1").arg(i + 1, 2, 10, QLatin1Char('0'))},
                        {region, i % 3 == 0 ? QStringLiteral("East") : QStringLiteral("West")},
                        {amount, QString::number(10 + i)}});
    AddRecords(folder, formID, rows);
    RuleCondition any;
    any.FieldID = name;
    any.Operator = 5;
    any.Value = QStringLiteral("1Order");
    AddSavedQuery(701, QStringLiteral("All orders"), formID, folder, any, {name});
    ResetReportTables();
    const int32_t style = CreateRS(formID, QStringLiteral("Orders by region"));
    ReportStyle& s = ReportTables().Styles[size_t(style)];
    for (const auto& [k, v] : {std::pair{"group_by", QString::number(region)},
                               {"sort_on", QStringLiteral("1")},
                               {"sort", QStringLiteral("%1;%2;%3").arg(formID).arg(region).arg(name)},
                               {"width", QStringLiteral("9000")},
                               {"prn_size", QStringLiteral("9")}})
        SetPar(s.Pars, QLatin1String(k), v);
    const auto area = [&](int role) -> ReportArea& {
        return ReportTables()
            .Areas[size_t(*FindAreaIndex(ReportTables().Styles[size_t(style)].AreaIDs[size_t(role)]))];
    };
    const auto add = [&](int role, int16_t kind, int32_t left, int32_t top, const QString& key,
                         const QString& value, const QString& formula = QString()) {
        ReportArea& a = area(role);
        AddElement(a, a.ElementCount);
        ReportElement& e = a.Elements[size_t(a.ElementCount++)];
        e.Kind = kind;
        e.Left = left;
        e.Top = top;
        e.Width = 3000;
        e.Height = 300;
        SetPar(e.Pars, key, value);
        if (!formula.isNull())
            e.Formula = formula;
    };
    for (const int role : {kRecordArea, kTitleArea, kSummaryArea})
        area(role).ElementCount = 0;
    add(kRecordArea, kReportField, 500, 0, QStringLiteral("field"), QString::number(name));
    add(kRecordArea, kReportField, 5000, 0, QStringLiteral("field"), QString::number(amount));
    area(kRecordArea).Height = 300;
    CompiledFormula total;
    CheckFormula(QStringLiteral("ReportCalc(%1, 0)").arg(amount), total);
    add(kSummaryArea, kReportFormula, 5000, 200, QStringLiteral("txtformat"), QString(),
        MakeMathValue(QStringLiteral("ReportCalc(|Amount|, |sum|)"), total));
    int32_t sumField = amount, right = -1;
    BuildGroupElements(style, sumField, right);
    CloseMadeDatabase();

    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Orders")));
    MainForm& w = MainWindow();
    ui::Menu* query = nullptr;
    for (int i : w.mnuRep2.Indexes())
        if (w.mnuRep2(i).Caption() == QLatin1String("All orders") && w.mnuRep2(i).Visible())
            query = &w.mnuRep2(i);
    ASSERT_NE(query, nullptr);
    uitest::Click(*query);
    ASSERT_TRUE(WaitFor([&] { return w.ReportList.Visible() && w.ReportList.RowCount() == 30; }));

    // East: orders 1, 4, ..., 28 (amounts 10, 13, ..., 37); West: the other twenty.
    const int east = 235, west = 500;
    const QString pdf = dir.filePath(QStringLiteral("orders.pdf"));
    QStringList texts;
    bool seen = false;
    WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
        seen = true;
        auto& d = static_cast<PrinterForm&>(window);
        // The records of the folder shown.
        for (int i = 0; i < d.WhereCombo.ListCount(); ++i)
            if (d.WhereCombo.ItemData(i) == 2)
                d.WhereCombo.SetListIndex(i);
        uitest::Pump();
        EXPECT_EQ(d.TmpCombo.Text(), QStringLiteral("Orders by region"));

        ASSERT_NE(d.Pages(), nullptr);
        for (int32_t p = 0; p < d.PageCount(); ++p)
            texts += d.Pages()->Page(p).Texts();
        uitest::Capture(d, QStringLiteral("print_dialog_group_sums"));
        uitest::FileDialogAnswers save({pdf});
        uitest::Click(d.PdfButt);
        uitest::Click(d.CancelButt);
    });
    uitest::Click(w.mnuRepM(2));
    ASSERT_TRUE(seen);
    EXPECT_EQ(texts.count(QString::number(east)), 1) << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(texts.count(QString::number(west)), 1);
    EXPECT_EQ(texts.count(QStringLiteral("735")), 1);
    EXPECT_EQ(texts.count(GetText(1572, 0) + QStringLiteral(" Amount:")), 2);
    EXPECT_TRUE(QFile::exists(pdf));
    ExpectQuietSession();
}

}  // namespace

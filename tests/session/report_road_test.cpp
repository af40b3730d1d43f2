// The whole road of a report run on a database made through the engine: a saved query's
// records through a stored style after the file was saved and opened again (group flags,
// value texts and chart), and a grouped list from its records to a PDF file.
#include "session/database_fixture.h"
#include "reports/record_texts.h"

#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/model/element_kinds.h"
#include "engine/model/forms_element.h"
#include "engine/records/math_value.h"
#include "formula/formula_check.h"
#include "formula/function_table.h"
#include "engine/model/rule_sets.h"
#include "platform/draw/recording.h"
#include "reports/chart_data.h"
#include "reports/report_pages.h"
#include "reports/report_pdf.h"
#include "reports/report_run.h"
#include "reports/style_building.h"
#include "session/database_session.h"
#include "support/english_texts.h"
#include "support/log_in.h"
#include "support/pdf_info.h"
#include "support/saved_query.h"
#include "startup/text_table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

class ReportRoadTest : public DatabaseTest {
protected:
    int16_t AddField(const QString& name, bool number)
    {
        int32_t formIndex = 0;
        FormDef& form = Model().Forms[0];
        const int16_t at = form.ElementCount;
        InitFormFields(formIndex, at, kElementText);
        ElementDef& e = Model().Forms[0].Elements[static_cast<size_t>(at)];
        e.Name = name;
        if (number)
            SetPar(e.Params, QStringLiteral("ttype"), QStringLiteral("5"));
        ++Model().Forms[0].ElementCount;
        return static_cast<int16_t>(e.ID);
    }
};

// Where the files of a run are kept to look at.
QString Out(const QString& name)
{
    const QString dir = QStringLiteral(ZYM_TEST_OUTPUT_DIR "/report-pdf-road");
    QDir().mkpath(dir);
    return dir + QLatin1Char('/') + name;
}
// The texts of a recorded page at their places, one a line: "x y text" in twips.
QString TextsAtPlaces(const draw::Recording& rec)
{
    QString out;
    const double twips = 1440.0 / rec.Dpi();
    for (const draw::Primitive* p : rec.OfKind(draw::Prim::Text))
        out += QStringLiteral("%1 %2 %3\n")
                   .arg(std::lround(p->rect.left() * twips))
                   .arg(std::lround(p->rect.top() * twips))
                   .arg(rec.Text(*p));
    return out;
}

TEST_F(ReportRoadTest, ASavedQueryRunsThroughAStoredStyle)
{
    const QString path = NewDatabase();
    const int32_t formID = Model().Forms[0].ID;
    const int32_t name = AddField(QStringLiteral("Customer"), false);
    const int32_t region = AddField(QStringLiteral("Region"), false);
    const int32_t amount = AddField(QStringLiteral("Amount"), true);
    const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Orders"));
    const std::vector<int32_t> ids = AddRecords(folder, formID,
                                                {{{name, "Cy"}, {region, "North"}, {amount, "30"}},
                                                 {{name, "Ann"}, {region, "North"}, {amount, "10"}},
                                                 {{name, "Zed"}, {region, "South"}, {amount, "0"}},
                                                 {{name, "Bob"}, {region, "South"}, {amount, "20"}}});
    RuleCondition positive;
    positive.FieldID = amount;
    positive.Operator = 1;
    positive.Value = QStringLiteral("10");
    const int32_t queryID =
        AddSavedQuery(977, QStringLiteral("Paid orders"), formID, folder, positive, {name}).ID;

    const int32_t style = CreateRS(formID, QStringLiteral("By region"));
    ReportTablesState& rt = ReportTables();
    const auto area = [&](int role) -> ReportArea& {
        return rt.Areas[static_cast<size_t>(
            *FindAreaIndex(rt.Styles[static_cast<size_t>(style)].AreaIDs[static_cast<size_t>(role)]))];
    };
    const auto add = [&](ReportArea& a, int16_t kind,
                         std::initializer_list<std::pair<const char*, QString>> keys) {
        AddElement(a, a.ElementCount);
        ReportElement& e = a.Elements[static_cast<size_t>(a.ElementCount++)];
        e.Kind = kind;
        for (const auto& [k, v] : keys)
            SetPar(e.Pars, QString::fromLatin1(k), v);
    };
    add(area(kRecordArea), kReportField, {{"field", QString::number(name)}});
    add(area(kRecordArea), kReportField, {{"field", QString::number(amount)}});
    add(area(kSummaryArea), kReportChart,
        {{"chart_arg", QString::number(region)}, {"chart_val0", QString::number(amount)}});
    add(area(kTitleArea), kReportField, {{"field", QString::number(name)}});
    QString& pars = rt.Styles[static_cast<size_t>(style)].Pars;
    SetPar(pars, QStringLiteral("group_by"), QString::number(region));
    SetPar(pars, QStringLiteral("sort_on"), QStringLiteral("1"));
    SetPar(pars, QStringLiteral("sort"), QStringLiteral("%1;%2;%3").arg(formID).arg(region).arg(name));
    const int32_t styleID = rt.Styles[static_cast<size_t>(style)].ID;
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(CloseDB());
    ResetDatabaseWorld();
    LoadEnglishTexts();
    SessionCalls().PrepareWorkMode = [](bool) { Globals().NoDatabase = false; };
    ASSERT_TRUE(OpenDatabase(path, true, QString(), QString()));

    const std::optional<int32_t> index = FindRSIndex(styleID);
    ASSERT_TRUE(index.has_value());
    RecordData context;
    CollectReportRecords(QStringLiteral("10 Q %1").arg(queryID), context);
    EXPECT_EQ(ReportRun().ReportRecordCount, 3);
    FilterReportRecords(formID);
    ASSERT_TRUE(LoadCurrentRS(*index));
    FillReportCharts(false);
    const ReportRunState& run = ReportRun().Run;
    ASSERT_EQ(run.RecordCount, 3);
    // North: Ann, Cy; South: Bob.
    EXPECT_EQ(std::vector<int32_t>(run.RecordIDs.begin(), run.RecordIDs.begin() + 3),
              (std::vector<int32_t>{ids[1], ids[0], ids[3]}));
    EXPECT_EQ(run.GroupFlags, (std::vector<int32_t>{2, 4, 6}));
    EXPECT_EQ(TextsOf(0), (std::vector<QString>{"Ann", "10", ""}));
    EXPECT_EQ(TextsOf(2), (std::vector<QString>{"Bob", "20", ""}));
    EXPECT_EQ(run.AreaTexts[kTitleArea], (std::vector<QString>{"Ann", ""}));
    ASSERT_EQ(ChartData().ChartsInRun, 1);
    const ReportChart& chart = ChartData().Charts[0];
    ASSERT_EQ(chart.PointCount(), 3);
    EXPECT_EQ(chart.Points()[1].Argument, QStringLiteral("North"));
    EXPECT_EQ(chart.Points()[1].Values[0], 30);
    EXPECT_EQ(chart.Points()[2].Argument, QStringLiteral("South"));
}

// A database of 200 orders made through the engine: customer, region and amount, in one
// folder; a style of its form that lists them sorted by region and customer, with a title,
// a page header, "page n of m" in the footer and a summary counting the records.
class GroupedListTest : public ReportRoadTest {
protected:
    void SetUp() override
    {
        ReportRoadTest::SetUp();
        ASSERT_TRUE(LoadEnglishTexts());
        ASSERT_TRUE(LoadFunctionTableFrom(QStringLiteral(ZYM_PROGRAM_DIR), QStringLiteral("eng")));
        NewDatabase();
        LogInGroupUser(1, 1, 3);
        formID_ = Model().Forms[0].ID;
        name_ = AddField(QStringLiteral("Customer"), false);
        region_ = AddField(QStringLiteral("Region"), false);
        amount_ = AddField(QStringLiteral("Amount"), true);
        folder_ = AddFolder(kTopRootID, QStringLiteral("Orders"));
        const QStringList regions = {"East", "North", "South", "West"};
        std::vector<FieldValues> rows;
        for (int i = 0; i < 200; ++i)
            rows.push_back({{name_, QStringLiteral("Customer %1").arg(i + 1, 3, 10, QLatin1Char('0'))},
                            {region_, regions[i % 4]},
                            {amount_, QString::number(i * 5)}});
        AddRecords(folder_, formID_, rows);

        style_ = CreateRS(formID_, QStringLiteral("Orders by region"));
        for (const int role : {kRecordArea, kPageHeader, kPageFooter, kTitleArea, kSummaryArea})
            Area(role).ElementCount = 0;
        for (const auto& [k, v] : {std::pair{"group_by", QString::number(region_)},
                                   {"sort_on", QStringLiteral("1")},
                                   {"sort", QStringLiteral("%1;%2;%3").arg(formID_).arg(region_).arg(name_)},
                                   {"margin0", QStringLiteral("1000")},
                                   {"margin2", QStringLiteral("1000")},
                                   {"margin3", QStringLiteral("1000")},
                                   {"width", QStringLiteral("9000")},
                                   {"prn_size", QStringLiteral("9")},
                                   {"prn_orient", QStringLiteral("1")}})
            SetPar(Pars(), QLatin1String(k), v);
        Add(kTitleArea, kReportText, 0, 0, 8000, {{"text", QStringLiteral("Orders by region")}});
        Add(kPageHeader, kReportText, 0, 0, 8000, {{"text", QStringLiteral("Customers and amounts")}});
        Add(kPageFooter, kReportSpecial, 5000, 0, 4000, {{"spec", QStringLiteral("1")}});
        Add(kSummaryArea, kReportText, 0, 100, 4000, {{"text", QStringLiteral("Records in the report:")}});
        Add(kSummaryArea, kReportSpecial, 5000, 100, 3000, {{"spec", QStringLiteral("7")}});
    }

    ReportArea& Area(int role)
    {
        ReportTablesState& rt = ReportTables();
        return rt.Areas[static_cast<size_t>(
            *FindAreaIndex(rt.Styles[static_cast<size_t>(style_)].AreaIDs[static_cast<size_t>(role)]))];
    }
    QString& Pars() { return ReportTables().Styles[static_cast<size_t>(style_)].Pars; }
    ReportElement& Add(int role, int16_t kind, int32_t left, int32_t top, int32_t width,
                       std::initializer_list<std::pair<const char*, QString>> keys,
                       const QString& formula = QString())
    {
        ReportArea& a = Area(role);
        AddElement(a, a.ElementCount);
        ReportElement& e = a.Elements[static_cast<size_t>(a.ElementCount++)];
        e.Kind = kind;
        e.Left = left;
        e.Top = top;
        e.Width = width;
        e.Height = 300;
        SetPar(e.Pars, QStringLiteral("font"), QStringLiteral("False\rFalse\rDejaVu Sans\r10"));
        for (const auto& [k, v] : keys)
            SetPar(e.Pars, QString::fromLatin1(k), v);
        if (!formula.isNull())
            e.Formula = formula;
        return e;
    }

    // The folder's records run through the style on A4 into a PDF file; the run's pages.
    ReportPages RunIntoPdf(const QString& pdf)
    {
        RecordData context;
        CollectReportRecords(QStringLiteral("9 F %1").arg(folder_), context);
        FilterReportRecords(formID_);
        EXPECT_TRUE(LoadCurrentRS(style_));
        FillReportCharts(false);
        EXPECT_EQ(ReportRun().Run.RecordCount, 200);
        const QSizeF a4 = PaperTwips(9, 1);
        {
            draw::Recording scratch;
            PageCanvas measure(&scratch, a4.width(), a4.height(), true);
            RunReport(measure, int32_t(a4.height()));
        }
        ReportPages pages = CurrentReportPages(a4.width(), a4.height());
        EXPECT_TRUE(WriteReportPdf(pages, 0, ReportRun().Run.PageCount - 1, pdf));
        return pages;
    }

    int32_t formID_ = 0, name_ = 0, region_ = 0, amount_ = 0, folder_ = 0, style_ = 0;
};

// The grouped list without a window: laid out into pages with group bands, a title and a
// summary, a page of the file for every page of the run, on the style's paper. Pages 1, 2
// and the last match their golden texts at their places (every text is left aligned in a
// box it fits, so no font moves them) and are turned into PNG to look at.
TEST_F(GroupedListTest, AGroupedListGoesIntoAPdfFilePageByPage)
{
    // The region heads each group, the records list customer and amount.
    SetPar(Pars(), QStringLiteral("group_line0"), QStringLiteral("400"));
    SetPar(Pars(), QStringLiteral("group_line1"), QStringLiteral("800"));
    Add(kRecordArea, kReportField, 0, 0, 4000, {{"field", QString::number(region_)}});
    Add(kRecordArea, kReportField, 500, 450, 4000, {{"field", QString::number(name_)}});
    Add(kRecordArea, kReportField, 5000, 450, 2000, {{"field", QString::number(amount_)}});
    Area(kRecordArea).Height = 800;

    const QString pdf = Out(QStringLiteral("orders.pdf"));
    ReportPages pages = RunIntoPdf(pdf);
    const int32_t pageCount = ReportRun().Run.PageCount;
    ASSERT_GT(pageCount, 3);
    EXPECT_EQ(pages.Title, QStringLiteral("Orders by region"));

    // The layout: the first record of each group carries its region above the group line;
    // page 0 starts below the title; the summary follows the last five records.
    const ReportRunState& run = ReportRun().Run;
    EXPECT_EQ(pageCount, 6);
    EXPECT_EQ(run.RecordHeights[0], 750);
    EXPECT_EQ(run.RecordHeights[1], 350);
    EXPECT_EQ(run.RecordHeights[50], 750);
    EXPECT_EQ(
        std::vector<int32_t>(run.ColumnFirstRecord.begin(), run.ColumnFirstRecord.begin() + run.ColumnCount),
        (std::vector<int32_t>{0, 38, 77, 116, 155, 195}));
    EXPECT_EQ(run.RecordTops[0], 300);
    EXPECT_EQ(run.SummaryTop, 1750);
    for (const int32_t p : {0, 1, pageCount - 1}) {
        const QString actual = TextsAtPlaces(pages.Page(p));
        const QString name = QStringLiteral("grouped_list_page%1.txt").arg(p + 1);
        QFile out(Out(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
        QFile golden(QStringLiteral(ZYM_TESTS_SOURCE_DIR "/reports/golden/") + name);
        EXPECT_TRUE(golden.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(actual, QString::fromUtf8(golden.readAll())) << "actual: " << out.fileName().toStdString();
    }

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const QString info = PdfInfo(pdf);
    EXPECT_EQ(PdfInfoField(info, "Pages").toInt(), pageCount);
    EXPECT_EQ(PdfInfoField(info, "Page size"), QStringLiteral("595 x 842 pts (A4)"));
    EXPECT_EQ(PdfInfoField(info, "Title"), QStringLiteral("Orders by region"));
    // Pages 1, 2 and the last as pictures, for a person to look at.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        for (const int32_t p : {1, 2, pageCount})
            EXPECT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                         QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                         QString::number(p), pdf, Out(QStringLiteral("orders"))}),
                      0);
}

// The group bands built as the style designer builds them, with the sum of the amounts under
// each group, and the report's sum in the summary: each sum is that of its records.
TEST_F(GroupedListTest, GroupAndReportSumsAreThoseOfTheirRecords)
{
    Add(kRecordArea, kReportField, 500, 0, 4000, {{"field", QString::number(name_)}});
    Add(kRecordArea, kReportField, 5000, 0, 2000, {{"field", QString::number(amount_)}});
    Area(kRecordArea).Height = 300;
    CompiledFormula total;
    CheckFormula(QStringLiteral("ReportCalc(%1, 0)").arg(amount_), total);
    Add(kSummaryArea, kReportFormula, 5000, 500, 3000, {},
        MakeMathValue(QStringLiteral("ReportCalc(|Amount|, |sum|)"), total));
    int32_t sumField = amount_, right = -1;
    BuildGroupElements(style_, sumField, right);

    ReportPages pages = RunIntoPdf(Out(QStringLiteral("sums.pdf")));
    QStringList texts;
    for (int32_t p = 0; p < ReportRun().Run.PageCount; ++p)
        texts += pages.Page(p).Texts();
    // Region r holds the orders i = r, r + 4, ..., amount 5 i each.
    for (const auto& [region, sum] :
         {std::pair{"East", 24500}, {"North", 24750}, {"South", 25000}, {"West", 25250}}) {
        EXPECT_EQ(texts.count(QString::fromLatin1(region)), 1) << region;
        EXPECT_EQ(texts.count(QString::number(sum)), 1) << region;
    }
    EXPECT_EQ(texts.count(GetText(1572, 0) + QStringLiteral(" Amount:")), 4);
    EXPECT_EQ(texts.count(QStringLiteral("99500")), 1);
}

}  // namespace

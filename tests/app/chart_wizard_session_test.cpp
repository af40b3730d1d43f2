// A user adds a chart to a report style of the delivered demo database: the report style
// editor from the Design menu, the task list's summary area, the add bar's chart button, the
// wizard's type and data pages; then the chart's data changed through its "data" button. The
// program ends and starts again: the file holds the chart with the wizard's keys and series
// captions. A cancelled wizard adds nothing.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/report_model/report_model.h"
#include "platform/ui/menu.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/reports/area_form.h"
#include "windows/reports/area_panel.h"
#include "windows/grids/chart_setup_form.h"
#include "windows/reports/printer_form.h"
#include "windows/common/list_fillers.h"
#include "actions/record_sources.h"
#include "reports/chart_data.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

class ChartWizardSession : public UserSession {
protected:
    static const ReportStyle* StyleNamed(const QString& name)
    {
        for (int32_t s = 0; s < ReportTables().StyleCount; ++s)
            if (ReportTables().Styles[size_t(s)].Name == name)
                return &ReportTables().Styles[size_t(s)];
        return nullptr;
    }
    static const ReportArea* SummaryOf(const QString& style)
    {
        const ReportStyle* s = StyleNamed(style);
        if (!s)
            return nullptr;
        const std::optional<int32_t> at = FindAreaIndex(s->AreaIDs[kSummaryArea]);
        return at ? &ReportTables().Areas[size_t(*at)] : nullptr;
    }
    static const ReportElement* ChartIn(const ReportArea& area)
    {
        for (int16_t e = 0; e < area.ElementCount; ++e)
            if (area.Elements[size_t(e)].Kind == kReportChart)
                return &area.Elements[size_t(e)];
        return nullptr;
    }
    // The chart of the task list's summary area, as the file holds it.
    static const ReportElement* TaskSummaryChart()
    {
        const ReportArea* summary = SummaryOf(QStringLiteral("Task list"));
        return summary ? ChartIn(*summary) : nullptr;
    }
    static int IndexOfText(ui::ComboBox& combo, const QString& text)
    {
        for (int i = 0; i < combo.ListCount(); ++i)
            if (combo.List(i) == text)
                return i;
        return -1;
    }
    // The task list's summary area made current in the editor.
    static void OpenTaskSummary(AreaForm& f)
    {
        const ReportStyle* style = StyleNamed(QStringLiteral("Task list"));
        ASSERT_TRUE(style);
        uitest::ClickNode(f.TmpList, QStringLiteral("temp") + QString::number(style->ID));
        uitest::Pump();
        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kSummaryArea]), 500, f.OverviewRowH + 200);
        uitest::Pump();
        EXPECT_EQ(f.CurAreaSlot, kSummaryArea);
    }
    // A chart of the type (an option of the wizard's first page) over the hours, added to the
    // current area through the add bar's chart button; added tells that the wizard finished.
    static void AddHoursChart(AreaForm& f, int type, bool& added)
    {
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shown) {
            auto& wz = static_cast<WizardForm&>(shown);
            uitest::Click(wz.Chart.ChartTypeOpt(type));
            uitest::Click(wz.NextButt);
            const int hours = IndexOfText(wz.Chart.ChartValCombo(0), QStringLiteral("Hours"));
            ASSERT_GE(hours, 0);
            uitest::ChooseItem(wz.Chart.ChartValCombo(0), hours);
            uitest::Click(wz.FinButt);
            added = true;
        });
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("chart")));
        uitest::Pump();
    }
    // The records of the shown folder printed through the task list into the PDF file.
    static void PrintTaskList(const QString& pdf)
    {
        WhenShown(QStringLiteral("PrinterForm"), [&](ui::Window& window) {
            auto& d = static_cast<PrinterForm&>(window);
            ASSERT_TRUE(SelectByItemData(d.WhereCombo, kSourceFolderNow));
            const int list = IndexOfText(d.TmpCombo, QStringLiteral("Task list"));
            ASSERT_GE(list, 0);
            uitest::ChooseItem(d.TmpCombo, list);
            uitest::FileDialogAnswers save({pdf});
            uitest::Click(d.PdfButt);
            uitest::Click(d.CancelButt);
        });
        uitest::Click(MainWindow().mnuPrint);
        uitest::Pump();
    }
};

TEST_F(ChartWizardSession, AChartAddedAndItsDataChangedThroughTheWizardAreInTheFile)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    bool added = false, changed = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        OpenTaskSummary(f);
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shown) {
            auto& wz = static_cast<WizardForm&>(shown);
            ASSERT_TRUE(wz.ChartFrame1.Visible());
            uitest::Click(wz.Chart.ChartTypeOpt(1));
            uitest::Capture(wz, QStringLiteral("chart_wizard_session_type"));
            uitest::Click(wz.NextButt);
            ASSERT_TRUE(wz.ChartFrame0.Visible());
            const int hours = IndexOfText(wz.Chart.ChartValCombo(0), QStringLiteral("Hours"));
            ASSERT_GE(hours, 0);
            uitest::ChooseItem(wz.Chart.ChartValCombo(0), hours);
            uitest::Capture(wz, QStringLiteral("chart_wizard_session_data"));
            uitest::Click(wz.FinButt);
            added = true;
        });
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("chart")));
        uitest::Pump();
        ASSERT_TRUE(added);
        ASSERT_GE(f.SelEl, 0);
        EXPECT_EQ(f.CurArea.Elements[size_t(f.SelEl)].Kind, kReportChart);
        uitest::Capture(f, QStringLiteral("chart_wizard_session_area"));

        // The data button opens the data page over the chart's own keys; the second series
        // now counts the records.
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shown) {
            auto& wz = static_cast<WizardForm&>(shown);
            ASSERT_TRUE(wz.ChartFrame0.Visible());
            ui::ComboBox& second = wz.Chart.ChartValCombo(1);
            const int count = IndexOfText(second, GetText(1875, 2));
            ASSERT_GE(count, 0);
            uitest::ChooseItem(second, count);
            uitest::Click(wz.FinButt);
            changed = true;
        });
        uitest::Click(f.Panel->ChartButt(1));
        uitest::Pump();
        EXPECT_TRUE(changed);
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(added);

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportElement* chart = TaskSummaryChart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(GetPar(chart->Pars, QStringLiteral("chart_type")), QStringLiteral("bar"));
    EXPECT_EQ(GetPar(chart->Pars, QStringLiteral("chart_bar_orient")), QStringLiteral("1"));
    EXPECT_NE(GetPar(chart->Pars, QStringLiteral("chart_val0")), QStringLiteral("0"));
    EXPECT_NE(GetPar(chart->Pars, QStringLiteral("chart_val1")), QStringLiteral("0"));
    EXPECT_EQ(GetPar(chart->Formula, QStringLiteral("ser0_text")), QStringLiteral("Hours"));
    EXPECT_EQ(GetPar(chart->Formula, QStringLiteral("type")), QStringLiteral("bar"));
    ExpectQuietSession();
}

TEST_F(ChartWizardSession, ACancelledChartWizardAddsNothing)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    int before = -1, after = -1;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        OpenTaskSummary(f);
        before = f.CurArea.ElementCount;
        WhenShown(QStringLiteral("WizardForm"),
                  [](ui::Window& shown) { uitest::Click(static_cast<WizardForm&>(shown).CancelButt); });
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("chart")));
        uitest::Pump();
        after = f.CurArea.ElementCount;
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    EXPECT_GE(before, 0);
    EXPECT_EQ(after, before);
    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportArea* summary = SummaryOf(QStringLiteral("Task list"));
    ASSERT_TRUE(summary);
    EXPECT_FALSE(ChartIn(*summary));
    ExpectQuietSession();
}

// The type chosen on the wizard's first page is the chart's: a pie stays a pie in the chart's
// own settings dialog and on paper, after the program was started again.
TEST_F(ChartWizardSession, APieChosenInTheWizardIsShownAndPrintedAsAPie)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    bool added = false;
    int shownType = -1;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        OpenTaskSummary(f);
        AddHoursChart(f, 3, added);
        ASSERT_TRUE(added);
        WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
            auto& d = static_cast<ChartSetupForm&>(window);
            shownType = d.cdTypeList->ListIndex();
            uitest::Capture(d, QStringLiteral("chart_wizard_session_pie_settings"));
            uitest::Click(d.CancelButt);
        });
        uitest::Click(f.Panel->ChartButt(0));
        uitest::Pump();
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(added);
    EXPECT_EQ(shownType, 4) << "the pie of the settings dialog's type list";

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportElement* chart = TaskSummaryChart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(GetPar(chart->Formula, QStringLiteral("cd_type")), QStringLiteral("4"));
    EXPECT_EQ(GetPar(chart->Formula, QStringLiteral("cd_ds_name0")), QStringLiteral("Hours"));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Printed through the task list: each slice is labelled with its task and hours.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    const QString pdf = dir.filePath(QStringLiteral("pie.pdf"));
    PrintTaskList(pdf);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("Task \\d+, \\d")))) << words.toStdString();
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (!pdftoppm.isEmpty())
        QProcess::execute(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                     QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                     QStringLiteral("2"), QStringLiteral("-singlefile"), pdf,
                                     QStringLiteral(ZYM_TEST_OUTPUT_DIR "/chart_wizard_session_pie_print")});
    ExpectQuietSession();
}

// A report chart has no records of its own: the report run gives them. Its settings dialog
// draws sample data and says so, instead of blaming a record type the chart never named.
TEST_F(ChartWizardSession, AReportChartsSettingsDialogSaysItsRecordsComeFromTheReportRun)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    bool added = false, shown = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        OpenTaskSummary(f);
        AddHoursChart(f, 0, added);
        ASSERT_TRUE(added);
        WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
            auto& d = static_cast<ChartSetupForm&>(window);
            // An appearance change redraws the preview; the message stays.
            uitest::ChooseItem(*d.cdTypeList, 2);
            uitest::Capture(d, QStringLiteral("chart_wizard_session_report_settings"));
            EXPECT_TRUE(d.cdPic1->Visible());
            EXPECT_EQ(d.cdPicLab->Caption(), GetText(3430, 4));
            EXPECT_FALSE(d.PreviewRecording().Items().empty());
            shown = true;
            uitest::Click(d.OkButt);
        });
        uitest::Click(f.Panel->ChartButt(0));
        uitest::Pump();
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportElement* chart = TaskSummaryChart();
    ASSERT_TRUE(chart);
    EXPECT_EQ(GetParLong(chart->Formula, QStringLiteral("cd_type")), 2);
    ExpectQuietSession();
}

// A pie leaves out the records whose value is 0 or less; a bar chart shows them. What counts
// is the type the chart is drawn as, also after the settings dialog changed the wizard's one.
TEST_F(ChartWizardSession, AChartTypeChangedInTheSettingsDialogDecidesWhichRecordsThePrintShows)
{
    struct Case {
        int wizardType;  // the option on the wizard's first page: 0 bars, 3 pie
        int shownType;   // the entry of the settings dialog's type list: 0 bars, 4 pie
        int32_t points;  // of the forty tasks, one without hours
    };
    const Case cases[] = {{0, 4, 39}, {3, 0, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shownType);
        if (&c != cases) {
            uitest::Click(MainWindow().mnuQuit(3));
            ASSERT_TRUE(Globals().ProgramEnded);
            ResetAll();
        }
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        ASSERT_TRUE(Start(path));
        ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
        ASSERT_TRUE(ShowRecordOf(QStringLiteral("Task 2"), QStringLiteral("Name")));
        ASSERT_TRUE(TypeOver(QStringLiteral("Hours"), QStringLiteral("0")));
        ASSERT_TRUE(ClickRowWith(MainWindow().MainGrid, QStringLiteral("Task 3")));
        uitest::Pump();
        bool added = false, changed = false;
        WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
            auto& f = static_cast<AreaForm&>(w);
            OpenTaskSummary(f);
            AddHoursChart(f, c.wizardType, added);
            WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
                auto& d = static_cast<ChartSetupForm&>(window);
                uitest::ChooseItem(*d.cdTypeList, c.shownType);
                uitest::Click(d.OkButt);
                changed = true;
            });
            uitest::Click(f.Panel->ChartButt(0));
            uitest::Pump();
            uitest::Click(f.mnuExit);
        });
        uitest::Click(MainWindow().mnuDesigner(4));
        ASSERT_TRUE(added);
        ASSERT_TRUE(changed);

        ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Tasks")));
        const ReportElement* chart = TaskSummaryChart();
        ASSERT_TRUE(chart);
        EXPECT_EQ(GetParLong(chart->Formula, QStringLiteral("cd_type")), c.shownType);
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
        QFile::remove(pdf);
        PrintTaskList(pdf);
        EXPECT_TRUE(QFile::exists(pdf));
        const ChartDataState& cd = ChartData();
        ASSERT_EQ(cd.ChartsInRun, 1);
        EXPECT_EQ(cd.Charts[0].PointCount(), c.points);
        ExpectQuietSession();
    }
}

}  // namespace

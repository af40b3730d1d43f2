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
    const ReportArea* summary = SummaryOf(QStringLiteral("Task list"));
    ASSERT_TRUE(summary);
    const ReportElement* chart = ChartIn(*summary);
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

}  // namespace

// The formula editor reached from two more places a user meets it: the properties dialog's
// rule panel, where a condition of a chart's data set gets a formula (mode 4), and the report
// style editor, where a formula element is added (mode 1, with its special functions). Its
// menus are looked at as pictures; after a restart the file holds both formulas.
#include "chart_folders.h"

#include "data/data_hooks.h"
#include "engine/model/rule_sets.h"
#include "engine/records/math_value.h"
#include "engine/report_model/report_model.h"
#include "platform/ui/menu.h"
#include "startup/text_services.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/formula/code_form.h"
#include "windows/grids/chart_setup_form.h"
#include "windows/reports/area_form.h"

#include <QMenu>

namespace {

class FormulaEditorModesSession : public ChartFolderSession {
protected:
    // The next pop-up menu is kept as a picture; the item with the caption is chosen (none: the
    // menu is closed).
    static void PictureOfNextPopup(const QString& name, const QString& caption = QString())
    {
        // Name and caption are captured by value because the chooser runs later, when a click
        // opens the menu and this function has already returned.
        ui::SetPopupChooser([name, caption](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            QMenu* shown = menu.SubMenu();
            shown->adjustSize();
            EXPECT_FALSE(uitest::CaptureTo(shown, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name +
                                                      QStringLiteral(".png"))
                             .isEmpty());
            ui::SetPopupChooser(nullptr);
            if (caption.isEmpty())
                return nullptr;
            // A caption counts only on an item the user could really pick, so a hidden or disabled
            // match is passed over. With no match the test is marked failed, and the null answer
            // closes the menu so that the run can go on.
            for (ui::Menu* item : menu.Items())
                if (item->Caption() == caption && item->Visible() && item->Enabled())
                    return item;
            ADD_FAILURE() << "no item " << caption.toStdString();
            return nullptr;
        });
    }
    // Finds the style by its exact name and returns its summary area, or null when the style or
    // the area is absent. The pointer leads into the report tables themselves, so fetch it again
    // after a restart.
    static const ReportArea* SummaryOf(const QString& style)
    {
        for (int32_t s = 0; s < ReportTables().StyleCount; ++s) {
            const ReportStyle& st = ReportTables().Styles[size_t(s)];
            if (st.Name != style)
                continue;
            // The style's slot holds an area ID, not a position, so it has to be looked up before
            // the Areas table can be indexed.
            const std::optional<int32_t> at = FindAreaIndex(st.AreaIDs[kSummaryArea]);
            return at ? &ReportTables().Areas[size_t(*at)] : nullptr;
        }
        return nullptr;
    }
};

TEST_F(FormulaEditorModesSession, AConditionOfAChartsDataGetsAFormulaFromTheRulePanel)
{
    const QString path = CreateDatabase();
    const FormDef& form = Model().Forms[0];
    const int32_t who = form.Elements[0].ID;
    const int32_t amount = AddTextField(QStringLiteral("Amount"), 2);
    const int32_t sales = AddFolder(kTopRootID, QStringLiteral("Sales"));
    AddRecords(sales, form.ID,
               {{{who, QStringLiteral("Ann")}, {amount, QStringLiteral("120")}},
                {{who, QStringLiteral("Bob")}, {amount, QStringLiteral("80")}}});
    const int32_t chart = AddFolder(kTopRootID, QStringLiteral("Chart"));
    // The chart gets one data set, whose keys all end in 0. No cd_ds_filter0 is given here, so a
    // filter found after the restart must come from the dialog.
    SetChart(chart, Keys({{"cd_ds_n", "1"},
                          {"cd_ds_form0", QString::number(form.ID)},
                          {"cd_ds_src0", QStringLiteral("9 F %1").arg(sales)},
                          {"cd_ds_arg0", QString::number(who)},
                          {"cd_ds_val0", QString::number(amount)},
                          {"cd_ds_name0", "Amount"}}));
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path) && ClickFolder(QStringLiteral("Chart")));
    // The condition the new formula rule gets on its page: the formula is at least 100.
    DataCalls().EditRule = [](const RuleCondition& c, int32_t, int16_t&, bool& ok) {
        ok = true;
        RuleCondition out = c;
        out.Operator = 3;
        out.Value = QStringLiteral("0100");
        return out;
    };
    // Expectations inside a window handler that never runs would pass unnoticed, so these flags
    // record that both windows really came up.
    bool editor = false, rules = false;
    // Each handler is set before the click that opens its window, and the inner ones are set from
    // inside the outer ones. Capturing by reference works because the locals outlive the click on
    // the main menu below.
    WhenShown(QStringLiteral("cdForm"), [&](ui::Window& window) {
        auto& d = static_cast<ChartSetupForm&>(window);
        uitest::Click(*d.cdButt[0]);
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& page) {
            auto& f = static_cast<OptionsForm&>(page);
            rules = true;
            WhenShown(QStringLiteral("CodeForm"), [&](ui::Window& w) {
                auto& c = static_cast<CodeForm&>(w);
                editor = true;
                EXPECT_EQ(c.EditMode(), 4);
                EXPECT_FALSE(c.OkButt.Visible());
                EXPECT_FALSE(c.SpecButt.Visible());
                // The text is built in steps: choosing Amount inserts [Amount], the function menu
                // is closed without a choice and adds nothing, and typing *2 makes it [Amount]*2.
                PictureOfNextPopup(QStringLiteral("code_form_field_menu"), QStringLiteral("Amount"));
                uitest::Click(c.EButt);
                uitest::Pump();
                PictureOfNextPopup(QStringLiteral("code_form_function_menu"));
                uitest::Click(c.F0Butt);
                uitest::Pump();
                uitest::Type(c.CodeText, QStringLiteral("*2"));
                uitest::Capture(c, QStringLiteral("code_form_mode4_session"));
                uitest::Click(c.RealOkButt);
            });
            f.Rules.ruleButt1.Click();
            f.Rules.ruleButt1.ChooseItem(2);
            // Both halves are needed: before the editor opens its window is not visible either, so
            // visibility alone could end the wait too early.
            EXPECT_TRUE(WaitFor([&] { return editor && !TheCodeForm().Visible(); }));
            uitest::Pump();
            uitest::Capture(f, QStringLiteral("code_form_mode4_rules"));
            uitest::Click(f.OkButt);
        });
        uitest::Click(*d.cdButt[5]);
        uitest::Click(d.OkButt);
    });
    uitest::Click(MainWindow().mnuRootAct(3));
    // No pump stands between the click and these checks, so the whole chain of dialogs must be
    // finished when the click returns.
    ASSERT_TRUE(rules);
    ASSERT_TRUE(editor);

    ASSERT_TRUE(QuitAndStartAgain(path));
    RootData root;
    LoadRootEl(chart, root, 0, true);
    RuleSet filter = ConditionsFromString(GetPar(root.Params, QStringLiteral("cd_ds_filter0")), false);
    bool found = false;
    // Neither the number nor the order of the conditions is assumed. The found flag keeps an empty
    // filter from passing.
    for (int32_t i = 0; i < filter.Count; ++i) {
        const RuleCondition& c = ConditionAt(filter, i);
        if (c.FieldID == kCondFormulaField) {
            found = true;
            // The condition keeps its formula encoded as text, so it is decoded first and the
            // source is taken from the result.
            EXPECT_EQ(GetMathSourceText(DecodeText(c.FieldText)), QStringLiteral("[Amount]*2"));
        }
    }
    EXPECT_TRUE(found) << GetPar(root.Params, QStringLiteral("cd_ds_filter0")).toStdString();
}

TEST_F(FormulaEditorModesSession, AFormulaElementOfAReportStyleIsWrittenInTheEditor)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    // Declared outside the handler because the count is compared again after the restart.
    int before = 0;
    bool editor = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& f = static_cast<AreaForm&>(w);
        int32_t styleID = 0;
        // The tree's node is keyed by the style's ID, so the name is turned into an ID first; 0
        // stands for not found.
        for (int32_t s = 0; s < ReportTables().StyleCount; ++s)
            if (ReportTables().Styles[size_t(s)].Name == QLatin1String("Task list"))
                styleID = ReportTables().Styles[size_t(s)].ID;
        // An ASSERT in here leaves only the handler, not the test. The editor flag then stays
        // false and stops the test before the restart.
        ASSERT_NE(styleID, 0);
        uitest::ClickNode(f.TmpList, QStringLiteral("temp") + QString::number(styleID));
        uitest::Pump();
        uitest::ClickAt(f.ViewPicB(f.AreaOrder[kSummaryArea]), 500, f.OverviewRowH + 200);
        uitest::Pump();
        // The click must have made the summary area current, otherwise the count and the new
        // element would belong to another area.
        ASSERT_EQ(f.CurAreaSlot, kSummaryArea);
        before = f.CurArea.ElementCount;
        WhenShown(QStringLiteral("CodeForm"), [&](ui::Window& window) {
            auto& c = static_cast<CodeForm&>(window);
            editor = true;
            EXPECT_EQ(c.EditMode(), 1);
            EXPECT_TRUE(c.SpecButt.Visible());
            EXPECT_FALSE(c.OkButt.Visible());
            PictureOfNextPopup(QStringLiteral("code_form_special_menu"));
            uitest::Click(c.SpecButt);
            uitest::Pump();
            uitest::Type(c.CodeText, QStringLiteral("2+3"));
            uitest::Capture(c, QStringLiteral("code_form_mode1_session"));
            uitest::Click(c.RealOkButt);
        });
        uitest::Click(*f.AddElBar0.Button(QStringLiteral("formula")));
        uitest::Pump();
        EXPECT_EQ(f.CurArea.ElementCount, before + 1);
        uitest::Click(f.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    ASSERT_TRUE(editor);

    ASSERT_TRUE(QuitAndStartAgain(path));
    const ReportArea* summary = SummaryOf(QStringLiteral("Task list"));
    ASSERT_TRUE(summary);
    ASSERT_EQ(summary->ElementCount, before + 1);
    // The new element is expected at the end of the area. The count check above also ensures that
    // there is a last element to index.
    const ReportElement& added = summary->Elements[size_t(summary->ElementCount - 1)];
    EXPECT_EQ(added.Kind, kReportFormula);
    EXPECT_EQ(GetMathSourceText(added.Formula), QStringLiteral("2+3"));
}

}  // namespace

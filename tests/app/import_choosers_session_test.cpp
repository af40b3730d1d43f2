// A user brings a timer and a report style of the delivered example into the demo through
// File > Import: each is picked in the chooser of its kind, and both are there after the
// program was quit and started again.
#include "user_session.h"

#include "import_source_step.h"

#include "actions/script_text.h"
#include "data/record_module.h"
#include "engine/database/database_builder.h"
#include "engine/report_model/report_model.h"
#include "startup/text_table.h"
#include "support/action_text.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/mainwin/main_form.h"

namespace {

class ImportChoosersSession : public UserSession {
protected:
    // The chooser: what it lists noted, the first row that ends with the text chosen; next runs
    // before its OK, to meet the window that comes after it.
    void PickRow(const QString& text, QStringList& listed, std::function<void()> next = {})
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text, &listed, next](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            int row = -1;
            for (int p = 0; p < chooser.lv2.PositionCount(); ++p) {
                listed << uitest::CellText(chooser.lv2, p, 3);
                if (row < 0 && listed.back().endsWith(text))
                    row = p;
            }
            uitest::Capture(chooser, QStringLiteral("chooser_") + text.simplified().replace(' ', '_'));
            ASSERT_GE(row, 0) << text.toStdString();
            uitest::ClickCell(chooser.lv2, row, 3);
            if (next)
                next();
            uitest::Click(chooser.OkButt);
        });
    }
    // File > Import with the source chosen in its file dialog, then the steps on the wizard's
    // page, then Finish. True once the wizard is gone.
    bool ImportThroughTheWizard(const QString& source, const std::function<void(ImportPage&)>& steps)
    {
        bool done = false;
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& window) {
            auto& w = static_cast<WizardForm&>(window);
            ImportPage& page = w.Import;
            ASSERT_TRUE(ChooseImportSource(page, source, answers)) << page.ImportDBText.Text().toStdString();
            steps(page);
            done = true;
            uitest::Click(w.FinButt);
        });
        uitest::Click((*MainWindow().mnuIm2)(0));
        return WaitFor([&] { return done && !ui::Default<WizardForm>().Visible(); });
    }
};

TEST_F(ImportChoosersSession, ATimerAndAReportStyleComeOverPickedInTheirChoosers)
{
    const QString source = CopyDelivered(QStringLiteral("example.zym"));
    const QString target = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(target));
    const int16_t timers = Model().TimerCount;
    const int32_t styles = ReportTables().StyleCount;
    QStringList timerRows, styleRows;
    // Whatever of the same ID the demo holds stays; the example's comes as a new one.
    QTimer sameID;
    QObject::connect(&sameID, &QTimer::timeout, [] {
        for (ui::Window* f : ui::Forms())
            if (auto* input = dynamic_cast<InputForm*>(f); input && input->Visible()) {
                uitest::Click(input->TValOpt0);
                uitest::Click(input->OkButt);
            }
    });
    sameID.start(20);
    ASSERT_TRUE(ImportThroughTheWizard(source, [&](ImportPage& page) {
        PickRow(QStringLiteral("Weekly call"), timerRows);
        uitest::Click(page.ImportButt(5));
        PickRow(QStringLiteral(" cards"), styleRows);
        uitest::Click(page.ImportButt(4));
    }));
    EXPECT_TRUE(timerRows.contains(QStringLiteral("Weekly call"))) << timerRows.join('|').toStdString();
    EXPECT_FALSE(styleRows.isEmpty());
    ASSERT_EQ(Model().TimerCount, timers + 1);

    ASSERT_TRUE(QuitAndStartAgain(target));
    ASSERT_EQ(Model().TimerCount, timers + 1);
    EXPECT_EQ(Model().Timers[static_cast<size_t>(timers)].Title, QStringLiteral("Weekly call"));
    ASSERT_EQ(ReportTables().StyleCount, styles + 1);
}

// A stored script of another database comes over through the list of other things to import:
// the source's scripts are offered in their chooser.
TEST_F(ImportChoosersSession, AStoredScriptComesOverPickedInTheScriptChooser)
{
    const QString source = CreateDatabase(QStringLiteral("scripts.zym"));
    AddUserFunction();
    UserFunction& made = Model().UserFunctions[static_cast<size_t>(Model().UserFunctionCount - 1)];
    made.Name = QStringLiteral("Greet the members");
    const ScriptLines lines = {{kLineAction, Act("show", {QStringLiteral("Hello")}), QString()}};
    made.Script = Act("script", {BuildScriptText(1, lines)});
    const QString script = made.Script;
    CloseMadeDatabase();
    const QString target = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(target));
    const int32_t before = Model().UserFunctionCount;
    QStringList kinds, scripts;
    ASSERT_TRUE(ImportThroughTheWizard(source, [&](ImportPage& page) {
        PickRow(GetText(1826, 1), kinds, [&] { PickRow(QStringLiteral("Greet the members"), scripts); });
        uitest::Click(page.ImportButt(8));
    }));
    EXPECT_TRUE(scripts.contains(QStringLiteral("Greet the members"))) << scripts.join('|').toStdString();
    ASSERT_EQ(Model().UserFunctionCount, before + 1);

    ASSERT_TRUE(QuitAndStartAgain(target));
    ASSERT_EQ(Model().UserFunctionCount, before + 1);
    const UserFunction& came = Model().UserFunctions[static_cast<size_t>(before)];
    EXPECT_EQ(came.Name, QStringLiteral("Greet the members"));
    EXPECT_EQ(came.Script, script);
}

}  // namespace

// A script with a breakpoint stops in the script editor's debug mode: its lines shown with the
// stopped line marked, the variables listed, and the run stepped by the debug buttons.
#include "actions/action_fixture.h"
#include "formula/formula_test_host.h"
#include "windows/scripts/script_form.h"
#include "data/output_template.h"
#include "platform/uitest/ui_driver.h"

#include "support/qt_printers.h"

namespace {

class DebugStop : public ActionTest {
protected:
    void SetUp() override
    {
        ActionTest::SetUp();
        TestHost().FillTemplate = FillTemplateForCurrentRecord;
        ActionCalls().WaitDebugCommand = WaitScriptDebugCommand;
    }
};

TEST_F(DebugStop, StepsThroughAScriptByItsButtons)
{
    SetPar(Model().DatabaseNow.Params, "script_debug_mode", "1");
    const ScriptLines lines = {
        {kLineAction, ActStr("t_var", {"count", "5"}),
         "\x07\x06"
         "break\x07"
         "1\x07"},
        {kLineAction, ActStr("t_mark", {"second [$count]"}), ""},
        {kLineAction, ActStr("t_mark", {"third"}), ""},
    };
    QStringList shownLines, shownVars;
    int current = -1;
    QColor stoppedBack, otherBack;
    // At the breakpoint: Next line; at the second line: look, then Skip line; then Continue.
    std::vector<ui::CommandButton*> presses;
    ScriptForm& form = ui::Default<ScriptForm>();
    presses = {&form.Debug2, &form.Debug3, &form.Debug1};
    size_t step = 0;
    bool linesMenusEnabled = true;
    std::function<void()> press = [&] {
        if (!form.Visible()) {
            uitest::Later(press, 10);
            return;
        }
        if (step == 1) {
            for (int i = 0; i < form.sLineList.Rows(); ++i)
                shownLines << form.sLineList.RowText(i);
            for (int i = 0; i < form.DebugVarsList.ListCount(); ++i)
                shownVars << form.DebugVarsList.List(i);
            current = form.sLineNow();
            stoppedBack = form.sLineList.Row(current).Back;
            linesMenusEnabled = form.mnuEditM.Enabled() || form.mnuAdd.Enabled();
            otherBack = form.sLineList.Row(0).Back;
            uitest::Capture(form, "script_debug_stop");
        }
        uitest::Click(*presses[step++]);
        if (step < presses.size())
            uitest::Later(press, 10);
    };
    uitest::Later(press, 10);
    Run(ActStr("script", {BuildScriptText(3, lines)}));
    EXPECT_EQ(step, 3u);
    EXPECT_EQ(marks_, QStringList{"third"});  // the second line was skipped
    ASSERT_EQ(shownLines.size(), 3);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(stoppedBack, QColor(255, 150, 150));
    EXPECT_EQ(otherBack, QColor(Qt::white));
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(shownLines[1].contains("Mark")) << shownLines[1].toStdString();
    EXPECT_EQ(shownVars, QStringList{"[$count] = 5"});
    EXPECT_FALSE(linesMenusEnabled);  // a stopped run's lines are not edited
}

}  // namespace

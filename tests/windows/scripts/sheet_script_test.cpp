// A sheet's script button in its properties dialog opens the script editor: quitting without
// saving gives the script back as it was, and saving a go-to without its label is refused
// with the window left open; a saved script is the sheet's once the dialog is confirmed.
#include "windows/scripts/script_form.h"

#include "common/action_string.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "scripts/script_lines.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"

#include "platform/ui/ui_core.h"
#include "platform/uitest/ui_driver.h"
#include "support/kept_messages.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

constexpr int kCtrl = 2;

QString ScriptOf(const ScriptLines& lines)
{
    ActionCall c;
    c.Code = "script";
    c.Params[0] = BuildScriptText(static_cast<int32_t>(lines.size()), lines);
    return BuildActionStr(c);
}

class SheetScriptTest : public KeptMessagesTest {
protected:
    void SetUp() override
    {
        KeptMessagesTest::SetUp();
        ModelState& m = Model();
        m.DatabaseNow.FormCount = 1;
        FormDef& form = m.Forms[0];
        form.ID = 7;
        form.SheetCount = 2;
        form.Sheets.resize(2);
        form.Sheets[0].Name = "Sheet A";
        form.Sheets[1].Name = "Sheet B";
        SetPar(form.Params, "sheet_script1", stored);
    }
    // In the dialog: the script button, then keys in the editor, then OK or Cancel of the
    // dialog; what the editor showed on the way.
    void OnDialog(std::vector<std::pair<int, int>> keys, bool ok)
    {
        uitest::Later([this, keys, ok] {
            const auto& shown = ShownOptionsForms();
            ASSERT_FALSE(shown.empty());
            OptionsForm& f = *shown.back();
            uitest::Later([this, keys] {
                ScriptForm& editor = ui::Default<ScriptForm>();
                ASSERT_TRUE(editor.Visible());
                linesShown = static_cast<int>(editor.Lines().size());
                for (const auto& [key, shift] : keys)
                    uitest::PressKey(editor.sLineList, key, shift);
                stillOpen = editor.Visible();
                if (editor.Visible())
                    uitest::PressKey(editor.sLineList, 115, kCtrl);
            });
            uitest::Click(f.Pages().SheetPropButt1);
            uitest::Click(ok ? f.OkButt : f.CancelButt);
        });
    }
    const QString stored = ScriptOf({{kLineComment, "kept", ""}, {kLineGoTo, "nowhere", ""}});
    int linesShown = -1;
    bool stillOpen = false;
};

TEST_F(SheetScriptTest, QuittingTheEditorGivesTheScriptBackAsItWas)
{
    OnDialog({{46, 0}, {115, kCtrl}}, true);  // the go-to deleted, then Ctrl+F4
    EXPECT_TRUE(EditSheetProperties(0, 1));
    EXPECT_EQ(linesShown, 2);
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(GetPar(Model().Forms[0].Params, "sheet_script1"), stored);
}

TEST_F(SheetScriptTest, SavingAGoToWithoutItsLabelKeepsTheEditorOpen)
{
    OnDialog({{'S', kCtrl}}, true);
    EXPECT_TRUE(EditSheetProperties(0, 1));
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains("nowhere")) << messages_[0].toStdString();
    EXPECT_EQ(GetPar(Model().Forms[0].Params, "sheet_script1"), stored);
}

TEST_F(SheetScriptTest, ASavedScriptIsTheSheetsOnceTheDialogIsConfirmed)
{
    OnDialog({{46, 0}, {'S', kCtrl}}, true);
    EXPECT_TRUE(EditSheetProperties(0, 1));
    EXPECT_FALSE(stillOpen);
    ScriptLines lines;
    ASSERT_TRUE(
        ParseScriptText(ParseActionStr(GetPar(Model().Forms[0].Params, "sheet_script1")).Params[0], lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ActionText, "kept");
}

}  // namespace

// A user writes the text of a form's HTML element in the text-formula editor, opened from the
// element's text button in the form designer: a field from the field menu, a global variable
// from its submenu, a formula through the math button and a value format through the format
// button; the element's box then holds exactly that text.
#include "user_session.h"

#include "data/script_variables.h"
#include "engine/database/database_defaults.h"
#include "engine/model/element_kinds.h"
#include "platform/uitest/ui_driver.h"
#include "windows/designer/designer_form.h"
#include "windows/designer/selection.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/formula/formula_launchers.h"
#include "windows/exchange/text_out_form.h"
#include "windows/formula/code_form.h"
#include "windows/formula/tf_form.h"
#include "windows/mainwin/main_form.h"

namespace {

class TextFormulaSession : public UserSession {
protected:
    void TearDown() override
    {
        ui::SetPopupChooser(nullptr);
        ResetFormulaEditorWindowHooks();
        UserSession::TearDown();
    }
    QString MakeFixture()
    {
        const QString path = CreateDatabase(QStringLiteral("page.zym"));
        FormDef& form = Model().Forms[0];
        field = form.Elements[0].Name;
        int32_t first = 0;
        const int16_t e = form.ElementCount;
        InitFormFields(first, e, kElementHtml);
        form.Elements[static_cast<size_t>(e)].Name = QStringLiteral("Page");
        form.Elements[static_cast<size_t>(e)].Top = 3000;
        ++form.ElementCount;
        AddGlobalVarName(QStringLiteral("total"));
        CloseMadeDatabase();
        return path;
    }
    // The next pop-up menu picks the item of that caption, in a submenu when given.
    static void PickFromMenu(const QString& sub, const QString& caption)
    {
        ui::SetPopupChooser([sub, caption](ui::Menu& menu, const QPoint&) -> ui::Menu* {
            for (ui::Menu* m : menu.Items()) {
                if (!sub.isEmpty() && m->Caption() == sub) {
                    for (ui::Menu* item : m->Items())
                        if (item->Caption() == caption && item->Visible())
                            return item;
                }
                if (sub.isEmpty() && m->Caption() == caption && m->Visible())
                    return m;
            }
            ADD_FAILURE() << "no menu item " << caption.toStdString();
            return nullptr;
        });
    }
    QString field;
};

TEST_F(TextFormulaSession, TheHtmlElementsTextIsWrittenInTheEditorFromItsButton)
{
    const QString path = MakeFixture();
    ASSERT_TRUE(Start(path));
    // The formula editor answers as a user who typed f(1)*2 and pressed OK would leave it.
    FormulaEditorWindowCalls().Run = [](const FormulaEditorRequest& r) -> std::optional<QString> {
        EXPECT_EQ(r.Mode, 5);
        return QStringLiteral("f(1)*2");
    };
    FormulaEditorWindowCalls().InternalText = [] { return QStringLiteral("f(1)*2"); };
    bool editorSeen = false;
    QString boxText;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& w = static_cast<DesignerForm&>(window);
        SelectElementControl(kElementHtml, 0);
        uitest::Pump();
        uitest::ChooseItem(w.HTMLCombo(0), 0);
        WhenShown(QStringLiteral("TFForm"), [&](ui::Window& tw) {
            auto& t = static_cast<TFForm&>(tw);
            editorSeen = true;
            uitest::Type(t.CodeText, QStringLiteral("Hello "));
            PickFromMenu(QString(), field);
            uitest::Click(t.InsFieldButt);
            ui::SetPopupChooser(nullptr);
            uitest::Type(t.CodeText, QStringLiteral(", "));
            PickFromMenu(GetText(2270, 2), QStringLiteral("total"));
            uitest::Click(t.InsVarButt);
            ui::SetPopupChooser(nullptr);
            uitest::Type(t.CodeText, QStringLiteral(" "));
            uitest::Click(t.InsMathButt);
            // The format of the formula placeholder, the caret right after it.
            WhenShown(QStringLiteral("OptionsForm"), [](ui::Window& ow) {
                auto& o = static_cast<OptionsForm&>(ow);
                o.Pages().FormatText.SetText(QStringLiteral("n2"));
                uitest::Click(o.OkButt);
            });
            uitest::Click(t.FormatButt);
            uitest::Capture(t, QStringLiteral("tf_session_editor"));
            uitest::Click(t.OkButt);
        });
        uitest::Click(w.HTMLButt(0));
        boxText = w.HTMLText(0).Text();
        uitest::Click(w.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(editorSeen);
    EXPECT_EQ(boxText, QStringLiteral("Hello [") + field + QStringLiteral("], [$total] [%f(1)*2^n2]"));
}

// In Design > Text outputs > HTML output of the demo database, a formula is written through
// the math button, its variables menu looked at on the way; the field menu of the template's
// record type still inserts a field afterwards.
TEST_F(TextFormulaSession, TheTemplatesFieldMenuStillInsertsAfterAFormulaWithItsVariablesMenu)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    bool shown = false, formulaSeen = false;
    QString area;
    WhenShown(QStringLiteral("TextOutForm"), [&](ui::Window& win) {
        shown = true;
        auto& f = static_cast<TextOutForm&>(win);
        ASSERT_NE(f.CurrentTemplate(), nullptr);
        uitest::ClickNode(f.ArList, QStringLiteral("area1"));
        f.ArEditText.SetText(QString());
        WhenShown(QStringLiteral("CodeForm"), [&](ui::Window& cw) {
            auto& c = static_cast<CodeForm&>(cw);
            formulaSeen = true;
            {
                // The variables menu is opened and left without a choice.
                uitest::PopupAnswers popup({{QString(), 0}});
                uitest::Click(c.VButt);
                uitest::Pump();
            }
            c.CodeText.SetText(QString());
            uitest::Type(c.CodeText, QStringLiteral("1+2"));
            uitest::Click(c.RealOkButt);
        });
        uitest::Click(f.InsMathButt);
        uitest::Pump();
        f.ArEditText.SetSelStart(0);
        {
            uitest::PopupAnswers popup({{QStringLiteral("mnuInsField2"), 0}});
            uitest::Click(f.InsFieldButt);
            uitest::Pump();
        }
        area = f.ArEditText.Text();
        uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuDesigner2(1));
    uitest::Pump();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(formulaSeen);
    EXPECT_TRUE(area.startsWith(u'[') && !area.startsWith(QLatin1String("[%"))) << area.toStdString();
    EXPECT_TRUE(area.contains(QLatin1String("[%1+2]"))) << area.toStdString();
}

}  // namespace

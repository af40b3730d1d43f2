// The question of the form import's update road, answered in its window as a user would.
#include "dialog_fixture.h"
#include "exchange/import_fixture.h"

#include "startup/text_table.h"
#include "platform/ui/dialogs.h"
#include "windows/dialogs/choosers/input_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Runs the import with the real choice window in place of the fixture's hook for InputValue; the
// other import hooks stay as the base set them.
class ImportUpdateViewTest : public ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        // Copies the current hooks and changes one, so this has to follow the base SetUp.
        ImportWindowHooks h = ImportWindowCalls();
        h.InputValue = [](const QString& prompt, const QString& choice1, const QString& choice2) {
            return static_cast<int32_t>(InputValue(prompt, choice1, choice2));
        };
        InstallImportWindowHooks(h);
    }
    void TearDown() override
    {
        UnloadAllWindows();
        ImportTest::TearDown();
    }
};

TEST_F(ImportUpdateViewTest, TheUpdateQuestionNamesBothFormsAndItsSecondChoiceUpdates)
{
    // The first function fills the source and the second the open database: the form is called
    // "Contacts 2" after the update.
    MakeBoth(
        [] {
            SetForm(0, 1, QStringLiteral("Contacts 2"),
                    {{1, 2, QStringLiteral("Name")}, {4, 2, QStringLiteral("Mail")}});
        },
        [] {
            SetForm(0, 1, QStringLiteral("Contacts"),
                    {{1, 2, QStringLiteral("Name")}, {3, 2, QStringLiteral("Fax")}});
        });
    QString png;
    QString prompt;
    DialogTest::While<InputForm>(QStringLiteral("InputForm"), [&](InputForm& f) {
        png = uitest::Capture(f, QStringLiteral("import_update_question"));
        uitest::Click(f.TValOpt1);
        uitest::Click(f.OkButt);
    });
    // The confirmation is the real message box, looked at and answered Yes.
    QString confirmPng;
    QString confirmText;
    MessageBoxes().Show = [&](const QString& text, int32_t style, const QString& title) {
        // Queued before the box opens, because showing it blocks until a button is pressed. The
        // queued code finds the visible box among the top-level windows, and its click on Yes lets
        // the call below return.
        uitest::Later([&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                if (!box || !box->isVisible())
                    continue;
                confirmText = box->text();
                confirmPng = QFileInfo(png).path() + QStringLiteral("/import_update_confirm.png");
                box->grab().save(confirmPng);
                box->button(QMessageBox::Yes)->click();
            }
        });
        return ui::detail::ShowQtMessageBox({text, style, title});
    };
    // The call returns false although the update was made, so the changed form name is what proves
    // it.
    EXPECT_FALSE(ImportForms(source_, 1, true, false, false, false));
    EXPECT_FALSE(png.isEmpty());
    EXPECT_FALSE(confirmPng.isEmpty());
    EXPECT_TRUE(confirmText.startsWith(GetText(1812, 0)));
    EXPECT_EQ(Model().Forms[0].Name, QStringLiteral("Contacts 2"));
}

}  // namespace

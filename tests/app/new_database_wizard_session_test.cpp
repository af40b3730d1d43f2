// A user makes a new database with the wizard from File: its first record type from the Book
// template with a field added, renamed, moved up and another deleted, saved where the user
// chose; and an empty one. Each is open afterwards and holds the same after the next start.
#include "user_session.h"

#include "common/number_text_helpers.h"
#include "startup/text_table.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/mainwin/main_form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Drives the new-database wizard through its own windows and checks which database is open
// afterwards. Each test copies the example database, starts the program on the copy, and registers
// a handler for WizardForm before it clicks the menu item, because the handler runs while that
// click is being worked off. The handler answers the nested choosers, prompts and file dialogs in
// the order the wizard raises them. Results are read from Model() first in the running program and
// again after a restart, so that both the open state and the file are covered.
class NewDatabaseWizardSession : public UserSession {
protected:
    QString CopyExample()
    {
        const QString path = dir.filePath(QStringLiteral("example.zym"));
        // QFile::copy refuses to overwrite, so a copy that is already there has to go first. The
        // result is ignored because normally there is nothing to remove.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), path));
        // QFile::copy carries over the permissions of the source, so a write-protected example
        // would give a database the program could not change.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // The field chooser answered with the row that shows the text.
    static void AnswerChooser(const QString& text)
    {
        // The text is captured by value because the handler runs later, at the click that opens
        // the chooser, when the caller's temporary string no longer exists.
        WhenShown(QStringLiteral("SelectFieldForm"), [text](ui::Window& window) {
            auto& f = static_cast<SelectFieldForm&>(window);
            bool found = false;
            for (int p = 0; p < f.lv2.PositionCount() && !found; ++p)
                if (uitest::CellText(f.lv2, p, 3) == text) {
                    // The loop counts positions as shown, while SelectRow wants a row index, so
                    // IndexAt translates between them.
                    f.lv2.SelectRow(f.lv2.IndexAt(p));
                    found = true;
                }
            // An EXPECT lets the handler go on to OK, so a missing row is reported without leaving
            // the chooser open.
            EXPECT_TRUE(found) << text.toStdString();
            uitest::Capture(f, QStringLiteral("wizard_new_database_field_type"));
            uitest::Click(f.OkButt);
        });
    }
    // Keeps the order in which the tree lists its nodes, so comparing the result with a list
    // checks moves as well as names.
    static QStringList Nodes(ui::TreeView& tree)
    {
        QStringList names;
        for (ui::TreeNode* n : tree.Nodes())
            names << n->Text();
        return names;
    }
    static ui::TreeNode* NodeNamed(ui::TreeView& tree, const QString& text)
    {
        for (ui::TreeNode* n : tree.Nodes())
            if (n->Text() == text)
                return n;
        return nullptr;
    }
    // Elements of kind 1 and 8 are left out, which makes the result comparable with the field
    // names shown in the wizard.
    static QStringList FieldNames(const FormDef& form)
    {
        QStringList names;
        for (int16_t e = 0; e < form.ElementCount; ++e) {
            const ElementDef& el = form.Elements[static_cast<size_t>(e)];
            if (el.Kind != 1 && el.Kind != 8)
                names << el.Name;
        }
        return names;
    }
};

TEST_F(NewDatabaseWizardSession, ABookDatabaseWithItsFieldsEditedOpensAndStays)
{
    const QString example = CopyExample();
    const QString path = dir.filePath(QStringLiteral("books.zym"));
    ASSERT_TRUE(Start(example));
    uitest::FileDialogAnswers files({path});
    // An ASSERT that fails inside the handler leaves only the lambda, not the test. The flag then
    // stays false and the check after the menu click stops the test.
    bool finished = false;
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
        auto& w = static_cast<WizardForm&>(page);
        NewDatabasePage& d = w.NewDatabase;
        EXPECT_TRUE(w.UseWizFrame.Visible());
        EXPECT_TRUE(w.UseWizOpt1.Value());
        EXPECT_TRUE(d.NewDBLab1.Caption().endsWith(QLatin1String(".zym")));
        uitest::Capture(w, QStringLiteral("wizard_new_database_start"));
        uitest::Click(w.NextButt);
        ASSERT_TRUE(d.NewDBFrame0.Visible());
        // The next step picks index 2, the last of three entries counted from 0, so the count must
        // hold before it.
        ASSERT_EQ(d.NewDBDTCombo.ListCount(), 3);
        uitest::ChooseItem(d.NewDBDTCombo, 2);
        EXPECT_EQ(d.NewDBDTCombo.Text(), "Book");
        EXPECT_TRUE(d.NewDBLab3.Caption().startsWith(QLatin1String("Name, Author, Genre, Summary, Cover")));
        // A record type of one's own has one field; back to the template brings its fields.
        uitest::Click(d.NewDBCheck0);
        EXPECT_EQ(Nodes(d.NewDBFields), QStringList({"Record Title"}));
        uitest::Click(d.NewDBCheck0);
        uitest::Capture(w, QStringLiteral("wizard_new_database_type"));
        uitest::Click(w.NextButt);
        ASSERT_TRUE(d.NewDBFrame1.Visible());
        EXPECT_EQ(Nodes(d.NewDBFields), QStringList({"Name", "Author", "Genre", "Summary", "Cover"}));
        // Up on the first field only beeps.
        int beeps = 0;
        MessageBoxes().Beep = [&beeps] { ++beeps; };
        uitest::ClickNode(d.NewDBFields, QStringLiteral("fiel0"));
        uitest::Click(d.FF2Butt2);
        EXPECT_EQ(beeps, 1);
        // A number field "Pages", renamed "Page count" and moved above Cover.
        AnswerChooser(QStringLiteral("Number"));
        AnswerInput(QStringLiteral("Pages"));
        uitest::Click(d.NewDBButt2);
        uitest::Pump();
        ASSERT_EQ(Nodes(d.NewDBFields).size(), 6);
        EXPECT_EQ(Nodes(d.NewDBFields).last(), "Pages");
        // Node keys count from 0: the five template fields take fiel0 to fiel4, and the added one
        // gets fiel5.
        EXPECT_EQ(d.NewDBFields.Node(QStringLiteral("fiel5"))->Image(), "2number");
        uitest::ClickNode(d.NewDBFields, QStringLiteral("fiel5"));
        uitest::Focus(d.NewDBFields);
        uitest::PressKey(d.NewDBFields, 13);
        // The line edit is a child of the tree only while a node is being renamed, so finding one
        // also proves that Enter started the renaming.
        auto* editor = d.NewDBFields.Tree()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QStringLiteral("Page count"));
        // sendEvent delivers at once and does not take ownership, so the event may live on the
        // stack.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(editor, &enter);
        uitest::Pump();
        uitest::Click(d.FF2Butt2);
        EXPECT_EQ(Nodes(d.NewDBFields),
                  QStringList({"Name", "Author", "Genre", "Summary", "Page count", "Cover"}));
        // Down on the last field beeps; then Cover goes.
        uitest::ClickNode(d.NewDBFields, QStringLiteral("fiel5"));
        uitest::Click(d.FF2Butt3);
        // The count runs on from the first beep. Had the successful move up beeped too, it would
        // be 3 here.
        EXPECT_EQ(beeps, 2);
        uitest::Click(d.NewDBButt1);
        EXPECT_EQ(Nodes(d.NewDBFields), QStringList({"Name", "Author", "Genre", "Summary", "Page count"}));
        uitest::Capture(w, QStringLiteral("wizard_new_database_fields"));
        uitest::Click(w.NextButt);
        ASSERT_TRUE(d.NewDBFrame3.Visible());
        uitest::Click(d.NewDBButt0);
        EXPECT_EQ(d.NewDBLab1.Caption(), path);
        uitest::Capture(w, QStringLiteral("wizard_new_database_place"));
        uitest::Click(w.FinButt);
        finished = !w.Visible();
    });
    uitest::Click(*MainWindow().mnuNewDBWizard);
    uitest::Pump();
    ASSERT_TRUE(finished);
    ASSERT_EQ(Model().DatabaseNow.FilePath, path);
    const QStringList expected({"Name", "Author", "Genre", "Summary", "Page count"});
    EXPECT_EQ(FieldNames(Model().Forms[0]), expected);
    EXPECT_EQ(Model().Forms[0].Name, "Book");
    Look(QStringLiteral("wizard_new_database_opened"));
    ExpectQuietSession();
    // Starting again on the new file shows that the edited fields were written to disk and not
    // just held in the model.
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_EQ(Model().Forms[0].Name, "Book");
    EXPECT_EQ(FieldNames(Model().Forms[0]), expected);
    // The example is left as it was.
    EXPECT_TRUE(QFileInfo::exists(example));
}

TEST_F(NewDatabaseWizardSession, AnEmptyDatabaseSkipsToItsPlaceAndTheOpenOneIsNoTarget)
{
    const QString example = CopyExample();
    const QString path = dir.filePath(QStringLiteral("empty one.zym"));
    ASSERT_TRUE(Start(example));
    // Kept for the last check, which shows that the refused attempt did not replace the example's
    // first record type.
    const QString contactName = Model().Forms[0].Name;
    const QString unwritable = dir.filePath(QStringLiteral("no such folder/x.zym"));
    // Each click on NewDBButt0 uses up one answer, in this order: the open database, a file in a
    // folder that does not exist, and a usable place.
    uitest::FileDialogAnswers files({example, unwritable, path});
    bool finished = false;
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
        auto& w = static_cast<WizardForm&>(page);
        NewDatabasePage& d = w.NewDatabase;
        uitest::Click(w.UseWizOpt0);
        uitest::Click(w.NextButt);
        // The empty database needs no type or field pages, so Next goes from step 0 to step 3, and
        // Back must return to 0 rather than 2.
        EXPECT_EQ(w.Steps.StepNow, 3);
        EXPECT_TRUE(d.NewDBFrame3.Visible());
        uitest::Click(w.BackButt);
        EXPECT_EQ(w.Steps.StepNow, 0);
        uitest::Click(w.NextButt);
        // The open database is refused as the target (its replacing confirmed), and the
        // page stays.
        answers = {kMsgYes};
        uitest::Click(d.NewDBButt0);
        uitest::Click(w.FinButt);
        EXPECT_TRUE(w.Visible());
        // The first message is the question about replacing the file, answered with yes, and the
        // second is the refusal. The size is asserted before index 1 is read.
        ASSERT_EQ(messages.size(), 2U);
        EXPECT_EQ(messages[1].Text, ReplaceStar(GetText(1978, 4), example));
        messages.clear();
        // A place that cannot be written: told, the page stays and the example stays open.
        uitest::Click(d.NewDBButt0);
        uitest::Click(w.FinButt);
        EXPECT_TRUE(w.Visible());
        // The list was cleared after the refusal, and a file that does not exist raises no
        // question about replacing, so the error stands alone.
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].Text, ReplaceStar(GetText(1978, 3), unwritable));
        EXPECT_EQ(Model().DatabaseNow.FilePath, example);
        messages.clear();
        uitest::Click(d.NewDBButt0);
        uitest::Click(w.FinButt);
        finished = !w.Visible();
    });
    uitest::Click(*MainWindow().mnuNewDBWizard);
    uitest::Pump();
    ASSERT_TRUE(finished);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_EQ(Model().DatabaseNow.FormCount, 1);
    EXPECT_NE(Model().Forms[0].Name, "Book");
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(example));
    EXPECT_EQ(Model().Forms[0].Name, contactName);
}

}  // namespace

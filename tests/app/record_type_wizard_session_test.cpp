// A user adds a record type from the templates through the form designer's new-form button:
// a Book with its folder, a first record and a relation to the example's contacts. The next
// start finds them in the file. After a new database the same wizard replaces the database's
// default record type and cannot be cancelled.
#include "record_type_answers.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/icon_names.h"
#include "engine/model/root_element.h"
#include "exchange/database_import.h"
#include "platform/storage/storage_library.h"
#include "startup/globals.h"
#include "startup/program_folders.h"
#include "startup/text_table.h"
#include "windows/designer/designer_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "windows/mainwin/main_form.h"

namespace {

// Drives the record type wizard through its pages and checks the forms, folders, relations and
// queries it leaves in the database. Most tests reach it through the designer, so handlers are
// nested: the designer's handler registers the wizard's, and each is registered before the click
// that opens its window. The last test calls ShowWizard itself on a new database. The tests work
// on a copy of the example, set answers before the click that asks a question, and clear the
// messages they have read so that later counts start from none. Two tests also restart the program
// to check the file.
class RecordTypeWizardSession : public RecordTypeAnswers {
protected:
    // The tests change the database, so they get a copy. An older copy is removed first because
    // QFile::copy does not overwrite, and the permissions are set because a copy takes over those
    // of its source, which may be read-only.
    QString CopyExample()
    {
        const QString path = dir.filePath(QStringLiteral("example.zym"));
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // Gives the index of the first form with this name in the model as it is now, or -1. An index
    // has to be looked up again once forms have been added or another database is open.
    static int FormNamed(const QString& name)
    {
        for (int f = 0; f < Model().DatabaseNow.FormCount; ++f)
            if (Model().Forms[f].Name == name)
                return f;
        return -1;
    }
    // Gives a pointer into the model itself, or null when the form has no such element. form must
    // be a valid index, and the pointer is good only as long as the form's elements stay in place.
    static const ElementDef* ElementNamed(int form, const QString& name)
    {
        const FormDef& f = Model().Forms[form];
        for (int16_t e = 0; e < f.ElementCount; ++e)
            if (f.Elements[static_cast<size_t>(e)].Name == name)
                return &f.Elements[static_cast<size_t>(e)];
        return nullptr;
    }
    // Looks through the editor bars 0 to 6 and clicks the first button with this key. Without one
    // it records a failure and returns, and no wizard opens.
    static void PressNewForm(DesignerForm& w)
    {
        for (int b = 0; b <= 6; ++b)
            if (ui::ToolbarButton* button = w.EditorBar(b).Button(QStringLiteral("fnew"))) {
                uitest::Click(*button);
                return;
            }
        ADD_FAILURE() << "no new-form button";
    }
    // The designer opened from Design, its new-form button pressed once for each answer, the
    // wizard left by Cancel when an answer leaves it shown, the designer closed.
    static void NewFormsInDesigner(const std::vector<std::function<void(WizardForm&)>>& wizards)
    {
        // The handler holds the list by reference, which works because the click and the pump
        // below run while the list still exists.
        WhenShown(QStringLiteral("DesignerForm"), [&wizards](ui::Window& window) {
            auto& d = static_cast<DesignerForm&>(window);
            for (const auto& answer : wizards) {
                // A fresh handler is registered for each answer, before the button that opens the
                // wizard is pressed.
                WhenShown(QStringLiteral("WizardForm"), [&answer](ui::Window& page) {
                    auto& w = static_cast<WizardForm&>(page);
                    answer(w);
                    // A finished wizard is already gone; one that refused to finish is cancelled
                    // here, so the next press reaches the designer.
                    if (w.Visible())
                        uitest::Click(w.CancelButt);
                });
                PressNewForm(d);
                uitest::Pump();
            }
            uitest::Click(d.mnuDBMode);
        });
        uitest::Click(MainWindow().mnuDesigner(0));
        uitest::Pump();
    }
    // List rows count from 1, so the last row equals Count, and -1 cannot be taken for a row.
    static int RowOf(ui::ListView& list, const QString& text)
    {
        for (int i = 1; i <= list.Count(); ++i)
            if (list.Item(i)->Text() == text)
                return i;
        return -1;
    }
};

TEST_F(RecordTypeWizardSession, ABookFromTheTemplatesComesWithItsFolderRecordAndRelation)
{
    const QString path = CopyExample();
    ASSERT_TRUE(Start(path));
    const int contact = FormNamed(QStringLiteral("Contact"));
    // Contact is the first form of the example, which is why the new Book is expected at index 1
    // below.
    ASSERT_EQ(contact, 0);
    // Noted before the wizard runs, because the relation also adds an element to Contact and makes
    // that form higher.
    const int32_t contactHeight = Model().Forms[contact].Height;
    // A failed ASSERT in a handler leaves only the handler, and a window that is not shown runs
    // none. The flag is set near the end of the designer's handler, so it tells the test that the
    // steps were really taken.
    bool designed = false;
    WhenShown(QStringLiteral("DesignerForm"), [&](ui::Window& window) {
        auto& d = static_cast<DesignerForm&>(window);
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
            auto& w = static_cast<WizardForm&>(page);
            RecordTypePage& r = w.RecordType;
            EXPECT_TRUE(r.frFrame1.Visible());
            EXPECT_TRUE(w.CancelButt.Enabled());
            // Nothing chosen yet: Finish waits on the last page.
            uitest::Click(w.NextButt);
            EXPECT_TRUE(r.frFrame2.Visible());
            EXPECT_FALSE(w.FinButt.Enabled());
            uitest::Click(w.BackButt);
            ASSERT_EQ(r.frList1a.Count(), 3);
            const int book = RowOf(r.frList1a, QStringLiteral("Book"));
            ASSERT_GT(book, 0);
            uitest::ClickItem(r.frList1a, book);
            // The preview has one line for each field and ends with a line break too. The same
            // five names are looked for as elements after the restart.
            EXPECT_EQ(r.frText1.Text(), "Name\r\nAuthor\r\nGenre\r\nSummary\r\nCover\r\n");
            uitest::Capture(w, QStringLiteral("wizard_record_type_templates"));
            uitest::Click(w.NextButt);
            EXPECT_TRUE(r.frFrame2.Visible());
            EXPECT_TRUE(w.FinButt.Enabled());
            EXPECT_EQ(r.frText0.Text(), "Book");
            EXPECT_EQ(r.frText2.Text(), "Books");
            EXPECT_TRUE(r.frCheck0.Caption().contains(QLatin1String("Book")));
            // Back and on again keeps the choice.
            uitest::Click(w.BackButt);
            EXPECT_TRUE(r.frFrame1.Visible());
            uitest::Click(w.NextButt);
            // This check box switches the relation on; the combo boxes below it can be used only
            // after that.
            uitest::Click(r.frCheck1);
            ASSERT_TRUE(r.frCombo0.Enabled());
            ASSERT_EQ(r.frCombo0.List(r.frCombo0.ListIndex()), "Contact");
            // The second relation type gives Book a list of contacts and Contact a single Book, as
            // the elements checked after the restart show.
            uitest::ChooseItem(r.frCombo1, 2);
            EXPECT_EQ(r.frCombo1.List(2),
                      RelationTypeCaption(2, QStringLiteral("Book"), QStringLiteral("Contact")));
            uitest::Capture(w, QStringLiteral("wizard_record_type_names"));
            // The template's text outputs come along.
            answers = {kMsgYes};
            uitest::Click(w.FinButt);
            ASSERT_EQ(messages.size(), 1U);
            EXPECT_EQ(messages[0].Text, GetText(1813, 0));
            messages.clear();
        });
        PressNewForm(d);
        uitest::Pump();
        const int book = FormNamed(QStringLiteral("Book"));
        EXPECT_EQ(book, 1);
        // The designer has moved on to the form just made.
        EXPECT_EQ(d.Host.FormFormI, book);
        uitest::Capture(d, QStringLiteral("wizard_record_type_designer"));
        designed = true;
        uitest::Click(d.mnuDBMode);
    });
    uitest::Click(MainWindow().mnuDesigner(0));
    uitest::Pump();
    ASSERT_TRUE(designed);
    ExpectQuietSession();
    // From here on the model comes from the file, so Book is looked up again.
    ASSERT_TRUE(QuitAndStartAgain(path));

    const int book = FormNamed(QStringLiteral("Book"));
    ASSERT_GE(book, 0);
    const FormDef& b = Model().Forms[book];
    for (const char* field : {"Name", "Author", "Genre", "Summary", "Cover"})
        EXPECT_NE(ElementNamed(book, QLatin1String(field)), nullptr) << field;
    const ElementDef* contacts = ElementNamed(book, QStringLiteral("Contacts"));
    ASSERT_NE(contacts, nullptr);
    EXPECT_EQ(contacts->Kind, kElementMultiRecord);
    EXPECT_EQ(contacts->Height, 2000);
    EXPECT_EQ(GetParLong(contacts->Params, "rel_rectype"), Model().Forms[contact].ID);
    EXPECT_NE(ElementNamed(book, QStringLiteral("Contacts:")), nullptr);
    const ElementDef* one = ElementNamed(contact, QStringLiteral("Book"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->Height, 350);
    EXPECT_EQ(GetPar(one->Params, "ts_header"), "0");
    // The form grew by the new element's 350 and another 200.
    EXPECT_EQ(Model().Forms[contact].Height, contactHeight + 550);
    EXPECT_GT(b.TemplateCount, 0);

    // The folder of its records, with the first record and the record type's table style.
    ASSERT_TRUE(ClickFolder(QStringLiteral("Books")));
    // RootNow is the folder just clicked, so its id can be read only after ClickFolder.
    const int32_t folder = Model().RootNow.ID;
    // The record type names this folder as its default one, and the flag checked next turns that
    // on.
    EXPECT_EQ(GetParLong(b.Params, "root_default_id"), folder);
    EXPECT_EQ(GetPar(b.Params, "root_default_use"), "1");
    EXPECT_EQ(Model().RootNow.RecordCount, 1);
    EXPECT_NE(Model().RootNow.TableStyleID, 0);
    Look(QStringLiteral("wizard_record_type_folder"));
}

TEST_F(RecordTypeWizardSession, AnEmptyNameIsRefusedAndCancelAddsNothing)
{
    const QString path = CopyExample();
    ASSERT_TRUE(Start(path));
    const int forms = Model().DatabaseNow.FormCount;
    NewFormsInDesigner({[&](WizardForm& w) {
        RecordTypePage& r = w.RecordType;
        uitest::ClickItem(r.frList1a, 1);
        uitest::Click(w.NextButt);
        // A name of nothing but spaces counts as empty, although the box has text in it.
        r.frText0.SetText(QStringLiteral("   "));
        uitest::Click(w.FinButt);
        // The wizard stays open after the refusal, so NewFormsInDesigner then leaves it by Cancel.
        // The count is checked both here and after that.
        EXPECT_TRUE(w.Visible());
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].Text, GetText(1978, 2));
        EXPECT_EQ(Model().DatabaseNow.FormCount, forms);
    }});
    EXPECT_EQ(Model().DatabaseNow.FormCount, forms);
    messages.clear();
    ExpectQuietSession();
}

TEST_F(RecordTypeWizardSession, WithoutTheTemplatesNothingIsOfferedOrMade)
{
    const QString path = CopyExample();
    ASSERT_TRUE(Start(path));
    const int forms = Model().DatabaseNow.FormCount;
    const QString templates = GetUserDataFolder() + QStringLiteral("templates.dat");
    // Two wizards are opened in one designer session, and their order matters: the first removes
    // the file that the second then has to do without.
    NewFormsInDesigner({
        // The file goes after the template was chosen: the import fails, and says so.
        [&](WizardForm& w) {
            uitest::ClickItem(w.RecordType->frList1a, 1);
            uitest::Click(w.NextButt);
            // Removed only after the list was filled and a row chosen, so the failure comes from
            // the import and not from an empty list.
            ASSERT_TRUE(QFile::remove(templates));
            uitest::Click(w.FinButt);
            EXPECT_TRUE(w.Visible());
            EXPECT_TRUE(w.CancelButt.Enabled());
            ASSERT_EQ(messages.size(), 1U);
            EXPECT_EQ(messages[0].Text, GetText(1962, 0));
            // Cleared so that the check at the end of the test covers the second wizard, which is
            // expected to stay silent.
            messages.clear();
            EXPECT_EQ(Model().DatabaseNow.FormCount, forms);
        },
        // Without the file the list is empty and Finish stays off.
        [](WizardForm& w) {
            EXPECT_EQ(w.RecordType->frList1a.Count(), 0);
            uitest::Click(w.NextButt);
            EXPECT_FALSE(w.FinButt.Enabled());
            uitest::Capture(w, QStringLiteral("wizard_record_type_no_templates"));
        },
    });
    EXPECT_EQ(Model().DatabaseNow.FormCount, forms);
    EXPECT_TRUE(messages.empty());
}

// The templates file has lost the stored file of the Book's icon. The user takes the Book: the
// record type comes without a word of the icon, as the program's own templates come; only
// whether their text outputs come too is asked.
TEST_F(RecordTypeWizardSession, ATemplateWhoseIconIsLostComesWithoutAWordOfIt)
{
    const QString path = CopyExample();
    ASSERT_TRUE(Start(path));
    {
        // While this object lives, the model is that of the templates file, so the Book found
        // below is the template's. The block ends before the forms are counted, so that count is
        // the example's again.
        ImportSourceSwitch templates(GetUserDataFolder() + QStringLiteral("templates.dat"));
        ASSERT_TRUE(templates.Opened());
        const int book = FormNamed(QStringLiteral("Book"));
        ASSERT_GE(book, 0);
        const int32_t icon = FindIconNumber(Model().Forms[book].Icon);
        ASSERT_NE(icon, -1);
        // The form still names its icon, but the stored file behind that name is gone.
        ASSERT_TRUE(ffDeleteEl(icon));
    }
    messages.clear();
    const int forms = Model().DatabaseNow.FormCount;
    NewFormsInDesigner({[&](WizardForm& w) {
        RecordTypePage& r = w.RecordType;
        const int book = RowOf(r.frList1a, QStringLiteral("Book"));
        ASSERT_GT(book, 0);
        uitest::ClickItem(r.frList1a, book);
        uitest::Click(w.NextButt);
        answers = {kMsgNo};
        uitest::Click(w.FinButt);
        EXPECT_FALSE(w.Visible());
    }});
    EXPECT_EQ(Model().DatabaseNow.FormCount, forms + 1);
    QStringList told;
    for (const ShownMessage& m : messages)
        told << m.Text;
    // The whole list is compared, so one more message about the icon would fail the test, and the
    // texts shown are printed.
    EXPECT_EQ(told, QStringList{GetText(1813, 0)}) << told.join(QLatin1Char('|')).toStdString();
}

// The start page sets the flag around the wizard once it has made a new database; until the
// start page is there, the session sets it itself around the same request.
TEST_F(RecordTypeWizardSession, AfterANewDatabaseTheTemplateIsItsOnlyRecordType)
{
    const QString path = dir.filePath(QStringLiteral("fresh.zym"));
    const QString example = CopyExample();
    ASSERT_TRUE(Start(example));
    // Has to be in place before the menu click, as it answers the file dialog with the path of the
    // new database.
    uitest::FileDialogAnswers files({path});
    uitest::Click(MainWindow().mnuFile2(0));
    ASSERT_EQ(Model().DatabaseNow.FilePath, path);
    bool shown = false;
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
        auto& w = static_cast<WizardForm&>(page);
        RecordTypePage& r = w.RecordType;
        shown = true;
        // The wizard opens here on an introduction, while from the designer it starts on the
        // template list. That is why Next is clicked once more in this test.
        EXPECT_TRUE(r.frFrame0.Visible());
        EXPECT_FALSE(w.CancelButt.Enabled());
        uitest::Capture(w, QStringLiteral("wizard_record_type_intro"));
        // The close box tells why the wizard stays.
        uitest::CloseBox(w);
        EXPECT_TRUE(w.Visible());
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].Text, GetText(3985, 0));
        messages.clear();
        uitest::Click(w.NextButt);
        uitest::ClickItem(r.frList1a, 2);
        uitest::Click(w.NextButt);
        EXPECT_FALSE(r.frAdvPic.Visible());
        uitest::Capture(w, QStringLiteral("wizard_record_type_new_names"));
        answers = {kMsgNo};
        uitest::Click(w.FinButt);
        ASSERT_EQ(messages.size(), 1U);
        messages.clear();
    });
    // The flag is global, so it is set just for this one request and cleared before the
    // assertions, which may leave the test early.
    Globals().WizardAfterNewDatabase = true;
    EXPECT_TRUE(ShowWizard(kWizardRecordType, QString(), QString()));
    Globals().WizardAfterNewDatabase = false;
    ASSERT_TRUE(shown);
    // The template took the place of the default record type; had it been added beside it, the
    // count would be 2.
    EXPECT_EQ(Model().DatabaseNow.FormCount, 1);
    EXPECT_EQ(Model().Forms[0].Name, "Task");
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1);
    ExpectQuietSession();
    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_EQ(Model().DatabaseNow.FormCount, 1);
    EXPECT_EQ(Model().Forms[0].Name, "Task");
    EXPECT_EQ(Model().DatabaseNow.QueryCount, 1);
    // The one query left belongs to the new record type, not to the default one that was replaced.
    EXPECT_EQ(Model().DatabaseNow.Queries[0].FormID, Model().Forms[0].ID);
    // Here the default folder is not switched on, unlike the Book made through the designer, where
    // the same parameter is "1".
    EXPECT_EQ(GetPar(Model().Forms[0].Params, "root_default_use"), "0");
    ASSERT_TRUE(ClickFolder(QStringLiteral("Tasks")));
    EXPECT_EQ(Model().RootNow.RecordCount, 1);
}

}  // namespace

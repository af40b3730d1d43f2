// Mails of the mail store, reached from a form's button on the demo database as a user
// reaches them: the button imports the mails of the Inbox whose subject matches into records
// of the folder and moves them to another mail folder. After the program is quit and started
// again the file holds the records.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/parse_templates.h"
#include "platform/uitest/ui_driver.h"
#include "support/action_text.h"
#include "support/mail_store_fixture.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"

namespace {

class MailStoreSession : public UserSession {
protected:
    QString StartWithButtons()
    {
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        EXPECT_TRUE(Start(path));
        ShowFirstRecord();
        ModelState& m = Model();
        folder_ = m.RootNow.ID;
        folderName_ = m.RootNow.Name;
        form_ = m.RecordNow.FormID;
        const int16_t formIndex = GetFormIndex(form_);
        FormDef& form = m.Forms[static_cast<size_t>(formIndex)];
        for (int16_t e = 0; e < form.ElementCount && fieldID_ == 0; ++e) {
            const ElementDef& el = form.Elements[size_t(e)];
            if (el.Kind == kElementText && MainWindow().MainGrid.ColumnNumber(QString::number(el.ID)) > 0)
                fieldID_ = el.ID;
        }
        EXPECT_GT(fieldID_, 0);
        AddButton(
            formIndex, QStringLiteral("Import mails"),
            ScriptAct({Line(Act(QStringLiteral("import_outlook"), {"", "Work\r\nmd:.Work", "one", "Order*"}),
                            "count")}));
        // The template that fits a mail block: a record in the folder named by its subject.
        QString t;
        InitParseTemplate(t, form_);
        SetPar(t, QStringLiteral("name"), QStringLiteral("Mails"));
        SetPar(t, QStringLiteral("kw_good"), QStringLiteral("#SUBJECT#"));
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(folder_));
        AddParseField(t, fieldID_, QStringLiteral("#SUBJECT#"), QStringLiteral("\r\n"));
        EXPECT_TRUE(AddParseTemplate(form_, t));
        EXPECT_TRUE(SaveDB());
        EXPECT_TRUE(QuitAndStartAgain(path));
        ShowFirstRecord();
        return path;
    }
    static void AddButton(int32_t formIndex, const QString& name, const QString& script)
    {
        FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
        const int16_t e = form.ElementCount;
        InitFormFields(formIndex, e, kElementActionButton);
        ElementDef& el = form.Elements[static_cast<size_t>(e)];
        el.Name = name;
        el.Top = 300 + 450 * e;
        el.Left = 6000;
        SetPar(el.Params, QStringLiteral("action"), script);
        ++form.ElementCount;
    }
    static bool Press(const QString& button)
    {
        auto* b = dynamic_cast<ui::CommandButton*>(FieldControl(button));
        if (!b)
            return false;
        uitest::Click(*b);
        uitest::Pump();
        return true;
    }

    int32_t folder_ = 0;
    QString folderName_;
    int32_t form_ = 0;
    int32_t fieldID_ = 0;
};

TEST_F(MailStoreSession, AButtonImportsMatchingMailsAndTheRecordsStay)
{
    const QString path = StartWithButtons();
    // Set after the start, which reads the options file.
    MailStoreFixture store;
    store.Add("", "new", "m1", MailStoreFixture::Plain("Order from Anna", "a"), 1);
    store.Add("", "new", "m2", MailStoreFixture::Plain("Hello", "b"), 2);
    store.Add("", "cur", "m3:2,S", MailStoreFixture::Plain("Order from Bo", "c"), 3);

    ASSERT_TRUE(Press(QStringLiteral("Import mails")));
    EXPECT_TRUE(WaitFor([] {
        return Listed(QStringLiteral("Order from Anna")) && Listed(QStringLiteral("Order from Bo"));
    })) << Shown(ListRows());
    EXPECT_FALSE(Listed(QStringLiteral("Hello")));
    Look(QStringLiteral("mail_store_imported"));
    EXPECT_EQ(store.Files("", "new"), (QStringList{"m2"}));
    EXPECT_EQ(store.Files("/.Work", "cur"), (QStringList{"m1:2,", "m3:2,S"}));

    EXPECT_EQ(Troubles(), QString());

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName_));
    EXPECT_TRUE(Listed(QStringLiteral("Order from Anna")) && Listed(QStringLiteral("Order from Bo")))
        << Shown(ListRows());
}

}  // namespace

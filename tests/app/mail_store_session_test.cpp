// Mails of the mail store, reached from a form's button on the demo database as a user
// reaches them: the button imports the mails of the Inbox whose subject matches into records
// of the folder and moves them to another mail folder. After the program is quit and started
// again the file holds the records.
#include "user_session.h"

#include "common/param_string.h"
#include "data/attachments.h"
#include "data/file_sets.h"
#include "engine/model/element_kinds.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "exchange/parse_templates.h"
#include "net/mail_store.h"
#include "platform/uitest/ui_driver.h"
#include "support/action_text.h"
#include "support/ftp_server.h"
#include "support/mail_store_fixture.h"
#include "windows/mainwin/main_form.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/mainwin/main_window.h"

#include <QFileInfo>

namespace {

class MailStoreSession : public UserSession {
protected:
    // The demo database on its first record: its folder, form and a text field the list shows.
    QString StartOnDemo(int16_t& formIndex)
    {
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        EXPECT_TRUE(Start(path));
        ShowFirstRecord();
        ModelState& m = Model();
        folder_ = m.RootNow.ID;
        folderName_ = m.RootNow.Name;
        form_ = m.RecordNow.FormID;
        formIndex = GetFormIndex(form_);
        FormDef& form = m.Forms[static_cast<size_t>(formIndex)];
        for (int16_t e = 0; e < form.ElementCount && fieldID_ == 0; ++e) {
            const ElementDef& el = form.Elements[size_t(e)];
            if (el.Kind == kElementText && MainWindow().MainGrid.ColumnNumber(QString::number(el.ID)) > 0)
                fieldID_ = el.ID;
        }
        EXPECT_GT(fieldID_, 0);
        return path;
    }
    // The demo with a button that runs the mail import with pars and a template that fits a mail
    // block: a record in the folder whose text is what follows start up to the line's end.
    QString StartWithImportButton(const QString& caption, const QStringList& pars, const QString& start)
    {
        int16_t formIndex = 0;
        const QString path = StartOnDemo(formIndex);
        AddButton(formIndex, caption,
                  ScriptAct({Line(Act(QStringLiteral("import_outlook"), pars), "count")}));
        QString t;
        InitParseTemplate(t, form_);
        SetPar(t, QStringLiteral("name"), QStringLiteral("Mails"));
        SetPar(t, QStringLiteral("kw_good"), QStringLiteral("#SUBJECT#"));
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(folder_));
        AddParseField(t, fieldID_, start, QStringLiteral("\r\n"));
        EXPECT_TRUE(AddParseTemplate(form_, t));
        EXPECT_TRUE(SaveDB());
        EXPECT_TRUE(QuitAndStartAgain(path));
        ShowFirstRecord();
        return path;
    }
    // Records named by the subjects of the Inbox's mails that begin with "Order", moved to Work.
    QString StartWithButtons()
    {
        return StartWithImportButton(QStringLiteral("Import mails"),
                                     {"", "Work\r\nmd:.Work", "one", "Order*"}, QStringLiteral("#SUBJECT#"));
    }

    // The template of the File menu's mail-folder import: asks for the folder, makes a record
    // named by each mail's subject and moves the mail to Work/Done. With a folder name, the
    // folder of that name is taken and every mail of it.
    QString AddFolderTemplate(const QString& name, const QString& folderName = QString())
    {
        QString t;
        InitParseTemplate(t, form_);
        SetPar(t, QStringLiteral("name"), name);
        SetPar(t, QStringLiteral("src_type"), QStringLiteral("4"));
        if (folderName.isEmpty()) {
            SetPar(t, QStringLiteral("src_ask"), QStringLiteral("1"));
        } else {
            SetPar(t, QStringLiteral("src_url"), folderName);
            SetPar(t, QStringLiteral("out_subjectf"), QStringLiteral("1"));
            SetPar(t, QStringLiteral("out_subject"), QStringLiteral("*"));
        }
        SetPar(t, QStringLiteral("out_movetof"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("out_moveto"), QStringLiteral("Work/Done\r\nmd:.Work.Done"));
        SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
        SetPar(t, QStringLiteral("root_id"), QString::number(folder_));
        AddParseField(t, fieldID_, QStringLiteral("#SUBJECT: "), QStringLiteral("\r\n"));
        EXPECT_TRUE(AddParseTemplate(form_, t));
        return t;
    }
    // The field chooser once it shows the caption, its picture taken first.
    static void WhenChooser(const QString& caption, const QString& picture,
                            const std::function<void(SelectFieldForm&)>& body)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [=](ui::Window& w) {
            if (w.Caption() != caption) {
                WhenChooser(caption, picture, body);
                return;
            }
            uitest::Capture(w, picture);
            body(static_cast<SelectFieldForm&>(w));
        });
    }
    // Ticks the rows of a check list whose text holds one of the texts.
    static int Tick(SelectFieldForm& f, const QStringList& texts)
    {
        int ticked = 0;
        for (int p = f.ListGrid.HeaderRows(); p < f.ListGrid.PositionCount(); ++p)
            for (const QString& t : texts)
                if (uitest::CellText(f.ListGrid, p, 2).contains(t)) {
                    uitest::ClickCell(f.ListGrid, p, 1);
                    ++ticked;
                }
        return ticked;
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

TEST_F(MailStoreSession, TheFileMenuImportsTheChosenMailsOfTheChosenFolder)
{
    const QString path = StartWithButtons();
    // Two templates of mail folders, so that the menu asks which one.
    AddFolderTemplate(QStringLiteral("Mail folder"));
    AddFolderTemplate(QStringLiteral("Other mail"));
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(QuitAndStartAgain(path));
    ShowFirstRecord();
    MailStoreFixture store;
    store.Add("", "new", "m1", MailStoreFixture::Plain("Order from Anna", "a"), 1);
    store.Add("", "new", "m2", MailStoreFixture::Plain("Hello", "b"), 2);
    store.Add("", "cur", "m3:2,S", MailStoreFixture::Plain("Order from Bo", "c"), 3);
    store.Add("/.Work", "cur", "w1:2,S", MailStoreFixture::Plain("Work mail", "d"), 4);

    QStringList seen;
    WhenChooser(GetText(2072, 0), QStringLiteral("mail_store_menu_templates"), [&](SelectFieldForm& f) {
        seen << "templates";
        EXPECT_TRUE(ClickRowWith(f.lv2, QStringLiteral("Mail folder")));
        WhenChooser(GetText(7606, 1), QStringLiteral("mail_store_menu_folders"),
                    [&](SelectFieldForm& folders) {
                        seen << "folders";
                        EXPECT_TRUE(ClickRowWith(folders.lv2, QStringLiteral("Inbox")));
                        WhenChooser(MailImportMessage(MailImportText::ChooseMails),
                                    QStringLiteral("mail_store_menu_mails"), [&](SelectFieldForm& mails) {
                                        seen << "mails";
                                        EXPECT_EQ(Tick(mails, {"Order from Anna", "Order from Bo"}), 2);
                                        uitest::Click(mails.OkButt);
                                    });
                        uitest::Click(folders.OkButt);
                    });
        uitest::Click(f.OkButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(6));
    uitest::Pump();
    EXPECT_EQ(seen, (QStringList{"templates", "folders", "mails"}));
    EXPECT_TRUE(WaitFor([] {
        return Listed(QStringLiteral("Order from Anna")) && Listed(QStringLiteral("Order from Bo"));
    })) << Shown(ListRows());
    EXPECT_FALSE(Listed(QStringLiteral("Hello")));
    EXPECT_EQ(store.Files("", "new"), (QStringList{"m2"}));
    EXPECT_EQ(store.Files("/.Work.Done", "cur"), (QStringList{"m1:2,", "m3:2,S"}));
    EXPECT_EQ(store.Files("/.Work", "cur"), (QStringList{"w1:2,S"}));
    EXPECT_EQ(Troubles(), QString());

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName_));
    EXPECT_TRUE(Listed(QStringLiteral("Order from Anna")) && Listed(QStringLiteral("Order from Bo")))
        << Shown(ListRows());
    EXPECT_FALSE(Listed(QStringLiteral("Hello")));
}

TEST_F(MailStoreSession, MailsTheTemplateHoldsBackOrTheUserCancelsStayInTheInbox)
{
    int16_t formIndex = 0;
    const QString path = StartOnDemo(formIndex);
    ASSERT_GT(fieldID_, 0);
    AddButton(
        formIndex, QStringLiteral("Import and move"),
        ScriptAct({Line(Act(QStringLiteral("import_outlook"), {"", "Work/Done\r\nmd:.Work.Done", "one", ""}),
                        "count")}));
    // Each mail's record is made, and the template holds the mail back from the move by the
    // entry ID it read.
    QString t;
    InitParseTemplate(t, form_);
    SetPar(t, QStringLiteral("name"), QStringLiteral("Held mails"));
    SetPar(t, QStringLiteral("kw_good"), QStringLiteral("#SUBJECT#"));
    SetPar(t, QStringLiteral("new_rec"), QStringLiteral("1"));
    SetPar(t, QStringLiteral("root_set"), QStringLiteral("1"));
    SetPar(t, QStringLiteral("root_id"), QString::number(folder_));
    AddParseField(t, fieldID_, QStringLiteral("#SUBJECT#"), QStringLiteral("\r\n"));
    AddParseField(t, 0, QStringLiteral("#ENTRY_ID#"), QStringLiteral("\r\n"));
    SetPar(t, QStringLiteral("field_var1"), QStringLiteral("held"));
    SetPar(t, QStringLiteral("act_use"), QStringLiteral("1"));
    SetPar(t, QStringLiteral("act_value"),
           Act(QStringLiteral("special"),
               {QStringLiteral("outlook_mail_move_cancel"), QStringLiteral("[$held]")}));
    ASSERT_TRUE(AddParseTemplate(form_, t));
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(QuitAndStartAgain(path));
    ShowFirstRecord();
    MailStoreFixture store;
    store.Add("", "new", "m1", MailStoreFixture::Plain("Held one", "a"), 1);
    store.Add("", "cur", "m2:2,S", MailStoreFixture::Plain("Held two", "b"), 2);
    const auto untouched = [&] {
        EXPECT_EQ(store.Files("", "new"), (QStringList{"m1"}));
        EXPECT_EQ(store.Files("", "cur"), (QStringList{"m2:2,S"}));
        EXPECT_TRUE(store.Files("/.Work.Done", "cur").isEmpty());
        EXPECT_TRUE(store.Files("", "tmp").isEmpty());
    };

    // The user cancels the choice: nothing is imported, nothing moves.
    WhenChooser(MailImportMessage(MailImportText::ChooseMails), QStringLiteral("mail_store_hold_mails"),
                [](SelectFieldForm& f) { uitest::Click(f.CancelButt); });
    ASSERT_TRUE(Press(QStringLiteral("Import and move")));
    EXPECT_FALSE(Listed(QStringLiteral("Held one")));
    untouched();

    // Both chosen: both records are made and both mails stay where they were.
    WhenChooser(MailImportMessage(MailImportText::ChooseMails), QStringLiteral("mail_store_hold_mails"),
                [](SelectFieldForm& f) {
                    EXPECT_EQ(Tick(f, {"Held"}), 2);
                    uitest::Click(f.OkButt);
                });
    ASSERT_TRUE(Press(QStringLiteral("Import and move")));
    EXPECT_TRUE(WaitFor([] {
        return Listed(QStringLiteral("Held one")) && Listed(QStringLiteral("Held two"));
    })) << Shown(ListRows());
    untouched();
    EXPECT_EQ(Troubles(), QString());

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName_));
    EXPECT_TRUE(Listed(QStringLiteral("Held one")) && Listed(QStringLiteral("Held two")))
        << Shown(ListRows());
    untouched();
}

TEST_F(MailStoreSession, ButtonsUploadARecordsFilesAndDeleteSomeOnTheServer)
{
    FtpServer ftp;
    if (!ftp.Start())
        GTEST_SKIP() << "python3 with pyftpdlib and OpenSSL is needed";
    QDir root(ftp.Root());
    ASSERT_TRUE(root.mkpath("pub"));
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    ShowFirstRecord();
    ModelState& m = Model();
    const int16_t formIndex = GetFormIndex(m.RecordNow.FormID);
    const QString login = FtpServer::User() + ":" + FtpServer::Password();
    AddButton(formIndex, QStringLiteral("Upload files"),
              ScriptAct({Line(Act(QStringLiteral("ftp_up"),
                                  {ftp.Address("/pub"), login, FileSetLine("current_rec", "", "*")}),
                              "sent")}));
    AddButton(formIndex, QStringLiteral("Clean server"),
              ScriptAct({Line(Act(QStringLiteral("ftp_del"), {ftp.Address("/pub"), login, "*.log"}))}));
    // The shown record carries two files to upload.
    QTemporaryDir files;
    for (const char* name : {"notes.log", "plan.txt"}) {
        QFile f(files.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
        f.close();
        ASSERT_TRUE(zqAddFileToRecord(m.RecordNow, f.fileName()));
    }
    SaveRecord(m.RecordNow, true, true);
    const int32_t withFiles = m.RecordNow.ID;
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(QuitAndStartAgain(path));
    ShowFirstRecord();
    ASSERT_EQ(Model().RecordNow.ID, withFiles);
    // The server's certificate is the one the options file trusts.
    SetPar(OptionsModule().OptionsParams, "ftp_ca_file", ftp.Cert());

    ASSERT_TRUE(Press(QStringLiteral("Upload files")));
    EXPECT_TRUE(WaitFor([&] { return root.exists("pub/notes.log") && root.exists("pub/plan.txt"); }))
        << root.entryList().join(" ").toStdString();
    ASSERT_TRUE(Press(QStringLiteral("Clean server")));
    EXPECT_TRUE(WaitFor([&] { return !root.exists("pub/notes.log"); }));
    EXPECT_TRUE(root.exists("pub/plan.txt"));
    EXPECT_EQ(Troubles(), QString());
}

TEST_F(MailStoreSession, AnHtmlOnlyMailIsImportedAsTheTextItsReaderSees)
{
    // The record's text is the first line of the mail's body.
    const QString path = StartWithImportButton(QStringLiteral("Import notes"), {"", "", "one", "Note*"},
                                               QStringLiteral("#BODY#\r\n"));
    MailStoreFixture store;
    // Letters written as entities, a title in the head and a comment, in Latin-1.
    store.Add(
        "", "new", "h1",
        "From: =?utf-8?B?0JDQvdC90LA=?= <anna@example.org>\r\nTo: bo@example.org\r\n"
        "Subject: =?utf-8?Q?Note_=D0=BF=D1=80=D0=B8?=\r\nMIME-Version: 1.0\r\n"
        "Content-Type: text/html; charset=iso-8859-1\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        "<html><head><title>Weekly</title></head><body><!-- sent by a tool --><p>Gr=FC&szlig;e &amp; "
        "&#8364;5 &eacute;t&eacute; &#x263A; &lt;b&gt; &amp;lt;</p><div>second line</div></body></html>",
        1);

    ASSERT_TRUE(Press(QStringLiteral("Import notes")));
    const QString expected = QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                               "e & \xe2\x82\xac"
                                               "5 \xc3\xa9t\xc3\xa9 "
                                               "\xe2\x98\xba <b> &lt;");
    EXPECT_TRUE(WaitFor([&] { return Listed(expected); })) << Shown(ListRows());
    Look(QStringLiteral("mail_store_html_mail"));
    EXPECT_EQ(Troubles(), QString());

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName_));
    EXPECT_TRUE(Listed(expected)) << Shown(ListRows());
}

TEST_F(MailStoreSession, AMailReadInAnMboxWithCrLfLinesIsImportedAsRead)
{
    // The record's text is the mail's read mark.
    const QString path =
        StartWithImportButton(QStringLiteral("Import archive"),
                              {"Archive\r\nmbox:Archive", "", "one", "Report*"}, QStringLiteral("#UNREAD#"));
    MailStoreFixture store;
    // Written by a program that ends its lines with CR LF: the first mail was read, the second not.
    store.AddMbox("Archive", "From anna@example.org Fri Mar  1 10:30:00 2024\r\nFrom: anna@example.org\r\n"
                             "Subject: Report one\r\nStatus: RO\r\n\r\nread already\r\n\r\n"
                             "From bo@example.org Fri Mar  1 11:30:00 2024\r\nFrom: bo@example.org\r\n"
                             "Subject: Report two\r\nStatus: O\r\n\r\nnot read yet\r\n");

    ASSERT_TRUE(Press(QStringLiteral("Import archive")));
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("False")) && Listed(QStringLiteral("True")); }))
        << Shown(ListRows());
    EXPECT_EQ(Troubles(), QString());

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName_));
    EXPECT_TRUE(Listed(QStringLiteral("False")) && Listed(QStringLiteral("True"))) << Shown(ListRows());
}

TEST_F(MailStoreSession, AMailFolderWithLettersBeyondAsciiIsFoundByItsName)
{
    const QString path = StartWithButtons();
    const QString name = QString::fromUtf8("\xc3\x84rger/\xd0\x9f\xd0\xb8\xd1\x81\xd1\x8c\xd0\xbc\xd0\xb0");
    // Two templates of mail folders, so that the menu asks which one.
    AddFolderTemplate(QStringLiteral("Mail folder"));
    AddFolderTemplate(QStringLiteral("Letters"), name);
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(QuitAndStartAgain(path));
    ShowFirstRecord();
    MailStoreFixture store;
    // "Ärger/Письма" as a mail server writes a Maildir++ folder's name, and one with a literal "&".
    const QString folder = QStringLiteral("/.&AMQ-rger.&BB8EOARBBEwEPAQw-");
    for (const char* sub : {"/cur", "/new", "/tmp"}) {
        QDir().mkpath(store.Root() + folder + sub);
        QDir().mkpath(store.Root() + "/.R&-D" + sub);
    }
    store.Add(folder, "new", "p1", MailStoreFixture::Plain("Complaint", "a"), 1);
    std::vector<QString> paths;
    for (const StoreFolder& f : StoreFolders())
        paths.push_back(f.Path);
    EXPECT_NE(std::find(paths.begin(), paths.end(), QStringLiteral("R&D")), paths.end());

    bool asked = false;
    WhenChooser(GetText(2072, 0), QStringLiteral("mail_store_letters_template"), [&](SelectFieldForm& f) {
        asked = true;
        EXPECT_TRUE(ClickRowWith(f.lv2, QStringLiteral("Letters")));
        uitest::Click(f.OkButt);
    });
    uitest::Click((*MainWindow().mnuIm2)(6));
    uitest::Pump();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(WaitFor([] { return Listed(QStringLiteral("Complaint")); })) << Shown(ListRows());
    EXPECT_EQ(store.Files(folder, "new"), QStringList());
    EXPECT_EQ(store.Files("/.Work.Done", "cur"), (QStringList{"p1:2,"}));
    EXPECT_EQ(Troubles(), QString());

    ASSERT_TRUE(QuitAndStartAgain(path));
    ASSERT_TRUE(ClickFolder(folderName_));
    EXPECT_TRUE(Listed(QStringLiteral("Complaint"))) << Shown(ListRows());
}

}  // namespace

// Mail from the running program: a button's script writes a mail template for the records of
// a folder; with the server down both mails wait on the network window's failed-mail page,
// and once it is up "Resend all" sends them and the page empties.
#include "program_fixture.h"

#include "app/install_hooks.h"
#include "common/param_string.h"
#include "data/file_sets.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "net/mail_queue.h"
#include "net/mail_send.h"
#include "windows/net/net_form.h"
#include "platform/uitest/ui_driver.h"
#include "startup/small_launchers.h"
#include "support/action_text.h"
#include "support/full_disk.h"
#include "support/smtp_sink.h"

namespace {

class MailSession : public ProgramTest {
protected:
    void TearDown() override
    {
        ResetMailQueue();
        ResetSmtpState();
        ProgramTest::TearDown();
    }

    // A shop whose form has a mail template sending each record a stored file, and the files
    // of the file set given.
    QString MakeShop(int port, const QString& fileset = QString())
    {
        const QString path = CreateDatabase();
        ModelState& m = Model();
        int32_t formIndex = 0;
        FormDef& f = m.Forms[0];
        const int32_t nameID = f.Elements[0].ID;
        InitFormFields(formIndex, 1, 2);
        const int32_t mailID = f.Elements[1].ID;
        f.Elements[1].Name = QStringLiteral("Mail");
        f.ElementCount = 2;
        const QString source = dir.filePath("terms.txt");
        QFile file(source);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the terms of sale");
        file.close();
        int32_t stored = 0;
        EXPECT_TRUE(StoreFileEl(kStoreFileAdd, source, stored, false));
        TextOutTemplate t;
        t.Name = QStringLiteral("Order mail");
        t.ID = 1;
        t.Kind = 7;
        const QString name = QStringLiteral("[%1#Name]").arg(nameID);
        t.Areas[0] = QStringLiteral("[%1#Mail]").arg(mailID);
        t.Areas[1] = name;
        t.Areas[2] = "Your order, " + name;
        t.Areas[3] =
            "Dear " + name + ", the terms are attached.<FILE=" + SetFileRecordInfo(source, stored) + ">";
        SetPar(t.Settings, "mail_send_via", "2");
        SetPar(t.Settings, "smtp_server", QStringLiteral("127.0.0.1:%1").arg(port));
        SetPar(t.Settings, "smtp_login", "mailer");
        SetPar(t.Settings, "smtp_password", "s3cret");
        SetPar(t.Settings, "smtp_need_login", "1");
        SetPar(t.Settings, "smtp_from", "Shop <shop@example.org>");
        if (!fileset.isEmpty())
            SetPar(t.Settings, "fileset", fileset);
        f.Templates.push_back(t);
        f.TemplateCount = 1;
        ref_ = MakeFormItemRef(f.ID, t.ID);
        folder_ = AddFolder(3, QStringLiteral("Orders"));
        AddRecords(
            folder_, f.ID,
            {FieldValues{{nameID, QStringLiteral("Ann")}, {mailID, QStringLiteral("ann@example.org")}},
             FieldValues{{nameID, QStringLiteral("Bob")}, {mailID, QStringLiteral("bob@example.org")}}});
        CloseMadeDatabase();
        InstallAllHooks();
        Hooks();
        return path;
    }

    // The program on the shop, trusting the server's certificate.
    bool StartShop(const QString& path, const SmtpSink& sink)
    {
        if (!RunProgramStart(path, prog))
            return false;
        SetPar(OptionsModule().OptionsParams, "smtp_ca_file", sink.Cert());
        return true;
    }
    // A button of the user bar writes the mail template for the folder's records.
    void MailTheOrders()
    {
        ClickOwnButton("Mail the orders", Act("exportto", {ref_, QStringLiteral("9 F %1").arg(folder_),
                                                           QStringLiteral("unused")}));
        uitest::Pump();
    }

    // The warnings and errors the user was shown, each led by its kind.
    QStringList Told() const
    {
        QStringList lines;
        for (const auto& [kind, text] : events)
            if (kind == "warning" || kind == "error")
                lines << kind + ": " + text;
        return lines;
    }

    QString ref_;
    int32_t folder_ = 0;
};

TEST_F(MailSession, MailsOfADownServerWaitOnTheFailedMailPageUntilResent)
{
    SmtpSink sink;
    if (!sink.Start())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    const int port = sink.Port();
    sink.Stop();  // the server is down at first
    const QString path = MakeShop(port);
    ASSERT_TRUE(StartShop(path, sink));

    // The file action is allowed once; then the script writes the template for the folder.
    answers = {kMsgYes};
    MailTheOrders();
    ASSERT_EQ(MailQueue().Entries.size(), 2u);

    LauncherCalls().ShowNetForm();
    NetForm& w = NetWindow();
    uitest::Pump();
    const int tab = w.TabStrip1.IndexOf("mails");
    ASSERT_GT(tab, 0);
    w.TabStrip1.SetSelectedItem(tab);
    w.TabStrip1_Click();
    uitest::Pump();
    ui::ListView& list = w.Mails.MailsList;
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(w.Mails.MailsFrame.Visible());
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(list.Item(i)->Text(), QStringLiteral("127.0.0.1:%1").arg(port));
        EXPECT_EQ(list.Item(i)->SubItem(5), "Not connected");
        EXPECT_EQ(list.Item(i)->SubItem(4), "1");
    }
    EXPECT_EQ(list.Item(1)->SubItem(2), "ann@example.org");
    EXPECT_EQ(list.Item(2)->SubItem(3), "Your order, Bob");
    EXPECT_TRUE(w.Mails.ResendAllButt.Enabled());
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("failed_mails_page")).isEmpty());

    // Still down: a resend cannot connect and leaves both as they were.
    uitest::Click(w.Mails.ResendAllButt);
    uitest::Pump();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1)->SubItem(5), "Not connected");

    ASSERT_TRUE(sink.Start("mailer", "s3cret", port));
    uitest::Click(w.Mails.ResendAllButt);
    uitest::Pump();
    const QList<QByteArray> mails = sink.Mails(2);
    ASSERT_EQ(mails.size(), 2);
    QStringList envelopes;
    for (const QByteArray& m : mails) {
        envelopes << QString::fromLatin1(m.left(m.indexOf("\r\n")));
        EXPECT_TRUE(m.contains("att_terms.txt")) << m.toStdString();
        EXPECT_TRUE(m.contains(QByteArray("the terms of sale").toBase64()));
    }
    envelopes.sort();
    EXPECT_EQ(envelopes, QStringList({"X-Envelope-To: ann@example.org", "X-Envelope-To: bob@example.org"}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(MailQueue().Entries.empty());
    EXPECT_EQ(w.TabStrip1.IndexOf("mails"), 0);
    EXPECT_FALSE(w.Mails.ResendAllButt.Enabled());
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("failed_mails_empty")).isEmpty());
}

// The developer's "Don't mail/ftp/etc" box on the debug panel: the mail button then sends and
// queues nothing, and the network window's log says mailing is off.
TEST_F(MailSession, TheDebugPanelsSwitchKeepsTheMailsIn)
{
    const QString path = MakeShop(1);
    ASSERT_TRUE(RunProgramStart(path, prog));
    MainForm& main = MainWindow();
    SetPar(OptionsModule().OptionsParams, "developer_tools", "1");
    ShowDebugPanel(true);
    SetDebugPanelMinimized(false);
    uitest::Pump();
    ASSERT_TRUE(main.DebugFrame.Visible());
    ASSERT_TRUE(main.DebugCheck.Exists(2));
    EXPECT_EQ(main.DebugCheck(2).Caption(), "Don't mail/ftp/etc");
    uitest::Click(main.DebugCheck(2));
    uitest::Pump();
    EXPECT_EQ(main.DebugCheck(2).Value(), 1);
    EXPECT_FALSE(uitest::Capture(main, QStringLiteral("debug_panel_no_mailing")).isEmpty());

    answers = {kMsgYes};
    MailTheOrders();
    EXPECT_TRUE(MailQueue().Entries.empty());
    // The lines of the network window's log (this test keeps them).
    QStringList log;
    for (const auto& [kind, text] : events)
        log << kind + ": " + text;
    EXPECT_TRUE(log.contains("debug: Mailing is off. Cancel")) << log.join("\n").toStdString();
    EXPECT_FALSE(log.join("\n").contains("failed")) << log.join("\n").toStdString();

    // Unticked, the same button hands the mails over again (the server is down: both wait).
    uitest::Click(main.DebugCheck(2));
    uitest::Pump();
    MailTheOrders();
    EXPECT_EQ(MailQueue().Entries.size(), 2u);
}

// A template that attaches a named file of the disk: when the file is gone by the time the
// mails go out, each mail still goes, and the user is told which file was not there; a file
// matched by a wildcard pattern that matches nothing stays a quiet case.
TEST_F(MailSession, AMissingNamedAttachmentIsToldAndTheMailsStillGo)
{
    SmtpSink sink;
    if (!sink.Start())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    const QString gone = dir.filePath("price-list.pdf");
    const QString path = MakeShop(sink.Port(), FileSetLine("file", gone, "*") + "\r\n" +
                                                   FileSetLine("file", dir.filePath("*.xls"), "*"));
    ASSERT_TRUE(StartShop(path, sink));

    answers = {kMsgYes};
    MailTheOrders();
    const QList<QByteArray> mails = sink.Mails(2);
    ASSERT_EQ(mails.size(), 2);
    for (const QByteArray& m : mails) {
        EXPECT_TRUE(m.contains("att_terms.txt"));
        EXPECT_FALSE(m.contains("price-list"));
    }
    EXPECT_TRUE(MailQueue().Entries.empty());
    const QStringList warnings = Told();
    const QString told = "warning: The attachment " + gone + " cannot be read";
    EXPECT_EQ(warnings, QStringList({told, told})) << warnings.join("\n").toStdString();
}

// The disk fills up while the mails are written: the stored file of the text cannot be written
// out for them, so each mail goes without it, and the user is told which file that was.
TEST_F(MailSession, AStoredFileThatCannotBeWrittenOutIsToldAndTheMailsStillGo)
{
    SmtpSink sink;
    if (!sink.Start())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    const QString path = MakeShop(sink.Port());
    ASSERT_TRUE(StartShop(path, sink));
    answers = {kMsgYes};
    events.clear();
    {
        testfiles::FullDisk full;
        MailTheOrders();
    }
    const QList<QByteArray> mails = sink.Mails(2);
    ASSERT_EQ(mails.size(), 2);
    for (const QByteArray& m : mails) {
        EXPECT_TRUE(m.contains("the terms are attached")) << m.toStdString();
        EXPECT_FALSE(m.contains("att_terms.txt"));
    }
    EXPECT_TRUE(MailQueue().Entries.empty());
    const QStringList told = Told();
    ASSERT_EQ(told.size(), 2) << told.join("\n").toStdString();
    for (const QString& line : told)
        EXPECT_TRUE(line.startsWith("warning: ") && line.contains("/att_terms.txt")) << line.toStdString();
}

}  // namespace

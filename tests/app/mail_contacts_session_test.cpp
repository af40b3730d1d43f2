// Recipients from the address book, on the demo database as a user reaches them: a mailed
// text output gets the recipient list ticked and a distribution list for the blind copies
// on its recipients page (Design > Text outputs > E-mail); a button runs it for the shown record,
// the contact chooser lists the book's contacts, and the mail goes to the two ticked and the
// list's members. A cancelled choice sends nothing.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/database/database_close.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "exchange/text_outputs.h"
#include "net/mail_queue.h"
#include "net/mail_send.h"
#include "platform/uitest/ui_driver.h"
#include "support/action_text.h"
#include "support/smtp_sink.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/export_target_pages.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/exchange/text_out_form.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"

#include <QFile>
#include <QFontMetrics>
#include <QStringDecoder>
#include <QWidget>

namespace {

// Three contacts, a card without an address, and the list "Board": Bob by his address, Dan
// by his card's UID.
constexpr char kBook[] =
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Archer\r\nEMAIL:ann@example.org\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob Baker\r\nEMAIL:bob@example.org\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Nora No-mail\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy Cole\r\nEMAIL:cy@example.org\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Dan Dale\r\nUID:urn:uuid:dan-1\r\n"
    "EMAIL:dan@example.org\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nKIND:group\r\nFN:Board\r\n"
    "MEMBER:mailto:bob@example.org\r\nMEMBER:urn:uuid:dan-1\r\nEND:VCARD\r\n";

// The same kind of book as an address book exports it in vCard 2.1: names quoted-printable in
// Windows-1251, broken over lines, and the list "Правление" (the board) of Olga and Pyotr.
constexpr char kBook21[] =
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:=CE=EB=FC=E3=E0\r\n"
    "FN;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:=CE=EB=FC=E3=E0\r\n"
    "EMAIL;INTERNET:olga@example.org\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:=CF=B8=F2=F0\r\n"
    "EMAIL;INTERNET:pyotr@example.org\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nX-ADDRESSBOOKSERVER-KIND:group\r\n"
    "FN;CHARSET=windows-1251;ENCODING=QUOTED-PRINTABLE:=CF=F0=E0=E2=EB=E5=\r\n=ED=E8=E5\r\n"
    "X-ADDRESSBOOKSERVER-MEMBER:mailto:olga@example.org\r\n"
    "X-ADDRESSBOOKSERVER-MEMBER:mailto:pyotr@example.org\r\nEND:VCARD\r\n";

class MailContactsSession : public UserSession {
protected:
    void TearDown() override
    {
        ResetMailQueue();
        ResetSmtpState();
        UserSession::TearDown();
    }

    // The demo with a mail template of the shown record's form, its account set earlier.
    QString StartWithNews(const SmtpSink& sink, const QByteArray& contacts = kBook)
    {
        const QString path = CopyDelivered(QStringLiteral("demo.zym"));
        EXPECT_TRUE(Start(path));
        ShowFirstRecord();
        const int16_t formIndex = GetFormIndex(Model().RecordNow.FormID);
        EXPECT_GE(formIndex, 0);
        AddOutputTemplate(formIndex, 7);
        FormDef& form = Model().Forms[static_cast<size_t>(formIndex)];
        TextOutTemplate& t = form.Templates.back();
        t.Name = QStringLiteral("Club news");
        t.Areas[0] = QStringLiteral("nobody@example.org");
        t.Areas[1] = QStringLiteral("Members");
        t.Areas[2] = QStringLiteral("Club news");
        t.Areas[3] = QStringLiteral("The meeting is on Friday.");
        SetPar(t.Settings, "mail_send_via", "2");
        SetPar(t.Settings, "smtp_server", sink.Host());
        SetPar(t.Settings, "smtp_login", "mailer");
        SetPar(t.Settings, "smtp_password", "s3cret");
        SetPar(t.Settings, "smtp_need_login", "1");
        SetPar(t.Settings, "smtp_from", "Club <club@example.org>");
        ref_ = MakeFormItemRef(form.ID, t.ID);
        // Set after the start, which reads the options file.
        SetPar(OptionsModule().OptionsParams, "smtp_ca_file", sink.Cert());
        const QString book = dir.filePath("contacts.vcf");
        QFile f(book);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contacts);
        f.close();
        SetPar(OptionsModule().OptionsParams, "mail_contacts", book);
        return path;
    }
    // The rows of a chooser's check list, as shown.
    static QStringList CheckRows(SelectFieldForm& chooser)
    {
        QStringList rows;
        for (int p = chooser.ListGrid.HeaderRows(); p < chooser.ListGrid.PositionCount(); ++p)
            rows << uitest::CellText(chooser.ListGrid, p, 2);
        return rows;
    }
    // The recipients page of the template's properties, changed by body and confirmed.
    static bool OnRecipientsPage(const std::function<void(OptionsForm&, ExportPages&)>& body)
    {
        bool shown = false;
        WhenShown(QStringLiteral("TextOutForm"), [&](ui::Window& win) {
            auto& f = static_cast<TextOutForm&>(win);
            for (int i = 0; i < f.TmpCombo.ListCount(); ++i)
                if (f.TmpCombo.List(i).endsWith(QStringLiteral("::Club news")))
                    uitest::ChooseItem(f.TmpCombo, i);
            uitest::Pump();
            EXPECT_TRUE(f.TmpCombo.Text().endsWith(QStringLiteral("::Club news")));
            WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& o) {
                shown = true;
                auto& d = static_cast<OptionsForm&>(o);
                d.MainTab.SetSelectedItem(d.MainTab.IndexOf(QStringLiteral("to_maila")));
                d.MainTab_Click();
                body(d, d.Export());
                uitest::Click(d.OkButt);
            });
            uitest::Click(f.toButt1);
            uitest::Pump();
            uitest::Click(f.OkButt);
        });
        uitest::Click(MainWindow().mnuDesigner2(3));
        uitest::Pump();
        return shown;
    }
    // The mail template as the file holds it.
    static const TextOutTemplate* KeptNews()
    {
        const TextOutTemplate* kept = nullptr;
        for (int f = 0; f < Model().DatabaseNow.FormCount; ++f) {
            const FormDef& form = Model().Forms[f];
            for (int j = 0; j < form.TemplateCount; ++j)
                if (form.Templates[size_t(j)].Name == QLatin1String("Club news"))
                    kept = &form.Templates[size_t(j)];
        }
        return kept;
    }
    void RunNews()
    {
        ClickOwnButton(QStringLiteral("Mail the news"),
                       Act("exportto", {ref_, QStringLiteral("1"), QStringLiteral("unused")}));
        uitest::Pump();
    }

    QString ref_;
};

TEST_F(MailContactsSession, TheTickedContactsAndTheListsMembersGetTheMail)
{
    SmtpSink sink;
    if (!sink.Start())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    const QString path = StartWithNews(sink);

    QStringList lists;
    ASSERT_TRUE(OnRecipientsPage([&](OptionsForm& d, ExportPages& p) {
        ASSERT_TRUE(p.toMailAdvFrame.Visible() && p.toMailCheck0.Visible());
        uitest::Click(p.toMailCheck0);
        EXPECT_EQ(p.toMailCheck0.Value(), ui::vbChecked);
        WhenShown(QStringLiteral("SelectFieldForm"), [&](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            for (int p = 0; p < chooser.lv2.PositionCount(); ++p)
                lists << uitest::CellText(chooser.lv2, p, 3);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, QStringLiteral("Board")));
            uitest::Click(chooser.OkButt);
        });
        uitest::Click(p.BCCOption(2));
        uitest::Pump();
        EXPECT_TRUE(p.BCCOption(2).Value());
        EXPECT_EQ(p.BCCOption2.Caption(), GetText(1763, 5) + QStringLiteral(": Board"));
        // The chosen list's name is read on the page, not cut off.
        const QWidget* option = p.BCCOption2.Widget();
        ASSERT_NE(option, nullptr);
        EXPECT_GE(option->width(), QFontMetrics(option->font()).horizontalAdvance(p.BCCOption2.Caption()));
        uitest::Capture(d, QStringLiteral("mail_contacts_recipients_page"));
    }));
    EXPECT_EQ(lists, QStringList{QStringLiteral("Board")});

    QStringList offered;
    answers = {kMsgYes};
    WhenShown(QStringLiteral("SelectFieldForm"), [&](ui::Window& c) {
        auto& chooser = static_cast<SelectFieldForm&>(c);
        offered = CheckRows(chooser);
        for (int p = chooser.ListGrid.HeaderRows(); p < chooser.ListGrid.PositionCount(); ++p) {
            const QString row = uitest::CellText(chooser.ListGrid, p, 2);
            if (row == QLatin1String("ann@example.org") || row == QLatin1String("cy@example.org"))
                uitest::ClickCell(chooser.ListGrid, p, 1);
        }
        uitest::Capture(chooser, QStringLiteral("mail_contacts_chooser"));
        uitest::Click(chooser.OkButt);
    });
    RunNews();
    EXPECT_EQ(offered,
              (QStringList{"ann@example.org", "bob@example.org", "cy@example.org", "dan@example.org"}));
    const QList<QByteArray> mails = sink.Mails(1);
    ASSERT_EQ(mails.size(), 1);
    const QByteArray& mail = mails[0];
    EXPECT_TRUE(
        mail.startsWith("X-Envelope-To: ann@example.org,cy@example.org,bob@example.org,dan@example.org\r\n"))
        << mail.toStdString();
    EXPECT_TRUE(mail.contains("ann@example.org, cy@example.org") ||
                mail.contains("ann@example.org,cy@example.org"))
        << mail.toStdString();
    EXPECT_FALSE(mail.contains("nobody@example.org")) << mail.toStdString();
    EXPECT_FALSE(mail.contains("\r\nBcc:")) << mail.toStdString();
    EXPECT_TRUE(MailQueue().Entries.empty());

    // The user thinks again and cancels the choice: nothing goes out, nothing waits.
    WhenShown(QStringLiteral("SelectFieldForm"),
              [](ui::Window& c) { uitest::Click(static_cast<SelectFieldForm&>(c).CancelButt); });
    RunNews();
    EXPECT_EQ(sink.Mails(2, 1000).size(), 1);
    EXPECT_TRUE(MailQueue().Entries.empty());
    EXPECT_EQ(Troubles(), QString()) << Troubles().toStdString();

    // The ticks are the template's: kept in the file.
    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(QuitAndStartAgain(path));
    const TextOutTemplate* kept = KeptNews();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(GetPar(kept->Settings, QStringLiteral("mail_recipient_list")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(kept->Settings, QStringLiteral("mail_bcc_list")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(kept->Settings, QStringLiteral("mail_bcc_distr_list")), QStringLiteral("Board"));
}

// A list from a vCard 2.1 book is offered, shown and kept by its name as the book means it,
// and the mail's blind copies go to its members.
TEST_F(MailContactsSession, AListFromAVCard21BookKeepsItsName)
{
    SmtpSink sink;
    if (!sink.Start())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    if (!QStringDecoder("windows-1251").isValid())
        GTEST_SKIP() << "Qt was built without ICU and reads no Windows character sets";
    const QString path = StartWithNews(sink, kBook21);
    const QString board = QStringLiteral("Правление");

    QStringList lists;
    ASSERT_TRUE(OnRecipientsPage([&](OptionsForm&, ExportPages& p) {
        WhenShown(QStringLiteral("SelectFieldForm"), [&](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            for (int p = 0; p < chooser.lv2.PositionCount(); ++p)
                lists << uitest::CellText(chooser.lv2, p, 3);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, board));
            uitest::Click(chooser.OkButt);
        });
        uitest::Click(p.BCCOption(2));
        uitest::Pump();
        EXPECT_TRUE(p.BCCOption(2).Value());
        EXPECT_EQ(p.BCCOption2.Caption(), GetText(1763, 5) + QStringLiteral(": ") + board);
    }));
    EXPECT_EQ(lists, QStringList{board});

    answers = {kMsgYes};
    RunNews();
    const QList<QByteArray> mails = sink.Mails(1);
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(
        mails[0].startsWith("X-Envelope-To: nobody@example.org,olga@example.org,pyotr@example.org\r\n"))
        << mails[0].toStdString();
    EXPECT_EQ(Troubles(), QString()) << Troubles().toStdString();

    ASSERT_TRUE(SaveDB());
    ASSERT_TRUE(QuitAndStartAgain(path));
    const TextOutTemplate* kept = KeptNews();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(GetPar(kept->Settings, QStringLiteral("mail_bcc_list")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(kept->Settings, QStringLiteral("mail_bcc_distr_list")), board);
}

}  // namespace

// The properties dialog on a text-output template (mode 10): which controls each kind shows,
// what loading writes, the mail pages, the password kept sealed, Cancel, and the SMTP test
// against a local server that answers, refuses or keeps silent.
#include "windows/dialogs/options/export_target_pages.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/users/secret_store.h"
#include "net/mail_send.h"
#include "platform/vb/module_reset.h"
#include "startup/options_file.h"
#include "support/smtp_sink.h"
#include "windows/dialogs/options/options_form.h"

#include "dialog_fixture.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Tests the export pages in two ways: on a form that is prepared but not shown, for what loading
// does, and through EditTextOutTemplateProps, for what the user's clicks and the closing button do
// to the template.
class ExportPagesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The key that seals passwords is placed in the test's own temporary directory, so no key
        // file elsewhere is used or written.
        SecretKeyPath() = dir_.filePath(QStringLiteral("keys/secret.key"));
    }
    void TearDown() override
    {
        ResetAllModuleState();
        DialogTest::TearDown();
    }
    // Settings is a parameter string as written by SetPar; left empty, it stands for a template
    // without stored choices.
    static TextOutTemplate Template(int16_t kind, const QString& settings = QString())
    {
        TextOutTemplate t;
        t.Name = QStringLiteral("Letters");
        t.Kind = kind;
        t.Settings = settings;
        return t;
    }
    // The dialog on the template, prepared as the editor opens it, not shown.
    static OptionsForm* Prepared(const TextOutTemplate& t)
    {
        // The template and the tag "10" have to be in place before the text is set: that is the
        // last step, and callers find the pages loaded on return. The caller unloads the form.
        TextOutTemplateNow() = t;
        OptionsForm* f = NewOptionsForm();
        f->actText.SetTag(QStringLiteral("10"));
        f->actText.SetText(QStringLiteral("fresh"));
        return f;
    }
    static QStringList Tabs(const OptionsForm& f)
    {
        QStringList keys;
        // Tabs are numbered from 1, so the loop runs up to and including Count.
        for (int i = 1; i <= f.MainTab.Count(); ++i)
            keys << f.MainTab.Key(i);
        return keys;
    }
    // Runs what on the shown dialog, then presses OK or Cancel.
    static void OnShown(std::function<void(OptionsForm&)> what, bool ok)
    {
        // Queued, because the dialog's own call blocks: OnShown has to come before
        // EditTextOutTemplateProps, and the final click is what lets that call return.
        uitest::Later([what, ok] {
            ASSERT_FALSE(ShownOptionsForms().empty());
            // The form shown last is taken, which is the one the test has just opened.
            OptionsForm& f = *ShownOptionsForms().back();
            if (what)
                what(f);
            uitest::Click(ok ? f.OkButt : f.CancelButt);
        });
    }
    static void ShowTab(OptionsForm& f, const QString& key)
    {
        // Selects the tab, then calls the click handler directly to switch the page, and lets
        // pending events run before the test touches its controls.
        f.MainTab.SetSelectedItem(f.MainTab.IndexOf(key));
        f.MainTab_Click();
        uitest::Pump();
    }
    QTemporaryDir dir_;
};

TEST_F(ExportPagesTest, EachKindShowsItsOwnControlsAndTheMailKindsTheirPages)
{
    // Kinds 0 and 1 have both the HTML and the file controls, kind 2 the file controls alone, and
    // kind 5 none of the groups checked here. Kinds 7 and 8 add two mail tabs after "to_props".
    const struct {
        int16_t kind;
        bool html, file, word, mail;
    } cases[] = {{0, true, true, false, false},   {1, true, true, false, false},
                 {2, false, true, false, false},  {4, false, false, true, false},
                 {5, false, false, false, false}, {7, false, false, false, true},
                 {8, false, false, false, true}};
    for (const auto& c : cases) {
        OptionsForm* f = Prepared(Template(c.kind));
        ExportPages& p = f->Export();
        EXPECT_EQ(p.HTMLRepCheck.Visible(), c.html) << c.kind;
        EXPECT_EQ(p.ReturnCheck.Visible(), c.html) << c.kind;
        EXPECT_EQ(p.BRText.Visible(), c.html) << c.kind;
        EXPECT_EQ(p.ExtText.Visible(), c.file) << c.kind;
        EXPECT_EQ(p.NoOpenCheck.Visible(), c.file) << c.kind;
        EXPECT_EQ(p.WordCreateCheck.Visible(), c.word) << c.kind;
        EXPECT_EQ(p.toMailPic.Visible(), c.mail) << c.kind;
        EXPECT_EQ(Tabs(*f),
                  c.mail ? QStringList({"to_props", "to_mail", "to_maila"}) : QStringList{"to_props"})
            << c.kind;
        // Loading writes defaults into the settings, but that does not count as an edit, so Apply
        // stays disabled.
        EXPECT_FALSE(f->ApplyButt.Enabled());
        EXPECT_EQ(f->Caption(), GetText(1759, 0));
        // Unloaded before the next round puts another template into the shared
        // TextOutTemplateNow().
        f->Unload();
    }
}

TEST_F(ExportPagesTest, AnEmptyMailTemplateLoadsWithTheFirstOptionsAndWritesThem)
{
    OptionsForm* f = Prepared(Template(7));
    ExportPages& p = f->Export();
    EXPECT_TRUE(p.toMailTypeOpt0.Value());
    EXPECT_TRUE(p.BCCOption0.Value());
    EXPECT_EQ(p.toSMTPACheck.Value(), ui::vbUnchecked);
    EXPECT_EQ(p.toMailCheck0.Value(), ui::vbUnchecked);
    // Reads the shared settings rather than the template passed in: they started empty, so the "0"
    // values below were written by loading.
    const QString& s = TextOutTemplateNow().Settings;
    for (const char* key : {"mail_send_via", "mail_bcc_list", "brreturn"})
        EXPECT_EQ(GetPar(s, QLatin1String(key)), QStringLiteral("0")) << key;
    EXPECT_FALSE(p.toMailSepPic1.Visible());
    // Send directly: the SMTP section shows; back to the first option: hidden again.
    uitest::Click(p.toMailTypeOpt2);
    EXPECT_TRUE(p.toMailSepPic1.Visible());
    // The stored number is the option's index: toMailTypeOpt2 gives "2".
    EXPECT_EQ(GetPar(TextOutTemplateNow().Settings, QStringLiteral("mail_send_via")), QStringLiteral("2"));
    uitest::Click(p.toMailTypeOpt0);
    EXPECT_FALSE(p.toMailSepPic1.Visible());
    // The mail program's own sending and saved copies are hidden.
    EXPECT_FALSE(p.toMailTypeOpt1.Visible());
    EXPECT_FALSE(p.toMailCheck2.Visible());
    f->Unload();
}

// A value without a shown option stays as stored.
TEST_F(ExportPagesTest, AStoredChoiceOfAHiddenOptionIsKept)
{
    // The value "1" belongs to the hidden toMailTypeOpt1, and "7" lies beyond BCCOption0 to
    // BCCOption2. Loading must not replace either with the "0" that an empty template gets.
    QString s;
    SetPar(s, QStringLiteral("mail_send_via"), QStringLiteral("1"));
    SetPar(s, QStringLiteral("mail_save_outlook"), QStringLiteral("1"));
    SetPar(s, QStringLiteral("mail_bcc_list"), QStringLiteral("7"));
    OptionsForm* f = Prepared(Template(8, s));
    const QString& now = TextOutTemplateNow().Settings;
    EXPECT_EQ(GetPar(now, QStringLiteral("mail_send_via")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(now, QStringLiteral("mail_save_outlook")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(now, QStringLiteral("mail_bcc_list")), QStringLiteral("7"));
    // The SMTP section belongs to the value "2", so a kept "1" leaves it hidden.
    EXPECT_FALSE(f->Export().toMailSepPic1.Visible());
    f->Unload();
}

// No distribution list can be chosen yet: the choice falls back to typed blind copies.
TEST_F(ExportPagesTest, ADistributionListNotChosenFallsBackToTypedCopies)
{
    OptionsForm* f = Prepared(Template(7));
    ExportPages& p = f->Export();
    // The click itself springs back to the first option, and the stored value goes with it: "0",
    // not "2".
    uitest::Click(p.BCCOption2);
    EXPECT_TRUE(p.BCCOption0.Value());
    EXPECT_EQ(GetPar(TextOutTemplateNow().Settings, QStringLiteral("mail_bcc_list")), QStringLiteral("0"));
    EXPECT_TRUE(p.toMailBCCText.Enabled());
    // Counterpart to the fallback: this option stays chosen, is stored as "1" and locks the box
    // for typed addresses.
    uitest::Click(p.BCCOption1);
    EXPECT_EQ(GetPar(TextOutTemplateNow().Settings, QStringLiteral("mail_bcc_list")), QStringLiteral("1"));
    EXPECT_FALSE(p.toMailBCCText.Enabled());
    f->Unload();
}

// Older attachment settings become the file set when it is empty; a file set stays.
TEST_F(ExportPagesTest, AnEmptyFileSetIsMadeFromTheOlderAttachmentSettings)
{
    QString older;
    SetPar(older, QStringLiteral("mail_add_rec_att"), QStringLiteral("1"));
    OptionsForm* f = Prepared(Template(7, older));
    // Just the presence of a file set is checked, not its contents.
    EXPECT_FALSE(GetPar(TextOutTemplateNow().Settings, QStringLiteral("fileset")).isEmpty());
    f->Unload();
    // Keeps the older setting beside the file set, so the test shows that the file set wins when
    // both are there.
    QString set = older;
    SetPar(set, QStringLiteral("fileset"), QStringLiteral("kept"));
    f = Prepared(Template(7, set));
    EXPECT_EQ(GetPar(TextOutTemplateNow().Settings, QStringLiteral("fileset")), QStringLiteral("kept"));
    f->Unload();
}

// The password box is masked; what it stores is sealed, and it shows it again to its user.
TEST_F(ExportPagesTest, ThePasswordIsShownMaskedAndStoredSealed)
{
    TextOutTemplate t = Template(7);
    bool confirmed = false;
    OnShown(
        [](OptionsForm& f) {
            ShowTab(f, QStringLiteral("to_mail"));
            ExportPages& p = f.Export();
            // Sending directly is chosen first, so that the SMTP section is showing when its boxes
            // are typed into.
            uitest::Click(p.toMailTypeOpt2);
            EXPECT_EQ(p.toSMTP_Text2.PasswordChar(), QStringLiteral("*"));
            uitest::Type(p.toSMTP_Text2, QStringLiteral("s3cret"));
            uitest::Type(p.toSMTP_Text0, QStringLiteral("mail.example.org"));
        },
        true);
    // Runs the queued steps above and returns true for OK; the edited settings are then in t.
    confirmed = EditTextOutTemplateProps(t);
    ASSERT_TRUE(confirmed);
    const QString stored = GetPar(t.Settings, QStringLiteral("smtp_password"));
    EXPECT_TRUE(IsSealedSecret(stored)) << stored.toStdString();
    // Searches the whole settings string, so a plain copy of the password under some other key
    // would be found too.
    EXPECT_FALSE(t.Settings.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(GetPar(t.Settings, QStringLiteral("smtp_server")), QStringLiteral("mail.example.org"));
    // Opens the stored template again: the box has to give back the typed text, which proves that
    // the sealed value can be opened with the same key.
    OptionsForm* f = Prepared(t);
    EXPECT_EQ(f->Export().toSMTP_Text2.Text(), QStringLiteral("s3cret"));
    // Loading writes the sealed password back as it was.
    EXPECT_EQ(GetPar(TextOutTemplateNow().Settings, QStringLiteral("smtp_password")), stored);
    f->Unload();
}

TEST_F(ExportPagesTest, CancelLeavesTheTemplateAsItWas)
{
    TextOutTemplate t = Template(0, QStringLiteral("ext=html"));
    // A copy taken before the dialog, because the call works on t itself.
    const TextOutTemplate before = t;
    OnShown(
        [](OptionsForm& f) {
            uitest::Type(f.Export().toNamText, QStringLiteral(" changed"));
            uitest::Click(f.Export().NoOpenCheck);
        },
        false);
    EXPECT_FALSE(EditTextOutTemplateProps(t));
    EXPECT_EQ(t.Name, before.Name);
    EXPECT_EQ(t.Settings, before.Settings);
    // The same typing, now with OK. It shows that the edit does reach the template when confirmed,
    // so the unchanged values after Cancel were not just typing that had no effect.
    OnShown([](OptionsForm& f) { uitest::Type(f.Export().toNamText, QStringLiteral(" changed")); }, true);
    EXPECT_TRUE(EditTextOutTemplateProps(t));
    // Typing adds to the name already in the box: "Letters" and " changed".
    EXPECT_EQ(t.Name, QStringLiteral("Letters changed"));
}

// The three pages of a mail template as the user sees them, captured for a look.
TEST_F(ExportPagesTest, PicturesOfTheThreePages)
{
    QString s;
    SetPar(s, QStringLiteral("mail_send_via"), QStringLiteral("2"));
    SetPar(s, QStringLiteral("smtp_server"), QStringLiteral("mail.example.org:587"));
    SetPar(s, QStringLiteral("smtp_login"), QStringLiteral("shop"));
    SetPar(s, QStringLiteral("smtp_password"), QStringLiteral("s3cret"));
    SetPar(s, QStringLiteral("smtp_need_login"), QStringLiteral("1"));
    SetPar(s, QStringLiteral("smtp_from"), QStringLiteral("shop@example.org"));
    SetPar(s, QStringLiteral("mail_bcc"), QStringLiteral("archive@example.org"));
    // SetPar stored the password in plain text above; SealedMailSettings brings it into the sealed
    // form in which the dialog stores it.
    TextOutTemplate t = Template(7, SealedMailSettings(s));
    OnShown(
        [](OptionsForm& f) {
            for (const char* tab : {"to_props", "to_mail", "to_maila"}) {
                ShowTab(f, QLatin1String(tab));
                // The test checks that a picture was made; judging how the page looks is left to a
                // person.
                EXPECT_FALSE(
                    uitest::Capture(f, QStringLiteral("export_page_") + QLatin1String(tab)).isEmpty());
            }
        },
        false);
    EditTextOutTemplateProps(t);
}

// Adds the SMTP test button to the export pages: Settings builds a template for a given server and
// password, and RunTest opens the dialog, presses the button and returns the message that came up.
class SmtpTestPage : public ExportPagesTest {
protected:
    // The template's settings for the server; the test runs from the page's button.
    QString Settings(const QString& host, const QString& password)
    {
        QString s;
        SetPar(s, QStringLiteral("mail_send_via"), QStringLiteral("2"));
        SetPar(s, QStringLiteral("smtp_server"), host);
        SetPar(s, QStringLiteral("smtp_login"), QStringLiteral("mailer"));
        SetPar(s, QStringLiteral("smtp_password"), password);
        SetPar(s, QStringLiteral("smtp_need_login"), QStringLiteral("1"));
        return SealedMailSettings(s);
    }
    // The message the test ended with; during the test, during() runs on the dialog.
    QString RunTest(const QString& settings, std::function<void(OptionsForm&)> during = {})
    {
        // Queued before the dialog opens, and the dialog is left with Cancel once the test is
        // over.
        OnShown(
            [during](OptionsForm& f) {
                ShowTab(f, QStringLiteral("to_mail"));
                ExportPages& p = f.Export();
                // Has to be queued before the click, which returns when the test has ended. The
                // 200 ms let the test get under way, and the body then runs from the event loop
                // while the click is still waiting.
                if (during)
                    uitest::Later([&f, during] { during(f); }, 200);
                uitest::Click(p.toSMTPTest);
                // However the test ended, the waiting frame must be gone and the dialog usable
                // again.
                EXPECT_FALSE(p.PleaseWaitFrame.Visible());
                EXPECT_TRUE(f.OkButt.Enabled());
            },
            false);
        TextOutTemplate t = Template(7, settings);
        // Removes messages of an earlier run, so that the last one read below belongs to this run.
        // No message gives an empty string.
        shown.clear();
        EditTextOutTemplateProps(t);
        return shown.empty() ? QString() : shown.back().first;
    }
    SmtpSink sink_;
};

TEST_F(SmtpTestPage, TheTestSaysWhetherTheServerTakesTheLogin)
{
    if (!sink_.Start())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    // The sink's certificate is named as the CA file before the first run, so that the connection
    // to the local server can be verified.
    SetPar(OptionsModule().OptionsParams, QStringLiteral("smtp_ca_file"), sink_.Cert());
    // Entry 0 of text 1767 reports success and entry 1 failure; the two runs differ in the
    // password alone.
    EXPECT_EQ(RunTest(Settings(sink_.Host(), QStringLiteral("s3cret"))), GetText(1767, 0));
    EXPECT_EQ(RunTest(Settings(sink_.Host(), QStringLiteral("wrong"))), GetText(1767, 1));
}

// A server that never answers: the dialog stays alive, and its Cancel ends the wait, or the
// time-out does.
TEST_F(SmtpTestPage, ASilentServerIsGivenUpByCancelOrByTheTimeOut)
{
    // The server listens, so connecting works, but nothing sends the greeting with which an SMTP
    // server opens, and the client is left waiting. Port 0 lets the system pick a free port.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    bool waited = false;
    const QString cancelled = RunTest(Settings(host, QStringLiteral("s3cret")), [&](OptionsForm& f) {
        ExportPages& p = f.Export();
        // Taken while the test runs: the frame is up, OK is locked and the frame's own Cancel can
        // be pressed. The flag also proves that this body ran at all.
        waited = p.PleaseWaitFrame.Visible() && !f.OkButt.Enabled() && p.PleaseWaitCancel.Enabled();
        uitest::Click(p.PleaseWaitCancel);
    });
    EXPECT_TRUE(waited);
    // Giving up by hand brings no message box.
    EXPECT_EQ(cancelled, QString());
    // Shortened after the first run, since 300 ms there would come close to the Cancel pressed at
    // about 200 ms. The time-out then ends in the same message as a refused login.
    SmtpTestTimeoutMs() = 300;
    EXPECT_EQ(RunTest(Settings(host, QStringLiteral("s3cret"))), GetText(1767, 1));
}

}  // namespace

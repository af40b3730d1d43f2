// A user edits the demo database's HTML template from Design > Text outputs > HTML output:
// types into an area, inserts a field from the field menu, previews it, clones it, sorts the
// templates, replaces a text in their names, and changes the clone's properties, once
// cancelled and once confirmed. After the program is quit and started again the templates
// are as the user left them.
#include "user_session.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "platform/uitest/ui_driver.h"
#include "startup/help.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/options/export_target_pages.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/exchange/text_out_form.h"
#include "windows/mainwin/main_form.h"

#include "engine/users/secret_store.h"
#include "exchange/text_outputs.h"
#include "net/mail_send.h"
#include "startup/options_file.h"
#include "support/smtp_sink.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>

namespace {

class TextOutputEditorSession : public UserSession {
protected:
    // The HTML templates of every record type, by name.
    static QStringList HtmlTemplates()
    {
        QStringList names;
        const ModelState& m = Model();
        for (int f = 0; f < m.DatabaseNow.FormCount; ++f)
            for (int j = 0; j < m.Forms[f].TemplateCount; ++j)
                if (m.Forms[f].Templates[size_t(j)].Kind == 0)
                    names << m.Forms[f].Templates[size_t(j)].Name;
        return names;
    }
    static void ChooseRow(const QString& text)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, text)) << text.toStdString();
            uitest::Click(chooser.OkButt);
        });
    }
};

TEST_F(TextOutputEditorSession, AnHtmlTemplateEditedClonedSortedAndRenamedStays)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    MainForm& w = MainWindow();
    QStringList opened;
    OpenUrlCall() = [&opened](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    };
    const QStringList before = HtmlTemplates();
    ASSERT_FALSE(before.isEmpty());
    const QString first = before[0];

    bool shown = false;
    WhenShown(QStringLiteral("TextOutForm"), [&](ui::Window& win) {
        shown = true;
        auto& f = static_cast<TextOutForm&>(win);
        ASSERT_GE(f.TmpCombo.ListCount(), 1);
        EXPECT_TRUE(f.TmpCombo.Text().endsWith(QStringLiteral("::") + first));
        TextOutTemplate* tpl = f.CurrentTemplate();
        ASSERT_NE(tpl, nullptr);
        // The head area, typed into at its end.
        uitest::ClickNode(f.ArList, QStringLiteral("area0"));
        f.ArEditText.SetSelStart(static_cast<int>(f.ArEditText.Text().size()));
        uitest::Type(f.ArEditText, QStringLiteral("<p>Edited by hand</p>"));
        EXPECT_TRUE(tpl->Areas[0].endsWith(QStringLiteral("<p>Edited by hand</p>")));
        // A field into the area of every record, from the field menu.
        uitest::ClickNode(f.ArList, QStringLiteral("area1"));
        f.ArEditText.SetSelStart(0);
        {
            uitest::PopupAnswers popup({{QStringLiteral("mnuInsField2"), 1}});
            uitest::Click(f.InsFieldButt);
            uitest::Pump();
        }
        EXPECT_TRUE(tpl->Areas[1].startsWith(u'[')) << tpl->Areas[1].toStdString();
        uitest::Capture(f, QStringLiteral("text_output_editor"));
        // The preview is written with the typed text and opened.
        uitest::Click(f.PreviewButt);
        ASSERT_EQ(opened.size(), 1);
        QFile preview(opened[0]);
        ASSERT_TRUE(preview.open(QIODevice::ReadOnly));
        EXPECT_TRUE(preview.readAll().contains("Edited by hand"));

        // A clone, named by the user.
        AnswerInput(QStringLiteral("Zebra page"));
        f.toButt0.ChooseItem(1);
        uitest::Pump();
        EXPECT_TRUE(f.TmpCombo.Text().endsWith(QStringLiteral("::Zebra page")));
        EXPECT_TRUE(f.toButt3.Enabled());
        // Sorted by name.
        ChooseRow(GetText(1775, 0));
        uitest::Click(f.toButt3);
        uitest::Pump();

        // "page" replaced in the names of every template listed, after a question for each.
        WhenShown(QStringLiteral("SelectFieldForm"), [&](ui::Window& c) {
            auto& chooser = static_cast<SelectFieldForm&>(c);
            for (int p = 0; p < f.TmpCombo.ListCount(); ++p)
                uitest::ClickCell(chooser.ListGrid, chooser.ListGrid.HeaderRows() + p, 1);
            uitest::Capture(chooser, QStringLiteral("text_output_mass_replace"));
            ChooseRow(QStringLiteral("Name"));
            uitest::Click(chooser.OkButt);
        });
        WhenShown(QStringLiteral("InputForm"), [](ui::Window& in) {
            auto* box = dynamic_cast<ui::TextBox*>(in.FindControl(QStringLiteral("Text1")));
            auto* ok = dynamic_cast<ui::CommandButton*>(in.FindControl(QStringLiteral("OkButt")));
            ASSERT_TRUE(box && ok);
            uitest::Type(*box, QStringLiteral("page"));
            AnswerInput(QStringLiteral("site"));
            uitest::Click(*ok);
        });
        answers = {kMsgYes, kMsgYes, kMsgYes, kMsgYes};
        uitest::Click(f.ReplaceButt);
        uitest::Pump();
        EXPECT_TRUE(f.TmpCombo.Text().endsWith(QStringLiteral("::Zebra site")))
            << f.TmpCombo.Text().toStdString();

        // The properties: a cancelled change leaves the template as it was, a confirmed one
        // stays.
        const TextOutTemplate kept = *f.CurrentTemplate();
        WhenShown(QStringLiteral("OptionsForm"), [](ui::Window& o) {
            auto& d = static_cast<OptionsForm&>(o);
            d.Export().toNamText.SetText(QStringLiteral("Never"));
            uitest::Click(d.Export().NoOpenCheck);
            uitest::Click(d.CancelButt);
        });
        uitest::Click(f.toButt1);
        uitest::Pump();
        EXPECT_EQ(f.CurrentTemplate()->Name, kept.Name);
        EXPECT_EQ(f.CurrentTemplate()->Settings, kept.Settings);
        WhenShown(QStringLiteral("OptionsForm"), [](ui::Window& o) {
            auto& d = static_cast<OptionsForm&>(o);
            uitest::Capture(d, QStringLiteral("text_output_properties"));
            d.Export().ExtText.SetText(QString());
            uitest::Type(d.Export().ExtText, QStringLiteral("htm"));
            uitest::Click(d.OkButt);
        });
        uitest::Click(f.toButt1);
        uitest::Pump();
        EXPECT_EQ(GetPar(f.CurrentTemplate()->Settings, QStringLiteral("ext")), QStringLiteral("htm"));
        uitest::Click(f.OkButt);
    });
    uitest::Click(w.mnuDesigner2(1));
    uitest::Pump();
    ASSERT_TRUE(shown);

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const QStringList after = HtmlTemplates();
    ASSERT_EQ(after.size(), before.size() + 1) << after.join(u',').toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral("Zebra site"))) << after.join(u',').toStdString();
    bool edited = false;
    for (int f = 0; f < Model().DatabaseNow.FormCount; ++f)
        for (int j = 0; j < Model().Forms[f].TemplateCount; ++j) {
            const TextOutTemplate& t = Model().Forms[f].Templates[size_t(j)];
            edited = edited || t.Areas[0].contains(QStringLiteral("Edited by hand"));
            if (t.Name == QLatin1String("Zebra site"))
                EXPECT_EQ(GetPar(t.Settings, QStringLiteral("ext")), QStringLiteral("htm"));
        }
    EXPECT_TRUE(edited);
}

// A mail template's properties from Design > Text outputs > E-mail: the SMTP account typed,
// the test run against a local server that takes the login, refuses a wrong password and,
// when silent, is given up; Cancel keeps the template, OK keeps the account, the password
// sealed, after the program is started again.
TEST_F(TextOutputEditorSession, AMailTemplatesAccountIsTestedAndKept)
{
    SmtpSink sink;
    if (!sink.Start())
        GTEST_SKIP() << "python3-aiosmtpd or openssl is not installed";
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    SetPar(OptionsModule().OptionsParams, QStringLiteral("smtp_ca_file"), sink.Cert());
    SmtpTestTimeoutMs() = 500;
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    const QString silentHost = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    // A mail template made earlier.
    AddOutputTemplate(0, 7);
    TextOutTemplate& made = Model().Forms[0].Templates.back();
    made.Name = QStringLiteral("News letter");
    const int32_t id = made.ID;

    // Types the account into the shown dialog's mail page and runs the test; its message.
    const auto test = [this](OptionsForm& d, const QString& host, const QString& password) {
        ExportPages& p = d.Export();
        d.MainTab.SetSelectedItem(d.MainTab.IndexOf(QStringLiteral("to_mail")));
        d.MainTab_Click();
        uitest::Click(p.toMailTypeOpt2);
        for (const auto& [box, text] :
             {std::pair{&p.toSMTP_Text0, host}, std::pair{&p.toSMTP_Text1, QStringLiteral("mailer")},
              std::pair{&p.toSMTP_Text2, password}}) {
            box->SetText(QString());
            uitest::Type(*box, text);
        }
        if (p.toSMTPACheck.Value() != ui::vbChecked)
            uitest::Click(p.toSMTPACheck);
        messages.clear();
        uitest::Click(p.toSMTPTest);
        return messages.empty() ? QString() : messages.back().Text;
    };
    bool shown = false;
    WhenShown(QStringLiteral("TextOutForm"), [&](ui::Window& win) {
        shown = true;
        auto& f = static_cast<TextOutForm&>(win);
        EXPECT_TRUE(f.TmpCombo.Text().endsWith(QStringLiteral("::News letter")));
        const TextOutTemplate before = *f.CurrentTemplate();
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& o) {
            auto& d = static_cast<OptionsForm&>(o);
            EXPECT_EQ(test(d, sink.Host(), QStringLiteral("wrong")), GetText(1767, 1));
            EXPECT_EQ(test(d, silentHost, QStringLiteral("s3cret")), GetText(1767, 1));
            uitest::Click(d.CancelButt);
        });
        uitest::Click(f.toButt1);
        uitest::Pump();
        EXPECT_EQ(f.CurrentTemplate()->Settings, before.Settings);
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& o) {
            auto& d = static_cast<OptionsForm&>(o);
            EXPECT_EQ(test(d, sink.Host(), QStringLiteral("s3cret")), GetText(1767, 0));
            uitest::Capture(d, QStringLiteral("text_output_mail_page"));
            uitest::Click(d.OkButt);
        });
        uitest::Click(f.toButt1);
        uitest::Pump();
        uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuDesigner2(3));
    uitest::Pump();
    ASSERT_TRUE(shown);

    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    const FormDef& form = Model().Forms[0];
    const TextOutTemplate* kept = nullptr;
    for (int j = 0; j < form.TemplateCount; ++j)
        if (form.Templates[size_t(j)].ID == id)
            kept = &form.Templates[size_t(j)];
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(GetPar(kept->Settings, QStringLiteral("smtp_server")), sink.Host());
    EXPECT_EQ(GetPar(kept->Settings, QStringLiteral("mail_send_via")), QStringLiteral("2"));
    const QString stored = GetPar(kept->Settings, QStringLiteral("smtp_password"));
    EXPECT_TRUE(IsSealedSecret(stored));
    QString clear;
    EXPECT_TRUE(OpenSealedSecret(stored, clear));
    EXPECT_EQ(clear, QStringLiteral("s3cret"));
}

}  // namespace

namespace {

// The editor's New, the empty way: the template is made for the record type chosen on the
// wizard's page and the editor, already open, lists it chosen; nothing else opens. The
// template is in the file after the next start.
TEST_F(TextOutputEditorSession, AnEmptyTemplateMadeFromTheEditorsNewIsListedThereAndKept)
{
    const QString path = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(path));
    const QString name = QStringLiteral("Blank page");
    int editors = 0;
    bool made = false;
    WhenShown(QStringLiteral("TextOutForm"), [&](ui::Window& win) {
        ++editors;
        auto& f = static_cast<TextOutForm&>(win);
        // The tasks' page chosen: the wizard is asked for its record type, not the first one.
        int tasks = -1;
        for (int i = 0; i < f.TmpCombo.ListCount(); ++i)
            if (f.TmpCombo.List(i).endsWith(QStringLiteral("::Tasks as a web page")))
                tasks = i;
        ASSERT_GE(tasks, 0);
        uitest::ChooseItem(f.TmpCombo, tasks);
        ASSERT_GE(f.CurFormIdx, 0);
        ASSERT_NE(Model().Forms[f.CurFormIdx].ID, 1);
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& shown) {
            auto& wz = static_cast<WizardForm&>(shown);
            uitest::Click(wz.UseWizOpt0);
            uitest::Click(wz.NextButt);
            OutputTemplatePage& p = wz.OutputTemplate;
            ASSERT_TRUE(p.newTOFrame.Visible());
            p.newTOText0.SetText(QString());
            uitest::Type(p.newTOText0, name);
            uitest::Capture(wz, QStringLiteral("wizard_template_empty_from_editor"));
            uitest::Click(wz.FinButt);
            made = !wz.Visible();
        });
        // An error window in the way fails the test and goes.
        QTimer again;
        QObject::connect(&again, &QTimer::timeout, [] { FailOnErrorWindow(); });
        again.start(50);
        uitest::Click(f.toButt0);
        uitest::Pump();
        again.stop();
        EXPECT_TRUE(made);
        EXPECT_TRUE(f.Visible());
        EXPECT_TRUE(f.TmpCombo.Text().endsWith(QStringLiteral("::") + name))
            << f.TmpCombo.Text().toStdString();
        uitest::Capture(f, QStringLiteral("text_output_editor_empty_made"));
        if (f.Visible())
            uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuDesigner2(1));
    uitest::Pump();
    EXPECT_EQ(editors, 1);
    EXPECT_TRUE(made);
    for (const ShownMessage& m : messages)
        ADD_FAILURE() << "said: " << m.Text.toStdString();
    messages.clear();
    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_TRUE(HtmlTemplates().contains(name)) << HtmlTemplates().join(u',').toStdString();
}

}  // namespace

// The text-output wizards as a user meets them on the delivered example: File > Export >
// "HTML output..." on a folder's contacts writes the page; a query that asks for an output
// opens the same wizard on its results; a record type without a template gets one made from
// a style, or an empty one, and the output runs with it.
#include "user_session.h"

#include "windows/exchange/text_out_form.h"

#include "actions/record_sources.h"
#include "common/list_keys.h"
#include "data/field_text.h"
#include "engine/model/root_element.h"
#include "engine/records/record_store.h"
#include "common/param_string.h"
#include "exchange/text_output_write.h"
#include "startup/text_table.h"
#include "windows/common/list_fillers.h"
#include "windows/dialogs/wizard/wizard_flow.h"
#include "windows/dialogs/wizard/wizard_form.h"

#include <QFile>

namespace {

class OutputWizardsSession : public UserSession {
protected:
    void SetUp() override
    {
        UserSession::SetUp();
        const QString path = dir.filePath(QStringLiteral("example.zym"));
        ASSERT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(Start(path));
        TextOutputHooks h = TextOutputCalls();
        h.OpenDocument = [this](const QString& file) {
            opened << file;
            return true;
        };
        InstallTextOutputHooks(h);
    }

    // Runs body on the wizard of the kind once it is shown, modal.
    static void OnWizard(int16_t kind, std::function<void(WizardForm&)> body)
    {
        // A step failed in it closes the wizard as the user closes it.
        LookUntilShown(
            [kind]() -> ui::Window* {
                for (ui::Window* f : ui::Forms())
                    if (auto* w = dynamic_cast<WizardForm*>(f);
                        w && w->Visible() && w->IsModal() && w->Steps.WizKind == kind)
                        return w;
                return nullptr;
            },
            [body](ui::Window& w) { body(static_cast<WizardForm&>(w)); });
    }
    // The run page: the source by its code, the output file answered in the save dialog,
    // Finish, then the wizard left with Cancel; what the page showed is checked by look.
    void RunOutput(int32_t source, const QString& file, const QString& picture,
                   std::function<void(TextOutputPage&)> look = nullptr)
    {
        OnWizard(kWizardTextOutput, [=, this](WizardForm& w) {
            TextOutputPage& p = w.TextOutput;
            EXPECT_TRUE(p.toFrame.Visible());
            EXPECT_FALSE(w.NextButt.Enabled());
            EXPECT_FALSE(w.BackButt.Enabled());
            EXPECT_TRUE(SelectByItemData(p.toCombo0, source)) << source;
            uitest::Pump();
            if (look)
                look(p);
            {
                uitest::FileDialogAnswers files({file});
                uitest::Click(p.toButton2);
            }
            EXPECT_EQ(p.toText.Tag(), file);
            uitest::Capture(w, picture);
            uitest::Click(w.FinButt);
            EXPECT_TRUE(w.Visible()) << "Finish keeps the page";
            uitest::Click(w.CancelButt);
        });
    }
    static QString Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unread>");
    }
    // The example's friends, as the folder lists them.
    static QStringList Friends()
    {
        QStringList names;
        RootData root;
        for (ui::TreeNode* n : MainWindow().MainList.Nodes())
            if (n->Text() == QLatin1String("Friends") && LoadRootData(KeyToId(n->Key()), root))
                break;
        for (int32_t i = 0; i < root.RecordCount; ++i) {
            const int32_t id = root.RecordIDs[static_cast<size_t>(i)];
            RecordData r;
            neLoadZqRec(id, r, false, false);
            names << GetFieldText(r, Model().Forms[0].Elements[0].ID, false, true, QString());
        }
        return names;
    }

    QStringList opened;
};

TEST_F(OutputWizardsSession, FileExportHtmlOutputWritesTheFoldersContacts)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    const QString out = dir.filePath(QStringLiteral("friends.html"));
    RunOutput(kSourceFolderNow, out, QStringLiteral("wizard_run_output_html"), [](TextOutputPage& p) {
        EXPECT_EQ(p.toCombo1.Text(), QStringLiteral("Contact"));
        EXPECT_EQ(p.toLabel2.Caption(), GetText(340, 5) + QStringLiteral("5"));
        EXPECT_EQ(p.toCombo2.Text(), QStringLiteral("Contact::Contacts as a web page"));
    });
    uitest::Click((*MainWindow().mnuEx2)(3));
    const QString page = Read(out);
    const QStringList friends = Friends();
    ASSERT_EQ(friends.size(), 5);
    for (const QString& name : friends)
        EXPECT_TRUE(page.contains(name)) << name.toStdString() << "\n" << page.toStdString();
    EXPECT_EQ(opened, QStringList{out});
    ExpectQuietSession();
}

TEST_F(OutputWizardsSession, AQueryThatAsksForAnOutputOpensTheWizardOnItsResults)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Work")));
    DatabaseDef& db = Model().DatabaseNow;
    int query = -1;
    for (int q = 0; q < db.QueryCount; ++q)
        if (db.Queries[static_cast<size_t>(q)].Name == QLatin1String("Friends"))
            query = q;
    ASSERT_GE(query, 0);
    SetPar(db.Queries[static_cast<size_t>(query)].Params, QStringLiteral("add_op0"), QStringLiteral("1"));
    const QString out = dir.filePath(QStringLiteral("query.html"));
    RunOutput(kSourceLastResults, out, QStringLiteral("wizard_run_output_query"), [](TextOutputPage& p) {
        EXPECT_EQ(p.toCombo1.Text(), QStringLiteral("Contact"));
        EXPECT_EQ(p.toLabel2.Caption(), GetText(340, 5) + QStringLiteral("5"));
    });
    // Reports: the query's entry.
    MainForm& w = MainWindow();
    int entry = -1;
    for (int i : w.mnuRep2.Indexes())
        if (w.mnuRep2(i).Visible() && w.mnuRep2(i).Caption().contains(QStringLiteral("Friends")))
            entry = i;
    ASSERT_GE(entry, 0);
    uitest::Click(w.mnuRep2(entry));
    const QString page = Read(out);
    for (const QString& name : Friends())
        EXPECT_TRUE(page.contains(name)) << name.toStdString() << "\n" << page.toStdString();
}

// The contacts have no template: "HTML output..." offers to make one. From the HTML table
// style with the name and the phone, the output then runs with it; a second one, made empty,
// runs too (its texts wait for the template editor).
TEST_F(OutputWizardsSession, ATemplateMadeFromAStyleAndAnEmptyOneRunFromTheExportMenu)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Friends")));
    FormDef& contact = Model().Forms[0];
    contact.Templates.clear();
    contact.TemplateCount = 0;
    const QString out = dir.filePath(QStringLiteral("made.html"));
    answers = {kMsgYes};
    OnWizard(kWizardTextOutputTemplate, [&](WizardForm& w) {
        EXPECT_TRUE(w.UseWizFrame.Visible());
        EXPECT_TRUE(w.UseWizOpt1.Value());
        EXPECT_TRUE(w.NextButt.Enabled());
        EXPECT_FALSE(w.BackButt.Enabled());
        EXPECT_FALSE(w.FinButt.Enabled());
        uitest::Capture(w, QStringLiteral("wizard_template_choice"));
        uitest::Click(w.NextButt);
        FieldOrderPage& fields = w.FieldOrder;
        EXPECT_EQ(fields.FFCombo.Text(), QStringLiteral("Contact"));
        for (int i = 0; i < fields.FFList.ListCount(); ++i)
            if (fields.FFList.List(i) == QLatin1String("Name") ||
                fields.FFList.List(i) == QLatin1String("Phone"))
                fields.FFList.SetSelected(i, true);
        uitest::Capture(w, QStringLiteral("wizard_template_fields"));
        // Back and forth: the ticks stay.
        uitest::Click(w.BackButt);
        EXPECT_TRUE(w.UseWizFrame.Visible());
        uitest::Click(w.NextButt);
        EXPECT_EQ(fields.ChosenFields().size(), 2u);
        uitest::Click(w.NextButt);
        OutputTemplatePage& p = w.OutputTemplate;
        EXPECT_TRUE(p.newTOFrame.Visible());
        EXPECT_TRUE(w.FinButt.Enabled());
        EXPECT_FALSE(w.NextButt.Enabled());
        p.newTOText1.SetText(QStringLiteral("Our friends"));
        uitest::Capture(w, QStringLiteral("wizard_template_settings"));
        RunOutput(kSourceFolderNow, out, QStringLiteral("wizard_run_output_made"));
        uitest::Click(w.FinButt);
    });
    uitest::Click((*MainWindow().mnuEx2)(3));
    ASSERT_EQ(contact.TemplateCount, 1);
    EXPECT_EQ(contact.Templates[0].Kind, 0);
    const QString page = Read(out);
    EXPECT_TRUE(page.contains(QStringLiteral("<title>Our friends</title>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<b>Phone</b>")));
    for (const QString& name : Friends())
        EXPECT_TRUE(page.contains(QStringLiteral("<td valign=top>") + name + QStringLiteral("</td>")))
            << name.toStdString() << "\n"
            << page.toStdString();

    // The empty one, of the kind "HTML file", for a record type that has none again.
    contact.Templates.clear();
    contact.TemplateCount = 0;
    const QString empty = dir.filePath(QStringLiteral("empty.html"));
    answers = {kMsgYes};
    messages.clear();
    OnWizard(kWizardTextOutputTemplate, [&](WizardForm& w) {
        uitest::Click(w.UseWizOpt0);
        EXPECT_EQ(w.StepLab.Caption(), StepOfText(0, 2));
        uitest::Click(w.NextButt);
        OutputTemplatePage& p = w.OutputTemplate;
        EXPECT_EQ(p.toNoWizFormsCombo.Text(), QStringLiteral("Contact"));
        EXPECT_EQ(p.NewTOCombo.Text(), TextOutputs().Kinds[0].Name);
        uitest::Capture(w, QStringLiteral("wizard_template_empty"));
        RunOutput(kSourceFolderNow, empty, QStringLiteral("wizard_run_output_empty"));
        uitest::Click(w.FinButt);
    });
    // The editor opens on it, told to the user first. (Asked for the form whose ID is 1, the
    // wizard takes the request for the editor's own, and the editor does not open.)
    QString editorShowed;
    if (contact.ID != 1)
        WhenShown(QStringLiteral("TextOutForm"), [&](ui::Window& f) {
            editorShowed = static_cast<TextOutForm&>(f).TmpCombo.Text();
            uitest::Click(static_cast<TextOutForm&>(f).OkButt);
        });
    uitest::Click((*MainWindow().mnuEx2)(3));
    ASSERT_EQ(contact.TemplateCount, 1);
    EXPECT_EQ(contact.Templates[0].Areas[1], QString());
    EXPECT_TRUE(QFile::exists(empty));
    if (contact.ID != 1) {
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[1].Text, GetText(1757, 0));
        EXPECT_EQ(editorShowed, contact.Name + QStringLiteral("::") + contact.Templates[0].Name);
    }
}

}  // namespace

namespace {

// The top folder holds no records: File > Export > "HTML output..." shows the page, which says
// so and keeps Finish off, instead of telling that the contacts have no template and offering
// to make one (which would not help, and would be offered again after it was made).
TEST_F(OutputWizardsSession, OnAFolderWithoutRecordsThePageSaysThereAreNone)
{
    ASSERT_TRUE(ClickFolder(QStringLiteral("Example")));
    ASSERT_EQ(Model().RootNow.RecordCount, 0);
    const int16_t templates = Model().Forms[0].TemplateCount;
    ASSERT_GT(templates, 0);
    bool shown = false;
    OnWizard(kWizardTextOutput, [&](WizardForm& w) {
        shown = true;
        TextOutputPage& p = w.TextOutput;
        EXPECT_EQ(p.toCombo1.Text(), GetText(507, 0));
        EXPECT_FALSE(p.toFrameIn.Visible());
        EXPECT_FALSE(w.FinButt.Enabled());
        uitest::Capture(w, QStringLiteral("wizard_run_output_no_records"));
        uitest::Click(w.CancelButt);
    });
    // Were the question asked, the user would answer that no template is to be made.
    answers = {kMsgNo};
    uitest::Click((*MainWindow().mnuEx2)(3));
    uitest::Pump();
    EXPECT_TRUE(shown);
    EXPECT_EQ(Model().Forms[0].TemplateCount, templates);
    ExpectQuietSession();
}

}  // namespace

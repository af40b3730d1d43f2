// The import wizard's rules and page: the backup's name and what the page's buttons do.
#include "welcome_fixture.h"

#include "common/param_string.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "exchange/database_import.h"
#include "platform/uitest/ui_driver.h"
#include "startup/dialog_answers.h"
#include "startup/event_report.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_import.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/dialogs/wizard/wizard_launcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

TEST(ImportBackup, TheSuffixGoesBeforeTheFileNamesExtension)
{
    const struct {
        const char* path;
        int32_t seconds;
        const char* backup;
    } cases[] = {
        {"/work/base.zym", 36005, "/work/base-before_sync36005.zym"},
        {"/work/base", 5, "/work/base-before_sync5"},
        {"/work/a.b/base", 0, "/work/a.b/base-before_sync0"},
        {"/work/base.old.zym", 86399, "/work/base.old-before_sync86399.zym"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ImportBackupPath(QString::fromLatin1(c.path), c.seconds), QString::fromLatin1(c.backup))
            << c.path;
}

TEST(ImportBackup, AnExistingCopyIsNeverOverwritten)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("base-before_sync7.zym"));
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString backup = ImportBackupPath(dir.filePath(QStringLiteral("base.zym")), 7);
    EXPECT_NE(backup, taken);
    EXPECT_FALSE(QFileInfo::exists(backup));
    EXPECT_TRUE(backup.contains(QStringLiteral("base-before_sync"))) << backup.toStdString();
}

// The page as File > Import opens it.
class ImportWizardPage : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        ResetWizardWindowHooks();
        WizardWindowHooks().LoadPicture = [](const QString&) { return QImage(); };
        saved = WizardCalls();
        WizardHooks h = saved;
        h.frSet = [this](int32_t) { closes << QStringLiteral("frSet"); };
        h.frSetRoot = [this](int32_t, int32_t, bool) { closes << QStringLiteral("frSetRoot"); };
        h.UseDatabaseButtonBar = [this] { closes << QStringLiteral("bar"); };
        InstallWizardHooks(h);
        EventHooks().AddLine = [this](const QString& text, const QString& kind) { events << kind + text; };
        source = ClosedDatabase(QStringLiteral("source.zym"));
        target = NewDatabase(QStringLiteral("target.zym"));
    }
    void TearDown() override
    {
        InstallWizardHooks(saved);
        ui::UnloadAll();
        uitest::Pump();
        ResetWizardWindowHooks();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }
    // Opens the page and runs body inside its modal show; cancels what body left shown.
    bool Wizard(std::function<void(WizardForm&)> body)
    {
        uitest::Later([body] {
            WizardForm& w = ui::Default<WizardForm>();
            body(w);
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        return ShowWizard(kWizardImport, QString(), QString());
    }
    static void ExpectImportButtons(WizardForm& w, bool enabled)
    {
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(w.Import.ImportButt(i).Enabled(), enabled) << i;
        EXPECT_TRUE(w.Import.ImportButt(0).Enabled());
    }
    // "..." pressed with the file answered and the backup question answered so.
    void Choose(WizardForm& w, const QString& file, int backupAnswer)
    {
        uitest::FileDialogAnswers files({file});
        answers_.push_back(backupAnswer);
        uitest::Click(w.Import.ImportButt(0));
    }
    QStringList Backups() const
    {
        return QDir(Path(QString())).entryList({QStringLiteral("*before_sync*")}, QDir::Files);
    }
    WizardHooks saved;
    QStringList closes;
    QStringList events;
    QString source;
    QString target;
};

TEST_F(ImportWizardPage, OpeningLeavesOnlyTheBrowseButtonEnabled)
{
    EXPECT_FALSE(Wizard([](WizardForm& w) {
        EXPECT_TRUE(w.Import.ImportFrame.Visible());
        EXPECT_EQ(w.Caption(), GetText(1910, kWizardImport));
        EXPECT_TRUE(w.Import.ImportDBText.Text().isEmpty());
        ExpectImportButtons(w, false);
        EXPECT_FALSE(w.Import.ImportSaveButt.Enabled());
        EXPECT_TRUE(w.FinButt.Enabled());
        uitest::Capture(w, QStringLiteral("wizard_import_page_empty"));
    }));
    // Cancel without a source ends nothing.
    EXPECT_TRUE(closes.isEmpty());
}

TEST_F(ImportWizardPage, TheBackupQuestionDecidesWhetherTheImportStarts)
{
    const struct {
        const char* name;
        int answer;
        bool starts;
        int backups;
    } cases[] = {
        {"cancel", kMsgCancel, false, 0},
        {"no", kMsgNo, true, 0},
        {"yes", kMsgYes, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& b : Backups())
            QFile::remove(Path(b));
        shown_.clear();
        EXPECT_TRUE(Wizard([&](WizardForm& w) {
            Choose(w, source, c.answer);
            ASSERT_FALSE(shown_.empty());
            EXPECT_EQ(shown_.back().Text, GetText(527, 0));
            EXPECT_EQ(w.Import.ImportDBText.Text(), c.starts ? source : QString());
            EXPECT_EQ(w.Import.ImportStarted(), c.starts);
            EXPECT_EQ(DialogAnswers().Recording, c.starts);
            ExpectImportButtons(w, c.starts);
            // Nothing is recorded yet: saving waits for the first press.
            EXPECT_FALSE(w.Import.ImportSaveButt.Enabled());
            if (c.answer == kMsgYes)
                uitest::Capture(w, QStringLiteral("wizard_import_page_source"));
            uitest::Click(w.FinButt);
        }));
        EXPECT_EQ(Backups().size(), static_cast<qsizetype>(c.backups)) << Backups().join(' ').toStdString();
        // The backup is a database of its own, the open one's copy.
        if (c.backups == 1) {
            EXPECT_TRUE(Backups()[0].startsWith(QStringLiteral("target-before_sync")));
        }
        EXPECT_EQ(Model().DatabaseNow.FilePath, target);
    }
}

TEST_F(ImportWizardPage, CancellingTheFileDialogKeepsTheSourceAndStopsTheRecording)
{
    EXPECT_TRUE(Wizard([&](WizardForm& w) {
        Choose(w, source, kMsgNo);
        ASSERT_EQ(w.Import.ImportDBText.Text(), source);
        uitest::Click(w.Import.ImportButt(3));
        EXPECT_EQ(DialogAnswers().Count, 1);
        EXPECT_TRUE(w.Import.ImportSaveButt.Enabled());
        {
            uitest::FileDialogAnswers files({QStringLiteral("cancel")});
            uitest::Click(w.Import.ImportButt(0));
        }
        EXPECT_EQ(w.Import.ImportDBText.Text(), source);
        EXPECT_FALSE(DialogAnswers().Recording);
        uitest::Click(w.Import.ImportButt(4));
        EXPECT_EQ(DialogAnswers().Count, 1);
        ExpectImportButtons(w, true);
        uitest::Click(w.FinButt);
    }));
    // Finish ends the import: what came over is shown again.
    EXPECT_EQ(closes,
              (QStringList{QStringLiteral("frSet"), QStringLiteral("frSetRoot"), QStringLiteral("bar")}));
}

TEST_F(ImportWizardPage, AFileThatIsNoDatabaseIsNotTakenAsTheSource)
{
    const QString junk = Path(QStringLiteral("junk.zym"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all");
    f.close();
    EXPECT_FALSE(Wizard([&](WizardForm& w) {
        Choose(w, junk, kMsgYes);
        EXPECT_TRUE(w.Import.ImportDBText.Text().isEmpty());
        ExpectImportButtons(w, false);
    }));
    EXPECT_TRUE(Backups().isEmpty());
    EXPECT_EQ(Model().DatabaseNow.FilePath, target);
}

// Every further button reaches its step with the source, recorded as a press and a choice.
TEST_F(ImportWizardPage, TheFurtherButtonsCallTheirSteps)
{
    struct Row {
        int button;
        int choice;  // -1: no list
    };
    std::vector<Row> rows = {{3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1}};
    for (int item = 0; item < 10; ++item)
        rows.push_back({8, item});
    EXPECT_TRUE(Wizard([&](WizardForm& w) {
        Choose(w, source, kMsgNo);
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << r.button << "/" << r.choice);
            const qsizetype before = events.size();
            const int32_t entries = DialogAnswers().Count;
            if (r.choice >= 0) {
                uitest::Later([r] {
                    ui::Window* chooser = ui::FindForm(QStringLiteral("SelectFieldForm"));
                    ASSERT_TRUE(chooser && chooser->Visible());
                    chooser->SetTag(QStringLiteral("ffff") + QString::number(r.choice));
                    chooser->Hide();
                });
            }
            uitest::Click(w.Import.ImportButt(r.button));
            EXPECT_GT(events.size(), before);
            EXPECT_EQ(DialogAnswers().Entries[static_cast<size_t>(entries)].Key,
                      QStringLiteral("import_butt"));
            EXPECT_EQ(DialogAnswers().Count, entries + (r.choice >= 0 ? 2 : 1));
        }
        uitest::Click(w.FinButt);
    }));
}

}  // namespace

// The import wizard's rules and page: the backup's name, the steps an update shows with those
// that bring scripts first, the update file's keys, and what the page's buttons do.
#include "welcome_fixture.h"

#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/model/head_element.h"
#include "engine/model/root_element.h"
#include "exchange/import_state.h"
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
#include <QTimer>

namespace {

// Only a dot in the file name itself counts, and only the last one: "a.b/base" gets the suffix at
// its end, "base.old.zym" before ".zym". The seconds are written without padding, so 5 stays "5".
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

// The name for second 7 is already taken, so another one must come back that does not exist yet.
// The test fixes only its beginning, not how it is made different.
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

// Builds a log with one empty entry behind the counted ones, so Entries is longer than Count. Code
// that walks Entries to its end instead of stopping at Count would see an entry too many.
DialogAnswerLog Log(const std::vector<DialogAnswerEntry>& entries)
{
    DialogAnswerLog log;
    log.Entries = entries;
    log.Count = static_cast<int32_t>(entries.size());
    log.Entries.emplace_back();
    return log;
}
// Buttons count from 1 and their texts from 0, so Press(5) carries text item 4 and the answer "5".
DialogAnswerEntry Press(int button)
{
    return {QStringLiteral("import_butt"), GetText(2866, button - 1), QString::number(button)};
}
// A list answer is the item behind the prefix "ffff": Chose(3) answers "ffff3".
DialogAnswerEntry Chose(int item)
{
    return {QStringLiteral("list"), GetText(1825, 0), QStringLiteral("ffff") + QString::number(item)};
}

class ImportWizardRules : public WelcomeTest {};

// The twelve entries make seven steps. A message box makes none, and a list answer joins the press
// before it. Steps that bring code move to the front, and both groups keep their recorded order,
// so 5 and 8/1 precede 1, 2/0 and 8/3.
TEST_F(ImportWizardRules, StepsThatBringScriptsComeFirstAndMarked)
{
    const DialogAnswerLog log = Log({
        Press(1),
        {QStringLiteral("msgbox"), QStringLiteral("Replace?"), QStringLiteral("6")},
        Press(2),
        Chose(0),
        Press(8),
        Chose(3),
        Press(5),
        Press(8),
        Chose(1),
        Press(8),
        Chose(99),
        {QStringLiteral("import_butt"), QStringLiteral("Odd"), QStringLiteral("x")},
    });
    const std::vector<UpdateStep> steps = UpdateSteps(log);
    // Two entries hold values that cannot be used: list item 99 leaves the choice at -1, and the
    // answer "x" gives button 0. Both still show as steps, without the code mark.
    const struct {
        int button;
        int choice;
        bool code;
    } expected[] = {{5, -1, true}, {8, 1, true},   {1, -1, false}, {2, 0, false},
                    {8, 3, false}, {8, -1, false}, {0, -1, false}};
    ASSERT_EQ(steps.size(), std::size(expected));
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].Button, expected[i].button);
        EXPECT_EQ(steps[i].Choice, expected[i].choice);
        EXPECT_EQ(steps[i].BringsCode, expected[i].code);
    }
    const QStringList lines = UpdateStepList(log).split(QStringLiteral("\r\n"));
    // One heading and seven steps.
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], GetText(2858, 7));
    // A step that brings code starts with the mark from text 2858, and the others are indented by
    // two spaces instead. A valid choice adds its own name at the end.
    EXPECT_EQ(lines[1], GetText(2858, 8) + QStringLiteral(" ") + GetText(2866, 4));
    EXPECT_EQ(lines[2], GetText(2858, 8) + QStringLiteral(" ") + GetText(2866, 7) + QStringLiteral(" ") +
                            GetText(1826, 1));
    EXPECT_EQ(lines[3], QStringLiteral("  ") + GetText(2866, 0));
    // An empty log gives an empty text, without the heading.
    EXPECT_EQ(UpdateStepList(Log({})), QString());
}

TEST_F(ImportWizardRules, EveryKindThatBringsCodeIsMarked)
{
    for (int item = 0; item < 10; ++item) {
        const std::vector<UpdateStep> steps = UpdateSteps(Log({Press(8), Chose(item)}));
        ASSERT_EQ(steps.size(), 1u);
        // For button 8 the chosen item decides, and items 0, 1, 2, 6 and 7 bring code.
        const bool code = item == 0 || item == 1 || item == 2 || item == 6 || item == 7;
        EXPECT_EQ(steps[0].BringsCode, code) << item;
    }
    // Buttons 1 to 7 are judged by themselves, and of these only 5 brings code.
    for (int button = 1; button <= 7; ++button)
        EXPECT_EQ(UpdateSteps(Log({Press(button)}))[0].BringsCode, button == 5) << button;
}

// The text is the source path, a blank line, the numbered entries, another blank line and then the
// step list. The message box is numbered here too, though it makes no step in that list.
TEST_F(ImportWizardRules, TheContentShowsEachEntryNumberedOnItsLine)
{
    const DialogAnswerLog log =
        Log({Press(1), {QStringLiteral("msgbox"), QStringLiteral("Replace the form?"), QStringLiteral("6")}});
    const QStringList lines =
        UpdateContentText(QStringLiteral("/data/source.zym"), log).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], QStringLiteral("/data/source.zym"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("1. ") + GetText(2866, 0) + QStringLiteral(": 1"));
    EXPECT_EQ(lines[3], QStringLiteral("2. Replace the form?: 6"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], GetText(2858, 7));
}

TEST_F(ImportWizardRules, AnUpdateFileIsNeverTheOpenDatabaseOrTheSource)
{
    const QString open = ClosedDatabase(QStringLiteral("open.zym"));
    const QString source = ClosedDatabase(QStringLiteral("source.zym"));
    // The folder has to exist for the path through "sub/.." to lead to a real file.
    QDir(Path(QString())).mkpath(QStringLiteral("sub"));
    const struct {
        QString target;
        // Files are compared by where they lie, not by how the path is spelled: "sub/../open.zym"
        // is the open database, while "sub/open.zym" is another file of the same name.
        bool refused;
    } cases[] = {
        {open, true},
        {source, true},
        {Path(QStringLiteral("sub/../open.zym")), true},
        {Path(QStringLiteral("update.zym")), false},
        {Path(QStringLiteral("sub/open.zym")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsRefusedUpdateTarget(c.target, open, source), c.refused) << c.target.toStdString();
}

TEST_F(ImportWizardRules, TheUpdateFileCarriesItsKeysAndTheSourceStaysAsItWas)
{
    const QString source = ClosedDatabase(QStringLiteral("source.zym"));
    // The function's own scope closes the file again before the source is used; the bytes are kept
    // as hex to compare at the end.
    const QString before = [&] {
        QFile f(source);
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll().toHex());
    }();
    NewDatabase(QStringLiteral("target.zym"));
    UpdateDescription d;
    d.Title = QStringLiteral("Spring forms");
    d.FromVersionOnly = true;
    d.FromVersion = QStringLiteral("1.0");
    d.SetsVersion = true;
    d.ToVersion = QStringLiteral("1.1");
    const QString update = Path(QStringLiteral("spring.zym"));
    ASSERT_EQ(WriteUpdateFile(source, update, d, QStringLiteral("ANSWERS")), UpdateWrite::Written);
    ASSERT_TRUE(OpenImportSource(update));
    // While the import source is open, DatabaseNow describes that file, so its parameters must be
    // copied before it is closed.
    const QString pars = Model().DatabaseNow.Params;
    CloseImportSource();
    const struct {
        const char* key;
        const char* value;
    } keys[] = {{"update_is", "1"},           {"update_from_ver", "1"},     {"update_from_ver_val", "1.0"},
                {"update_to_ver", "1"},       {"update_to_ver_val", "1.1"}, {"update_title", "Spring forms"},
                {"update_content", "ANSWERS"}};
    for (const auto& k : keys)
        EXPECT_EQ(GetPar(pars, QLatin1String(k.key)), QLatin1String(k.value)) << k.key;
    // Closing the source puts the target back as the current database.
    EXPECT_EQ(Model().DatabaseNow.FilePath, Path(QStringLiteral("target.zym")));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll().toHex()), before);

    // The folder does not exist, so the copy fails, and that has a result of its own.
    EXPECT_EQ(WriteUpdateFile(source, Path(QStringLiteral("no/such/folder/u.zym")), d, QString()),
              UpdateWrite::CopyFailed);
}

// The page as File > Import opens it.
class ImportWizardPage : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        ResetWizardWindowHooks();
        WizardWindowHooks().LoadPicture = [](const QString&) { return QImage(); };
        // The hooks in force are kept before three of them are replaced by recorders, so that
        // TearDown can put them back.
        saved = WizardCalls();
        WizardHooks h = saved;
        h.frSet = [this](int32_t) { closes << QStringLiteral("frSet"); };
        h.frSetRoot = [this](int32_t, int32_t, bool) { closes << QStringLiteral("frSetRoot"); };
        h.UseDatabaseButtonBar = [this] { closes << QStringLiteral("bar"); };
        InstallWizardHooks(h);
        EventHooks().AddLine = [this](const QString& text, const QString& kind) { events << kind + text; };
        // The order matters: the source is made and closed first, and the target made last is the
        // database that stays open for the wizard.
        source = ClosedDatabase(QStringLiteral("source.zym"));
        target = NewDatabase(QStringLiteral("target.zym"));
    }
    void TearDown() override
    {
        // The recorders point into this fixture, so they are taken out before the windows unload
        // and before the fixture goes.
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
        // Has to be queued before ShowWizard, which blocks until the window closes.
        uitest::Later([body] {
            WizardForm& w = ui::Default<WizardForm>();
            body(w);
            // A failed ASSERT only leaves the body, with the window still shown; this Cancel then
            // ends the modal show instead of letting the test hang. The tests get true from Wizard
            // after Finish and false when they cancel without a source.
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        return ShowWizard(kWizardImport, QString(), QString());
    }
    // Buttons 1 to 8 work on a source and change together; button 0 picks the source and must work
    // in either state.
    static void ExpectImportButtons(WizardForm& w, bool enabled)
    {
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(w.Import.ImportButt(i).Enabled(), enabled) << i;
        EXPECT_TRUE(w.Import.ImportButt(0).Enabled());
    }
    // "..." pressed with the file answered and the backup question answered so.
    void Choose(WizardForm& w, const QString& file, int backupAnswer)
    {
        // The file answer holds only while this object lives, which covers the click below.
        uitest::FileDialogAnswers files({file});
        answers_.push_back(backupAnswer);
        uitest::Click(w.Import.ImportButt(0));
    }
    // Gives bare file names, so a caller that needs the file has to put them through Path.
    QStringList Backups() const
    {
        return QDir(Path(QString())).entryList({QStringLiteral("*before_sync*")}, QDir::Files);
    }
    WizardHooks saved;
    // The calls that refresh the main window, in the order they came; empty as long as no import
    // was ended.
    QStringList closes;
    QStringList events;
    QString source;
    QString target;
};

// The body leaves the window shown, so Wizard cancels it and returns false.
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
    // Cancel takes no source at all, No starts without a copy, and Yes starts with exactly one.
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
        // Copies left by an earlier case would spoil the count of this one.
        for (const QString& b : Backups())
            QFile::remove(Path(b));
        shown_.clear();
        // Finish gives true in the cancel case too, where no import was started.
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
        // Making the copy must not leave the copy open in place of the target.
        EXPECT_EQ(Model().DatabaseNow.FilePath, target);
    }
}

// Without the copy nobody could go back: the user decides whether to import all the same.
TEST_F(ImportWizardPage, ABackupThatFailsLeavesTheChoiceToTheUser)
{
    WizardWindowHooks().CopyDatabase = [](const QString&) { return false; };
    for (int answer : {kMsgNo, kMsgYes}) {
        SCOPED_TRACE(answer);
        shown_.clear();
        EXPECT_TRUE(Wizard([&](WizardForm& w) {
            // The first answer asks for the backup; the second goes to the question that follows
            // the failed copy.
            answers_ = {kMsgYes, answer};
            uitest::FileDialogAnswers files({source});
            uitest::Click(w.Import.ImportButt(0));
            ASSERT_EQ(shown_.size(), 2u);
            const QString asked = GetText(527, 1);
            // The stored text has "[*]" where the file name goes, so only the part before it can
            // be compared; the name is checked separately.
            EXPECT_TRUE(shown_[1].Text.startsWith(asked.left(asked.indexOf(QStringLiteral("[*]")))));
            EXPECT_TRUE(shown_[1].Text.contains(QStringLiteral("target-before_sync")));
            EXPECT_EQ(w.Import.ImportStarted(), answer == kMsgYes);
            EXPECT_EQ(DialogAnswers().Recording, answer == kMsgYes);
            // Even if the user goes on, no backup may be reported as taken.
            EXPECT_TRUE(w.Import.BackupTaken().isEmpty());
            uitest::Click(w.FinButt);
        }));
    }
    EXPECT_TRUE(Backups().isEmpty());
}

TEST_F(ImportWizardPage, CancellingTheFileDialogKeepsTheSourceAndStopsTheRecording)
{
    EXPECT_TRUE(Wizard([&](WizardForm& w) {
        Choose(w, source, kMsgNo);
        ASSERT_EQ(w.Import.ImportDBText.Text(), source);
        uitest::Click(w.Import.ImportButt(3));
        // One press makes one entry, and from then on there is something to save.
        EXPECT_EQ(DialogAnswers().Count, 1);
        EXPECT_TRUE(w.Import.ImportSaveButt.Enabled());
        {
            // The answer "cancel" makes the file dialog end without a file.
            uitest::FileDialogAnswers files({QStringLiteral("cancel")});
            uitest::Click(w.Import.ImportButt(0));
        }
        EXPECT_EQ(w.Import.ImportDBText.Text(), source);
        EXPECT_FALSE(DialogAnswers().Recording);
        // The button still works, but with the recording stopped its press adds no entry, so the
        // count stays 1.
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
    // The user would have a backup made, yet a file that cannot be a source leaves no copy, no
    // path in the field and the buttons disabled.
    EXPECT_FALSE(Wizard([&](WizardForm& w) {
        Choose(w, junk, kMsgYes);
        EXPECT_TRUE(w.Import.ImportDBText.Text().isEmpty());
        ExpectImportButtons(w, false);
    }));
    EXPECT_TRUE(Backups().isEmpty());
    EXPECT_EQ(Model().DatabaseNow.FilePath, target);
}

// Every further button reaches its step with the source, recorded as a press and a choice.
// The step either reports (not built yet) or asks through a window of its own, which is left
// by its Cancel.
TEST_F(ImportWizardPage, TheFurtherButtonsCallTheirSteps)
{
    struct Row {
        int button;
        int choice;  // -1: no list
    };
    std::vector<Row> rows = {{3, -1}, {4, -1}, {5, -1}, {6, -1}, {7, -1}};
    for (int item = 0; item < 10; ++item)
        rows.push_back({8, item});
    // The item the next list is to be answered with; -1 means that no list is expected.
    int pendingChoice = -1;
    int asked = 0;
    QTimer closer;
    // A press can block in a window of its own, so a timer does the user's part from within that
    // window's loop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Works on a copy of the window list, because closing a window may change the list, and
        // returns after handling one window, so the next tick starts from a fresh view.
        for (ui::Window* f : std::vector<ui::Window*>(ui::Forms())) {
            if (!f->Visible() || f->Name() == QLatin1String("WizardForm"))
                continue;
            // Answers the list as a user's choice would: the tag gets "ffff" and the item, and
            // hiding the window ends it. Clearing the pending choice makes sure that the next
            // window counts as the step's own.
            if (pendingChoice >= 0 && f->Name() == QLatin1String("SelectFieldForm")) {
                f->SetTag(QStringLiteral("ffff") + QString::number(pendingChoice));
                pendingChoice = -1;
                f->Hide();
                return;
            }
            ++asked;
            if (auto* cancel = dynamic_cast<ui::CommandButton*>(f->FindControl(QStringLiteral("CancelButt"))))
                uitest::Click(*cancel);
            else
                f->Hide();
            return;
        }
    });
    closer.start(20);
    EXPECT_TRUE(Wizard([&](WizardForm& w) {
        Choose(w, source, kMsgNo);
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << r.button << "/" << r.choice);
            const qsizetype before = events.size();
            const int askedBefore = asked;
            const int32_t entries = DialogAnswers().Count;
            pendingChoice = r.choice;
            uitest::Click(w.Import.ImportButt(r.button));
            // For button 8 this shows that the list did open and took the choice; the other rows
            // start at -1 already.
            EXPECT_EQ(pendingChoice, -1);
            // Either sign will do: a line in the event report, or a window the timer had to close.
            EXPECT_TRUE(events.size() > before || asked > askedBefore);
            // The old count is the index of the first new entry, which must be the press itself; a
            // list choice comes after it, so button 8 adds at least two.
            EXPECT_EQ(DialogAnswers().Entries[static_cast<size_t>(entries)].Key,
                      QStringLiteral("import_butt"));
            EXPECT_EQ(DialogAnswers().Entries[static_cast<size_t>(entries)].Answer,
                      QString::number(r.button));
            EXPECT_GE(DialogAnswers().Count, entries + (r.choice >= 0 ? 2 : 1));
        }
        uitest::Click(w.FinButt);
    }));
}

// A second source in the same window: what the first brought is re-pointed through the first's
// pairs before they are forgotten.
TEST_F(ImportWizardPage, ASecondSourceRestoresWhatTheFirstBrought)
{
    const QString second = ClosedDatabase(QStringLiteral("second.zym"));
    // The target is opened again once the second source is made, since the wizard imports into the
    // database that is open.
    OpenDatabase(target, true, QString(), QString());
    ASSERT_EQ(Model().DatabaseNow.FilePath, target);
    const int32_t brought = AddFolder(kTopRootID, QStringLiteral("Brought"));
    const int32_t shown = AddFolder(kTopRootID, QStringLiteral("Shown"));
    EXPECT_TRUE(Wizard([&](WizardForm& w) {
        Choose(w, source, kMsgNo);
        ASSERT_TRUE(w.Import.ImportStarted());
        // As a record import from the first source leaves it: a new folder whose view shows
        // the records of another source folder, both paired.
        RootData root;
        LoadRootEl(brought, root, 0, true);
        // The view still names the folder by its number in the source, 555, which means nothing in
        // the target until it is replaced.
        SetPar(root.Params, QStringLiteral("cd_ds_src0"), QStringLiteral("9 F 555"));
        SaveRootEl(brought, root, false);
        // Each pair leads from a source number to the folder in the target: 777 to "Brought" and
        // 555 to "Shown".
        SortedIdSetAdd(ImportNow().ImportRootMap, 777, brought);
        SortedIdSetAdd(ImportNow().ImportRootMap, 555, shown);
        Choose(w, second, kMsgNo);
        EXPECT_EQ(w.Import.ImportDBText.Text(), second);
        // A negative position means not found: the first source's pairs are gone, so they cannot
        // be applied to the second.
        EXPECT_LT(SortedIdSetFind(ImportNow().ImportRootMap, 555, false), 0);
        uitest::Click(w.FinButt);
    }));
    RootData back;
    LoadRootEl(brought, back, 0, true);
    // 555 was replaced by its partner, and the rest of the value, "9 F ", is unchanged.
    EXPECT_EQ(GetPar(back.Params, QStringLiteral("cd_ds_src0")),
              QStringLiteral("9 F ") + QString::number(shown));
}

TEST_F(ImportWizardPage, TheSaveWritesTheUpdateFileOrNothing)
{
    const QString update = Path(QStringLiteral("update.zym"));
    // The case that writes must stay last: each round deletes the update file first, and the
    // checks after the loop read the one left behind.
    const struct {
        const char* name;
        bool confirm;
        QString file;
        bool written;
        int message;  // item of 2865, -1 none
    } cases[] = {
        {"page cancelled", false, update, false, -1},
        {"file dialog cancelled", true, QStringLiteral("cancel"), false, -1},
        {"over the source", true, source, false, 2},
        {"written", true, update, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(update);
        EXPECT_TRUE(Wizard([&](WizardForm& w) {
            Choose(w, source, kMsgNo);
            uitest::Click(w.Import.ImportButt(3));
            // Drops the backup question, so that what is checked below comes from the save alone.
            shown_.clear();
            // An existing file: the save dialog asks before it is replaced.
            if (QFileInfo::exists(c.file))
                answers_.push_back(kMsgYes);
            uitest::FileDialogAnswers files({c.file});
            // Queued before the save button is pressed, because the options page it opens blocks
            // that press until OK or Cancel.
            uitest::Later([&c, this] {
                for (OptionsForm* d : ShownOptionsForms()) {
                    OptionsPages& p = d->Pages();
                    EXPECT_TRUE(p.UpdContentText.Text().startsWith(source));
                    p.UpdText0.SetText(QStringLiteral("Queries"));
                    // This check box and UpdText2 belong to the version the update sets; the
                    // condition on the version it starts from is left off, so update_from_ver is
                    // "0" in the file.
                    uitest::Click(p.UpdCheck1);
                    p.UpdText2.SetText(QStringLiteral("2"));
                    if (c.written)
                        uitest::Capture(*d, QStringLiteral("wizard_import_save_page"));
                    uitest::Click(c.confirm ? d->OkButt : d->CancelButt);
                }
            });
            uitest::Click(w.Import.ImportSaveButt);
            // Pressing save ends the recording, even when the page or the file dialog is then
            // cancelled.
            EXPECT_FALSE(DialogAnswers().Recording);
            if (c.message < 0)
                EXPECT_TRUE(shown_.empty()) << shown_[0].Text.toStdString();
            else
                EXPECT_EQ(shown_.back().Text, GetText(2865, c.message));
            uitest::Click(w.FinButt);
        }));
        EXPECT_EQ(QFileInfo::exists(update), c.written);
        EXPECT_TRUE(ShownOptionsForms().empty());
    }
    ASSERT_TRUE(OpenImportSource(update));
    const QString pars = Model().DatabaseNow.Params;
    CloseImportSource();
    EXPECT_EQ(GetPar(pars, QStringLiteral("update_title")), QStringLiteral("Queries"));
    EXPECT_EQ(GetPar(pars, QStringLiteral("update_to_ver")), QStringLiteral("1"));
    EXPECT_EQ(GetPar(pars, QStringLiteral("update_to_ver_val")), QStringLiteral("2"));
    EXPECT_EQ(GetPar(pars, QStringLiteral("update_from_ver")), QStringLiteral("0"));
    // The content key holds the recorded log itself: loading it gives back the one press of button
    // 3.
    LoadDialogAnswers(GetPar(pars, QStringLiteral("update_content")));
    ASSERT_EQ(DialogAnswers().Count, 1);
    EXPECT_EQ(DialogAnswers().Entries[0].Key, QStringLiteral("import_butt"));
    EXPECT_EQ(DialogAnswers().Entries[0].Answer, QStringLiteral("3"));
}

}  // namespace

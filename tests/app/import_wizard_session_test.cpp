// A user imports a form and a folder of records from another database through File > Import,
// saves what was done as an update file, and on a copy of the database File > Update
// database replays it: both hold the same records and the copy shows its new version.
#include "user_session.h"

#include "import_source_step.h"

#include "common/param_string.h"
#include "platform/ui/dialogs.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/network_state.h"
#include "windows/mainwin/main_menus.h"
#include "startup/dialog_answers.h"
#include "startup/text_services.h"
#include "common/number_text_helpers.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/dialogs/choosers/select_root_form.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/options_pages.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/mainwin/main_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

namespace {

class ImportWizardSession : public UserSession {
protected:
    // The club: a form "Member" of its own layout and the folder "Members" with three records.
    QString MakeSource()
    {
        const QString path = CreateDatabase(QStringLiteral("club.zym"));
        FormDef& form = Model().Forms[0];
        form.Name = QStringLiteral("Member");
        const int32_t nameField = form.Elements[0].ID;
        AddTextField(QStringLiteral("Phone"), 0);
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{nameField, QStringLiteral("Ann")}},
                    {{nameField, QStringLiteral("Bob")}},
                    {{nameField, QStringLiteral("Cy")}}});
        CloseMadeDatabase();
        return path;
    }
    QString MakeTarget()
    {
        const QString path = CreateDatabase(QStringLiteral("shop.zym"));
        AddFolder(kTopRootID, QStringLiteral("Shop"));
        CloseMadeDatabase();
        return path;
    }
    QString CopyOf(const QString& path, const QString& name)
    {
        const QString copy = dir.filePath(name);
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
        return copy;
    }

    // The folder picker: the folder whose caption starts with the text, then OK.
    static void PickFolder(const QString& caption, const std::function<void()>& then = {})
    {
        WhenShown(QStringLiteral("SelectRootForm"), [caption, then](ui::Window& w) {
            auto& picker = static_cast<SelectRootForm&>(w);
            if (then)
                then();
            bool found = false;
            for (ui::TreeNode* n : picker.RootList.Nodes())
                if (!found && n->Text().startsWith(caption)) {
                    uitest::ClickNode(picker.RootList, n->Key());
                    found = true;
                }
            EXPECT_TRUE(found) << caption.toStdString();
            uitest::Pump();
            uitest::Click(picker.OkButt);
        });
    }
    // The list chooser: the row that shows the text, then OK.
    static void PickRow(const QString& text)
    {
        WhenShown(QStringLiteral("SelectFieldForm"), [text](ui::Window& w) {
            auto& chooser = static_cast<SelectFieldForm&>(w);
            EXPECT_TRUE(ClickRowWith(chooser.lv2, text)) << text.toStdString();
            uitest::Click(chooser.OkButt);
        });
    }

    // Through File > Import: the club chosen with a backup, its form added as a new form, its
    // folder of records as a new folder under "Shop", the whole saved as an update to version 2.
    void ImportAndSave(const QString& source, const QString& update)
    {
        bool saved = false;
        WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& window) {
            auto& w = static_cast<WizardForm&>(window);
            ImportPage& page = w.Import;
            ASSERT_TRUE(ChooseImportSource(page, source, answers)) << page.ImportDBText.Text().toStdString();
            // The form: the one of the same ID here stays, the club's comes as a new one.
            WhenShown(QStringLiteral("InputForm"), [](ui::Window& input) {
                auto& f = static_cast<InputForm&>(input);
                uitest::Click(f.TValOpt0);
                uitest::Click(f.OkButt);
            });
            uitest::Click(page.ImportButt(1));
            // The records: a folder of the club as a new folder, with its records.
            PickRow(GetText(2870, 0));
            PickFolder(QStringLiteral("Members"), [] { PickFolder(QStringLiteral("Shop")); });
            uitest::Click(page.ImportButt(2));
            uitest::Capture(w, QStringLiteral("wizard_import_session_page"));
            ASSERT_TRUE(page.ImportSaveButt.Enabled());
            WhenShown(QStringLiteral("OptionsForm"), [](ui::Window& options) {
                auto& d = static_cast<OptionsForm&>(options);
                OptionsPages& p = d.Pages();
                p.UpdText0.SetText(QStringLiteral("Club members"));
                uitest::Click(p.UpdCheck1);
                p.UpdText2.SetText(QStringLiteral("2"));
                uitest::Click(d.OkButt);
            });
            uitest::FileDialogAnswers files({update});
            uitest::Click(page.ImportSaveButt);
            saved = true;
            uitest::Click(w.FinButt);
        });
        uitest::Click((*MainWindow().mnuIm2)(0));
        ASSERT_TRUE(WaitFor([&] { return saved && !ui::Default<WizardForm>().Visible(); }));
    }

    // The club's records as the folder "Members" lists them after a start on the file.
    QStringList MembersOn(const QString& path)
    {
        ResetAll();
        if (!Start(path) || !ClickFolder(QStringLiteral("Members")))
            return {QStringLiteral("no folder Members")};
        QStringList rows = ListRows();
        rows.sort();
        return rows;
    }
    // File > Update database with the update file, the question answered so.
    void RunUpdate(const QString& update, int answer)
    {
        uitest::FileDialogAnswers files({update});
        answers = {answer};
        uitest::Click(MainWindow().mnuUpdate);
        uitest::Pump();
    }
    // The question as the message box shows it, captured and answered No.
    static void LookAtQuestion(const ShownMessage& question)
    {
        QTimer::singleShot(100, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            uitest::CaptureTo(box, QStringLiteral(ZYM_TEST_OUTPUT_DIR "/update_question.png"));
            box->button(QMessageBox::No)->click();
        });
        EXPECT_EQ(ui::detail::ShowQtMessageBox({question.Text, question.Style, QString()}), kMsgNo);
    }
    bool Told(int group, int item) const
    {
        const QString text = GetText(group, item);
        return std::any_of(messages.begin(), messages.end(), [&](const ShownMessage& m) {
            return m.Text.startsWith(text.left(text.indexOf(QStringLiteral("[*]"))));
        });
    }
};

TEST_F(ImportWizardSession, TheUpdateFileBringsTheSameRecordsToACopy)
{
    const QString source = MakeSource();
    const QString target = MakeTarget();
    const QString copy = CopyOf(target, QStringLiteral("shop-copy.zym"));
    const QString declined = CopyOf(target, QStringLiteral("shop-declined.zym"));
    const QString update = dir.filePath(QStringLiteral("club-update.zym"));
    ASSERT_TRUE(Start(target));
    EXPECT_EQ((*MainWindow().mnuIm2)(0).Caption(), GetText(335, 0));
    ImportAndSave(source, update);
    EXPECT_TRUE(Told(2865, 0));
    ASSERT_TRUE(QFile::exists(update));
    ASSERT_TRUE(QuitAndStartAgain(target));
    const QStringList imported = MembersOn(target);
    ASSERT_EQ(imported.size(), 3) << Shown(imported);

    // Declined: nothing changes, not even a backup.
    ResetAll();
    ASSERT_TRUE(Start(declined));
    messages.clear();
    RunUpdate(update, kMsgNo);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages[0].Text.startsWith(ReplaceStar(GetText(2858, 2), QStringLiteral("Club members"))))
        << messages[0].Text.toStdString();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].Text.contains(GetText(2858, 7))) << messages[0].Text.toStdString();
    LookAtQuestion(messages[0]);
    EXPECT_EQ(FolderNode(QStringLiteral("Members")), nullptr);
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("update_ver")), QString());
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("shop-declined-before_sync*")}).isEmpty());

    // Applied on the copy.
    ResetAll();
    ASSERT_TRUE(Start(copy));
    messages.clear();
    RunUpdate(update, kMsgYes);
    EXPECT_TRUE(Told(2859, 0));
    EXPECT_TRUE(Told(2859, 1));
    EXPECT_EQ(messages.back().Text, ReplaceStar(GetText(2859, 1), QStringLiteral("2")));
    EXPECT_FALSE(DialogAnswers().Replaying);
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("update_ver")), QStringLiteral("2"));
    EXPECT_TRUE(MainWindow().Caption().contains(QStringLiteral("(2)")))
        << MainWindow().Caption().toStdString();
    uitest::Capture(MainWindow(), QStringLiteral("update_session_applied"));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("shop-copy-before_sync*")}).size(), 1);
    ASSERT_TRUE(QuitAndStartAgain(copy));
    EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("update_ver")), QStringLiteral("2"));
    EXPECT_EQ(MembersOn(copy), imported);
}

class UpdateFailures : public ImportWizardSession {
protected:
    // An update file with the head keys and recorded entries given (or a content of its own).
    QString Made(const QString& name, const std::vector<std::pair<const char*, const char*>>& keys,
                 const std::vector<DialogAnswerEntry>& entries, const char* content = nullptr)
    {
        const QString path = CreateDatabase(name);
        // A form of the same ID as the target's first and of another layout.
        AddTextField(QStringLiteral("Phone"), 0);
        for (const auto& [key, value] : keys)
            SetPar(Model().DatabaseNow.Params, QLatin1String(key), QLatin1String(value));
        ResetDialogAnswers();
        DialogAnswerLog& log = DialogAnswers();
        log.Recording = true;
        for (const DialogAnswerEntry& e : entries)
            RecordDialogAnswer(e.Key, e.Context, e.Answer);
        SetPar(Model().DatabaseNow.Params, QStringLiteral("update_content"),
               content ? QLatin1String(content) : SaveDialogAnswers());
        ResetDialogAnswers();
        SaveHeadEl(Model().DatabaseNow);
        CloseMadeDatabase();
        return path;
    }
};

TEST_F(UpdateFailures, EachRefusalSaysWhyAndChangesNothing)
{
    const DialogAnswerEntry press{QStringLiteral("import_butt"), QStringLiteral("Queries..."),
                                  QStringLiteral("3")};
    const DialogAnswerEntry box{QStringLiteral("msgbox"), QStringLiteral("Sure?"), QStringLiteral("6")};
    const QString target = MakeTarget();
    const QString junk = dir.filePath(QStringLiteral("junk.zym"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no database");
    }
    const struct {
        const char* name;
        QString file;
        int group, item;    // the message; group 0: none
        int answer;         // to the question, when it comes
        const char* named;  // what the message names
        size_t told = 1;    // messages in all, the storage library's own first
        bool copyFails = false;
    } cases[] = {
        {"the dialog cancelled", QStringLiteral("cancel"), 0, 0, 0, ""},
        {"the open database itself", target, 2858, 6, 0, ""},
        {"no database", junk, 1068, 0, 0, "", 2},
        {"no update file", Made(QStringLiteral("plain.zym"), {}, {press}), 2858, 0, 0, ""},
        {"another starting version",
         Made(QStringLiteral("v5.zym"),
              {{"update_is", "1"}, {"update_from_ver", "1"}, {"update_from_ver_val", "5"}}, {press}),
         2858, 1, 0, "version 5."},
        {"the starting version empty like this one's, declined",
         Made(QStringLiteral("v0.zym"), {{"update_is", "1"}, {"update_from_ver", "1"}}, {press}), 2858, 2,
         kMsgCancel, ""},
        {"a first entry that is no press",
         Made(QStringLiteral("box.zym"), {{"update_is", "1"}}, {box, press}), 2858, 3, 0, "Sure?"},
        {"a press of no button",
         Made(QStringLiteral("b9.zym"), {{"update_is", "1"}},
              {{QStringLiteral("import_butt"), QStringLiteral("Ninth"), QStringLiteral("9")}}),
         2858, 3, 0, "Ninth"},
        {"no backup taken", Made(QStringLiteral("nobackup.zym"), {{"update_is", "1"}}, {press}), 2858, 4,
         kMsgYes, "", 3, true},
        {"answers that do not decode", Made(QStringLiteral("bad.zym"), {{"update_is", "1"}}, {}, "%%%"), 2858,
         3, 0, ""},
    };
    ASSERT_TRUE(Start(target));
    const auto copy = WizardWindowHooks().CopyDatabase;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WizardWindowHooks().CopyDatabase = c.copyFails ? [](const QString&) { return false; } : copy;
        messages.clear();
        RunUpdate(c.file, c.answer);
        if (c.group == 0) {
            EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
        } else {
            ASSERT_EQ(messages.size(), c.told) << messages.back().Text.toStdString();
            const QString& told = messages.back().Text;
            const QString expected = GetText(c.group, c.item);
            EXPECT_TRUE(told.startsWith(expected.left(expected.indexOf(QStringLiteral("[*]")))))
                << told.toStdString();
            EXPECT_TRUE(told.contains(QLatin1String(c.named))) << told.toStdString();
        }
        EXPECT_EQ(Model().DatabaseNow.FilePath, target);
        EXPECT_FALSE(Globals().NoDatabase);
        EXPECT_FALSE(DialogAnswers().Replaying);
        EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("update_ver")), QString());
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*before_sync*")}).isEmpty());
    }
    // Shared or connected: the network's message, no file asked.
    Model().NetMode = kNetServer;
    messages.clear();
    {
        uitest::FileDialogAnswers files({target});
        RunDatabaseUpdate();
        EXPECT_TRUE(files.Asked().empty());
    }
    Model().NetMode = kNetStandAlone;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, GetText(1850, 2));
}

// The steps done stay done when a replay stops, so the message names the backup; the version
// stays as it was.
TEST_F(UpdateFailures, AReplayThatStopsNamesTheEntryAndTheBackup)
{
    const DialogAnswerEntry box{QStringLiteral("msgbox"), QStringLiteral("Sure?"), QStringLiteral("6")};
    const struct {
        const char* name;
        int button;
        size_t told;  // the question, what the step said, the stop
    } cases[] = {
        // The queries' step asks for the query in its chooser, where the replay holds a box's
        // answer: the replay gives up, and the user cancels the chooser.
        {"the query chooser meets a box's answer", 3, 3},
        // The form of the same ID here: the step asks which way, and meets the answer of a box.
        {"a step's own question meets another answer", 1, 3},
    };
    const QString target = MakeTarget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString update = Made(
            QStringLiteral("stop.zym"),
            {{"update_is", "1"}, {"update_to_ver", "1"}, {"update_to_ver_val", "9"}},
            {{QStringLiteral("import_butt"), GetText(2866, c.button - 1), QString::number(c.button)}, box});
        ResetAll();
        ASSERT_TRUE(Start(target));
        // The step's own question asks the user once the replay gave up on it.
        if (c.button == 3)
            WhenShown(QStringLiteral("SelectFieldForm"), [](ui::Window& chooser) {
                uitest::Click(static_cast<SelectFieldForm&>(chooser).CancelButt);
            });
        else
            WhenShown(QStringLiteral("InputForm"),
                      [](ui::Window& input) { uitest::Click(static_cast<InputForm&>(input).CancelButt); });
        // The import is closed all the same: what the steps done brought is re-pointed and shown.
        int closed = 0;
        WizardHooks calls = WizardCalls();
        const auto bar = calls.UseDatabaseButtonBar;
        calls.UseDatabaseButtonBar = [&closed, bar] {
            ++closed;
            bar();
        };
        InstallWizardHooks(calls);
        messages.clear();
        RunUpdate(update, kMsgYes);
        EXPECT_EQ(closed, 1);
        const QStringList backups = QDir(dir.path()).entryList({QStringLiteral("shop-before_sync*")});
        ASSERT_EQ(backups.size(), 1) << backups.join(' ').toStdString();
        QStringList all;
        for (const ShownMessage& m : messages)
            all << m.Text;
        ASSERT_EQ(messages.size(), c.told) << all.join(QStringLiteral(" | ")).toStdString();
        const QString& told = messages.back().Text;
        EXPECT_TRUE(told.startsWith(ReplaceStar(GetText(2858, 3), QStringLiteral("Sure?"))))
            << told.toStdString();
        EXPECT_TRUE(told.contains(backups[0])) << told.toStdString();
        EXPECT_FALSE(DialogAnswers().Replaying);
        EXPECT_EQ(GetPar(Model().DatabaseNow.Params, QStringLiteral("update_ver")), QString());
        for (const QString& b : backups)
            QFile::remove(dir.filePath(b));
        QFile::remove(update);
    }
}

}  // namespace

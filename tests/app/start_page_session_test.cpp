// The start page of a program whose product definition switches the product mode off: it comes
// up at a start without a database, again from Help and from File > New database, makes a
// database with a password, opens recent databases, hands study documents to the desktop and
// checks for updates over https only when the user switched that on.
#include "added_timers.h"
#include "record_type_answers.h"
#include "update_server.h"

#include "common/param_string.h"
#include "engine/users/users_login.h"
#include "support/action_text.h"
#include "startup/file_paths.h"
#include "startup/command_line.h"
#include "startup/help.h"
#include "startup/intro_form.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "windows/dialogs/welcome_form.h"

#include <QMessageBox>

namespace {

// Runs the program with product mode off, so that a start without a database brings up the start
// page. A test changes the definition first, then registers what the user does on the page, and
// calls Start last, because the page appears and is answered while Start is still running.
class StartPageSession : public RecordTypeAnswers {
protected:
    QByteArray savedHome;
    std::function<bool(const QUrl&)> savedOpener;
    // Addresses the program asked the desktop to open, in order; the replaced opener records them
    // and launches nothing.
    QStringList opened;

    void SetUp() override
    {
        RecordTypeAnswers::SetUp();
        savedHome = qgetenv("HOME");
        // The new database's proposed place, the documents folder, is the test's own.
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        // Written before a test calls Start, so the program already finds product mode off when it
        // comes up.
        Definition(QStringLiteral("product_mode"), QStringLiteral("0"));
        savedOpener = OpenUrlCall();
        OpenUrlCall() = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
    }
    void TearDown() override
    {
        // The login window and the page's outside calls are put back before the base class takes
        // the rest down.
        ResetLoginWindow();
        ResetWelcomeOutsideCalls();
        OpenUrlCall() = savedOpener;
        RecordTypeAnswers::TearDown();
        qputenv("HOME", savedHome);
    }
    // A key of the program folder's product definition.
    void Definition(const QString& key, const QString& value)
    {
        // Reads the whole settings text, changes one key and writes everything back, so the other
        // keys keep their values. The ASSERT lines need this to be a void function, since they
        // leave it with a bare return.
        const QString path = prog + QStringLiteral("KRX_QV_ENGINE/main.dat");
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QString settings = ReadEngineSettingsStream(in.readAll());
        // Closed before the same file is opened again with Truncate, which empties it.
        in.close();
        SetPar(settings, key, value);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(WriteEngineSettingsStream(settings));
    }
    // A press on the start button of the action in the drawn column, as the mouse gives it.
    static void ClickStartButton(WelcomeForm& w, const QString& action)
    {
        for (int i = 0; i < w.ButtonCount; ++i)
            if (w.ButtonAction[static_cast<size_t>(i)] == action) {
                // The buttons are drawn in one picture box, so the press is aimed by row: for i =
                // 2 it lands 300 below kWelcomeButtonTop plus two steps. An action that is not in
                // the column records a failure and presses nothing.
                const double y = kWelcomeButtonTop + i * kWelcomeButtonStep + 300;
                uitest::MouseMove(w.ButtonsPic, 0, 0, 900, y);
                uitest::MouseDown(w.ButtonsPic, ui::vbLeftButton, 0, 900, y);
                uitest::MouseUp(w.ButtonsPic, ui::vbLeftButton, 0, 900, y);
                uitest::Pump();
                return;
            }
        ADD_FAILURE() << "no start button " << action.toStdString();
    }
    static void OnStartPage(std::function<void(WelcomeForm&)> body)
    {
        // The body is copied into the handler because it runs later, after this function has
        // returned. It may still refer to a test's local variables, as those outlive the Start or
        // the click that shows the page.
        WhenShown(QStringLiteral("WelcomeForm"),
                  [body](ui::Window& w) { body(static_cast<WelcomeForm&>(w)); });
    }
    // The box as the program's message box shows it, captured.
    static void CaptureMessage(const ShownMessage& m, const QString& name)
    {
        // Style holds the icon and the buttons in one number: the exclamation bits choose the
        // icon, and the lowest three bits, masked with 7, choose the buttons. Information plus
        // YesNoCancel gives an information box with three buttons.
        QMessageBox box(m.Style & kMsgExclamation ? QMessageBox::Warning : QMessageBox::Information,
                        QStringLiteral("Zym"), m.Text,
                        (m.Style & 7) == kMsgYesNoCancel
                            ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                            : QMessageBox::Ok);
        // Shown without waiting for an answer; the pump lets it paint before it is grabbed.
        box.show();
        uitest::Pump();
        EXPECT_TRUE(box.grab().save(QStringLiteral(ZYM_TEST_OUTPUT_DIR "/") + name + QStringLiteral(".png")));
    }
};

TEST_F(StartPageSession, ComesUpWithoutADatabaseAndAgainFromHelpAndFileNew)
{
    // The checks sit inside the handler, so without this flag a page that never came up would pass
    // unnoticed.
    bool shown = false;
    OnStartPage([&](WelcomeForm& w) {
        shown = true;
        EXPECT_TRUE(w.IsModal());
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_EQ(w.Caption(), GetText(8800, 0) + " Zym");
        // No update address in the definition: no button, no box.
        EXPECT_FALSE(w.UpdButt.Visible());
        EXPECT_FALSE(w.UpdCheck.Visible());
        EXPECT_EQ(w.CurrentAction, "new");
        QStringList actions;
        for (int i = 0; i < w.ButtonCount; ++i)
            actions << w.ButtonAction[static_cast<size_t>(i)];
        EXPECT_EQ(actions, (QStringList{"new", "open", "start", "ex"}));
        EXPECT_TRUE(w.NewDBPic.Visible());
        // The documents folder is looked up under HOME, which SetUp pointed at the test's own
        // folder.
        EXPECT_EQ(w.NewDBPath, dir.path() + QStringLiteral("/Documents/MyDB.zym"));
        uitest::Capture(w, QStringLiteral("start_page_new"));
        ClickStartButton(w, QStringLiteral("open"));
        EXPECT_TRUE(w.OpenDBPic.Visible());
        EXPECT_FALSE(w.NewDBPic.Visible());
        // Two rows are expected here; the test that has opened a database before expects a third
        // one for it.
        EXPECT_EQ(w.NWFiles.RowCount(), 2);
        uitest::Capture(w, QStringLiteral("start_page_recent"));
        ClickStartButton(w, QStringLiteral("start"));
        EXPECT_TRUE(w.qStartPic.Visible());
        EXPECT_TRUE(w.qStartButt(0).Visible());
        // No tutorials page in the definition: its button is hidden.
        EXPECT_FALSE(w.qStartButt(3).Visible());
        uitest::Capture(w, QStringLiteral("start_page_quick_start"));
        uitest::Click(w.qStartButt(0));
        EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(prog + "KRX_QV_ENGINE/basics.pdf").toString()});
        ClickStartButton(w, QStringLiteral("ex"));
        EXPECT_TRUE(w.DocsPic(0).Visible());
        EXPECT_EQ(w.Docs.size(), 2u);
        uitest::Capture(w, QStringLiteral("start_page_study_documents"));
        // The page is modal, so the handler has to close it for Start to go on.
        uitest::CloseBox(w);
    });
    ASSERT_TRUE(Start(QString()));
    ASSERT_TRUE(shown);
    // The opener was replaced and accepts any address, so the file itself is checked here; a
    // missing file would have size 0.
    EXPECT_TRUE(QFileInfo(prog + "KRX_QV_ENGINE/basics.pdf").size() > 1000);

    // The menu entry is given as a function, so it is looked up at the moment of the click and not
    // when the table is built.
    const struct {
        const char* what;
        ui::Menu& (*item)();
        const char* action;
    } ways[] = {{"Help > The basics", []() -> ui::Menu& { return MainWindow().mnuHelp2(1); }, "start"},
                {"File > New database", []() -> ui::Menu& { return MainWindow().mnuFile2(0); }, "new"}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Both values start out empty, so a page that does not come up fails the two comparisons
        // below.
        QString action;
        size_t docs = 0;
        OnStartPage([&](WelcomeForm& w) {
            action = w.CurrentAction;
            docs = w.Docs.size();
            uitest::CloseBox(w);
        });
        uitest::Click(way.item());
        EXPECT_EQ(action, QString::fromLatin1(way.action));
        // Read once at start, still there after the close box unloaded the page.
        EXPECT_EQ(docs, 2u);
    }
    EXPECT_TRUE(Globals().NoDatabase);
}

TEST_F(StartPageSession, ANewDatabaseWithAPasswordIsMadeOpenedAndAsksForItAtTheNextStart)
{
    const QString path = dir.filePath(QStringLiteral("club.zym"));
    // Holds the answer for the file dialog behind the page's first button, and must stay alive
    // until Start has returned.
    uitest::FileDialogAnswers files({path});
    // The record-type wizard that follows, past its first page, takes a template.
    bool wizard = false;
    // Registered before Start as well, because the wizard follows the page within the same call.
    WhenShown(QStringLiteral("WizardForm"), [&](ui::Window& page) {
        auto& w = static_cast<WizardForm&>(page);
        wizard = true;
        EXPECT_FALSE(w.CancelButt.Enabled());
        uitest::Click(w.NextButt);
        uitest::ClickItem(w.RecordType->frList1a, 2);
        uitest::Click(w.NextButt);
        // Queued just before Finish, so that a question raised by the press finds its answer
        // waiting.
        answers = {kMsgNo};
        uitest::Click(w.FinButt);
        // A wizard that stays open is reported, captured and hidden, so the test ends with a
        // failure instead of waiting on it.
        if (w.Visible()) {
            ADD_FAILURE() << "the record-type wizard stayed";
            uitest::Capture(w, QStringLiteral("start_page_wizard_stayed"));
            w.Hide();
        }
    });
    OnStartPage([&](WelcomeForm& w) {
        uitest::Click(w.NewDBButt0);
        EXPECT_EQ(w.NewDBPath, path);
        EXPECT_EQ(w.NewDBText(0).Text(), ShortenPath(path, 60));
        uitest::Click(w.NewDBPassCheck);
        // The password boxes appear once the check box is ticked; typing makes sense from here on.
        ASSERT_TRUE(w.NewDBText(1).Visible());
        uitest::Type(w.NewDBText(1), QStringLiteral("Club 7"));
        uitest::Type(w.NewDBText(2), QStringLiteral("Club 7"));
        uitest::Capture(w, QStringLiteral("start_page_new_password"));
        uitest::Click(w.NewDBOkButt);
    });
    ASSERT_TRUE(Start(QString()));
    EXPECT_TRUE(wizard);
    ASSERT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_FALSE(Globals().WizardAfterNewDatabase);
    EXPECT_GE(Model().DatabaseNow.FormCount, 1);
    EXPECT_FALSE(Welcome().Visible());
    // Taken while the new database is open, to be entered in the login window of the second start.
    const QString admin = Model().Users[0].Login;
    // What the user typed must not stand in the user's record as it is.
    EXPECT_NE(Model().Users[0].Password, "Club 7");

    // The next start asks for the password in the login window.
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(Globals().ProgramEnded);
    // Clears the state of the ended run, so that the same process can start the program a second
    // time.
    ResetAll();
    // Counted rather than flagged: the password typed once has to be enough, with no second login
    // window.
    int asked = 0;
    WhenShown(QStringLiteral("LoginForm"), [&](ui::Window& w) {
        ++asked;
        // The controls are found by name; a missing one, or one of another type, gives null and
        // stops at the ASSERT before it is used.
        auto* user = dynamic_cast<ui::ComboBox*>(w.FindControl(QStringLiteral("UserCombo")));
        auto* pass = dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("PassText")));
        auto* ok = dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt")));
        ASSERT_TRUE(user && pass && ok);
        user->SetText(admin);
        uitest::Type(*pass, QStringLiteral("Club 7"));
        uitest::Click(*ok);
    });
    ASSERT_TRUE(Start(path));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
}

TEST_F(StartPageSession, OpenListsARecentDatabaseAndADoubleClickOpensIt)
{
    QString name;
    const QString path = MakeClub(name, QStringLiteral("club.zym"));
    ASSERT_TRUE(Start(path));
    // The second start depends on this entry, so the test stops here if the first run did not
    // record it.
    ASSERT_EQ(Options().RecentFiles[0], path);
    // The program ends; its next start has no database to open.
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(Globals().ProgramEnded);
    ResetAll();
    int rows = 0;
    bool preselected = false;
    OnStartPage([&](WelcomeForm& w) {
        // With a recent database the page begins on "open", where a start without one begins on
        // "new".
        preselected = w.CurrentAction == QLatin1String("open");
        rows = w.NWFiles.RowCount();
        EXPECT_EQ(w.NWFiles.CellValue(3, 0).toString(), "file0");
        EXPECT_TRUE(w.ClearFilesButt.Enabled());
        uitest::Capture(w, QStringLiteral("start_page_recent_listed"));
        // The row is known by its index, 3, and the click needs its position on screen, hence the
        // conversion. No close box follows: opening the database ends the page.
        uitest::DblClickCell(w.NWFiles, w.NWFiles.PositionOfIndex(3), 3);
    });
    ASSERT_TRUE(Start(QString()));
    EXPECT_TRUE(preselected);
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    // The main window is either active already or still marked to become so.
    EXPECT_TRUE(Globals().ActivateMainPending || ui::ActiveForm() == &MainWindow());
}

TEST_F(StartPageSession, AStudyDocumentsViewButtonHandsItsFileToTheDesktop)
{
    OnStartPage([&](WelcomeForm& w) {
        ClickStartButton(w, QStringLiteral("ex"));
        ASSERT_EQ(w.Docs.size(), 2u);
        ASSERT_TRUE(w.DocViewButt(0).Visible());
        // One view button is in use at a time, and it serves the selected document. That is why
        // button 0 is pressed again below after the selection has moved.
        EXPECT_FALSE(w.DocViewButt(1).Visible());
        uitest::Click(w.DocViewButt(0));
        // The other document, picked by its arrow key.
        uitest::PressKey(w.DocsPic(1), 40);
        EXPECT_EQ(w.SelectedDoc, 1);
        uitest::Capture(w, QStringLiteral("start_page_study_second"));
        uitest::Click(w.DocViewButt(0));
        uitest::CloseBox(w);
    });
    ASSERT_TRUE(Start(QString()));
    // Two addresses must be there before they are read by index.
    ASSERT_EQ(opened.size(), 2);
    const QString docs = prog + QStringLiteral("KRX_QV_ENGINE/docs/");
    // Each address has to lead to a real file within the documents folder, which the recording
    // opener would not notice by itself.
    for (const QString& url : opened) {
        const QString file = QUrl(url).toLocalFile();
        EXPECT_TRUE(file.startsWith(docs)) << file.toStdString();
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    }
    // Both came from the same button, so two different files show that it follows the selection.
    EXPECT_NE(opened[0], opened[1]);
}

TEST_F(StartPageSession, TheUpdateCheckAsksTheServerOnlyOnceSwitchedOn)
{
    updatetest::UpdateServer server;
    ASSERT_TRUE(server.server.isListening());
    // The update button appears because the definition now names an address; without one it stays
    // hidden, as the first test checks.
    Definition(QStringLiteral("softupd"), server.Address());
    // Taken from the running program, so the first case matches whatever build is being tested.
    const QString build = IntroBuildLabelCaption();
    // The fields of an answer are parted by three asterisks. The newer build's answer brings the
    // build 2099.1, a text and a title, which the message shows as "Better lists (2099.1)". The
    // damaged one has 7 where the other two have 1, and must end in a warning with nothing opened.
    const struct {
        const char* what;
        QByteArray answer;
        int32_t reply;
        int style;
        bool opens;
        const char* png;
    } cases[] = {
        {"the same build",
         "***ZYM_UPDATE***1***" + build.toUtf8() + "***x***Notes***https://127.0.0.1/get***", kMsgOk,
         kMsgInformation, false, "start_page_update_same"},
        {"a newer build",
         "***ZYM_UPDATE***1***2099.1***faster sorting***Better lists***https://127.0.0.1/get***", kMsgYes,
         kMsgInformation + kMsgYesNoCancel, true, "start_page_update_newer"},
        {"damaged", "***ZYM_UPDATE***7***2099.1***x***n***https://127.0.0.1/get***", kMsgOk, kMsgExclamation,
         false, "start_page_update_damaged"},
    };
    OnStartPage([&](WelcomeForm& w) {
        ASSERT_TRUE(w.UpdButt.Visible());
        EXPECT_FALSE(w.UpdButt.Enabled());
        uitest::Capture(w, QStringLiteral("start_page_update_off"));
        // Unticked, nothing is asked.
        w.UpdButt_Click();
        uitest::Pump();
        EXPECT_EQ(server.requests, 0);
        uitest::Click(w.UpdCheck);
        EXPECT_TRUE(w.UpdButt.Enabled());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Emptied in every round, so the counts and lists below belong to this case alone.
            messages.clear();
            opened.clear();
            server.answer = c.answer;
            // For the newer build the reply is Yes, which is what lets the download address be
            // opened.
            answers = {c.reply};
            uitest::Click(w.UpdButt);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].Style, c.style);
            if (c.opens) {
                EXPECT_TRUE(messages[0].Text.contains("faster sorting"));
                EXPECT_TRUE(messages[0].Text.contains("Better lists (2099.1)"));
                EXPECT_TRUE(messages[0].Text.contains("https://127.0.0.1/get"));
            } else if (c.style == kMsgInformation)
                EXPECT_TRUE(messages[0].Text.endsWith(GetText(8808, 1) + " " + build));
            CaptureMessage(messages[0], QString::fromLatin1(c.png));
            EXPECT_EQ(opened, c.opens ? QStringList{"https://127.0.0.1/get"} : QStringList{});
        }
        uitest::CloseBox(w);
    });
    ASSERT_TRUE(Start(QString()));
    // One request for each of the three cases: the start, the unticked call and the ticking itself
    // sent none.
    EXPECT_EQ(server.requests, 3);
    EXPECT_TRUE(Options().UpdateCheck);
}

}  // namespace

// The example's timer quits the program as the database opens. The user opens the example
// from the start page of a start with "-close" or "-test" on its command line: the program
// ends once, through the timer, and nothing of the command line runs after it.
TEST_F(StartPageSession, ADatabaseThatQuitsAsItOpensFromTheStartPageEndsTheCommandLineToo)
{
    for (const char* action : {"-close ", "-test "}) {
        SCOPED_TRACE(action);
        const QString example = CopyDelivered(QStringLiteral("example.zym"));
        ASSERT_TRUE(Start(example));
        // The first run puts the timer into the copied example; the second start meets it when the
        // database opens.
        AddTimer(QStringLiteral("Quit at opening"), 0, ScriptOfActions({Act(QStringLiteral("exit"))}));
        uitest::Click(MainWindow().mnuQuit(3));
        ASSERT_TRUE(Globals().ProgramEnded);
        ResetAll();
        messages.clear();
        // A result file left from earlier would look like a test that ran, so it is removed before
        // the second start.
        QFile::remove(TestResultFilePath());
        answers = {kMsgYes};  // the database's scripts may run
        bool fromStartPage = false;
        OnStartPage([&](WelcomeForm& w) {
            ASSERT_EQ(w.NWFiles.CellValue(3, 0).toString(), "file0");
            fromStartPage = true;
            // The opening happens inside the page's handler, while the start still has its command
            // line to deal with.
            uitest::DblClickCell(w.NWFiles, w.NWFiles.PositionOfIndex(3), 3);
        });
        int closings = 0;
        // Counts the program's exits. For "-close" a second one would mean that the command line
        // closed the program again after the timer had.
        ProgramExitCall() = [&closings](int) { ++closings; };
        // False, because the program has already ended by the time the start page is done.
        EXPECT_FALSE(Start(QString::fromLatin1(action)));
        EXPECT_TRUE(fromStartPage);
        EXPECT_TRUE(Globals().ProgramEnded);
        EXPECT_EQ(closings, 1) << "the closing sequence ran once";
        EXPECT_FALSE(QFile::exists(TestResultFilePath())) << "no test ran after the end";
        // The counter is local to this round, so the call that refers to it is replaced before it
        // goes out of scope.
        ProgramExitCall() = [](int) {};
        ResetAll();
    }
}

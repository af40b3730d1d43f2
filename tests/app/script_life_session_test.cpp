// Scripts of the delivered example that meet the program's own life: a database opened by a
// script, or handed over by another start of the program, while that script still runs; a
// timer run at opening or closing that quits the program; a script that goes on after it quit
// the program or closed its record window, or a record command whose database goes (or whose
// record types move) while it walks the selection; timers that tick while a close asks its
// question.
#include "user_session.h"

#include "added_timers.h"

#include "engine/database/database_close.h"
#include "engine/model/element_lookups.h"
#include "engine/records/opened_files.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "support/action_text.h"
#include "support/fault_vfs.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/database_timers.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/main_window.h"
#include "windows/records/record_form.h"
#include "windows/scripts/timer_form.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <utility>

namespace {

class ScriptLife : public UserSession {
protected:
    // A timer of the open database, of the kind per (0 at opening, 2 weekly, 4 at closing).
    // Ann, Bob and Cy in a new folder "Members", as records of the form.
    void AddMembers(const FormDef& form)
    {
        const int32_t field = form.Elements[0].ID;
        AddRecords(AddFolder(kTopRootID, QStringLiteral("Members")), form.ID,
                   {{{field, QStringLiteral("Ann")}},
                    {{field, QStringLiteral("Bob")}},
                    {{field, QStringLiteral("Cy")}}});
    }
    // Every member of the folder "Members" selected in the record list.
    static bool SelectAllMembers()
    {
        MainForm& w = MainWindow();
        if (!ClickFolder(QStringLiteral("Members")) || !ClickRowWith(w.MainGrid, QStringLiteral("Ann")))
            return false;
        uitest::Focus(w.MainGrid);
        uitest::PressGridKey(w.MainGrid, 'A', kCtrl);
        uitest::Pump();
        return true;
    }
    // The first command of the selection's popup menu, run as the command timer runs it.
    static void RunFirstRecordCommand()
    {
        MainForm& w = MainWindow();
        PopUpRecordMenuNow(w, false, true);
        uitest::Click(w.mnuRecUserOp(0));
        ksTimer_Timer();
    }
    // The user at the review pauses of a running script, looking every 50 ms: the first pause
    // is handed to first, which answers it or not; the later ones go on by the first button.
    class ReviewUser {
    public:
        explicit ReviewUser(std::function<void()> first) : first_(std::move(first))
        {
            QObject::connect(&timer_, &QTimer::timeout, [this] {
                if (!MainWindow().ReviewPausePic.Visible())
                    return;
                if (++pauses_ == 1)
                    first_();
                else
                    uitest::Click(MainWindow().ReviewPauseButt(0));
            });
            timer_.start(50);
        }
        void Stop() { timer_.stop(); }
        int Pauses() const { return pauses_; }

    private:
        std::function<void()> first_;
        QTimer timer_;
        int pauses_ = 0;
    };
    QStringList Shown() const
    {
        QStringList texts;
        for (const ShownMessage& message : messages)
            texts << message.Text;
        return texts;
    }
    // The save at closing fails (a full disk) and the close asks whether to close anyway, once;
    // the user says yes. While the question is up, whenAsked runs and the box's own loop runs
    // the window's events; the database open at the end of the question is given back.
    QString CloseWithFailedSave(const std::function<void()>& whenAsked)
    {
        QString openAfterQuestion;
        MessageBoxes().Show = [&](const QString& text, int32_t style, const QString&) {
            messages.push_back({text, style});
            if (text != GetText(536, 1))
                return static_cast<int32_t>(kMsgOk);
            if (Shown().count(text) == 1) {
                whenAsked();
                for (int i = 0; i < 10; ++i)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
                openAfterQuestion = Globals().NoDatabase ? QString() : Model().DatabaseNow.FilePath;
            }
            return static_cast<int32_t>(kMsgYes);  // close anyway
        };
        {
            faultvfs::Armed full({faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
            uitest::Click(MainWindow().mnuQuit(1));
        }
        // An open run inside the close would close the database once more and ask again.
        EXPECT_EQ(Shown().count(GetText(536, 1)), 1) << Shown().join(QLatin1Char('|')).toStdString();
        Hooks();
        return openAfterQuestion;
    }
};

// A button's script asks for the demo and then shows a message. The box lets the main
// window's timers run while it is up; the demo opens only once the script has ended, so the
// message (and whatever the script does after it) still belongs to the example.
TEST_F(ScriptLife, ADatabaseAScriptOpensWaitsForTheScriptToEnd)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(example));
    QStringList openAtMessage;
    MessageBoxes().Show = [this, &openAtMessage](const QString& text, int32_t style, const QString&) {
        messages.push_back({text, style});
        // Ticks of the command timer that come while the user reads the box.
        for (int tick = 0; tick < 3; ++tick)
            ksTimer_Timer();
        openAtMessage << Model().DatabaseNow.FilePath;
        return static_cast<int32_t>(kMsgOk);
    };
    ClickOwnButton(QStringLiteral("To the demo"),
                   ScriptOfActions({Act(QStringLiteral("opendb"), {demo}),
                                    Act(QStringLiteral("show"), {QStringLiteral("Opening the demo")})}));
    ASSERT_EQ(openAtMessage, QStringList{example});
    ASSERT_TRUE(WaitFor([&] { return Model().DatabaseNow.FilePath == demo; }));
    EXPECT_FALSE(Globals().NoDatabase);
}

// The user opens the demo from the file manager while the example's button script waits in
// its message box: the second start hands the file over to this copy, which opens it once the
// script has ended, not under it.
TEST_F(ScriptLife, ADatabaseHandedOverWaitsForTheRunningScript)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(example));
    QStringList openAtMessage;
    MessageBoxes().Show = [this, &openAtMessage, &demo](const QString& text, int32_t style, const QString&) {
        messages.push_back({text, style});
        if (messages.size() == 1) {
            OpenHandedOverDatabase(demo);
            // The box's own loop runs the window's events while the user reads it.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        openAtMessage << Model().DatabaseNow.FilePath;
        return static_cast<int32_t>(kMsgOk);
    };
    ClickOwnButton(QStringLiteral("Two messages"),
                   ScriptOfActions({Act(QStringLiteral("show"), {QStringLiteral("First")}),
                                    Act(QStringLiteral("show"), {QStringLiteral("Second")})}));
    ASSERT_EQ(openAtMessage, (QStringList{example, example}));
    ASSERT_TRUE(WaitFor([&] { return Model().DatabaseNow.FilePath == demo; }));
    EXPECT_FALSE(Globals().NoDatabase);
}

// A timer of the example that runs when the database closes quits the program with it. The
// user closes the database, or quits: the program ends once, without running its closing
// steps and the close timer again inside them until the actions nest too deeply.
TEST_F(ScriptLife, ACloseTimerThatQuitsEndsTheProgramOnce)
{
    struct Case {
        const char* what;
        int quitMenu;  // File menu entry: 1 closes the database, 3 quits
    };
    for (const Case& c : {Case{"the database closed", 1}, Case{"the program quit", 3}}) {
        SCOPED_TRACE(c.what);
        ResetAll();
        events.clear();
        const QString example = CopyDelivered(QStringLiteral("example.zym"));
        ASSERT_TRUE(Start(example));
        ModelState& m = Model();
        TimerDef t;
        t.ID = m.TimerLastID++;
        t.Title = QStringLiteral("Quit with the database");
        t.Enabled = true;
        SetPar(t.Params, QStringLiteral("per"), QStringLiteral("4"));
        t.Script = ScriptOfActions({Act(QStringLiteral("exit"))});
        m.Timers.resize(static_cast<size_t>(m.TimerCount) + 1);
        m.Timers[static_cast<size_t>(m.TimerCount++)] = t;
        int closings = 0;
        ProgramExitCall() = [&closings](int) { ++closings; };
        uitest::Click(MainWindow().mnuQuit(c.quitMenu));
        EXPECT_TRUE(Globals().NoDatabase);
        ASSERT_TRUE(WaitFor([] { return Globals().ProgramEnded; }));
        uitest::Pump();
        EXPECT_EQ(closings, 1);
        EXPECT_EQ(Troubles().toStdString(), "");
        ProgramExitCall() = [](int) {};
    }
}

// Two timers of the example run when it opens: the first quits the program, so the second,
// which would greet the user, finds no database and does not run.
TEST_F(ScriptLife, AnOpenTimerThatQuitsEndsTheOpenTimers)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(example));
    ModelState& m = Model();
    for (const QString& script :
         {ScriptOfActions({Act(QStringLiteral("exit"))}),
          ScriptOfActions({Act(QStringLiteral("show"), {QStringLiteral("Welcome back")})})}) {
        TimerDef t;
        t.ID = m.TimerLastID++;
        t.Title = QStringLiteral("At opening");
        t.Enabled = true;
        SetPar(t.Params, QStringLiteral("per"), QStringLiteral("0"));
        t.Script = script;
        m.Timers.resize(static_cast<size_t>(m.TimerCount) + 1);
        m.Timers[static_cast<size_t>(m.TimerCount++)] = t;
    }
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(Globals().ProgramEnded);
    ResetAll();
    messages.clear();
    answers = {kMsgYes};  // the database's scripts may run
    Start(example);
    EXPECT_TRUE(Globals().ProgramEnded);
    EXPECT_TRUE(Globals().NoDatabase);
    QStringList shown;
    for (const ShownMessage& message : messages)
        shown << message.Text;
    EXPECT_FALSE(shown.contains(QStringLiteral("Welcome back")))
        << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Troubles().toStdString(), "");
}

// A timer of the example that runs at closing asks for the demo. The user opens another
// database from File > Open: the example closes, its timer asks, and the database the user
// chose opens. The open the closed example asked for goes with it; it never replaces the
// user's database at the next tick.
TEST_F(ScriptLife, AnOpenAskedForByAClosedDatabaseNeverReplacesTheOneTheUserOpened)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    const QString mine = dir.filePath(QStringLiteral("mine.zym"));
    ASSERT_TRUE(QFile::copy(example, mine));
    QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Start(example));
    AddTimer(QStringLiteral("To the demo"), 4, ScriptOfActions({Act(QStringLiteral("opendb"), {demo})}));
    {
        uitest::FileDialogAnswers files({mine});
        uitest::Click(MainWindow().mnuFile2(1));
    }
    ASSERT_TRUE(WaitFor([&] { return !Globals().NoDatabase && Model().DatabaseNow.FilePath == mine; }));
    for (int tick = 0; tick < 5; ++tick)
        ksTimer_Timer();
    uitest::Pump();
    EXPECT_EQ(Model().DatabaseNow.FilePath, mine);
    EXPECT_FALSE(Globals().NoDatabase);
}

// A button's script quits the program and has lines after that: once the program has closed
// its database and ended, they do not run (no message, no file written).
TEST_F(ScriptLife, TheLinesAfterAnExitThatEndedTheProgramDoNotRun)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    ASSERT_TRUE(Start(example));
    const QString written = dir.filePath(QStringLiteral("after_exit.txt"));
    answers = {kMsgYes};  // the script may write files
    ClickOwnButton(QStringLiteral("Quit"),
                   ScriptOfActions({Act(QStringLiteral("exit")),
                                    Act(QStringLiteral("show"), {QStringLiteral("After the exit")}),
                                    Act(QStringLiteral("writefile"), {written, QStringLiteral("late")})}));
    uitest::Pump();
    EXPECT_TRUE(Globals().ProgramEnded);
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(Shown().contains(QStringLiteral("After the exit")))
        << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(written));
}

// A button of a record's own window closes the window and then changes the record. The window
// closes as its OK button does, once the script has ended: the change is saved with the record
// and is there after the program was quit and started again.
TEST_F(ScriptLife, AFieldChangedAfterTheRecordWindowsCloseIsSavedWithTheRecord)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    int32_t formIndex = 0;
    FormDef& form = Model().Forms[0];
    const int32_t formID = form.ID;
    const int32_t nameField = form.Elements[0].ID;
    const QString nameElement = form.Elements[0].Name;
    InitFormFields(formIndex, form.ElementCount, 8);
    ElementDef& button = Model().Forms[0].Elements[static_cast<size_t>(Model().Forms[0].ElementCount)];
    button.Top = 1500;
    const QString ref = QStringLiteral("%1 %2").arg(nameField).arg(formID);
    SetPar(button.Params, QStringLiteral("action"),
           ScriptOfActions({Act(QStringLiteral("close")),
                            Act(QStringLiteral("textformula"), {ref, QStringLiteral("Bob the builder")})}));
    ++Model().Forms[0].ElementCount;
    const int32_t members = AddFolder(kTopRootID, QStringLiteral("Members"));
    const std::vector<int32_t> ids = AddRecords(
        members, formID, {{{nameField, QStringLiteral("Ann")}}, {{nameField, QStringLiteral("Bob")}}});
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    ASSERT_TRUE(ShowRecordOf(QStringLiteral("Ann"), nameElement));
    bool shown = false;
    WhenShown(QStringLiteral("RecordForm"), [&](ui::Window& window) {
        auto& record = static_cast<RecordForm&>(window);
        shown = record.Record().ID == ids[1];
        ASSERT_TRUE(shown);
        // The form's one button.
        ASSERT_TRUE(record.Host.SomeRB.Exists(0));
        uitest::Click(record.Host.SomeRB(0));
        if (!WaitFor([&] { return !record.Visible(); }, 5000))
            uitest::Click(record.CancelButt);
    });
    ClickOwnButton(
        QStringLiteral("Bob's window"),
        ScriptOfActions({Act(QStringLiteral("var_strn"), {QStringLiteral("bob"), QString::number(ids[1])}),
                         Act(QStringLiteral("showrec"), {QStringLiteral("bob"), QStringLiteral("bob")})}));
    ASSERT_TRUE(shown);
    RecordData bob;
    neLoadZqRec(ids[1], bob, false, false);
    EXPECT_EQ(zqGetData(bob, nameField), QStringLiteral("Bob the builder"));
    ASSERT_TRUE(QuitAndStartAgain(path));
    RecordData stored;
    neLoadZqRec(ids[1], stored, false, false);
    EXPECT_EQ(zqGetData(stored, nameField), QStringLiteral("Bob the builder"));
}

// The save at closing fails (a full disk) and the close asks whether to close anyway. While
// its box is up the main window's timers tick on: neither the example's weekly timer, switched
// on in the timers window to run in the background, nor the demo that a timer run at closing
// asked for may run against the half-closed database.
TEST_F(ScriptLife, NothingRunsWhileAFailedCloseAsksWhetherToCloseAnyway)
{
    faultvfs::Install();
    struct Case {
        const char* what;
        bool weekly;
        void (*tick)();
    };
    for (const Case& c : {Case{"the weekly timer", true, TimersTimer_Timer},
                          Case{"the open a close timer asked for", false, ksTimer_Timer}}) {
        SCOPED_TRACE(c.what);
        ResetAll();
        Hooks();
        messages.clear();
        // A file of its own each time: the last one was left unclosed by its failed close.
        const QString example = dir.filePath(QStringLiteral("example_%1.zym").arg(c.weekly));
        ASSERT_TRUE(QFile::copy(CopyDelivered(QStringLiteral("example.zym")), example));
        QFile::setPermissions(example, QFile::ReadOwner | QFile::WriteOwner);
        const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
        answers = {kMsgYes};  // the database's scripts may run
        ASSERT_TRUE(Start(example));
        MainClock() = [] { return QDateTime(QDate(2026, 12, 28), QTime(9, 30)); };  // a Monday
        if (c.weekly) {
            bool switched = false;
            WhenShown(QStringLiteral("TimerForm"), [&switched](ui::Window& w) {
                auto& f = static_cast<TimerForm&>(w);
                for (ui::TreeNode* n : f.tList.Nodes())
                    if (n->Text() == QLatin1String("Weekly call"))
                        uitest::ClickNode(f.tList, n->Key());
                ASSERT_TRUE(f.tPic.Visible());
                if (f.EnabledCheck.Value() != ui::vbChecked)
                    uitest::Click(f.EnabledCheck);
                if (f.DontCheckActiveCheck.Value() != ui::vbChecked)
                    uitest::Click(f.DontCheckActiveCheck);
                switched = true;
                uitest::Click(f.CancelButt);
            });
            uitest::Click(MainWindow().mnuDesigner(7));
            ASSERT_TRUE(switched);
        } else {
            AddTimer(QStringLiteral("To the demo"), 4,
                     ScriptOfActions({Act(QStringLiteral("opendb"), {demo})}));
        }
        QString openDuringQuestion;
        bool asked = false;
        MessageBoxes().Show = [&](const QString& text, int32_t style, const QString&) {
            messages.push_back({text, style});
            if (DatabaseClose().ClosingDepth == 0 || asked)
                return static_cast<int32_t>(kMsgOk);
            asked = true;
            for (int tick = 0; tick < 3; ++tick)
                c.tick();
            openDuringQuestion = Globals().NoDatabase ? QString() : Model().DatabaseNow.FilePath;
            return static_cast<int32_t>(kMsgYes);  // close anyway
        };
        {
            faultvfs::Armed full({faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
            uitest::Click(MainWindow().mnuQuit(1));
        }
        ASSERT_TRUE(asked) << Shown().join(QLatin1Char('|')).toStdString();
        // An open run inside the close would close the database once more and ask again.
        EXPECT_EQ(Shown().count(GetText(536, 1)), 1) << Shown().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(openDuringQuestion, example);
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_FALSE(Shown().contains(QStringLiteral("Call a friend today.")))
            << Shown().join(QLatin1Char('|')).toStdString();
        MainClock() = [] { return QDateTime::currentDateTime(); };
    }
}

// A button's script pauses for the user's review; the program runs on meanwhile, and the user
// opens another database from File > Open. The pause ends with the example it began on, and
// the script's later lines never run on the database the user opened.
TEST_F(ScriptLife, AScriptPausedForReviewEndsWhenTheUserOpensAnotherDatabase)
{
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString mine = dir.filePath(QStringLiteral("mine.zym"));
    ASSERT_TRUE(QFile::copy(example, mine));
    QFile::setPermissions(mine, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Start(example));
    bool paused = false;
    bool stillPaused = false;
    bool looked = false;
    uitest::Later(
        [&] {
            paused = MainWindow().ReviewPausePic.Visible();
            {
                uitest::FileDialogAnswers files({mine});
                uitest::Click(MainWindow().mnuFile2(1));
            }
            // A pause that outlived its database is answered, so that the test goes on.
            uitest::Later(
                [&] {
                    stillPaused = MainWindow().ReviewPausePic.Visible();
                    if (stillPaused)
                        uitest::Click(MainWindow().ReviewPauseButt(0));
                    looked = true;
                },
                200);
        },
        100);
    ClickOwnButton(QStringLiteral("Review"),
                   ScriptOfActions({Act(QStringLiteral("special"),
                                        {QStringLiteral("review_pause"), QStringLiteral("Check the list")}),
                                    Act(QStringLiteral("show"), {QStringLiteral("After the pause")})}));
    ASSERT_TRUE(WaitFor([&] { return looked; }));
    ASSERT_TRUE(paused);
    ASSERT_TRUE(WaitFor([&] { return !Globals().NoDatabase && Model().DatabaseNow.FilePath == mine; }));
    uitest::Pump();
    EXPECT_FALSE(stillPaused);
    EXPECT_FALSE(MainWindow().ReviewPausePic.Visible());
    EXPECT_FALSE(Shown().contains(QStringLiteral("After the pause")))
        << Shown().join(QLatin1Char('|')).toStdString();
}

// The save at closing fails and the close asks whether to close anyway; meanwhile the user
// opens the demo from the file manager, and the second start hands it over. The demo waits for
// the close to end instead of opening inside it (which would close the example once more and
// ask again), then opens.
TEST_F(ScriptLife, ADatabaseHandedOverDuringAFailedCloseOpensAfterTheClose)
{
    faultvfs::Install();
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    const QString demo = CopyDelivered(QStringLiteral("demo.zym"));
    ASSERT_TRUE(Start(example));
    const QString openAfterQuestion = CloseWithFailedSave([&] { OpenHandedOverDatabase(demo); });
    EXPECT_EQ(openAfterQuestion, example);
    ASSERT_TRUE(WaitFor([&] { return !Globals().NoDatabase && Model().DatabaseNow.FilePath == demo; }));
}

// The form's record command pauses for the user's review and then marks the record done. The
// user selects all three members and runs it; during the first pause the user opens another
// copy of the club from File > Open. The command ends with the club it began on: the members of
// the copy, which carry the same record numbers, are neither paused for nor marked.
TEST_F(ScriptLife, ARecordCommandOnASelectionEndsWhenItsDatabaseCloses)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    FormDef& form = Model().Forms[0];
    const QString nameElement = form.Elements[0].Name;
    const QString ref = QStringLiteral("%1 %2").arg(form.Elements[0].ID).arg(form.ID);
    SetPar(form.Params, QStringLiteral("pmenu_n"), QStringLiteral("1"));
    SetPar(form.Params, QStringLiteral("pmenu_0_name"), QStringLiteral("Review"));
    SetPar(form.Params, QStringLiteral("pmenu_0_script"),
           ScriptOfActions(
               {Act(QStringLiteral("special"), {QStringLiteral("review_pause"), QStringLiteral("Check")}),
                Act(QStringLiteral("textformula"), {ref, QStringLiteral("Done")})}));
    AddMembers(form);
    CloseMadeDatabase();
    const QString copy = dir.filePath(QStringLiteral("copy.zym"));
    ASSERT_TRUE(QFile::copy(path, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(SelectAllMembers());
    // Each pause is answered by the user; the first one opens the copy instead.
    ReviewUser user([&] {
        uitest::FileDialogAnswers files({copy});
        uitest::Click(MainWindow().mnuFile2(1));
    });
    RunFirstRecordCommand();
    ASSERT_TRUE(WaitFor([&] { return !Globals().NoDatabase && Model().DatabaseNow.FilePath == copy; }));
    uitest::Pump();
    user.Stop();
    EXPECT_EQ(user.Pauses(), 1);
    ASSERT_TRUE(QuitAndStartAgain(copy));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    for (const QString& name : {QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")})
        EXPECT_TRUE(Listed(name)) << name.toStdString() << "\n" << UserSession::Shown(ListRows());
    EXPECT_FALSE(Listed(QStringLiteral("Done"))) << UserSession::Shown(ListRows());
}

// The save at closing fails and the close asks whether to close anyway. The second timer ticks
// on while its box is up: the example's backup, due every minute, and the question whether to
// store a file the user edited outside both wait; neither works on the half closed database.
TEST_F(ScriptLife, NoBackupAndNoFileQuestionWhileAFailedCloseAsksWhetherToCloseAnyway)
{
    faultvfs::Install();
    struct Case {
        const char* what;
        bool backup;  // else a file of the record edited outside
    };
    for (const Case& c : {Case{"the scheduled backup", true}, Case{"a file edited outside", false}}) {
        SCOPED_TRACE(c.what);
        ResetAll();
        Hooks();
        messages.clear();
        // A file of its own each time: the last one was left unclosed by its failed close.
        const QString example = dir.filePath(QStringLiteral("example_sec_%1.zym").arg(c.backup));
        ASSERT_TRUE(QFile::copy(CopyDelivered(QStringLiteral("example.zym")), example));
        QFile::setPermissions(example, QFile::ReadOwner | QFile::WriteOwner);
        ASSERT_TRUE(Start(example));
        QDir backups(dir.filePath(QStringLiteral("backups_%1").arg(c.backup)));
        ASSERT_TRUE(backups.mkpath(QStringLiteral(".")));
        const QString edited = dir.filePath(QStringLiteral("edited_%1.txt").arg(c.backup));
        if (c.backup) {
            QString& params = Model().DatabaseNow.Params;
            SetPar(params, QStringLiteral("rbackup"), QStringLiteral("1"));
            SetPar(params, QStringLiteral("rbackup_time"), QStringLiteral("1"));
            SetPar(params, QStringLiteral("rbackup_folder_use"), QStringLiteral("1"));
            SetPar(params, QStringLiteral("rbackup_folder"), backups.absolutePath());
            SetPar(params, QStringLiteral("rbackup_last"), QString());
        } else {
            int32_t fileElement = 0;
            for (int32_t f = 0; f < Model().DatabaseNow.FormCount; ++f) {
                const FormDef& form = Model().Forms[f];
                for (int16_t e = 0; e < form.ElementCount && fileElement == 0; ++e)
                    if (IsFileEl(form.Elements[static_cast<size_t>(e)].ID))
                        fileElement = form.Elements[static_cast<size_t>(e)].ID;
            }
            ASSERT_NE(fileElement, 0);
            {
                QFile f(edited);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("first");
            }
            // The file as the record's attachment opened it, an hour before it was edited.
            OpenedFilesState& files = OpenedFiles();
            files.OpenedFileTable[0] = OpenedFileEntry{fileElement, edited, 2000, 1, 1, 1, 1, 1};
            files.OpenedFileCount = 1;
            files.OpenedFileNext = 1;
        }
        bool asked = false;
        QStringList shownDuringQuestion;
        MessageBoxes().Show = [&](const QString& text, int32_t style, const QString&) {
            messages.push_back({text, style});
            if (asked)
                shownDuringQuestion << text;
            if (DatabaseClose().ClosingDepth == 0 || asked)
                return static_cast<int32_t>(kMsgNo);
            asked = true;
            for (int tick = 0; tick < 3; ++tick)
                SecTimer_Timer();
            asked = false;
            return static_cast<int32_t>(kMsgYes);  // close anyway
        };
        {
            faultvfs::Armed full({faultvfs::Op::Write, 0, SQLITE_FULL, false, true, false, false});
            uitest::Click(MainWindow().mnuQuit(1));
        }
        EXPECT_EQ(Shown().count(GetText(536, 1)), 1) << Shown().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_EQ(shownDuringQuestion, QStringList());
        EXPECT_EQ(backups.entryList(QDir::Files), QStringList());
    }
}

// A timer of the example that runs at closing asks for the user's own database (the product's
// "opendb"); the save at closing fails and the close asks whether to close anyway. The user's
// database waits for that close to end instead of opening inside it, then opens.
TEST_F(ScriptLife, TheOwnDatabaseAskedForAtClosingOpensAfterAFailedClose)
{
    faultvfs::Install();
    const QString example = CopyDelivered(QStringLiteral("example.zym"));
    answers = {kMsgYes};  // the database's scripts may run
    ASSERT_TRUE(Start(example));
    AddTimer(QStringLiteral("To my own"), 4,
             ScriptOfActions({Act(QStringLiteral("special"), {QStringLiteral("opendb")})}));
    // The user reads the question a while: the request's waits come round meanwhile.
    const QString openAfterQuestion = CloseWithFailedSave([] {
        for (int i = 0; i < 30; ++i) {
            QThread::msleep(10);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    });
    EXPECT_EQ(openAfterQuestion, example);
    ASSERT_TRUE(WaitFor([&] { return !Globals().NoDatabase && Model().DatabaseNow.FilePath != example; }));
    EXPECT_EQ(QFileInfo(Model().DatabaseNow.FilePath).fileName(), QStringLiteral("db.zym"));
}

}  // namespace

// The members' record type stands second, after "Notes"; its record command, to be run once
// for the whole selection, pauses for the user's review. The user runs it on all three
// members, and while the first pause is up the record type "Notes" is deleted, which moves
// the members' record type into the first place. The command still runs once: its run-once
// setting is the one of the record type it began with, not of what took that type's place.
TEST_F(ScriptLife, ARunOnceRecordCommandRunsOnceWhenItsScriptMovesTheRecordTypes)
{
    const QString path = CreateDatabase(QStringLiteral("club.zym"));
    ModelState& m = Model();
    int32_t notes = m.DatabaseNow.FormCount;
    CreateDefaultForms(notes);
    ++m.DatabaseNow.FormCount;
    m.Forms[notes].Name = QStringLiteral("Notes");
    // The made database's own record type, which its folders show, goes second.
    std::swap(m.Forms[0], m.Forms[notes]);
    FormDef& form = m.Forms[notes];
    SetPar(form.Params, QStringLiteral("pmenu_n"), QStringLiteral("1"));
    SetPar(form.Params, QStringLiteral("pmenu_0_name"), QStringLiteral("Review"));
    SetPar(form.Params, QStringLiteral("pmenu_0_one_time"), QStringLiteral("1"));
    SetPar(form.Params, QStringLiteral("pmenu_0_script"),
           ScriptOfActions(
               {Act(QStringLiteral("special"), {QStringLiteral("review_pause"), QStringLiteral("Check")})}));
    AddMembers(form);
    CloseMadeDatabase();
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(SelectAllMembers());
    ReviewUser user([] {
        // What deleting the first record type leaves: the later ones move down a place.
        ModelState& model = Model();
        DatabaseDef& db = model.DatabaseNow;
        for (int32_t f = 0; f + 1 < db.FormCount; ++f)
            model.Forms[f] = model.Forms[f + 1];
        model.Forms[db.FormCount - 1] = FormDef{};
        --db.FormCount;
        uitest::Click(MainWindow().ReviewPauseButt(0));
    });
    RunFirstRecordCommand();
    uitest::Pump();
    user.Stop();
    EXPECT_EQ(user.Pauses(), 1);
}

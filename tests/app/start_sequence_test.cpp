#include "program_fixture.h"

#include "startup/program_folders.h"

#include <QDir>
#include <QFile>

namespace {

TEST_F(ProgramTest, StartWithoutDatabaseShowsTheGreyWorkspaceAndTheWelcomePage)
{
    CloseWelcomeWhenShown();
    ASSERT_TRUE(RunProgramStart(QString(), prog));
    MainForm& w = MainWindow();
    EXPECT_TRUE(w.Visible());
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(IntroWindow().Visible());
    EXPECT_TRUE(w.mnuFile.Visible());
    EXPECT_TRUE(w.mnuFile.Enabled());
    EXPECT_FALSE(w.mnuView.Enabled());
    EXPECT_FALSE(w.MainList.Visible());
    EXPECT_FALSE(w.MainGrid.Visible());
    EXPECT_FALSE(w.MainStatus.Visible());
    EXPECT_EQ(w.BackColor(), ui::vbApplicationWorkspace);
    EXPECT_FALSE(w.mnuMod.Visible());
    EXPECT_EQ(w.mnuFile.Caption(), GetText(20, 0));
    // Nobody is logged in: the Record menu shows again, disabled.
    EXPECT_TRUE(w.mnuRecord.Visible());
    EXPECT_FALSE(w.mnuRecord.Enabled());
    EXPECT_TRUE(welcomeShown);
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("main_no_database")).isEmpty());
}

TEST_F(ProgramTest, DatabaseOnTheCommandLineReachesWorkModeWithItsFolderTree)
{
    const QString path = MakeDatabase({QStringLiteral("Customers"), QStringLiteral("Orders")}, 3);
    ASSERT_TRUE(RunProgramStart(path, prog));
    MainForm& w = MainWindow();
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_FALSE(Model().PreparingWorkMode);
    EXPECT_TRUE(w.MainList.Visible());
    EXPECT_TRUE(w.mnuView.Enabled());
    EXPECT_EQ(w.BackColor(), ui::vbButtonFace);
    QStringList names;
    for (ui::TreeNode* n : w.MainList.Nodes())
        names << n->Text();
    EXPECT_TRUE(names.contains(QStringLiteral("Customers")));
    EXPECT_TRUE(names.contains(QStringLiteral("Orders")));
    EXPECT_TRUE(w.Caption().startsWith(QStringLiteral("Shop.zym - ")));
    EXPECT_TRUE(w.mnuAdd.Visible());
    EXPECT_TRUE(w.mnuFile2(3).Enabled());
    EXPECT_EQ(WorkMode().CallCount, 1);
    EXPECT_TRUE(w.RecordBarDrawn);
    EXPECT_FALSE(uitest::Capture(w, QStringLiteral("main_work_mode")).isEmpty());
}

// A database whose folder and name hold the letters of a switch ("-log", "-Share") opens from
// the command line as it is named: only a switch standing as a word of its own is taken.
TEST_F(ProgramTest, ADatabaseNamedLikeASwitchOpensFromTheCommandLine)
{
    const QString made = MakeDatabase({QStringLiteral("Customers")}, 1);
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("x-Share1"))));
    const QString path = dir.filePath(QStringLiteral("x-Share1/my-logbook.zym"));
    ASSERT_TRUE(QFile::rename(made, path));
    // A path taken apart finds no file: the welcome page that comes then is closed as the user
    // would, and the test fails instead of waiting on it.
    WindowLook welcome(
        [] {
            ui::Window* w = ui::FindForm(QStringLiteral("WizardForm"));
            return w && w->Visible() ? w : nullptr;
        },
        [](ui::Window& page) {
            ADD_FAILURE() << "the welcome page came: the database was not found";
            CloseAsTheUser(page);
        });
    ASSERT_TRUE(RunProgramStart(path + QStringLiteral(" -log"), prog));
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_TRUE(messages.empty()) << messages[0].Text.toStdString();
}

// A database handed over by another copy of the program opens only once the event loop runs,
// so that the handing copy has its answer first; a minimised main window comes back for it.
TEST_F(ProgramTest, ADatabaseHandedOverByAnotherCopyOpensFromTheEventLoopInTheRestoredWindow)
{
    const QString first = MakeDatabase({QStringLiteral("Customers")});
    const QString handed = dir.filePath(QStringLiteral("handed.zym"));
    ASSERT_TRUE(QFile::copy(first, handed));
    ASSERT_TRUE(RunProgramStart(first, prog));
    MainForm& w = MainWindow();
    w.SetWindowState(ui::vbMinimized);
    ASSERT_EQ(w.WindowState(), ui::vbMinimized);

    OpenHandedOverDatabase(handed);
    EXPECT_EQ(Model().DatabaseNow.FilePath.toStdString(), first.toStdString());
    EXPECT_EQ(w.WindowState(), ui::vbMinimized);
    ASSERT_TRUE(WaitFor([&] { return Model().DatabaseNow.FilePath == handed; }));
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(w.WindowState(), ui::vbNormal);
}

TEST_F(ProgramTest, MissingDatabaseOnTheCommandLineOpensNothingAndStillWelcomes)
{
    CloseWelcomeWhenShown();
    ASSERT_TRUE(RunProgramStart(dir.filePath(QStringLiteral("none.zym")), prog));
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_TRUE(welcomeShown);
}

TEST_F(ProgramTest, CloseActionWritesTheLogAndEndsThroughTheClosingSequence)
{
    CloseWelcomeWhenShown();
    EXPECT_FALSE(RunProgramStart(QStringLiteral("-close -log"), prog));
    EXPECT_TRUE(Globals().ProgramEnded);
    EXPECT_FALSE(LogOn());
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("***LOG START")));
    EXPECT_TRUE(log.trimmed().endsWith(QStringLiteral("***LOG CLOSE")));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolders().TempFolder));
    EXPECT_TRUE(QFileInfo::exists(GetOptionsIniPath()));
}

TEST_F(ProgramTest, TestActionWritesItsResultFile)
{
    const QString path = MakeDatabase({QStringLiteral("Customers")});
    EXPECT_FALSE(RunProgramStart(path + QStringLiteral(" -test "), prog));
    const QStringList lines = ReadText(TestResultFilePath()).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0], path);
    EXPECT_EQ(lines[3], QStringLiteral("TEST RESULT"));
    EXPECT_EQ(lines[4], QStringLiteral("OK"));
}

// Ending at once (packaged mode without its database, "Close" in the error window) keeps
// nothing of the database but still removes the temp folder and closes the log.
TEST_F(ProgramTest, EndingAtOnceRemovesTheTempFolderAndClosesTheLog)
{
    Globals().AppPathOverride = prog;
    InitGlobals();
    StartLog();
    const QString temp = GetTempFolder();
    ASSERT_TRUE(QFileInfo(temp).isDir());
    int code = -1;
    EndProgramAtOnce(3, [&](int c) { code = c; });
    EXPECT_EQ(code, 3);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_FALSE(LogOn());
    EXPECT_TRUE(LogText().trimmed().endsWith(QStringLiteral("***LOG CLOSE")));
}

TEST_F(ProgramTest, ClosingTheMainWindowRunsTheClosingSequence)
{
    CloseWelcomeWhenShown();
    ASSERT_TRUE(RunProgramStart(QStringLiteral("-log"), prog));
    const QString temp = ProgramFolders().TempFolder;
    uitest::CloseBox(MainWindow());
    ui::detail::FlushPendingWindowDeletes();
    EXPECT_FALSE(MainWindowLoaded());
    EXPECT_TRUE(Globals().ProgramEnded);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_FALSE(LogOn());
}

}  // namespace

namespace {

class ThrowingForm : public ui::Window {
public:
    ThrowingForm() : ui::Window(QStringLiteral("ThrowingForm"))
    {
        Go.Click = [] { throw std::runtime_error("the handler failed"); };
    }
    ui::CommandButton Go{this, "Go"};
};

// An exception that leaves any event handler reaches the error window with its report.
TEST_F(ProgramTest, AnExceptionInAHandlerReachesTheErrorWindowWithItsTrace)
{
    UseProgramFolder();
    InitTrace();
    InstallProgramHooks();
    TraceEnter(QStringLiteral("Outer"), QStringLiteral("7"));
    QString error, report;
    std::function<void()> answer = [&] {
        ui::Window* shown = ui::FindForm(QStringLiteral("mErrHandlerForm"));
        if (!shown || !shown->Visible()) {
            uitest::Later(answer, 10);
            return;
        }
        ErrHandlerForm& w = ErrHandlerWindow();
        error = w.ErrText.Text();
        report = w.LogText.Text();
        uitest::Capture(w, QStringLiteral("error_window"));
        uitest::Click(w.CancelButt);
    };
    uitest::Later(answer, 10);
    ThrowingForm form;
    form.Load();
    form.Show();
    uitest::Click(form.Go);
    EXPECT_TRUE(error.contains(QStringLiteral("the handler failed")));
    EXPECT_TRUE(report.contains(QStringLiteral("Stack: \r\nOuter\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral(" B Outer (7)")));
    EXPECT_TRUE(report.contains(QStringLiteral("Go_Click")));
    EXPECT_EQ(CallTrace().IgnoredErrors, 1);
    form.Unload();
}

TEST_F(ProgramTest, TheReportGoesOnlyToAnHttpsAddressAndNoAnswerIsNotThanked)
{
    UseProgramFolder();
    int posts = 0;
    bool answer = false;
    ErrorReportPoster() = [&](const QString&, const QByteArray& body, QString& reply) {
        ++posts;
        EXPECT_TRUE(body.startsWith("logtext=report"));
        reply = QStringLiteral("filed");
        return answer;
    };
    struct Case {
        const char* address;
        bool answered;
        int posts;
        int text;  // 0 thanks with the reply, 1 not sent
    };
    const Case cases[] = {
        {"http://reports.example/", true, 0, 1},
        {"https://reports.example/", false, 1, 1},
        {"https://reports.example/", true, 1, 0},
    };
    ErrHandlerForm& w = ErrHandlerWindow();
    w.Init(QStringLiteral("error"), QStringLiteral("report"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        posts = 0;
        answer = c.answered;
        QString settings;
        SetPar(settings, QStringLiteral("error_report_url"), QString::fromLatin1(c.address));
        Product().EngineSettings = Product().EngineSettingsCopy = settings;
        uitest::MessageBoxAnswers boxes;
        uitest::Click(w.SendButt);
        EXPECT_EQ(posts, c.posts);
        ASSERT_EQ(boxes.Asked().size(), 1u);
        EXPECT_EQ(boxes.Asked()[0].prompt,
                  c.text == 0 ? GetText(1470, 0) + QStringLiteral("filed") : GetText(1470, 1));
        EXPECT_FALSE(w.SubmitFrame.Visible());
    }
}

}  // namespace

namespace {

// A name the database lacks shows "<ico>noico"; without that one either a blank tile stands
// under the name; and no icon of a database is shown for another one of the same name.
TEST_F(ProgramTest, IconListFallsBackAndNeverReusesAnotherDatabasesIcon)
{
    const QString path = MakeDatabase({QStringLiteral("Customers")});
    ASSERT_TRUE(RunProgramStart(path, prog));
    ui::ImageList& list = MainWindow().MenuIm;
    DatabaseDef& db = Model().DatabaseNow;

    // The database's own fallback under a missing name.
    const int missing = LoadMenuIcon(QStringLiteral("<ico>missing"));
    ASSERT_GT(missing, 0);
    EXPECT_EQ(list.Picture(missing), list.Picture(QStringLiteral("<ico>noico")));

    // Another database without any icons: its names are looked up anew, and a blank tile
    // stands in for the fallback it lacks.
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    list.Add(QStringLiteral("<ico>shared"), red);
    db.FilePath = dir.filePath(QStringLiteral("other.zym"));
    db.IconCount = 0;
    const int shared = LoadMenuIcon(QStringLiteral("<ico>shared"));
    ASSERT_GT(shared, 0);
    EXPECT_NE(list.Picture(shared), red);
    EXPECT_EQ(list.Picture(shared), ProgramIcon(QStringLiteral("noico")));
    // The program's own pictures stay.
    EXPECT_GT(list.IndexOf(QStringLiteral("down")), 0);
}

}  // namespace

namespace {

// The developer panel and its console open only for a user with full access while the
// developer tools are switched on, and the commands that rewrite data ask first.
TEST_F(ProgramTest, DeveloperPanelIsGatedAndItsRewritingCommandsAskFirst)
{
    const QString path = MakeDatabase({QStringLiteral("Customers")});
    ASSERT_TRUE(RunProgramStart(path, prog));
    MainForm& w = MainWindow();
    auto typeSequence = [&] {
        for (QChar ch : DebugSequence())
            uitest::Type(w.ubPic(0), QString(ch));
    };
    typeSequence();
    EXPECT_FALSE(Globals().DebugMode);
    EXPECT_FALSE(w.DebugFrame.Visible());

    SetPar(OptionsModule().OptionsParams, QStringLiteral("developer_tools"), QStringLiteral("1"));
    typeSequence();
    EXPECT_TRUE(Globals().DebugMode);
    EXPECT_TRUE(w.DebugFrame.Visible());
    typeSequence();
    EXPECT_FALSE(Globals().DebugMode);

    RootData top;
    LoadRootEl(3, top, 0, false);
    top.Params = QStringLiteral("kept");
    SaveRootEl(3, top, false);
    messages.clear();
    answers = {kMsgNo};
    RunDebugCommand(QStringLiteral("  NOPDB "));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Style & 0xF, kMsgYesNo);
    LoadRootEl(3, top, 0, false);
    EXPECT_EQ(top.Params, QStringLiteral("kept"));
    answers = {kMsgYes, kMsgOk};
    RunDebugCommand(QStringLiteral("nopdb"));
    LoadRootEl(3, top, 0, false);
    EXPECT_TRUE(top.Params.isEmpty());

    // A user below full access is refused whatever the setting.
    Model().Groups.assign(1, GroupDef{});
    Model().Groups[0].AccessLevel = 1;
    Model().GroupIndexNow = 0;
    Model().UserIndexNow = 0;
    messages.clear();
    RunDebugCommand(QStringLiteral("nopdb"));
    EXPECT_TRUE(messages.empty());
    ShowDebugPanel(true);
    EXPECT_FALSE(w.DebugFrame.Visible());
}

}  // namespace

// A user starts the program on a database it then refuses (the password is refused, nobody
// may log in, the file is an update file): no database is open, so the welcome page comes as
// after any start without one, and "-test" runs nothing of the refused file. The packaged
// program ends when its own database is refused.
#include "user_session.h"

#include "engine/users/users_login.h"
#include "platform/ui/controls.h"
#include "startup/product_definition.h"
#include "support/action_text.h"

#include <QFile>

#include <gtest/gtest-spi.h>

namespace {

class RefusedStart : public UserSession {
protected:
    struct Refusal {
        const char* what;
        std::function<void()> make;  // on the open database, before it is closed
        bool asksLogin;              // the login window comes, and the user gives up
        int said;                    // the message that tells why: text 2479 or 2857
        int saidStyle;
    };
    static std::vector<Refusal> Refusals()
    {
        return {
            {"its password refused", [] { SetUserPassword(Model().Users[0], QStringLiteral("secret")); },
             true, 2479, 0},
            {"nobody may log in",
             [] {
                 SetUserPassword(Model().Users[0], QStringLiteral("secret"));
                 for (UserDef& user : Model().Users)
                     user.Active = 0;
             },
             false, 2479, 1},
            {"an update file",
             [] { SetPar(Model().DatabaseNow.Params, QStringLiteral("update_is"), QStringLiteral("1")); },
             false, 2857, 0},
        };
    }
    // A database refused as the case says, whose first button would show a message.
    QString MakeRefused(const Refusal& refusal, const QString& name = QStringLiteral("refused.zym"))
    {
        const QString path = CreateDatabase(name);
        ToolbarDef& bar = Model().DatabaseNow.Toolbar;
        bar.Buttons[0].ItemKind = kBarButton;
        bar.Buttons[0].Caption = QStringLiteral("Greet");
        bar.Buttons[0].ActionText =
            ScriptOfActions({Act(QStringLiteral("show"), {QStringLiteral("From the refused file")})});
        bar.ButtonCount = 1;
        refusal.make();
        CloseMadeDatabase();
        return path;
    }
    // At the login window the user tries a guess, is told it is wrong, and gives up.
    static void GuessOnceAndGiveUp()
    {
        WhenShown(QStringLiteral("LoginForm"), [](ui::Window& w) {
            uitest::Type(*dynamic_cast<ui::TextBox*>(w.FindControl(QStringLiteral("PassText"))),
                         QStringLiteral("guess"));
            uitest::Click(*dynamic_cast<ui::CommandButton*>(w.FindControl(QStringLiteral("OkButt"))));
            WhenShown(QStringLiteral("LoginForm"), [](ui::Window& again) {
                uitest::Click(
                    *dynamic_cast<ui::CommandButton*>(again.FindControl(QStringLiteral("CancelButt"))));
            });
        });
    }
    bool Said(const QString& text) const
    {
        for (const ShownMessage& m : messages)
            if (m.Text.contains(text))
                return true;
        return false;
    }
};

TEST_F(RefusedStart, ADatabaseRefusedAtStartLeavesTheWelcomePage)
{
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.what);
        const QString path = MakeRefused(refusal);
        if (refusal.asksLogin)
            GuessOnceAndGiveUp();
        welcomeShown = false;
        CloseWelcomeWhenShown();
        Start(path);
        EXPECT_TRUE(Said(GetText(refusal.said, refusal.saidStyle))) << "the file was refused";
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_FALSE(Globals().ProgramEnded);
        EXPECT_TRUE(welcomeShown) << "the welcome page comes as after any start without a database";
        EXPECT_TRUE(MainWindowLoaded() && MainWindow().Visible());
        ResetAll();
        Hooks();
        messages.clear();
        QFile::remove(path);
    }
}

TEST_F(RefusedStart, TheTestActionRunsNothingOfARefusedFile)
{
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.what);
        const QString path = MakeRefused(refusal);
        QFile::remove(TestResultFilePath());
        if (refusal.asksLogin)
            GuessOnceAndGiveUp();
        CloseWelcomeWhenShown();
        Start(path + QStringLiteral(" -test "));
        EXPECT_TRUE(Globals().ProgramEnded);
        EXPECT_FALSE(Said(QStringLiteral("From the refused file")));
        const QStringList lines = ReadText(TestResultFilePath()).split(QStringLiteral("\r\n"));
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[0], QString()) << "no database was open";
        EXPECT_EQ(lines[4], QStringLiteral("OK"));
        ResetAll();
        Hooks();
        messages.clear();
        QFile::remove(path);
    }
}

// The packaged program opens its user's database at every start; refused, the program ends.
TEST_F(RefusedStart, ThePackagedProgramEndsWhenItsDatabaseIsRefused)
{
    const QString definition = prog + QStringLiteral("KRX_QV_ENGINE/main.dat");
    QFile file(definition);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString settings = ReadEngineSettingsStream(file.readAll());
    file.close();
    SetPar(settings, QStringLiteral("ability25"), QStringLiteral("1"));
    ASSERT_TRUE(QFile::remove(definition));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteEngineSettingsStream(settings));
    file.close();
    // The first start makes the user's database and opens it.
    ASSERT_TRUE(Start(QString()));
    ASSERT_TRUE(Product().EngineMode);
    const QString own = Model().DatabaseNow.FilePath;
    ASSERT_FALSE(own.isEmpty());
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(Globals().ProgramEnded);
    ResetAll();
    Hooks();
    for (const Refusal& refusal : Refusals()) {
        SCOPED_TRACE(refusal.what);
        const QString refused = MakeRefused(refusal);
        QFile::remove(own);
        ASSERT_TRUE(QFile::copy(refused, own));
        if (refusal.asksLogin)
            GuessOnceAndGiveUp();
        int endings = 0;
        ProgramExitCall() = [&endings](int) { ++endings; };
        CloseWelcomeWhenShown();
        InstallAllHooks();
        Hooks();
        EXPECT_FALSE(RunProgramStart(QString(), prog));
        EXPECT_TRUE(Said(GetText(refusal.said, refusal.saidStyle))) << "the file was refused";
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_TRUE(Globals().ProgramEnded);
        EXPECT_EQ(endings, 1);
        ProgramExitCall() = [](int) {};
        ResetAll();
        Hooks();
        messages.clear();
        QFile::remove(refused);
    }
}

// A session that starts on a file expecting it to open, which the program refuses: the test
// fails at once, telling what the program said, and the welcome page goes as the user closes
// it instead of holding the start.
TEST_F(RefusedStart, AnOpenRefusedUnexpectedlyFailsTheSessionAtOnce)
{
    const Refusal update = Refusals()[2];
    const QString path = MakeRefused(update);
    ::testing::TestPartResultArray failures;
    bool started = true;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        started = Start(path);
    }
    EXPECT_FALSE(started);
    ASSERT_EQ(failures.size(), 1);
    const std::string failure = failures.GetTestPartResult(0).message();
    EXPECT_NE(failure.find("the welcome page came up"), std::string::npos) << failure;
    EXPECT_NE(failure.find(GetText(update.said, update.saidStyle).toStdString()), std::string::npos)
        << failure;
    EXPECT_EQ(ShownWelcomePage(), nullptr);
}

}  // namespace

// The first screen of a fresh start: the welcome page over the main window without a
// database, opening the engine folder's example database through it, which then stands
// first in the recent list.
#include "program_fixture.h"

#include "windows/dialogs/wizard/wizard_form.h"
#include "startup/options_file.h"
#include "windows/startup/file_dialogs.h"

#include <QFile>

namespace {

class WelcomeStart : public ProgramTest {
protected:
    void TearDown() override
    {
        ResetFileDialogs();
        ProgramTest::TearDown();
    }
    // Runs body on the welcome page once it is up.
    void OnWelcome(std::function<void(WizardForm&)> body)
    {
        uitest::Later(
            [this, body] {
                auto* w = static_cast<WizardForm*>(ui::FindForm(QStringLiteral("WizardForm")));
                if (!w || !w->Visible()) {
                    OnWelcome(body);
                    return;
                }
                uitest::Pump();
                body(*w);
            },
            20);
    }
};

TEST_F(WelcomeStart, TheExampleDatabaseOpensFromTheFirstScreenAndBecomesRecent)
{
    // A copy, so that the engine folder's file stays as it was delivered.
    const QString example = dir.filePath(QStringLiteral("example.zym"));
    ASSERT_TRUE(QFile::copy(prog + QStringLiteral("KRX_QV_ENGINE/example.zym"), example));
    QStringList asked;
    FileDialogs().Open = [&](const QString&, const QString& title, bool, const QString&) {
        asked << title;
        return QStringList{example};
    };
    bool pageShown = false;
    OnWelcome([&](WizardForm& w) {
        pageShown = true;
        EXPECT_TRUE(MainWindow().Visible());
        EXPECT_TRUE(Globals().NoDatabase);
        EXPECT_TRUE(w.WelcomeOpt2.Value());
        // Any file, then the example and the demo of the per-user data folder; nothing recent.
        EXPECT_EQ(w.WelcomeFiles2.Count(), 3);
        EXPECT_FALSE(uitest::Capture(w, QStringLiteral("welcome_first_start")).isEmpty());
        uitest::Click(w.FinButt);
    });
    ASSERT_TRUE(RunProgramStart(QString(), prog));
    EXPECT_TRUE(pageShown);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, example);
    EXPECT_EQ(Options().RecentFiles[0], example);
}

TEST_F(WelcomeStart, ADeletedRecentDatabaseIsReportedAndThePageStays)
{
    const QString gone = dir.filePath(QStringLiteral("gone.zym"));
    Options().RecentFiles.fill(QStringLiteral("-"));
    bool stayed = false;
    OnWelcome([&](WizardForm& w) {
        Options().RecentFiles[0] = gone;
        w.SetWelcomeFiles();
        // The recent file stands below the example and the demo.
        ASSERT_EQ(w.WelcomeFiles2.Count(), 4);
        w.WelcomeFiles2.SetSelectedItem(w.WelcomeFiles2.Item(4));
        uitest::Click(w.FinButt);
        stayed = w.Visible();
        uitest::Click(w.CancelButt);
    });
    ASSERT_TRUE(RunProgramStart(QString(), prog));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Globals().NoDatabase);
    bool told = false;
    for (const ShownMessage& m : messages)
        told |= m.Text.contains(gone);
    EXPECT_TRUE(told);
}

}  // namespace

namespace {

// "Open a database shared over the network" and Finish: the page stays, and the notifications
// say that the connect wizard is not available yet.
TEST_F(WelcomeStart, TheNetworkChoiceSaysThatTheConnectWizardIsNotAvailableYet)
{
    bool stayed = false;
    OnWelcome([&](WizardForm& w) {
        uitest::Click(w.WelcomeOpt3);
        uitest::Click(w.FinButt);
        stayed = w.Visible();
        uitest::Click(w.CancelButt);
    });
    ASSERT_TRUE(RunProgramStart(QString(), prog));
    EXPECT_TRUE(stayed);
    bool said = false;
    for (const auto& [kind, text] : events)
        said = said || (kind == QLatin1String("warning") &&
                        text == QLatin1String("The connect wizard is not available yet"));
    EXPECT_TRUE(said);
}

}  // namespace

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
    // A step failed in it closes the page as the user closes it.
    void OnWelcome(std::function<void(WizardForm&)> body)
    {
        LookUntilShown(
            [] {
                ui::Window* w = ui::FindForm(QStringLiteral("WizardForm"));
                return w && w->Visible() ? w : nullptr;
            },
            [body](ui::Window& w) { body(static_cast<WizardForm&>(w)); });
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

// The connect wizard's page that the welcome page opened over itself, null while none is up.
// It is a second window of the same name: ui::FindForm gives the welcome page's own, and
// cancelling that one cannot end the connect wizard's modal loop above it.
WizardForm* ConnectPageOver(const WizardForm& welcome)
{
    for (ui::Window* f : ui::Forms())
        if (f != &welcome && f->Name() == QLatin1String("WizardForm") && f->Visible()) {
            auto* w = static_cast<WizardForm*>(f);
            if (w->NetCFrame.Visible())
                return w;
        }
    return nullptr;
}

// "Open a database shared over the network" and Finish: the connect wizard comes up over the
// welcome page; the user leaves it by Cancel or by its close box, and the welcome page is back
// for another choice. Each way ends the connect wizard's modal loop, or the test would hang.
TEST_F(WelcomeStart, TheNetworkChoiceOpensTheConnectWizardAndLeavingItKeepsThePage)
{
    const struct {
        const char* way;
        bool closeBox;
    } cases[] = {{"Cancel", false}, {"the close box", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        ResetAll();
        Hooks();
        bool connectShown = false, welcomeUnder = false, stayed = false, again = false;
        OnWelcome([&](WizardForm& w) {
            uitest::Click(w.WelcomeOpt3);
            std::function<void()> leave = [&] {
                WizardForm* connect = ConnectPageOver(w);
                if (!connect) {
                    uitest::Later(leave, 20);
                    return;
                }
                uitest::Pump();
                connectShown = connect->IsModal();
                welcomeUnder = w.Visible() && w.WelcomeFrame.Visible();
                EXPECT_EQ(connect->Caption(), GetText(1910, kWizardConnect));
                if (c.closeBox)
                    uitest::CloseBox(*connect);
                else
                    uitest::Click(connect->CancelButt);
            };
            uitest::Later(leave, 20);
            uitest::Click(w.FinButt);
            stayed = w.Visible() && w.WelcomeFrame.Visible() && w.IsModal() && w.Enabled();
            // The page takes the next choice as it did the first.
            again = w.WelcomeOpt3.Value() && w.FinButt.Enabled();
            uitest::Click(w.CancelButt);
        });
        ASSERT_TRUE(RunProgramStart(QString(), prog));
        EXPECT_TRUE(connectShown);
        EXPECT_TRUE(welcomeUnder);
        EXPECT_TRUE(stayed);
        EXPECT_TRUE(again);
        EXPECT_TRUE(Globals().NoDatabase);
        // Only the wizard's own word counts: the main window's timers may report theirs meanwhile.
        for (const auto& [kind, text] : events)
            EXPECT_FALSE(text.contains(QLatin1String("wizard is not available yet"))) << text.toStdString();
    }
}

}  // namespace

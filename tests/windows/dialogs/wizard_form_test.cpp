/*
 * Drives the wizard window with simulated clicks and keys and checks the layout, choices and
 * answer of its welcome page. ShowWizard returns only once the page has closed, so the checks are
 * queued beforehand with uitest::Later, run inside the modal show and hand findings back through
 * captured locals. Product, option and model values must be set before the request, which prepares
 * the page from them. The fixture's picture hook records paths and returns empty images; one test
 * puts the program's own loader back.
 */
#include "welcome_fixture.h"

#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/wizard_launcher.h"
#include "platform/uitest/ui_driver.h"
#include "startup/text_services.h"

#include <QDir>

namespace {

class WizardFormTest : public WelcomeTest {
public:
    void SetUp() override
    {
        WelcomeTest::SetUp();
        Product().SoftName = ScrambleText(QStringLiteral("Zym Desk"), kProductTextKey);
        ResetWizardWindowHooks();
        // The null image means no picture file is needed. The hook holds this, so it must not
        // outlive the fixture; TearDown resets it.
        WizardWindowHooks().LoadPicture = [this](const QString& path) {
            pictures << path;
            return QImage();
        };
    }
    void TearDown() override
    {
        // Windows are unloaded and their leftover events pumped while the hook still points at a
        // living fixture; only then are the hooks and the base state reset.
        ui::UnloadAll();
        uitest::Pump();
        ResetWizardWindowHooks();
        ui::ResetUiState();
        WelcomeTest::TearDown();
    }
    // Requests the welcome page and runs body inside its modal show.
    bool Welcome(std::function<void(WizardForm&)> body)
    {
        // Has to be queued before ShowWizard, which blocks. The default instance is the one an
        // outermost request shows; a nested request uses another.
        uitest::Later([body] {
            WizardForm& w = ui::Default<WizardForm>();
            body(w);
            // A page left open would keep the modal show, and so the test, waiting. This cancel
            // also makes Welcome answer false.
            if (w.Visible())
                uitest::Click(w.CancelButt);
        });
        return ShowWizard(kWizardWelcome, QString(), QString());
    }
    static void SelectRow(WizardForm& w, int row)
    {
        // Row 0 is the entry that is there even without recent files; items count from 1, so the
        // first recent file, row 1, is Item(2).
        w.WelcomeFiles2.SetSelectedItem(w.WelcomeFiles2.Item(row + 1));
    }
    QStringList pictures;
};

TEST_F(WizardFormTest, AFreshPageWithoutRecentDatabases)
{
    // Expectations inside the callback prove nothing if it never runs, so the run itself is
    // checked afterwards.
    bool ran = false;
    EXPECT_FALSE(Welcome([&](WizardForm& w) {
        ran = true;
        EXPECT_TRUE(w.Visible());
        EXPECT_EQ(w.Caption(), QStringLiteral("Zym Desk"));
        EXPECT_EQ(w.StepLab.Caption(), GetText(1940, 0));
        EXPECT_TRUE(w.StepPic.Visible());
        EXPECT_FALSE(w.NextButt.Enabled());
        EXPECT_FALSE(w.BackButt.Enabled());
        EXPECT_TRUE(w.FinButt.Enabled());
        EXPECT_TRUE(w.WelcomeOpt2.Value());
        EXPECT_TRUE(w.WelcomeOpt0.Visible());
        EXPECT_FALSE(w.WelcomeOpt1.Visible());
        EXPECT_TRUE(w.WelcomeOpt3.Visible());
        EXPECT_FALSE(w.ClearFilesLab.Visible());
        EXPECT_EQ(w.WelcomeFiles2.Count(), 1);
        EXPECT_EQ(w.WelcomeOpt0.Top(), 360);
        EXPECT_EQ(w.WelcomeFiles2.Top(), 2040);
        EXPECT_EQ(w.WelcomeRowNow(), 0);
    }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(pictures.contains(Globals().AppPath + QStringLiteral("KRX_QV_ENGINE/wiz.bmp")));
}

TEST_F(WizardFormTest, ARestrictedPageIsLaidOutTheSameEveryTime)
{
    Product().EngineAbilities[15] = 0;
    Product().AbilityOff15 = true;
    Options().RecentFiles[0] = Path(QStringLiteral("a.zym"));
    // The same form instance serves each round. WelcomeOpt2 goes from its designed 1440 to 720; a
    // shift counted from the current place instead would put it at 0 in the second round.
    for (int round = 0; round < 3; ++round) {
        Welcome([&](WizardForm& w) {
            EXPECT_FALSE(w.WelcomeOpt0.Visible()) << round;
            EXPECT_FALSE(w.WelcomeOpt1.Visible()) << round;
            EXPECT_EQ(w.WelcomeOpt3.Top(), 360) << round;
            EXPECT_EQ(w.WelcomeOpt2.Top(), 720) << round;
            EXPECT_EQ(w.WelcomeFiles2.Top(), 1080) << round;
            // Top 1080 and bottom 3135 make the list 2055 high; checking the bottom edge catches a
            // height that grows from round to round.
            EXPECT_EQ(w.WelcomeFiles2.Top() + w.WelcomeFiles2.Height(), 3135) << round;
            EXPECT_EQ(w.ClearFilesLab.Top(), 1080 - w.ClearFilesLab.Height()) << round;
            EXPECT_EQ(w.WelcomeLab.Top(), 1800) << round;
        });
    }
    // Rights come back: the page stands at its designed places again.
    Product().EngineAbilities[15] = 1;
    Product().AbilityOff15 = false;
    Welcome([&](WizardForm& w) {
        EXPECT_TRUE(w.WelcomeOpt0.Visible());
        EXPECT_EQ(w.WelcomeOpt2.Top(), 1440);
        EXPECT_EQ(w.WelcomeFiles2.Top(), 2040);
        EXPECT_EQ(w.ClearFilesLab.Top(), 2040 - w.ClearFilesLab.Height());
    });
}

TEST_F(WizardFormTest, WithoutNetworkRightTheNetworkOptionIsHidden)
{
    Product().ShareAllowed = false;
    Welcome([&](WizardForm& w) { EXPECT_FALSE(w.WelcomeOpt3.Visible()); });
}

TEST_F(WizardFormTest, ADeletedRecentDatabaseIsReportedAndThePageStays)
{
    const QString gone = Path(QStringLiteral("deleted.zym"));
    // The missing file is still listed, giving two rows; its absence only shows when Finish tries
    // to open it.
    Options().RecentFiles[0] = gone;
    bool stayed = false;
    EXPECT_FALSE(Welcome([&](WizardForm& w) {
        ASSERT_EQ(w.WelcomeFiles2.Count(), 2);
        EXPECT_TRUE(w.ClearFilesLab.Visible());
        SelectRow(w, 1);
        uitest::Click(w.FinButt);
        stayed = w.Visible() && w.Enabled();
    }));
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(Texts().contains(ReplaceStar(GetText(509, 0), gone)));
    EXPECT_TRUE(Globals().NoDatabase);
}

TEST_F(WizardFormTest, ADoubleClickOnARecentDatabaseOpensIt)
{
    const QString path = ClosedDatabase(QStringLiteral("orders.zym"));
    // A dash marks an unused slot, so just slot 0 holds a file and row 1 must be it.
    Options().RecentFiles.fill(QStringLiteral("-"));
    Options().RecentFiles[0] = path;
    bool hidden = false;
    EXPECT_TRUE(Welcome([&](WizardForm& w) {
        SelectRow(w, 1);
        uitest::DblClick(w.WelcomeFiles2);
        // Read inside the body, so the double click itself must have closed the page, before
        // Welcome could cancel it.
        hidden = !w.Visible();
    }));
    EXPECT_TRUE(hidden);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_FALSE(Globals().NoDatabase);
    // The main window is asked to come to the front.
    EXPECT_TRUE(Globals().ActivateMainPending);
}

TEST_F(WizardFormTest, EnterOnAnOptionFinishesWithThatOption)
{
    const QString path = ClosedDatabase(QStringLiteral("picked.zym"));
    FileDialogs().Open = [&](const QString&, const QString&, bool, const QString&) {
        return QStringList{path};
    };
    EXPECT_TRUE(Welcome([&](WizardForm& w) {
        SelectRow(w, 0);
        uitest::PressKey(w.WelcomeOpt2, 13);
    }));
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
}

TEST_F(WizardFormTest, EmptyingTheListLeavesTheExampleDatabaseChosen)
{
    Options().RecentFiles[0] = Path(QStringLiteral("one.zym"));
    answers_ = {kMsgYes};
    Welcome([&](WizardForm& w) {
        // The list has taken the focus on activation; the label does not take it away.
        uitest::Pump();
        uitest::Click(w.ClearFilesLab);
        EXPECT_EQ(w.WelcomeFiles2.Count(), 1);
        EXPECT_FALSE(w.ClearFilesLab.Visible());
        EXPECT_TRUE(w.WelcomeOpt1.Value());
        EXPECT_EQ(w.WelcomeWayChosen(), kWelcomeExample);
    });
    EXPECT_EQ(Options().RecentFiles[0], QStringLiteral("-"));
}

TEST_F(WizardFormTest, TheCloseBoxCancelsUnlessCancelIsDisabled)
{
    EXPECT_FALSE(Welcome([&](WizardForm& w) {
        w.CancelButt.SetEnabled(false);
        uitest::CloseBox(w);
        EXPECT_TRUE(w.Visible());
        EXPECT_TRUE(Texts().contains(GetText(3985, 0)));
        w.CancelButt.SetEnabled(true);
        uitest::CloseBox(w);
        EXPECT_FALSE(w.Visible());
        EXPECT_EQ(w.CancelButt.Tag(), QStringLiteral("1"));
    }));
    // A new request starts with a clean mark.
    Welcome([&](WizardForm& w) { EXPECT_TRUE(w.CancelButt.Tag().isEmpty()); });
}

TEST_F(WizardFormTest, EachRequestPreparesThePageAgain)
{
    Welcome([&](WizardForm& w) { EXPECT_EQ(w.WelcomeFiles2.Count(), 1); });
    // The list must be refilled on each request, not just when the form loads: one row before, two
    // after a file is added.
    Options().RecentFiles[0] = Path(QStringLiteral("new-one.zym"));
    Welcome([&](WizardForm& w) { EXPECT_EQ(w.WelcomeFiles2.Count(), 2); });
}

TEST_F(WizardFormTest, AWizardInsideAWizardStandsFurtherRightAndDown)
{
    double outerLeft = 0, outerTop = 0, innerLeft = 0, innerTop = 0;
    bool innerWasOther = false;
    Welcome([&](WizardForm& outer) {
        outerLeft = outer.Left();
        outerTop = outer.Top();
        // Queued before the nested request blocks. ui::Forms() yields plain windows, so the name
        // check is what justifies the cast.
        uitest::Later([&] {
            for (ui::Window* f : ui::Forms()) {
                if (f != &outer && f->Name() == QLatin1String("WizardForm") && f->Visible()) {
                    innerWasOther = true;
                    innerLeft = f->Left();
                    innerTop = f->Top();
                    uitest::Click(static_cast<WizardForm*>(f)->CancelButt);
                }
            }
        });
        EXPECT_FALSE(ShowWizard(kWizardWelcome, QString(), QString()));
        EXPECT_TRUE(outer.Visible());
    });
    EXPECT_TRUE(innerWasOther);
    EXPECT_EQ(innerLeft, outerLeft + 400);
    EXPECT_EQ(innerTop, outerTop + 400);
    // The 400 offset belongs to nesting only; a later outermost request must start at the first
    // place, not drift on.
    Welcome([&](WizardForm& w) {
        EXPECT_EQ(w.Left(), outerLeft);
        EXPECT_EQ(w.Top(), outerTop);
    });
}

TEST_F(WizardFormTest, ThePictureOpensOnlyAWebAddress)
{
    QStringList opened;
    WizardWindowHooks().OpenUrl = [&](const QString& url) { opened << url; };
    for (const char* url : {"https://zym.example.org/", "file:///bin/sh", "/usr/bin/xterm"}) {
        Product().ProductUrl = ScrambleText(QString::fromLatin1(url), kProductTextKey);
        Welcome([&](WizardForm& w) { uitest::Click(w.WizPic); });
    }
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://zym.example.org/")});
}

TEST_F(WizardFormTest, TheChoicePictureLoadsLazilyAndShortcutsStopAtTheLastStep)
{
    WizardForm& w = ui::Default<WizardForm>();
    w.Show();
    uitest::Pump();
    w.UseWizFrame.SetVisible(true);
    // Showing the form may have asked for pictures already. After clearing, three clicks must give
    // two paths, as the repeated click on option 1 loads nothing new.
    pictures.clear();
    uitest::Click(w.UseWizOpt0);
    uitest::Click(w.UseWizOpt1);
    uitest::Click(w.UseWizOpt1);
    const QString base = Globals().AppPath + QStringLiteral("icons/wiz");
    EXPECT_EQ(pictures, (QStringList{base + QStringLiteral("0.gif"), base + QStringLiteral("1.gif")}));
    // A double click or Enter on an option runs Next even while Next is disabled; on the
    // last step it stays there.
    w.Steps = {kWizardNewDatabase, 3, 4};
    // The second value is the current step. With 4 steps counted from 0, step 3 is the last, so
    // both actions must leave it.
    uitest::DblClick(w.UseWizOpt1);
    uitest::PressKey(w.UseWizOpt1, 13);
    EXPECT_EQ(w.Steps.StepNow, 3);
    // From step 0 the same double click reaches 1, showing that the handler does act and the check
    // above did not pass idly.
    w.Steps = {kWizardNewDatabase, 0, 4};
    uitest::DblClick(w.UseWizOpt1);
    EXPECT_EQ(w.Steps.StepNow, 1);
    w.Hide();
}

TEST_F(WizardFormTest, TheChoicePicturesAreInTheProgramFolderAndLoad)
{
    // The program's own loader, reading the built program folder.
    ResetWizardWindowHooks();
    // The slash is part of the value, since picture paths are joined to AppPath without adding
    // one.
    Globals().AppPath = QStringLiteral(ZYM_PROGRAM_DIR "/");
    WizardForm& w = ui::Default<WizardForm>();
    w.Show();
    uitest::Pump();
    w.UseWizFrame.SetVisible(true);
    QImage shown[2];
    uitest::Click(w.UseWizOpt0);
    shown[0] = w.IsWizPic.Picture();
    uitest::Click(w.UseWizOpt1);
    shown[1] = w.IsWizPic.Picture();
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(shown[n].isNull());
        // As large as the picture box, so nothing is cut off or left blank.
        EXPECT_EQ(shown[n].size(), QSize(144, 176));
    }
    // Two different pictures, each with more than the white background.
    EXPECT_NE(shown[0].convertToFormat(QImage::Format_RGB32), shown[1].convertToFormat(QImage::Format_RGB32));
    // Pixel (72, 88) is the middle of 144 by 176; differing from the corner, it proves something
    // is drawn there.
    EXPECT_NE(shown[0].pixel(72, 88), shown[0].pixel(2, 2));
    uitest::Capture(w, QStringLiteral("wizard_choice_picture"));
    w.Hide();
}

TEST_F(WizardFormTest, PictureOfTheWelcomePage)
{
    Options().RecentFiles[0] = QDir::homePath() + QStringLiteral("/Documents/customers.zym");
    Options().RecentFiles[1] = QStringLiteral("/srv/shared/databases/inventory-of-the-warehouse-2026.zym");
    Welcome([&](WizardForm& w) {
        uitest::Pump();
        EXPECT_FALSE(uitest::Capture(w, QStringLiteral("welcome_page")).isEmpty());
    });
}

}  // namespace

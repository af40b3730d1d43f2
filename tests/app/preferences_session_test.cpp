// A user opens the preferences from the View menu, changes program fonts and confirms: the
// main window's tree and record list take the new fonts at once, options.ini and the file
// hold them after a restart. The reconnect prompt shown by the main window's timer counts
// down and Cancel stops it.
#include "user_session.h"

#include "common/param_string.h"
#include "windows/dialogs/options/options_form.h"
#include "windows/dialogs/options/preference_pages.h"
#include "windows/dialogs/options/print_pages.h"
#include "engine/report_model/report_model.h"
#include "windows/reports/area_form.h"
#include "windows/dialogs/wizard/reconnect_page.h"
#include "windows/mainwin/main_timers.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"

#include <QFile>

namespace {

// Runs the options window in four of its modes (14, 19, 2 and 3) inside full program sessions.
// Each test registers a WhenShown callback before the action that opens the window, works the
// controls inside the callback, and checks the outcome once the window is gone. Flags and captions
// leave the callbacks through locals captured by reference. The font dialog and the reconnect
// connector are replaced through hooks that live outside the fixture, so TearDown puts them back
// before the base class cleans up.
class PreferencesSession : public UserSession {
protected:
    void TearDown() override
    {
        FontSettings().FontDialog = nullptr;
        ResetReconnectConnector();
        UserSession::TearDown();
    }
    // Stands in for a user who picks a font and confirms: the hook fills in the font and returns
    // true. It stays set until the next call or TearDown.
    static void AnswerFont(const QString& name, int16_t size)
    {
        // Captured by value, because the hook runs after this function has returned.
        FontSettings().FontDialog = [name, size](FontDef& font) {
            font.Name = name;
            font.Size = size;
            return true;
        };
    }
};

TEST_F(PreferencesSession, ProgramFontsChangedReachTheMainWindowAndStayAfterARestart)
{
    QString name;
    const QString path = MakeClub(name);
    ASSERT_TRUE(Start(path));
    ASSERT_TRUE(ClickFolder(QStringLiteral("Members")));
    // Tells a window that has closed from one that never opened.
    bool shown = false;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        shown = true;
        EXPECT_EQ(f.DialogMode, 14);
        EXPECT_EQ(f.Caption(), QStringLiteral("Preferences"));
        EXPECT_TRUE(f.Prefs().FontsFrame.Visible());
        uitest::Capture(f, QStringLiteral("options_preferences"));
        // The answer must be in place before the click that asks for it. As the checks below show,
        // FontButt1 sets the grid's font and FontButt3 the tree's.
        AnswerFont(QStringLiteral("DejaVu Serif"), 15);
        uitest::Click(f.Prefs().FontButt1);
        AnswerFont(QStringLiteral("DejaVu Sans Mono"), 13);
        uitest::Click(f.Prefs().FontButt3);
        EXPECT_TRUE(f.Prefs().FontButt3.Caption().startsWith(QStringLiteral("DejaVu Sans Mono, 13")));
        uitest::Capture(f, QStringLiteral("options_preferences_after"));
        uitest::Click(f.OkButt);
    });
    uitest::Click(MainWindow().mnuViewAdv(1));
    // Both halves are needed: shown turns true while the form is still open, and the list of forms
    // is also empty before it opens.
    ASSERT_TRUE(WaitFor([&] { return shown && ShownOptionsForms().empty(); }));
    const QFont grid = MainWindow().MainGrid.Widget()->font();
    const QFont tree = MainWindow().MainList.Widget()->font();
    EXPECT_EQ(grid.family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(grid.pointSize(), 15);
    // The rows are drawn in it.
    EXPECT_EQ(MainWindow().MainGrid.Font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(MainWindow().MainGrid.Font().pointSize(), 15);
    EXPECT_EQ(tree.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(tree.pointSize(), 13);
    QFile ini(GetOptionsIniPath());
    ASSERT_TRUE(ini.exists());
    uitest::Capture(MainWindow(), QStringLiteral("main_after_preferences"));

    ASSERT_TRUE(EndAndStartAgain(path, QStringLiteral("Members")));
    // The two fonts are read back from different places, the grid's from the options and the
    // tree's from the open database.
    EXPECT_EQ(Options().Fonts[0].Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Options().Fonts[0].Size, 15);
    EXPECT_EQ(Model().DatabaseNow.Font1.Name, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(MainWindow().MainGrid.Widget()->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(MainWindow().MainGrid.Font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(MainWindow().MainList.Widget()->font().family(), QStringLiteral("DejaVu Sans Mono"));
}

TEST_F(PreferencesSession, TheReconnectPromptOfTheMainWindowsTimerCountsDownUntilCancelled)
{
    QString name;
    const QString path = MakeClub(name);
    ASSERT_TRUE(Start(path));
    int attempts = 0;
    // Counts attempts and reports failure. It refers to a local of this test, so it must not stay
    // installed after the test ends.
    ReconnectConnector() = [&attempts](const QString&, int32_t, const QString&, const QString&) {
        ++attempts;
        return false;
    };
    bool shown = false;
    QString first, later;
    WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& w) {
        auto& f = static_cast<OptionsForm&>(w);
        shown = true;
        EXPECT_EQ(f.DialogMode, 19);
        // Read before waiting, so that the wait below can notice the first change of the caption.
        first = f.Reconnect().ReconnectLab3.Caption();
        uitest::Capture(f, QStringLiteral("options_reconnect"));
        // The timer counts on while the prompt is up.
        EXPECT_TRUE(WaitFor([&] { return f.Reconnect().ReconnectLab3.Caption() != first; }, 5000));
        later = f.Reconnect().ReconnectLab3.Caption();
        uitest::Click(f.Reconnect().ReconnectButt0);
    });
    // Setting the state by hand brings up the prompt without a real connection being lost, so the
    // callback has to be registered first.
    MainTimers().ConnectionState = 2;
    ASSERT_TRUE(WaitFor([&] { return shown && ShownOptionsForms().empty(); }));
    EXPECT_EQ(first, QStringLiteral("Next attempt in seconds: 19"));
    EXPECT_EQ(later, QStringLiteral("Next attempt in seconds: 18"));
    // Cancel came after one step, 19 to 18, so the countdown never reached an attempt.
    EXPECT_EQ(attempts, 0);
    EXPECT_EQ(MainTimers().ConnectionState, 0);
}

// The report style designer's options (the area editor's unit and grid) and a style's print
// settings, each opened from the designer as a user opens them, changed and confirmed; after a
// restart options.ini and the file hold them.
TEST_F(PreferencesSession, TheDesignersOptionsAndAStylesPrintSettingsStayAfterARestart)
{
    const QString path = CreateDatabase(QStringLiteral("print.zym"));
    ResetReportTables();
    // The checks after the restart read Styles[0], so this style has to be the first one in the
    // tables.
    CreateRS(Model().Forms[0].ID, QStringLiteral("Orders"));
    CloseMadeDatabase();
    // Starts from 0 so that the 1 expected later can only come from the dialog.
    Options().MeasureUnit = 0;
    ASSERT_TRUE(Start(path));
    bool areaShown = false, optionsShown = false, printShown = false, gridBefore = false;
    WhenShown(QStringLiteral("AreaForm"), [&](ui::Window& w) {
        auto& area = static_cast<AreaForm&>(w);
        areaShown = true;
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& d) {
            auto& f = static_cast<OptionsForm&>(d);
            optionsShown = true;
            EXPECT_EQ(f.DialogMode, 2);
            f.Prefs().arCombo.SetListIndex(1);
            // The starting value is remembered rather than assumed; the click must turn it into
            // its opposite.
            gridBefore = f.Prefs().aeGridCheck.Value() == ui::vbChecked;
            uitest::Click(f.Prefs().aeGridCheck);
            uitest::Capture(f, QStringLiteral("options_area_editor_session"));
            uitest::Click(f.OkButt);
        });
        uitest::Click(area.mnuOptions);
        // Registered only after the first options window is done with, since both go by the same
        // name.
        WhenShown(QStringLiteral("OptionsForm"), [&](ui::Window& d) {
            auto& f = static_cast<OptionsForm&>(d);
            printShown = true;
            EXPECT_EQ(f.DialogMode, 3);
            EXPECT_EQ(f.Print().RSText.Text(), QStringLiteral("Orders"));
            f.Print().RSText.SetText(QStringLiteral("Orders by month"));
            f.MainTab.SetSelectedItem(2);
            uitest::Click(f.Print().TitleCheck);
            f.MainTab.SetSelectedItem(3);
            // Emptied first, so that the typed 2 is not joined to the old margin.
            f.Print().marText0.SetText(QString());
            uitest::Type(f.Print().marText0, QStringLiteral("2"));
            uitest::Click(f.OkButt);
        });
        uitest::Click(area.RepModButt0);
        uitest::Click(area.mnuExit);
    });
    uitest::Click(MainWindow().mnuDesigner(4));
    // Checked without waiting: the test relies on the click returning only after the designer has
    // closed.
    ASSERT_TRUE(areaShown && optionsShown && printShown);
    // Checked before the restart as well, which separates a choice not taken over from one not
    // saved.
    EXPECT_EQ(Options().MeasureUnit, 1);

    ASSERT_TRUE(QuitAndStartAgain(path));
    EXPECT_EQ(Options().MeasureUnit, 1);
    EXPECT_EQ(Options().ReportGridShown, !gridBefore);
    ASSERT_GE(ReportTables().StyleCount, 1);
    const ReportStyle& style = ReportTables().Styles[0];
    EXPECT_EQ(style.Name, QStringLiteral("Orders by month"));
    EXPECT_EQ(GetPar(style.Pars, QStringLiteral("title_as_front")), QStringLiteral("1"));
    // The typed 2 was read as inches: 2 × 1440 twips = 2880.
    EXPECT_EQ(GetPar(style.Pars, QStringLiteral("margin0")), QStringLiteral("2880"));
}

}  // namespace

// The main window's life with a database open: its remembered geometry, its resize, the
// File menu's quit entries, closing refused by the database, logging in again, and the
// launchers that check rights and the network role before they open anything.
#include "windows/exchange/im_form.h"
#include "program_fixture.h"

#include "windows/dialogs/database/database_properties.h"
#include "engine/database/database_close.h"
#include "engine/users/users_login.h"
#include "windows/mainwin/main_life.h"
#include "startup/program_folders.h"

namespace {

// Tests that need an open database call StartWithDatabase first and replace the hooks afterwards,
// so the start itself meets neither the refusal nor the prepared login answer.
class MainLife : public ProgramTest {
protected:
    // Returns void because the fatal assertions need it; a failure here marks the test as failed
    // but leaves only this helper.
    void StartWithDatabase()
    {
        path = MakeDatabase({QStringLiteral("Customers")}, 2);
        ASSERT_TRUE(RunProgramStart(path, prog));
        ASSERT_FALSE(Globals().NoDatabase);
    }
    // The record shown refuses to be left, so the database refuses to be saved.
    static void RefuseLeavingTheRecord()
    {
        // The answer ignores its argument, so each attempt to close is refused while this hook
        // stands.
        CloseCalls().ConfirmCurrentRecord = [](bool) { return false; };
    }
    int LoginWindowsShown = 0;
    void AnswerLoginWindow()
    {
        // Accepts as the first user with an empty password. The hook holds the fixture by pointer
        // and counts in it, so it must not be called after the test ends.
        LoginWindow() = [this](LoginWindowRequest& r) {
            ++LoginWindowsShown;
            r.User = Model().Users[0].Login;
            r.Password.clear();
            return true;
        };
    }
    QString path;
};

TEST_F(MainLife, TheGeometryIsStoredByTheWindowsState)
{
    struct Case {
        const char* what;
        int state;
        int16_t storedState;
        int32_t storedWidth;
    };
    // Before each case: state 0, width 100 stored; the window is 9000 twips wide.
    const Case cases[] = {
        {"normal: state, place and size", ui::vbNormal, 0, 9000},
        {"maximised: the state, the normal size kept", ui::vbMaximized, 2, 100},
        {"minimised: nothing, so no minimised state sticks", ui::vbMinimized, 0, 100},
    };
    for (const Case& c : cases) {
        // Set afresh in each pass, because a case leaves its result behind: the maximised one
        // leaves state 2, and the minimised one, which stores nothing, would then read 2 instead
        // of 0.
        Options().WindowState = 0;
        Options().Width = 100;
        StoreWindowGeometry(c.state, 30, 45, 9000, 6000);
        EXPECT_EQ(Options().WindowState, c.storedState) << c.what;
        EXPECT_EQ(Options().Width, c.storedWidth) << c.what;
    }
}

TEST_F(MainLife, OnlyResizesAfterTheFirstWithADatabaseOpenStoreTheGeometry)
{
    StartWithDatabase();
    MainForm& w = MainWindow();
    w.SetWindowState(ui::vbNormal);
    uitest::Pump();
    // Starting and showing the window may already have counted resizes; from zero, the next call
    // is the first one, which must not store.
    w.ResizeCount = 0;
    Options().Width = 100;
    MainFormResize(w);
    EXPECT_EQ(Options().Width, 100) << "the first resize";
    MainFormResize(w);
    EXPECT_EQ(Options().Width, static_cast<int32_t>(w.Width()));
    ASSERT_TRUE(TryCloseDatabase());
    // 100 is a marker the real width would overwrite, so finding it unchanged shows that nothing
    // was stored.
    Options().Width = 100;
    MainFormResize(w);
    EXPECT_EQ(Options().Width, 100) << "no database open";
    // The count grows on each call, also on those that store nothing: the first and the one
    // without a database.
    EXPECT_EQ(w.ResizeCount, 3);
}

TEST_F(MainLife, QuittingWhileTheDatabaseRefusesKeepsEverythingOpen)
{
    StartWithDatabase();
    RefuseLeavingTheRecord();
    uitest::Click(MainWindow().mnuQuit(3));
    ASSERT_TRUE(MainWindowLoaded());
    EXPECT_TRUE(MainWindow().Visible());
    EXPECT_FALSE(Globals().ProgramEnded);
    EXPECT_FALSE(Globals().NoDatabase);
    // Asked directly, the close is refused as well, and a refused close must leave the database
    // open.
    EXPECT_FALSE(TryCloseDatabase());
    EXPECT_FALSE(Globals().NoDatabase);
}

TEST_F(MainLife, QuittingRemovesThisRunsWholeTempFolderAndNoOtherRunsFolder)
{
    StartWithDatabase();
    // Taken before quitting, as the check afterwards needs the path. It ends in a separator, so
    // the names below are appended directly.
    const QString temp = ProgramFolders().TempFolder;
    // A file two levels down makes a plain directory removal fail; only a recursive one clears the
    // folder.
    ASSERT_TRUE(QDir().mkpath(temp + QStringLiteral("edits/deeper")));
    QFile f(temp + QStringLiteral("edits/deeper/note.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Closed before quitting, since an open file cannot be deleted on every platform.
    f.close();
    // Another copy of the program runs with a folder of its own beside ours.
    QTemporaryDir other(QDir::tempPath() + QStringLiteral("/zym_tempXXXXXX"));
    ASSERT_TRUE(other.isValid());
    uitest::Click(MainWindow().mnuQuit(3));
    EXPECT_TRUE(Globals().ProgramEnded);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_TRUE(QFileInfo(other.path()).isDir());
}

TEST_F(MainLife, LoggingInAgainAsksForTheUserEvenWithoutAPassword)
{
    StartWithDatabase();
    AnswerLoginWindow();
    uitest::Click(MainWindow().mnuQuit(0));
    EXPECT_EQ(LoginWindowsShown, 1);
    EXPECT_FALSE(Globals().NoDatabase);
    // The same file is open again after the login, and the forced login does not stay switched on.
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_FALSE(Logins().LoginForced);
}

TEST_F(MainLife, LoggingInAgainStopsAtOnceWhenTheDatabaseRefusesToClose)
{
    StartWithDatabase();
    // The login answer is prepared although no window is expected: one shown too early would be
    // counted, and the zero below proves that closing comes before asking.
    AnswerLoginWindow();
    RefuseLeavingTheRecord();
    EXPECT_FALSE(LogInAgain());
    EXPECT_EQ(LoginWindowsShown, 0);
    EXPECT_FALSE(Logins().LoginForced);
    EXPECT_FALSE(Globals().NoDatabase);
}

TEST_F(MainLife, ClosingTheDatabaseThroughFileLeavesTheGreyWorkspace)
{
    StartWithDatabase();
    uitest::Click(MainWindow().mnuQuit(1));
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(MainWindow().MainList.Visible());
    EXPECT_FALSE(Globals().ProgramEnded);
}

TEST_F(MainLife, LaunchersCheckTheNetworkRoleAndTheUsersRights)
{
    StartWithDatabase();
    Model().NetMode = kNetServer;
    messages.clear();
    // The dialog takes its direction only when the launcher reaches it.
    ImportExportForm().IsImport = false;
    EXPECT_EQ(StartImportDialog(QString(), 0, false), 0);
    EXPECT_FALSE(ImportExportForm().IsImport);
    EXPECT_EQ(messages.size(), 1u) << "the network check says why";
    // Seeded with true so that false afterwards shows the export launcher reached the dialog on a
    // network server, where the import launcher stopped. Both return 0, so the result alone cannot
    // tell them apart.
    ImportExportForm().IsImport = true;
    EXPECT_EQ(StartExportDialog(QString(), 0, false), 0);
    EXPECT_FALSE(ImportExportForm().IsImport);
    // The properties dialog shows only on a stand-alone database; OK closes it.
    int shown = 0;
    const auto closeWhenShown = [&shown] {
        // A single delayed look: it presses OK if the dialog is up and does nothing if there is
        // none.
        uitest::Later([&shown] {
            if (DBProps* dialog = LoadedDBProps(); dialog && dialog->Visible()) {
                ++shown;
                uitest::Click(dialog->OkButt);
            }
        });
    };
    closeWhenShown();
    ShowDBProps(1);
    // Runs the delayed look now, so it cannot fall into the stand-alone case below and count
    // there.
    uitest::Pump();
    EXPECT_EQ(shown, 0);
    Model().NetMode = kNetStandAlone;
    // The user looks until the dialog is there.
    LookFor<DBProps> dialog([&shown](DBProps& d) {
        ++shown;
        uitest::Click(d.OkButt);
    });
    // The looker above must exist before this call, because the count is read right after it
    // without pumping events.
    ShowDBProps(1);
    EXPECT_EQ(shown, 1);
}

TEST_F(MainLife, TheCalculationErrorIndicatorClearsOnlyWhileShown)
{
    StartWithDatabase();
    const auto redraws = [this] {
        return std::count_if(events.begin(), events.end(),
                             [](const auto& e) { return e.second.startsWith(QLatin1String("frSetRoot")); });
    };
    // The event log grows through the whole test, so only the difference from this count tells of
    // a new redraw.
    const auto before = redraws();
    ResetCalcErrors();
    EXPECT_EQ(redraws(), before) << "hidden: no redraw";
    ShowCalcErrorIndicator(true, QStringLiteral("Division by zero"));
    EXPECT_TRUE(MainWindow().ccErrPic.Visible());
    messages.clear();
    // Button 0 shows the stored error text and button 1 clears the indicator, which also hides the
    // bar.
    ccErrButt_Click(0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Text, QStringLiteral("Division by zero"));
    ccErrButt_Click(1);
    EXPECT_FALSE(MainWindow().ccErrPic.Visible());
}

TEST_F(MainLife, TheCalculationErrorBarIsDrawnWhenItShows)
{
    StartWithDatabase();
    ui::PictureBox& bar = MainWindow().ccErrPic;
    ASSERT_FALSE(bar.Visible());
    ShowCalcErrorIndicator(true, QStringLiteral("Division by zero"));
    ASSERT_TRUE(bar.Visible());
    // Its red face, most of it around its title.
    const QImage face = bar.Image().convertToFormat(QImage::Format_RGB32);
    // Pixels in RGB32 carry full alpha, as qRgb gives, so the comparison rests on colour alone.
    // Blended edges of the title do not count as red.
    int red = 0;
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            red += face.pixel(x, y) == qRgb(255, 100, 100) ? 1 : 0;
    // More than a quarter must be red: a face of 200 by 20 has 4000 pixels and needs over 1000. An
    // empty image fails too, since 0 is not greater than 0.
    EXPECT_GT(red, face.width() * face.height() / 4) << face.width() << "x" << face.height();
}

}  // namespace

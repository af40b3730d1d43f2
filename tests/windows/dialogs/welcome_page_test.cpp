/*
 * Checks the welcome page of the wizard from its list of rows and its layout to the action that
 * ends it. Most tests put paths into the recent slots, turn them into rows with WelcomeRows and
 * pass an option, a row index and the rows to WelcomeFinish. The outcome is then read from the
 * global state: NoDatabase, the model's file path and the recent slots. Databases are real files
 * made through the fixture, while file dialogs and the server connection are replaced by lambdas.
 * Where a test must prove that a database was opened, it starts from a closed one.
 */
#include "welcome_fixture.h"

#include "session/database_session.h"
#include "platform/uitest/ui_driver.h"
#include "windows/dialogs/wizard/wizard_form.h"
#include "windows/dialogs/wizard/new_database.h"
#include "engine/model/model_types.h"

namespace {

// One fixed row for choosing a file comes first, then the databases. Three filled slots give 4
// rows, and 32 as well as 33 give 33, since no more than 32 databases are listed.
TEST_F(WelcomeTest, RowsListTheRecentDatabasesUpToTheFirstFreeSlot)
{
    struct Case {
        int filled;
        size_t rows;
    } cases[] = {{0, 1}, {3, 4}, {32, 33}, {33, 33}};
    for (const Case& c : cases) {
        std::array<QString, kRecentSlots> recent;
        recent.fill(QStringLiteral("-"));
        for (int i = 0; i < c.filled; ++i)
            recent[static_cast<size_t>(i)] =
                QStringLiteral("/data/db") + QString::number(i) + QStringLiteral(".zym");
        const auto rows = WelcomeRows(recent);
        ASSERT_EQ(rows.size(), c.rows) << c.filled;
        EXPECT_EQ(rows[0].Key, QStringLiteral("file-1"));
        EXPECT_EQ(rows[0].Icon, QStringLiteral("open"));
        EXPECT_EQ(rows[0].Text, GetText(1941, 0));
        if (c.rows > 1) {
            // The fixed row and counting from 0 make the 2: the last of 4 rows is file2.
            EXPECT_EQ(rows.back().Key, QStringLiteral("file") + QString::number(c.rows - 2));
            EXPECT_EQ(rows.back().Icon, QStringLiteral("filekrx"));
        }
    }
    std::array<QString, kRecentSlots> recent;
    recent.fill(QStringLiteral("-"));
    recent[0] = QStringLiteral("/a/very/long/folder/name/that/goes/on/and/on/and/on/customers.zym");
    // Slot 1 holds a dash, so the list ends there and this path is not shown: the fixed row and
    // slot 0 make 2 rows.
    recent[2] = QStringLiteral("/after/a/gap.zym");
    const auto rows = WelcomeRows(recent);
    ASSERT_EQ(rows.size(), 2u);
    // A long path is shortened to the limit, but the file name at its end has to stay readable.
    EXPECT_LE(rows[1].Text.size(), kWelcomePathLength);
    EXPECT_TRUE(rows[1].Text.endsWith(QStringLiteral("customers.zym")));
}

// Without the right to new databases that option is hidden and the rest moves up: the options by
// 720 and the list by 960, from 2040 to 1080. The list grows by the same 960, from 1095 to 2055,
// so its lower edge stays at 3135.
TEST_F(WelcomeTest, LayoutFollowsTheRights)
{
    struct Case {
        // The network flag only shows or hides its option, and the recent flag the clear label;
        // neither moves anything.
        bool restricted, network, recent;
        double opt2Top, opt3Top, listTop, listHeight, clearTop;
        bool opt0, opt3, clear;
    } cases[] = {
        {false, true, true, 1440, 1080, 2040, 1095, 1785, true, true, true},
        {false, false, false, 1440, 1080, 2040, 1095, 1785, true, false, false},
        {true, true, true, 720, 360, 1080, 2055, 825, false, true, true},
        {true, false, true, 720, 360, 1080, 2055, 825, false, false, true},
    };
    for (const Case& c : cases) {
        const WelcomeLayout l = LayOutWelcome(c.restricted, c.network, c.recent);
        EXPECT_EQ(l.Option[kWelcomeRecent].Top, c.opt2Top);
        EXPECT_EQ(l.Option[kWelcomeNetwork].Top, c.opt3Top);
        EXPECT_EQ(l.List.Top, c.listTop);
        EXPECT_EQ(l.List.Height, c.listHeight);
        EXPECT_EQ(l.List.Top + l.List.Height, 3135);
        EXPECT_EQ(l.List.Left, 240);
        EXPECT_EQ(l.List.Width, 4815);
        // The clear label goes along with the list and keeps 255 above it: 2040 - 1785 and 1080 -
        // 825.
        EXPECT_EQ(l.ClearLabel.Top, c.clearTop);
        EXPECT_EQ(l.RecentLabel.Top, 1800);
        EXPECT_EQ(l.OptionVisible[kWelcomeNew], c.opt0);
        EXPECT_FALSE(l.OptionVisible[kWelcomeExample]);
        EXPECT_TRUE(l.OptionVisible[kWelcomeRecent]);
        EXPECT_EQ(l.OptionVisible[kWelcomeNetwork], c.opt3);
        EXPECT_EQ(l.ClearVisible, c.clear);
    }
}

// The fixture grants every ability, so the page starts unrestricted.
TEST_F(WelcomeTest, RightFifteenDecidesTheRestrictedPage)
{
    EXPECT_FALSE(WelcomeRestricted());
    Product().EngineAbilities[15] = 0;
    Product().AbilityOff15 = true;
    EXPECT_TRUE(WelcomeRestricted());
}

// Slot 1 is row 2, because row 0 asks for a file. After opening, the database has moved from slot
// 1 to slot 0.
TEST_F(WelcomeTest, ARecentDatabaseOpensAndStaysRecent)
{
    const QString path = ClosedDatabase(QStringLiteral("customers.zym"));
    Options().RecentFiles.fill(QStringLiteral("-"));
    Options().RecentFiles[0] = Path(QStringLiteral("other.zym"));
    Options().RecentFiles[1] = path;
    const auto rows = WelcomeRows(Options().RecentFiles);
    EXPECT_TRUE(WelcomeFinish(kWelcomeRecent, 2, rows));
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
    EXPECT_EQ(Options().RecentFiles[0], path);
}

// The file has to be looked for before the current database is closed; otherwise a stale entry
// would cost the user the open one.
TEST_F(WelcomeTest, AMissingRecentDatabaseIsReportedAndNothingCloses)
{
    const QString open = NewDatabase(QStringLiteral("open.zym"));
    const QString gone = Path(QStringLiteral("gone.zym"));
    Options().RecentFiles[0] = gone;
    // Drops messages from the preparation, so that the count below covers WelcomeFinish alone.
    shown_.clear();
    EXPECT_FALSE(WelcomeFinish(kWelcomeRecent, 1, WelcomeRows(Options().RecentFiles)));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Text, ReplaceStar(GetText(509, 0), gone));
    // The database that was open stays open.
    EXPECT_FALSE(Globals().NoDatabase);
    EXPECT_EQ(Model().DatabaseNow.FilePath, open);
}

// A cancelled dialog answers an empty list: WelcomeFinish gives false, without a message and with
// no database open. The same call works when tried again.
TEST_F(WelcomeTest, TheFirstRowAsksForAFile)
{
    const QString path = ClosedDatabase(QStringLiteral("chosen.zym"));
    int asked = 0;
    // The first dialog is cancelled, the second answers the file.
    FileDialogs().Open = [&](const QString&, const QString&, bool, const QString&) {
        return ++asked == 1 ? QStringList() : QStringList{path};
    };
    const auto rows = WelcomeRows(Options().RecentFiles);
    shown_.clear();
    EXPECT_FALSE(WelcomeFinish(kWelcomeRecent, 0, rows));
    EXPECT_TRUE(shown_.empty());
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_TRUE(WelcomeFinish(kWelcomeRecent, 0, rows));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Model().DatabaseNow.FilePath, path);
}

TEST_F(WelcomeTest, AServerAddressConnects)
{
    QString host;
    int32_t port = 0;
    SessionCalls().Connect = [&](const QString& h, int32_t p, const QString&, const QString&) {
        host = h;
        port = p;
    };
    Options().RecentFiles[0] = QStringLiteral("192.168.1.20::6420");
    EXPECT_TRUE(WelcomeFinish(kWelcomeRecent, 1, WelcomeRows(Options().RecentFiles)));
    EXPECT_EQ(host, QStringLiteral("192.168.1.20"));
    EXPECT_EQ(port, 6420);
}

TEST_F(WelcomeTest, TheExampleDatabaseOpensFromTheUserFolder)
{
    const QString made = ClosedDatabase(QStringLiteral("made.zym"));
    // QFile::copy does not overwrite, so a file left at this path would make the copy fail.
    QFile::remove(ExampleDatabasePath());
    ASSERT_TRUE(QFile::copy(made, ExampleDatabasePath()));
    EXPECT_TRUE(WelcomeFinish(kWelcomeExample, 0, WelcomeRows(Options().RecentFiles)));
    EXPECT_EQ(Model().DatabaseNow.FilePath, ExampleDatabasePath());
}

// The save dialog only names the target. The file itself is a copy of empty.zym from the engine
// folder, and once opened it takes the first recent slot.
TEST_F(WelcomeTest, ANewDatabaseIsCopiedFromTheEngineFolderAndOpened)
{
    MakeEngineEmptyDatabase();
    const QString target = Path(QStringLiteral("fresh.zym"));
    FileDialogs().Save = [&](const QString&, const QString&, const QString&) { return target; };
    EXPECT_TRUE(WelcomeFinish(kWelcomeNew, 0, WelcomeRows(Options().RecentFiles)));
    EXPECT_EQ(Model().DatabaseNow.FilePath, target);
    EXPECT_EQ(Options().RecentFiles[0], target);
}

// Engine mode and a net mode of 1 refuse before the save dialog appears, so asked stays 0; the
// second also tells the user. With both off the dialog comes up, and its empty answer means
// cancelled.
TEST_F(WelcomeTest, NewDatabaseRefusals)
{
    MakeEngineEmptyDatabase();
    int asked = 0;
    FileDialogs().Save = [&](const QString&, const QString&, const QString&) {
        ++asked;
        return QString();
    };
    Product().EngineMode = true;
    // The leading colons are needed: the fixture has a NewDatabase of its own, which takes a name
    // and would hide the global function.
    EXPECT_FALSE(::NewDatabase());
    EXPECT_EQ(asked, 0);
    Product().EngineMode = false;
    Model().NetMode = 1;
    shown_.clear();
    EXPECT_FALSE(::NewDatabase());
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].Text, GetText(1850, 2));
    Model().NetMode = 0;
    EXPECT_FALSE(::NewDatabase());
    EXPECT_EQ(asked, 1);
}

TEST_F(WelcomeTest, TheNetworkOptionOpensTheConnectionWizard)
{
    bool shown = false;
    // WelcomeFinish does not return while the wizard is open, so the look at it is queued
    // beforehand. It must also press Cancel, or the test would hang.
    uitest::Later([&shown] {
        WizardForm& w = ui::Default<WizardForm>();
        shown = w.Visible() && w.NetCFrame.Visible();
        if (w.Visible())
            uitest::Click(w.CancelButt);
    });
    // Cancelled, nothing is open.
    EXPECT_FALSE(WelcomeFinish(kWelcomeNetwork, 0, WelcomeRows(Options().RecentFiles)));
    EXPECT_TRUE(shown);
    ui::UnloadAll();
    uitest::Pump();
}

}  // namespace

#include "windows/dialogs/progress_line.h"

#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The main window as the line drives it, with a clock the test moves.
class ProgressLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadEnglishTexts();
        ResetProgressLine();
        ResetProgressView();
        ProgressView& v = ProgressViewHooks();
        v.Clock = [this] { return now; };
        v.EnableWorkArea = [this](bool on) { workArea.push_back(on); };
        v.EnableMenus = [this](const std::array<bool, kMainMenuSlots>& on) { menus.push_back(on); };
        v.ShowPanel = [this] { ++panelShown; };
        v.HidePanel = [this] { ++panelHidden; };
        v.UpdatePanel = [this](double percent, const QString& line) {
            updates.push_back({now, percent, line});
        };
        v.PumpMessages = [this] { ++pumps; };
        v.NetMode = [this] { return netMode; };
        v.CurrentFolderHasRecords = [this] { return folderHasRecords; };
    }
    void TearDown() override
    {
        ResetProgressLine();
        ResetProgressView();
        ResetTextTable();
    }
    void At(double t, const QString& percent, const QString& text = QStringLiteral("Importing"),
            bool force = false)
    {
        now = t;
        ShowProgress(percent, text, force);
    }

    struct Update {
        double time;
        double percent;
        QString line;
    };
    double now = 0;
    std::vector<bool> workArea;
    std::vector<std::array<bool, kMainMenuSlots>> menus;
    int panelShown = 0, panelHidden = 0, pumps = 0;
    std::vector<Update> updates;
    int16_t netMode = 0;
    bool folderHasRecords = true;
};

TEST_F(ProgressLineTest, AShortOperationShowsNothingAndTheFinalCallRestores)
{
    At(10, QStringLiteral("50"));
    EXPECT_FALSE(ProgressLine().ProgressState);
    EXPECT_TRUE(workArea.empty());
    At(10.2, QStringLiteral("100"));
    EXPECT_EQ(workArea, std::vector<bool>{true});
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_TRUE(menus[0][kMenuFile]);
    EXPECT_EQ(panelHidden, 1);
    EXPECT_FALSE(ProgressLine().ProgressState);
    EXPECT_FALSE(ProgressLine().ProgressBusy);
}

TEST_F(ProgressLineTest, RegularReportsLockQuietlyThenShowThePanelThrottled)
{
    // Reports every tenth of a second for three seconds.
    for (int i = 0; i <= 30; ++i) {
        At(100 + i * 0.1, QString::number(i * 3));
        const double t = i * 0.1;
        if (t < 0.45) {
            EXPECT_FALSE(ProgressLine().ProgressState) << t;
        } else {
            EXPECT_TRUE(ProgressLine().ProgressState) << t;
            EXPECT_TRUE(ProgressLine().ProgressBusy) << t;
        }
    }
    EXPECT_EQ(workArea, std::vector<bool>{false});
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_FALSE(menus[0][kMenuFile]);
    EXPECT_EQ(panelShown, 1);
    ASSERT_GE(updates.size(), 2u);
    // The panel comes up about a second after the lock, then at most twice a second.
    EXPECT_NEAR(updates.front().time, 102.0, 0.05);
    for (size_t i = 1; i < updates.size(); ++i)
        EXPECT_GE(updates[i].time - updates[i - 1].time, 0.5 - 1e-9);
    EXPECT_EQ(updates.front().line, QStringLiteral("Importing. 60% done. Please wait..."));
}

TEST_F(ProgressLineTest, ForceShowsAtOnceAndTheNextUnforcedCallWaits)
{
    At(5, QStringLiteral("10"), QStringLiteral("Copying"), true);
    EXPECT_TRUE(ProgressLine().ProgressState);
    EXPECT_EQ(workArea, std::vector<bool>{false});
    EXPECT_EQ(panelShown, 1);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].percent, 10);
    At(5.3, QStringLiteral("20"), QStringLiteral("Copying"));
    EXPECT_EQ(updates.size(), 1u);
}

TEST_F(ProgressLineTest, PercentTextsAreReadAndWrittenBack)
{
    struct Case {
        const char* given;
        const char* written;
        double bar;
        const char* text;
        const char* line;
    } cases[] = {
        {"?30", "30", 30, "Reading", "Reading. Please wait..."},
        {"-5", "1", 1, "Reading", "Reading. 1% done. Please wait..."},
        {"42.7", "42.7", 42.7, "", "42% done. Please wait..."},
    };
    for (const Case& c : cases) {
        ResetProgressLine();
        updates.clear();
        QString percent = QString::fromLatin1(c.given);
        now = 1;
        ShowProgress(percent, QString::fromLatin1(c.text), true);
        EXPECT_EQ(percent, QString::fromLatin1(c.written)) << c.given;
        ASSERT_EQ(updates.size(), 1u) << c.given;
        EXPECT_DOUBLE_EQ(updates[0].percent, c.bar) << c.given;
        EXPECT_EQ(updates[0].line, QString::fromLatin1(c.line)) << c.given;
    }
}

TEST_F(ProgressLineTest, MutedReportsChangeNothing)
{
    ProgressLine().ProgressMuted = true;
    At(1, QStringLiteral("10"), QStringLiteral("x"), true);
    At(3, QStringLiteral("100"));
    EXPECT_FALSE(ProgressLine().Waiting);
    EXPECT_TRUE(workArea.empty());
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(panelHidden, 0);
}

TEST_F(ProgressLineTest, ElapsedTimeKeepsCountingPastADayBoundary)
{
    // Readings of a clock that never wraps: a report that starts just before midnight still
    // locks half a second later.
    At(86399.8, QStringLiteral("10"));
    At(86400.4, QStringLiteral("20"));
    EXPECT_TRUE(ProgressLine().ProgressState);
    EXPECT_EQ(workArea, std::vector<bool>{false});
}

TEST_F(ProgressLineTest, TheDefaultClockNeverGoesBack)
{
    ResetProgressView();
    const auto clock = ProgressViewHooks().Clock;
    ASSERT_TRUE(clock);
    double last = clock();
    for (int i = 0; i < 1000; ++i) {
        const double t = clock();
        EXPECT_GE(t, last);
        last = t;
    }
}

TEST_F(ProgressLineTest, ALeftScopeUnlocksTheWindow)
{
    auto operation = [this](bool fail) {
        ProgressScope guard;
        At(1, QStringLiteral("5"));
        At(2, QStringLiteral("50"));
        if (fail)
            return;
        At(3, QStringLiteral("200"));
    };
    operation(true);
    EXPECT_FALSE(ProgressLine().ProgressState);
    EXPECT_EQ(workArea, (std::vector<bool>{false, true}));
    workArea.clear();
    operation(false);
    // The final call unlocked it; the guard adds nothing.
    EXPECT_EQ(workArea, (std::vector<bool>{false, true}));
}

TEST_F(ProgressLineTest, MenusFollowTheNetworkRoleAndTheFolder)
{
    struct Case {
        bool enabled;
        int16_t net;
        bool records;
        bool mod;
        bool record;
        bool file;
    } cases[] = {
        {true, 0, true, true, true, true},
        {true, 1, true, false, true, true},
        {true, 2, false, false, false, true},
        {false, 0, true, false, false, false},
    };
    for (const Case& c : cases) {
        const auto on = MainMenuStates(c.enabled, c.net, c.records);
        EXPECT_EQ(on[kMenuMod], c.mod);
        EXPECT_EQ(on[kMenuRecord], c.record);
        EXPECT_EQ(on[kMenuFile], c.file);
        EXPECT_EQ(on[kMenuMyMenu], c.file);
    }
    netMode = 1;
    folderHasRecords = false;
    EnableMainMenus(true);
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_FALSE(menus[0][kMenuMod]);
    EXPECT_FALSE(menus[0][kMenuRecord]);
    EXPECT_TRUE(menus[0][kMenuAdd]);
}

}  // namespace

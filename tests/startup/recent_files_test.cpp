/*
 * Checks the recent files list, newest first with "-" for a free slot, and the menu made from it.
 * AddRecentFile reorders the list and writes the options file, RefreshRecentFilesMenu turns the
 * first slots into captions, and ClearRecentFiles empties the list once the user agrees. The list
 * is shared state, so SetUp frees the slots before each test.
 */
#include "startup_fixture.h"

namespace {
class Recent : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        for (int i = 0; i < 33; ++i)
            Options().RecentFiles[static_cast<size_t>(i)] = QStringLiteral("-");
    }
    QString slot(int i) { return Options().RecentFiles[static_cast<size_t>(i)]; }
    // Writes only the first n slots; whatever stood behind them stays, so a shorter list needs the
    // slots freed first.
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i)
            Options().RecentFiles[static_cast<size_t>(i)] = QStringLiteral("/db/") + QString::number(i);
    }
};

TEST_F(Recent, AddingKeepsCaseAndMovesTheSameFileUp)
{
    Fill(8);
    AddRecentFile(QStringLiteral("/db/5"));
    EXPECT_EQ(slot(0), QStringLiteral("/db/5"));
    // /db/5 moves from slot 5 to 0 and slots 0 to 4 each shift down by one. Entries behind its old
    // place stay put, and slot 8 is still free because nothing was added.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(slot(i), QStringLiteral("/db/") + QString::number(i - 1)) << i;
    EXPECT_EQ(slot(6), QStringLiteral("/db/6"));
    EXPECT_EQ(slot(8), QStringLiteral("-"));

    // Names that differ in case are different files here.
    AddRecentFile(QStringLiteral("/Data/Shop.zym"));
    AddRecentFile(QStringLiteral("/data/shop.zym"));
    // Repeats the first path exactly, so it moves up from slot 1 and the list does not grow.
    AddRecentFile(QStringLiteral("/Data/Shop.zym"));
    EXPECT_EQ(slot(0), QStringLiteral("/Data/Shop.zym"));
    EXPECT_EQ(slot(1), QStringLiteral("/data/shop.zym"));
    EXPECT_EQ(slot(2), QStringLiteral("/db/5"));
    // Every new entry is written at once.
    EXPECT_TRUE(QFileInfo::exists(GetOptionsIniPath()));
}

TEST_F(Recent, FullListDropsTheOldestAndEmptyPathIsIgnored)
{
    Fill(32);
    AddRecentFile(QStringLiteral("/new"));
    EXPECT_EQ(slot(0), QStringLiteral("/new"));
    // The entries were /db/0 to /db/31; each moves down one, /db/30 takes the last slot and /db/31
    // drops out. Slot 32 does not catch it.
    EXPECT_EQ(slot(31), QStringLiteral("/db/30"));
    EXPECT_EQ(slot(32), QString());
    // With the file gone, its absence afterwards proves that an empty path writes nothing.
    QFile::remove(GetOptionsIniPath());
    AddRecentFile(QString());
    EXPECT_EQ(slot(0), QStringLiteral("/new"));
    EXPECT_FALSE(QFileInfo::exists(GetOptionsIniPath()));
}

TEST_F(Recent, MenuShowsFourEntries)
{
    struct Case {
        int filled;
        bool engineMode;
        int visible;
        bool line2;
    } cases[] = {{0, false, 0, false}, {2, false, 2, true}, {6, false, 4, true}, {6, true, 0, false}};
    // Six files still show as four entries, and engine mode hides them all along with the second
    // line. The first line stays in every case.
    for (const Case& c : cases) {
        for (int i = 0; i < 32; ++i)
            Options().RecentFiles[static_cast<size_t>(i)] = QStringLiteral("-");
        Fill(c.filled);
        Product().EngineMode = c.engineMode;
        RefreshRecentFilesMenu();
        const RecentFilesMenu& m = RecentFiles().Menu;
        int shown = 0;
        for (bool v : m.EntryVisible)
            shown += v ? 1 : 0;
        EXPECT_EQ(shown, c.visible) << c.filled << c.engineMode;
        EXPECT_EQ(m.Line2Visible, c.line2);
        EXPECT_TRUE(m.Line1Visible);
    }
    Product().EngineMode = false;
    Options().RecentFiles[0] = QString();  // a key missing from the file still shows
    Options().RecentFiles[1] = QStringLiteral("/db/x");
    RecentFiles().Quit1Visible = true;
    RefreshRecentFilesMenu();
    EXPECT_TRUE(RecentFiles().Menu.EntryVisible[0]);
    // An entry is a number, a space and the path, so an empty path leaves "&1 "; only "-" marks a
    // slot as free.
    EXPECT_EQ(RecentFiles().Menu.EntryCaption[0], QStringLiteral("&1 "));
    EXPECT_EQ(RecentFiles().Menu.EntryCaption[1], QStringLiteral("&2 /db/x"));
    EXPECT_TRUE(RecentFiles().Menu.QuitSeparatorVisible);
}

TEST_F(Recent, ClearingAsksFirst)
{
    // The indented second line is the question that the message box must show.
    WriteFile(prog + QStringLiteral("Texts/main_eng.txt"), "02965  Recent\r\n       Clear the list?\r\n");
    txtLoad(prog + QStringLiteral("Texts/main_eng.txt"), 0);
    const int32_t refusals[] = {kMsgNo, kMsgCancel};
    // No and Cancel must both leave the list as it was.
    for (int32_t answer : refusals) {
        Fill(3);
        answers = {answer};
        ClearRecentFiles();
        EXPECT_EQ(slot(0), QStringLiteral("/db/0"));
    }
    answers = {kMsgYes};
    ClearRecentFiles();
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(slot(i), QStringLiteral("-"));
    // One box for each of the three calls; the assert also guards the access to boxes[0].
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("Clear the list?"));
    EXPECT_EQ(boxes[0].style, 35);
}
}  // namespace

/*
 * Drags the main window's split handles with simulated mouse events and checks that pane sizes,
 * control positions and stored settings follow. The fixture replaces the splitter clock with a
 * counter, since moves that come too soon after one another are held back. Mouse positions are
 * twips, 15 to a pixel, so a drag's distance is the move position less the press position. Each
 * test opens the folder database and picks a folder before it touches a handle.
 */
#include "folder_view_fixture.h"

#include "windows/mainwin/splitters.h"

namespace {

class SplitterTest : public FolderViewTest {
protected:
    void SetUp() override
    {
        FolderViewTest::SetUp();
        ResetSplitters();
        // Each reading of the clock is a second later, so that no move is held back.
        SplitterClock() = [this] { return now_ += 1; };
    }
    void TearDown() override
    {
        // The clock's lambda holds a pointer to this fixture, so it is dropped before the fixture
        // goes away.
        SplitterClock() = nullptr;
        ResetSplitters();
        FolderViewTest::TearDown();
    }
    double now_ = 100;
};

TEST_F(SplitterTest, DraggingTheColumnHandleResizesTheTreeAndPlacesTheHandleAtTheEnd)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::PictureBox& handle = w.DragPic(1);
    ASSERT_TRUE(handle.Visible());
    const int32_t stored = Model().DatabaseNow.PaneSize1;
    const double treeWidth = w.MainList.Width();
    const double handleLeft = handle.Left();
    uitest::MouseDown(handle, ui::vbLeftButton, 0, 30, 300);
    // One pixel either way is no move.
    uitest::MouseMove(handle, ui::vbLeftButton, 0, 45, 315);
    EXPECT_EQ(Model().DatabaseNow.PaneSize1, stored);
    // From the press at 30 to 630 is 600 twips, or 40 pixels, and the tree grows by exactly that.
    uitest::MouseMove(handle, ui::vbLeftButton, 0, 630, 300);
    EXPECT_EQ(Model().DatabaseNow.PaneSize1, stored + 600);
    EXPECT_EQ(w.MainList.Width(), treeWidth + 600);
    EXPECT_EQ(handle.Left(), handleLeft);  // the handle stays under the pointer's start
    uitest::MouseUp(handle, ui::vbLeftButton, 0, 630, 300);
    EXPECT_FALSE(Splitters().SplitDragging);
    EXPECT_EQ(handle.Left(), handleLeft + 600);
    // Without the left button nothing moves.
    uitest::MouseMove(handle, 0, 0, 1230, 300);
    EXPECT_EQ(Model().DatabaseNow.PaneSize1, stored + 600);
}

TEST_F(SplitterTest, MovesJustAfterMidnightStillResize)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::PictureBox& handle = w.DragPic(1);
    const int32_t stored = Model().DatabaseNow.PaneSize1;
    // The next reading gives 86399, one second short of the 86400 of a full day.
    now_ = 86398;
    uitest::MouseDown(handle, ui::vbLeftButton, 0, 30, 300);
    uitest::MouseMove(handle, ui::vbLeftButton, 0, 330, 300);
    EXPECT_EQ(Model().DatabaseNow.PaneSize1, stored + 300);
    // The clock now reads less than at the last move, so the time passed comes out negative; the
    // move must count all the same.
    SplitterClock() = [] { return 0.5; };
    uitest::MouseMove(handle, ui::vbLeftButton, 0, 630, 300);
    EXPECT_EQ(Model().DatabaseNow.PaneSize1, stored + 600);
    uitest::MouseUp(handle, ui::vbLeftButton, 0, 630, 300);
}

TEST_F(SplitterTest, TheStackedHandleSetsTheRecordPaneHeightOfTheForm)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::PictureBox& handle = w.DragPic(2);
    ASSERT_TRUE(handle.Visible());
    const double paneTop = w.BackPic.Top();
    uitest::MouseDown(handle, ui::vbLeftButton, 0, 300, 30);
    // Read after the press, so the sums below start from the height the drag itself starts with.
    const int32_t start = Model().DatabaseNow.PaneSize4;
    // Whole pixels up: the pane grows by what the pointer moved.
    uitest::MouseMove(handle, ui::vbLeftButton, 0, 300, -480);
    EXPECT_EQ(Model().DatabaseNow.PaneSize4, start + 510);
    EXPECT_EQ(w.BackPic.Top(), paneTop - 510);
    ASSERT_GE(Model().FormIndexNow, 0);
    // The height is also kept as text in the form's own parameters, beside the database's pane
    // size.
    EXPECT_EQ(GetPar(Model().Forms[Model().FormIndexNow].Params, QStringLiteral("h_for_mainform")),
              QString::number(start + 510));
    uitest::MouseUp(handle, ui::vbLeftButton, 0, 300, -480);
}

TEST_F(SplitterTest, TheTreeGripClosesANarrowColumnAndKeepsTheWidthTheTreeGot)
{
    ASSERT_TRUE(Start(MakeFolderDatabase()));
    MainForm& w = MainWindow();
    ASSERT_TRUE(ClickFolder(QStringLiteral("Customers")));
    ui::PictureBox& grip = w.FormTreePic;
    const double treeWidth = w.MainList.Width();
    uitest::MouseDown(grip, ui::vbLeftButton, 0, 0, 0);
    // Beyond the window's width less 1000 nothing changes.
    uitest::MouseMove(grip, ui::vbLeftButton, 0, w.Width(), 0);
    EXPECT_EQ(w.MainList.Width(), treeWidth);
    // This would leave the tree 150 wide. During the drag the stored size drops to 0, and the
    // release replaces it with the 500 the column really has.
    uitest::MouseMove(grip, ui::vbLeftButton, 0, 150 - treeWidth, 0);
    EXPECT_EQ(Model().DatabaseNow.PaneSize1, 0);
    uitest::MouseUp(grip, ui::vbLeftButton, 0, 150 - treeWidth, 0);
    // The column keeps its least width; that is what is stored.
    EXPECT_EQ(Model().DatabaseNow.PaneSize1, static_cast<int32_t>(w.MainList.Width()));
    EXPECT_EQ(w.MainList.Width(), 500);
    EXPECT_FALSE(Splitters().TreeGripDragging);
}

}  // namespace

// The folder view's arrangement as a pure function: every view flag, folder layout and
// stored pane size the main window can have, against the panes it gives.
#include "windows/render/root_arrange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A window of 12000 x 8000 twips with the user button bar and the status bar, a tree column
// of 3000 and stored pane sizes that fit.
ArrangeInput Base()
{
    // Fields not set below keep the defaults of ArrangeInput, among them Split, TwipsX and TwipsY.
    // The cases rely on those defaults as much as on these values, so a changed default can break
    // a case that never names the field.
    ArrangeInput in;
    in.W = 12000;
    in.H = 8000;
    in.ScreenW = 28800;
    in.ScreenH = 16200;
    // The two bars leave 8000 - 450 - 330 = 7220 twips of height for the tree column and for the
    // area to its right. Several cases build their limits on that figure.
    in.TopBars = 450;
    in.BottomBars = 330;
    in.TreeWidth = 3000;
    in.TreeHeight = 4000;
    in.FormPaneHeight = 3000;
    in.FormPaneWidth = 4000;
    in.RootHeadHeight = 660;
    in.RecordBarHeight = 330;
    in.RecordBarVisible = true;
    in.RecordBarPicHeight = 330;
    in.MainStatusHeight = 330;
    in.RecNLabWidth = 1200;
    in.XDatesWidth = 2400;
    return in;
}

// Visible has three states: 1 shows the pane, 0 hides it and -1 leaves its visibility undecided. A
// false result from Shown therefore does not prove that the pane is hidden; the cases ask Hidden
// or compare with -1 for that.
bool Shown(const ArrangeOutput& out, Pane p)
{
    return out[p].Visible == 1;
}
bool Hidden(const ArrangeOutput& out, Pane p)
{
    return out[p].Visible == 0;
}

// One row of the table. setup changes a fresh Base() input, and check gets that changed input
// along with the result, so expected values can be worked out from the same numbers the
// arrangement used.
struct Case {
    const char* name;
    std::function<void(ArrangeInput&)> setup;
    std::function<void(const ArrangeInput&, const ArrangeOutput&)> check;
};

// The lowest sizes stand as plain numbers in the checks, 500 for the column and 1000 for the panes
// inside an area, so a changed limit in the arrangement has to be changed in these rows too.
const Case kCases[] = {
    {"TreeAndReportListShareTheColumnWithTheTreeAtLeast1000High",
     [](ArrangeInput& in) {
         in.ReportViewShown = true;
         // Half of the lowest height allowed. The tree is raised to 1000, and with TopBars at 0
         // the report pane starts 100 below it, at 1100.
         in.TreeHeight = 500;
         in.TopBars = 0;
         in.BottomBars = 2000;  // a column of 6000
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_EQ(out.Column.Height, 6000);
         EXPECT_EQ(out.Tree.Height, 1000);
         EXPECT_TRUE(out.TreeHeightUsedSet);
         EXPECT_EQ(out.TreeHeightUsed, 1000);
         EXPECT_EQ(out.ReportPane.Top, 1100);
         EXPECT_EQ(out[Pane::ReportPic].Top, 1100);
         EXPECT_EQ(out[Pane::ReportList].Top, 1100 + kReportBarHeight);
         // The splitter starts at the tree's lower edge and lies in the gap before the report pane
         // at 1100.
         EXPECT_EQ(out[Pane::Drag0].Top, 1000);
         EXPECT_TRUE(Shown(out, Pane::Drag0));
         EXPECT_TRUE(out.PaintReportBar);
     }},
    {"ATreeTooHighForTheColumnLeaves1000ForTheReportList",
     [](ArrangeInput& in) {
         in.ReportViewShown = true;
         in.TreeHeight = 9000;
     },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         // The column is 7220 high, so the stored 9000 is cut to 7220 - 1000 = 6220. The used
         // height is expected as a rounded number, while the pane keeps the plain difference.
         const double column = in.H - in.TopBars - in.BottomBars;
         EXPECT_EQ(out.Tree.Height, column - 1000);
         EXPECT_EQ(out.TreeHeightUsed, std::round(column - 1000));
     }},
    {"StoredTreeHeight0Becomes4000", [](ArrangeInput& in) { in.TreeHeight = 0; },
     [](const ArrangeInput&, const ArrangeOutput& out) { EXPECT_EQ(out.TreeHeight, 4000); }},
    {"WithoutADatabaseOnlyTheTreeHeightDefaultIsTaken",
     [](ArrangeInput& in) {
         in.TreeHeight = 0;
         // The default for a stored 0 is applied before the arrangement stops, which is why 4000
         // comes back although nothing is placed.
         in.NoDatabase = true;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_TRUE(out.Stopped);
         EXPECT_EQ(out.TreeHeight, 4000);
         // Stopping must leave the window as it stands: no pane is moved, and -1 means that none
         // is shown or hidden either.
         for (const PanePlacement& p : out.Places) {
             EXPECT_FALSE(p.Moved);
             EXPECT_EQ(p.Visible, -1);
         }
     }},
    {"NeitherTreeNorReportListCollapsesTheColumn", [](ArrangeInput& in) { in.TreePaneShown = false; },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         // With the tree off and no report list asked for, nothing needs the column. The gap for
         // its splitter goes with it: the right area starts at 0, not at 100, and gets the full
         // 12000.
         EXPECT_EQ(out.Column.Width, 0);
         EXPECT_TRUE(Hidden(out, Pane::Drag1));
         EXPECT_TRUE(Hidden(out, Pane::MainList));
         EXPECT_TRUE(Hidden(out, Pane::ReportPic));
         EXPECT_EQ(out.Right.Left, 0);
         EXPECT_EQ(out.Right.Width, in.W);
         EXPECT_EQ(out[Pane::MainGrid].Left, 0);
     }},
    {"AColumnStoredNarrowIs500EvenInANarrowWindow",
     [](ArrangeInput& in) {
         // 100 is raised to the lowest width of 500, and that limit wins although only 300 of the
         // 800 are then left to the right.
         in.TreeWidth = 100;
         in.W = 800;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) { EXPECT_EQ(out.Column.Width, 500); }},
    {"AColumnLeaves500ToItsRight",
     [](ArrangeInput& in) {
         // 700 is above the lower limit but leaves too little beside it, so the column is cut to
         // 800 - 500 = 300, even though that is under 500. The right area starts after the
         // splitter, at 300 + 100 = 400.
         in.TreeWidth = 700;
         in.W = 800;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_EQ(out.Column.Width, 300);
         EXPECT_EQ(out.Right.Left, 400);
     }},
    {"TheColumnSplitterRunsAsHighAsTheColumnBesideIt", [](ArrangeInput&) {},
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         EXPECT_TRUE(Shown(out, Pane::Drag1));
         EXPECT_EQ(out[Pane::Drag1].Left, 3000);
         EXPECT_EQ(out[Pane::Drag1].Width, kSplitterWidth);
         EXPECT_EQ(out[Pane::Drag1].Height, out.Column.Height) << "the status bar below stays uncovered";
         EXPECT_EQ(out.Right.Left, 3100);
         EXPECT_EQ(out[Pane::MainList].Top, in.TopBars);
         EXPECT_EQ(out[Pane::MainList].Height, in.H - in.TopBars - in.BottomBars);
     }},
    {"Split0StacksTheListOverTheRecordPane", [](ArrangeInput& in) { in.Split = 0; },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         const double right = in.H - in.TopBars - in.BottomBars;
         EXPECT_EQ(out.List.Top, in.TopBars);
         // FormPaneHeight is taken off the whole right height, which gives the list 7220 - 3000 =
         // 4220. The splitter then comes out of the record pane, which ends up with 3000 -
         // kSplitterHeight.
         EXPECT_EQ(out.List.Height, right - in.FormPaneHeight);
         EXPECT_EQ(out.Form.Top, out.List.Top + out.List.Height + kSplitterHeight);
         EXPECT_EQ(out.Form.Height, in.H - out.Form.Top - in.BottomBars);
         EXPECT_TRUE(Shown(out, Pane::Drag2));
         EXPECT_TRUE(Hidden(out, Pane::Drag3));
         EXPECT_EQ(out[Pane::Drag2].Top, out.Form.Top - kSplitterHeight);
         // The value handed back still includes the splitter's share, so arranging again with it
         // gives the same panes.
         EXPECT_EQ(out.FormPaneHeightUsed, in.FormPaneHeight);
         // The bottom line lies just below the visible part of the record pane.
         EXPECT_EQ(out[Pane::BackLinePic1].Top, out.Form.Height);
     }},
    {"Split1PutsTheRecordPaneOnTop", [](ArrangeInput& in) { in.Split = 1; },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         const double right = in.H - in.TopBars - in.BottomBars;
         EXPECT_EQ(out.Form.Top, in.TopBars);
         // With the order turned round, the stored height no longer measures the record pane. That
         // pane gets 7220 - 3000 = 4220, and the 3000 is what remains below it.
         EXPECT_EQ(out.Form.Height, right - in.FormPaneHeight);
         EXPECT_GT(out.List.Top, out.Form.Top);
         EXPECT_EQ(out[Pane::BackPic].Top, in.TopBars);
         EXPECT_EQ(out[Pane::MainGrid].Top, out.List.Top + in.RootHeadHeight);
         // One pixel inside the pane, where Split 0 puts the line just out of sight. The position
         // counts from the top of the record pane, so Form.Top is not added.
         EXPECT_EQ(out[Pane::BackLinePic1].Top, out.Form.Height - in.TwipsY);
     }},
    {"AStackedRecordPaneTooHighLeavesTheList1000", [](ArrangeInput& in) { in.FormPaneHeight = 7000; },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         const double right = in.H - in.TopBars - in.BottomBars;
         EXPECT_EQ(out.List.Height, 1000);
         // 7220 - 1000 = 6220 replaces the stored 7000, so the caller gets the height that was
         // really used.
         EXPECT_EQ(out.FormPaneHeightUsed, std::round(right - 1000));
     }},
    {"AStackedRecordPaneStoredLowIsMade1000", [](ArrangeInput& in) { in.FormPaneHeight = 200; },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         const double right = in.H - in.TopBars - in.BottomBars;
         // The stored 200 is raised to 1000 before the list gets the rest, so the list is 6220
         // high and not 7020.
         EXPECT_EQ(out.List.Height, right - 1000);
         EXPECT_EQ(out.FormPaneHeightUsed, 1000);
     }},
    {"Split2PutsListAndRecordPaneSideBySide",
     [](ArrangeInput& in) {
         in.Split = 2;
         // Below the lowest width of 1000, so the arrangement works with 1000 and reports that as
         // the width used.
         in.FormPaneWidth = 700;
     },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         EXPECT_EQ(out.FormPaneWidthUsed, 1000);
         EXPECT_EQ(out.List.Width, out.Right.Width - 1000);
         EXPECT_EQ(out.Form.Left, out.List.Left + out.List.Width + kSplitterWidth);
         // The record pane starts after the splitter yet still ends at the window's edge, so the
         // splitter's width comes out of the pane's 1000 and not out of the list.
         EXPECT_EQ(out.Form.Left + out.Form.Width, in.W);
         EXPECT_EQ(out.Form.Top, out.List.Top);
         EXPECT_TRUE(Shown(out, Pane::Drag3));
         EXPECT_TRUE(Hidden(out, Pane::Drag2));
         EXPECT_EQ(out[Pane::Drag3].Left, out.List.Left + out.List.Width);
         EXPECT_EQ(out[Pane::Drag3].Height, out.Right.Height);
     }},
    {"AnyOtherSplitIsSideBySideToo", [](ArrangeInput& in) { in.Split = 7; },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         // A split number with no layout of its own, such as 7, ends up side by side like 2
         // instead of being turned down.
         EXPECT_TRUE(Shown(out, Pane::Drag3));
         EXPECT_EQ(out.Form.Top, out.List.Top);
     }},
    {"AHiddenHeadLetsTheGridStartAtTheTopOfTheListPane", [](ArrangeInput& in) { in.RootHeadHeight = 0; },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_EQ(out[Pane::RootInfPic].Height, 0);
         // A height of 0 is enough to remove the head: the grid starts at the top of the list
         // pane, not 660 below it, and takes the pane's full height.
         EXPECT_EQ(out[Pane::MainGrid].Top, out.List.Top);
         EXPECT_EQ(out[Pane::MainGrid].Height, out.List.Height);
     }},
    {"TheHeadAndItsPiecesSitOnTheListPane", [](ArrangeInput& in) { in.RootToolbarShown = true; },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         EXPECT_TRUE(Shown(out, Pane::RootInfPic));
         EXPECT_EQ(out[Pane::RootInfPic].Left, out.List.Left);
         // The head is as wide as the screen, not as the list pane, so it runs on past the pane.
         // The label on it is placed by the pane's width instead.
         EXPECT_EQ(out[Pane::RootInfPic].Width, in.ScreenW);
         // Counted from the left edge of the head, so List.Left is not added. The label's right
         // end lies 5 pixels before the end of the list pane.
         EXPECT_EQ(out[Pane::RecNLab].Left, out.List.Width - in.RecNLabWidth - 5 * in.TwipsX);
         EXPECT_TRUE(Shown(out, Pane::ubPic1));
         // Unlike the label, ubPic1 is placed in the window's coordinates, so List.Left and
         // List.Top are added. It lies over the head and therefore has to come to the front.
         EXPECT_EQ(out[Pane::ubPic1].Left, out.List.Left + 22 * in.TwipsX);
         EXPECT_EQ(out[Pane::ubPic1].Top, out.List.Top + 19 * in.TwipsY);
         EXPECT_TRUE(out[Pane::ubPic1].ToFront);
         EXPECT_TRUE(Shown(out, Pane::MainGrid));
         EXPECT_TRUE(Hidden(out, Pane::MReportList));
         // Parked off the left edge and taken out of the tab order, so the button can neither be
         // seen nor reached with the Tab key.
         EXPECT_EQ(out[Pane::MainGridNewButt].Left, -1000);
         EXPECT_TRUE(out[Pane::MainGridNewButt].TabStopOff);
     }},
    {"AListOnlyQueryResultReplacesTheRecordsAndTheRecordPane",
     [](ArrangeInput& in) {
         in.QueryResultMode = true;
         in.QueryListOnly = true;
         in.FormPaneHidden = true;
         // Set to show that it does not help: ubPic1 and the head are hidden along with the grid
         // in this mode.
         in.RootToolbarShown = true;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_TRUE(Shown(out, Pane::MReportList));
         EXPECT_TRUE(Shown(out, Pane::MReportPic));
         EXPECT_TRUE(Hidden(out, Pane::MainGrid));
         EXPECT_TRUE(Hidden(out, Pane::MainGridNewButt));
         EXPECT_TRUE(Hidden(out, Pane::RootInfPic));
         EXPECT_TRUE(Hidden(out, Pane::ubPic1));
         EXPECT_TRUE(Hidden(out, Pane::BackPic));
     }},
    {"AQueryResultWithItsRecordPaneKeepsIt",
     [](ArrangeInput& in) {
         // QueryListOnly and FormPaneHidden are left unset, so only the grid gives way to
         // MReportList and the record pane stays.
         in.QueryResultMode = true;
         in.QueryToolbarFlag = true;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_TRUE(Shown(out, Pane::BackPic));
         EXPECT_TRUE(Shown(out, Pane::MReportList));
         EXPECT_TRUE(Shown(out, Pane::ubPic2));
     }},
    {"AQueryFolderFollowsTheFolderLayoutInQueryResultMode",
     [](ArrangeInput& in) {
         in.QueryResultMode = true;
         // This asks for the list alone, but ContentType 2 lets ListPaneShown and FormPaneHidden
         // decide, so the list goes and the record pane stays.
         in.QueryListOnly = true;
         in.ContentType = 2;
         in.ListPaneShown = false;
         in.FormPaneHidden = false;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_FALSE(out.List.Visible);
         EXPECT_TRUE(out.Form.Visible);
         EXPECT_TRUE(Hidden(out, Pane::MReportList));
         EXPECT_TRUE(Shown(out, Pane::BackPic));
     }},
    {"APageOnlyFolderShowsItsHeadAndPageOverTheRightArea",
     [](ArrangeInput& in) {
         in.PageOnly = true;
         in.ContentType = 4;
     },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         EXPECT_FALSE(out.List.Visible);
         EXPECT_FALSE(out.Form.Visible);
         EXPECT_TRUE(out.Page.Visible);
         EXPECT_TRUE(Hidden(out, Pane::MainGrid));
         EXPECT_TRUE(Hidden(out, Pane::BackPic));
         EXPECT_TRUE(Shown(out, Pane::RootInfPic));
         EXPECT_EQ(out[Pane::RootInfPic].Top, out.Right.Top);
         EXPECT_EQ(out[Pane::RootsPic].Left, out.Right.Left);
         // Head and page together fill the right area: the head's 660 is added to the page's top
         // and taken off its height.
         EXPECT_EQ(out[Pane::RootsPic].Top, out.Right.Top + in.RootHeadHeight);
         EXPECT_EQ(out[Pane::RootsPic].Width, out.Right.Width);
         EXPECT_EQ(out[Pane::RootsPic].Height, out.Right.Height - in.RootHeadHeight);
         EXPECT_EQ(out[Pane::RootsPic].Visible, -1);  // showing a folder decides
         // RootWB starts one pixel to the left of the page and is one pixel wider, so its right
         // edge still meets the page's right edge.
         EXPECT_EQ(out[Pane::RootWB].Left, -in.TwipsX);
         EXPECT_EQ(out[Pane::RootWB].Width, out.Right.Width + in.TwipsX);
         // The chart belongs to ContentType 4; the calendar row with 3 expects DrawChart to be
         // false.
         EXPECT_TRUE(out.DrawChart);
         EXPECT_TRUE(out.PaintPage);
     }},
    {"ACalendarWithDatesLeavesRoomForTheNavigator",
     [](ArrangeInput& in) {
         in.PageOnly = true;
         in.ContentType = 3;
         in.CalShowDates = 1;
     },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         const double page = out.Right.Width;
         EXPECT_EQ(out[Pane::xCal].Width, page - in.TwipsX - in.XDatesWidth);
         // The pixel cancels out: the navigator starts at the page width less 2400, which is 8900
         // - 2400 = 6500 in this window. The calendar's width is one pixel less than that.
         EXPECT_EQ(out[Pane::xDates].Left, in.TwipsX + page - in.TwipsX - in.XDatesWidth);
         EXPECT_FALSE(out.DrawChart);
     }},
    {"ACalendarWithoutDatesTakesThePageLess1Px",
     [](ArrangeInput& in) {
         in.PageOnly = true;
         in.ContentType = 3;
         in.CalShowDates = 0;
     },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         EXPECT_EQ(out[Pane::xCal].Width, out.Right.Width - in.TwipsX);
         // The navigator keeps whatever position it had, because a pane that is not Moved has no
         // new place.
         EXPECT_FALSE(out[Pane::xDates].Moved);
     }},
    {"WhileDraggingNoHandleMovesButTheyKeepTheirVisibility",
     [](ArrangeInput& in) {
         in.Dragging = true;
         in.ReportViewShown = true;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         for (Pane p : {Pane::Drag0, Pane::Drag1, Pane::Drag2, Pane::Drag3})
             EXPECT_FALSE(out[p].Moved);
         // Drag0 differs from the other three: its visibility stays undecided during a drag, even
         // with the report list shown.
         EXPECT_EQ(out[Pane::Drag0].Visible, -1);
         EXPECT_TRUE(Shown(out, Pane::Drag1));
         EXPECT_TRUE(Shown(out, Pane::Drag2));
         EXPECT_TRUE(Hidden(out, Pane::Drag3));
     }},
    {"AWindowTooSmallHandsNoNegativeSizes",
     [](ArrangeInput& in) {
         // The bars alone need 450 + 330 = 780 of the 400 high window, and the column's lowest
         // width of 500 is more than 300, so plain subtraction would fall below 0.
         in.W = 300;
         in.H = 400;
         in.ReportViewShown = true;
     },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         for (const PanePlacement& p : out.Places) {
             // A size may be NaN when the pane was given none. Comparisons with NaN are false, so
             // EXPECT_GE would fail on such a pane without this test.
             if (!std::isnan(p.Width))
                 EXPECT_GE(p.Width, 0);
             if (!std::isnan(p.Height))
                 EXPECT_GE(p.Height, 0);
         }
     }},
    {"TheStatusBarAndTheBusyStripSpanTheScreenAtTheBottom", [](ArrangeInput& in) { in.ShowStatus = false; },
     [](const ArrangeInput& in, const ArrangeOutput& out) {
         EXPECT_TRUE(Hidden(out, Pane::MainStatus));
         // A hidden status bar is still placed, at 8000 - 330 = 7670, and the busy strip gets the
         // same top.
         EXPECT_EQ(out[Pane::MainStatus].Top, in.H - in.MainStatusHeight);
         EXPECT_EQ(out[Pane::MainStatus].Width, in.ScreenW);
         EXPECT_EQ(out[Pane::PleaseWaitPic].Top, in.H - in.MainStatusHeight);
     }},
    {"TheTreePageShowsOverTheTreeOnlyWhenAsked", [](ArrangeInput& in) { in.TreeViewWB = 1; },
     [](const ArrangeInput&, const ArrangeOutput& out) {
         EXPECT_TRUE(Shown(out, Pane::TreeWB));
         // The page takes the tree's final top and height, so it also follows a tree height that
         // had to be limited.
         EXPECT_EQ(out[Pane::TreeWB].Top, out.Tree.Top);
         EXPECT_EQ(out[Pane::TreeWB].Height, out.Tree.Height);
     }},
};

class RootArrangement : public ::testing::TestWithParam<Case> {};

TEST_P(RootArrangement, PanesGoWhereTheViewSays)
{
    // Each row starts from its own Base(), so no row sees what another one changed. setup has to
    // run before the arrangement, because check works from the same input.
    ArrangeInput in = Base();
    GetParam().setup(in);
    GetParam().check(in, ArrangeRootPanes(in));
}

// The row names become test names. GoogleTest wants them unique and made of letters, digits and
// underscores, so a new row has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, RootArrangement, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace

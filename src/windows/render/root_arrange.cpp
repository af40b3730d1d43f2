/*
 * Works out where the main window's panes go without touching a control: sizes and flags come in
 * as ArrangeInput, placements and paint requests leave as ArrangeOutput. The left column is laid
 * out first, because its width fixes where the right area starts. List, record pane and page then
 * each begin as the whole right area; visibility is decided, the area is split, and only after
 * that do the placing functions read the rectangles. Some placements count from the pane a control
 * sits in, not from the window.
 */
#include "windows/render/root_arrange.h"

#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/database/view_state.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <cmath>

namespace {

void Place(ArrangeOutput& out, Pane p, const PaneRect& r, bool moveOnly)
{
    PanePlacement& pl = out[p];
    pl.Moved = true;
    pl.Left = r.Left;
    pl.Top = r.Top;
    pl.Width = ZeroIfNegative(r.Width);
    pl.Height = ZeroIfNegative(r.Height);
    // With moveOnly the pane keeps whatever visibility an earlier Show recorded.
    if (!moveOnly)
        pl.Visible = r.Visible ? 1 : 0;
}

void Move(ArrangeOutput& out, Pane p, double left, double top, double width = PanePlacement::Keep,
          double height = PanePlacement::Keep)
{
    PanePlacement& pl = out[p];
    pl.Moved = true;
    pl.Left = left;
    pl.Top = top;
    // Keep is a NaN, which equals nothing, itself included, so isnan is the test that lets it
    // through; ZeroIfNegative gets real sizes only.
    pl.Width = std::isnan(width) ? width : ZeroIfNegative(width);
    pl.Height = std::isnan(height) ? height : ZeroIfNegative(height);
}

// The record pane's extent along the split as it is kept: what was asked, yet never less
// than 1000 twips nor so much that the list keeps less than 1000.
double FormPaneExtentUsed(double total, double asked)
{
    // The lower limit is applied last and wins in a small area. Total 5000 and asked 4500 would
    // leave the list 500, so 4000 is used; total 1500 and asked 800 first give 500, then 1000.
    double used = asked;
    if (total - asked < 1000)
        used = std::round(total - 1000);
    if (used < 1000)
        used = 1000;
    return used;
}

void Show(ArrangeOutput& out, Pane p, bool visible)
{
    out[p].Visible = visible ? 1 : 0;
}

// The left column: the tree and, below it on demand, the report list.
void ArrangeLeftColumn(ArrangeOutput& out, const ArrangeInput& in)
{
    const double W = in.W;
    const double H = in.H;
    PaneRect column;
    column.Left = 0;
    column.Width = LimitValue(in.TreeWidth, 500, ZeroIfNegative(W - 500));
    column.Top = in.TopBars;
    column.Height = H - column.Top - in.BottomBars;
    PaneRect tree = column;
    PaneRect report = column;
    tree.Visible = in.TreePaneShown;
    report.Visible = in.ReportViewShown;
    if (tree.Visible && report.Visible) {
        tree.Height = LimitValue(out.TreeHeight, 1000, column.Height - 1000);
        // TreeHeightUsed applies the upper limit last: in a column of 6000, 5500 becomes 5000, and
        // in one of 1500, 800 gives 500, where FormPaneExtentUsed would give 1000. When just one
        // of the two panes shows, it keeps the whole column and no used height is reported.
        double used = out.TreeHeight;
        if (used < 1000)
            used = 1000;
        if (column.Height - 1000 < out.TreeHeight)
            used = std::round(column.Height - 1000);
        out.TreeHeightUsed = used;
        out.TreeHeightUsedSet = true;
        report.Top = tree.Top + tree.Height + kSplitterHeight;
        report.Height = ZeroIfNegative(H - report.Top - in.BottomBars);
    }
    if (tree.Visible || report.Visible) {
        // Set before Place, whose moveOnly leaves it alone; otherwise the tree's own visibility
        // would replace it.
        Show(out, Pane::TreeWB, in.TreeViewWB > 0 && tree.Visible);
        Place(out, Pane::MainList, tree, false);
        Place(out, Pane::TreeWB, tree, true);
        Move(out, Pane::ReportList, report.Left, report.Top + kReportBarHeight, report.Width,
             ZeroIfNegative(report.Height - kReportBarHeight));
        if (report.Visible) {
            Show(out, Pane::ReportPic, true);
            Move(out, Pane::ReportPic, report.Left, report.Top, report.Width, kReportBarHeight);
            out.PaintReportBar = true;
            out.ReportBarWidth = std::round(report.Width);
            // During a drag no placement is given for the handle, so the layout does not pull it
            // away from where the drag has put it.
            if (!in.Dragging) {
                Move(out, Pane::Drag0, report.Left, report.Top - kSplitterHeight, report.Width,
                     kSplitterHeight);
                Show(out, Pane::Drag0, true);
            }
        }
    } else {
        for (Pane p : {Pane::MainList, Pane::TreeWB, Pane::ReportList, Pane::ReportPic, Pane::Drag0})
            Show(out, p, false);
        // Width 0 tells ArrangeRightArea that there is no column: the right area starts at 0 and
        // the splitter is hidden.
        column.Width = 0;
    }
    out.Column = column;
    out.Tree = tree;
    out.ReportPane = report;
}

// The right area and the column splitter.
void ArrangeRightArea(ArrangeOutput& out, const ArrangeInput& in)
{
    const double W = in.W;
    const PaneRect& column = out.Column;
    PaneRect right;
    if (column.Width > 0) {
        right.Left = column.Left + column.Width + kSplitterWidth;
        // As high as the column, not the screen: below it lies the status bar, whose texts
        // the splitter would cover.
        if (!in.Dragging)
            Move(out, Pane::Drag1, column.Left + column.Width, column.Top, kSplitterWidth, column.Height);
        Show(out, Pane::Drag1, true);
    } else {
        right.Left = 0;
        Show(out, Pane::Drag1, false);
    }
    right.Top = column.Top;
    right.Width = ZeroIfNegative(W - right.Left);
    right.Height = column.Height;
    right.Visible = true;
    out.Right = right;
}

// Which of the record list, the record pane and the page show.
void SetRightPanesVisible(const ArrangeInput& in, PaneRect& list, PaneRect& form, PaneRect& page)
{
    page.Visible = in.PageOnly && !in.QueryResultMode;
    // In query result mode PageOnly has no say. With content type 2 the ordinary pane settings
    // decide; with another type the list shows whatever ListPaneShown says, and only QueryListOnly
    // can hide the record pane.
    if (!in.QueryResultMode) {
        form.Visible = !in.FormPaneHidden && !in.PageOnly;
        list.Visible = in.ListPaneShown && !in.PageOnly;
    } else if (in.ContentType == 2) {
        form.Visible = !in.FormPaneHidden;
        list.Visible = in.ListPaneShown;
    } else {
        form.Visible = !in.QueryListOnly;
        list.Visible = true;
    }
}

// The list and the record pane share the right area when both show.
void SplitRightArea(ArrangeOutput& out, const ArrangeInput& in, PaneRect& list, PaneRect& form)
{
    const double W = in.W;
    const double H = in.H;
    const PaneRect& right = out.Right;
    // Both handles start hidden, so at most one shows: Drag2 between stacked panes, Drag3 between
    // panes side by side, none when a pane has the area to itself.
    Show(out, Pane::Drag2, false);
    Show(out, Pane::Drag3, false);
    const bool stacked = in.Split == 0 || in.Split == 1;
    if (list.Visible && form.Visible) {
        if (stacked) {
            // The list gets what the record pane leaves. With a right area 8000 high and
            // FormPaneHeight 3000 the list takes 5000, the splitter comes next and the record pane
            // gets 3000 less kSplitterHeight, while FormPaneHeightUsed stays 3000.
            list.Height = LimitValue(right.Height - in.FormPaneHeight, 1000, right.Height - 1000);
            out.FormPaneHeightUsed = FormPaneExtentUsed(right.Height, in.FormPaneHeight);
            out.FormPaneHeightUsedSet = true;
            form.Top = list.Top + list.Height + kSplitterHeight;
            form.Height = ZeroIfNegative(H - form.Top - in.BottomBars);
            Show(out, Pane::Drag2, true);
            if (!in.Dragging)
                Move(out, Pane::Drag2, right.Left, form.Top - kSplitterHeight, right.Width, kSplitterHeight);
        } else {
            list.Width = LimitValue(right.Width - in.FormPaneWidth, 1000, right.Width - 1000);
            out.FormPaneWidthUsed = FormPaneExtentUsed(right.Width, in.FormPaneWidth);
            out.FormPaneWidthUsedSet = true;
            form.Left = list.Left + list.Width + kSplitterWidth;
            form.Width = ZeroIfNegative(W - form.Left);
            Show(out, Pane::Drag3, true);
            if (!in.Dragging)
                Move(out, Pane::Drag3, list.Left + list.Width, list.Top, kSplitterWidth, right.Height);
        }
        // Whole rectangles are exchanged, sizes included, so in the example above the record pane
        // is now the one 5000 high and still ends where the handle begins.
        if (in.Split == 1) {
            // The record pane on top; the handle already lies between the two.
            const PaneRect l = list;
            list.Left = form.Left;
            list.Top = form.Top;
            list.Width = form.Width;
            list.Height = form.Height;
            form.Left = l.Left;
            form.Top = l.Top;
            form.Width = l.Width;
            form.Height = l.Height;
        }
    }
}

void PlaceFolderHead(ArrangeOutput& out, const ArrangeInput& in, const PaneRect& list, const PaneRect& page)
{
    const double px = in.TwipsX;
    const double py = in.TwipsY;
    if (list.Visible || page.Visible) {
        Show(out, Pane::RootInfPic, !in.QueryResultMode);
        // Works for a page too: a page shows only when list and record pane do not, so the list
        // rectangle is then still the whole right area.
        Move(out, Pane::RootInfPic, list.Left, list.Top, in.ScreenW, in.RootHeadHeight);
        // Counted from the head's own left edge, hence without list.Left.
        Move(out, Pane::RecNLab, list.Width - in.RecNLabWidth - 5 * px, 4 * py);
        Show(out, Pane::ubPic1, !in.QueryResultMode && in.RootToolbarShown);
        Move(out, Pane::ubPic1, list.Left + 22 * px, list.Top + 19 * py, ZeroIfNegative(list.Width - 19 * py),
             23 * py);
        out[Pane::ubPic1].ToFront = true;
    } else {
        Show(out, Pane::RootInfPic, false);
    }
}

void PlaceRecordList(ArrangeOutput& out, const ArrangeInput& in, const PaneRect& list)
{
    const double px = in.TwipsX;
    const double py = in.TwipsY;
    const double W = in.W;
    if (list.Visible) {
        const double gridTop = list.Top + in.RootHeadHeight;
        const double gridHeight = ZeroIfNegative(list.Height - in.RootHeadHeight);
        Move(out, Pane::MainGrid, list.Left, gridTop, list.Width, gridHeight);
        // Shown together with the grid, yet parked outside the window and taken out of the tab
        // order.
        Move(out, Pane::MainGridNewButt, -1000, -1000, 10, 10);
        out[Pane::MainGridNewButt].TabStopOff = true;
        Move(out, Pane::MReportList, list.Left, gridTop, list.Width, gridHeight);
        // The grid and the query result list share one rectangle, so exactly one of the two may be
        // visible.
        Show(out, Pane::MainGrid, !in.QueryResultMode);
        Show(out, Pane::MainGridNewButt, !in.QueryResultMode);
        Show(out, Pane::MReportList, in.QueryResultMode);
        Show(out, Pane::MReportPic, in.QueryResultMode);
        Move(out, Pane::MReportPic, list.Left, list.Top, list.Width, in.RootHeadHeight);
        Show(out, Pane::ubPic2, in.QueryResultMode && in.QueryToolbarFlag);
        Move(out, Pane::RefreshRepButt0, list.Width - in.RefreshButtWidth - 60, 5 * py);
        // The totals line shares the head: a long one must not hide the button.
        out[Pane::RefreshRepButt0].ToFront = true;
        // Leaves room for the button when it shows. With 15 twips to a pixel, W 15000, list.Left
        // 3000 and a button of 900, the bar gets 15000 - 3000 - 900 - 60 - 330 = 10710.
        const double barWidth = in.RefreshButtVisible
                                    ? ZeroIfNegative(W - list.Left - in.RefreshButtWidth - 60 - 22 * px)
                                    : ZeroIfNegative(list.Width - 22 * px);
        Move(out, Pane::ubPic2, list.Left + 22 * px, list.Top + 19 * py, barWidth, 23 * py);
        out[Pane::ubPic2].ToFront = true;
    } else {
        for (Pane p :
             {Pane::MainGrid, Pane::MainGridNewButt, Pane::MReportList, Pane::MReportPic, Pane::ubPic2})
            Show(out, p, false);
    }
}

void PlaceRecordPane(ArrangeOutput& out, const ArrangeInput& in, const PaneRect& list, const PaneRect& form)
{
    const double px = in.TwipsX;
    const double py = in.TwipsY;
    const bool stacked = in.Split == 0 || in.Split == 1;
    if (form.Visible) {
        Show(out, Pane::BackPic, true);
        Move(out, Pane::BackPic, form.Left, form.Top, form.Width, form.Height);
        // With the record pane above the list, the line moves up one pixel to stay inside the
        // pane; otherwise it starts just past the pane's lower edge.
        const double d = (list.Visible && stacked && in.Split == 1) ? 1 * py : 0;
        Move(out, Pane::BackLinePic1, 0, form.Height - d, in.ScreenW, 1);
        Move(out, Pane::RecordBarPic, 1 * px, 0, in.ScreenW, in.RecordBarHeight);
        const double infoLeft = form.Width - in.RecInfoLabWidth - 8 * px;
        const double infoTop = (in.RecordBarHeight - in.RecInfoLabHeight) / 2;
        Move(out, Pane::RecInfoLab, infoLeft, infoTop);
        Move(out, Pane::RecRefreshLab, infoLeft - in.RecRefreshLabWidth, infoTop);
        const double y = in.RecordBarVisible ? in.RecordBarPicHeight : 0;
        Move(out, Pane::FormsSwitch, 1 * px, y, in.ScreenW, kFormsSwitchHeightPx * py);
        out.PaintFormSheet = true;
    } else {
        Show(out, Pane::BackPic, false);
    }
}

// The page area: the Form rectangle, which is the right area whenever a page shows.
void PlacePageArea(ArrangeOutput& out, const ArrangeInput& in, const PaneRect& form, const PaneRect& page)
{
    const double px = in.TwipsX;
    const double py = in.TwipsY;
    if (page.Visible) {
        const double pageWidth = form.Width;
        const double pageHeight = ZeroIfNegative(form.Height - in.RootHeadHeight);
        Move(out, Pane::RootsPic, form.Left, form.Top + in.RootHeadHeight, pageWidth, pageHeight);
        // One pixel out to the left and top and larger by the same amount, so those edges are cut
        // off while the right and lower ones stay flush with the page.
        Move(out, Pane::RootWB, -1 * px, -1 * py, pageWidth + 1 * px, pageHeight + 1 * py);
        Move(out, Pane::RootChartPic, 0, 0, pageWidth, pageHeight);
        out.DrawChart = in.ContentType == 4;
        out.PaintPage = true;
        if (in.CalShowDates == 1) {
            // The dates take their width from the right. A page of 9000 with 15 twips to a pixel
            // and XDatesWidth 2000 gives the calendar 6985 starting at 15, and the dates run from
            // 7000 to 9000.
            const double calWidth = ZeroIfNegative(pageWidth - 1 * px - in.XDatesWidth);
            Move(out, Pane::xCal, 1 * px, 0, calWidth, pageHeight);
            Move(out, Pane::xDates, 1 * px + calWidth, 0, in.XDatesWidth, pageHeight);
        } else {
            Move(out, Pane::xCal, 1 * px, 0, ZeroIfNegative(pageWidth - 1 * px), pageHeight);
        }
    } else {
        Show(out, Pane::RootsPic, false);
    }
}

// Always, at the end: the notification panel, the status bar and the busy strip.
void PlaceBottomPanels(ArrangeOutput& out, const ArrangeInput& in)
{
    const double px = in.TwipsX;
    const double W = in.W;
    const double H = in.H;
    // Clear of the record pane's scroll bar along the right edge, which it would cover.
    Move(out, Pane::NotifyPic, ZeroIfNegative(W - in.NotifyWidth - in.PaneScrollWidth - 2 * px),
         H - in.BottomBars - in.NotifyHeight);
    out[Pane::NotifyPic].ToFront = in.NotifyVisible;
    Move(out, Pane::StatusLab2, W - in.StatusLab2Width - 120, PanePlacement::Keep);
    // The busy strip gets the same place as the status bar, so it lies over it when shown; both
    // keep their heights.
    Move(out, Pane::MainStatus, 0, H - in.MainStatusHeight, in.ScreenW);
    Move(out, Pane::PleaseWaitPic, 0, H - in.MainStatusHeight, in.ScreenW);
}

}  // namespace

ArrangeOutput ArrangeRootPanes(const ArrangeInput& in)
{
    ArrangeOutput out;
    // A height of 0 counts as not set and becomes 4000. ArrangeLeftColumn reads the result from
    // out, not from in.
    out.TreeHeight = in.TreeHeight == 0 ? 4000 : in.TreeHeight;
    // Nothing has been placed at this point, so a caller must look at Stopped before using the
    // placements.
    if (in.NoDatabase) {
        out.Stopped = true;
        return out;
    }
    // Scanner picture and status bar.
    Move(out, Pane::scanPic, 1 * in.TwipsX, in.H - in.ScanPicHeight - 1 * in.TwipsY);
    Show(out, Pane::MainStatus, in.ShowStatus);
    ArrangeLeftColumn(out, in);
    ArrangeRightArea(out, in);
    // Equal copies to begin with. SplitRightArea must run before the placing calls, or list and
    // record pane would both be laid over the whole area.
    PaneRect list = out.Right, form = out.Right, page = out.Right;
    SetRightPanesVisible(in, list, form, page);
    SplitRightArea(out, in, list, form);
    PlaceFolderHead(out, in, list, page);
    PlaceRecordList(out, in, list);
    PlaceRecordPane(out, in, list, form);
    PlacePageArea(out, in, form, page);
    out.List = list;
    out.Form = form;
    out.Page = page;
    PlaceBottomPanels(out, in);
    return out;
}

// The arrangement applied to the main window's controls, and the inputs read from them.
#include "common/number_text.h"
#include "startup/event_report.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/database/view_state.h"
#include "platform/ui/components.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/web_view.h"
#include "platform/ui/window.h"
#include "windows/render/form_host.h"
#include "windows/render/root_arrange.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "startup/globals.h"
#include "startup/options_file.h"

#include <cmath>

namespace {

// Gives null both for an array the window never registered and for an index that is not loaded, so
// the cases of PaneControl need no checks of their own.
template <class T>
T* Member(ui::ControlArray<T>* array, int index)
{
    return array && array->Exists(index) ? &(*array)(index) : nullptr;
}

// Finds the control that stands for a pane, or null when this window has none. A control
// registered in OtherPanes wins over the named member. Panes without a case below, such as
// scanPic, RecInfoLab, RecRefreshLab, NotifyPic and xDates, can be reached through OtherPanes
// alone.
ui::Control* PaneControl(const RootViewControls& c, Pane p)
{
    if (ui::Control* other = c.OtherPanes[static_cast<size_t>(p)])
        return other;
    switch (p) {
    case Pane::MainList:
        return c.MainList;
    case Pane::TreeWB:
        return c.TreeWB;
    case Pane::ReportList:
        return c.ReportList;
    case Pane::ReportPic:
        return c.ReportPic;
    case Pane::Drag0:
        return Member(c.DragPic, 0);
    case Pane::Drag1:
        return Member(c.DragPic, 1);
    case Pane::Drag2:
        return Member(c.DragPic, 2);
    case Pane::Drag3:
        return Member(c.DragPic, 3);
    case Pane::RootInfPic:
        return c.RootInfPic;
    case Pane::RecNLab:
        return c.RecNLab;
    case Pane::ubPic1:
        return Member(c.ubPic, 1);
    case Pane::MainGrid:
        return c.MainGrid;
    case Pane::MainGridNewButt:
        return c.MainGridNewButt;
    case Pane::MReportList:
        return c.MReportList;
    case Pane::MReportPic:
        return c.MReportPic;
    case Pane::ubPic2:
        return Member(c.ubPic, 2);
    case Pane::RefreshRepButt0:
        return Member(c.RefreshRepButt, 0);
    case Pane::BackPic:
        return c.Host ? &c.Host->BackPic : nullptr;
    case Pane::RecordBarPic:
        return c.RecordBarPic;
    case Pane::FormsSwitch:
        return c.Host ? &c.Host->FormsSwitch : nullptr;
    case Pane::RootsPic:
        return c.RootsPic;
    case Pane::RootWB:
        return c.RootWB;
    case Pane::RootChartPic:
        return c.RootChartPic;
    case Pane::StatusLab2:
        return Member(c.StatusLab, 2);
    case Pane::MainStatus:
        return c.MainStatus;
    case Pane::PleaseWaitPic:
        return c.PleaseWaitPic;
    default:
        return nullptr;
    }
}

// A missing control counts as zero high, so the arrangement reserves no room for it. Width does
// the same.
double Height(const ui::Control* c)
{
    return c ? c->Height() : 0;
}

double Width(const ui::Control* c)
{
    return c ? c->Width() : 0;
}

// Carries out one pane's placement. A NaN coordinate means "keep what the control has", so a pane
// can be moved to a new Top while its Left, Width and Height stay. A negative Visible leaves the
// visibility alone, 1 shows the control and other values hide it.
void Apply(ui::Control& control, const PanePlacement& p)
{
    // A control that refuses a place or a visibility is left as it is.
    try {
        if (p.Moved) {
            control.Move(std::isnan(p.Left) ? control.Left() : p.Left,
                         std::isnan(p.Top) ? control.Top() : p.Top,
                         std::isnan(p.Width) ? control.Width() : p.Width,
                         std::isnan(p.Height) ? control.Height() : p.Height);
        }
    } catch (...) {
        ReportCaughtError(QStringLiteral("root view apply"));
    }
    // A block of its own, so that a control which refuses the move still gets its visibility,
    // stacking and tab stop.
    try {
        if (p.Visible >= 0)
            control.SetVisible(p.Visible == 1);
        if (p.ToFront)
            control.ZOrder(0);
        if (p.TabStopOff)
            control.SetTabStop(false);
    } catch (...) {
        ReportCaughtError(QStringLiteral("root view apply"));
    }
}

}  // namespace

// Collects what ArrangeRootPanes needs into one value, from the panes, the view state, the
// options, and the parameters of the folder and the database. It changes nothing itself.
// RootHeadHeight is taken from the stored state, so SetRootHeadHeight has to run first if the
// folder may have changed.
ArrangeInput CurrentArrangeInput(bool dragging)
{
    const RootViewControls& c = RootPanes();
    const RootViewState& v = RootView();
    const ModelState& m = Model();
    const DatabaseDef& db = m.DatabaseNow;
    const MainViewState& view = MainView();
    ArrangeInput in;
    in.TwipsX = TwipsXValue();
    in.TwipsY = TwipsYValue();
    // Without a registered window, W and H keep the defaults of ArrangeInput.
    if (c.Window) {
        in.W = c.Window->ScaleWidth();
        in.H = c.Window->ScaleHeight();
    }
    in.ScreenW = ScreenWidthTwips();
    in.ScreenH = ScreenHeightTwips();
    in.NoDatabase = Globals().NoDatabase;
    in.TreePaneShown = view.FoldersShown;
    in.ReportViewShown = view.QueryResultsShown;
    in.ListPaneShown = view.RecordsShown;
    in.FormPaneHidden = v.FormPaneHidden;
    in.QueryResultMode = v.QueryResultMode;
    in.QueryListOnly = v.QueryListOnly;
    in.RootToolbarShown = v.RootToolbarShown;
    in.QueryToolbarFlag = ToolbarSlot(2).Shown;
    in.PageOnly = m.RootNow.PageOnly;
    in.ShowStatus = Options().ShowStatusBar;
    in.Dragging = dragging;
    in.Split = GetParLong(m.RootNow.Params, QStringLiteral("root_layout_split"));
    in.ContentType = GetParLong(m.RootNow.Params, QStringLiteral("root_content_type"));
    in.CalShowDates = GetParLong(m.RootNow.Params, QStringLiteral("xcal_showdates"));
    in.TreeViewWB = ValD(GetPar(db.Params, QStringLiteral("treeview_wb")));
    const ui::Control* bar0 = Member(c.ubPic, 0);
    // Button bar 0 takes room only while the toolbar is switched on, the bar exists and a database
    // is open. The TopBarsHeight hook, when set, replaces this figure rather than adding to it.
    in.TopBars = view.ToolbarShown && bar0 && !Globals().NoDatabase ? bar0->Height() : 0;
    if (RootViewCalls().TopBarsHeight)
        in.TopBars = RootViewCalls().TopBarsHeight();
    // Counts the status bar only while it is visible; MainStatusHeight further down carries its
    // height even when it is hidden.
    in.BottomBars = c.MainStatus && c.MainStatus->Visible() ? c.MainStatus->Height() : 0;
    in.RootHeadHeight = v.RootHeadHeight;
    // 22 pixel rows expressed in twips: at 15 twips per pixel this is 330.
    in.RecordBarHeight = 22 * in.TwipsY;
    // The stored sizes PaneSize1, PaneSize2, PaneSize4 and FormWidth go in here. ArrangeRootView
    // writes its results to PaneSize2, PaneSize3, PaneSize5 and PaneSize6, so PaneSize2 is the one
    // that is both read and written back.
    in.TreeWidth = db.PaneSize1;
    in.TreeHeight = db.PaneSize2;
    in.FormPaneHeight = db.PaneSize4;
    in.FormPaneWidth = db.FormWidth;
    in.ScanPicHeight = Height(PaneControl(c, Pane::scanPic));
    in.RecNLabWidth = Width(c.RecNLab);
    const ui::Control* refresh = PaneControl(c, Pane::RefreshRepButt0);
    in.RefreshButtWidth = Width(refresh);
    in.RefreshButtVisible = refresh && refresh->Visible();
    in.RecInfoLabWidth = Width(PaneControl(c, Pane::RecInfoLab));
    in.RecInfoLabHeight = Height(PaneControl(c, Pane::RecInfoLab));
    in.RecRefreshLabWidth = Width(PaneControl(c, Pane::RecRefreshLab));
    in.RecordBarVisible = c.RecordBarPic && c.RecordBarPic->Visible();
    in.RecordBarPicHeight = Height(c.RecordBarPic);
    const ui::Control* notify = PaneControl(c, Pane::NotifyPic);
    in.NotifyWidth = Width(notify);
    in.NotifyHeight = Height(notify);
    in.NotifyVisible = notify && notify->Visible();
    in.PaneScrollWidth = c.Host ? c.Host->VScroll1.Width() : 0;
    in.StatusLab2Width = Width(PaneControl(c, Pane::StatusLab2));
    in.MainStatusHeight = Height(c.MainStatus);
    in.XDatesWidth = Width(PaneControl(c, Pane::xDates));
    return in;
}

// Puts the grip in the bottom right corner of the tree, inside its bounds. It reads the tree's
// present place, so it must be called after the tree has moved.
void PlaceTreeGrip()
{
    const RootViewControls& c = RootPanes();
    if (!c.FormTreePic || !c.MainList)
        return;
    // Left where the tree stood, it would stand over the record list.
    if (!c.MainList->Visible()) {
        c.FormTreePic->SetVisible(false);
        return;
    }
    constexpr double kGrip = 150;
    const ui::TreeView& tree = *c.MainList;
    // For a tree at Left 0 with Width 3000, the grip covers 2850 to 3000 across.
    c.FormTreePic->Move(tree.Left() + tree.Width() - kGrip, tree.Top() + tree.Height() - kGrip, kGrip, kGrip);
    // The grip lies over the tree, so it has to be in front to be seen and grabbed.
    c.FormTreePic->ZOrder(0);
}

// Runs one full arrangement: refresh the head height, read the inputs, compute, store the
// resulting sizes, place the controls, then paint. The computing is left to ArrangeRootPanes,
// which gets values and returns values; the controls are touched here.
void ArrangeRootView(bool dragging)
{
    SetRootHeadHeight();
    const ArrangeInput in = CurrentArrangeInput(dragging);
    const ArrangeOutput out = ArrangeRootPanes(in);
    DatabaseDef& db = Model().DatabaseNow;
    // Stored even when the arrangement stops early, unlike the sizes below. Fractions of a twip
    // are cut off.
    db.PaneSize2 = static_cast<int32_t>(out.TreeHeight);
    if (out.Stopped)
        return;
    // The sizes actually used are stored only when the arrangement worked them out; otherwise the
    // database keeps its earlier values.
    if (out.TreeHeightUsedSet)
        db.PaneSize3 = static_cast<int32_t>(out.TreeHeightUsed);
    if (out.FormPaneHeightUsedSet)
        db.PaneSize5 = static_cast<int32_t>(out.FormPaneHeightUsed);
    if (out.FormPaneWidthUsedSet)
        db.PaneSize6 = static_cast<int32_t>(out.FormPaneWidthUsed);
    const RootViewControls& c = RootPanes();
    RootViewHooks& hooks = RootViewCalls();
    // Goes through the panes in the order of the Pane enumeration. When several are brought to the
    // front, the later one ends above the earlier, so that order also decides the stacking.
    for (int i = 0; i < kPaneCount; ++i)
        if (ui::Control* control = PaneControl(c, static_cast<Pane>(i)))
            Apply(*control, out.Places[static_cast<size_t>(i)]);
    // While a database is open the grip goes with the tree.
    if (c.FormTreePic && c.MainList)
        c.FormTreePic->SetVisible(c.MainList->Visible());
    // Follows the loop because the tree has its new place only now. It also brings the grip in
    // front of panes raised by the loop.
    PlaceTreeGrip();
    // Painting starts here, after the moves, so that the bars, sheet, chart and page are drawn at
    // their new sizes.
    if (out.PaintReportBar && c.ReportPic) {
        int32_t top = 0;
        const RootViewState& v = RootView();
        DrawRecordBar(*c.ReportPic, static_cast<int32_t>(kReportBarHeight),
                      static_cast<int32_t>(out.ReportBarWidth), static_cast<int32_t>(ui::RGB(50, 50, 255)),
                      v.ReportBarText, v.ReportBarIcon, 0, QString(), -1, top);
    }
    if (out.PaintFormSheet && hooks.DrawFormSheet)
        hooks.DrawFormSheet();
    if (out.DrawChart && hooks.DrawRootChart)
        hooks.DrawRootChart();
    if (out.PaintPage)
        PaintRootPage();
    // The lamp and the debug panel are refreshed after each arrangement that was not stopped,
    // whether or not something was painted above.
    if (hooks.SetStatusLamp)
        hooks.SetStatusLamp();
    if (hooks.PlaceDebugPanel)
        hooks.PlaceDebugPanel();
}

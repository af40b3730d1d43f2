#pragma once
// The arrangement of the main window's folder view: where the tree, the report list, the
// folder head, the record list, the record pane, the folder page and the splitter handles
// go for the view flags, the folder's layout and the stored pane sizes. ArrangeRootPanes is
// a pure function of its input; ArrangeRootView reads the window, calls it and applies the
// result.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

struct PaneRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    bool Visible = false;
};

// The controls the arrangement places.
enum class Pane {
    MainList,
    TreeWB,
    ReportList,
    ReportPic,
    Drag0,  // tree / report list
    Drag1,  // left column / right area
    Drag2,  // stacked list / record pane
    Drag3,  // side-by-side list / record pane
    RootInfPic,
    RecNLab,
    ubPic1,
    MainGrid,
    MainGridNewButt,
    MReportList,
    MReportPic,
    ubPic2,
    RefreshRepButt0,
    BackPic,
    BackLinePic1,
    RecordBarPic,
    RecInfoLab,
    RecRefreshLab,
    FormsSwitch,
    RootsPic,
    RootWB,
    RootChartPic,
    xCal,
    xDates,
    NotifyPic,
    StatusLab2,
    MainStatus,
    PleaseWaitPic,
    scanPic,
    Count
};
inline constexpr int kPaneCount = static_cast<int>(Pane::Count);

// What happens to one control. A coordinate that is NaN is left as the control has it.
struct PanePlacement {
    static constexpr double Keep = std::numeric_limits<double>::quiet_NaN();
    bool Moved = false;
    double Left = Keep, Top = Keep, Width = Keep, Height = Keep;
    int8_t Visible = -1;  // -1 unchanged, 0 hidden, 1 shown
    bool ToFront = false;
    bool TabStopOff = false;
};

struct ArrangeInput {
    double W = 0, H = 0;  // client size, twips
    double TwipsX = 15, TwipsY = 15;
    double ScreenW = 0, ScreenH = 0;
    bool NoDatabase = false;
    bool TreePaneShown = true;
    bool ReportViewShown = false;
    bool ListPaneShown = true;
    bool FormPaneHidden = false;
    bool QueryResultMode = false;
    bool QueryListOnly = false;
    bool RootToolbarShown = false;
    bool QueryToolbarFlag = false;  // the query result's button bar is open
    bool PageOnly = false;
    bool ShowStatus = true;
    bool Dragging = false;
    int32_t Split = 0;         // root_layout_split
    int32_t ContentType = 0;   // root_content_type
    int32_t CalShowDates = 0;  // xcal_showdates
    double TreeViewWB = 0;     // treeview_wb of the database, as a number
    double TopBars = 0, BottomBars = 0;
    double RootHeadHeight = 0;
    double RecordBarHeight = 0;  // 22 px
    // Stored pane sizes.
    double TreeWidth = 0, TreeHeight = 0, FormPaneHeight = 0, FormPaneWidth = 0;
    // What the controls have now, where a place depends on it.
    double ScanPicHeight = 0;
    double RecNLabWidth = 0;
    double RefreshButtWidth = 0;
    bool RefreshButtVisible = false;
    double RecInfoLabWidth = 0, RecInfoLabHeight = 0, RecRefreshLabWidth = 0;
    bool RecordBarVisible = true;
    double RecordBarPicHeight = 0;
    double NotifyWidth = 0, NotifyHeight = 0;
    // The width of the record pane's vertical scroll bar, which stands at the window's right
    // edge: the notification panel keeps clear of it.
    double PaneScrollWidth = 0;
    bool NotifyVisible = false;
    double StatusLab2Width = 0;
    double MainStatusHeight = 0;
    double XDatesWidth = 0;
};

struct ArrangeOutput {
    bool Stopped = false;  // no database: nothing placed
    PaneRect Column, Tree, ReportPane, Right, List, Form, Page;
    // The stored sizes after the call: TreeHeight may become 4000, the Used ones are what
    // this arrangement could honour (written only when their pane pair was arranged).
    double TreeHeight = 0;
    bool TreeHeightUsedSet = false, FormPaneHeightUsedSet = false, FormPaneWidthUsedSet = false;
    double TreeHeightUsed = 0, FormPaneHeightUsed = 0, FormPaneWidthUsed = 0;
    std::array<PanePlacement, kPaneCount> Places{};
    // Paintings the arrangement asks for.
    bool PaintReportBar = false;
    double ReportBarWidth = 0;
    bool PaintFormSheet = false;
    bool DrawChart = false;
    bool PaintPage = false;

    const PanePlacement& operator[](Pane p) const { return Places[static_cast<size_t>(p)]; }
    PanePlacement& operator[](Pane p) { return Places[static_cast<size_t>(p)]; }
};

inline constexpr double kReportBarHeight = 325;
inline constexpr double kSplitterHeight = 100;
inline constexpr double kSplitterWidth = 100;
inline constexpr double kFormsSwitchHeightPx = 25;

ArrangeOutput ArrangeRootPanes(const ArrangeInput& in);

// Places the main window's folder view (dragging: a splitter is being dragged).
void ArrangeRootView(bool dragging);
// The tree's width grip at the tree's lower right corner; hidden while the tree is.
void PlaceTreeGrip();
// The inputs as the main window has them now.
ArrangeInput CurrentArrangeInput(bool dragging);

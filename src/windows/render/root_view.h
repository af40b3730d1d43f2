#pragma once
// The folder view of the main window: the panes that show the current folder (registered by
// the main window, which owns them), the state of what they show, and the calls the folder
// view makes to the main window above it.
#include "common/sort_tables.h"
#include "engine/model/rule_sets.h"
#include "windows/render/form_host.h"
#include "windows/render/root_arrange.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

struct ActionContext;
struct ModelState;
struct RootData;
struct ToolbarDef;
namespace ui {
class CommandButton;
class Control;
class Grid;
class Label;
class PictureBox;
class TreeView;
class WebView;
class Window;
template <class T>
class ControlArray;
}  // namespace ui

// The main window's panes of the folder view; nullptr where a window has none.
struct RootViewControls {
    ui::Window* Window = nullptr;
    ui::TreeView* MainList = nullptr;
    ui::WebView* TreeWB = nullptr;
    ui::Grid* ReportList = nullptr;
    ui::PictureBox* ReportPic = nullptr;
    ui::ControlArray<ui::PictureBox>* DragPic = nullptr;  // splitter handles 0..3
    ui::PictureBox* FormTreePic = nullptr;                // the tree column's grip
    ui::PictureBox* RootInfPic = nullptr;                 // the folder head
    ui::Label* RecNLab = nullptr;                         // record count, inside the head
    ui::ControlArray<ui::PictureBox>* ubPic = nullptr;    // button bars 0..2
    ui::Grid* MainGrid = nullptr;
    ui::CommandButton* MainGridNewButt = nullptr;
    ui::Grid* MReportList = nullptr;
    ui::PictureBox* MReportPic = nullptr;
    ui::ControlArray<ui::CommandButton>* RefreshRepButt = nullptr;
    ui::PictureBox* RecordBarPic = nullptr;
    ui::PictureBox* RecLinkPic = nullptr;
    ui::PictureBox* RootsPic = nullptr;  // the folder page area
    ui::WebView* RootWB = nullptr;
    ui::PictureBox* RootChartPic = nullptr;
    ui::PictureBox* MainStatus = nullptr;
    ui::ControlArray<ui::Label>* StatusLab = nullptr;
    ui::PictureBox* PleaseWaitPic = nullptr;
    FormHost* Host = nullptr;  // the record pane
    // Further controls the arrangement places that only the window knows (the record
    // bar's labels, the calendar, the notification panel...), by pane.
    std::array<ui::Control*, kPaneCount> OtherPanes{};
};
RootViewControls& RootPanes();
void ResetRootPanes();

// The folder view's state that outlives one call. The four pane flags the database keeps
// (tree, record list, report list, button bar) are MainView()'s.
struct RootViewState {
    int16_t RootLayoutNow = 0;
    bool FormPaneHidden = false;
    bool QueryResultMode = false;
    bool QueryListOnly = false;
    int32_t RootToolbarOwnerID = 0;
    bool RootToolbarShown = false;
    double RootTitleWidth = 0;  // twips, measured in the title's own font
    double RootHeadHeight = 0;  // twips
    QString ReportBarText;
    QString ReportBarIcon;
    QString QueryBarText;
    QString QueryBarIcon;
    // The record filters that forms set for folders: the position of a folder ID in the
    // set indexes RootFilters.
    SortedIdSet RootFilterIDs;
    std::vector<RuleSet> RootFilters;
    // The folders whose showing is under way (outer calls first).
    std::vector<int32_t> ShowingRoots;
};
RootViewState& RootView();
void ResetRootView();

// What showing a folder needs of the main window. An entry left empty is skipped.
struct RootViewHooks {
    // The folder tree: makes sure the folder's node exists (its parents expanded or added);
    // false when it could not be made.
    std::function<bool(int32_t rootID)> EnsureRootNode;
    // The folder menu follows the folder (its commands, checks and layout entries).
    std::function<void()> ApplyRootLayout;
    // The record commands of the menus are enabled or disabled with the list view.
    std::function<void(bool enabled)> EnableRecordCommands;
    // The content-properties command of the folder menu.
    std::function<void(bool visible, const QString& caption)> SetRootContentCommand;
    std::function<void()> HideRootContentCommand;
    // The table-style menu: all unchecked and hidden but the first; then the folder's.
    std::function<void()> ResetTableStyleMenu;
    std::function<void(int32_t styleIndex)> CheckTableStyleMenu;
    // The record menu without showing it; the user button bar drawn.
    std::function<void()> UpdateRecordMenu;
    std::function<void(int16_t bar)> DrawUserButtonBar;
    // The developer panel's folder line and mark.
    std::function<void(int32_t rootID, bool saveInEmpty, bool pageView)> ShowDebugRoot;
    std::function<void()> SetStatusLamp;
    std::function<void()> PlaceDebugPanel;
    // Painting the sheet of the record pane after it moved.
    std::function<void()> DrawFormSheet;
    // Subsystems built later: the query runner, the calendar and the chart of a folder.
    std::function<void(int32_t queryID, ActionContext& context)> RunQuery;
    std::function<void(ActionContext& context)> FillRootCalendar;
    std::function<void(ActionContext& context)> PrepareRootChart;
    std::function<void()> DrawRootChart;
    // The calendar and its date navigator on the folder page.
    std::function<void(bool shown)> ShowCalendar;
    std::function<void(bool shown)> ShowDates;
    // The panels of the window's corners after a redraw (calculation errors, logo).
    std::function<void()> PlaceSidePanels;
    // The folder tree: the folder's node selected.
    std::function<void(int32_t rootID)> SelectRootNode;
    // The report menus checked with the report view; the totals box of the query head.
    std::function<void(bool on)> CheckReportMenus;
    std::function<void(int32_t colour)> SetTotalsBackColor;
    // The main window's three user button bars.
    std::function<ToolbarDef&(int bar)> Toolbar;
    // The height of the bars above the folder view, when the window has more than the
    // user button bar there.
    std::function<double()> TopBarsHeight;
};
RootViewHooks& RootViewCalls();
void ResetRootViewHooks();

// Showing a folder (frSetRoot, in record_views.h) makes it current and composes the view
// around it; this shows the current folder again.
void ReshowCurrentRoot();
// The folder's "root_layout" into RootLayoutNow and the two pane flags.
void ReadRootLayout();
// The folder head's height for the current folder (0 when the folder hides its head).
void SetRootHeadHeight();
// The folder's page from its "html_text" in the folder web view.
void ShowRootHtmlPage(ActionContext& context);

// The folder's table style (the folder's TableStyleID may be corrected).
QString GetRootTableStyle(RootData& root);
// The ID of the folder whose button bar applies (0 none); bar is filled when one does.
int32_t GetRootToolbar(const RootData& root, ToolbarDef& bar);

// The record list filled from the current folder, through its record filter when it has one.
void FillRootList(ui::Grid& grid, ModelState& m);

// The report list below the tree, and the query result in place of the folder's records.
void SetReportView(bool on, bool noRefresh);
void SetQueryResultMode(bool on, int32_t listOnly);
void SetRecordBarTexts(bool queryBar, const QString& text, const QString& icon);

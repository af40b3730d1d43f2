/*
 * Holds the one main window and carries it from creation to removal. The first request builds it:
 * the constructor creates the menu and control array members, registers the window's parts with
 * the program's shared tables and wires the events, then loading sets sizes, visibility and
 * timers. Most events after that are passed on to functions outside the class. Closing goes
 * through the query before unloading, which runs the closing sequence and may keep the window
 * open. The destructor takes the window's pointers out of the shared tables again.
 */
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/small_panels.h"
#include "startup/event_report.h"
#include "windows/mainwin/menu_table.h"

#include "windows/render/form_menus.h"
#include "windows/render/record_show.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/render/record_views.h"

#include "windows/mainwin/bar_redraw.h"
#include "windows/mainwin/command_menus.h"
#include "windows/mainwin/database_timers.h"
#include "windows/mainwin/main_hooks.h"

#include "windows/mainwin/element_popup.h"
#include "windows/mainwin/folder_view.h"
#include "windows/mainwin/key_names.h"
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/main_timers.h"
#include "net/net_callback_queue.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/splitters.h"
#include "windows/mainwin/menu_icons.h"
#include "windows/records/element_events.h"
#include "windows/records/rtf_toolbar.h"
#include "windows/render/form_menus.h"
#include "windows/render/bar_widths.h"
#include "windows/render/root_arrange.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "windows/mainwin/notifications.h"
#include "windows/mainwin/query_results.h"
#include "windows/mainwin/record_bar.h"
#include "windows/mainwin/record_drops.h"
#include "windows/mainwin/user_button_bars.h"
#include "startup/debug_panel.h"
#include "startup/globals.h"
#include "startup/monitor_report.h"
#include "startup/options_file.h"
#include "startup/status_lamp.h"

#include <QApplication>
#include <QImage>

#include <algorithm>

namespace {

// The pointer in this slot decides whether the main window counts as loaded. It is set before Load
// and cleared by the destructor.
ui::Window::Slot g_slot;
// True while DiscardMainWindow unloads the window, which tells Form_QueryUnload to leave out the
// closing sequence.
bool g_discarding = false;

// In twips, 22 pixels at 15 twips each.
constexpr double kStatusHeight = 330;  // the status bar

}  // namespace

// Creates the window on first use, so code that just wants to know whether there is one must ask
// MainWindowLoaded instead.
MainForm& MainWindow()
{
    if (!g_slot.window) {
        auto* w = new MainForm();
        w->AdoptBy(&g_slot);
        // Set before Load, because code reached while loading may ask for MainWindow() and must
        // get this window, not start a second one.
        g_slot.window = w;
        w->Load();
    }
    return *static_cast<MainForm*>(g_slot.window);
}

bool MainWindowLoaded()
{
    return g_slot.window != nullptr;
}

// Removes the window without saving or closing the database and without ending the program, unlike
// an ordinary close.
void DiscardMainWindow()
{
    if (!g_slot.window)
        return;
    g_discarding = true;
    g_slot.window->Unload(ui::vbFormCode);
    g_discarding = false;
    // Deletion can still be pending after Unload. Carrying it out here lets the destructor clear
    // the shared tables before the caller goes on.
    ui::detail::FlushPendingWindowDeletes();
}

MainForm::MainForm() : ui::Window(QStringLiteral("MainForm"))
{
    // The design-time members of the arrays the program addresses by index.
    for (int i = 1; i <= 6; ++i)
        mnuFile2.Load(i);
    // A caption of a single dash makes a menu entry a separator line.
    mnuFile2(5).SetCaption(QStringLiteral("-"));
    mnuImEx.Load(1);
    // The two submenus hang under entries 0 and 1 of mnuImEx, so they can be built only once
    // Load(1) has created the second one.
    mnuIm2 = std::make_unique<ui::MenuArray>(&mnuImEx(0), QStringLiteral("mnuIm2"), QStringLiteral("Import"));
    mnuEx2 = std::make_unique<ui::MenuArray>(&mnuImEx(1), QStringLiteral("mnuEx2"), QStringLiteral("Export"));
    mnuIm2->Load(1);
    mnuIm2->Load(2);
    mnuEx2->Load(1);
    for (int i = 1; i <= 2; ++i)
        mnuDBOpt.Load(i);
    for (int i = 1; i <= 3; ++i)
        mnuRecent.Load(i);
    for (int i = 1; i <= 3; ++i)
        mnuQuit.Load(i);
    mnuQuit(2).SetCaption(QStringLiteral("-"));
    mnuAddFolder.Load(1);
    mnuNewDBWizard =
        std::make_unique<ui::Menu>(&mnuFile, QStringLiteral("mnuNewDBWizard"), QString(), &mnuFile2(0));
    mnuFolderWizard =
        std::make_unique<ui::Menu>(&mnuAdd, QStringLiteral("mnuFolderWizard"), QString(), &mnuAddFolder(0));
    for (int i = 1; i <= 6; ++i)
        mnuRecOp.Load(i);
    for (int i = 1; i <= 4; ++i)
        mnuTS_Conf.Load(i);
    mnuTS_Conf(2).SetCaption(QStringLiteral("-"));
    for (int i = 1; i <= 5; ++i)
        mnuFolderLayout2.Load(i);
    mnuFolderLayout2(3).SetCaption(QStringLiteral("-"));
    mnuSubRoot.Load(1);
    mnuSubRootSort.Load(1);
    for (int i = 1; i <= 8; ++i)
        mnuRootAct.Load(i);
    // Entry 3 is a separator just at the start: the folder view gives it a caption and shows or
    // hides it through its hooks.
    for (int i : {3, 5})
        mnuRootAct(i).SetCaption(QStringLiteral("-"));
    for (int i = 1; i <= 11; ++i)
        mnuDesigner.Load(i);
    for (int i : {3, 8})
        mnuDesigner(i).SetCaption(QStringLiteral("-"));
    for (int i = 1; i <= 4; ++i)
        mnuRepM.Load(i);
    mnuRepM(3).SetCaption(QStringLiteral("-"));
    for (int i = 1; i <= 6; ++i)
        mnuView2.Load(i);
    mnuView2(5).SetCaption(QStringLiteral("-"));
    mnuViewAdv.Load(1);
    for (int i = 1; i <= 8; ++i)
        mnuHelp2.Load(i);
    for (int i : {3, 6, 7})
        mnuHelp2(i).SetCaption(QStringLiteral("-"));
    // Index 0 exists from the start, so this makes three of each. The button bars are addressed as
    // 0 to 2 throughout.
    for (int i = 1; i <= 2; ++i) {
        StatusLab.Load(i);
        RootChartLab.Load(i);
        ubPic.Load(i);
        ubBackPic.Load(i);
    }
    ccErrButt.Load(1);
    RootChartText.Load(1);
    for (int i = 1; i <= 3; ++i)
        NotifyLab.Load(i);
    for (int i = 1; i <= 3; ++i)
        DragPic.Load(i);
    IPCText(0).SetVisible(false);
    // Until a database fills them, the query and field menus have no items to show.
    mnuRep2(0).SetVisible(false);
    mnuMainField2(0).SetVisible(false);
    // The shared table points at members of this window, which is why the destructor has to reset
    // it.
    MainMenus() = MainWindowMenus{&mnuRep2, &mnuRepM, &mnuMainField2};
    // The wiring below follows the creation of the arrays it uses. It still runs inside the
    // constructor, where the slot is empty and MainWindowLoaded() is false, so these functions
    // must work with the reference they are given.
    WireHandlers();
    WireRecordBar(*this);
    RegisterFolderView(*this);
    RegisterElementPopup(*this);
    SetMainFormHost(&Pane);
    // The record is looked up in the model at each call, so events follow the current record after
    // it changes.
    RouteElementEvents(Pane, []() -> RecordData& { return Model().RecordNow; });
}

// Each shared table is cleared only if it still points at this window, so that the entries of
// another window registered in the meantime are left alone.
MainForm::~MainForm()
{
    UnregisterElementPopup(*this);
    if (MainFormHost() == &Pane)
        SetMainFormHost(nullptr);
    if (ListGrids().MainGrid == &MainGrid)
        ListGrids() = MainListGrids{};
    if (MainMenus().mnuRep2 == &mnuRep2)
        ResetMainMenus();
    if (RootPanes().Window == this)
        ResetRootPanes();
    // From here on MainWindowLoaded() is false, and the next MainWindow() builds a new window.
    if (g_slot.window == this)
        g_slot.window = nullptr;
}

void MainForm::Form_Load()
{
    SetCaption(QStringLiteral("zym"));
    // Sizes are in twips, 15 to the pixel: 900 by 640 pixels is 13500 by 9600.
    Move(0, 0, 900 * 15, 640 * 15);
    // The menu instances that other parts address by index exist before anything uses them.
    for (int i = 1; i <= 4; ++i) {
        mnuDesigner2.Load(i);
        mnuDesigner3.Load(i);
    }
    // The constructor already loaded mnuEx2 up to 1 and mnuIm2 up to 2. These loops go on at 2 and
    // 3, so no index is loaded twice.
    for (int i = 2; i <= 6; ++i)
        mnuEx2->Load(i);
    for (int i = 3; i <= 7; ++i)
        mnuIm2->Load(i);
    for (int i = 1; i <= 3; ++i)
        mnuSpecFolder.Load(i);
    // Hidden, these menus stay off the menu bar; mnPic, for one, is opened as a popup by the image
    // fields.
    mnuMod.SetVisible(false);
    mnPic.SetVisible(false);
    mnuMyMenu3.SetVisible(false);
    mnuMyMenu5.SetVisible(false);

    MenuIm.SetImageSize(16, 16);
    AddProgramIcons(MenuIm);
    StatusIm.SetImageSize(16, 16);
    StatusIm.Add(QStringLiteral("help"), ProgramIcon(QStringLiteral("help")));
    MainList.SetImageList(&MenuIm);

    RootWB.SetVisible(false);
    TreeWB.SetVisible(false);
    for (ui::PictureBox* p : {&IcoPic, &BuffPic, &RealBufferPic, &RootChartPic, &RecBarBkPic, &RecordBarPic,
                              &ccErrPic, &RootInfPic, &RootsPic, &FormTreePic})
        p->SetVisible(false);
    // The bars draw their own frames: a border would take the room their titles need.
    for (ui::PictureBox* p :
         {&MainStatus, &PleaseWaitPic, &RecBarBkPic, &RecordBarPic, &LinePic, &ReportPic, &MReportPic})
        p->SetBorderStyle(0);
    LinePic.SetVisible(false);
    PleaseWaitPic.SetVisible(false);
    PleaseWaitText.SetVisible(false);
    RepTotalsText.SetVisible(false);
    MainStatus.SetAutoRedraw(true);
    // ubPic and ubBackPic were loaded with the same indexes, so one list serves both. AutoRedraw
    // keeps what is drawn on the hidden back picture, where the status lamp reads its background
    // colour.
    for (int i : ubPic.Indexes()) {
        ubPic(i).SetBorderStyle(0);
        ubBackPic(i).SetBorderStyle(0);
        ubBackPic(i).SetAutoRedraw(true);
        ubBackPic(i).SetVisible(false);
    }
    ubDropDown.SetVisible(false);
    RecLinkPic.SetBorderStyle(0);
    RecLinkPic.Move(0, 0, RecBarButtonWidth(), RecBarHeight());
    RecInfoLab.SetBackStyle(0);
    RecRefreshLab.SetBackStyle(0);
    RecRefreshLab.SetAutoSize(true);
    RecRefreshLab.SetVisible(false);
    mnuAtt2(0).SetVisible(false);
    mnuRecLinks2(0).SetVisible(false);
    MainPic.SetBackColor(ui::vbButtonFace);
    BackPic.SetBorderStyle(0);
    for (ui::Grid* grid : {&MainGrid, &ReportList, &MReportList})
        grid->SetVisible(false);
    for (int i : DragPic.Indexes()) {
        DragPic(i).SetBorderStyle(0);
        DragPic(i).SetVisible(false);
    }
    RootsPic.SetBorderStyle(0);
    RootInfPic.SetBorderStyle(0);
    RootInfPic.SetAutoRedraw(true);
    RootsPic.SetAutoRedraw(true);
    RecNLab.SetBackStyle(0);
    RecNLab.SetAutoSize(true);
    MainGridNewButt.SetCaption(QStringLiteral("+"));
    MainGridNewButt.SetVisible(false);
    ReportPic.SetVisible(false);
    MReportPic.SetVisible(false);
    DebugFrame.SetVisible(false);
    DebugFrame.Move(0, 0, 6000, 3000);
    DebugDragLab.Move(0, 0, 3000, 255);
    const QString debugCaptions[] = {QStringLiteral("Save DB As..."), QStringLiteral("Go To Rec..."),
                                     QStringLiteral("Code..."), QStringLiteral("Restore Db...")};
    for (int i = 0; i <= 3; ++i) {
        if (!DebugButt.Exists(i))
            DebugButt.Load(i);
        // Two columns of two: buttons 0 and 1 stand at left 60, tops 300 and 720, and buttons 2
        // and 3 at the same tops with left moved to 1920.
        DebugButt(i).Move(60, 300 + 420 * (i % 2), 1800, 375);
        if (i >= 2)
            DebugButt(i).SetLeft(1920);
        DebugButt(i).SetCaption(debugCaptions[i]);
        DebugButt(i).SetVisible(true);
    }
    Command1.Move(60, 2520, 1800, 375);
    Command1.SetCaption(QStringLiteral("Export DB To Text"));
    for (int i = 0; i <= 2; ++i) {
        if (!DebugLab.Exists(i))
            DebugLab.Load(i);
        DebugLab(i).Move(3840, 300 + 280 * i, 2100, 255);
        DebugLab(i).SetVisible(true);
    }
    const QString checkCaptions[] = {QStringLiteral("Don't del in empty db"),
                                     QStringLiteral("Don't del in empty db"),
                                     QStringLiteral("Don't mail/ftp/etc"), QStringLiteral("No Timers")};
    for (int i = 0; i <= 3; ++i) {
        if (!DebugCheck.Exists(i))
            DebugCheck.Load(i);
        // Tops run 1260, 1560, 1860 and 2160, so the last box ends at 2415, above Command1 at
        // 2520.
        DebugCheck(i).Move(60, 1260 + 300 * i, 3600, 255);
        DebugCheck(i).SetCaption(checkCaptions[i]);
        DebugCheck(i).SetVisible(true);
    }
    DebugMinButt.Move(4800, 0, 375, 255);
    DebugMinButt.SetCaption(QStringLiteral("_"));
    // Shares the place of the minimise button, so the two cover each other when both are visible.
    DebugRestoreButt.Move(4800, 0, 375, 255);
    DebugRestoreButt.SetCaption(QStringLiteral("^"));
    DebugCloseButt.Move(5250, 0, 375, 255);
    DebugCloseButt.SetCaption(QStringLiteral("x"));
    RecNLab.SetVisible(false);
    LayOutNotifyPanel(*this);
    LayOutSmallPanels(*this);
    // The rich-text toolbar: filled and laid out here, shown for a rich-text box; the form's
    // template box is its first target, so that it always has one.
    RTBox.SetVisible(false);
    FillRTFFontList(*this);
    ActivateRTFBox(Pane.SomeRTF(kElementTemplateIndex), Pane);

    // The intervals are the window's design; the handlers test what they depend on.
    animTimer.SetInterval(50);
    SecTimer.SetInterval(1000);
    ksTimer.SetInterval(10);
    PopupClickTimer.SetInterval(10);
    // Network events schedule their own drain; a 1 ms poll would wake the program all the time.
    netProcessBufferTimer.SetInterval(1);
    netProcessBufferTimer.SetEnabled(false);
    NetTimer.SetInterval(1000);
    TimersTimer.SetInterval(500);
    scanTimer.SetInterval(100);
    scanPic.SetVisible(false);
    scanPic.SetBorderStyle(1);
    scanPic.Move(0, 0, 4500, 300);
    // The hot keys of the user button bars are looked for in every key the window sees.
    SetKeyPreview(true);
    // Paired with UnhookMainWindowMessages in Form_QueryUnload, which runs once the window is
    // really going.
    HookMainWindowMessages(*this);
}

// Timers and single controls get plain handlers, while control arrays pass the index of the member
// that raised the event. Most handlers capture nothing and reach the window through the functions
// they call.
void MainForm::WireHandlers()
{
    animTimer.Timer = [] { animTimer_Timer(); };
    SecTimer.Timer = [] { SecTimer_Timer(); };
    ksTimer.Timer = [] { ksTimer_Timer(); };
    PopupClickTimer.Timer = [] { PopupClickTimer_Timer(); };
    netProcessBufferTimer.Timer = [] { netProcessBufferTimer_Timer(); };
    NetTimer.Timer = [] {};
    TimersTimer.Timer = [] { TimersTimer_Timer(); };
    ubPic.On(&ui::Control::KeyPress, [this](int index, int& keyAscii) { ubPic_KeyPress(index, keyAscii); });
    ubPic.On(&ui::Control::MouseDown, [](int index, int button, int shift, double x, double y) {
        ubPic_MouseDown(static_cast<int16_t>(index), button, shift, x, y);
    });
    ubPic.On(&ui::Control::MouseMove, [](int index, int button, int shift, double x, double y) {
        ubPic_MouseMove(static_cast<int16_t>(index), button, shift, x, y);
    });
    ubPic.On(&ui::Control::MouseUp, [](int index, int button, int shift, double x, double y) {
        ubPic_MouseUp(static_cast<int16_t>(index), button, shift, x, y);
    });
    ubMenuItem.Click = [](int index) { ubMenuItem_Click(index); };
    ccErrButt.On(&ui::Control::Click, [](int index) { ccErrButt_Click(index); });
    // The first argument tells the three user menus apart as 0, 1 and 2; the second is the entry
    // clicked.
    mnuMyMenu2.Click = [](int index) { RunUserMenuEntry(0, index); };
    mnuMyMenu4.Click = [](int index) { RunUserMenuEntry(1, index); };
    mnuMyMenu6.Click = [](int index) { RunUserMenuEntry(2, index); };
    mnuCharSet2.Click = [](int index) { CharSetMenuCommand(index); };
    mnuLang2.Click = [](int index) { LanguageMenuCommand(index); };
    DebugCloseButt.Click = [] { ShowDebugPanel(false); };
    DebugMinButt.Click = [] { SetDebugPanelMinimized(true); };
    DebugRestoreButt.Click = [] { DebugRestoreButt_Click(); };
    DebugDragLab.MouseDown = [](int button, int shift, double x, double y) {
        DebugDragLab_MouseDown(button, shift, x, y);
    };
    DebugDragLab.MouseMove = [](int button, int shift, double x, double y) {
        DebugDragLab_MouseMove(button, shift, x, y);
    };
    DebugButt.On(&ui::Control::Click, [](int index) { DebugButtClick(index); });
    Command1.Click = [] { ExportFormsText(); };
    DebugCheck.On(&ui::Control::Click, [](int index) { DebugCheckClick(index); });
    WireSmallPanels(*this);
    WireFolderView(*this);
    WireSplitters(*this);
    WireRecordLists(*this);
    WireCommandMenus(*this);
    WireQueryResults(*this);
    WireRecordDrops(*this);
    // Last: the menu tables give every fixed menu entry its command.
    WireMenuTables(*this);
}

// Characters typed on a button bar are fed one by one to the debug sequence. One that does not fit
// beeps, and completing the sequence switches the debug panel on or off where it is allowed.
void MainForm::ubPic_KeyPress(int, int& keyAscii)
{
    const DebugKeyResult r = FeedDebugSequence(QChar(keyAscii));
    if (!r.Matched)
        BarBeep();
    if (r.Complete && DebugPanelAllowed())
        ShowDebugPanel(!Globals().DebugMode);
}

void MainForm::Form_Activate()
{
    // The toolbar comes back from the window that had it; an error here changes nothing.
    TakeRTFBoxBack(Pane);
}

void MainForm::Form_QueryUnload(int& cancel, int)
{
    // A closing sequence that returns false, for instance because a record refuses to be left,
    // cancels the unloading. The callbacks and the message hook are released in the other branch
    // only, since a window that stays open still needs them.
    if (!g_discarding && !RunClosingSequence())
        cancel = 1;
    else {
        NetReleaseCallbackWindow();
        UnhookMainWindowMessages(*this);
    }
}

void MainForm::Form_KeyDown(int& keyCode, int shift)
{
    // Only a key with a name can be a hot key; Shift, Ctrl and Alt alone are none.
    const bool named = keyCode >= 1 && keyCode <= 255 && !KeyNames()[static_cast<size_t>(keyCode)].isEmpty();
    // The range test comes before the table lookup, so a code outside 1 to 255 never indexes the
    // table. The key is merely noted here, to be acted on outside the key event, and a later hot
    // key replaces one still pending.
    if (named && keyCode != 16 && keyCode != 17 && keyCode != 18)
        MainTimers().PendingHotKey = HotKeyCode(keyCode, shift & ui::vbShiftMask, shift & ui::vbCtrlMask);
}

void MainForm::Form_MouseDown(int, int, double, double)
{
    qPic.OLEDrag();
}

void MainForm::Form_Resize()
{
    MainFormResize(*this);
}

// The closing sequence calls this first, while the window still has its size and place.
void MainForm::SetFormSizeToINI()
{
    StoreWindowGeometry(WindowState(), Left(), Top(), Width(), Height());
}

void MainForm::DoFormResize()
{
    // The layout is computed for at least 3000 by 3000 twips, even when the window is smaller.
    const double w = std::max(ScaleWidth(), 3000.0);
    const double h = std::max(ScaleHeight(), 3000.0);
    // The user button bar keeps the place and size its drawing gave it.
    const double statusH = MainStatus.Visible() ? kStatusHeight : 0;
    // As wide as the folder view makes it: narrowed to the window, the bar would lose the
    // drawing of its frame beyond the window's edge.
    MainStatus.Move(0, h - statusH, ScreenWidthTwips(), kStatusHeight);
    // The three labels stand at the right, 1800 apart and 1740 wide. For a width of 13500 their
    // left edges are 8100, 9900 and 11700.
    for (int i : StatusLab.Indexes())
        StatusLab(i).Move(w - (3 - i) * 1800, StatusLab(i).Top(), 1740, StatusLab(i).Height());
    // The folder view places everything else while a database is open, the tree's grip with
    // the tree.
    RefreshRootView(false);
    // Has to follow RefreshRootView, as the grip is placed by where the tree now stands.
    PlaceTreeGrip();
    RedrawBarsNarrowerThanWindow(*this);
    PlaceNotifyPanel(*this, h - statusH);
    PlaceDebugPanel();
}

void MainForm::SetViewMenu()
{
    SetViewMenuChecks();
}

// The visibility of the entries is settled before the menu is handled, in both cases, so a call
// that only prepares leaves it ready to be opened later.
void MainForm::PopUpRecordMenu(int16_t fromRecordPane, bool prepareOnly)
{
    SetRecordMenuVisibility();
    PopUpRecordMenuNow(*this, fromRecordPane != 0, prepareOnly);
}

void MainForm::UpdateStatusLabs()
{
    UpdateStatusLabels();
}

// Shows the current record anew by setting it to its own ID.
void MainForm::UpdateFormRecord()
{
    frSetRecord(Model().RecordNow.ID, true, false, true);
}

ui::Color MainForm::GetButtonFaceColor()
{
    return static_cast<ui::Color>(ButtonFaceTint());
}

void MainForm::DrawBar(ui::PictureBox& bar, ui::Color colour)
{
    // AutoRedraw comes first so that the drawing is kept and survives being covered. Cls has to
    // come before the lines, or it would wipe them.
    bar.SetAutoRedraw(true);
    bar.SetBackColor(colour);
    bar.Cls();
    // Two lines one pixel apart, dark above light, give the top edge its engraved look.
    bar.Line(0, 0, bar.ScaleWidth(), 0, ui::vbButtonShadow);
    bar.Line(0, 15, bar.ScaleWidth(), 15, ui::vb3DHighlight);
    // The lines end at the present width, so that width is noted for the redraw of bars the window
    // has outgrown.
    NoteBarDrawn(bar, bar.Width());
}

// The leading :: in the body is essential: without it the name would mean this method, which would
// call itself without end.
void MainForm::DrawUserButtonBar(int16_t bar)
{
    ::DrawUserButtonBar(bar);
}

// Calls the free function of the same name, again by way of the :: prefix.
void MainForm::DrawRecordBarButtons()
{
    ::DrawRecordBarButtons();
}

void MainForm::RestoreTreeExpansion()
{
    // Any error is reported and ends the restoring there; branches opened before it stay open, and
    // the caller carries on.
    try {
        RestoreExpandedFolders();
    } catch (...) {
        // A folder remembered as expanded may be gone.
        ReportCaughtError(QStringLiteral("main form"));
    }
}

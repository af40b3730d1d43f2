/*
 * Connects the main window to the layers below it, by filling the hook tables through which the
 * engine, data, network, dialog, wizard and import code reach the window. For most tables an
 * installer takes a copy of the present hooks, sets the fields this window serves and installs the
 * copy, so fields set earlier keep their values. The stored functions and lambdas run later, when
 * another layer calls them, and look up the window, the Model and the Toolbars at that moment.
 * That is why many of them test MainWindowLoaded first and do nothing, or return an empty answer,
 * without a window.
 */
#include "windows/exchange/im_form.h"
#include "windows/mainwin/mainwin_install.h"

#include "windows/dialogs/welcome_form.h"

#include "actions/action_hooks.h"
#include "windows/dialogs/choosers/field_chooser.h"
#include "actions/print_actions.h"
#include "actions/record_sources.h"
#include "windows/common/control_look.h"
#include "windows/common/list_fillers.h"
#include "windows/common/picture_files.h"
#include "data/attachments.h"
#include "data/data_hooks.h"
#include "data/record_op_hooks.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/main_window_links.h"
#include "windows/dialogs/wizard/wizard_kinds.h"
#include "windows/grids/chart_setup_form.h"
#include "windows/mainwin/user_button_bars.h"
#include "engine/database/database_close.h"
#include "engine/database/database_open.h"
#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "exchange/import_windows.h"
#include "exchange/script_scan.h"
#include "exchange/script_outside_actions.h"
#include "formula/formula_host.h"
#include "grids/record_grid_rows.h"
#include "windows/mainwin/arm_window_install.h"
#include "windows/scripts/script_launchers.h"
#include "windows/mainwin/command_hooks.h"
#include "windows/mainwin/folder_menus.h"
#include "windows/mainwin/image_menu.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/main_window.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/main_window_hooks.h"
#include "windows/mainwin/menu_icons.h"
#include "windows/mainwin/notifications.h"
#include "windows/mainwin/root_chart.h"
#include "windows/mainwin/pane_element_events.h"
#include "windows/mainwin/progress_panel.h"
#include "windows/mainwin/record_grid_events.h"
#include "windows/mainwin/query_results.h"
#include "windows/mainwin/record_bar.h"
#include "windows/mainwin/record_drops.h"
#include "windows/mainwin/record_lists.h"
#include "windows/mainwin/record_op_windows.h"
#include "windows/mainwin/session_windows.h"
#include "windows/mainwin/view_arm_install.h"
#include "windows/render/form_menus.h"
#include "net/net_dispatch.h"
#include "net/sharing.h"
#include "platform/ui/ui_core.h"
#include "windows/render/main_caption.h"
#include "windows/dialogs/choosers/form_chooser.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "windows/render/form_layout.h"
#include "windows/render/form_menus.h"
#include "windows/render/record_access.h"
#include "windows/render/record_views.h"
#include "windows/render/root_arrange.h"
#include "engine/database/work_mode_state.h"
#include "startup/event_report.h"
#include "windows/reports/area_form.h"
#include "startup/globals.h"
#include "startup/main_window_calls.h"
#include "windows/render/root_paint.h"
#include "windows/dialogs/progress_line.h"
#include "engine/model/model_types.h"
#include "startup/text_table.h"
#include "windows/render/record_show.h"
#include "windows/startup/font_windows.h"
#include "windows/startup/intro_form.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QUrl>

namespace {

// The share item says what it will do, and the title shows the role.
void ApplyNetworkRole()
{
    // A role notice that comes while there is no main window has nothing to update.
    if (!MainWindowLoaded())
        return;
    MainForm& w = MainWindow();
    // Only the stand-alone and server modes set the caption of item 4; in another mode it keeps
    // the text it had. The menus and the title are refreshed in every mode.
    const int16_t mode = Model().NetMode;
    if (mode == kNetStandAlone)
        w.mnuFile2(4).SetCaption(GetText(1850, 0));
    else if (mode == kNetServer)
        w.mnuFile2(4).SetCaption(GetText(1850, 1));
    EnableWorkMenus(true);
    EnableMainMenus(true);
    SetMainCaption();
}

// Serves both the database-opening hook and MainCaptionTarget. A caption that comes before the
// window is loaded is dropped, not kept for later.
void SetMainWindowCaption(const QString& caption)
{
    if (MainWindowLoaded())
        MainWindow().SetCaption(caption);
}

// Conversions show their progress in the main window's title and on the splash window, once
// the program has its main window.
void ShowConversionOnMainWindow(const QString& text)
{
    if (!MainWindowLoaded())
        return;
    MainWindow().SetCaption(text);
    if (IntroWindowLoaded()) {
        IntroWindow().LoadingLab.SetCaption(text);
        IntroWindow().LoadingLab.SetVisible(true);
    }
    // A conversion holds the thread, so the new text would not be painted without this. Other
    // waiting events run here too, so a caller must not count on the window's state being the same
    // afterwards.
    ui::DoEvents();
}

// Without a running GUI application there is no clipboard to ask, and the text is empty.
QString ClipboardText()
{
    return qGuiApp ? QGuiApplication::clipboard()->text() : QString();
}

void SetClipboardText(const QString& text)
{
    if (qGuiApp)
        QGuiApplication::clipboard()->setText(text);
}

// Takes a snapshot of the main window's lists; it needs a loaded window, as it does not test for
// one. LastResultsList goes by rows, not by visibility: with 0 rows in ReportList and 5 in
// MReportList it is kSourceSecondList, with rows in both the first list wins, and with none it is
// kSourceUnset.
RecordListFacts MainRecordListFacts()
{
    MainForm& w = MainWindow();
    RecordListFacts f;
    f.MainGridKnown = true;
    f.SelectedGridRows = CountSelectedGridRows(w.MainGrid);
    f.ReportListRows = w.ReportList.RowCount();
    f.ReportListVisible = w.ReportList.Visible();
    f.MReportListRows = w.MReportList.RowCount();
    f.MReportListVisible = w.MReportList.Visible();
    // The first report list holds the last query's results when it has any.
    f.LastResultsList = f.ReportListRows > 0    ? kSourceReportList
                        : f.MReportListRows > 0 ? kSourceSecondList
                                                : kSourceUnset;
    return f;
}

// The preferences changed: the folder-tree page, the folder and its record, the bars and
// the panes follow the new settings and fonts.
void ShowPreferencesOnMainWindow()
{
    // Without an open database there is no folder or record to show again.
    if (!MainWindowLoaded() || Globals().NoDatabase)
        return;
    MainForm& w = MainWindow();
    ModelState& m = Model();
    // The lock style is handed over before the pane is laid out again below, so the forms are not
    // set with the old one.
    RecordAccessModule().TextLockStyle = WorkMode().TextLockStyle;
    ShowFolderTreePage();
    // The folder and record are the current ones: setting them again is what makes the view take
    // up the new settings.
    frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    for (int16_t bar = 0; bar <= 2; ++bar)
        w.DrawUserButtonBar(bar);
    // An ID of -1 means no record and a negative index no form; the pane is then left as it is.
    // The form is set before the record, which is shown in it.
    if (m.RecordNow.ID != -1 && m.FormIndexNow >= 0) {
        frSet(w.Pane, m.FormIndexNow, false);
        frSetRecord(m.RecordNow.ID);
    }
    ArrangeRootView(false);
}

// Stands between the hook and ApplyRightsToMainMenus, so that rights may change before the window
// exists.
void ApplyRightsWhenLoaded(bool flag)
{
    if (MainWindowLoaded())
        ApplyRightsToMainMenus(flag);
}

// Applies the rights first and then switches the work menus by whether a database is open.
void ApplyUserRightsWhenLoaded()
{
    if (!MainWindowLoaded())
        return;
    ApplyRightsToMainMenus(true);
    EnableWorkMenus(!Globals().NoDatabase);
}

void InstallWizardMainWindowCalls()
{
    WizardHooks h = WizardCalls();
    h.TryCloseDatabase = TryCloseDatabase;
    // The lambdas ask for the main window when they are called, so none of them keeps a reference
    // from the time of installing.
    h.UnloadMainWindow = [] {
        if (MainWindowLoaded())
            MainWindow().Unload();
    };
    h.frSet = [](int32_t formIndex) { frSet(MainWindow().Pane, formIndex, false); };
    h.frSetRoot = frSetRoot;
    h.DrawUserButtonBar = DrawUserButtonBar;
    // Slot 0 holds the database's own bar. It is refilled from the open database before bar 0 is
    // drawn, as the redraw would otherwise follow a stale slot.
    h.UseDatabaseButtonBar = [] {
        Toolbars()[0] = Model().DatabaseNow.Toolbar;
        DrawUserButtonBar(0);
    };
    h.FillTemplateCombo = FillTemplateCombo;
    h.GetComboFieldPair = GetComboFieldPair;
    h.OpenReportStyleDesigner = OpenReportStyleDesigner;
    h.EditChartSettings = [](QString& settings) { return EditChartSettings(settings); };
    // Only leaves the action's text for the main window's timer. There is one slot, so a second
    // action set before the first is taken replaces it.
    h.SetPendingPopupAction = [](const QString& act) { MainTimers().PopupClickTimerAct = act; };
    InstallWizardHooks(h);
}

// The import steps ask the user through the choosers and lay a replaced form out again.
void InstallImportWindowCalls()
{
    ImportWindowHooks h = ImportWindowCalls();
    h.ChooseForm = ChooseFormOrCancel;
    // The import hook returns a 32-bit number, so the dialog's result is converted here.
    h.InputValue = [](const QString& prompt, const QString& choice1, const QString& choice2) {
        return static_cast<int32_t>(InputValue(prompt, choice1, choice2));
    };
    h.frSet = [](int32_t formIndex) { frSet(MainWindow().Pane, formIndex, false); };
    h.BuildNewRecordMenu = BuildNewRecordMenu;
    h.ChooseQuery = [](int32_t current) { return ChooseQuery(current, QString(), QStringLiteral("import")); };
    h.ChooseParseTemplate = [] { return ChooseParseTemplate(-1, 0, QString()); };
    h.ChooseReportStyle = [](int32_t current) { return ChooseReportStyle(current); };
    h.ChooseOutputTemplate = [] { return ChooseOutputTemplate(QString(), QString(), QString(), true); };
    // The timer chooser works with text, the hook with numbers: 12 goes in as "12" and comes back
    // as 12. Text that is not a number, an empty one included, gives 0.
    h.ChooseTimer = [](int32_t current) { return ChooseTimer(QString::number(current)).toInt(); };
    h.SelectScript = [](int32_t current) { return SelectScript(current, QString()); };
    h.ChooseImportDefinition = [](bool importFlag) { return ChooseImportDefinition(importFlag, -1); };
    h.ChooseListEntry = [](const QStringList& names, QStringList& keys, const QStringList& icons,
                           const QString& preselect, const QString& caption, const QString& prompt) {
        // The count passed is that of the keys, so names and keys must run in parallel.
        return ShowFieldChooser(names, keys, icons, static_cast<int>(keys.size()), preselect, caption,
                                prompt);
    };
    h.BuildQueryMenu = BuildQueryMenu;
    h.ShowDatabaseToolbar = [] {
        Toolbars()[0] = Model().DatabaseNow.Toolbar;
        DrawUserButtonBar(0);
    };
    InstallImportWindowHooks(h);
    // The scripts' "export" and "import" run a saved definition as the File menu's commands do.
    ExportDefinitionHooks definitions = ExportDefinitionCalls();
    definitions.RunExportDefinition = StartExportDialog;
    definitions.RunImportDefinition = StartImportDialog;
    InstallExportDefinitionHooks(definitions);
}

void InstallDialogMainWindowLinks()
{
    DialogMainWindowHooks h = DialogMainWindowCalls();
    // The return type is spelled out because the two branches would otherwise make a MainForm
    // pointer, not the base window's. Dialogs get null while no main window is loaded.
    h.MainWindow = []() -> ui::Window* { return MainWindowLoaded() ? &MainWindow() : nullptr; };
    h.MenuImages = []() -> const ui::ImageList* {
        return MainWindowLoaded() ? &MainWindow().MenuIm : nullptr;
    };
    // The answer is read from the menu's present state, so the dialogs follow the same rights as
    // the Add menu without working them out again.
    h.MayAddFolders = [] { return MainWindowLoaded() && MainWindow().mnuAddFolder(0).Enabled(); };
    // Both the Designer menu and its parser sub-menu must be visible; a visible sub-menu under a
    // hidden menu does not count.
    h.OffersParserDesigner = [] {
        return MainWindowLoaded() && MainWindow().mnuMod.Visible() &&
               MainWindow().mnuDesignerParsers.Visible();
    };
    h.ShowRecord = [](int32_t recordID) { return frSetRecord(recordID); };
    // The handler can report a cancel through its second argument, but this hook has no way to
    // pass it on, so the value ends here.
    h.GridRowChange = [](ui::Grid& grid) {
        bool cancel = false;
        OnGridRowChange(grid, cancel, false, false, false);
    };
    h.ShowRecordsInReportList = ShowRecordsInReportList;
    h.OpenRecordInWindow = OpenRecordInWindow;
    h.ShowPreferencesOnMainWindow = ShowPreferencesOnMainWindow;
    h.PrepareWorkMode = PrepareWorkMode;
    h.RefreshRootView = RefreshRootView;
    h.BuildNewRecordMenu = BuildNewRecordMenu;
    h.BuildQueryMenu = BuildQueryMenu;
    InstallDialogMainWindowHooks(h);
}

}  // namespace

void InstallMainWindowCalls()
{
    // The pattern for the tables below: copy, set, install. Building a fresh table instead of
    // copying would clear the hooks that other installers have set.
    EngineHooks engine = EngineCalls();
    engine.CollectExpandedRoots = CollectExpandedRoots;
    InstallEngineHooks(engine);

    OpenHooks open = OpenCalls();
    open.SetCaption = SetMainWindowCaption;
    InstallOpenHooks(open);
    // This table is changed in place through the reference, so it has no install step; the
    // attachment and font hooks below work the same way.
    ScriptWalk().ShowConversionText = ShowConversionOnMainWindow;

    ActionHooks actions = ActionCalls();
    actions.GridRecordIds = GridRecordIdsOfSource;
    InstallActionHooks(actions);

    DataHooks data = DataCalls();
    data.ClipboardText = ClipboardText;
    data.SetClipboardText = SetClipboardText;
    data.FormHostIsMain = LastFormOnMainWindow;
    data.MessageWindowHandle = MainWindowHandle;
    InstallDataHooks(data);

    RecordOpHooks ops = RecordOpCalls();
    ops.SetLampState = SetLampState;
    InstallRecordOpHooks(ops);
    // fromLocalFile builds a proper file URL from the path, so blanks and characters such as # in
    // a file name are not read as URL syntax. The result tells whether the desktop took the
    // request, not whether the file was shown.
    AttachmentCalls().OpenWithDesktop = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    FormulaHooks formulas = FormulaCalls();
    formulas.ErrorIndicator = ShowCalcErrorIndicator;
    InstallFormulaHooks(formulas);

    InstallRelatedListGridCalls();
    InstallCommandCalls();
    InstallArmWindowCalls();
    InstallViewArmCalls();
    PrintArmHooks print = PrintArmCalls();
    print.PrintShownView = PrintAuto;
    InstallPrintArmHooks(print);
    InstallSessionWindowCalls();
    InstallMainRecordShowHooks();
    InstallQueryResultHooks();
    InstallRecordOpWindows();
    InstallRecordDropWindows();
    InstallImageMenu();
    InstallMainWindowViewHooks();
    InstallMainMenuViews();
    // A function is handed over, not the address of the picture box, so the window need not exist
    // yet at this point. The image list on the next line is passed in the same way.
    SetPictureBufferBox([]() -> ui::PictureBox* { return &MainWindow().RealBufferPic; });
    SetLookImages([]() -> ui::ImageList* { return &MainWindow().MenuIm; });
    SetRecordListFacts(MainRecordListFacts);
    InstallDialogMainWindowLinks();
    InstallWizardMainWindowCalls();
    InstallImportWindowCalls();
    InstallProgressPanel();
    MainWindowFonts().ApplyMainWindowFonts = ApplyMainWindowFonts;
    // The listeners are subscribed to, not stored as a single hook, so this function belongs in a
    // start-up sequence that runs once.
    NetworkRoleListeners().Subscribe(ApplyNetworkRole);
    DatabaseStateResetListeners().Subscribe(ForgetRootChartState);
    // The main window's timer shows the reconnect page at its next tick.
    NetHooks net = NetCalls();
    net.OfferReconnect = [] { MainTimers().ConnectionState = 2; };
    // The forms are unloaded in either case. With a ClosingDepth of 1 only the empty workspace is
    // left out here; with 0 and a loaded window both steps run, the workspace first.
    net.ClearWindowsAfterLinkLost = [] {
        // A close under way shows the empty workspace itself when it is done.
        if (DatabaseClose().ClosingDepth == 0 && MainWindowLoaded())
            PrepareNoDatabaseMode();
        UnloadAllForms();
    };
    InstallNetHooks(net);
}

void InstallMainWindowProgramHooks()
{
    // The same copy, set and install steps as above; the caption target at the end is assigned
    // directly.
    MainWindowHooks main = MainWindowCalls();
    main.ApplyRightsToMenus = ApplyRightsWhenLoaded;
    main.ApplyUserRights = ApplyUserRightsWhenLoaded;
    main.LoadIconToList = LoadMenuIcon;
    // The wizards' welcome page goes by itself once a database is open; the start page is hidden.
    main.HideWelcomePage = HideWelcomeForm;
    InstallMainWindowHooks(main);
    InstallNotificationSink(ShowNotification);
    MainCaptionTarget() = SetMainWindowCaption;
}

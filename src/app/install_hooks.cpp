#include "app/install_hooks.h"

#include "session/database_session.h"
#include "app/arm_window_install.h"
#include "app/view_arm_install.h"
#include "app/command_hooks.h"

#include "app/program_start.h"

#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "actions/windows/script_debug_view.h"
#include "actions/record_change.h"
#include "common/message_hook.h"
#include "common/param_string.h"
#include "common/windows/control_look.h"
#include "common/windows/list_fillers.h"
#include "common/windows/picture_files.h"
#include "common/windows/window_helpers.h"
#include "data/attachments.h"
#include "data/data_hooks.h"
#include "data/data_install.h"
#include "data/element_prep.h"
#include "data/formula_host.h"
#include "data/query_runner.h"
#include "data/record_op_hooks.h"
#include "dialogs/spell_dialog.h"
#include "dialogs/pickers.h"
#include "dialogs/progress_line.h"
#include "dialogs/wizard_launcher.h"
#include "engine/database_close.h"
#include "engine/database_load.h"
#include "engine/database_open.h"
#include "engine/engine_hooks.h"
#include "engine/model_types.h"
#include "engine/report_model.h"
#include "engine/users_login.h"
#include "engine/engine_install.h"
#include "mainwin/session_windows.h"
#include "engine/view_state.h"
#include "engine/windows/login_form.h"
#include "exchange/database_import.h"
#include "formula/formula_services.h"
#include "formula/windows/formula_launchers.h"
#include "exchange/output_template.h"
#include "exchange/script_scan.h"
#include "platform/ui/ui_core.h"
#include "reports/windows/printer_setup.h"
#include "startup/windows/intro_form.h"
#include "grids/record_grid_rows.h"
#include "grids/table_style_apply.h"
#include "grids/table_styles.h"
#include "records/element_events.h"
#include "records/record_window_pool.h"
#include "mainwin/image_menu.h"
#include "mainwin/main_life.h"
#include "mainwin/main_menus.h"
#include "mainwin/main_form.h"
#include "mainwin/main_window.h"
#include "mainwin/main_window_hooks.h"
#include "mainwin/pane_element_events.h"
#include "mainwin/progress_panel.h"
#include "mainwin/record_bar.h"
#include "mainwin/query_results.h"
#include "mainwin/record_op_windows.h"
#include "mainwin/record_drops.h"
#include "net/net_install.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "render/field_events.h"
#include "render/form_host.h"
#include "render/grid_cell_edit.h"
#include "render/record_access.h"
#include "render/record_confirm.h"
#include "render/record_show.h"
#include "render/root_view.h"
#include "render/tab_order.h"
#include "render/main_caption.h"
#include "render/record_access.h"
#include "render/record_views.h"
#include "render/render_hooks.h"
#include "render/render_install.h"
#include "dialogs/main_window_links.h"
#include "mainwin/record_lists.h"
#include "render/record_show.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/windows/file_dialogs.h"
#include "startup/windows/font_windows.h"
#include "startup/windows/message_boxes.h"

#include <QClipboard>
#include <QGuiApplication>

#include <QDesktopServices>
#include <QUrl>

namespace {

void InstallStartupCalls()
{
    StartupHooks h = StartupCalls();
    h.ShowProgress = [](const QString& value, const QString& text, bool flag) {
        ShowProgress(value, text, flag);
    };
    h.ShowWizard = ShowWizard;
    h.AskOpenFile = AskOpenFile;
    h.AskSaveFile = AskSaveFile;
    h.InputText = InputText;
    InstallStartupHooks(h);

    MessageCalls().ShowMessage = [](const QString& text, int style) { return ShowMessage(text, style); };
    InstallMessageBoxHooks(SystemMessageBoxes());
    InstallSystemFontChoosers();
}

void InstallEngineCalls()
{
    EngineHooks h = EngineCalls();
    h.frSetRoot = frSetRoot;
    h.GetRecordTitleByID = GetRecordTitleByID;
    h.CollectExpandedRoots = CollectExpandedRoots;
    h.BeginRecordsChange = BeginRecordsChange;
    h.ForEachScript = [](const QString& operation) { ForEachScript(operation); };
    h.InitTableStyle = InitTableStyle;
    h.SetTableColumnPars = SetTableColumnPars;
    InstallEngineHooks(h);
    ReportPrinterHooks printer;
    printer.PrinterToPars = PrinterToPars;
    InstallReportPrinterHooks(printer);

    CloseHooks close = CloseCalls();
    close.ConfirmCurrentRecord = ConfirmCurrentRecord;
    InstallCloseHooks(close);

    // Conversions show their progress in the main window's title and on the splash window,
    // once the program has its main window.
    OpenHooks open = OpenCalls();
    open.SetCaption = [](const QString& caption) {
        if (MainWindowLoaded())
            MainWindow().SetCaption(caption);
    };
    ScriptWalk().ShowConversionText = [](const QString& text) {
        if (!MainWindowLoaded())
            return;
        MainWindow().SetCaption(text);
        if (IntroWindowLoaded()) {
            IntroWindow().LoadingLab.SetCaption(text);
            IntroWindow().LoadingLab.SetVisible(true);
        }
        ui::DoEvents();
    };
    InstallOpenHooks(open);

    InstallLoginWindow(ShowLoginWindow);
}

void InstallActionCalls()
{
    ActionHooks h = ActionCalls();
    h.ClipboardText = [] { return qGuiApp ? QGuiApplication::clipboard()->text() : QString(); };
    h.SetClipboardText = [](const QString& text) {
        if (qGuiApp)
            QGuiApplication::clipboard()->setText(text);
    };
    h.ApplyCurrentRecordAccess = [] {
        if (FormHost* host = MainFormHost())
            ApplyRecordAccess(Model().RecordNow, *host);
    };
    h.WaitDebugCommand = WaitDebugCommand;
    h.GridRecordIds = GridRecordIdsOfSource;
    h.FormHostIsMain = LastFormOnMainWindow;
    h.MessageWindowHandle = MainWindowHandle;
    InstallActionHooks(h);
}

void InstallDataCalls()
{
    DataHooks h = DataCalls();
    h.GetSystemValue = [](const ActionContext* context, const QString& name) {
        return GetSystemValue(context, name);
    };
    h.ResolveFolderId = ResolveFolderId;
    h.EditRule = EditRule;
    h.FindResultText = FindResultText;
    InstallDataHooks(h);
    RecordOpHooks ops = RecordOpCalls();
    ops.CheckRecordBeforeSave = [](RecordData& record) {
        return CheckRecordBeforeSave(MainFormHost(), record);
    };
    ops.FieldOnChange = [](RecordData& record, int32_t fieldID) {
        if (FormHost* host = MainFormHost())
            FieldOnChange(*host, record, fieldID, QString());
    };
    ops.RunAction = [](const QString& script, RecordData* record, QString& context) {
        FormHost* host = MainFormHost();
        RunAction(script, record, host && host->HostWindow() ? host->HostWindow()->Widget() : nullptr,
                  context);
    };
    ops.ConfirmCurrentRecord = [] { return ConfirmCurrentRecord(false); };
    ops.ShowRecord = [](int32_t recordID) { frSetRecord(recordID); };
    ops.FocusNewRecord = [] {
        FocusFirstElement();
        if (FormHost* host = MainFormHost())
            ApplyRecordAccess(Model().RecordNow, *host);
    };
    ops.SetLampState = SetLampState;
    InstallRecordOpHooks(ops);
    QueryRunHooks queries = QueryRunCalls();
    queries.RunAction = [](const QString& action, RecordData& record, ActionContext& context) {
        FormHost* host = MainFormHost();
        RunAction(action, record, host && host->HostWindow() ? host->HostWindow()->Widget() : nullptr,
                  context, false, false);
    };
    queries.SetVariable = [](ActionContext& context, const QString& name, const QString& value) {
        SetVariable(context, name, value);
    };
    queries.WithNewContext = [](const std::function<void(ActionContext&)>& body) {
        ActionContext context;
        body(context);
    };
    InstallQueryRunHooks(queries);
    AttachmentCalls().OpenWithDesktop = [](const QString& path) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    // A query folder shows its query's results in the folder view.
    RootViewCalls().RunQuery = [](int32_t queryID, ActionContext& context) {
        RunQuery(queryID, Model().RecordNow, context, true);
    };
    // Leaving a record commits what its text boxes still hold.
    RecordConfirmCalls().CommitPendingText = FinishTextElementEdit;
    RecordConfirmCalls().MultiTextSpellCheck = [](FormHost& host, RecordData& record, int16_t,
                                                  int16_t index) { MultiTextFinish(host, record, index); };
    GridCellEditCalls().FieldOnChange = [](FormHost* host, RecordData& record, int32_t fieldID, bool) {
        if (host)
            FieldOnChange(*host, record, fieldID, QString());
    };
    InstallFormulaHost();
    FormulaServices host = Services();
    host.SystemValue = [](const ActionContext* context, const QString& name, bool byKey, bool asNumber) {
        return GetSystemValue(context, name, byKey, asNumber);
    };
    host.ErrorIndicator = ShowCalcErrorIndicator;
    InstallFormulaServices(host);
    // After the host: the templates fill the formula language's number layouts too.
    InstallTemplateHooks();
}

void InstallDialogMainWindowLinks()
{
    DialogMainWindowHooks h;
    h.MainWindow = []() -> ui::Window* { return MainWindowLoaded() ? &MainWindow() : nullptr; };
    h.MenuImages = []() -> const ui::ImageList* {
        return MainWindowLoaded() ? &MainWindow().MenuIm : nullptr;
    };
    h.MayAddFolders = [] { return MainWindowLoaded() && MainWindow().mnuAddFolder(0).Enabled(); };
    h.ShowRecord = [](int32_t recordID) { return frSetRecord(recordID); };
    h.ShowRecordsInReportList = ShowRecordsInReportList;
    h.OpenRecordInWindow = OpenRecordInWindow;
    InstallDialogMainWindowHooks(h);
}

}  // namespace

void InstallRenderCalls()
{
    // A multi-record list's element parameters are its table style.
    RenderCalls().ApplyTableStyle = [](FormHost&, ui::Control& grid, const QString& elementParams) {
        if (auto* surface = dynamic_cast<ui::GridSurface*>(&grid))
            tsSet(*surface, elementParams);
    };
}

void InstallAllHooks()
{
    InstallStartupCalls();
    InstallEngineServices();
    InstallEngineCalls();
    InstallDataServices();
    InstallRenderServices();
    InstallRenderCalls();
    InstallRelatedListGridCalls();
    InstallDataCalls();
    InstallCommandCalls();
    InstallActionCalls();
    InstallArmWindowCalls();
    InstallViewArmCalls();
    InstallNetServices();
    InstallSessionServices();
    InstallSessionWindowCalls();
    InstallRecordShowHooks();
    InstallMainRecordShowHooks();
    InstallQueryResultHooks();
    InstallRecordOpWindows();
    InstallRecordDropWindows();
    InstallRecordRefreshViews();
    InstallRecordWindowLaunchers();
    InstallImageMenu();
    InstallMainWindowViewHooks();
    InstallMainMenuViews();
    InstallFormulaLaunchers();
    SetPictureBufferBox([]() -> ui::PictureBox* { return &MainWindow().RealBufferPic; });
    SetLookImages([]() -> ui::ImageList* { return &MainWindow().MenuIm; });
    SetRecordListFacts([] {
        MainForm& w = MainWindow();
        RecordListFacts f;
        f.MainGridKnown = true;
        f.SelectedGridRows = CountSelectedGridRows(w.MainGrid);
        f.ReportListRows = w.ReportList.RowCount();
        f.ReportListVisible = w.ReportList.Visible();
        f.MReportListRows = w.MReportList.RowCount();
        f.MReportListVisible = w.MReportList.Visible();
        // The first report list holds the last query's results when it has any.
        f.LastResultsList = f.ReportListRows > 0 ? 6 : f.MReportListRows > 0 ? 7 : 0;
        return f;
    });
    InstallDialogMainWindowLinks();
    InstallSpellHooks();
    InstallProgressPanel();
    MainWindowFonts().ApplyMainWindowFonts = ApplyMainWindowFonts;
}

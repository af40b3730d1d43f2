#include "windows/mainwin/view_arm_install.h"

#include "windows/exchange/im_form.h"

#include "actions/view_arm_hooks.h"
#include "actions/message_actions.h"
#include "actions/script_state.h"
#include "actions/param_prompts.h"
#include "windows/dialogs/choosers/input_dialog.h"
#include "startup/dialog_results.h"
#include "startup/startup_hooks.h"
#include "common/param_string.h"
#include "windows/common/window_helpers.h"
#include "windows/dialogs/dialog_launchers.h"
#include "windows/dialogs/progress_line.h"
#include "windows/reports/area_form.h"
#include "windows/reports/report_form.h"
#include "engine/database/database_close.h"
#include "exchange/database_import.h"
#include "exchange/import_sources.h"
#include "net/sharing.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_life.h"
#include "windows/mainwin/main_menus.h"
#include "windows/mainwin/main_timers.h"
#include "windows/mainwin/notifications.h"
#include "windows/mainwin/small_panels.h"
#include "platform/ui/window.h"
#include "windows/records/record_form.h"
#include "windows/scripts/script_launchers.h"
#include "windows/records/record_window_pool.h"
#include "windows/render/form_sheets.h"
#include "windows/render/record_show.h"
#include "windows/render/root_paint.h"
#include "windows/render/root_view.h"
#include "session/product_commands.h"
#include "startup/globals.h"

#include <QTimer>

namespace {

bool IsMain(QWidget* host)
{
    return host && MainWindowLoaded() && MainWindow().Widget() == host;
}

RecordForm* RecordWindowOf(QWidget* host)
{
    if (!host)
        return nullptr;
    for (ui::Window* w : ui::Forms())
        if (w && w->Widget() == host)
            return dynamic_cast<RecordForm*>(w);
    return nullptr;
}

FormHost* FormHostOf(QWidget* host)
{
    if (IsMain(host))
        return &MainWindow().Pane;
    RecordForm* w = RecordWindowOf(host);
    return w ? &w->Host : nullptr;
}

// A command that opens another database waits for the chain that asked for it to end, and for
// a close that asks its question (a close timer may have asked for it): opened inside that
// close, it would close the database once more and ask again.
void RunEngineCommandAfterActions(const QString& command)
{
    const auto busy = [] { return ActionRun().ActionRunning || DatabaseClose().ClosingDepth > 0; };
    QTimer::singleShot(busy() ? 50 : 0, [command, busy] {
        if (busy())
            RunEngineCommandAfterActions(command);
        else
            RunEngineCommand(command, QStringLiteral("1"));
    });
}

// Asked for by a close timer while the database closes, the window's own closing sequence would
// run that close again inside it, and its timers with it: the window goes once the close, and
// the open it may be part of (its progress line), have ended. Bound to the window: a window
// gone meanwhile takes the request with it.
void CloseMainWindowWhenClosed()
{
    if (!MainWindowLoaded() || Globals().ProgramEnded)
        return;
    if (DatabaseClose().ClosingDepth > 0 || ProgressLine().ProgressState)
        QTimer::singleShot(50, MainWindow().Widget(), CloseMainWindowWhenClosed);
    else
        MainWindow().Unload(ui::vbFormCode);
}

void CloseMainWindowForExit()
{
    if (DatabaseClose().ClosingDepth > 0)
        CloseMainWindowWhenClosed();
    else if (MainWindowLoaded())
        MainWindow().Unload(ui::vbFormCode);
}

}  // namespace

void InstallViewArmCalls()
{
    ViewArmHooks h = ViewArmCalls();
    h.CloseMainWindow = CloseMainWindowForExit;
    h.QueueDatabaseOpen = [](const QString& path, const QString& user, const QString& password) {
        MainTimersState& s = MainTimers();
        s.OpenUser = user;
        s.OpenPassword = password;
        s.PendingOpenPath = path;
    };
    // Pooled windows not on screen are dropped, so the next request prepares them anew.
    h.MarkRecordWindowsRebuild = [] {
        for (RecordForm*& w : RecordWindowPool().RecordWindowPool)
            if (w && !w->Visible()) {
                if (w->IsLoaded())
                    w->Unload();
                delete w;
                w = nullptr;
            }
    };
    h.NavRecords = [](QWidget* host, int16_t direction) {
        if (IsMain(host)) {
            frNavRecords(direction);
            return true;
        }
        RecordForm* w = RecordWindowOf(host);
        if (!w)
            return false;
        w->frNavRecords(direction);
        return true;
    };
    h.KeepClientFolderStyle = [](int32_t rootID, int32_t styleID) {
        SetPar(NetSession().ClientViewStyles, QStringLiteral("root_vs") + QString::number(rootID),
               QString::number(styleID));
    };
    h.SetReportView = [](bool shown, bool noRedraw) { SetReportView(shown, noRedraw); };
    h.ClearQueryResults = [] {
        if (MainWindowLoaded())
            MainWindow().ReportList.RemoveAllRows();
    };
    h.UpdateViewMenu = [] {
        if (MainWindowLoaded())
            MainWindow().SetViewMenu();
    };
    h.RefreshRootView = [](bool noRedraw) { RefreshRootView(noRedraw); };
    h.SetTopMost = [](bool forceOff, bool forceOn) {
        if (MainWindowLoaded())
            SetTopMost(MainWindow().Widget(), forceOff, forceOn);
    };
    h.HostFormPart = [](QWidget* host, int16_t& formIndex, int16_t& part) {
        FormHost* f = FormHostOf(host);
        if (!f)
            return false;
        formIndex = f->FormFormI;
        part = f->FormFormPart;
        return true;
    };
    h.SetFormPart = [](QWidget* host, RecordData& record, int16_t part) {
        if (FormHost* f = FormHostOf(host))
            SetFormPart(*f, record, part, false);
    };
    h.IsMainWindow = IsMain;
    h.RecordHistory = [] {
        RecordShowState& s = RecordShow();
        return RecordHistoryRef{s.RecordHistory.data(), static_cast<int16_t>(s.RecordHistory.size()),
                                &s.RecordHistoryPos};
    };
    h.ShowMainRecord = [](int32_t recordID) { frSetRecord(recordID, false, false, false); };
    h.ChooseParseTemplate = ChooseParseTemplate;
    h.RunImportSource = RunImportSource;
    h.ShowNewReportDialog = [] { ShowReportDialog(0, false, QString(), -1); };
    h.OpenReportStyleDesigner = [] { OpenReportStyleDesigner(-1); };
    h.OpenButtonBarEditor = [] { EditToolbar(0, 0); };
    h.OpenTextOutputEditor = [] { ShowTextOutput(-1, -1, -1); };
    h.ReviewPause = ReviewPause;
    h.QueueEngineCommand = RunEngineCommandAfterActions;
    InstallViewArmHooks(h);

    // The prompts of parameter values whose choosers exist; the others say they are not there.
    ParamPromptHooks prompts = ParamPrompts();
    prompts.InputText = [](const QString& prompt, const QString& value, const QString& filter, bool& ok) {
        const QString text = InputText(prompt, value, false, filter, false, QStringLiteral("text"));
        ok = DialogResults().DialogResult != QLatin1String("1");
        return text;
    };
    prompts.AskSaveFile = [](const QString& filter, const QString& start) {
        return StartupCalls().AskSaveFile(filter, QString(), start, false);
    };
    prompts.ChooseQuery = [](int32_t current) {
        return ChooseQuery(current, QString(), QStringLiteral("edit"));
    };
    prompts.ChooseStarListItem = [](const QString& list, const QString& value) {
        return ChooseStarListItem(list, value);
    };
    prompts.ChooseDataFormat = [](int16_t group, int16_t current, QString& text) {
        const int16_t chosen = ChooseDataFormat(group, current);
        const QStringList entries = DataFormatGroup(group);
        text = chosen >= 0 && chosen < entries.size() ? entries[chosen] : QString();
        return chosen;
    };
    prompts.ChooseReportStyle = [](int32_t current) { return ChooseReportStyle(current); };
    prompts.SelectScript = [](int32_t current) { return SelectScript(current, QString()); };
    prompts.ChooseImportDefinition = [](bool importDefinitions, int32_t current) {
        return ChooseImportDefinition(importDefinitions, current);
    };
    InstallParamPromptHooks(prompts);

    CloseHooks close = CloseCalls();
    close.CloseSoundDevice = [] {
        SoundDevice().Stop();
        SoundDevice().Close();
    };
    close.ForgetDatabaseNotices = ForgetDatabaseNotices;
    close.DropQueuedOpen = [] {
        MainTimersState& s = MainTimers();
        s.PendingOpenPath.clear();
        s.OpenUser.clear();
        s.OpenPassword.clear();
    };
    InstallCloseHooks(close);
}

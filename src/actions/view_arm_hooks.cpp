/*
 * Holds the callbacks through which action code reaches the windows without including their
 * headers. Each entry starts with a default that reports a missing hook and, where a value is
 * expected, gives back a neutral one, so a call made before installation still has a target.
 * ViewArmCalls gives access to the callbacks, InstallViewArmHooks passes a whole set to the table,
 * and ResetViewArmHooks, registered under kResetActions, resets it. All three go through the
 * single static table in Hooks.
 */
#include "actions/view_arm_hooks.h"

#include "common/hook_table.h"
#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

// Calling an empty std::function throws std::bad_function_call, so a new member of ViewArmHooks
// needs a default here as well as a line in the list in Hooks. The reported text is often not the
// member's name: OpenButtonBarEditor reports "EditToolbar".
ViewArmHooks DefaultViewArmHooks()
{
    ViewArmHooks h;
    h.CloseMainWindow = [] { ReportMissingHook("Unload MainForm"); };
    h.QueueDatabaseOpen = [](const QString&, const QString&, const QString&) {
        ReportMissingHook("pending database open");
    };
    h.MarkRecordWindowsRebuild = [] { ReportMissingHook("record window rebuild"); };
    h.NavRecords = [](QWidget*, int16_t) {
        ReportMissingHook("frNavRecords");
        return false;
    };
    h.KeepClientFolderStyle = [](int32_t, int32_t) { ReportMissingHook("ClientViewSettings"); };
    h.SetReportView = [](bool, bool) { ReportMissingHook("SetReportView"); };
    h.ClearQueryResults = [] { ReportMissingHook("ReportList"); };
    h.UpdateViewMenu = [] { ReportMissingHook("SetViewMenu"); };
    h.RefreshRootView = [](bool) { ReportMissingHook("RefreshRootView"); };
    h.SetTopMost = [](bool, bool) { ReportMissingHook("SetTopMost"); };
    // Both output references stay untouched, so a caller may read them only after a true result.
    h.HostFormPart = [](QWidget*, int16_t&, int16_t&) {
        ReportMissingHook("FormFormPart");
        return false;
    };
    h.SetFormPart = [](QWidget*, RecordData&, int16_t) { ReportMissingHook("SetFormPart"); };
    h.IsMainWindow = [](QWidget*) {
        ReportMissingHook("MainForm");
        return false;
    };
    // The value-initialised answer has null Slots and Position and Size 0; callers must check for
    // that before they dereference either pointer.
    h.RecordHistory = [] {
        ReportMissingHook("RecordHistory");
        return RecordHistoryRef{};
    };
    h.ShowMainRecord = [](int32_t) { ReportMissingHook("frSetRecord"); };
    // Answers 0 even when a current ID is passed: with currentID 7 the result is 0, not 7. The
    // braces make the lambda return exactly int32_t.
    h.ChooseParseTemplate = [](int32_t, int32_t, const QString&) {
        ReportMissingHook("ChooseParseTemplate");
        return int32_t{0};
    };
    h.RunImportSource = [](ActionContext&, RecordData&, QString&) {
        ReportMissingHook("RunImportSource");
        return false;
    };
    h.ShowNewReportDialog = [] { ReportMissingHook("ShowReportDialog"); };
    h.OpenReportStyleDesigner = [] { ReportMissingHook("OpenReportStyleDesigner"); };
    h.OpenButtonBarEditor = [] { ReportMissingHook("EditToolbar"); };
    h.OpenTextOutputEditor = [] { ReportMissingHook("ShowTextOutput"); };
    // Returns at once with the empty text that stands for a pause ended unanswered, so a caller
    // sees neither "0" nor "1".
    h.ReviewPause = [](const QString&) {
        ReportMissingHook("ReviewPause");
        return QString();
    };
    h.QueueEngineCommand = [](const QString&) { ReportMissingHook("RunEngineCommand"); };
    return h;
}

// The local static is built on the first call, so the defaults are in place even if another file's
// static initialisation asks for the table first.
HookTable<ViewArmHooks>& Hooks()
{
    static HookTable<ViewArmHooks> table("ViewArmHooks", DefaultViewArmHooks(),
                                         {ZYM_HOOK(ViewArmHooks, CloseMainWindow),
                                          ZYM_HOOK(ViewArmHooks, QueueDatabaseOpen),
                                          ZYM_HOOK(ViewArmHooks, MarkRecordWindowsRebuild),
                                          ZYM_HOOK(ViewArmHooks, NavRecords),
                                          ZYM_HOOK(ViewArmHooks, KeepClientFolderStyle),
                                          ZYM_HOOK(ViewArmHooks, SetReportView),
                                          ZYM_HOOK(ViewArmHooks, ClearQueryResults),
                                          ZYM_HOOK(ViewArmHooks, UpdateViewMenu),
                                          ZYM_HOOK(ViewArmHooks, RefreshRootView),
                                          ZYM_HOOK(ViewArmHooks, SetTopMost),
                                          ZYM_HOOK(ViewArmHooks, HostFormPart),
                                          ZYM_HOOK(ViewArmHooks, SetFormPart),
                                          ZYM_HOOK(ViewArmHooks, IsMainWindow),
                                          ZYM_HOOK(ViewArmHooks, RecordHistory),
                                          ZYM_HOOK(ViewArmHooks, ShowMainRecord),
                                          ZYM_HOOK(ViewArmHooks, ChooseParseTemplate),
                                          ZYM_HOOK(ViewArmHooks, RunImportSource),
                                          ZYM_HOOK(ViewArmHooks, ShowNewReportDialog),
                                          ZYM_HOOK(ViewArmHooks, OpenReportStyleDesigner),
                                          ZYM_HOOK(ViewArmHooks, OpenButtonBarEditor),
                                          ZYM_HOOK(ViewArmHooks, OpenTextOutputEditor),
                                          ZYM_HOOK(ViewArmHooks, ReviewPause),
                                          ZYM_HOOK(ViewArmHooks, QueueEngineCommand)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Hooks)

}  // namespace

// The reference is not const, so a caller can assign a single entry and leave the others as they
// are.
ViewArmHooks& ViewArmCalls()
{
    return Hooks().Calls();
}

void InstallViewArmHooks(const ViewArmHooks& calls)
{
    Hooks().Install(calls);
}

void ResetViewArmHooks()
{
    Hooks().Reset();
}

ZYM_REGISTER_RESET(kResetActions, ResetViewArmHooks)

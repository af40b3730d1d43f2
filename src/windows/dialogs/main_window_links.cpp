/*
 * Holds the calls through which the dialogs reach the main window without depending on its code.
 * DialogMainWindowCalls hands out the current set, and InstallDialogMainWindowHooks puts the main
 * window's own functions in. Until then the entries from Defaults answer: questions get null or
 * false, and actions report the name of the missing hook.
 */
#include "windows/dialogs/main_window_links.h"
#include "common/hook_table.h"

#include "startup/startup_hooks.h"

namespace {

DialogMainWindowHooks Defaults()
{
    DialogMainWindowHooks h;
    // No report here: without a main window, null is a fair answer to this question, and so is
    // false to the ones about folders and the parser designer.
    h.MainWindow = []() -> ui::Window* { return nullptr; };
    h.MenuImages = []() -> const ui::ImageList* { return nullptr; };
    h.MayAddFolders = [] { return false; };
    // An action that also returns a result, so it both reports and answers false.
    h.ShowRecord = [](int32_t) {
        ReportMissingHook("frSetRecord");
        return false;
    };
    h.GridRowChange = [](ui::Grid&) { ReportMissingHook("OnGridRowChange"); };
    h.ShowRecordsInReportList = [](const std::vector<int32_t>&, const QString&, const QString&) {
        ReportMissingHook("ShowRecordsInReportList");
    };
    h.OpenRecordInWindow = [](int32_t) { ReportMissingHook("OpenRecordInWindow"); };
    h.ShowPreferencesOnMainWindow = [] { ReportMissingHook("ShowPreferencesOnMainWindow"); };
    h.LayOutFormDesigner = [] { ReportMissingHook("LayOutFormDesigner"); };
    h.PrepareWorkMode = [](bool) { ReportMissingHook("PrepareWorkMode"); };
    h.RefreshRootView = [](bool) { ReportMissingHook("RefreshRootView"); };
    h.BuildNewRecordMenu = [] { ReportMissingHook("BuildNewRecordMenu"); };
    h.BuildQueryMenu = [] { ReportMissingHook("BuildQueryMenu"); };
    h.OffersParserDesigner = [] { return false; };
    return h;
}

// The table is a local static, built at the first call, so it is ready even for code that runs
// during static initialization. A new hook needs an entry in this list besides its default above.
HookTable<DialogMainWindowHooks>& Table()
{
    static HookTable<DialogMainWindowHooks> table(
        "DialogMainWindowHooks", Defaults(),
        {ZYM_HOOK(DialogMainWindowHooks, MainWindow), ZYM_HOOK(DialogMainWindowHooks, MenuImages),
         ZYM_HOOK(DialogMainWindowHooks, MayAddFolders), ZYM_HOOK(DialogMainWindowHooks, ShowRecord),
         ZYM_HOOK(DialogMainWindowHooks, GridRowChange),
         ZYM_HOOK(DialogMainWindowHooks, ShowRecordsInReportList),
         ZYM_HOOK(DialogMainWindowHooks, OpenRecordInWindow),
         ZYM_HOOK(DialogMainWindowHooks, ShowPreferencesOnMainWindow),
         ZYM_HOOK(DialogMainWindowHooks, LayOutFormDesigner),
         ZYM_HOOK(DialogMainWindowHooks, PrepareWorkMode), ZYM_HOOK(DialogMainWindowHooks, RefreshRootView),
         ZYM_HOOK(DialogMainWindowHooks, BuildNewRecordMenu), ZYM_HOOK(DialogMainWindowHooks, BuildQueryMenu),
         ZYM_HOOK(DialogMainWindowHooks, OffersParserDesigner)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

}  // namespace

DialogMainWindowHooks& DialogMainWindowCalls()
{
    return Table().Calls();
}

void InstallDialogMainWindowHooks(const DialogMainWindowHooks& calls)
{
    Table().Install(calls);
}

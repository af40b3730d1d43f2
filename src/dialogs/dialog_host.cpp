#include "dialogs/dialog_host.h"

#include "platform/vb/module_reset.h"
#include "startup/startup_hooks.h"

namespace {

DialogHostHooks Defaults()
{
    DialogHostHooks h;
    h.MainIcons = []() -> const ui::ImageList* { return nullptr; };
    h.MainOwner = []() -> ui::Window* { return nullptr; };
    h.MayAddFolders = [] { return false; };
    h.ShowRecord = [](int32_t) { ReportMissingHook("ShowRecord"); };
    h.OpenRecordInWindow = [](int32_t) { ReportMissingHook("OpenRecordInWindow"); };
    h.ShowRecordsInReportList = [](const std::vector<int32_t>&, const QString&, const QString&) {
        ReportMissingHook("ShowRecordsInReportList");
    };
    return h;
}

DialogHostHooks& Hooks()
{
    static DialogHostHooks hooks = Defaults();
    return hooks;
}

}  // namespace

DialogHostHooks& DialogHost()
{
    return Hooks();
}
void ResetDialogHost()
{
    // The program's installation stays for the program's life; tests set their own.
}

#include "windows/startup/startup_windows_install.h"

#include "platform/ui/ui_core.h"
#include "startup/call_trace.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "windows/startup/file_dialogs.h"
#include "windows/startup/font_windows.h"
#include "windows/startup/error_report_form.h"
#include "windows/startup/message_boxes.h"

#include <cstdlib>

namespace {

// "Close" in the error window: the state after the error is not to be trusted, so nothing is
// saved on the way out.
void EndAfterError()
{
    EndProgramAtOnce(1, [](int code) { std::_Exit(code); });
}

}  // namespace

void InstallStartupWindows()
{
    StartupHooks h = StartupCalls();
    h.AskOpenFile = AskOpenFile;
    h.AskSaveFile = AskSaveFile;
    InstallStartupHooks(h);
    InstallMessageBoxHooks(SystemMessageBoxes());
    InstallSystemFontChoosers();
}

void InstallErrorWindow()
{
    ui::SetErrorHook(HandleHandlerError);
    ErrorReportHooks errors = ErrorReportCalls();
    errors.ShowErrorWindow = ShowErrorWindow;
    errors.EndNow = EndAfterError;
    InstallErrorReportHooks(errors);
}

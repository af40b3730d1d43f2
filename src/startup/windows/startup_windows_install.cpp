/*
 * Hands the layers below their file dialogs, message boxes and font choosers.
 */
#include "startup/windows/startup_windows_install.h"

#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/windows/file_dialogs.h"
#include "startup/windows/font_windows.h"
#include "startup/windows/message_boxes.h"

void InstallStartupWindows()
{
    // Starting from StartupCalls passes its other hooks on unchanged.
    StartupHooks h = StartupCalls();
    h.AskOpenFile = AskOpenFile;
    h.AskSaveFile = AskSaveFile;
    InstallStartupHooks(h);
    InstallMessageBoxHooks(SystemMessageBoxes());
    InstallSystemFontChoosers();
}

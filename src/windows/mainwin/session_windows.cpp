/*
 * Connects the session's hooks to the main window's functions, so that session code can drive the
 * windows through them.
 */
#include "windows/mainwin/session_windows.h"

#include "windows/common/window_helpers.h"
#include "windows/mainwin/main_form.h"
#include "windows/mainwin/main_window.h"
#include "windows/render/main_caption.h"
#include "session/database_session.h"

void InstallSessionWindowCalls()
{
    // Starts from the hooks already installed, so those not assigned here keep their values.
    SessionHooks h = SessionCalls();
    h.PrepareWorkMode = PrepareWorkMode;
    h.ShowFolderTreePage = ShowFolderTreePage;
    h.HookCopyDataWindow = HookCopyDataWindow;
    h.UnhookCopyDataWindow = UnhookCopyDataWindow;
    h.ClearMainRecordGrid = ClearMainRecordGrid;
    h.ShowNoDatabase = [] {
        if (MainWindowLoaded())
            PrepareNoDatabaseMode();
    };
    InstallSessionHooks(h);
}

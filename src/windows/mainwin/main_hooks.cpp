/*
 * Sends wheel turns over the record pane to its vertical scroll bar, and hooks the two web views
 * as they gain focus.
 */
#include "windows/mainwin/main_hooks.h"
#include "startup/event_report.h"

#include "windows/common/message_hooks.h"
#include "windows/mainwin/main_form.h"

void HookMainWindowMessages(MainForm& form)
{
    HookWindow(form.BackPic, [&form](int delta) {
        ScrollByWheel(form.VScroll1, delta);
        try {
            form.BackPic.SetFocus();
        } catch (...) {
            // A pane that cannot take the focus now scrolls all the same.
            ReportCaughtError(QStringLiteral("main hooks"));
        }
    });
    for (int which = 0; which < 2; ++which) {
        ui::WebView& browser = which == 0 ? form.RootWB : form.TreeWB;
        auto before = browser.GotFocus;
        // Copies the earlier handler and the index, which end with each loop pass; the browser
        // reference needs the form alive.
        browser.GotFocus = [which, &browser, before] {
            HookBrowserWindow(which, browser);
            if (before)
                before();
        };
    }
}

void UnhookMainWindowMessages(MainForm& form)
{
    UnhookWindow(form.BackPic);
    // The GotFocus wrappers stay set, so a later focus calls HookBrowserWindow again.
    RestoreBrowserWindows();
}

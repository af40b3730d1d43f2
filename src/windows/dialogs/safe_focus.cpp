#include "windows/dialogs/safe_focus.h"
#include "startup/event_report.h"

#include <QWidget>
#include "platform/vb/module_reset.h"

SafeFocusState& SafeFocus()
{
    static SafeFocusState state;
    return state;
}

void ResetSafeFocus()
{
    SafeFocus() = SafeFocusState{};
}

void SafeSetFocus(ui::Control& control)
{
    if (SafeFocus().SuppressFocus)
        return;
    // A control that is hidden, disabled or on a hidden window cannot take the focus; that is
    // no error for the caller, and it must not take the focus later when it is shown.
    const QWidget* w = control.Widget();
    if (w == nullptr || !w->isVisible() || !w->isEnabled())
        return;
    try {
        control.SetFocus();
    } catch (...) {
        ReportCaughtError(QStringLiteral("safe focus"));
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetSafeFocus)

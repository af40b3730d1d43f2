/*
 * Fills the message box hooks with the real thing: ui::MsgBox for Show and the application's beep
 * for Beep.
 */
#include "windows/startup/message_boxes.h"

#include "platform/ui/dialogs.h"

#include <QApplication>

MessageBoxHooks SystemMessageBoxes()
{
    MessageBoxHooks h;
    h.Show = [](const QString& text, int32_t style, const QString& caption) {
        return static_cast<int32_t>(ui::MsgBox(text, style, caption));
    };
    h.Beep = [] { QApplication::beep(); };
    return h;
}

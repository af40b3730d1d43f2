/*
 * Writes the text first and then asks for the focus, so a box that cannot take the focus still
 * gets the text.
 */
#include "windows/dialogs/text_at_cursor.h"

#include "windows/dialogs/safe_focus.h"

void InsertTextAtCursor(ui::TextBox& box, const QString& text)
{
    box.SetSelText(text);
    SafeSetFocus(box);
}

#pragma once
// Putting a text where the user is typing.
#include "platform/ui/controls.h"

#include <QString>

// Replaces the box's selection with text (with none, inserts it at the caret) and gives the
// box the focus.
void InsertTextAtCursor(ui::TextBox& box, const QString& text);

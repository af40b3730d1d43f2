#pragma once
// The text form of a user button bar, as folders ("root_toolbar") and queries ("rep_toolbar")
// keep it in their parameter strings: fields each ended by character 5, the version "2", the
// button count, then seven fields per button (six in version 1, which had no parameters).
#include "engine/model/model_types.h"

#include <QString>

// Raises run-time error 9 for more than 129 buttons. Character 5 cannot be carried in a
// caption, icon name or hint; it is left out of them.
QString ToolbarToText(const ToolbarDef& toolbar);
// The empty text gives the one default button. Raises run-time error 9 for more than 129
// buttons or a text with fewer fields than its count needs. A hot key that is not a number
// reads as 0. Shown is false.
ToolbarDef ToolbarFromText(const QString& text);
// A bar as a folder or query keeps it: read as ToolbarFromText does, but a damaged text gives
// false and an empty bar instead of an error, and is told to the user once.
bool ReadStoredToolbar(const QString& text, ToolbarDef& bar);

#pragma once
// The list prompt of scripts: lines of "value->caption" (or a caption that is its own value)
// offered as a popup menu or in the chooser.
#include <QString>

inline constexpr int kMaxListPromptLines = 1025;

// The value of the chosen line; the empty text for an empty list or when nothing was chosen.
// A mode beginning with "pop" shows a popup menu; a caption holding CR LF gives the chooser
// its title (first line) and second caption (second line).
QString PromptFromList(const QString& caption, const QString& items, const QString& mode);

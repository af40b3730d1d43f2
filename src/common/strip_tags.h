#pragma once
// Markup brought in as text turned into plain text.
#include <QString>

// Everything between angle brackets dropped; ">" counts as a boundary like "<", and an
// unclosed "<" drops the rest. A text that had a tag comes back with one blank added at
// either end, a text without brackets unchanged.
QString StripTags(const QString& text);

#pragma once
// The table-style editor, opened on one style's text.
#include <QString>

// The edited style; cancelled tells that the user cancelled (the style then comes back).
QString EditTableStyleText(const QString& style, bool& cancelled);

#pragma once
// The main window's progress line.
#include <QString>

// Shows or updates the line: value is a percentage, "?" + number an indeterminate position,
// 200 with an empty text closes the line.
void ShowProgress(const QString& value, const QString& text, bool flag = false);

#pragma once
// What the small dialogs use of the text-formula editor.
#include <QString>

#include <functional>

// Pops up the editor's menu of variables; a chosen name, without its enclosing marks, is
// handed to insert. False when the menu could not be shown.
bool PopupTextFormulaVariables(const std::function<void(const QString& name)>& insert);

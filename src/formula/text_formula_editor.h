#pragma once
// The text-formula editor as the layers below its window reach it: the editor as a dialog on
// one text, and the insertion service that other windows point at a text box of theirs (its
// field and variable menus, a formula from the formula editor, the value format of the
// placeholder at the caret). Until the window installs them, each reports that it is not
// available and fails.
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

struct TextFormulaEditorHooks {
    // The editor on the text for the form with that ID (-1 none), the comment above the text
    // when not empty. The edited text; the given text with cancelled set after a cancel.
    std::function<QString(const QString& text, int32_t formID, const QString& comment, bool& cancelled)>
        ShowDialog;
    // Makes a text box of another window the target of the service's insertions, with the
    // fields of the form (ID, -1 none) in its field menu: mode 1 replaces the box's whole text
    // with the bare name, any other mode inserts at the caret.
    std::function<void(QObject* box, int16_t mode, int32_t formID)> SetTarget;
    // The variable menu at the mouse; the choice goes into the target. False when not shown.
    std::function<bool()> PopupVariables;
    // The field menu at the mouse; the choice goes into the target. False when not shown.
    std::function<bool()> PopupFields;
    // A formula from the formula editor, inserted as "[%" formula "]" unless cancelled.
    std::function<void()> InsertFormula;
    // Edits the value format of the placeholder around the target's caret.
    std::function<void()> EditFormat;
};
TextFormulaEditorHooks& TextFormulaEditorCalls();
void InstallTextFormulaEditorHooks(const TextFormulaEditorHooks& calls);

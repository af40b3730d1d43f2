#pragma once
// The formula editor window as its launchers use it: whether it is up, its caption, and one
// run of it for a request.
#include <QString>

#include <cstdint>
#include <optional>

struct FormulaEditorRequest {
    QString Text;     // the formula or formula value to edit
    QString FieldID;  // the field whose formula it is, as text
    int32_t FormIndex = -1;
    int16_t Mode = 0;
    // Not empty: a stored formula that the editor converts without being shown.
    QString Code;
};

bool FormulaEditorVisible();
QString FormulaEditorCaption();
// Prepares the editor for the request and runs it: converting the code unseen, or shown
// modally with the text-formula editor bound to its formula box. The editor's formula text
// afterwards; nothing when the editor cannot run.
std::optional<QString> RunFormulaEditor(const FormulaEditorRequest& request);
// The internal text of the formula the editor accepted last (what a "[%" placeholder holds).
QString FormulaEditorInternalText();

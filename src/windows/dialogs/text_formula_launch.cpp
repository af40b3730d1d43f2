/*
 * Runs the installed text-formula editor for a form given by index and leaves "1" in DialogResult
 * after a cancel, otherwise an empty text.
 */
#include "windows/dialogs/text_formula_launch.h"

#include "engine/model/model_types.h"
#include "formula/text_formula_editor.h"
#include "startup/dialog_results.h"

QString ShowTFDialog(const QString& text, int32_t formIndex, int16_t, const QString& title)
{
    const ModelState& m = Model();
    // The editor takes a form ID; an index outside 0 to FormCount - 1 becomes -1 instead of
    // reading past the forms.
    const int32_t formID = formIndex >= 0 && formIndex < m.DatabaseNow.FormCount ? m.Forms[formIndex].ID : -1;
    bool cancelled = false;
    const QString result = TextFormulaEditorCalls().ShowDialog(text, formID, title, cancelled);
    DialogResults().DialogResult = cancelled ? QStringLiteral("1") : QString();
    return result;
}

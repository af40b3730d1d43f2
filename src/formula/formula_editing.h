#pragma once
// The formula editor as the layers below the windows reach it. Each call gives back the
// edited text; until the windows install them they report that they are not available and
// give the text back unchanged, so callers keep their old formula.
#include <QString>

#include <cstdint>
#include <functional>

struct FormulaEditingHooks {
    // mode: where the formula is edited (1 report style designer, 2 form designer, 3 restored
    // in an import, 4 table styles, 5 text outputs); code: a stored formula converted unseen.
    std::function<QString(const QString& text, int16_t mode, int32_t formIndex, const QString& fieldId,
                          const QString& code)>
        EditFormula;
    // A field value edited as a formula; a plain number is offered as a formula of itself.
    std::function<QString(const QString& text, int16_t mode, int32_t formIndex, const QString& fieldId)>
        EditValueAsFormula;
};
FormulaEditingHooks& FormulaEditingCalls();
void InstallFormulaEditingHooks(const FormulaEditingHooks& calls);
void ResetFormulaEditingHooks();

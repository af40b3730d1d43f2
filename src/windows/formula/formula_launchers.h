#pragma once
// The one door to the formula editor: refused while the database is networked, for a user
// without full access and while the editor is already up; otherwise the editor runs and its
// text comes back, a formula of one number turned back into that number.
#include "windows/formula/formula_editor.h"

#include <QString>

#include <cstdint>
#include <functional>

QString EditFormula(const QString& text, int16_t mode, int32_t formIndex, const QString& fieldId,
                    const QString& code);
QString EditValueAsFormula(const QString& text, int16_t mode, int32_t formIndex, const QString& fieldId);

// The editor window as the launchers call it; a test may replace the entries (they default
// to the window's own operations).
struct FormulaEditorWindowHooks {
    std::function<bool()> Visible;
    std::function<QString()> Caption;
    std::function<std::optional<QString>(const FormulaEditorRequest& request)> Run;
    std::function<QString()> InternalText;
};
FormulaEditorWindowHooks& FormulaEditorWindowCalls();
void ResetFormulaEditorWindowHooks();

// Installs the launchers for the layers below.
void InstallFormulaLaunchers();

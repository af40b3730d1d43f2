#pragma once
// Formula values: a field value that carries a formula of its own, both as the user wrote
// it and compiled, so it can be shown as text and evaluated without compiling again.
// Form: Chr(8) "*math:" formula text "*opt:" packed compiled formula.
#include "formula/compiled_formula.h"

#include <QString>

bool IsMathField(const QString& value);
QString MakeMathValue(const QString& formulaText, const CompiledFormula& compiled);
// The formula text of a formula value; for a plain value, its leading number as text.
QString GetMathSourceText(const QString& value);
// The compiled formula of a formula value; for a plain value, a formula of its one number.
CompiledFormula GetFieldMath(const QString& value);

#pragma once
// The single entry through which a formula text becomes a compiled formula.
#include "formula/compiled_formula.h"
#include "formula/formula_compiler.h"

#include <QString>

// Removes blanks, refuses impossible characters and sequences, rewrites a leading minus,
// compiles, and runs the result once in check-only mode. The formula is written only when
// the text reaches compiling.
NamedLong CheckFormula(const QString& text, CompiledFormula& formula);

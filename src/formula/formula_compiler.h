#pragma once
// Turns a checked formula text into its compiled token record.
#include "formula/compiled_formula.h"

#include <QString>

#include <cstdint>

// A message for the user with the kind of fault: -1 valid, 0..12 the fault.
struct NamedLong {
    QString Text;
    int16_t Number = -1;
};

// Compiles a text that has passed the character and order checks of CheckFormula. The error
// pair is written only when a fault is found.
void CompileFormula(const QString& text, CompiledFormula& formula, NamedLong& error);

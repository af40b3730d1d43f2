#pragma once
// Evaluation of a compiled formula for one record.
#include "formula/compiled_formula.h"
#include "formula/formula_compiler.h"

#include <cstdint>

struct RecordData;
struct ActionContext;

// Everything an evaluation reads or reports. The record and the script context are read
// through pointers: the evaluation never changes them, so no copy is needed.
struct FormulaContext {
    const RecordData* Rec = nullptr;
    int16_t RecFormIndex = -1;
    int32_t FieldID = -1;
    bool CheckOnly = false;
    NamedLong Error{QString(), 0};
    bool IsDateResult = false;
    const ActionContext* Context = nullptr;
};

// Values beyond ±1e100 are limited to it.
inline double ClampResult(double x)
{
    return x > 1e100 ? 1e100 : (x < -1e100 ? -1e100 : x);
}
inline double MulClamped(double a, double b)
{
    return ClampResult(a * b);
}
inline double DivClamped(double a, double b)
{
    return ClampResult(a / b);
}
inline double AddClamped(double a, double b)
{
    return ClampResult(a + b);
}

// Computes the formula's value; the caller's formula is never changed. Error.Number above 0
// afterwards means the evaluation failed (the result is then 0).
double EvaluateFormula(FormulaContext& context, const CompiledFormula& formula);
// The step-by-step reduction on a private copy, always; EvaluateFormula takes a faster road
// with the same results where the formula is well formed.
double ReduceFormula(FormulaContext& context, CompiledFormula& formula);

// Resets the evaluator's cache of prepared formulas (tests).
void ResetFormulaEvalState();

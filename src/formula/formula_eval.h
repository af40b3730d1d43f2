#pragma once
// Evaluation of a compiled formula for one record.
#include "formula/compiled_formula.h"
#include "formula/formula_compiler.h"

#include <array>
#include <cstdint>

struct RecordData;
struct ActionContext;

// The own record's field values one evaluation has read, so that a field named several
// times in a formula is fetched and read as a number once. Keyed by Field()'s argument as
// given: equal arguments name the same field.
struct FieldReadCache {
    static constexpr int kSize = 16;
    int Count = 0;
    std::array<double, kSize> Args;
    std::array<double, kSize> Values;

    const double* Find(double arg) const
    {
        // Without an early exit: which entry a read finds changes from call to call, and a
        // mispredicted exit costs more than the few compares.
        int found = -1;
        for (int i = 0; i < Count; ++i)
            found = Args[i] == arg ? i : found;
        return found >= 0 ? &Values[found] : nullptr;
    }
    void Add(double arg, double value)
    {
        if (Count < kSize) {
            Args[Count] = arg;
            Values[Count++] = value;
        }
    }
};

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
    // Set by EvaluateFormula for the time of one evaluation.
    FieldReadCache* Reads = nullptr;
};

// Values beyond ±1e100 are limited to it.
inline constexpr double kResultLimit = 1e100;
inline double ClampResult(double x)
{
    return x > kResultLimit ? kResultLimit : (x < -kResultLimit ? -kResultLimit : x);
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

#pragma once
// The built-in functions of numeric formulas: mathematics, dates, field values of records,
// aggregates over folders, queries, linked records, reports, outputs and variables.
#include "formula/formula_eval.h"

#include <QString>

#include <cstdint>
#include <vector>

struct BuiltinState {
    // The user cancelled a number prompt during the current field calculation.
    bool CalcInputCancelled = false;
    // Switched on by the views while they record which fields a calculation reads.
    bool CalcDependencyTracking = false;
};
BuiltinState& Builtins();
void ResetBuiltinState();

// The code of Field(): the own record's field value, kept in the evaluation's FieldReadCache
// for stored fields (ID above 0).
constexpr int16_t FieldFunctionCode = 14 - 32700;

// Computes function code (number = code + 32700) on args[0..count-1]; args holds 9 values.
// In check-only mode only the argument count is checked (result 1).
double CallFunction(FormulaContext& context, int16_t code, double* args, int16_t count);
// Field(field) as CallFunction computes it (not in check-only mode).
double CallFieldFunction(FormulaContext& context, double field);

// The aggregate of a field over ids[s .. s+n-1]; kinds 0 sum, 1 sum of squares, 2 average,
// 3 count, 4 smallest, 5 largest, 6 first, 7 last. Records the current user may not see
// are skipped.
double AggregateField(FormulaContext& context, int32_t n, const std::vector<int32_t>& ids, int32_t s,
                      int32_t formId, int32_t fieldId, int16_t kind, bool skipSelf);

// Ends the evaluation with a run-time error: number 1, text 1157/0 filled with the error's
// number and description.
void SetRuntimeError(FormulaContext& context, int number, const QString& description);

#pragma once
// Running saved queries: the collection of a query's records without showing them, and the
// totals line of a query's results.
#include "engine/model/model_types.h"

#include <QString>

#include <cstdint>
#include <vector>

struct ActionContext;

// Calculations of one totals line: at most seven.
inline constexpr int kTotalsCalcSlots = 7;
// Operation codes of a calculation.
enum TotalsOps : int16_t { kTotalSum = 0, kTotalAverage = 1, kTotalCount = 2, kTotalMin = 3, kTotalMax = 4 };
// The level of a query's totals line among the "ts_grcalc" keys.
inline constexpr int32_t kQueryTotalsLevel = 77;
// An answer that counts as not given: the prompt is asked.
inline const QString kManualEnterAnswer = QStringLiteral("#751manual_enter#");

struct TotalsCalcSet {
    int32_t Count = 0;
    std::vector<int32_t> FieldIDs;
    std::vector<int16_t> Ops;
    std::vector<double> Values;
    std::vector<QString> Labels;
};

// Reads calculation k of the level from the keys "ts_grcalc" & level & "f"/"o"/"t" & k;
// places without a field are skipped without a gap.
void ReadTotalsCalcs(const QString& params, int32_t level, TotalsCalcSet& set);
// Computes the calculations over the first count records and gives each label followed by its
// value in the format of its field.
QString ComputeTotalsText(int32_t count, const std::vector<int32_t>& ids, TotalsCalcSet& set);

// Collects, sorts and limits the records of the query in slot without showing them. order
// receives, for each display position, a position in ids.
void GetQueryRecords(int32_t slot, int32_t& count, std::vector<int32_t>& ids, std::vector<int32_t>& order,
                     const ActionContext* context, RecordData& record, const QString& firstAnswer,
                     const QString& secondAnswer);

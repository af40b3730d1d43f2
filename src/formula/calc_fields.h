#pragma once
// Calculated fields: a field's compiled formula evaluated for a record, with a guard against
// fields that depend on themselves, a result cache for batches of view refreshes, and one
// pending error that stops all calculation until the user has seen it.
#include "formula/compiled_formula.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <vector>

struct RecordData;
struct ActionContext;

struct CalcCacheEntry {
    int32_t RecordID = 0;
    int32_t FieldID = 0;
    double Value = 0;
    bool IsDate = false;
};

struct CalcGuardEntry {
    int32_t RecordID = 0;
    int32_t FieldID = 0;
};

constexpr int CalcGuardSize = 513;

struct CalcFieldState {
    std::vector<CalcGuardEntry> CalcGuard = std::vector<CalcGuardEntry>(CalcGuardSize);
    int16_t CalcGuardCount = 0;
    std::vector<CalcCacheEntry> CalcCache = std::vector<CalcCacheEntry>(4);
    int32_t CalcCacheCount = 0;
    int32_t CalcBatchDepth = 0;
    bool CalcErrorPending = false;
    int32_t CalcErrorRecordID = -1;
    bool DateResultOfLastCalc = false;
    QString CalcErrorMessage;  // the message the error indicator shows again
    // (record ID, field ID) -> first cache index, so a grid's look-ups stay cheap.
    QHash<quint64, int32_t> CacheIndex;
};
CalcFieldState& CalcFields();
void ResetCalcFieldState();
// The guard emptied and the cache given room for 4 entries (when the function table loads).
void ResetCalcBookkeeping();

QString CalcFieldValue(const RecordData& record, int32_t fieldId, const CompiledFormula& formula,
                       const ActionContext* context);
QString CalcFieldText(const RecordData& record, int32_t fieldId, const CompiledFormula& formula);

void CalcCacheBegin();
void CalcCacheEnd();
// The cached result of a field of a record while a batch is open; false when there is none.
bool FindCalcCache(int32_t recordId, int32_t fieldId, CalcCacheEntry& entry);

QString ReportCalcError(const QString& message, int32_t recordId);
void ClearCalcErrorFlag();

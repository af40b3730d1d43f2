/*
 * Evaluates a field's formula for one record and returns the result, or a fixed error text, as a
 * string. CalcFieldValue enters the record and field in the guard, evaluates, removes the entry
 * and formats the value; its failures go to ReportCalcError, which sets the pending flag in
 * g_calc. While that flag is set, later calculations return the error text at once. Between
 * CalcCacheBegin and the matching CalcCacheEnd, successful results are also stored for
 * FindCalcCache.
 */
#include "formula/calc_fields.h"

#include "formula/builtin_functions.h"
#include "formula/formula_eval.h"
#include "formula/formula_host.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"
#include "startup/text_table.h"
#include "platform/vb/module_reset.h"

namespace {

CalcFieldState g_calc;

QString TwoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

// A date result shows as year-month-day without its time.
QString DateText(double value)
{
    return QString::number(vb::Year(value)) + u'-' + TwoDigits(vb::Month(value)) + u'-' +
           TwoDigits(vb::Day(value));
}

quint64 CacheKey(int32_t recordId, int32_t fieldId)
{
    // The casts through uint32_t prevent sign extension: record 5 with field -1 gives
    // 0x00000005FFFFFFFF, where a plain widening of -1 would overwrite the record half.
    return (static_cast<quint64>(static_cast<uint32_t>(recordId)) << 32) | static_cast<uint32_t>(fieldId);
}

void StoreInCache(int32_t recordId, int32_t fieldId, double value, bool isDate)
{
    auto& cache = g_calc.CalcCache;
    // Grows before the write so that the slot at CalcCacheCount exists: with 4 entries, the store
    // at count 2 resizes to 13, and the next growth comes at count 11.
    if (g_calc.CalcCacheCount > static_cast<int32_t>(cache.size()) - 1 - 2)
        cache.resize(static_cast<size_t>(g_calc.CalcCacheCount) + 11);
    cache[static_cast<size_t>(g_calc.CalcCacheCount)] = {recordId, fieldId, value, isDate};
    // A look-up finds the first entry of a pair, as a search from the start would.
    const quint64 key = CacheKey(recordId, fieldId);
    if (!g_calc.CacheIndex.contains(key))
        g_calc.CacheIndex.insert(key, g_calc.CalcCacheCount);
    ++g_calc.CalcCacheCount;
}

QString RecursionMessage(const RecordData& record, int32_t fieldId)
{
    FormulaHost& s = Host();
    const QString crlf = QStringLiteral("\r\n");
    return GetText(1160, 0) + u' ' + crlf + crlf + QStringLiteral("Folder: ") + s.FolderName(&record) +
           QStringLiteral(", Record Index: ") + QString::number(s.RecordPosition(&record) + 1) + crlf +
           QStringLiteral("Form: ") + s.FormName(s.RecordFormId(&record)) + QStringLiteral(", Field: [") +
           s.FieldName(s.RecordFormId(&record), fieldId) + u']';
}

}  // namespace

CalcFieldState& CalcFields()
{
    return g_calc;
}
void ResetCalcFieldState()
{
    g_calc = CalcFieldState{};
}

// Leaves the batch depth and a pending error as they are. The index holds positions in the cache,
// so both must be emptied together.
void ResetCalcBookkeeping()
{
    g_calc.CalcGuardCount = 0;
    g_calc.CalcCache.assign(4, CalcCacheEntry{});
    g_calc.CalcCacheCount = 0;
    g_calc.CacheIndex.clear();
}

QString CalcFieldValue(const RecordData& record, int32_t fieldId, const CompiledFormula& formula,
                       const ActionContext* context)
{
    Builtins().CalcInputCancelled = false;
    g_calc.DateResultOfLastCalc = false;
    if (g_calc.CalcErrorPending)
        return GetText(1160, 3);

    const int32_t recordId = Host().RecordId(&record);
    for (int i = 0; i < g_calc.CalcGuardCount; ++i) {
        const CalcGuardEntry& e = g_calc.CalcGuard[static_cast<size_t>(i)];
        // If field 7 of record 3 needs field 8 and that needs field 7 again, the guard holds (3,7)
        // and (3,8), and the second (3,7) matches here. Field -1 is exempt and may nest, though it
        // still takes a guard slot.
        if (e.RecordID == recordId && e.FieldID == fieldId && fieldId != -1) {
            FormulaCalls().ErrorIndicator(true, QString());
            // Recursion passes on the record ID; the other failures in this method pass -1.
            return ReportCalcError(RecursionMessage(record, fieldId), recordId);
        }
    }
    if (g_calc.CalcGuardCount >= CalcGuardSize) {
        // The guard holds 513 nested calculations; a deeper chain is refused, not overrun.
        return ReportCalcError(QStringLiteral("28: Out of stack space"), -1);
    }
    g_calc.CalcGuard[static_cast<size_t>(g_calc.CalcGuardCount++)] = {recordId, fieldId};
    FormulaContext ctx;
    ctx.Rec = &record;
    ctx.RecFormIndex = Host().FormIndex(Host().RecordFormId(&record));
    ctx.FieldID = fieldId;
    ctx.CheckOnly = false;
    ctx.Error = NamedLong{QString(), 0};
    ctx.Context = context;
    const double value = EvaluateFormula(ctx, formula);
    // Removed before the result is looked at, so the success path and the error paths below all
    // leave the guard balanced.
    --g_calc.CalcGuardCount;

    // A calculation nested in this one can fail without setting ctx.Error, so the shared flag is
    // tested too; otherwise a value built on a failed field would be shown and cached.
    if (ctx.Error.Number == 0 && !g_calc.CalcErrorPending) {
        QString text;
        try {
            text = ctx.IsDateResult ? DateText(value) : vb::CStr(value);
        } catch (const vb::VbError& e) {
            // A date before year 100 or after 9999 has no text: an error of the formula.
            return ReportCalcError(QString::number(e.Number()) + QStringLiteral(": ") + e.Description(), -1);
        }
        // Set after the evaluation because nested calculations write the same flag. Read it before
        // the next calculation, which clears it.
        g_calc.DateResultOfLastCalc = ctx.IsDateResult;
        if (g_calc.CalcBatchDepth > 0)
            StoreInCache(recordId, fieldId, value, ctx.IsDateResult);
        return text;
    }
    return ReportCalcError(ctx.Error.Text, -1);
}

QString CalcFieldText(const RecordData& record, int32_t fieldId, const CompiledFormula& formula)
{
    return CalcFieldValue(record, fieldId, formula, nullptr);
}

void CalcCacheBegin()
{
    ++g_calc.CalcBatchDepth;
}

void CalcCacheEnd()
{
    // An end without a begin is ignored, so the depth cannot become negative.
    if (g_calc.CalcBatchDepth <= 0)
        return;
    // Batches nest, and only the outermost end discards the results. The vector keeps its size for
    // the next batch.
    if (--g_calc.CalcBatchDepth == 0) {
        g_calc.CalcCacheCount = 0;
        g_calc.CacheIndex.clear();
    }
}

bool FindCalcCache(int32_t recordId, int32_t fieldId, CalcCacheEntry& entry)
{
    // On a miss, entry is left untouched.
    const auto it = g_calc.CacheIndex.constFind(CacheKey(recordId, fieldId));
    if (it == g_calc.CacheIndex.constEnd() || it.value() >= g_calc.CalcCacheCount)
        return false;
    entry = g_calc.CalcCache[static_cast<size_t>(it.value())];
    return true;
}

QString ReportCalcError(const QString& message, int32_t recordId)
{
    FormulaCalls().ErrorIndicator(true, message);
    // An empty message still sets the pending flag, but shows nothing and keeps the earlier
    // CalcErrorMessage.
    if (!message.isEmpty()) {
        g_calc.CalcErrorMessage = message;
        FormulaSeams().ShowMessage(message, 48);
    }
    g_calc.CalcErrorPending = true;
    g_calc.CalcErrorRecordID = recordId;
    return GetText(1160, 3);
}

// Lets calculation resume; the last message and record ID stay stored.
void ClearCalcErrorFlag()
{
    g_calc.CalcErrorPending = false;
    FormulaCalls().ErrorIndicator(false, QString());
}

ZYM_REGISTER_RESET(kResetFormula, ResetCalcFieldState)

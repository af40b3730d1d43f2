/*
 * Collects the records of a saved query and works out the totals line for a set of records.
 * GetQueryRecords selects, sorts and then limits, handing back record IDs with a separate display
 * order. ReadTotalsCalcs fills a TotalsCalcSet from a parameter string; ComputeTotalsText then
 * loads each record, accumulates into that same set and builds the text, so the set has to be read
 * before it is computed.
 */
#include "data/query_run.h"

#include "data/script_variables.h"
#include "data/field_text.h"
#include "data/record_select.h"
#include "data/record_sorting.h"
#include "engine/records/record_store.h"
#include "common/number_text.h"
#include "formula/value_format.h"
#include "platform/vb/vb_number.h"
#include "engine/model/form_lookups.h"
#include "common/param_string.h"

#include <algorithm>

namespace {

// Level 77, part "f" and k 2 give "ts_grcalc77f2".
QString CalcKey(int32_t level, const char* part, int k)
{
    return QStringLiteral("ts_grcalc") + QString::number(level) + QLatin1String(part) + QString::number(k);
}

// An unknown form or a field with no element on it gives an empty format.
QString FieldFormat(int32_t formID, int32_t fieldID)
{
    const int32_t formIndex = GetFormIndex(formID);
    if (formIndex < 0)
        return QString();
    const FormDef& form = Model().Forms[formIndex];
    const int16_t element = GetElementIndex(fieldID, form);
    if (element < 0)
        return QString();
    return GetPar(form.Elements[static_cast<size_t>(element)].Params, QStringLiteral("tformat"));
}

}  // namespace

void ReadTotalsCalcs(const QString& params, int32_t level, TotalsCalcSet& set)
{
    set = TotalsCalcSet{};
    set.FieldIDs.assign(kTotalsCalcSlots, 0);
    set.Ops.assign(kTotalsCalcSlots, 0);
    set.Values.assign(kTotalsCalcSlots, 0.0);
    set.Labels.assign(kTotalsCalcSlots, QString());
    for (int k = 0; k < kTotalsCalcSlots; ++k) {
        // k counts the places in the keys, Count the places filled. With fields at k = 0 and 2
        // only, k = 1 writes its 0 into place 1 without raising Count, and k = 2 then overwrites
        // it.
        const int32_t fieldID = GetParLong(params, CalcKey(level, "f", k));
        const auto at = static_cast<size_t>(set.Count);
        set.FieldIDs[at] = fieldID;
        if (fieldID <= 0)
            continue;
        set.Values[at] = 0;
        set.Ops[at] = static_cast<int16_t>(GetParLong(params, CalcKey(level, "o", k)));
        set.Labels[at] = GetPar(params, CalcKey(level, "t", k));
        ++set.Count;
    }
}

QString ComputeTotalsText(int32_t count, const std::vector<int32_t>& ids, TotalsCalcSet& set)
{
    const int calcs = std::clamp<int>(set.Count, 0, static_cast<int>(set.Values.size()));
    // Results of an earlier run are cleared, so one set can be computed repeatedly.
    for (int k = 0; k < calcs; ++k)
        set.Values[static_cast<size_t>(k)] = 0;
    const int32_t n = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    int32_t formID = 0;
    for (int32_t i = 0; i < n; ++i) {
        RecordData record;
        neLoadZqRec(ids[static_cast<size_t>(i)], record, false, false);
        // The last record loaded decides the form whose field formats are used below.
        formID = record.FormID;
        for (int k = 0; k < calcs; ++k) {
            const auto at = static_cast<size_t>(k);
            const double v = ValD(GetFieldText(record, set.FieldIDs[at], true, true, QString()));
            double& value = set.Values[at];
            switch (set.Ops[at]) {
            case kTotalSum:
            case kTotalAverage:
                value += v;
                break;
            case kTotalCount:
                value += 1;
                break;
            case kTotalMin:
                // The first record seeds the value; starting from the cleared 0, the minimum of 5
                // and 8 would come out as 0.
                if (i == 0 || v < value)
                    value = v;
                break;
            case kTotalMax:
                if (i == 0 || v > value)
                    value = v;
                break;
            default:
                break;
            }
        }
    }
    QString text;
    // Averages hold a plain sum up to this point: 4 and 8 over two records arrive as 12 and become
    // 6.
    for (int k = 0; k < calcs; ++k) {
        const auto at = static_cast<size_t>(k);
        // An average over no records stays 0 rather than dividing by zero.
        if (set.Ops[at] == kTotalAverage && n > 0)
            set.Values[at] /= n;
        text += set.Labels[at] +
                FormatByFormatString(vb::CStr(set.Values[at]), FieldFormat(formID, set.FieldIDs[at]));
    }
    return text;
}

void GetQueryRecords(int32_t slot, int32_t& count, std::vector<int32_t>& ids, std::vector<int32_t>& order,
                     const ActionContext* context, RecordData& record, const QString& firstAnswer,
                     const QString& secondAnswer)
{
    // An invalid slot resets only count; ids and order keep what the caller passed in.
    if (slot < 0 || slot >= kQuerySlots) {
        count = 0;
        return;
    }
    const QueryDef query = Model().DatabaseNow.Queries[static_cast<size_t>(slot)];
    QStringList answers;
    if (firstAnswer != kManualEnterAnswer)
        answers << firstAnswer;
    if (secondAnswer != kManualEnterAnswer) {
        // Answers are told apart by position, so a second answer given alone needs an empty first
        // one to stay second.
        if (answers.isEmpty())
            answers << QString();
        answers << secondAnswer;
    }
    bool fallback = true;
    const int32_t folder = ResolveFolderId(GetPar(query.Params, QStringLiteral("folder")), context, fallback);
    const int32_t distinct = GetParLong(query.Params, QStringLiteral("distinct"));
    SelectRuleSetRecords(folder, query.SubFolders, query.RuleSetID, record, answers, count, ids, context,
                         true, answers.isEmpty(), distinct);
    bool progress = false;
    SortRecs(ids, count, GetPar(query.Params, QStringLiteral("sort")), order, progress);
    // Limiting follows sorting so that the first records in display order are kept. Only count
    // shrinks: with 5 records and a limit of 2, order[0] may still be 4, so ids must keep its full
    // length.
    if (GetParLong(query.Params, QStringLiteral("limitrec")) == 1) {
        const int32_t limit = GetParLong(query.Params, QStringLiteral("limitrecn"));
        if (count > limit)
            count = std::max(limit, 0);
    }
}

/*
 * Writes a default sort setting into a parameter string and maps a field's data type to the kind
 * of key it sorts by.
 */
#include "engine/records/record_sort.h"

#include "common/param_string.h"
#include "common/sort_keys.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/model/rule_sets.h"

void CombineSortSetting(QString& params, const QString& key, int32_t formID, int32_t fieldID, bool descending)
{
    GetPar(params, key);
    // An empty value is a setting too: only a missing key gets the default.
    if (ParFound())
        return;
    // Form 12 with field 7 gives "12;7", or "12;7z" when descending.
    SetPar(params, key,
           QString::number(formID) + QLatin1Char(';') + QString::number(fieldID) +
               (descending ? QStringLiteral("z") : QString()));
}

int16_t FieldSortKind(int16_t formIndex, int32_t fieldId)
{
    // Negative IDs are settled before the lookup, so formIndex is not used for them.
    if (fieldId < 0)
        return fieldId == kCondFormulaField ? kSortNumber : kSortText;
    switch (GetFieldDataType(Model().Forms[formIndex], fieldId, false)) {
    case kTypeDate:
        return kSortDate;
    case kTypeTime:
        return kSortTime;
    case kTypeNumber:
    case kTypeFormula:
        return kSortNumber;
    default:
        return kSortText;
    }
}

#include "engine/record_sort.h"

#include "startup/param_string.h"

void CombineSortSetting(QString& params, const QString& key, int32_t formID, int32_t fieldID, bool descending)
{
    GetPar(params, key);
    // An empty value is a setting too: only a missing key gets the default.
    if (ParFound())
        return;
    SetPar(params, key,
           QString::number(formID) + QLatin1Char(';') + QString::number(fieldID) +
               (descending ? QStringLiteral("z") : QString()));
}

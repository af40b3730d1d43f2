// The access options of a record as one parameter string, as the options dialog edits them.
#include "data/record_operations.h"

#include "common/param_string.h"
#include "engine/records/record_fields.h"

// Owner and own levels are always written, a group only when its level is above 0. Group 12 is
// read from field kFieldGroupLevelBase - 12 and stored under "!g12".
QString GetRecordAccessOptions(RecordData& record)
{
    QString options;
    SetPar(options, QStringLiteral("!o"), zqGetData(record, kFieldOwner));
    SetPar(options, QStringLiteral("!c"), zqGetData(record, kFieldOwnLevels));
    const ModelState& m = Model();
    for (int32_t g = 0; g < m.GroupCount; ++g) {
        const int32_t groupID = m.Groups[static_cast<size_t>(g)].ID;
        const auto level = static_cast<int16_t>(GetFieldDataLong(record, kFieldGroupLevelBase - groupID));
        if (level > 0)
            SetPar(options, QStringLiteral("!g%1").arg(groupID), QString::number(level));
    }
    return options;
}

// The counterpart of GetRecordAccessOptions, using the same keys and field IDs; the owner is
// stored as a number whatever text the key held.
void PutRecordAccessOptions(const QString& options, RecordData& record, bool noRefresh)
{
    SetFieldData(record, kFieldOwner, QString::number(GetParLong(options, QStringLiteral("!o"))), noRefresh,
                 false);
    SetFieldData(record, kFieldOwnLevels, QString::number(GetParLong(options, QStringLiteral("!c"))),
                 noRefresh, false);
    const ModelState& m = Model();
    // The loop follows the model's groups, not the keys present, so a group left out of options is
    // still written. Keys of groups the model lacks are ignored.
    for (int32_t g = 0; g < m.GroupCount; ++g) {
        const int32_t groupID = m.Groups[static_cast<size_t>(g)].ID;
        SetFieldData(record, kFieldGroupLevelBase - groupID,
                     QString::number(GetParLong(options, QStringLiteral("!g%1").arg(groupID))), noRefresh,
                     false);
    }
}

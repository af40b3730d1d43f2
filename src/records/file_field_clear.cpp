#include "records/file_field_clear.h"

#include "common/param_string.h"
#include "engine/model_types.h"
#include "engine/record_fields.h"
#include "engine/stored_files.h"

bool ClearFileFieldThenDelete(RecordData& record, int32_t fieldID, bool noRefresh, bool updateControls)
{
    const QString value = zqGetData(record, fieldID);
    int32_t fileID = GetParLong(value, QStringLiteral("file_id"));
    if (!SetFieldData(record, fieldID, QString(), noRefresh, updateControls))
        return false;
    if (fileID > 0)
        StoreFileEl(kStoreFileDelete, QString(), fileID, false);
    return true;
}

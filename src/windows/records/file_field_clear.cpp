/*
 * Empties a field and then gives up the stored file its value named, in that order. Both public
 * forms end in ClearThenDelete, which stops when the record refuses the change.
 */
#include "windows/records/file_field_clear.h"

#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/stored_files.h"
#include "windows/records/image_fields.h"

namespace {
bool ClearThenDelete(FormHost* host, RecordData& record, int32_t fieldID, bool noRefresh, bool updateControls)
{
    // Read before the field is emptied, since the file's id stands only in this value.
    const QString value = zqGetData(record, fieldID);
    int32_t fileID = GetParLong(value, QStringLiteral("file_id"));
    if (!SetFieldData(record, fieldID, QString(), noRefresh, updateControls))
        return false;
    if (value.isEmpty() || fileID <= 0)
        return true;
    // A host may put the deletion off until its record is saved; without one nothing could carry
    // it out later.
    if (host)
        DeleteStoredFileOfField(*host, fileID);
    else
        StoreFileEl(kStoreFileDelete, QString(), fileID, false);
    return true;
}
}  // namespace

bool ClearFileFieldThenDelete(FormHost& host, RecordData& record, int32_t fieldID, bool noRefresh,
                              bool updateControls)
{
    return ClearThenDelete(&host, record, fieldID, noRefresh, updateControls);
}

bool ClearFileFieldThenDelete(FormHost* host, RecordData& record, int32_t fieldID)
{
    return ClearThenDelete(host, record, fieldID, false, true);
}

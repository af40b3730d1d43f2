/*
 * Empties a file field, then deletes the stored file that its old value named.
 */
#include "records/file_field_clear.h"

#include "common/param_string.h"
#include "engine/model_types.h"
#include "engine/record_fields.h"
#include "records/image_fields.h"

bool ClearFileFieldThenDelete(FormHost& host, RecordData& record, int32_t fieldID, bool noRefresh,
                              bool updateControls)
{
    // Read before the clear, because afterwards the field no longer holds the file_id needed for
    // the deletion.
    const QString value = zqGetData(record, fieldID);
    const int32_t fileID = GetParLong(value, QStringLiteral("file_id"));
    if (!SetFieldData(record, fieldID, QString(), noRefresh, updateControls))
        return false;
    if (!value.isEmpty() && fileID > 0)
        DeleteStoredFileOfField(host, fileID);
    return true;
}

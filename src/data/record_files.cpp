// The stored files a record owns: those of its file fields and its attachments.
#include "data/record_operations.h"

#include "common/param_string.h"
#include "engine/records/opened_files.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"

namespace {

// A file opened outside the program stops being watched with its element, so that an edit of
// the old copy is never stored over whatever gets the number next.
void DeleteStoredFile(int32_t id)
{
    DeleteEl(id);
    RemoveOpenedFile(id);
}

}  // namespace

void DeleteRecordFiles(RecordData& record)
{
    RecordData& target = RecordTarget(record);
    for (int32_t i = 0; i < target.FieldCount && i < static_cast<int32_t>(target.ValueRoom()); ++i) {
        const QString& value = target.Value(static_cast<size_t>(i));
        if (!IsFileRecord(value))
            continue;
        const int32_t id = GetParLong(value, QStringLiteral("file_id"));
        if (id > 0)
            DeleteStoredFile(id);
    }
    const QString list = zqGetData(target, kFieldAttachments);
    for (int32_t k = GetParLong(list, QStringLiteral("filen")) - 1; k >= 0; --k) {
        const int32_t id =
            GetParLong(list, QStringLiteral("file") + QString::number(k) + QStringLiteral("id"));
        if (id > 0)
            DeleteStoredFile(id);
    }
    target.FieldCount = 0;
}

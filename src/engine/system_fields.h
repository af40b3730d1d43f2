#pragma once
// Field references by name: the fixed system fields every record has, and the fields of a form.
#include "engine/record_fields.h"

#include <QString>

#include <cstdint>

// Fixed ids of the system fields. The stamps of creation and change are the stored fields of
// the record data (kFieldCreated .. kFieldUpdatedBy); the others are computed when read.
enum SystemFieldId : int32_t {
    kFieldRecordId = -7,
    kFieldFolderId = -8,
    kFieldFolder = -5,
    kFieldOwnerLogin = -26,  // the login of the owner stored in kFieldOwner
    kFieldPosition = -256,
    kFieldAccess = -25,
    kFieldFileCount = -41,
    kFieldLinkCount = -51,
    kFieldSearch = -6,
};

// "[name]" and "|name|" give the bare name; names compare without case. A system field name
// gives its fixed id, else the first element of the form (index formIndex) of that name that
// holds a value; -1 when there is none.
int32_t ParseSystemFieldName(int16_t formIndex, const QString& reference);

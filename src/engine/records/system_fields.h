#pragma once
// Field references by name: the fixed system fields every record has, and the fields of a form.
#include "engine/records/record_fields.h"

#include <QString>

#include <cstdint>

// "[name]" and "|name|" give the bare name; names compare without case. A system field name
// gives its fixed id, else the first element of the form (index formIndex) of that name that
// holds a value; -1 when there is none.
int32_t ParseSystemFieldName(int16_t formIndex, const QString& reference);

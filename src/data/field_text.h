#pragma once
// The display text of a field of a record: related records, attachments, images and the
// field's format resolved; calculated fields computed (or taken from the batch cache).
#include "engine/model_types.h"

#include <QString>

#include <cstdint>

// raw: True, False and an empty format give a plain number text for numeric and calculated
// fields (how formulas read values); False, False and an empty format the text users see.
QString GetFieldText(RecordData& record, int32_t fieldID, bool raw, bool keepOwnFormat,
                     const QString& format);

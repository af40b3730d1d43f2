#pragma once
// Titles of records as lists and captions show them.
#include "engine/model/model_types.h"

#include <QString>

// The form's title field, or its title template filled for the record.
QString GetRecordTitle(RecordData& record);
// The same for a record whose form the caller has looked up already.
QString GetRecordTitle(RecordData& record, const FormDef& form);

#pragma once
// Titles of records as lists and captions show them.
#include "engine/model_types.h"

#include <QString>

// The form's title field, or its title template filled for the record.
QString GetRecordTitle(RecordData& record);

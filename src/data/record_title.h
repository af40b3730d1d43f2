#pragma once
// Titles of records as lists and captions show them.
#include "engine/model_types.h"

#include <QString>

QString GetRecordTitle(const RecordData& record);

#pragma once
// Field values of records and the data types of form fields.
#include "engine/model_types.h"

#include <cstdint>

// The data type code of a form field, following related-record chains: 3 a date, 7 a time,
// 8 and 109 numbers (109 calculated). 0 when unknown.
int16_t GetFieldDataType(const FormDef& form, int32_t fieldId, bool flag);

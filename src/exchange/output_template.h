#pragma once
// Text-output templates filled from a record: every field placeholder in square brackets
// replaced by the record's text for that field.
#include "engine/model_types.h"

#include <QString>

#include <cstdint>

QString FillOutputTemplate(const QString& templateText, RecordData& record, const QString& extra1,
                           const QString& extra2, const QString& extra3, int32_t number1, int32_t number2,
                           int32_t option);

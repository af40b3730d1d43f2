#pragma once
// Printing through the print dialog's automatic path, as the query runs, the report-list
// menu and the print action start it.
#include "engine/model_types.h"

#include <QString>

#include <cstdint>

struct ActionContext;

// The report gets the context and the record; recordSource presets the dialog's record
// choice ("4": the records of the report list), reportStyleID its style (-1 none). printNow
// 1 prints without showing the dialog; 0 shows it modally.
void PrintAutomatic(ActionContext& context, RecordData& record, const QString& recordSource,
                    int32_t reportStyleID, int32_t printNow);

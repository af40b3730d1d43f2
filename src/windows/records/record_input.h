#pragma once
// A whole record asked for by a script: the record input window of a form, its fields preset
// from the script's variables, and after OK every field handed back as a variable.
#include <QString>

#include <cstdint>

struct ActionContext;

// Variables: prefix + field name (the preset, and the field's text after OK), prefix + the
// name of a multi-record list + "_sel" (its selected records), prefix alone ("1" confirmed,
// "" cancelled). A cancel changes only prefix.
void InputRecordByAction(int32_t formID, const QString& prefix, ActionContext& context,
                         const QString& windowText);

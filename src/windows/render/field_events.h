#pragma once
// A field's value changed on a host form, and an element event.
#include "windows/render/form_host.h"

#include <QString>

#include <cstdint>

struct RecordData;

// Enforces the field's uniqueness option and runs its change action, which sees the value
// before the change as "old_value"; then the host's sheet is drawn again.
void FieldOnChange(FormHost& host, RecordData& record, int32_t fieldID, const QString& context);
// Runs the element's action for event eventNumber; true when the element has one set for
// that number (also when what is set is no action string).
bool RunElementOnEvent(FormHost& host, RecordData& record, int32_t elementID, int32_t eventNumber,
                       const QString& context);

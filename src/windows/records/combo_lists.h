#pragma once
// The value list of a combo element: edited as lines of text through the entry that stands
// for editing it, and grown by a new value with Enter in an editable combo.
#include "windows/render/form_host.h"

#include <cstdint>

struct RecordData;

// Lets the user edit the list of the combo element fieldID of the form; the form keeps it
// for every record, and the element shows the record's value again.
void EditComboValues(int16_t formIndex, int32_t fieldID, RecordData& record, FormHost& host);
// Asks for a new value, adds it to the combo's list and chooses it.
void AddComboValue(FormHost& host, RecordData& record, int16_t controlIndex);
// Enter in a combo whose list the user may edit adds a value.
void ComboElementKeyPress(FormHost& host, RecordData& record, int16_t controlIndex, int16_t keyCode);

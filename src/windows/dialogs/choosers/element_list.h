#pragma once
// Drop-down lists of a form's fields: every element that holds a value of its own, in form
// order, with its element ID as the item data.
#include "windows/common/list_fillers.h"
#include "platform/ui/controls.h"

#include <cstdint>

// Clears the list (when clearFirst) and adds the fields of the form with that ID; the field
// selectedID is selected. hideSystem leaves out the system fields.
void FillElementList(ui::ComboBox& list, int32_t formID, int32_t selectedID, bool hideSystem,
                     bool clearFirst);

#pragma once
// The field chooser's mapping of one form's fields onto another's, for moving records to
// another record type: a row per data field of the source form, and a pop-up menu of the
// target form's data fields that sets or clears the row's target.
#include "engine/model/model_types.h"

#include <array>
#include <cstdint>
#include <vector>

class SelectFieldForm;

// Entry i: the target field that the source form's element at position i maps to, 0 none.
inline constexpr int kFieldMappingSlots = 2057;

struct FormMappingState {
    std::array<FormDef, 2> FormToFormDefs;  // 0 the source form, 1 the target form
    std::array<int32_t, kFieldMappingSlots> FieldMapping{};
    bool MapSameForm = false;
};
FormMappingState& FormMapping();
void ResetFormMapping();

// Shows the chooser in its mapping mode; false when the user cancelled. map receives one
// target field ID per element position of the source form.
bool ShowFormToFormMapping(int32_t sourceFormIndex, int32_t targetFormIndex, std::vector<int32_t>& map);

// The mapping mode's parts of the chooser.
void FillFieldMappingList(SelectFieldForm& form);
void ShowTargetFieldMenu(SelectFieldForm& form);
void ChooseTargetField(SelectFieldForm& form, int item);
// The checks of OK: true when the window may close with the mapping as it stands.
bool AcceptFieldMapping(SelectFieldForm& form);

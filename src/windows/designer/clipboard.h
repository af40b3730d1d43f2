#pragma once
// What the designer's clipboard and the removal of elements build on: the selection
// collected, and one element removed from a form after its checks.
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The selection: every element of the group in element-list order while the group picture
// is shown, else the current element, else nothing; names holds each element's entry of the
// form's id/name list.
void CollectSelectedElements(std::vector<ElementDef>& list, QStringList& names);
// Removes element elementIndex of the form unless a check refuses: the form's only text
// field (text 640/0), a relation field a look-up field takes its values through (554/2), or
// an element holding values whose removal the user does not confirm (670/0). The form's
// last element takes the freed place. True when it was removed.
bool RemoveFormElement(int16_t formIndex, int16_t& elementIndex);
// Adds copies of the elements to the form, 200 twips right and down, on the sheet given when
// the form has sheets: a copy keeps its ID only where the form has no element of it and the
// ID is not below the form's next one; a look-up follows its relation field's copy and goes
// again when the form has no such relation. Stops at the limits of the form. The IDs of the
// copies kept, in clipboard order.
std::vector<int32_t> PasteIntoForm(int32_t formIndex, const std::vector<ElementDef>& clipboard,
                                   const QStringList& names, int32_t sheetID);

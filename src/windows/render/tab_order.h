#pragma once
// Tab order of the element controls: the elements' "tabo" numbers made into positions
// 1, 2, 3, ..., gaps and duplicates renumbered in the definition; and the first focus.
#include "windows/render/form_host.h"

#include <cstdint>
#include <vector>

struct FormDef;

// Labels, shapes and static images take no part in the tab order.
bool IsTabFocusable(int16_t kind);
// The focusable elements in tab order; renumbers "tabo" of the elements it had to move.
std::vector<int16_t> AssignTabOrder(FormDef& form);
void SetTabIndexes(FormHost& host, bool listOrder);
// Numbers every element but the labels 0, 1, 2, ... by Left x 1000 + Top (mode 0, down each
// column) or Top x 1000 + Left (mode 1, along each row), form order among equals; labels keep
// their number.
void AutoTabOrder(FormDef& form, int mode);
// The element of the shown sheet with the lowest "tabo" (labels skipped), -1 for a form
// without elements.
int16_t FirstFocusElement(const FormDef& form, int16_t sheetIndex);
// Gives the focus to that element on the main window.
void FocusFirstElement();

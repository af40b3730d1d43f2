#pragma once
// Laying a designed form out on a host: one styled control per element, the spare controls
// hidden, the drawing order, the background, the canvas and the tab order.
#include "windows/render/form_host.h"

#include <cstdint>

struct ElementDef;

void frSet(FormHost& host, int32_t formIndex, bool designer);
// Warns once for every element whose ID repeats an earlier one of the same form.
void CheckDuplicateElementIDs(int32_t formIndex);
// Sends the controls of the form's "zorder" elements to the back, in list order.
void ApplyZOrder(FormHost& host, int32_t formIndex);
// Shows the sheet bar (two or more sheets, or the designer with one) and the canvas.
void ShowFormArea(FormHost& host, int32_t formIndex, bool designer);
// Pulls an element lying outside the form back so that 100 twips of it stay on the form;
// true when it moved.
bool RepairElementPlace(ElementDef& element, int32_t formWidth, int32_t formHeight);

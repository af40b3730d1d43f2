#pragma once
// The designer's selection: the element (or the form) chosen on the surface, a group of
// elements, the sizing handles around the choice, the guide lines and the edit buttons
// that follow the choice. The state is DesignerState's.
#include "engine/model/model_types.h"

#include <array>
#include <cstdint>
#include <vector>

struct HandlePlace {
    double Left = 0, Top = 0;
};
// The places of handles 0..7 (bottom-right, right, bottom, left, top, top-left,
// bottom-left, top-right) around a control at x0, y0 of size w x h (twips; the handles are
// 100 x 100).
std::array<HandlePlace, 8> HandlePlaces(double x0, double y0, double w, double h);
// x0, y0 of the chosen control in the coordinates of the handles' container: the surface's
// own place for the form, else the control's place plus the surface's place and 20 twips
// per unit of its border style.
void SelectionOrigin(bool form, double controlLeft, double controlTop, double surfaceLeft, double surfaceTop,
                     int surfaceBorder, double& x0, double& y0);

// Makes the control controlIndex of the kind's array the current element (kind -1: the
// form itself), places the handles and fills the property pages for it.
void SelectElementControl(int16_t kind, int16_t controlIndex);
// Takes the current element (or the form) as the element of the property pages.
void SelectCurrentElement();
// Stores the settings of the element that leaves the property pages and loads the new one's.
void ShowSelectedProperties();
// The selection becomes the given elements: none the form, one that element, more a group.
void SelectElements(const std::vector<ElementDef>& elements);
void PlaceSelectionFrame();
// Guide lines: HLinePic 0, 1 follow showFirst, VLinePic 0, 1 showSecond, the other four
// showExtra and showSecond; all hidden while the form itself is shown and no group is.
void ShowSelectionLines(bool showFirst, bool showSecond, bool showExtra);
// "copy", "cut" and "del" enabled exactly while an element or a group is chosen; the Edit
// menu's items follow the toolbar's buttons 1..4.
void UpdateEditButtons();
void UpdatePasteButton();
// Shows or hides row n of the rules page.
void ShowRuleRow(int16_t n, bool show);
// The sheet index (0..count-1) of the sheet with that ID; -1 when no sheet has it.
int16_t SheetIndexOfID(const FormDef& form, int32_t sheetID);
// The element of the surface under a press at (x, y) twips of the canvas, topmost first:
// its kind and control index; false on the empty surface.
bool HitTestSurface(double x, double y, int16_t& kind, int16_t& controlIndex);

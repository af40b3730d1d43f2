#pragma once
// What the form designer keeps between its calls: the element last chosen on the surface,
// the element whose settings the property pages hold, the group selection with its box, and
// the designer clipboard. One instance for the program; a reset for tests.
#include "engine/model/model_types.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace ui {
class Control;
}

// The ID that stands for the form itself as the element of the property pages.
inline constexpr int32_t kFormSelectionID = -777;
// A group is measured from these start values: any element's edge beats them.
inline constexpr int32_t kBoxStartLow = 50000;
inline constexpr int32_t kBoxStartHigh = -50000;

struct DesignerState {
    // The element last chosen on the surface: its kind (-1 the form), its control index in
    // its kind's array, its index in the form's element list, and its control (the surface
    // itself for the form).
    int16_t EdKindNow = 0;
    int16_t EdControlIndexNow = 0;
    int16_t EdElementIndexNow = 0;
    ui::Control* EdControlNow = nullptr;

    // The element of the property pages: its ID to show (kFormSelectionID the form), the
    // busy flag that the page handlers test, its control index (-1 when it is gone), its
    // kind (-1 the form, and also when it is gone), the ID whose settings the pages hold
    // (the form's ID negated while the form is shown), and its form and element index.
    int32_t EdSelElementID = 0;
    bool EdBusy = false;
    int16_t EdSelControlIndex = 0;
    int16_t EdSelKind = 0;
    int32_t EdPropElementID = 0;
    int16_t EdFormIndex = 0;
    int16_t EdElementIndex = 0;

    // The group selection: its box (twips) and, per element index of the current form,
    // -1 for a member and 0 otherwise. The flags are sized to the form when a group is made.
    int32_t EdBoxLeft = 0;
    int32_t EdBoxRight = 0;
    int32_t EdBoxTop = 0;
    int32_t EdBoxBottom = 0;
    std::vector<int16_t> EdSelFlags;

    // The designer clipboard: copies of the elements and their names.
    int16_t EdClipboardCount = 0;
    std::vector<ElementDef> EdClipboard;
    QStringList EdClipboardNames;

    // The press point on the empty surface, -1 when there is none.
    int32_t EdPressX = -1;
    int32_t EdPressY = -1;
};
DesignerState& Designer();
void ResetDesignerState();

// Whether element index i of the current form is a member of the group selection.
bool IsGroupMember(int32_t elementIndex);
// Sizes the flags to a form of count elements and clears them all.
void ClearGroupFlags(int32_t count);

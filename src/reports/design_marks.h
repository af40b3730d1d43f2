#pragma once
// The marks the report style designer puts on an element after drawing it: growth,
// alignment, absolute position, kind and selection.
#include "reports/element_frame.h"

#include <cstdint>
#include <vector>

// What the style designer publishes for the marks.
struct DesignMarksState {
    // One flag per element index of the area being designed, non-zero for a selected one;
    // the designer sizes it to the area.
    std::vector<int16_t> SelectedElements;
    // The designer's vertical offset, taken off the reference of an alignment mark.
    double VerticalOffset = 0;
};
DesignMarksState& DesignMarks();
void ResetDesignMarks();

void DrawDesignMarks(ElementDrawing& element);

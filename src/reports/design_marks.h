#pragma once
// The marks the report style designer puts on an element after drawing it: growth,
// alignment, absolute position, kind and selection.
#include "reports/element_frame.h"

void DrawDesignMarks(ElementDrawing& element);

#pragma once
// A chart element (kind 6), drawn from the run's chart of the element, or a sample in the
// designer.
#include "reports/element_frame.h"

void DrawChartElement(ElementDrawing& element);

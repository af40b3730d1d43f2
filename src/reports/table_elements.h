#pragma once
// A field element showing a list of related records, drawn as a table; sets the table's size.
#include "reports/element_frame.h"

void DrawTableElement(ElementDrawing& element);

#pragma once
// Pictures of the database's picture library on report elements: the background picture of
// any element and the picture of an image element.
#include "reports/element_frame.h"

// The element's background picture (key pic), drawn right after its background colour.
void DrawElementBackgroundPicture(ElementDrawing& element);
// An image element (kind 4).
void DrawImageElement(ElementDrawing& element);

#pragma once
// Field and special elements: the text each shows, attached-file pictures, the image-field
// placeholder of the designer, and rich text.
#include "reports/element_frame.h"

// A field element (kind 1): sets the text to draw, or draws the field's picture or rich text.
void DrawFieldElement(ElementDrawing& element);
// The text of a special element's special value (spec) for the page and record drawn.
QString SpecialValueText(const ReportElement& element, const QString& valueText);
// A special element (kind 3) outside the designer: sets the text of its special value.
void DrawSpecialElement(ElementDrawing& element);

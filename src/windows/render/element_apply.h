#pragma once
// Applying an element definition to its control: tool tip, pointer, font, colours, border,
// caption or text, limits, pictures, list items, table style and whether it shows. It does
// not place the control; the layout and the canvas fitting do that.
#include "windows/render/form_host.h"

#include <cstdint>

struct ElementDef;

void frSetEl(FormHost& host, int16_t formIndex, ui::Control& control, int16_t elementIndex, bool designer);

// The border of an element control: 0 none, 1 a flat single line, 2 three-dimensional.
void SetControlBorder(ui::Control& control, int16_t code);
// The maximum length of a text element (kind 2) by its type, format and size settings.
int MaxTextLength(const ElementDef& element);

// The designer shows a combo by a picture of one: its caption, elided only when the box is too
// narrow for it, and its drop-down button with the arrow at the right edge.
void DrawDesignerCombo(ui::PictureBox& picture, const QString& caption);
// The same for the combo of the control index on the designer's host, after its size changed.
void RedrawDesignerCombo(FormHost& host, int16_t controlIndex);
// The caption as that picture shows it, and the width of its button (twips).
QString DesignerComboCaption(const ui::PictureBox& picture, const QString& caption);
double DesignerComboButtonWidth(const ui::PictureBox& picture);

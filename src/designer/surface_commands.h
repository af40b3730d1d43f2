#pragma once
// The palette and edit toolbars of the designer and placing a prepared element.
#include <QString>

#include <cstdint>

// A click on a button of palette bar `bar` (0..6), by the button's key.
void EditorBar_ButtonClick(int16_t bar, const QString& key);
// Creates the element prepared in the palette at the surface point (twips); created tells
// whether it did.
void TryCreateEl(double x, double y, bool& created);

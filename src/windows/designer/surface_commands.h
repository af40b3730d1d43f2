#pragma once
// The palette and edit toolbars of the designer and placing a prepared element.
#include <QString>

#include <cstdint>

// A click on a button of palette bar `bar` (0..6), by the button's key.
void EditorBar_ButtonClick(int16_t bar, const QString& key);
// Creates the element prepared in the palette at the surface point (twips); created tells
// whether it did.
void TryCreateEl(double x, double y, bool& created);
// The palette button pressed now (a later one wins): its group letter and number; number -1
// when none is pressed.
void PreparedPaletteButton(QChar& group, int32_t& number);
// Moves the form being designed one place up (-1) or down (+1) in the list of forms; a beep
// at either end.
void MoveCurrentForm(int step);
// The element menu's caption label: a label named after the chosen element, 1500 twips to
// its left (never left of the surface), on its top.
void AddCaptionLabel();

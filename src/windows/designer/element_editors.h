#pragma once
// Editors of the designer that open right after an element was made: the list of a new
// combo and the check of a new multi-record list's relation set. Both work on the element
// chosen on the surface.
void EditComboList();
void CheckRelSet();

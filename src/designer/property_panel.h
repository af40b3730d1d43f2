#pragma once
// The property panel of the designer: filled from the element (or form) of the property
// pages, stored back into it, and showing the page chosen in the page list.
//
// Fills every page from the element EdSelElementID names (the form for kFormSelectionID),
// with EdBusy set while it runs.
void FillElementPropertyList();
// Writes the whole panel into the element or form whose settings the pages hold.
void StoreElementProperties();
// Shows the page of the row chosen in the page list.
void ShowPropertyEditor();

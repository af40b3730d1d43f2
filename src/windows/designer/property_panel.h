#pragma once
#include <QString>

class DesignerForm;

// The property panel of the designer: filled from the element (or form) of the property
// pages, stored back into it, and showing the page chosen in the page list.
//
// Fills every page from the element EdSelElementID names (the form for kFormSelectionID),
// with EdBusy set while it runs.
void FillElementPropertyList();
// Writes the whole panel into the element or form whose settings the pages hold.
void StoreElementProperties();
// Shows the page of the row chosen in the page list, with its title.
void ShowPropertyEditor();
// Stores the pages and applies them on the surface: to the element's control, or to the
// whole form (a change of the form's name renames its node in the forms tree instead).
// Nothing while the pages are being filled.
void ApplyPropertyEdit(const QString& key);
// Stores the pages and lays the form out again (after a tab page was added or deleted).
void ReloadDesignedForm();
// The element popup menu for the selection (several elements while the group picture shows).
void UpdateElementPopupMenu();
// The form's tab page list, its buttons and the popup menu's tab page items, after the
// form's tab pages changed.
void FillTabPageList();

// The selected element's left, top, width and height on the position page; hidden for the
// form and for a group.
void ShowElementPosition();
// The page title strip at the right end of the panel as wide as it is now.
void PlacePropertyPageTitle(DesignerForm& window);

class DesignerForm;
// The page handlers that only store and apply: the name box, the plain edits of the pages
// and the lists whose change is stored at once.
void ConnectPageHandlers(DesignerForm& window);

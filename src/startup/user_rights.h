#pragma once
// The current user's and the product's abilities applied to the main window.

// Enables or hides the main window's menus and buttons by the current rights.
void ApplyRightsToMenus(bool loggedIn);
// Sets the main window's menus and buttons again from the current user's rights.
void ApplyUserRights();

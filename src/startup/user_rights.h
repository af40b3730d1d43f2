#pragma once
// The current user's and the product's abilities applied to the main window.
#include "common/listener_list.h"

// Enables or hides the main window's menus and buttons by the current rights.
void ApplyRightsToMenus(bool loggedIn);
// Sets the main window's menus and buttons again from the current user's rights.
void ApplyUserRights();
// Told after the rights were applied again: what lasts only until then (the server's block
// of a client's work) ends.
ListenerList<>& UserRightsListeners();

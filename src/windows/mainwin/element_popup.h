#pragma once
// The main window's element popup menu and record list as the element commands use them.
class MainForm;

// Registers the window's popup items and record list with the element commands; unregistered
// again when the window goes.
void RegisterElementPopup(MainForm& w);
void UnregisterElementPopup(MainForm& w);

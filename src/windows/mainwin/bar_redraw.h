#pragma once
// Draws again each of the main window's bars that was drawn narrower than the window now is.
class MainForm;

void RedrawBarsNarrowerThanWindow(MainForm& w);

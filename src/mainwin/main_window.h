#pragma once
// The main window's services that other parts call.

// Closes the program through the main window's closing sequence.
void CloseSoftware();

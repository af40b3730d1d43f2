#pragma once
// Small launchers of the start-up module that other windows call.

// Shows the network window over the main window.
void ShowNetForm();

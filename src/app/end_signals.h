#pragma once
// A copy told to end by the system (SIGTERM at log-out or shutdown, SIGINT from the terminal)
// closes its database as File > Quit does, so that the next open finds the file closed.
void InstallEndSignals();

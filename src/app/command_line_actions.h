#pragma once
// The command line's own actions, run once the program has started.

// "-empty", "-test" and "-close", the last step of the start.
void RunCommandLineActions();

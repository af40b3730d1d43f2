#pragma once
// Installs the calls of the record and folder commands into the windows.
void InstallCommandCalls();

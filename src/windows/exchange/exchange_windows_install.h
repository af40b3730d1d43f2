#pragma once
// Installs the windows of the import and export folder into the hooks below them.
void InstallExchangeWindows();

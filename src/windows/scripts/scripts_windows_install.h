#pragma once
// Installs the script editor's windows into the hook tables of the layers below.
void InstallScriptWindows();

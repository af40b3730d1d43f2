#pragma once
// The windows of the engine for the layers below: the login window.
void InstallEngineWindows();

#pragma once
// The windows of actions for the layers below: the script debugger's wait for a command.
void InstallActionWindows();

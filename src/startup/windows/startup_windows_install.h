#pragma once
// The windows of startup for the layers below: the file dialogs, the message boxes and the
// font choosers.
void InstallStartupWindows();

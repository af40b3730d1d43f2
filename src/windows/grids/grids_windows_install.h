#pragma once
// The windows of the grids for the layers and peers that cannot reach them: the table-style
// editor for the dialogs.
void InstallGridWindows();

#pragma once
// What records give the layers below them: leaving a record commits what its text boxes
// still hold, the record windows and their launchers.
void InstallRecordWindows();

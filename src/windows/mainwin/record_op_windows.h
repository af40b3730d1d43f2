#pragma once
// The main window's side of the record and folder operations: new rows for new records,
// the record window of a new record, folder-tree nodes added, removed, selected and shown,
// the record list refilled, and a network client's new record asked of the server.

// The folder whose node is selected in the tree is shown.
void ShowSelectedRoot();
// The record list filled again from the current folder, its filter run again, with the
// current record's row selected.
void RefillRecordGrid();

// Installs these for the record operations below.
void InstallRecordOpWindows();

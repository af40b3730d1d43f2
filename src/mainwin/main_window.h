#pragma once
// The main window's services that other parts call.

// Closes the program through the main window's closing sequence.
void CloseSoftware();

// Prepares the main window for the database just loaded and clears NoDatabase.
void PrepareWorkMode(bool flag);
// Removes every row of the main record grid.
void ClearMainRecordGrid();

// Brings the main window to the front once it can be (a wizard that opened a database).
void RequestMainActivation();

// Puts the folders whose tree nodes are open into the head's expanded list.
struct DatabaseDef;
void CollectExpandedRoots(DatabaseDef& db);

// Shows the folder tree as a web page (databases with the setting "treeview_wb").
void ShowFolderTreePage();

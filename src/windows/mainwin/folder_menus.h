#pragma once
// The folder menu, the table-style menu and the Add menu follow the open database and the
// current folder.

// The table-style entries (one per style) and the Add menu's record and folder entries;
// every listed form gets a table style first.
void BuildNewRecordMenu();
// The folder menu's commands, checks and layout entries for the current folder.
void ApplyFolderMenuStates();

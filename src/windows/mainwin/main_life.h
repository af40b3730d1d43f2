#pragma once
// The main window's life beyond its load: its resize and remembered geometry, the File menu's
// quit entries, closing the database and logging in again, acknowledging calculation errors,
// and the launchers of the import and export dialog and of the database properties.
#include <QString>

#include <cstdint>

class MainForm;

// The window's resize: the panes laid out again while a database is open; from the second
// resize on, the geometry is remembered.
void MainFormResize(MainForm& w);
// The options take the window's state unless it is minimised (a state stored while minimised
// would stick), and its place and size only while it is normal.
void StoreWindowGeometry(int state, double left, double top, double width, double height);

// Saves and closes the database; false (and the database still open) when either refuses.
bool TryCloseDatabase();
// Closes the database and opens the same file again with the login window forced; false at
// once when the database refuses to close.
bool LogInAgain();
// Hides the calculation-error indicator and shows the current folder and record again;
// nothing while the indicator is hidden.
void ResetCalcErrors();
// The calculation-error indicator, shown by the formula engine with the error's description.
void ShowCalcErrorIndicator(bool visible, const QString& message);
// The calculation-error panel's buttons: 0 shows the record and the description, 1 clears it.
void ccErrButt_Click(int index);

// The import and export dialog, after the network and ability checks; its result value.
int32_t StartImportDialog(const QString& preset, int32_t mode, bool show);
int32_t StartExportDialog(const QString& preset, int32_t mode, bool show);
// The database properties at a page, for a user with full access on a database not shared.
void ShowDBProps(int16_t page);
// The button-bar editor; until it is built every caller is told that it is not available yet.
void EditToolbar(int16_t reportFlag, int16_t toolbar);

// The File menu's quit entries: 0 log in again, 1 close the database, 3 quit.
void mnuQuit_Click(int index);

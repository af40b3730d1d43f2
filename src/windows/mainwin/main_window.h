#pragma once
// The main window's services that other parts call.
#include "engine/model/model_types.h"

#include <QString>

#include <array>
#include <functional>

#include <cstdint>

// Closes the program through the main window's closing sequence.
void CloseSoftware();
// The closing sequence itself (the window's query-unload); false keeps the program running.
bool RunClosingSequence();
// How the closing sequence ends the message loop; tests that close in-process replace it.
std::function<void(int code)>& ProgramExitCall();

// Loads the main window at start, hidden; the font settings learn its widget.
void LoadMainWindowHidden();
// Prepares the main window once at start, while it is loaded but hidden.
void PrepareMainWindow();
// The stored fonts on the folder tree, the record list and the sheet bar; the calculation-
// error bar drawn; the folder view redrawn.
void ApplyMainWindowFonts();
// The calculation error bar's face, in the current fonts and texts.
void DrawCalcErrorBar();
// The current language's texts on the fixed captions.
void ApplyMainFormTexts();
// Prepares the main window for the database just loaded and clears NoDatabase.
void PrepareWorkMode(bool flag);
// The database state of the main window (part of work mode).
void PrepareDatabaseMode();
// The grey workspace: no database, nobody logged in, views hidden, menus reduced.
void PrepareNoDatabaseMode();
// Removes every row of the main record grid.
void ClearMainRecordGrid();
// Rebuilds the folder tree from the folder elements of the open database.
void BuildRootTree();
void RestoreExpandedFolders();

// Menus by rights: the database items, the top menus, the record menu's items.
void EnableWorkMenus(bool flag);
void ApplyRightsToMainMenus(bool flag);
void SetRecordMenuVisibility();

// Closes the secondary windows in their fixed order, ignoring failures.
void UnloadAllForms();

// The wizards' welcome page for the modes "welcome", "start" and "new".
QString ShowWelcome(const QString& mode);
void ShowAboutWindow();
// Activates the main window while a window that opened a database asks for it.
void ActivateMainIfPending();
// Opens a database that another copy of the program handed over: from the event loop, so
// that the handing copy has its answer first, with the main window brought up for it.
void OpenHandedOverDatabase(const QString& path);

// Commands of the menus.
void OpenRecentCommand(int index);
void CharSetMenuCommand(int index);
void LanguageMenuCommand(int index);

// The three user button bars: 0 the database's, 1 the folder's, 2 the query results'.
std::array<ToolbarDef, 3>& Toolbars();

// The status lamp drawn on the status bar: one step.
void SetStatusLamp();
void SetLampState(int16_t state);

// The developer panel and its console.
void ShowDebugPanel(bool show);
void SetDebugPanelMinimized(bool minimized);
void PlaceDebugPanel();
bool DebugPanelAllowed();
void AskDebugCommand();
// The developer panel shows the record and form IDs and the record's mark for "-empty"; the
// folder's ID and mark (no record mark on a folder page).
void ShowDebugRecord(RecordData& record);
void ShowDebugRoot(int32_t rootID, bool saveInEmpty, bool pageView);
// A click on one of the panel's marks: 0 the record shown, 1 the folder shown.
void DebugCheckClick(int index);
void RunDebugCommand(const QString& command);
// The panel's buttons: 0 copies the open database, 1 shows a record by ID, 2 asks for a
// command, 3 RestoreDBToText.
void DebugButtClick(int index);
// Restored, the panel comes back in the middle of the window.
void DebugRestoreButt_Click();
void DebugDragLab_MouseDown(int button, int shift, double x, double y);
void DebugDragLab_MouseMove(int button, int shift, double x, double y);
// The forms' names and their text fields' names, a group per form, into a file the
// developer chooses.
void ExportFormsText();
QString FormsExportText();
void lssNewGroup(QString& text, const QString& name);
void lssNewLine(QString& text, int64_t number, const QString& value);
// Lists the records of a database file that is not open into a text file, skipping the
// bodies the record reader refuses.
void RestoreDBToText();

// Puts the folders whose tree nodes are open into the head's expanded list.
struct DatabaseDef;
void CollectExpandedRoots(DatabaseDef& db);

// Shows the folder tree as a web page (databases with the setting "treeview_wb").
void ShowFolderTreePage();

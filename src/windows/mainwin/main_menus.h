#pragma once
// The main window's menus: View (panes, status bar, advanced), File (new, open, connect,
// share, recent), language and character set, Help, the Editor menu, Import and Export, the
// database options, the user menus of a packaged application and the entries of the element
// pop-up menus; and moving to the first, previous, next or last record.
#include "startup/recent_files.h"
#include "startup/text_table.h"

#include <QString>

#include <cstdint>
#include <vector>

class MainForm;

void mnuView2_Click(int index);
// Swapping the list and the record pane; not built yet, it says so.
void SwapViews();
void mnuViewAdv_Click(int index);
// The view menu's check marks from the view flags.
void SetViewMenuChecks();
// The status bar's network role and user; hidden while nobody is logged in.
void UpdateStatusLabels();

// The File, Help, design and database-options entries run their menu table's commands.
// The File menu's recent databases and the View menu's languages as their lists stand.
void ShowRecentFilesMenu(MainForm& w, const RecentFilesMenu& menu);
void ShowLanguageMenu(MainForm& w, const std::vector<LanguageMenuItem>& items);
// The recent-files list and the language list show in the main window's menus.
void InstallMainMenuViews();

void mnuFile2_Click(int index);
void mnuHelp2_Click(int index);
void mnuDesigner_Click(int index);
void mnuIm2_Click(int index);
void mnuEx2_Click(int index);
void mnuDBOpt_Click(int index);
// The mail program on the maker's feedback address (a setting of the product definition).
void MailFeedback();
// File > Print: what the folder view shows; the records (also of a query result) through the
// print dialog.
void PrintAuto();
// Printing a folder's web page (content kind 1) through the print dialog.
void PrintFolderPage(int32_t contentKind);
// File > Update database: replays an update file's recorded import on the open database.
void RunDatabaseUpdate();
// The database properties, or the user's own password while the entry is captioned so.
void DatabasePropertiesOrPassword();

// The user's own password changed: the new one stored through the password setter (and on a
// client sent to the server) only when one was typed; false when nothing changed.
bool ChangeOwnPassword();

// The user menus: menu 0, 1 or 2 and its entry; the product definition's script under
// "mymenu_script" (with the prefix "1" or "2" for the second and third menu) and the index.
void RunUserMenuEntry(int menu, int index);
// The three user menus from the product definition: per menu the caption, whether it shows
// ("1"), the number of entries and each entry's caption; a hidden menu stops the build.
void BuildUserMenus();
// The key of that script.
QString UserMenuScriptKey(int menu, int index);
// The element pop-up menus leave the choice in their parent's tag ("comb", "butt" with the
// index, "comb100" for a new list item, "jpg").
void mnuCombo_Click(int index);
void mnuComboN_Click(int index);
void mnuButt_Click(int index);
void mnuPicJPG_Click();

// Direction 0 first, 1 previous, 2 next, 3 last, in the current folder's records.
void frNavRecords(int16_t direction);

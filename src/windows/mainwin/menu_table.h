#pragma once
// The fixed entries of the main window's menus and pop-up menus, one table a menu: each
// entry with the text of its caption, the command it runs and when it is enabled. The
// captions, the clicks and the enabled state at opening all come from here, so that an entry
// cannot say one thing and do another. Lists built at run time (forms, recent databases,
// languages, queries, attachments, links, user operations) keep their own builders.
#include <QString>

#include <vector>

class MainForm;
namespace ui {
class Menu;
class MenuArray;
}  // namespace ui

struct MenuEntry {
    // The entry: member Index of an array, or a menu of its own (Array null).
    ui::MenuArray* (*Array)(MainForm&) = nullptr;
    int Index = -1;
    ui::Menu* (*Single)(MainForm&) = nullptr;
    // The caption's text; group 0: a separator, or a caption made at run time (see Command).
    int Group = 0;
    int Item = 0;
    bool Dots = false;
    // What the entry runs, by the program's name for it; empty for a sub-menu or a separator.
    const char* Command = "";
    void (*Run)(MainForm& w, int index) = nullptr;
    // Decided each time its menu opens; null: the entry keeps what the folder, the rights and
    // the work mode decided.
    bool (*Enabled)(MainForm& w) = nullptr;
};

struct MenuTable {
    const char* Name;  // the menu's control name
    ui::Menu* (*Top)(MainForm&);
    std::vector<MenuEntry> Entries;
};

// Every menu of the main window, the menu bar's first and the pop-up parents after them.
const std::vector<MenuTable>& MainMenuTables();
// The entry's control, null while its array lacks that member.
ui::Menu* MenuOf(MainForm& w, const MenuEntry& e);
// The table entry of the control, null for an entry of a run-time list.
const MenuEntry* FindMenuEntry(MainForm& w, const ui::Menu& menu);
// The caption that the table gives the entry.
QString TableCaption(const MenuEntry& e);

// Captions of every table entry in the current language.
void ApplyMenuTableCaptions(MainForm& w);
// Clicks of the table's entries run their commands; each menu's opening applies its rules.
void WireMenuTables(MainForm& w);
// The desktop's standard keys (open, new, find, print, quit, help) on their entries, as keys of
// the main window only; a key that one of the database's buttons takes as its hot key is left
// to that button. Run again when the button bars change.
void ApplyStandardShortcuts(MainForm& w);
// Runs the command of the table entry of the array's member; false when it has none.
bool RunMenuEntry(MainForm& w, ui::MenuArray& array, int index);

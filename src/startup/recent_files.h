#pragma once
// The recent databases list: Options.RecentFiles, most recent first, "-" a free slot, shown
// as four numbered entries in the File menu.
#include <QString>

#include <array>
#include <functional>

// What the File menu shows for the list.
struct RecentFilesMenu {
    std::array<bool, 4> EntryVisible{};
    std::array<QString, 4> EntryCaption;
    bool Line1Visible = false;
    bool QuitSeparatorVisible = false;  // mnuQuit(2)
    bool Line2Visible = false;
};

struct RecentFilesState {
    RecentFilesMenu Menu;
    // The main window's items "switch user" and "close" (mnuQuit 0 and 1) decide the separator.
    bool Quit0Visible = false;
    bool Quit1Visible = false;
    // The main window installs this to show Menu.
    std::function<void(const RecentFilesMenu&)> OnMenuChanged;
};

RecentFilesState& RecentFiles();
void ResetRecentFiles();

// Puts path at the top (an equal entry moves up), refreshes the menu, writes the options.
void AddRecentFile(const QString& path);
// Asks, and on Yes frees every slot.
void ClearRecentFiles();
void RefreshRecentFilesMenu();

#pragma once
// The query-results window. It carries pop-up menus that the main window shows over its own
// controls: each item writes its choice into its menu's tag, which the opener reads once
// the menu has closed.
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

class SlideForm : public ui::Window {
public:
    SlideForm();

    // The commands of a related-record cell: add, new, remove (tag "add", "new", "remove"),
    // and view, one item per related record (tag "view", the record's ID in the view's tag).
    ui::Menu mnuGridMMR{this, "mnuGridMMR", "Related records"};
    ui::MenuArray mnuGridMMR2{&mnuGridMMR, "mnuGridMMR2", "Add..."};
    ui::Menu mnuGridMMRView{&mnuGridMMR, "mnuGridMMRView", "View"};
    ui::MenuArray mnuGridMMRView2{&mnuGridMMRView, "mnuGridMMRView2", "-"};
    // A report list's menu: refresh, edit the query, edit its appearance (tag: the index).
    ui::Menu mnuQueryPopupMenu{this, "mnuQueryPopupMenu", "Query"};
    ui::MenuArray mnuQueryPopupMenu2{&mnuQueryPopupMenu, "mnuQueryPopupMenu2", "Refresh"};
};

// The one query-results window, loaded on first use.
SlideForm& SlideFormWindow();
// Removes it without further ado (a test's fresh start).
void DiscardSlideForm();

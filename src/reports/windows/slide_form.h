#pragma once
// The query-results window. It carries pop-up menus that the main window shows over its own
// controls: each item writes its choice into its menu's tag, which the opener reads once
// the menu has closed. In its totals kind it shows a column's totals as fixed-pitch text.
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

class SlideForm : public ui::Window {
public:
    SlideForm();

    // Hides the controls of every kind; each kind shows its own again.
    void HideModeControls();
    // Shows the text in the totals kind; the caller shows the window modeless. A window
    // already shown keeps its place and size. The answer is always false.
    bool InitTotals(const QString& text);

    // "totals" once InitTotals ran; it chooses the layout.
    QString WindowKind;
    ui::TextBox TotalsText{this, "TotalsText"};

    // The commands of a related-record cell: add, new, remove (tag "add", "new", "remove"),
    // and view, one item per related record (tag "view", the record's ID in the view's tag).
    ui::Menu mnuGridMMR{this, "mnuGridMMR", "Related records"};
    ui::MenuArray mnuGridMMR2{&mnuGridMMR, "mnuGridMMR2", "Add..."};
    ui::Menu mnuGridMMRView{&mnuGridMMR, "mnuGridMMRView", "View"};
    ui::MenuArray mnuGridMMRView2{&mnuGridMMRView, "mnuGridMMRView2", "-"};
    // A report list's menu: refresh, edit the query, edit its appearance (tag: the index).
    ui::Menu mnuQueryPopupMenu{this, "mnuQueryPopupMenu", "Query"};
    ui::MenuArray mnuQueryPopupMenu2{&mnuQueryPopupMenu, "mnuQueryPopupMenu2", "Refresh"};

protected:
    void Form_Resize() override;
};

// The one query-results window, loaded on first use.
SlideForm& SlideFormWindow();
// Removes it without further ado (a test's fresh start).
void DiscardSlideForm();

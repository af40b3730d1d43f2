/*
 * Points the shared element popup record at the menus of one main form, and empties it again for
 * that same form.
 */
#include "mainwin/element_popup.h"

#include "mainwin/main_form.h"
#include "records/combo_commands.h"
#include "records/element_actions.h"

void RegisterElementPopup(MainForm& w)
{
    ElementPopupMenu& m = ElementPopup();
    m.Owner = &w;
    m.Popup = &w.mnuElPopup;
    m.ComboN = &w.mnuComboN;
    m.Combo = &w.mnuCombo;
    m.Butt = &w.mnuButt;
    m.MrMove = &w.mnuMrMove;
    m.MrMove2 = &w.mnuMrMove2;
    LoadElementPopupItems(m);
    MainForm* window = &w;
    // Choosing entry 2 leaves the tag "move2" on the popup menu.
    w.mnuMrMove2.Click = [window](int index) {
        window->mnuElPopup.SetTag(QStringLiteral("move") + QString::number(index));
    };
    ComboCommandCalls().MainGrid = [window]() -> ui::GridSurface* { return &window->MainGrid; };
}

void UnregisterElementPopup(MainForm& w)
{
    // Another form may have registered since, and its pointers have to survive this call.
    if (ElementPopup().Owner != &w)
        return;
    ElementPopup() = ElementPopupMenu();
    ComboCommandCalls().MainGrid = nullptr;
}

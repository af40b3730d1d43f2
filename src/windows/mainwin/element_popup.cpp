#include "windows/mainwin/element_popup.h"

#include "windows/mainwin/main_form.h"
#include "windows/records/combo_commands.h"
#include "windows/records/element_actions.h"
#include "windows/reports/slide_form.h"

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
    w.mnuMrMove2.Click = [window](int index) {
        window->mnuElPopup.SetTag(QStringLiteral("move") + QString::number(index));
    };
    ComboCommandCalls().MainGrid = [window]() -> ui::GridSurface* { return &window->MainGrid; };
    ComboCommandCalls().ShowTotals = [](const QString& text) {
        SlideForm& totals = SlideFormWindow();
        totals.InitTotals(text);
        totals.Show(ui::vbModeless);
    };
}

void UnregisterElementPopup(MainForm& w)
{
    if (ElementPopup().Owner != &w)
        return;
    ElementPopup() = ElementPopupMenu();
    ComboCommandCalls().MainGrid = nullptr;
    ComboCommandCalls().ShowTotals = nullptr;
}

#pragma once
// The sheets of the form being designed (add, delete, move, rename, the sheet shown), the
// sheet of the selected elements, and the keyboard order of the elements.
#include "engine/model/model_types.h"

#include <cstdint>

class DesignerForm;

// Settings kept per sheet under the sheet's position follow their sheet: moving exchanges
// them, deleting drops the sheet's and moves the later ones down one position.
void ExchangeSheetSettings(FormDef& form, int16_t a, int16_t b);
void DropSheetSettings(FormDef& form, int16_t position);

// The handlers of the sheet page, the element's sheet chooser, the element menu's Sheet
// items and the tab-order page.
void tabAddButt_Click();
void tabDelButt_Click();
void tabMoveButt_Click(int index);
void tabNameButt_Click();
void tabList2_Click(int index);
void mnuEpSheet_Click(int index);
void tabOrdButt_Click(int index);
// Makes the tab-order page's up and down buttons and connects every handler above.
void ConnectSheetHandlers(DesignerForm& window);

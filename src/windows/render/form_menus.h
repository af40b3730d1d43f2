#pragma once
// Lists kept in step with the database model: the main window's menus of saved queries and
// of the current form's fields, and the combos that pick a form's text-output template.
#include "platform/ui/controls.h"
#include "platform/ui/menu.h"

#include <cstdint>
#include <functional>

struct RecordData;

// The main window's menu arrays these builders fill; the main window registers them.
struct MainWindowMenus {
    ui::MenuArray* mnuRep2 = nullptr;        // one item per query
    ui::MenuArray* mnuRepM = nullptr;        // item 0 shows while a query item shows
    ui::MenuArray* mnuMainField2 = nullptr;  // one item per value-holding field
};
MainWindowMenus& MainMenus();
void ResetMainMenus();

void BuildQueryMenu();
void BuildFieldMenu();
// Adds the templates of form f whose kind the filter (text 3655, item filterItem) names;
// the item value is f * 700 + t, and the selected pair is selected.
void FillTemplateCombo(ui::ComboBox& combo, int16_t formIndex, int16_t filterItem, int16_t selectedForm,
                       int16_t selectedTemplate);
// The pair of the selected entry; -1 and -1 when none is selected.
void GetComboFieldPair(const ui::ComboBox& combo, int16_t& formIndex, int16_t& templateIndex);

// Shows items 0 .. count - 1 of the array, each filled by fill, and hides the others.
void ShowMenuItems(ui::MenuArray& items, int count, const std::function<void(ui::Menu&, int)>& fill);
// The user operations of the record's form (its "pmenu_" settings) followed by a separator;
// the number of operations.
int FillUserOpMenu(ui::MenuArray& items, const RecordData& record);

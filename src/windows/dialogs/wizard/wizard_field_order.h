#pragma once
// The page on which a wizard that makes a report style or a template takes a record type and
// the fields it shows, ticked and put in order.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <cstdint>
#include <vector>

class WizardForm;

// A ticked field as the page hands it on.
struct ChosenField {
    int32_t ID = 0;
    QString Name;
};

class FieldOrderPage {
public:
    explicit FieldOrderPage(WizardForm& form);

    ui::PictureBox FormFieldsFrame;
    ui::Label FFLab0;
    ui::ComboBox FFCombo;  // record types, item data the form ID
    ui::Label FFLab1;
    ui::ListBox FFList;  // the form's data fields, item data the element ID; ticked = chosen
    ui::CommandButton FFButt0;
    ui::CommandButton FFButt1;

    void Load();
    void FFCombo_Click();
    // 0 moves the current field up, 1 down; at either end only a beep.
    void FFButt_Click(int index);
    // The chosen record type's ID, 0 when none is chosen.
    int32_t ChosenFormID() const;
    // The ticked fields from top to bottom.
    std::vector<ChosenField> ChosenFields() const;

private:
    WizardForm& w;
};

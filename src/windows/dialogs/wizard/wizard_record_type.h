#pragma once
// The record type wizard: a record type added to the open database from a form template,
// named, with a folder holding a first record and a relation to another record type. After
// a new database it opens with an introduction and cannot be cancelled.
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <cstdint>

class WizardForm;

// Relation types, as listed: several both ways, one both ways, several on the new form, one on it.
inline constexpr int kRelationTypes = 4;
// Whether the list that relation type r puts on the new form (toOther) or on the other form
// shows several records.
bool RelationListsSeveral(int relationType, bool onNewForm);
// The caption of relation type 2 or 3 with the two names put in.
QString RelationTypeCaption(int relationType, const QString& newName, const QString& otherName);

class RecordTypePage {
public:
    explicit RecordTypePage(WizardForm& form);

    ui::PictureBox frFrame0, frFrame1, frFrame2;
    ui::Label frLab0;  // the introduction after a new database
    ui::Label frLab9;
    ui::ListView frList1a;  // the templates as the user picks them
    ui::ListView frList1;   // the same, each item's tag its field list
    ui::Label frLab3;
    ui::TextBox frText1;  // the chosen template's fields
    ui::Label frLab4;
    ui::TextBox frText0;  // the record type's name
    ui::CheckBox frCheck0;
    ui::Label frLab2;
    ui::TextBox frText2;  // the folder's name
    ui::PictureBox frAdvPic;
    ui::CheckBox frCheck1;
    ui::Label frLab5;
    ui::ComboBox frCombo0;  // the other record type
    ui::Label frLab6;
    ui::ComboBox frCombo1;  // the relation type

    void Load();
    void SetUp();
    void ShowStep();
    // Finish stays off until a template is chosen.
    void AfterStepHeader();
    bool Finish();

    void frList1_ItemClick(ui::ListItem* item);
    void frList1a_RowChange();
    void frText_Change(int index);
    void frCheck_Click(int index);
    void UpdateRelationTypes();
    // The template ID of the chosen row, -1 when none.
    int32_t ChosenTemplateID() const;

private:
    WizardForm& w;
};

#pragma once
// The wizard that makes a report style for a record type: empty, or from a table or forms
// template of the templates database with the chosen fields put in.
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <cstdint>
#include <vector>

class WizardForm;
struct ReportArea;

// The place of column c of n in a style of width w, the gap of 100 before all but the first.
struct ColumnPlace {
    int32_t Left = 0;
    int32_t Width = 0;
};
ColumnPlace TableColumnPlace(double width, int c, int n);

class ReportStylePage {
public:
    explicit ReportStylePage(WizardForm& form);

    ui::PictureBox tmpFrame0;  // template list and preview
    ui::Label tmpSelLab;
    ui::ComboBox tmpSelCombo;  // item data the template style's ID
    ui::PictureBox tmpViewPic1;
    ui::PictureBox tmpFrame1;  // options, name, record type of an empty style
    ui::PictureBox tmpWizMorePic0;
    ui::Label tmpGroupLab;
    ui::ComboBox tmpGroupCombo;  // item data the field ID, 0 for the blank last item
    ui::CheckBox tmpCheck0;
    ui::ComboBox tmpSubTotalCombo;
    ui::CheckBox tmpCheck1;
    ui::PictureBox tmpWizMorePic1;
    ui::Label tmpColLab;
    ui::ComboBox tmpColCombo;
    ui::CheckBox tmpCheck2;
    ui::Label tmpNamLab;
    ui::TextBox tmpNamText;
    ui::Label tmpLab0;
    ui::ComboBox tmpFCombo;
    ui::CheckBox TmpEditCheck;
    ui::PictureBox tmpFrame2;  // table or forms layout
    ui::OptionButton tmpOpt0;
    ui::OptionButton tmpOpt1;

    void Load();
    void SetUp();
    void ShowStep();
    void AfterNext();
    // The group and subtotal lists of the record type chosen on the field page.
    void FillGroupLists();
    void tmpOpt_Click();
    void tmpSelCombo_Click();
    void tmpGroupCombo_Click();
    bool Finish();

private:
    bool FinishEmpty();
    bool FinishFromTemplate();
    void BuildTable(int32_t styleIndex, int32_t formID, double width, int32_t group, int32_t subtotal);
    void BuildForms(int32_t styleIndex, int32_t formID, double width);
    WizardForm& w;
};

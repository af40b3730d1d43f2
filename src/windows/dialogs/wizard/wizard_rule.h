#pragma once
// The condition page (wizard kind 10): one condition of a query, rule set, colour rule or rule
// list, its left side a field, a formula or a system value, its operator, maybe negated, and
// its right side of seven kinds, stated in words under the controls as the user works.
#include "engine/model/rule_sets.h"
#include "platform/ui/controls.h"
#include "platform/ui/picture_box.h"

#include <QString>

#include <array>
#include <cstdint>

class WizardForm;

inline constexpr int16_t kWizardRule = 10;

// What EditRule hands the page and takes back from it.
struct ConditionHandOver {
    RuleCondition ConditionNow;
    int16_t ConditionFormIndex = -1;
    // Passed through to the formula editor as its mode.
    int16_t ConditionContext = 0;
    bool ConditionEditOK = false;
};
ConditionHandOver& ConditionEdit();
void ResetConditionEdit();

class RulePage {
public:
    explicit RulePage(WizardForm& form);

    ui::PictureBox RuleFrame;
    ui::Label RuleLab0, RuleLab1, RuleLab2, RuleLab3, RuleLab4, RuleLab5;
    ui::ComboBox RuleField0, RuleField1, RuleField2;
    ui::CommandButton Rule1FormulaButt;
    ui::CheckBox RuleNotCheck;
    ui::TextBox Rule2Text;
    ui::ComboBox Rule2FieldCombo0, Rule2FieldCombo1, Rule2FieldCombo2, Rule2FieldCombo3;
    ui::CommandButton Rule2RecordButt;
    ui::CommandButton Rule2FormulaButt;
    ui::CommandButton Rule2CustomStringButt;
    ui::CheckBox RuleEmptyFlag;
    ui::Label& RuleLab(int i) { return *m_labs[static_cast<size_t>(i)]; }
    ui::ComboBox& RuleField(int i) { return *m_fields[static_cast<size_t>(i)]; }
    ui::ComboBox& Rule2FieldCombo(int i) { return *m_combos[static_cast<size_t>(i)]; }

    // The condition as the page describes it now.
    RuleCondition CurRule;
    int16_t RuleFormIndex = -1;
    bool RuleLoading = false;

    void Load();
    void SetUp();
    void Finish();

    void SetRuleOperList(int16_t op);
    void BuildRuleFromPage();
    void ShowRuleText();
    void ShowRuleRecord();
    void RuleField_Click(int index);
    void Rule1FormulaButt_Click();
    void Rule2CustomStringButt_Click();
    void Rule2FormulaButt_Click();
    void Rule2RecordButt_Click();
    void Rule2FieldCombo_Click(int index);

private:
    void KindChosen();
    void LeftChosen();
    int32_t RuleFormID() const;
    QString EditRuleFormula(const QString& encoded) const;

    std::array<ui::Label*, 6> m_labs;
    std::array<ui::ComboBox*, 3> m_fields;
    std::array<ui::ComboBox*, 4> m_combos;
    WizardForm& w;
};

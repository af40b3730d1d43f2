#pragma once
// The rule panel that every dialog with a condition list shows: the list's rows in one grid,
// the rule buttons beside it (new, the drop-down of other new rules, edit, delete, AND/OR,
// brackets) and the cut, copy and paste buttons of the program-wide rule buffer below it.
// The panel edits the list it is given in place.
#include "engine/model/rule_sets.h"
#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/ui/grid.h"
#include "platform/ui/timer.h"

#include <QString>

#include <functional>

class RulePanel {
public:
    explicit RulePanel(ui::Container* frame);

    ui::Grid RulesGrid;
    ui::CommandButton ruleButt0;
    ui::DropDownButton ruleButt1;
    ui::CommandButton ruleButt2;
    ui::CommandButton ruleButt3;
    ui::CommandButton ruleButt4;
    ui::CommandButton ruleButt5;
    ui::CommandButton ruleButt6;
    ui::CommandButton ruleBuffButt0;
    ui::CommandButton ruleBuffButt1;
    ui::CommandButton ruleBuffButt2;
    ui::TimerControl PopupTimer;

    // The grid's place in the frame; the buttons stand to its right and below it.
    void Place(double left, double top, double gridWidth, double gridHeight);
    // The list to show and edit; null shows no rows and leaves every command off.
    void Show(RuleSet* set);
    RuleSet* Rules() const { return m_set; }
    // The rows again from the list (after the caller changed it).
    void Refill();
    // The rule buttons that apply to the current row.
    void UpdateRuleButtons();
    // Paste is usable exactly while the rule buffer holds items.
    void UpdateRuleBufferButtons();

    // Whether the drop-down entries of ruleButt 1 add a rule (field, variable, formula in
    // their order); where they do not, choosing one does nothing.
    bool MenuAddsRules = true;
    // Told after a command changed the list.
    std::function<void()> Changed;

    void ruleButt_Click(int index);
    void ruleButt_MenuItemClick(int index);
    void ruleBuffButt_Click(int index);

private:
    void PopupTimer_Timer();
    void AfterCommand();
    ui::CommandButton* BufferButton(int index);

    RuleSet* m_set = nullptr;
    int m_pendingMenu = 0;
};

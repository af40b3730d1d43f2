/*
 * Ties a grid and its buttons to one RuleSet that belongs to the caller and hands each command to
 * the functions that edit that list. Show stores the pointer, Refill builds the rows from it, and
 * the command handlers return early while no list is set. A command ends in AfterCommand, which
 * works out the button states again and then tells the owner through Changed. Entries of the
 * drop-down take a detour: m_pendingMenu carries the choice from the click to the next tick of
 * PopupTimer.
 */
#include "windows/dialogs/rule_panel.h"

#include "windows/dialogs/choosers/pickers.h"
#include "windows/dialogs/safe_focus.h"
#include "formula/formula_editing.h"
#include "grids/rule_lists.h"
#include "startup/text_table.h"

namespace {

// Passed as a callback to the functions that add or edit rules. A variable is asked for in a plain
// input box, where ok tells a cancel from an answer; other kinds open the formula editor for the
// given form. An empty text counts as no answer in both cases.
bool AskRuleText(const QString& kind, int32_t formIndex, QString& text)
{
    if (kind == QLatin1String("var")) {
        bool ok = false;
        text = InputText(GetText(1245, 1), QString(), false, ok);
        return ok && !text.isEmpty();
    }
    text = FormulaEditingCalls().EditFormula(QString(), 4, formIndex, QString(), QString());
    return !text.isEmpty();
}

}  // namespace

RulePanel::RulePanel(ui::Container* frame)
    : RulesGrid(frame, QStringLiteral("RulesGrid")), ruleButt0(frame, QStringLiteral("ruleButt"), 0),
      ruleButt1(frame, QStringLiteral("ruleButt"), 1), ruleButt2(frame, QStringLiteral("ruleButt"), 2),
      ruleButt3(frame, QStringLiteral("ruleButt"), 3), ruleButt4(frame, QStringLiteral("ruleButt"), 4),
      ruleButt5(frame, QStringLiteral("ruleButt"), 5), ruleButt6(frame, QStringLiteral("ruleButt"), 6),
      ruleBuffButt0(frame, QStringLiteral("ruleBuffButt"), 0),
      ruleBuffButt1(frame, QStringLiteral("ruleBuffButt"), 1),
      ruleBuffButt2(frame, QStringLiteral("ruleBuffButt"), 2), PopupTimer(frame, QStringLiteral("PopupTimer"))
{
    // The null at position 1 keeps array positions equal to button indexes; ruleButt1 has another
    // type and is wired separately below.
    ui::CommandButton* rule[] = {&ruleButt0, nullptr,    &ruleButt2, &ruleButt3,
                                 &ruleButt4, &ruleButt5, &ruleButt6};
    for (int i = 0; i < 7; ++i)
        if (rule[i])
            rule[i]->Click = [this, i] { ruleButt_Click(i); };
    ruleButt1.Click = [this] { ruleButt_Click(1); };
    ruleButt1.ItemClick = [this](int index, const QString&) { ruleButt_MenuItemClick(index); };
    // The tag is the command word that ruleBuffButt_Click later sends to RuleBufferAction, so this
    // order must match the one in BufferButton and the captions of text 1607.
    static const char* const kCommands[] = {"cut", "copy", "paste"};
    for (int i = 0; i < 3; ++i) {
        BufferButton(i)->Click = [this, i] { ruleBuffButt_Click(i); };
        BufferButton(i)->SetTag(QString::fromLatin1(kCommands[i]));
        BufferButton(i)->SetCaption(GetText(1607, i));
    }
    RulesGrid.DblClick = [this] {
        if (!m_set)
            return;
        EditSelectedRule(RulesGrid, *m_set);
        AfterCommand();
    };
    RulesGrid.RowChange = [this] { UpdateRuleButtons(); };
    PopupTimer.Timer = [this] { PopupTimer_Timer(); };
    // The timer stays off until a menu entry is chosen; it only has to fire once the click handler
    // has returned.
    PopupTimer.SetEnabled(false);
    PopupTimer.SetInterval(1);

    ruleButt0.SetCaption(GetText(1244, 0));
    ruleButt2.SetCaption(GetText(1244, 1));
    ruleButt3.SetCaption(GetText(1244, 2));
    ruleButt4.SetCaption(GetText(1244, 3));
    ruleButt5.SetCaption(QStringLiteral("("));
    ruleButt6.SetCaption(QStringLiteral(")"));
}

ui::CommandButton* RulePanel::BufferButton(int index)
{
    // An index outside 0 to 2 gives null. The loops in this class stay inside that range and use
    // the result unchecked; ruleBuffButt_Click checks it.
    ui::CommandButton* buttons[] = {&ruleBuffButt0, &ruleBuffButt1, &ruleBuffButt2};
    return index >= 0 && index <= 2 ? buttons[index] : nullptr;
}

void RulePanel::Place(double left, double top, double gridWidth, double gridHeight)
{
    RulesGrid.Move(left, top, gridWidth, gridHeight);
    // The button column starts 150 to the right of the grid: left 120 and gridWidth 6000 give x =
    // 6270. The column is 1455 wide in every row: 1095 + 360 for the new button and its drop-down,
    // 705 + 45 gap + 705 for the brackets.
    const double x = left + gridWidth + 150;
    ruleButt0.Move(x, top + 300, 1095, 375);
    ruleButt1.Move(x + 1095, top + 300, 360, 375);
    ruleButt2.Move(x, top + 720, 1455, 375);
    ruleButt3.Move(x, top + 1140, 1455, 375);
    ruleButt4.Move(x, top + 1560, 1455, 375);
    ruleButt5.Move(x, top + 1980, 705, 375);
    ruleButt6.Move(x + 750, top + 1980, 705, 375);
    // A step of 1035 is the button width of 975 plus a gap of 60.
    for (int i = 0; i < 3; ++i)
        BufferButton(i)->Move(left + 1035.0 * i, top + gridHeight + 60, 975, 345);
}

void RulePanel::Show(RuleSet* set)
{
    // The panel keeps only the pointer, so the list has to outlive its display; call Show with
    // null or another list before destroying it.
    m_set = set;
    // A menu choice still waiting for its tick belongs to the previous list and must not add a
    // rule to the new one.
    m_pendingMenu = 0;
    PopupTimer.SetEnabled(false);
    if (m_set) {
        Refill();
        return;
    }
    RulesGrid.RemoveAllRows();
    ui::Control* all[] = {&ruleButt0, &ruleButt1, &ruleButt2,     &ruleButt3,     &ruleButt4,
                          &ruleButt5, &ruleButt6, &ruleBuffButt0, &ruleBuffButt1, &ruleBuffButt2};
    for (ui::Control* c : all)
        c->SetEnabled(false);
}

void RulePanel::Refill()
{
    if (!m_set)
        return;
    BuildRuleText(RulesGrid, *m_set);
    // These four are enabled whenever there is a list; the others depend on the current row or the
    // rule buffer and are set by UpdateRuleButtons.
    ruleButt0.SetEnabled(true);
    ruleButt1.SetEnabled(true);
    ruleBuffButt0.SetEnabled(true);
    ruleBuffButt1.SetEnabled(true);
    UpdateRuleButtons();
}

void RulePanel::UpdateRuleButtons()
{
    if (m_set) {
        const std::array<bool, 7> on = RuleButtonStates(RulesGrid, *m_set);
        // Only states 2 to 6 are applied, so the first two places stay null and are skipped by the
        // loop.
        ui::CommandButton* buttons[] = {nullptr,    nullptr,    &ruleButt2, &ruleButt3,
                                        &ruleButt4, &ruleButt5, &ruleButt6};
        for (int i = 2; i < 7; ++i)
            buttons[i]->SetEnabled(on[static_cast<size_t>(i)]);
    }
    // Runs without a list too, which switches paste off.
    UpdateRuleBufferButtons();
}

void RulePanel::UpdateRuleBufferButtons()
{
    ruleBuffButt2.SetEnabled(m_set && RuleBufferHasItems());
}

void RulePanel::AfterCommand()
{
    // The buttons come first, so that a Changed handler finds them in their new state.
    UpdateRuleButtons();
    if (Changed)
        Changed();
}

void RulePanel::ruleButt_Click(int index)
{
    // Index 1 is the drop-down, whose choices arrive through ruleButt_MenuItemClick instead.
    if (index == 1 || !m_set)
        return;
    RuleButtonAction(RulesGrid, *m_set, index, AskRuleText);
    AfterCommand();
    SafeSetFocus(RulesGrid);
}

void RulePanel::ruleButt_MenuItemClick(int index)
{
    // The choice is stored as index + 1, which leaves 0 to mean that nothing is pending.
    if (!MenuAddsRules || !m_set)
        return;
    // The rule is asked for after the menu has closed.
    m_pendingMenu = index + 1;
    PopupTimer.SetEnabled(true);
}

void RulePanel::PopupTimer_Timer()
{
    // Stopping the timer and clearing the choice before AddRuleItem makes this a single shot: no
    // second tick can repeat the choice while the user is still being asked for the rule's text.
    PopupTimer.SetEnabled(false);
    const int pending = m_pendingMenu;
    m_pendingMenu = 0;
    static const char* const kinds[] = {"", "var", "formula"};
    // Entry index 2 was stored as 3 and reads kinds[2], "formula". The list is checked again
    // because it may have been taken away since the click.
    if (pending < 1 || pending > 3 || !m_set)
        return;
    AddRuleItem(RulesGrid, *m_set, QString::fromLatin1(kinds[pending - 1]), AskRuleText);
    AfterCommand();
    SafeSetFocus(RulesGrid);
}

void RulePanel::ruleBuffButt_Click(int index)
{
    ui::CommandButton* button = BufferButton(index);
    if (!button || !m_set)
        return;
    RuleBufferAction(RulesGrid, *m_set, button->Tag());
    AfterCommand();
}

#pragma once
// The rule panels of the dialogs: a condition list shown as indented rows of one grid
// column (the state line, rules, brackets, AND/OR) and edited by the panel's buttons, double
// clicks and the program-wide rule buffer. The grid holds no state of its own: it is built
// again from the list after every change. Row keys are a four-letter kind ("comm", "rule",
// "br_c", "isor", "br_o") and the number of the item the row belongs to.
#include "engine/model/rule_sets.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace ui {
class GridSurface;
}

// Copied rule items, shared by every rule panel while the program runs.
inline constexpr int kRuleBufferRoom = 33;
struct RuleBufferState {
    std::vector<RuleCondition> Items;
    int32_t FormID = 0;  // the record type of the list they came from
};
RuleBufferState& RuleBuffer();
void ResetRuleBuffer();

// The current row's key, "" when there is none; its index as text, "0" when none.
QString SelectedRowKey(const ui::GridSurface& grid);
QString SelectedRowIndex(const ui::GridSurface& grid);
// The position of the top row shown, -1 when it cannot be read.
int GridTopRow(const ui::GridSurface& grid);
// The first row (in display order) with the key becomes current; nothing when none has it.
void SelectRowByKey(ui::GridSurface& grid, const QString& key);
// One row back (1) or forward (2); other directions do nothing.
void GridMoveRow(ui::GridSurface& grid, int direction);

// All rows again from the list (an empty list gets its head item); the current row and the
// scroll position stay.
void BuildRuleText(ui::GridSurface& grid, RuleSet& set);

// Which of the panel's seven rule buttons are usable for the current row; 0 and 1 are
// always true (the panel does not change them).
std::array<bool, 7> RuleButtonStates(const ui::GridSurface& grid, const RuleSet& set);
// The paste button is usable exactly when the buffer holds items.
bool RuleBufferHasItems();

// Asks for the text of a new variable rule ("var") or formula rule ("formula") of the form
// with the index; false when the user cancelled.
using RuleTextAsker = std::function<bool(const QString& kind, int32_t formIndex, QString& text)>;

// A new item after the current row (at the end when none): kind "" a field rule, "var" or
// "formula"; false when nothing was added.
bool AddRuleItem(ui::GridSurface& grid, RuleSet& set, const QString& kind, const RuleTextAsker& ask);
// The panel's button with the index: 0 new rule, 2 edit, 3 delete, 4 AND/OR, 5 "(", 6 ")".
void RuleButtonAction(ui::GridSurface& grid, RuleSet& set, int index, const RuleTextAsker& ask);
// Edits the current rule; on any other row switches that item's AND/OR.
void EditSelectedRule(ui::GridSurface& grid, RuleSet& set);
// "cut", "copy" or "paste" through the rule buffer; other texts do nothing. Rules on the
// fields of one record type are not pasted into a list of another (with a message).
void RuleBufferAction(ui::GridSurface& grid, RuleSet& set, const QString& action);

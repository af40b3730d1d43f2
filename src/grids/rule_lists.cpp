/*
 * Draws a condition list as rows of a grid and turns actions on those rows into changes of the
 * list. BuildRuleText writes the rows and gives each a key made of a kind and an item number; the
 * editing functions read the current row's key, change the item it names and have the rows built
 * again. The brackets and the AND/OR stored with an item are drawn after it, which is why adding,
 * deleting and pasting hand bracket counts from one item to another. Copied rules sit in one
 * global buffer as copies, so they do not depend on the list they came from.
 */
#include "grids/rule_lists.h"

#include "common/list_keys.h"
#include "common/param_string.h"
#include "data/condition_eval.h"
#include "data/conditions.h"
#include "data/data_hooks.h"
#include "engine/model/form_lookups.h"
#include "grids/list_grids.h"
#include "platform/draw/grid_surface.h"
#include "startup/message_box.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

// This text and the next two serve both as parameter names in a condition and as the kind at the
// start of a row key, so they must stay four characters long for KindOf.
const QString kBrO = QStringLiteral("br_o");
const QString kBrC = QStringLiteral("br_c");
const QString kIsOr = QStringLiteral("isor");
// Only the parameter name. The state row has the key "comm0", of which KindOf returns "comm", so
// comparing a kind with this constant would not match.
const QString kComment = QStringLiteral("comment");
const QString kRule = QStringLiteral("rule");

RuleBufferState g_buffer;

// A condition keeps its bracket counts and flags as text inside Params, so each read and write
// goes through the parameter functions.
int32_t ItemLong(const RuleCondition& c, const QString& key)
{
    return GetParLong(c.Params, key);
}

void SetItemLong(RuleCondition& c, const QString& key, int32_t value)
{
    SetPar(c.Params, key, QString::number(value));
}

// For "rule12" the kind is "rule". An empty key gives an empty kind, which equals none of the
// constants.
QString KindOf(const QString& key)
{
    return key.left(4);
}

// Both upper limits are needed: Conditions can hold slots past Count, such as the one AddRuleItem
// uses as a template, and these are not items. Numbers taken from row keys are tested here before
// the item is touched.
bool IsItem(const RuleSet& set, int32_t i)
{
    return i >= 0 && i < set.Count && i < static_cast<int32_t>(set.Conditions.size());
}

// 0 stands for no row, when the grid has header rows only; callers test for it before they use the
// index.
int LastRowIndex(const ui::GridSurface& grid)
{
    const int last = grid.PositionCount() - 1;
    return last >= grid.HeaderRows() ? grid.IndexAt(last) : 0;
}

}  // namespace

RuleBufferState& RuleBuffer()
{
    return g_buffer;
}

void ResetRuleBuffer()
{
    g_buffer = RuleBufferState();
}

QString SelectedRowKey(const ui::GridSurface& grid)
{
    const int index = grid.CurrentRow();
    return index != 0 && grid.RowExists(index) ? grid.RowKey(index) : QString();
}

QString SelectedRowIndex(const ui::GridSurface& grid)
{
    const int index = grid.CurrentRow();
    return QString::number(index != 0 && grid.RowExists(index) ? index : 0);
}

int GridTopRow(const ui::GridSurface& grid)
{
    return grid.TopVisiblePosition();
}

void SelectRowByKey(ui::GridSurface& grid, const QString& key)
{
    for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p) {
        const int index = grid.IndexAt(p);
        if (index != 0 && grid.RowKey(index) == key) {
            grid.SetCurrentRow(index);
            return;
        }
    }
}

// Works on display positions, since the next index need not be the next row shown. With one header
// row and the current row at position 1, a step back gives target 0, which is below HeaderRows(),
// so the current row stays.
void GridMoveRow(ui::GridSurface& grid, int direction)
{
    if (direction != 1 && direction != 2)
        return;
    const int current = grid.CurrentRow();
    const int position = current != 0 ? grid.PositionOfIndex(current) : -1;
    if (position < 0)
        return;
    const int target = direction == 1 ? position - 1 : position + 1;
    if (target < grid.HeaderRows() || target >= grid.PositionCount())
        return;
    grid.SetCurrentRow(grid.IndexAt(target));
}

// An item gives its own row, then its closing brackets, its connector and its opening brackets.
// For item 2 at level 1 with br_c 1 and br_o 1 the rows are rule2, br_c2, isor2 and br_o2. The
// level falls to 0 before the closing row is drawn and rises to 1 only after the opening row, so
// both brackets of a pair stand at the same indent.
void BuildRuleText(ui::GridSurface& grid, RuleSet& set)
{
    // The current row and the scroll position are noted first, before the grid is prepared anew
    // and its rows are added again.
    const int remembered = SelectedRowIndex(grid).toInt();
    const int top = GridTopRow(grid);
    grid.SetRedraw(false);
    PrepareListGrid(grid, 1.0F);
    grid.SetSelectionMode(ui::sgSelectMultiRows);
    grid.AddColumn(QStringLiteral("text"));

    // With the head in slot 0, drawn as the state line, the rules added later start at number 1.
    if (set.Count <= 0) {
        EnsureConditionCapacity(set, 1);
        RuleCondition head;
        SetPar(head.Params, kComment, QStringLiteral("1"));
        ConditionAt(set, 0) = head;
        set.Count = 1;
    }
    const QString andWord = GetText(2600, 0), orWord = GetText(2600, 1);
    int32_t level = 0;
    int lastRow = 0;
    // lastRow lets the connector be appended to the row written last, whether that is the rule or
    // its closing brackets.
    const auto addRow = [&](const QString& text, const QString& key) {
        lastRow = grid.AddRow(text, QString());
        grid.SetRowKey(lastRow, key);
    };
    for (int32_t i = 0; i < set.Count; ++i) {
        const RuleCondition& item = ConditionAt(set, i);
        // Counts of a damaged list are drawn within what an edited list can hold.
        const int32_t closing = std::clamp(ItemLong(item, kBrC), 0, kMaxEditedConditions);
        const int32_t opening = std::clamp(ItemLong(item, kBrO), 0, kMaxEditedConditions);
        const bool last = i == set.Count - 1;
        // Only a first item marked as a comment becomes the state line; without the mark it is
        // drawn as an ordinary rule with the key "rule0".
        if (i == 0 && GetPar(item.Params, kComment) == QLatin1String("1")) {
            int32_t colour = -1;
            const QString state = GetRuleStateText(set, colour);
            addRow(state, QStringLiteral("comm0"));
            if (colour >= 0)
                grid.EditCellLook(lastRow - 1, 0).BackColor = static_cast<ui::Color>(colour);
        } else {
            addRow(GetIndent(level, 0, QString()) + ConditionText(set.FormID, item),
                   kRule + QString::number(i));
        }
        if (closing > 0) {
            level -= closing;
            addRow(GetIndent(level, closing, QStringLiteral(")")), kBrC + QString::number(i));
        }
        // The word gets a row of its own only between closing and opening brackets; otherwise it
        // is appended to the row written last. The last item has nothing to join, so its word
        // shows only when it has both kinds of bracket.
        if (opening >= 1 || !last) {
            const QString word = ItemLong(item, kIsOr) == 1 ? orWord : andWord;
            if (closing >= 1 && opening >= 1)
                addRow(GetIndent(level, 0, QString()) + word, kIsOr + QString::number(i));
            else if (!last)
                grid.SetCellValue(lastRow, 0,
                                  grid.CellValue(lastRow, 0).toString() + QLatin1Char(' ') + word);
        }
        if (opening > 0) {
            addRow(GetIndent(level, opening, QStringLiteral("(")), kBrO + QString::number(i));
            level += opening;
        }
    }

    // Each choice overrides the one before: the first row, then the second, which follows the
    // state line, then the remembered row if it exists again. The index is remembered, not the
    // key, so after a deletion it can point to another item's row.
    if (grid.PositionCount() > grid.HeaderRows()) {
        const int first = grid.HeaderRows();
        grid.SetCurrentRow(grid.IndexAt(first));
        if (first + 1 < grid.PositionCount())
            grid.SetCurrentRow(grid.IndexAt(first + 1));
        if (remembered != 0 && grid.RowExists(remembered))
            grid.SetCurrentRow(remembered);
        if (top >= 0)
            grid.SetTopVisiblePosition(top);
        const int position = grid.PositionOfIndex(grid.CurrentRow());
        // The grid allows several selected rows. Only the current one is left selected, since copy
        // and cut take every selected rule row.
        grid.ClearSelection();
        if (position >= 0)
            grid.AddSelectedRange(position, position);
    }
    grid.SetRedraw(true);
    grid.RefreshGrid();
}

std::array<bool, 7> RuleButtonStates(const ui::GridSurface& grid, const RuleSet& set)
{
    std::array<bool, 7> on{true, true, false, false, false, false, false};
    const QString key = SelectedRowKey(grid);
    if (key.isEmpty())
        return on;
    const QString kind = KindOf(key);
    const int32_t n = KeyToId(key);
    const int lastIndex = LastRowIndex(grid);
    const QString lastKey = lastIndex != 0 ? grid.RowKey(lastIndex) : QString();
    const bool comment = kind == QLatin1String("comm");
    on[2] = !comment;
    on[3] = !comment && kind != kIsOr;
    // Off where no connector follows: on the last row, and on a rule whose closing bracket row is
    // the last one. With rule3 and br_c3 at the end, both rows give false.
    on[4] = !comment && lastKey != key && lastKey != kBrC + QString::number(n);
    on[5] = true;
    // Count includes the head, so more than 2 means at least two rules to put a bracket around.
    on[6] = !comment && set.Count > 2;
    return on;
}

bool RuleBufferHasItems()
{
    return !g_buffer.Items.empty();
}

// Inserts behind the current item, then draws and selects the new one. The text is asked for
// first, so a cancel returns before the list is touched.
bool AddRuleItem(ui::GridSurface& grid, RuleSet& set, const QString& kind, const RuleTextAsker& ask)
{
    const QString key = SelectedRowKey(grid);
    // 1000 stands for the end of the list when no row is current. After InsertCondition the code
    // takes the new item to be at p + 1.
    int32_t p = key.isEmpty() ? 1000 : KeyToId(key);
    RuleCondition blank;
    blank.Operator = 3;
    blank.FieldID = 0;
    const int32_t formIndex = GetFormIndex(set.FormID);
    if (kind == QLatin1String("var") || kind == QLatin1String("formula")) {
        QString text;
        if (!ask || !ask(kind, formIndex, text))
            return false;
        if (kind == QLatin1String("var")) {
            blank.FieldID = kCondVariableField;
            blank.FieldText = text;
        } else {
            blank.FieldID = kCondFormulaField;
            blank.FieldText = EncodeText(text);
        }
    }
    // The blank item is written behind the list as a template. With Count 3, room for 5 is needed:
    // slots 0 to 2 are items, 3 stays free and 4 holds the template.
    EnsureConditionCapacity(set, set.Count + 2);
    int32_t templateIndex = set.Count + 1;
    ConditionAt(set, templateIndex) = blank;
    int16_t editorMode = 0;
    if (!InsertCondition(set, editorMode, templateIndex, p, false))
        return false;
    // Brackets are drawn after their item, so the new rule takes them over to stay inside. If rule
    // 2 has br_c 1, the new rule 3 gets the 1 and rule 2 gets 0. When a bracket row was current,
    // the counts stay and the new rule comes after the bracket.
    if (KindOf(key) == kRule && IsItem(set, p + 1)) {
        RuleCondition& before = ConditionAt(set, p);
        RuleCondition& added = ConditionAt(set, p + 1);
        SetPar(added.Params, kBrO, GetPar(before.Params, kBrO));
        SetPar(added.Params, kBrC, GetPar(before.Params, kBrC));
        SetPar(before.Params, kBrO, QStringLiteral("0"));
        SetPar(before.Params, kBrC, QStringLiteral("0"));
    }
    BuildRuleText(grid, set);
    SelectRowByKey(grid, kRule + QString::number(p + 1));
    return true;
}

namespace {

// 1 - value turns 0 into 1 and 1 into 0; BuildRuleText draws 1 as OR and other values as AND.
void SwitchConnector(ui::GridSurface& grid, RuleSet& set, int32_t i)
{
    if (!IsItem(set, i))
        return;
    RuleCondition& item = ConditionAt(set, i);
    SetItemLong(item, kIsOr, 1 - ItemLong(item, kIsOr));
    BuildRuleText(grid, set);
}

// A rule leaves its brackets and connector to a plain rule before it.
void DeleteRuleItem(RuleSet& set, int32_t i)
{
    RuleCondition& item = ConditionAt(set, i);
    if (i > 0) {
        RuleCondition& before = ConditionAt(set, i - 1);
        // A preceding item with brackets keeps its own counts and connector, and those of the
        // deleted rule go with it.
        if (ItemLong(before, kBrO) + ItemLong(before, kBrC) == 0) {
            SetPar(before.Params, kBrO, GetPar(item.Params, kBrO));
            SetPar(before.Params, kBrC, GetPar(item.Params, kBrC));
            SetPar(before.Params, kIsOr, GetPar(item.Params, kIsOr));
        }
    }
    // Comes last, since the lines above still read the item that is being removed.
    DeleteCondition(set, static_cast<int16_t>(i));
}

// The row's kind decides what goes. A bracket row loses one bracket, so a row of two stays with
// one; a rule row takes its whole item; the state and AND/OR rows delete nothing.
void DeleteCurrentRow(ui::GridSurface& grid, RuleSet& set)
{
    const QString key = SelectedRowKey(grid);
    const QString kind = KindOf(key);
    const int32_t i = KeyToId(key);
    if (!IsItem(set, i))
        return;
    RuleCondition& item = ConditionAt(set, i);
    if (kind == kBrO) {
        SetItemLong(item, kBrO, ItemLong(item, kBrO) - 1);
    } else if (kind == kBrC) {
        SetItemLong(item, kBrC, ItemLong(item, kBrC) - 1);
    } else if (kind == kRule) {
        DeleteRuleItem(set, i);
    }
    BuildRuleText(grid, set);
    // True only when the last item was deleted: of 5 items number 4 goes, and Count is then 4. The
    // cursor moves to the new last row.
    if (set.Count > 0 && i == set.Count) {
        const int lastIndex = LastRowIndex(grid);
        if (lastIndex != 0)
            grid.SetCurrentRow(lastIndex);
    }
}

// The same text names the parameter and the row kind, so it also finds the row after the redraw.
// One row shows all of an item's brackets of one kind, so the key stays unique whatever the count.
void AddBracket(ui::GridSurface& grid, RuleSet& set, const QString& which)
{
    const int32_t i = KeyToId(SelectedRowKey(grid));
    if (!IsItem(set, i))
        return;
    RuleCondition& item = ConditionAt(set, i);
    SetItemLong(item, which, ItemLong(item, which) + 1);
    BuildRuleText(grid, set);
    SelectRowByKey(grid, which + QString::number(i));
}

}  // namespace

void RuleButtonAction(ui::GridSurface& grid, RuleSet& set, int index, const RuleTextAsker& ask)
{
    switch (index) {
    case 0:
        // The empty kind makes a field rule, for which ask is not called.
        AddRuleItem(grid, set, QString(), ask);
        break;
    case 2:
        EditSelectedRule(grid, set);
        break;
    case 3:
        DeleteCurrentRow(grid, set);
        break;
    case 4:
        SwitchConnector(grid, set, KeyToId(SelectedRowKey(grid)));
        break;
    case 5:
        AddBracket(grid, set, kBrO);
        break;
    case 6:
        AddBracket(grid, set, kBrC);
        break;
    default:
        break;
    }
}

void EditSelectedRule(ui::GridSurface& grid, RuleSet& set)
{
    const QString key = SelectedRowKey(grid);
    const int32_t i = KeyToId(key);
    if (KindOf(key) != kRule) {
        SwitchConnector(grid, set, i);
        return;
    }
    if (!IsItem(set, i))
        return;
    int16_t editorMode = 0;
    bool ok = false;
    RuleCondition edited =
        DataCalls().EditRule(ConditionAt(set, i), GetFormIndex(set.FormID), editorMode, ok);
    // The item is looked up again after the editor returns, not through a reference held across
    // the call.
    ConditionAt(set, i) = std::move(edited);
    if (ok)
        BuildRuleText(grid, set);
}

void RuleBufferAction(ui::GridSurface& grid, RuleSet& set, const QString& action)
{
    if (action == QLatin1String("copy") || action == QLatin1String("cut")) {
        // Emptied before the selection is read, so a copy with no rule row selected leaves nothing
        // to paste.
        g_buffer.Items.clear();
        g_buffer.FormID = set.FormID;
        std::vector<int32_t> copied;
        for (int p = grid.HeaderRows(); p < grid.PositionCount(); ++p) {
            const int index = grid.IndexAt(p);
            if (index == 0 || !grid.RowSelected(index))
                continue;
            const QString key = grid.RowKey(index);
            const int32_t i = KeyToId(key);
            if (KindOf(key) != kRule || !IsItem(set, i))
                continue;
            // Cut deletes only what was copied, so selected rules beyond the buffer's room stay in
            // the list.
            if (static_cast<int>(g_buffer.Items.size()) >= kRuleBufferRoom)
                break;
            g_buffer.Items.push_back(ConditionAt(set, i));
            copied.push_back(i);
        }
        // The counts of the last copied item belong to brackets after it, which would reach beyond
        // the pasted rules. Those between copied rules are kept.
        if (!g_buffer.Items.empty()) {
            SetPar(g_buffer.Items.back().Params, kBrO, QStringLiteral("0"));
            SetPar(g_buffer.Items.back().Params, kBrC, QStringLiteral("0"));
        }
        // Cut takes away every rule it copied, from the last up so the numbers stay valid.
        if (action == QLatin1String("cut") && !copied.empty()) {
            for (auto it = copied.rbegin(); it != copied.rend(); ++it)
                if (IsItem(set, *it))
                    DeleteRuleItem(set, *it);
            BuildRuleText(grid, set);
        }
    } else if (action == QLatin1String("paste")) {
        // A field of one record type means nothing in a list of another.
        if (g_buffer.FormID != set.FormID)
            for (const RuleCondition& buffered : g_buffer.Items)
                if (buffered.FieldID > 0) {
                    // The list has not been changed yet, so a refused paste leaves it as it was.
                    // One field rule in the buffer is enough to refuse all of it.
                    ShowMessage(GetText(1242, 2), kMsgExclamation, QString());
                    return;
                }
        const QString key = SelectedRowKey(grid);
        int32_t p = key.isEmpty() ? 1000 : KeyToId(key);
        bool remembered = false;
        QString opening, closing;
        // The current rule's brackets are taken off here and put back after the last pasted rule,
        // so the pasted rules land inside the same brackets.
        if (KindOf(key) == kRule && IsItem(set, p)) {
            RuleCondition& current = ConditionAt(set, p);
            opening = GetPar(current.Params, kBrO);
            closing = GetPar(current.Params, kBrC);
            SetPar(current.Params, kBrO, QStringLiteral("0"));
            SetPar(current.Params, kBrC, QStringLiteral("0"));
            remembered = true;
        }
        // A copy: pasting the buffer into the panel it came from must not read what it writes.
        const std::vector<RuleCondition> items = g_buffer.Items;
        int32_t lastInserted = -1;
        for (const RuleCondition& buffered : items) {
            int16_t editorMode = 0;
            int32_t noTemplate = -1;
            if (!InsertCondition(set, editorMode, noTemplate, p, true))
                break;
            ConditionAt(set, p + 1) = buffered;
            lastInserted = p + 1;
            // Moving p along keeps the buffer's order: behind item 2, three rules land at 3, 4 and
            // 5.
            p = p + 1;
        }
        // The bracket counts of the current rule go to the last item that came in, also when
        // the limit stopped the paste part-way; back to the current rule when none came in.
        if (remembered) {
            const int32_t target = lastInserted >= 0 ? lastInserted : KeyToId(key);
            if (IsItem(set, target)) {
                SetPar(ConditionAt(set, target).Params, kBrO, opening);
                SetPar(ConditionAt(set, target).Params, kBrC, closing);
            }
        }
        BuildRuleText(grid, set);
    }
}

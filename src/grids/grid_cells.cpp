/*
 * Fills grid cells from a record and picks their colours. FillGridCell writes what GridCellValue
 * returns, then passes the grid's tag as the style text to MatchColourRule. That call prepares a
 * column's rules through LoadColumnColourRules when the column is first met and tests later
 * records against the same prepared rules. The cache serves one style text at a time, so a
 * different text empties it before anything is looked up.
 */
#include "grids/grid_cells.h"

#include "data/field_text.h"
#include "engine/records/record_fields.h"
#include "engine/model/rule_sets.h"
#include "engine/records/stored_files.h"
#include "grids/table_style_apply.h"
#include "platform/draw/grid_surface.h"
#include "common/param_string.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include "platform/vb/module_reset.h"

namespace {

// Joins "cr_", the field ID, the part and the index: field 12 with "_rule" and 0 is the key of
// that column's first rule. A negative index adds no number, as for the "_n" count.
ParName RuleKey(int32_t fieldId, const char* part, int i = -1)
{
    ParName k("cr_", fieldId);
    k.Add(part);
    if (i >= 0)
        k.Add(i);
    return k;
}

}  // namespace

ColourRuleCache& ColourRules()
{
    static ColourRuleCache cache = [] {
        ColourRuleCache c;
        SortedIdSetClear(c.NoRules);
        return c;
    }();
    return cache;
}

void ResetColourRules()
{
    // The entries and the set of columns without rules hold only for StyleText, so all three are
    // cleared together.
    ColourRuleCache& c = ColourRules();
    c.StyleText.clear();
    c.Entries.clear();
    SortedIdSetClear(c.NoRules);
}

void ForgetColourRuleCache()
{
    ResetColourRules();
}

void LoadColumnColourRules(ColourRuleEntry& entry, RecordData& record, const QString& style, int32_t fieldId)
{
    const int32_t n = GetParLong(style, RuleKey(fieldId, "_n"));
    if (n == 0)
        return;
    // A stored count of 20 gives 17 and a negative one gives 0, so the sizes below stay valid.
    const int32_t used = std::clamp<int32_t>(n, 0, kMaxColourRules);
    entry.RuleCount = int16_t(used);
    entry.FieldID = fieldId;
    // The three lists have equal length, because one index reads a rule and its two colours.
    entry.Rules.assign(size_t(used), RuleEvalState{});
    entry.Back.assign(size_t(used), -1);
    entry.Fore.assign(size_t(used), -1);
    for (int32_t i = 0; i < used; ++i) {
        const RuleSet conditions = ConditionsFromString(GetPar(style, RuleKey(fieldId, "_rule", i)), false);
        bool fieldsOfThisRecord = false;
        entry.Rules[size_t(i)] =
            EvalQueryConditions(conditions, record, QStringList(), false, nullptr, fieldsOfThisRecord);
        entry.Back[size_t(i)] = GetParLong(style, RuleKey(fieldId, "_cola", i));
        entry.Fore[size_t(i)] = GetParLong(style, RuleKey(fieldId, "_colb", i));
    }
}

void MatchColourRule(RecordData& record, const QString& style, int32_t fieldId, int32_t& back, int32_t& fore,
                     int16_t& count)
{
    back = -1;
    fore = -1;
    ColourRuleCache& c = ColourRules();
    if (style != c.StyleText) {
        ResetColourRules();
        c.StyleText = style;
    }
    // Returns with count as the caller passed it, so the caller has to start it at 0.
    if (SortedIdSetFind(c.NoRules, fieldId, false) == 1)
        return;
    auto it = std::find_if(c.Entries.begin(), c.Entries.end(),
                           [fieldId](const ColourRuleEntry& e) { return e.FieldID == fieldId; });
    if (it == c.Entries.end()) {
        const int32_t n = GetParLong(style, RuleKey(fieldId, "_n"));
        count = int16_t(n);
        if (n == 0) {
            SortedIdSetAdd(c.NoRules, fieldId, 1);
            return;
        }
        ColourRuleEntry entry;
        LoadColumnColourRules(entry, record, style, fieldId);
        c.Entries.push_back(std::move(entry));
        // Adding may move the entries in memory, so the iterator is taken again.
        it = c.Entries.end() - 1;
    }
    count = it->RuleCount;
    for (size_t i = 0; i < it->Rules.size(); ++i) {
        RuleEvalState& rule = it->Rules[i];
        // A rule that could not be prepared is passed over, and the ones after it still get their
        // turn.
        if (rule.Failed)
            continue;
        if (RecordMatchesFilter(record, rule, nullptr)) {
            back = it->Back[i];
            fore = it->Fore[i];
            return;
        }
    }
}

QVariant GridCellValue(const ui::GridSurface& grid, RecordData& record, int c)
{
    const ui::GridColumn& column = grid.Column(c);
    const int32_t F = DoubleToLong(column.Key.toDouble());
    // A field of another form shows as empty text; keys of 0 or below skip this test.
    if (F > 0 && GridStyleFormId(grid) != record.FormID)
        return QString();
    if (column.DataType == ui::sgtPicture) {
        const QByteArray bytes = GetFileRecordBytes(zqGetData(record, F));
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    FieldValuesModule().Tracker.FieldID = F;
    if (column.DataType == ui::sgtDouble)
        return GetFieldText(record, F, false, true, QString());
    FieldTextModule().MaskNextPassword = true;
    const QString text = GetFieldText(record, F, false, false, QString());
    // The request is for this call only, whatever kind of field it read.
    FieldTextModule().MaskNextPassword = false;
    return text;
}

void FillGridCell(ui::GridSurface& grid, RecordData& record, int index, int c)
{
    const ui::GridColumn& column = grid.Column(c);
    const int32_t F = DoubleToLong(column.Key.toDouble());
    const ui::GridRowInfo row = grid.RowAt(grid.PositionOfIndex(index));
    const int S = row.storeRow;
    // A negative store row means there is no stored row to write to.
    if (S < 0)
        return;
    // Store columns count from 0 and grid columns from 1, so column 4 is written to store column
    // 3.
    grid.SetStoreValue(S, c - 1, GridCellValue(grid, record, c));
    if ((F > 0 && GridStyleFormId(grid) != record.FormID) || column.DataType == ui::sgtPicture)
        return;
    if (GridHasNoColourRules(grid) == 1)
        return;
    int32_t back = -1, fore = -1;
    int16_t count = 0;
    MatchColourRule(record, grid.GridTag(), F, back, fore, count);
    // With a count of 0 the cell's look is never touched; with rules present but none met, it is
    // set back.
    if (back == -1 && fore == -1) {
        if (count < 1)
            return;
        // The column's own colours, so that a colour left from an earlier value goes.
        ui::GridCellLook& look = grid.EditCellLook(S, c - 1);
        look.BackColor = column.Style.BackColor;
        look.ForeColor = column.Style.ForeColor;
        return;
    }
    ui::GridCellLook& look = grid.EditCellLook(S, c - 1);
    look.BackColor = ui::Color(uint32_t(back));
    look.ForeColor = ui::Color(uint32_t(fore));
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetColourRules)

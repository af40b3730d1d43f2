#pragma once
// What one cell of a record row shows and how it is coloured: a field's display text, a
// plain number for totalled columns or a stored picture's bytes, then the colours of the
// first colour rule of its column that the record satisfies. The rules are prepared once
// per style text and column, in one program-wide cache.
#include "data/condition_eval.h"
#include "engine/model/model_types.h"
#include "common/sort_tables.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace ui {
class GridSurface;
}

// A column holds at most this many rules; rules past it are not read.
inline constexpr int kMaxColourRules = 17;

struct ColourRuleEntry {
    int32_t FieldID = 0;
    int16_t RuleCount = 0;
    std::vector<RuleEvalState> Rules;
    std::vector<int32_t> Back, Fore;
};

struct ColourRuleCache {
    QString StyleText;
    std::vector<ColourRuleEntry> Entries;
    SortedIdSet NoRules;  // field IDs found without rules
};
ColourRuleCache& ColourRules();
void ResetColourRules();
// Makes the next look-up read the rules anew.
void ForgetColourRuleCache();

// back and fore: the colours of the first rule the record satisfies, -1 and -1 when none
// does; count: the column's number of rules, unchanged for a column known to have none.
void MatchColourRule(RecordData& record, const QString& style, int32_t fieldId, int32_t& back, int32_t& fore,
                     int16_t& count);
void LoadColumnColourRules(ColourRuleEntry& entry, RecordData& record, const QString& style, int32_t fieldId);

// What the cell of column c (4 and up) shows for the record, without its colours.
QVariant GridCellValue(const ui::GridSurface& grid, RecordData& record, int c);
// Writes the cell of column c (4 and up) of the row with this index for the record.
void FillGridCell(ui::GridSurface& grid, RecordData& record, int index, int c);

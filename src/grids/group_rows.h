#pragma once
// The grouping steps of a record grid's fill: grouping columns, numeric calculation
// columns, the looks of group rows, the groups with their captions and calculations, the
// collapsed state and the widening of the first style column.
#include <QString>

#include <cstdint>
#include <vector>

namespace ui {
class GridSurface;
}

// Only levels 0..10 are used.
inline constexpr int kMaxGroupLevels = 11;
inline constexpr int kMaxGroupCalcs = 7;

struct GroupLevels {
    std::vector<int32_t> FieldIds;  // G(j)
    std::vector<int> Columns;       // col(j), 0 when the column could not be made
    bool Empty() const { return FieldIds.empty(); }
};

// Step 1: the grouping levels of the style and the columns that hold their values.
GroupLevels PrepareGroupingColumns(ui::GridSurface& grid, const QString& style);
// Step 3: calculation columns hold plain numbers. Answers their column numbers.
std::vector<int> MakeCalcColumnsNumeric(ui::GridSurface& grid, const QString& style,
                                        const GroupLevels& levels);
// Steps 4 to 7, after the rows were written.
void BuildGridGroups(ui::GridSurface& grid, const QString& style, const GroupLevels& levels);

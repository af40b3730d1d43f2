// The report style wizard's table columns: their places in the style's width.
#include "windows/dialogs/wizard/wizard_report_style.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportStyleColumns, ColumnsShareTheWidthWithAGapBeforeAllButTheFirst)
{
    const struct {
        double width;
        int column, columns;
        int32_t left, size;
    } cases[] = {
        {10040, 0, 4, 0, 2500},    {10040, 1, 4, 2600, 2400}, {10040, 2, 4, 5100, 2400},
        {10040, 3, 4, 7600, 2400}, {10040, 0, 1, 0, 10000},   {10000, 1, 3, 3420, 3220},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const ColumnPlace p = TableColumnPlace(c.width, c.column, c.columns);
        EXPECT_EQ(p.Left, c.left);
        EXPECT_EQ(p.Width, c.size);
    }
}

}  // namespace

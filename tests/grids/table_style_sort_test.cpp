// Keeping a style's sort order in step with its first grouping level, and the sort text.
#include "common/param_string.h"
#include "engine/records/sort_levels.h"
#include "grids/table_styles.h"

#include <gtest/gtest.h>

namespace {

TEST(SortText, ReadAndWrittenBack)
{
    struct Case {
        const char* text;
        int count;
        const char* back;
    } cases[] = {
        // A bare form ID is the form's title field (form 7 is not in this model: field 0).
        {"7", 1, "7;0"},
        {"7;3", 1, "7;3"},
        {"7;3z;12", 2, "7;3z;12"},
        {"7;1;2;3;4;5;6;8", 6, "7;1;2;3;4;5;6"},
        {"", 0, "0"},
    };
    for (const Case& c : cases) {
        const SortLevels levels = ParseSortString(c.text);
        EXPECT_EQ(levels.Count, c.count) << c.text;
        EXPECT_EQ(SortLevelsToString(levels), c.back) << c.text;
    }
    EXPECT_TRUE(ParseSortString("7;3z").Descending[0]);
}

TEST(SortWithGrouping, TheGroupFieldLeadsTheSort)
{
    struct Case {
        const char* sort;
        int32_t previousGroup, group;
        const char* after;
    } cases[] = {
        {"7;4;2", 0, 0, "7;4;2"},                  // no grouping: unchanged
        {"7;4;2", 0, 4, "7;4;2"},                  // already first
        {"7;1;2", 0, 2, "7;2;1"},                  // found further down: moved up
        {"7;1;9;3", 0, 3, "7;3;1;9"},              // the levels before it move down
        {"7;1", 0, 3, "7;3;1"},                    // not found: first to second, one level more
        {"7;1;2;8;9", 0, 3, "7;3;1;2;8;9"},        // every level moves down
        {"7;1;4z", 0, 3, "7;3;1;4z"},              // none is lost, none of field 0 added
        {"7;1;2;4;5;6;8", 0, 3, "7;3;1;2;4;5;6"},  // a full list: the last falls off
        {"7;5z;1", 5, 3, "7;3z;1"},  // it followed the old group field: replaced, direction kept
        {"7", 0, 3, "7;3"},
        {"9;1", 0, 3, "7;3;1"},  // the form is the style's
    };
    for (const Case& c : cases) {
        QString style;
        SetPar(style, "ts_sort", c.sort);
        SetPar(style, "ts_group_id0", QString::number(c.group));
        SyncSortWithGrouping(style, c.previousGroup, "ts_group_id0", "ts_sort", 7);
        EXPECT_EQ(GetPar(style, "ts_sort"), c.after) << c.sort << " group " << c.group;
    }
}

}  // namespace

/*
 * Checks the sorting and lookup helpers: texts and rows in order, texts turned into 32-bit
 * numbers, and two maps from id to value. Small cases pin down exact results, including the order
 * of ties and the extra 0 at the end of some outputs. Larger ones compare random input with
 * std::sort or std::map, using fixed seeds so that a failure can be repeated. A SortedIdSet is put
 * through SortedIdSetClear before its first use, while a DenseIdMap is used as constructed.
 */
#include "common/sort_tables.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

TEST(SortStringArray, CapitalsFirstAndDescending)
{
    QStringList list{"b", "A", "a"};
    SortStringArray(list, false);
    EXPECT_EQ(list, QStringList({"A", "a", "b"}));
    SortStringArray(list, true);
    EXPECT_EQ(list, QStringList({"b", "a", "A"}));
    QStringList empty;
    SortStringArray(empty, false);
    EXPECT_TRUE(empty.isEmpty());
}

TEST(SortRowsMultiKey, KeysInTurnWithTheirOwnDirection)
{
    // Rows (x, 2), (x, 1), (y, 0); key 1 descending.
    const std::vector<QStringList> keys{{"x", "x", "y"}, {"2", "1", "0"}};
    std::vector<int32_t> order;
    SortRowsMultiKey(keys, 3, order, 2, {false, true});
    // x before y puts rows 0 and 1 ahead of row 2, and the second key, descending, places 2 before
    // 1. The output has one entry more than there are rows, a closing 0.
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 0}));
    SortRowsMultiKey(keys, 3, order, 2, {false, false});
    EXPECT_EQ(order, (std::vector<int32_t>{1, 0, 2, 0}));
    SortRowsMultiKey(keys, 3, order, 2, {true, false});
    // Descending, y comes first, so row 2 leads; the two x rows then go by 1 before 2, giving 1,
    // 0.
    EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0, 0}));
}

TEST(SortRowsMultiKey, EqualRowGoesBeforeTheEqualRowMet)
{
    const std::vector<QStringList> keys{{"k", "k"}};
    std::vector<int32_t> order;
    SortRowsMultiKey(keys, 2, order, 1, {false});
    // The sort is not stable: row 1 equals row 0 and is placed ahead of it.
    EXPECT_EQ(order, (std::vector<int32_t>{1, 0, 0}));
}

// Rows are 32-bit: a list far longer than 32,767 texts sorts.
TEST(SortStringArray, ListsLongerThan32767Sort)
{
    std::mt19937 rng(7);
    QStringList list;
    // Padding to six digits makes text order the same as number order. Repeated values do no harm
    // to the comparison, since equal texts cannot be told apart.
    for (int i = 0; i < 40000; ++i)
        list.append(QString::number(rng() % 100000).rightJustified(6, '0'));
    QStringList expected = list;
    std::sort(expected.begin(), expected.end());
    SortStringArray(list, false);
    EXPECT_EQ(list, expected);
}

TEST(StrArrayToLongArray, RoundsHalfToEven)
{
    const QStringList texts{"x", "2.5", "3.5", "12abc", "", "-7.5", "1E99"};
    std::vector<int32_t> longs;
    StrArrayToLongArray(texts, longs, 1, -1);
    // Conversion starts at index 1, so "x" is skipped, and -1 runs to the end. 2.5 gives 2, 3.5
    // gives 4 and -7.5 gives -8; "12abc" keeps its leading number, while an empty text and the
    // overflowing 1E99 give 0. The last 0 is the extra entry.
    EXPECT_EQ(longs, (std::vector<int32_t>{2, 4, 12, 0, -8, 0, 0}));
    StrArrayToLongArray(texts, longs, 1, 2);
    // The end index is included: texts 1 and 2, then the extra 0.
    EXPECT_EQ(longs, (std::vector<int32_t>{2, 4, 0}));
}

TEST(SortedIdSet, BlocksSplitAtTheirLimit)
{
    SortedIdSet map;
    SortedIdSetClear(map);
    for (int32_t id = 1; id <= 1026; ++id)
        SortedIdSetAdd(map, id, id * 10);
    ASSERT_EQ(map.blocks.size(), 2u);
    // Ids 1 to 514 are in the first block and 515 to 1026 in the second. The next id, 1027, is
    // larger than all of them, so it joins the last block and raises that block's maximum.
    EXPECT_EQ(map.blocks[0].size(), 514u);
    EXPECT_EQ(map.blocks[1].size(), 512u);
    SortedIdSetAdd(map, 1027, 1);
    EXPECT_EQ(map.blocks[1].size(), 513u);
    EXPECT_EQ(map.maxima[0].id, 514);
    EXPECT_EQ(map.maxima[1].id, 1027);
    SortedIdSetAdd(map, 5, 99);  // replaces, adds nothing
    EXPECT_EQ(map.blocks[0].size(), 514u);
    EXPECT_EQ(SortedIdSetFind(map, 5, false), 99);
    EXPECT_EQ(SortedIdSetFind(map, 600, false), 6000);
}

TEST(SortedIdSet, FindAbsentAndAfterClear)
{
    SortedIdSet map;
    SortedIdSetClear(map);
    // Straight after a clear, id 0 is found with value 0. Other absent ids give -1, or the id
    // itself when the last argument is true; an id that is present gives its value either way.
    EXPECT_EQ(SortedIdSetFind(map, 0, false), 0);
    EXPECT_EQ(SortedIdSetFind(map, 7, false), -1);
    EXPECT_EQ(SortedIdSetFind(map, 7, true), 7);
    SortedIdSetAdd(map, 42, 4);
    EXPECT_EQ(SortedIdSetFind(map, 0, false), -1);  // the clear's entry is gone once started
    EXPECT_EQ(SortedIdSetFind(map, 42, true), 4);
}

// Against a plain map, with ids in random order and negative ones, over many blocks.
TEST(SortedIdSet, AgreesWithAPlainMap)
{
    std::mt19937 rng(11);
    SortedIdSet map;
    SortedIdSetClear(map);
    std::map<int32_t, int32_t> ref;
    for (int i = 0; i < 20000; ++i) {
        // Ids run from -10000 to 19999, and some of the 20000 draws repeat, so replacing is tested
        // as well as adding.
        const int32_t id = int32_t(rng() % 30000) - 10000;
        const int32_t value = int32_t(rng() % 1000);
        SortedIdSetAdd(map, id, value);
        ref[id] = value;
    }
    size_t total = 0;
    // The rules the blocks must keep: none is empty, each maximum equals its block's last id, and
    // ids rise strictly within a block and from one to the next. The emptiness check comes first
    // because back() on an empty block is undefined.
    for (size_t b = 0; b < map.blocks.size(); ++b) {
        total += map.blocks[b].size();
        ASSERT_FALSE(map.blocks[b].empty());
        EXPECT_EQ(map.maxima[b].id, map.blocks[b].back().id);
        if (b > 0)
            EXPECT_LT(map.blocks[b - 1].back().id, map.blocks[b].front().id);
        for (size_t i = 1; i < map.blocks[b].size(); ++i)
            ASSERT_LT(map.blocks[b][i - 1].id, map.blocks[b][i].id);
    }
    EXPECT_EQ(total, ref.size());
    // Goes ten ids past each end of the drawn range, so absent ids outside it are tried as well as
    // the gaps inside.
    for (int32_t id = -10010; id < 20010; ++id) {
        const auto it = ref.find(id);
        ASSERT_EQ(SortedIdSetFind(map, id, false), it == ref.end() ? -1 : it->second) << id;
    }
}

}  // namespace

// Ids in the table, beyond it and below zero; forgetting, replacing, growing and clearing.
TEST(DenseIdMap, FindsWhatWasSetWhereverTheIdLies)
{
    constexpr int32_t kBeyond = DenseIdMap::kDenseLimit;
    struct Case {
        int32_t id;
        int32_t value;
    };
    // Value 0 for id 1 must stay distinct from the -1 of an absent id. kBeyond - 1 and kBeyond sit
    // on either side of the dense limit.
    const Case cases[] = {
        {1, 0},           {2, 7},       {4096, 3},         {70000, 12},
        {kBeyond - 1, 5}, {kBeyond, 9}, {kBeyond + 40, 1}, {std::numeric_limits<int32_t>::max(), 2},
        {-3, 4}};
    DenseIdMap map;
    for (const Case& c : cases)
        EXPECT_EQ(map.Find(c.id), -1) << c.id;
    for (const Case& c : cases)
        map.Set(c.id, c.value);
    for (const Case& c : cases)
        EXPECT_EQ(map.Find(c.id), c.value) << c.id;
    // Ids that lie between or beside the ones set must still read as absent, not as 0.
    EXPECT_EQ(map.Find(3), -1);
    EXPECT_EQ(map.Find(0), -1);
    EXPECT_EQ(map.Find(kBeyond + 1), -1);

    for (const Case& c : cases)
        map.Set(c.id, c.value + 100);
    for (const Case& c : cases)
        EXPECT_EQ(map.Find(c.id), c.value + 100) << c.id;
    // Setting -1 forgets an id, so -1 cannot be stored as a value.
    for (const Case& c : cases)
        map.Set(c.id, -1);
    for (const Case& c : cases)
        EXPECT_EQ(map.Find(c.id), -1) << c.id;

    map.Set(9, 1);
    map.Set(kBeyond - 2, -1);  // forgetting an id never set leaves the rest
    EXPECT_EQ(map.Find(9), 1);
    EXPECT_EQ(map.Find(kBeyond - 2), -1);
    map.Clear();
    EXPECT_EQ(map.Find(9), -1);
}

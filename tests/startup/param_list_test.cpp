/*
 * Covers a list of entries kept inside an owner's parameter string, with a count under prefix_n
 * and each value under prefix_index_key. InitByParSS reads the entries out, edits work on the
 * list's own entries, and ApplyToParSS writes them back with the new count. An attached list box
 * is kept showing the entry names and the selection.
 */
#include "startup/param_list.h"
#include "common/param_string.h"

#include <gtest/gtest.h>

namespace {

// Records what the list shows, as a list box would.
class FakeListBox : public ParListBox {
public:
    void Clear() override { lines.clear(); }
    void AddItem(const QString& text) override { lines.append(text); }
    // index has to name a line already added, since assigning by index does not lengthen a
    // QStringList.
    void SetItemText(int32_t index, const QString& text) override { lines[index] = text; }
    void SetListIndex(int32_t index) override { selected = index; }
    QStringList lines;
    int32_t selected = -1;
};

QString Owner(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    QString s;
    for (const auto& [k, v] : pairs)
        SetPar(s, k, v);
    return s;
}

TEST(ParSSList, LoadsEntriesAndKeepsOneAndTenApart)
{
    QString owner = Owner({{"pmenu_n", "11"}, {"other", "x"}});
    // Eleven entries give index 1 and index 10, whose keys both begin with pmenu_1; a match on the
    // beginning alone would mix them up.
    for (int i = 0; i < 11; ++i) {
        SetPar(owner, QString("pmenu_%1_name").arg(i), QString("item %1").arg(i));
        SetPar(owner, QString("pmenu_%1_script").arg(i), QString("s%1").arg(i));
    }
    SetPar(owner, "pmenu_11_name", "beyond the count");
    ParSSListClass list;
    list.InitByParSS(owner, "pmenu");
    ASSERT_EQ(list.count, 11);
    EXPECT_EQ(list.GetPar(1, "name"), "item 1");
    EXPECT_EQ(list.GetPar(1, "script"), "s1");
    EXPECT_EQ(list.GetPar(10, "name"), "item 10");
    EXPECT_EQ(list.entries.at(1), Owner({{"name", "item 1"}, {"script", "s1"}}));  // nothing of 10
    EXPECT_EQ(list.GetPar(11, "name"), "");
}

// A damaged count once made a list of its size: two thousand million empty entries.
TEST(ParSSList, ACountAboveTheEntriesStopsAtTheLastEntry)
{
    // The limit is the highest index that has a key, not the number of entries with keys: pmenu_0
    // and pmenu_2 make three entries, the middle one empty. A smaller count such as 2 is kept, and
    // text or a negative number gives 0.
    const struct {
        const char* count;
        int32_t expected;
    } cases[] = {{"2000000000", 3}, {"5", 3}, {"2", 2}, {"abc", 0}, {"-4", 0}};
    for (const auto& c : cases) {
        const QString owner = Owner({{"pmenu_n", c.count}, {"pmenu_0_name", "a"}, {"pmenu_2_script", "s"}});
        ParSSListClass list;
        list.InitByParSS(owner, "pmenu");
        EXPECT_EQ(list.count, c.expected) << c.count;
        EXPECT_EQ(list.entries.size(), c.expected) << c.count;
    }
}

TEST(ParSSList, EmptyOwnerAndEmptyList)
{
    ParSSListClass list;
    list.InitByParSS(Owner({{"a", "1"}}), "pmenu");
    EXPECT_EQ(list.count, 0);
    QString owner;
    // An empty list still writes its count, 0, under the prefix given to InitByParSS.
    list.ApplyToParSS(owner);
    EXPECT_EQ(owner, Owner({{"pmenu_n", "0"}}));
}

TEST(ParSSList, ApplyAfterDeleteLeavesOldKeysBehindTheCount)
{
    QString owner = Owner({{"pmenu_n", "3"},
                           {"pmenu_0_name", "a"},
                           {"pmenu_1_name", "b"},
                           {"pmenu_2_name", "c"},
                           {"pmenu_2_one_time", "1"}});
    ParSSListClass list;
    list.InitByParSS(owner, "pmenu");
    list.Delete(2);
    list.SetPar(0, "script", "run");
    list.ApplyToParSS(owner);
    EXPECT_EQ(GetParLong(owner, "pmenu_n"), 2);
    // Applying does not remove the keys of the deleted entry; the count of 2 is what hides them
    // from the next reader.
    EXPECT_EQ(GetPar(owner, "pmenu_2_name"), "c");
    EXPECT_EQ(GetPar(owner, "pmenu_0_script"), "run");
    ParSSListClass again;
    again.InitByParSS(owner, "pmenu");
    EXPECT_EQ(again.count, 2);
    EXPECT_EQ(again.GetPar(1, "name"), "b");
}

TEST(ParSSList, EditingKeepsTheListBoxInStep)
{
    FakeListBox box;
    ParSSListClass list;
    list.InitByParSS(QString(), "pmenu");
    // box is declared before list, so it outlives the list that was given its address.
    list.SetListBox(&box);
    EXPECT_EQ(box.selected, -1);  // nothing to select
    list.Add("one");
    list.Add("two");
    list.Add("three");
    EXPECT_EQ(box.lines, QStringList({"one", "two", "three"}));
    EXPECT_EQ(box.selected, 2);

    const struct {
        const char* op;
        int32_t index;
        QStringList lines;
        int32_t selected;
    } steps[] = {
        {"up", 0, {"one", "two", "three"}, 2},    // nothing above the first
        {"down", 2, {"one", "two", "three"}, 2},  // nothing below the last
        {"up", 2, {"one", "three", "two"}, 1},
        {"down", 0, {"three", "one", "two"}, 1},
        {"delete", 2, {"three", "one"}, 1},  // the last line goes: the new last is chosen
        {"delete", 0, {"one"}, 0},
        {"delete", -1, {"one"}, 0},  // only a beep
    };
    // The steps run on one list, each starting from what the last one left: up 2 turns one, two,
    // three into one, three, two, and the selection follows the moved entry to 1.
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.op << " " << s.index);
        const QString op = s.op;
        if (op == "up")
            list.MoveUp(s.index);
        else if (op == "down")
            list.MoveDown(s.index);
        else
            list.Delete(s.index);
        EXPECT_EQ(box.lines, s.lines);
        EXPECT_EQ(box.selected, s.selected);
        EXPECT_EQ(list.count, s.lines.size());
    }
    list.SetPar(0, "name", "renamed");
    EXPECT_EQ(box.lines, QStringList({"renamed"}));
    list.SetPar(0, "one_time", "1");
    EXPECT_EQ(list.GetParL(0, "one_time"), 1);
}

}  // namespace

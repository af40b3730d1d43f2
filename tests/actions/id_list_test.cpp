/*
 * Pins down two text formats: lists of IDs parted by blanks, and action strings whose fields are
 * each led by character 8. Splitting, joining, building and parsing are checked against exact
 * texts, since the pieces are found by position alone.
 */
#include "common/id_list.h"
#include "common/action_string.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

TEST(IdList, WholeItemsOnly)
{
    EXPECT_TRUE(IdListContains("3 12", 12));
    // The text holds the digit 1 inside 12, but no item 1.
    EXPECT_FALSE(IdListContains("3 12", 1));
    EXPECT_FALSE(IdListContains("", 0));
    QString list = "3 12";
    IdListAdd(list, 12);
    EXPECT_EQ(list, "3 12");
    IdListAdd(list, 1);
    EXPECT_EQ(list, "3 12 1");
    // Taking out the middle item must leave a single blank between its neighbours.
    EXPECT_TRUE(IdListRemove(list, 12));
    EXPECT_EQ(list, "3 1");
    EXPECT_FALSE(IdListRemove(list, 2));
    EXPECT_TRUE(IdListRemove(list, 3));
    EXPECT_TRUE(IdListRemove(list, 1));
    EXPECT_EQ(list, "");
    QString empty;
    IdListAdd(empty, 5);
    EXPECT_EQ(empty, "5");
}

TEST(IdList, SplitJoinCount)
{
    EXPECT_TRUE(SplitIdList("").empty());
    EXPECT_EQ(SplitIdList("2 9 1"), (std::vector<int32_t>{2, 9, 1}));
    // The second argument caps the number of items joined, here two of three.
    EXPECT_EQ(JoinIdList({2, 9, 1}, 2, ","), "2,9");
    EXPECT_EQ(CountListItems(""), 0);
    EXPECT_EQ(CountListItems("4 5 6"), 3);
    EXPECT_EQ(VarRef("x"), "[$x]");
}

TEST(ActionString, WorkedExampleAndRoundTrip)
{
    ActionCall c;
    c.Code = "show";
    c.Params = {"Hello", "", "okc", "", ""};
    const QString s = BuildActionStr(c);
    EXPECT_EQ(s, QString(QChar(8)) + "ACTshow" + QChar(8) + "Hello" + QChar(8) + QChar(8) + "okc" + QChar(8) +
                     QChar(8));
    // One mark leads the code and one leads each of the five parameters, empty ones included, so
    // "okc" is still at index 2 after parsing.
    EXPECT_EQ(s.count(QChar(8)), 6);
    const ActionCall back = ParseActionStr(s);
    EXPECT_EQ(back.Code, "show");
    EXPECT_EQ(back.Params[2], "okc");
    // Text without the leading mark, or with the tag in lower case, parses to a call with an empty
    // code.
    EXPECT_TRUE(ParseActionStr("ACTshow").Code.isEmpty());
    EXPECT_TRUE(ParseActionStr(QString(QChar(8)) + "act" + "show").Code.isEmpty());
}

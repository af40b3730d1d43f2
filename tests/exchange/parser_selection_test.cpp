/*
 * Pins down how text is cut out around a selection and how keyword lists are cleaned and searched.
 * Tables of cases cover the ordinary inputs, and plain tests add positions outside the text, empty
 * input and a very long list. In boundaries a line break shows up as the tag [BR], while keyword
 * lists keep real CR LF separators.
 */
#include "exchange/parser_selection.h"

#include <gtest/gtest.h>

namespace {

struct AroundCase {
    const char* name;
    QString text;
    QString value;  // the selected example value, found in text
    QString left, right;
};

class BoundariesAround : public ::testing::TestWithParam<AroundCase> {};

TEST_P(BoundariesAround, TakesUpToTenCharactersCutAtTheLineBreak)
{
    const AroundCase& c = GetParam();
    // The first occurrence counts as the selection, so a new case needs a value that does not
    // appear earlier in its text.
    const int at = static_cast<int>(c.text.indexOf(c.value));
    ASSERT_GE(at, 0);
    const SelectionBoundaries b = BoundariesAroundSelection(c.text, at, static_cast<int>(c.value.size()));
    EXPECT_EQ(b.Left, c.left);
    EXPECT_EQ(b.Right, c.right);
}

// A line break within reach ends the boundary as [BR], and the piece between it and the selection
// loses its outer spaces: "  No. " becomes "[BR]No.". Without a break the spaces stay, as in " and
// more ".
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundariesAround,
    ::testing::Values(
        AroundCase{"FourteenIntoALine", "Customer name: Smith and more text", "Smith",
                   "mer name: ", " and more "},
        AroundCase{"ThreeCharactersBefore", "ab:42 is the answer here", "42", "ab:", " is the an"},
        AroundCase{"LineEndsFourBehind", "Total: 99 EUR\r\nNext line", "99", "Total: ", "EUR[BR]"},
        AroundCase{"FirstWordOfALine", "Label above\r\nValue follows", "Value", "[BR]", " follows"},
        AroundCase{"LineStartsCloseBefore", "xxxxxxxx\r\n  No. 7 ok", "7", "[BR]No.", " ok"},
        AroundCase{"BareLineFeeds", "Name:\nJohn\nAge", "John", "[BR]", "[BR]"},
        AroundCase{"WholeText", "abc", "abc", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundariesAround, SelectionBeyondTheTextGivesEmptyBoundariesWithoutACrash)
{
    // Start 50 lies past the five characters and acts like the end of the text, so the whole word
    // is to its left.
    const SelectionBoundaries b = BoundariesAroundSelection(QStringLiteral("short"), 50, 900);
    EXPECT_EQ(b.Left, QStringLiteral("short").right(10));
    EXPECT_TRUE(b.Right.isEmpty());
    EXPECT_TRUE(BoundariesAroundSelection(QString(), -3, -1).Left.isEmpty());
}

TEST(SampleSelection, LabelWithItsLineBreakBecomesLabelAndBr)
{
    const QString text = QStringLiteral("From:\r\nme");
    EXPECT_EQ(LineBreaksAsTag(SampleSelection(text, 0, 7, false, true)), QStringLiteral("From:[BR]"));
    // With the last argument false the tag comes straight from SampleSelection. The 7 characters
    // are "From:" plus CR and LF.
    EXPECT_EQ(SampleSelection(text, 0, 7, false, false), QStringLiteral("From:[BR]"));
    EXPECT_EQ(SampleSelection(QStringLiteral("  word  "), 0, 8, true, false), QStringLiteral("word"));
    EXPECT_TRUE(SampleSelection(text, 3, 0, true, false).isEmpty());
    EXPECT_TRUE(SampleSelection(text, 40, 2, true, false).isEmpty());
}

struct KeywordCase {
    const char* name;
    QString list;
    QString clean;
};

class KeywordLists : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordLists, DropBlankLinesAndKeepTheOthers)
{
    EXPECT_EQ(CleanKeywordList(GetParam().list), GetParam().clean);
}

// A last line without a closing CR LF comes out with one space added, as "two" does in BlankLines;
// a closed one does not.
INSTANTIATE_TEST_SUITE_P(Cases, KeywordLists,
                         ::testing::Values(KeywordCase{"Empty", "", ""},
                                           KeywordCase{"BlankLines", "one\r\n\r\n   \r\ntwo", "one\r\ntwo "},
                                           KeywordCase{"LinesKeptUnchanged", "  one \r\ntwo\r\n",
                                                       "  one \r\ntwo"},
                                           KeywordCase{"RepeatsKept", "a\r\na", "a\r\na "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordLists, HoldsComparesWholeLinesWithLetterCase)
{
    const QString list = QStringLiteral("Invoice\r\nOrder no.\r\n ");
    EXPECT_TRUE(KeywordListHolds(list, QStringLiteral("Invoice")));
    EXPECT_TRUE(KeywordListHolds(list, QStringLiteral("Order no.")));
    EXPECT_FALSE(KeywordListHolds(list, QStringLiteral("invoice")));
    EXPECT_FALSE(KeywordListHolds(list, QStringLiteral("Order")));
    EXPECT_FALSE(KeywordListHolds(QString(), QStringLiteral("x")));
}

TEST(KeywordLists, MegabyteListIsCleanedWhole)
{
    QString big;
    for (int i = 0; i < 100000; ++i)
        big += QStringLiteral("kw%1\r\n\r\n").arg(i);
    const QString clean = CleanKeywordList(big);
    // 100000 keywords, each followed by a blank line, leave 100000 lines joined by 99999 breaks.
    EXPECT_EQ(clean.count(QStringLiteral("\r\n")), 99999);
}

}  // namespace

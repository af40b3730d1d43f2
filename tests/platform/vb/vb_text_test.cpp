/*
 * Pins the results of the text functions, where positions count from 1 and a search that finds
 * nothing gives 0. Most tests are tables with one row a case. Where the rows themselves hold the
 * calls, as for Mid and Replace, the results are computed while the table is built, so an
 * unexpected error there ends the test before its loop starts. Comparison is binary unless
 * CompareMethod::Text is passed.
 */
#include <gtest/gtest.h>

#include "error_of.h"

#include <functional>

#include "platform/vb/vb_codepage.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_text.h"

using namespace vb;

TEST(VbText, MidLeftRight)
{
    struct Case {
        QString got, want;
    };
    const Case cases[] = {
        {Mid("abcdef", 2, 3), "bcd"}, {Mid("abcdef", 4), "def"},
        {Mid("abc", 4), ""},        // start just past the end
        {Mid("abc", 99, 2), ""},    // far past the end
        {Mid("abc", 2, 99), "bc"},  // length past the end
        {Mid("abc", 1, 0), ""},       {Mid("", 1), ""},
        {Left("abc", 0), ""},         {Left("abc", 5), "abc"},
        {Right("abc", 2), "bc"},      {Right("abc", 9), "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(VbText, BadArgumentsRaiseError5)
{
    // Wrapping the calls in std::function delays them until ErrorOf runs them, and lets lambdas of
    // different types share one array. The limits lie just outside the valid range: Chr takes 0 to
    // 255, and ChrW ends at 65535.
    const std::function<void()> calls[] = {
        [] { Mid("abc", 0); },
        [] { Mid("abc", 1, -1); },
        [] { Left("abc", -1); },
        [] { Right("abc", -1); },
        [] { InStr(0, "abc", "a"); },
        [] { Space(-1); },
        [] { Chr(256); },
        [] { Chr(-1); },
        [] { Asc(""); },
        [] { AscW(""); },
        [] { ChrW(65536); },
        [] { String(3, QString()); },
        [] { InStrRev("abc", "a", 0); },
    };
    for (const auto& f : calls)
        EXPECT_EQ(ErrorOf(f), 5);
}

TEST(VbText, InStr)
{
    struct Case {
        int start;
        QString hay, needle;
        CompareMethod cmp;
        int want;
    };
    // The result counts from the beginning of the text, not from start: searching "abcabc" from 3
    // finds "bc" at 5. An empty needle matches at start as long as start is at most one past the
    // end, so 4 works for "abc" and 5 does not.
    const Case cases[] = {
        {1, "abcabc", "bc", CompareMethod::Binary, 2},
        {3, "abcabc", "bc", CompareMethod::Binary, 5},
        {6, "abcabc", "bc", CompareMethod::Binary, 0},
        {7, "abc", "a", CompareMethod::Binary, 0},  // start past the end
        {2, "abc", "", CompareMethod::Binary, 2},   // empty needle gives start
        {4, "abc", "", CompareMethod::Binary, 4},   // one past the end still does
        {5, "abc", "", CompareMethod::Binary, 0},
        {1, "", "", CompareMethod::Binary, 0},  // empty text never matches
        {1, "", "a", CompareMethod::Binary, 0},
        {1, "ABC", "bc", CompareMethod::Binary, 0},
        {1, "ABC", "bc", CompareMethod::Text, 2},
        {1, QString::fromUtf8("StraßE"), QString::fromUtf8("ße"), CompareMethod::Text, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStr(c.start, c.hay, c.needle, c.cmp), c.want)
            << c.hay.toStdString() << " / " << c.needle.toStdString();
    EXPECT_EQ(InStr("hello", "l"), 3);
}

TEST(VbText, InStrRev)
{
    struct Case {
        QString hay, needle;
        int start;
        int want;
    };
    // A start of -1 means the end of the text. With start 5 in "abcabc", the "bc" at 5 would end
    // at 6, so the one at 2 is returned. An empty needle gives start itself, or the text's length
    // for -1.
    const Case cases[] = {
        {"abcabc", "bc", -1, 5}, {"abcabc", "bc", 5, 2},  // the match must end by start
        {"abcabc", "bc", 6, 5},  {"abcabc", "x", -1, 0},   {"abc", "", -1, 3},
        {"abc", "", 2, 2},       {"abc", "a", 4, 0},  // start past the end
        {"", "", -1, 0},         {"a\\b\\c", "\\", -1, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InStrRev(c.hay, c.needle, c.start), c.want) << c.hay.toStdString();
    // A binary search would also answer 4 here, because the last x is lower case. The next check
    // has only a capital X, so it can pass only when case is ignored.
    EXPECT_EQ(InStrRev("aXbx", "x", -1, CompareMethod::Text), 4);
    EXPECT_EQ(InStrRev("aXb", "x", -1, CompareMethod::Text), 2);
}

TEST(VbText, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a "), "a ");
    EXPECT_EQ(RTrim("  a "), "  a");
    // The tabs are kept, although other trimming functions count them as white space.
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
    EXPECT_EQ(Trim("    "), "");
}

TEST(VbText, Replace)
{
    struct Case {
        QString got, want;
    };
    // The fourth argument is the start and the fifth the number of replacements, -1 for all. In
    // "aaa" the first two letters become one "a" and the search goes on at the third, which gives
    // "aa".
    const Case cases[] = {
        {Replace("a,b,c", ",", ";"), "a;b;c"},
        {Replace("a,b,c", ",", ""), "abc"},
        {Replace("a,b,c", ",", ";", 1, 1), "a;b,c"},
        {Replace("a,b,c", ",", ";", 3), "b;c"},  // the text before start is dropped
        {Replace("abc", "", "x"), "abc"},
        {Replace("abc", "b", "x", 9), ""},
        {Replace("aAa", "a", "b", 1, -1, CompareMethod::Text), "bbb"},
        {Replace("aAa", "a", "b"), "bAb"},
        {Replace("aaa", "aa", "a"), "aa"},  // no re-scan of the replacement
        {Replace("abc", "b", "bb"), "abbc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(VbText, SplitAndJoin)
{
    struct Case {
        QString text, delim;
        int limit;
        QStringList want;
    };
    // The limit is the highest number of pieces, and the last piece keeps the rest undivided:
    // limit 2 turns "a,b,c" into "a" and "b,c". Limit 0 gives no pieces, and an empty delimiter
    // leaves the text whole.
    const Case cases[] = {
        {"a,b,c", ",", -1, {"a", "b", "c"}},
        {"", ",", -1, {}},  // empty text gives an empty array
        {"a", ",", -1, {"a"}},
        {",", ",", -1, {"", ""}},
        {"a,,b,", ",", -1, {"a", "", "b", ""}},
        {"a,b,c", ",", 2, {"a", "b,c"}},
        {"a,b,c", ",", 1, {"a,b,c"}},
        {"a,b,c", ",", 0, {}},
        {"a,b", "", -1, {"a,b"}},
        {"a b  c", " ", -1, {"a", "b", "", "c"}},
        {"1xx2XX3", "xx", -1, {"1", "2XX3"}},
        {"a\r\nb", "\r\n", -1, {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Split(c.text, c.delim, c.limit), c.want) << c.text.toStdString();
        // Joining with the same delimiter restores the text, empty pieces included: "a,,b," gives
        // four pieces, and the three commas between them come back.
        if (c.limit == -1 && !c.delim.isEmpty()) {
            EXPECT_EQ(Join(Split(c.text, c.delim), c.delim), c.text);
        }
    }
    EXPECT_EQ(Split("1xx2XX3", "xx", -1, CompareMethod::Text), QStringList({"1", "2", "3"}));
    // Split and Join both use a single blank when no delimiter is given.
    EXPECT_EQ(Split("a b"), QStringList({"a", "b"}));
    EXPECT_EQ(Join({"a", "b"}), "a b");
    EXPECT_EQ(Join({}, ","), "");
}

TEST(VbText, StrComp)
{
    EXPECT_EQ(StrComp("a", "b"), -1);
    EXPECT_EQ(StrComp("b", "a"), 1);
    EXPECT_EQ(StrComp("a", "A"), 1);  // binary: 'a' (97) after 'A' (65)
    EXPECT_EQ(StrComp("a", "A", CompareMethod::Text), 0);
    // A text sorts after its own prefix.
    EXPECT_EQ(StrComp("ab", "a"), 1);
    EXPECT_EQ(StrComp("", ""), 0);
}

TEST(VbText, Like)
{
    struct Case {
        QString text, pattern;
        bool want;
    };
    // The pattern must cover the whole text, so only an empty text matches an empty pattern.
    // Inside brackets the wildcards stand for themselves, and so does a hyphen at either edge.
    // Empty brackets take up no character, which is why "a[]bc" matches "abc". For "aM5b" the
    // steps are a, M within L-P, the digit 5, and b, which is outside c-e.
    const Case cases[] = {
        {"aBBBa", "a*a", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"abb", "a?b", true},
        {"a2a", "a#a", true},
        {"aaa", "a#a", false},
        {"F", "[A-Z]", true},
        {"f", "[A-Z]", false},
        {"a", "[!a-z]", false},
        {"1", "[!a-z]", true},
        {"-", "[a-]", true},
        {"-", "[-a]", true},
        {"*", "[*]", true},
        {"x", "[*]", false},
        {"a?", "a[?]", true},
        {"ab", "a[?]", false},
        {"[", "[[]", true},
        {"a]", "a]", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"abc", "a[]bc", true},
        {"abcabc", "*abc", true},
        {"xabcxabd", "*abc*abd", true},
        {"xabcxabe", "*abc*abd", false},
        {"BAT123khg", "B?T*", true},
        {"CAT123khg", "B?T*", false},
        {"aM5b", "a[L-P]#[!c-e]", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*pip", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Like(c.text, c.pattern), c.want)
            << c.text.toStdString() << " Like " << c.pattern.toStdString();
    EXPECT_TRUE(Like("ABC", "a*", CompareMethod::Text));
    // Ignoring case applies to ranges too, not just to plain letters.
    EXPECT_TRUE(Like("f", "[A-Z]", CompareMethod::Text));
    EXPECT_FALSE(Like("ABC", "a*"));
    EXPECT_EQ(ErrorOf([] { Like("a", "[a"); }), 93);
}

TEST(VbText, SpaceAndString)
{
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(Space(0), "");
    EXPECT_EQ(String(3, QChar(u'x')), "xxx");
    // Only the first character of a text is repeated, while an int is taken as a character code.
    EXPECT_EQ(String(2, QString("yz")), "yy");
    EXPECT_EQ(String(2, 65), "AA");
    EXPECT_EQ(String(2, u'\u20AC'), QString::fromUtf8("€€"));  // a character, not a code
}

TEST(VbText, ChrAndAscAreExactInversesOverBytes)
{
    for (int n = 0; n <= 255; ++n) {
        const QString c = Chr(n);
        // Fatal on purpose, since the next line reads the first character.
        ASSERT_EQ(c.size(), 1);
        EXPECT_EQ(c[0].unicode(), n);
        EXPECT_EQ(Asc(c), n);
    }
    // A packed binary id survives a trip through text.
    QString packed;
    // The zero byte comes first, so the text must hold a null character without ending there.
    const unsigned char id[] = {0x00, 0x7F, 0x80, 0x9D, 0xFF};
    for (unsigned char b : id)
        packed += Chr(b);
    // Mid counts from 1, hence i + 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Asc(Mid(packed, i + 1, 1)), id[i]);
}

TEST(VbText, AscOfCharactersBeyondLatin1UsesTheAnsiCodePage)
{
    // Starts from fresh code page state, so that the result does not depend on tests run before.
    ResetCodePageState();
    EXPECT_EQ(Asc(QString(QChar(0x20AC))), 0x80);  // the euro sign in windows-1252
    EXPECT_EQ(Asc(QString(QChar(0x0153))), 0x9C);
    // A character the code page lacks becomes a question mark.
    EXPECT_EQ(Asc(QString(QChar(0x4E00))), '?');
    EXPECT_EQ(Asc("Abc"), 65);
}

TEST(VbText, ChrWAndAscW)
{
    EXPECT_EQ(AscW(ChrW(0x20AC)), 0x20AC);
    // Adding 65536 to -1 gives 65535, and AscW reports that unsigned value rather than -1.
    EXPECT_EQ(AscW(ChrW(-1)), 0xFFFF);  // the original's negative Integer form
    EXPECT_EQ(AscW(ChrW(65535)), 65535);
    EXPECT_EQ(ChrW(65), "A");
}

TEST(VbText, MidAssignKeepsLength)
{
    QString s = "abcdef";
    MidAssign(s, 2, "XY");
    EXPECT_EQ(s, "aXYdef");
    // Only positions 5 and 6 are left, so "12" is written and the rest of the new text is dropped.
    MidAssign(s, 5, "12345");
    EXPECT_EQ(s, "aXYd12");
    // The length argument limits the change to one character, although three are supplied.
    MidAssign(s, 1, 1, "ZZZ");
    EXPECT_EQ(s, "ZXYd12");
    // Position 7 is just past the six characters. Mid would give an empty text there, but an
    // assignment raises an error.
    EXPECT_EQ(ErrorOf([&] { MidAssign(s, 7, "q"); }), 5);
}

TEST(VbText, ErrorCarriesTheOriginalDescription)
{
    try {
        Mid("x", 0);
        // Reached only if Mid returns without throwing; it ends the test as failed.
        FAIL();
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), 5);
        EXPECT_EQ(e.Description(), "Invalid procedure call or argument");
    }
    EXPECT_EQ(ErrorDescription(53), "File not found");
    // A number without a text of its own gets the general description.
    EXPECT_EQ(ErrorDescription(12345), "Application-defined or object-defined error");
}

TEST(VbText, FilterKeepsOrDropsTheItemsThatHoldTheMatch)
{
    const QStringList items = {"Apple", "pear", "plum", ""};
    EXPECT_EQ(Filter(items, "A"), QStringList({"Apple"}));
    EXPECT_EQ(Filter(items, "A", true, CompareMethod::Text), QStringList({"Apple", "pear"}));
    // The empty item does not hold the match, so it stays when matching items are dropped.
    EXPECT_EQ(Filter(items, "A", false), QStringList({"pear", "plum", ""}));
    EXPECT_EQ(Filter({}, "p"), QStringList());
}

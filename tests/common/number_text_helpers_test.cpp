#include "common/number_text_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtractNumber, CleansTextForReading)
{
    const struct {
        const char* in;
        bool strict;
        const char* out;
    } cases[] = {
        {"", false, ""},
        {"abc", false, "..."},
        {"1,5", false, "1.5"},
        {"1.5", false, "1.5"},
        {"12 kg", false, "12 .."},
        {"1E+5", false, "1E+5"},
        {"1e+5", false,
         "1.."
         "5"},  // lower-case e is foreign, so the "+" is too
        {"a+5", false, "..5"},
        {"1.234.567,89", true, "1234567.89"},
        {"Total: -1,234.50 EUR", true, "-1234.50"},
        {"1e5", true, "1.5"},
        {"1 000,5", true, "1 000.5"},
        {"1'234.5", true, "1234.5"},  // thousands mark left of the point is dropped
        {"12'5", true, "12.5"},       // right of any point it is written as "."
        {"ab-,x", true, "-.."},       // no digit: from the first "-" to the end
        {"xyz", true, "..."},
        {"\xc3\xa9"
         "5",
         false, ".5"},  // an accented letter is one ANSI byte, one "."
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " strict=" << c.strict);
        EXPECT_EQ(ExtractNumber(QString::fromUtf8(c.in), c.strict), QString::fromUtf8(c.out));
    }
    QString s = "3,25 m";
    ExtractNumberInPlace(s);
    EXPECT_EQ(s, "3.25 .");
}

TEST(LimitValue, ReadsTextAndLimits)
{
    EXPECT_EQ(LimitValue(QString("300"), 0, 255), 255);
    EXPECT_EQ(LimitValue(QString("-5"), 0, 255), 0);
    EXPECT_EQ(LimitValue(QString("12,5"), 0, 255), 12.5);
    EXPECT_EQ(LimitValue(QString("abc"), 3, 9), 3);  // no number reads as 0, then limited
    EXPECT_EQ(LimitValue(280.0, 0, 255), 255);
}

TEST(ReplaceStar, FillsPlaceholders)
{
    EXPECT_EQ(ReplaceStar("[*] of [*]", 3), "3 of 3");
    EXPECT_EQ(ReplaceStar("[*] of [*]", QString("[*]x")), "[*]x of [*]");
    EXPECT_EQ(ReplaceStar("no placeholder", QString("v")), "no placeholder");
    EXPECT_EQ(ReplaceStar("[*][*]", QString("")), "");
    EXPECT_EQ(ReplaceStar("a[*]b", 2.5), "a2.5b");
}

TEST(ReplaceNoCase, ReplacesWithoutCaseAndNeverRescans)
{
    const struct {
        const char* text;
        const char* find;
        const char* repl;
        bool firstOnly;
        const char* out;
        bool replaced;
    } cases[] = {
        {"Abc abc", "ABC", "x", false, "x x", true}, {"Abc abc", "ABC", "x", true, "x abc", true},
        {"aaa", "a", "aa", false, "aaaaaa", true},  // the inserted text is not searched again
        {"abc", "", "x", false, "abc", false},       {"abc", "z", "x", false, "abc", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString t = c.text;
        EXPECT_EQ(ReplaceNoCase(t, c.find, c.repl, c.firstOnly), c.replaced);
        EXPECT_EQ(t, c.out);
    }
}

TEST(CountOccurrencesNoCase, CountsWithoutOverlap)
{
    EXPECT_EQ(CountOccurrencesNoCase("aaaa", "aa"), 2);
    EXPECT_EQ(CountOccurrencesNoCase("aBcAbC", "abc"), 2);
    EXPECT_EQ(CountOccurrencesNoCase("abc", ""), 0);
}

TEST(NullsToCommas, TurnsSeparatorsIntoCommas)
{
    QString s = "a";
    s += QChar(0);
    s += "b";
    s += QChar(0);
    s += "c";
    EXPECT_EQ(NullsToCommas(s), "a,b,c");
}

TEST(TextChecksum, ModesDifferAndLongTextsWrapWithoutOverflow)
{
    EXPECT_EQ(TextChecksum("abc", 0), 97 + 98 + 99);
    EXPECT_EQ(TextChecksum("", 1), 0);
    // Weighted modes depend on the order of the characters, the plain sum does not.
    EXPECT_NE(TextChecksum("ab", 1), TextChecksum("ba", 1));
    EXPECT_NE(TextChecksum("ab", 2), TextChecksum("ba", 2));
    EXPECT_EQ(TextChecksum("ab", 3), TextChecksum("ba", 3));
    // Far past the signed 32-bit range in mode 1; it must wrap, deterministically.
    const QString longText(200000, QChar(0xFF));
    const int32_t a = TextChecksum(longText, 1);
    EXPECT_EQ(a, TextChecksum(longText, 1));
    EXPECT_NE(a, TextChecksum(longText + "x", 1));
    // Checksums are kept beside passwords; they must never change between versions.
    EXPECT_EQ(TextChecksum("secret", 1), 2373);
    EXPECT_EQ(TextChecksum("secret", 2), 4455);
}

}  // namespace

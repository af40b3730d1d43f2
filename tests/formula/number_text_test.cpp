/*
 * Checks the helpers that turn typed text into numbers, cut parts out of texts, guard number
 * ranges and build dates, and the one that shows a constant formula as text. Most tests walk a
 * table of inputs and expected results. One compares ValD with the slower route through
 * ExtractNumber and vb::Val on random texts. Only the last test needs the formula engine, so only
 * it uses the fixture that loads the program's texts and function table.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

namespace {

// In strict mode the last separator is the decimal mark and earlier ones only group digits:
// "1.234.567,89" gives 1234567.89. Words and blanks around or between the digits are dropped. A
// text without digits, or a number too large for a double, gives 0.
TEST(ValD, ReadsTheSameWhateverTheSeparator)
{
    const struct {
        const char* in;
        bool strict;
        double out;
    } cases[] = {
        {"1,5", false, 1.5},
        {"1.5", false, 1.5},
        {"", false, 0},
        {"abc", false, 0},
        {"12 kg", false, 12},
        {"-3.25", false, -3.25},
        {"1E3", false, 1000},
        {"1e3", false, 1.3},
        {"1E999", false, 0},
        {"&H10", false, 0},  // hex is no number here: "&" and "H" are foreign
        {"1.234.567,89", true, 1234567.89},
        {"Total: -1,234.50 EUR", true, -1234.5},
        {"1 000,5", true, 1000.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_DOUBLE_EQ(ValD(c.in, c.strict), c.out);
    }
}

// A value outside the range becomes 0, not the nearest limit. A value inside it passes unchanged,
// fraction included.
TEST(ClampToLong, KeepsOnlyThe32BitRange)
{
    EXPECT_EQ(ClampToLong(2147483647.0), 2147483647.0);
    EXPECT_EQ(ClampToLong(-2147483648.0), -2147483648.0);
    EXPECT_EQ(ClampToLong(2147483648.0), 0);
    EXPECT_EQ(ClampToLong(-2147483649.0), 0);
    EXPECT_EQ(ClampToLong(12.75), 12.75);
}

// Positions count from 1. A part that would run past the end gives an empty text, not a shorter
// one: start 3 with length 2 needs a fourth character. In the last case start plus length does not
// fit in an int, so the bounds test must not rely on that sum.
TEST(SafeMid, NeverShortensAPart)
{
    const struct {
        int start, length;
        const char* out;
    } cases[] = {
        {1, 3, "abc"}, {2, 2, "bc"}, {3, 1, "c"},
        {3, 2, ""},    {0, 1, ""},   {1, 0, ""},
        {1, -1, ""},   {4, 1, ""},   {2147483647, 2147483647, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
        EXPECT_EQ(SafeMid("abc", c.start, c.length), c.out);
    }
}

}  // namespace

#include "common/number_text_helpers.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

#include <QRandomGenerator>

namespace {

// ValD reads short texts on a direct road; it must agree with cleaning and reading in full.
TEST(ValD, DirectReadingAgreesWithCleaningAndReading)
{
    const QString alphabet = QStringLiteral("0123456789-+ .,Ee\tD\nx&H");
    QRandomGenerator rng(11);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int n = rng.bounded(0, 14);
        for (int i = 0; i < n; ++i)
            text += alphabet.at(rng.bounded(alphabet.size()));
        // vb::Val can raise an error, for instance on overflow, where ValD returns 0; the expected
        // value has to follow that. The comparison is exact because both routes must yield the
        // very same double.
        double expected = 0;
        try {
            expected = vb::Val(ExtractNumber(text, false));
        } catch (const vb::VbError&) {
            expected = 0;
        }
        EXPECT_EQ(ValD(text), expected) << text.toStdString();
    }
    for (const char* text : {"1E999", "1E-999", "+5", "E+5", "- 5", "1.5E3", "12,5 kg"}) {
        double expected = 0;
        try {
            expected = vb::Val(ExtractNumber(text, false));
        } catch (const vb::VbError&) {
        }
        EXPECT_EQ(ValD(text), expected) << text;
    }
}

}  // namespace

#include "formula/formula_check.h"
#include "formula_test_support.h"
#include "platform/vb/vb_date.h"

namespace {

// Commas are accepted anywhere, even doubled, but only one point and only a leading minus. With
// noPoint set, "1.5" is refused. An empty text counts as a number. IsValidNumberText accepts 35
// digits and refuses 36.
TEST(NumberText, NumberTextsAndCharacterClasses)
{
    const struct {
        const char* text;
        bool noPoint;
        bool out;
    } numbers[] = {
        {"1,000.5", false, true}, {"-5", false, true},  {"5-", false, false},  {"1.2.3", false, false},
        {"", false, true},        {"1.5", true, false}, {"--5", false, false}, {".-5", false, false},
        {"1,,2", true, true},     {"1a", false, false},
    };
    for (const auto& c : numbers)
        EXPECT_EQ(IsNumberText(c.text, c.noPoint), c.out) << c.text;
    EXPECT_TRUE(IsValidNumberText("12345678901234567890123456789012345"));
    EXPECT_FALSE(IsValidNumberText("123456789012345678901234567890123456"));
    EXPECT_TRUE(IsNameChar(u'a'));
    EXPECT_TRUE(IsNameChar(u' '));
    EXPECT_FALSE(IsNameChar(QChar()));
    for (QChar c : QStringLiteral("0.,-+/*%()"))
        EXPECT_FALSE(IsNameChar(c)) << int(c.unicode());
    for (QChar c : QStringLiteral(",-+/*()"))
        EXPECT_TRUE(IsSeparatorChar(c));
    EXPECT_FALSE(IsSeparatorChar(u'%'));
    EXPECT_TRUE(IsPipeQuoted(" |a| "));
    EXPECT_TRUE(IsPipeQuoted("|"));
    EXPECT_FALSE(IsPipeQuoted("|a"));
}

TEST(NumberText, RangeGuardsAndDates)
{
    EXPECT_EQ(ClampToInteger(2.5), 2);
    EXPECT_EQ(ClampToInteger(3.5), 4);
    EXPECT_EQ(ClampToInteger(-2.5), -2);
    EXPECT_EQ(ClampToInteger(40000), 0);
    EXPECT_EQ(ClampToInteger(32767.6), 0);
    EXPECT_EQ(ClampToLong(3e9), 0);
    EXPECT_EQ(MakeDateValue(2024, 14, 1), vb::DateSerial(2025, 2, 1));
    EXPECT_EQ(MakeDateValue(2024, 3, 0), vb::DateSerial(2024, 2, 29));
    EXPECT_EQ(MakeDateValue(2024.5, 1, 1), vb::DateSerial(2024, 1, 1));  // ties to even
    EXPECT_EQ(MakeDateValue(99999, 1, 1), 0);
    EXPECT_EQ(StripTime(vb::DateSerial(2024, 3, 1) + 0.75), vb::DateSerial(2024, 3, 1));
    const double d = vb::DateSerial(2024, 3, 1);
    EXPECT_EQ(YearOf(d), 2024);
    EXPECT_EQ(MonthOf(d), 3);
    EXPECT_EQ(DayOf(d), 1);
}

class ConstantFormulaTest : public FormulaTest {};

TEST_F(ConstantFormulaTest, ShowsConstantsWithoutEvaluating)
{
    // The same object takes each check in turn, where -1 means no error. A signed number still
    // counts as a constant, but "1+2" is an expression, so the fallback "x" comes back.
    CompiledFormula f;
    ASSERT_EQ(CheckFormula("12.5", f).Number, -1);
    EXPECT_EQ(ConstantFormulaText(f, "x"), "12.5");
    ASSERT_EQ(CheckFormula("-3", f).Number, -1);
    EXPECT_EQ(ConstantFormulaText(f, "x"), "-3");
    ASSERT_EQ(CheckFormula("1+2", f).Number, -1);
    EXPECT_EQ(ConstantFormulaText(f, "x"), "x");
}

}  // namespace

/*
 * Checks the conversions between numbers and text, the rounding functions and the range limits of
 * each numeric type. Val reads as much of the start of a text as makes a number, while CDbl, CLng
 * and CInt want the whole text to be one. Conversions to an integer type round half to even first
 * and test the range afterwards, which decides the cases at the limits. Failures are compared by
 * number through ErrorOf: 5 for a bad argument, 6 for overflow and 13 for text that is not a
 * number.
 */
#include <gtest/gtest.h>

#include "error_of.h"

#include <cmath>
#include <limits>
#include <QStringList>

#include <functional>

#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

using namespace vb;

TEST(VbNumber, Val)
{
    struct Case {
        QString text;
        double want;
    };
    // Reading stops at the first character that cannot continue the number, and an exponent
    // without digits is dropped, so "1e+" is 1. Hex and octal wrap by size: &HFFFF is 65535 -
    // 65536 = -1, but &H10000 needs more than 16 bits and stays 65536. A value too small for a
    // double becomes 0 without an error.
    const Case cases[] = {
        {"12abc", 12},      {"  42", 42},
        {"1 2 3", 123},  // blanks inside are skipped
        {"\t7\n8", 78},     {"-3.5", -3.5},
        {"+3", 3},          {".5", 0.5},
        {"-.5", -0.5},      {"1.2.3", 1.2},
        {"1e3", 1000},      {"1E-2", 0.01},
        {"2D2", 200},       {"1e", 1},
        {"1e+", 1},         {"12,5", 12},  // ',' is no decimal point in any locale
        {"abc", 0},         {"", 0},
        {"-", 0},           {"--1", 0},
        {"&H1F", 31},       {"&hff", 255},
        {"&HFFFF", -1},  // up to 16 bits reads as an Integer
        {"&H8000", -32768}, {"&H10000", 65536},
        {"&HFFFFFFFF", -1}, {"&H7FFFFFFF", 2147483647},
        {"&HG", 0},         {"&O17", 15},
        {"&O177777", -1},   {"&", 0},
        {"&X12", 0},        {"1e-400", 0},
        {"0.1", 0.1},       {"123456789012", 123456789012.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(c.text), c.want) << c.text.toStdString();
    // Nine hex digits exceed 32 bits, and 1e400 exceeds a double; both raise instead of being cut.
    EXPECT_EQ(ErrorOf([] { Val("&H100000000"); }), 6);
    EXPECT_EQ(ErrorOf([] { Val("1e400"); }), 6);
}

// A type character after the number: the Integer and Long characters refuse a fraction or
// an exponent; the others, and a hex prefix that follows, read as before.
TEST(VbNumber, ValWithATypeCharacter)
{
    struct Case {
        QString text;
        double want;  // when err is 0
        int err;
    };
    // In "12&H1F" the & starts a hex prefix and is no type character, so 12 stands. Blanks are
    // skipped before the check, which is why "1 . 5 %" still counts as a fraction. With no number
    // in front, a lone % gives 0 and no error.
    const Case cases[] = {
        {"50%", 50, 0},     {"-7%", -7, 0},     {"50&", 50, 0},    {"50.5!", 50.5, 0},
        {"50.5#", 50.5, 0}, {"50.5@", 50.5, 0}, {"12&H1F", 12, 0}, {"1.5&O7", 1.5, 0},
        {"50.5%", 0, 13},   {"50.5&", 0, 13},   {"1e2%", 0, 13},   {"1 . 5 %", 0, 13},
        {".5%", 0, 13},     {"-2D1&", 0, 13},   {"%", 0, 0},       {"abc%", 0, 0},
    };
    for (const auto& c : cases) {
        if (c.err == 0)
            EXPECT_DOUBLE_EQ(Val(c.text), c.want) << c.text.toStdString();
        else
            EXPECT_EQ(ErrorOf([&] { Val(c.text); }), c.err) << c.text.toStdString();
    }
}

TEST(VbNumber, CLngRoundsHalfToEven)
{
    struct Case {
        double x;
        int want;
    };
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal.
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {-0.4, 0},
        {-0.6, -1},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.5, -2147483647 - 1},  // rounds to even, which is in range
    };
    for (const auto& c : cases)
        EXPECT_EQ(CLng(c.x), c.want) << c.x;
    // The tie goes to the even 2147483648, one past the top, whereas the tie at the bottom falls
    // back inside the range.
    EXPECT_EQ(ErrorOf([] { CLng(2147483647.5); }), 6);
    EXPECT_EQ(ErrorOf([] { CLng(-2147483649.0); }), 6);
    // NaN compares false with both limits, so a range test has to be written to catch it.
    EXPECT_EQ(ErrorOf([] { CLng(NAN); }), 6);
}

TEST(VbNumber, CIntHasTheSixteenBitRange)
{
    EXPECT_EQ(CInt(32767.0), 32767);
    EXPECT_EQ(CInt(-32768.0), -32768);
    // 32767.5 rounds to 32768 and overflows; -32768.5 rounds to -32768 and fits.
    EXPECT_EQ(ErrorOf([] { CInt(32767.5); }), 6);
    EXPECT_EQ(ErrorOf([] { CInt(40000.0); }), 6);
    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(CInt(4.5), 4);
}

TEST(VbNumber, ConversionsOfText)
{
    struct Case {
        QString text;
        double want;
    };
    // Blanks around the number are allowed, blanks inside are not, though Val skips them.
    // IsNumeric has to agree with CDbl on both lists.
    const Case ok[] = {{"12", 12}, {" 12 ", 12}, {"-1.5", -1.5}, {"1e3", 1000}, {"&HFF", 255}, {".5", 0.5}};
    for (const auto& c : ok) {
        EXPECT_DOUBLE_EQ(CDbl(c.text), c.want) << c.text.toStdString();
        EXPECT_TRUE(IsNumeric(c.text));
    }
    const QString bad[] = {"", "  ", "12abc", "abc", "1 2", ".", "-", "1,5", "&H"};
    for (const auto& b : bad) {
        EXPECT_EQ(ErrorOf([&] { CDbl(b); }), 13) << b.toStdString();
        EXPECT_FALSE(IsNumeric(b)) << b.toStdString();
    }
    EXPECT_EQ(CLng(QString("2.5")), 2);
    EXPECT_EQ(CLng(QString("3.5")), 4);
    EXPECT_EQ(ErrorOf([] { CLng(QString("x")); }), 13);
    // The text is a valid number, so the failure is one of range and not of type.
    EXPECT_EQ(ErrorOf([] { CInt(QString("99999")); }), 6);
}

TEST(VbNumber, FixIntRound)
{
    // Fix cuts toward zero and Int goes down, so they differ only for negative fractions.
    EXPECT_EQ(Fix(-2.7), -2);
    EXPECT_EQ(Int(-2.7), -3);
    EXPECT_EQ(Fix(2.7), 2);
    EXPECT_EQ(Int(2.7), 2);
    struct Case {
        double x;
        int decimals;
        double want;
    };
    // Ties go to the even last digit: 1.25 gives 1.2 and 1.35 gives 1.4.
    const Case cases[] = {{2.5, 0, 2},      {3.5, 0, 4},    {-2.5, 0, -2},
                          {1.25, 1, 1.2},   {1.35, 1, 1.4}, {1.234, 2, 1.23},
                          {1.236, 2, 1.24}, {-1.5, 0, -2},  {12345.678, 1, 12345.7}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Round(c.x, c.decimals), c.want) << c.x << " " << c.decimals;
    EXPECT_EQ(ErrorOf([] { Round(1.0, -1); }), 5);
    EXPECT_EQ(Sgn(-3), -1);
    EXPECT_EQ(Sgn(0), 0);
    EXPECT_EQ(Sgn(0.1), 1);
}

TEST(VbNumber, CStrOfDoubles)
{
    struct Case {
        double x;
        const char* want;
    };
    // The exponent form starts at 1E+15 and again below 0.0001, with at least two exponent digits.
    // Rounding to 15 digits comes first, so 9999999999999999 turns into 1E+16. Negative zero loses
    // its sign.
    const Case cases[] = {
        {0.1, "0.1"},
        {1e20, "1E+20"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {100000000000000.0, "100000000000000"},
        {3.0, "3"},
        {-3.0, "-3"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits, as the original printed
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1.5e-7, "1.5E-07"},
        {-1.5e-7, "-1.5E-07"},
        {1.23456789012346e17, "1.23456789012346E+17"},
        {1e100, "1E+100"},
        {12.5, "12.5"},
        {-0.25, "-0.25"},
        {999999999999999.0, "999999999999999"},
        {9999999999999999.0, "1E+16"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.x), QString(c.want)) << c.x;
    EXPECT_EQ(CStr(true), "True");
    EXPECT_EQ(CStr(false), "False");
    EXPECT_EQ(CStr(-7), "-7");
    EXPECT_EQ(CStr(qint64(1) << 40), "1099511627776");
    EXPECT_EQ(CStr(QStringList{"a", "b"}.size()), "2");  // qsizetype picks the 64-bit form
    EXPECT_EQ(Str(qsizetype(-4)), "-4");
    // A 64-bit argument that fits 32 bits is shown in 32, giving eight digits and not sixteen.
    EXPECT_EQ(Hex(qsizetype(-1)), "FFFFFFFF");
    EXPECT_EQ(CStr(7u), "7");
}

TEST(VbNumber, CStrExactKeepsEveryBit)
{
    struct Case {
        double x;
        const char* want;
    };
    const Case cases[] = {{0.1 + 0.2, "0.30000000000000004"},
                          {0.1, "0.1"},
                          {1e20, "1E+20"},
                          {3.0, "3"},
                          {1.0 / 3.0, "0.3333333333333333"},
                          {-1.5e-7, "-1.5E-07"},
                          {123456789012345678.0, "1.2345678901234568E+17"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CStrExact(c.x), QString(c.want)) << c.x;
        // Exact equality is meant here: the shortest text that reads back must return the same
        // double, not merely a near one.
        EXPECT_EQ(Val(CStrExact(c.x)), c.x);
    }
}

TEST(VbNumber, CStrReadsBackWithVal)
{
    // These values need no more than 15 digits, so CStr loses nothing.
    const double values[] = {0.1, 12.5, -3, 1e20, 1.5e-7, 123456.789};
    for (double v : values)
        EXPECT_DOUBLE_EQ(Val(CStr(v)), v) << v;
}

TEST(VbNumber, StrHasLeadingBlankForNonNegatives)
{
    // The blank stands where a minus would be.
    EXPECT_EQ(Str(5.0), " 5");
    EXPECT_EQ(Str(0.0), " 0");
    EXPECT_EQ(Str(-5.0), "-5");
    EXPECT_EQ(Str(3), " 3");
    EXPECT_EQ(Str(-3), "-3");
    EXPECT_EQ(Str(0.5), " 0.5");
}

TEST(VbNumber, HexAndOct)
{
    EXPECT_EQ(Hex(255), "FF");
    EXPECT_EQ(Hex(0), "0");
    EXPECT_EQ(Hex(-1), "FFFFFFFF");
    EXPECT_EQ(Hex(2.5), "2");
    EXPECT_EQ(Hex(3.5), "4");
    EXPECT_EQ(Oct(8), "10");
    EXPECT_EQ(Oct(-1), "37777777777");
    EXPECT_EQ(Hex(qint64(1) << 36), "1000000000");
    // 48879 is BEEF in hex, and as 16 bits that is 48879 - 65536 = -16657.
    EXPECT_DOUBLE_EQ(Val("&H" + Hex(48879)), -16657);       // four hex digits read as an Integer
    EXPECT_DOUBLE_EQ(Val("&H" + Hex(48879) + "&"), 48879);  // the Long suffix keeps it positive
    EXPECT_DOUBLE_EQ(Val("&HFFFF&"), 65535);
    // The suffix widens the reading to 32 bits only, so eight F still wrap to -1.
    EXPECT_DOUBLE_EQ(Val("&HFFFFFFFF&"), -1);
}

TEST(VbNumber, ByteSingleAndCurrency)
{
    EXPECT_EQ(CByte(254.5), 254);
    EXPECT_EQ(CByte(255.4), 255);
    EXPECT_EQ(ErrorOf([] { CByte(255.5); }), kErrOverflow);
    // -0.6 rounds to -1, below the range of a byte; -0.5 would round to 0.
    EXPECT_EQ(ErrorOf([] { CByte(-0.6); }), kErrOverflow);
    EXPECT_EQ(CSng(0.1), static_cast<double>(0.1f));
    EXPECT_EQ(ErrorOf([] { CSng(1e39); }), kErrOverflow);
    EXPECT_EQ(CStrSingle(CSng(1.0 / 3)), QStringLiteral("0.3333333"));
    struct Case {
        double value;
        qint64 tenThousandths;
        const char* text;
    };
    // Currency is a whole count of ten-thousandths: 1.23456 becomes 12345.6 and rounds to 12346,
    // while 0.00005 becomes 0.5 and the tie goes to 0.
    const Case cases[] = {
        {1.23456, 12346, "1.2346"},
        {0.00005, 0, "0"},
        {-1.5, -15000, "-1.5"},
        {-0.0001, -1, "-0.0001"},
        {123456789.0, 1234567890000, "123456789"},
        {100, 1000000, "100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CCur(c.value), c.tenThousandths) << c.value;
        EXPECT_EQ(CStrCurrency(CCur(c.value)), QString::fromLatin1(c.text)) << c.value;
    }
    // The magnitude of this value does not fit a qint64, so the text cannot be made by negating
    // first.
    EXPECT_EQ(CStrCurrency(std::numeric_limits<qint64>::min()), QStringLiteral("-922337203685477.5808"));
    // Scaled by 10000 this is 1e19, above the qint64 limit of about 9.22e18.
    EXPECT_EQ(ErrorOf([] { CCur(1e15); }), kErrOverflow);
    EXPECT_EQ(ErrorOf([] { CCur(std::nan("")); }), kErrOverflow);
    EXPECT_DOUBLE_EQ(CurrencyToDouble(-15000), -1.5);
}

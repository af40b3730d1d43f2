/*
 * Feeds malformed patterns and number texts to Format, Like, Val, CDbl and CDate and checks that
 * every call ends, either normally or with an expected run-time error number. ErrorOf turns a call
 * into that number, 0 meaning no error, so whole tables can run in loops. A few inputs also have
 * their exact result pinned.
 */
#include <gtest/gtest.h>

#include "error_of.h"

#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "platform/vb/vb_number.h"
#include "platform/vb/vb_text.h"

using namespace vb;

// Odd and broken input must give an answer or a run-time error, never a crash
// or an endless loop: the layer reads text that users and files supply.

TEST(VbRobustness, FormatWithOddPatterns)
{
    const char* patterns[] = {
        ";",      ";;;;", "\"",        "\\",     "E+",
        "0E+",    ".",    ",",         "%",      "0;",
        ";0",     "@;",   "!",         "<>",     "\"abc",
        "0.0.0",  "#,,,", ",0",        "0,.,",   "E-0.0",
        "0E+E+0", "[",    "ddddddddd", "mmmmmm", "yyy",
        "hhh",    "AM/P", "A/PM/PM",   "tttt",   "c c",
        "\\\\0",  "0%%%", "##0.0E+0#", "0\"",    "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"};
    const QVariant values[] = {0,
                               -1,
                               1e300,
                               -1e-300,
                               123.456,
                               QString("text"),
                               QString(""),
                               QVariant(),
                               true,
                               QDate(2024, 2, 29),
                               QString("2024-01-01")};
    // Every pattern meets every value, so a date pattern is also tried on text and a number
    // pattern on an empty variant. Only the error number is judged here, not the formatted text.
    for (const char* p : patterns)
        for (const QVariant& v : values) {
            const int err = ErrorOf([&] { Format(v, p); });
            EXPECT_TRUE(err == 0 || err == 5 || err == 6 || err == 13) << p << " gave error " << err;
        }
    // 1e300 is a 1 followed by 300 more digits, so the plain "0" pattern must write out 301
    // characters and not cut the number short.
    EXPECT_EQ(Format(1e300, "0").size(), 301);
}

TEST(VbRobustness, LikeWithOddPatterns)
{
    struct Case {
        const char* text;
        const char* pattern;
        int error;  // 0: no error
    };
    // Error 93 stands for a bracket left open or a range that runs backwards, as in z-a. Empty
    // brackets and a lone closing bracket are valid patterns.
    const Case cases[] = {
        {"a", "[", 93},  {"a", "[!", 93},    {"a", "[]", 0}, {"a", "[!]", 0},      {"]", "]", 0},
        {"-", "[-]", 0}, {"a", "[z-a]", 93}, {"", "[a]", 0}, {"aaaa", "****a", 0}, {"x", "\\", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf([&] { Like(c.text, c.pattern); }), c.error) << c.pattern;
    // A long text against many stars stays linear enough to finish at once.
    EXPECT_FALSE(Like(QString(5000, u'a'), "*a*a*a*a*a*a*a*a*b"));
}

TEST(VbRobustness, ReadersOfText)
{
    const char* texts[] = {"",
                           "&",
                           "&H",
                           "&O9",
                           "-",
                           "+-1",
                           "1e+e",
                           "1..2",
                           "..",
                           "\t\n",
                           "E5",
                           "1e99999999999999",
                           "1e-99999999999999",
                           "0x10",
                           "１２",
                           "1e308",
                           "-1e308"};
    for (const char* t : texts) {
        // The three readers differ in what they may raise: Val never reports a type mismatch (13),
        // CDbl may overflow (6) or mismatch, and CDate may only mismatch.
        const int v = ErrorOf([&] { Val(t); });
        EXPECT_TRUE(v == 0 || v == 6) << t;
        const int c = ErrorOf([&] { CDbl(t); });
        EXPECT_TRUE(c == 0 || c == 6 || c == 13) << t;
        const int d = ErrorOf([&] { CDate(t); });
        EXPECT_TRUE(d == 0 || d == 13) << t;
    }
    // An exponent far too small gives zero, while one far too large is an overflow error.
    EXPECT_EQ(Val("1e-99999999999999"), 0);
    EXPECT_EQ(ErrorOf([] { Val("1e99999999999999"); }), 6);
    EXPECT_EQ(Val(QString::fromUtf8("１２")), 0);  // full-width digits are not digits here
}

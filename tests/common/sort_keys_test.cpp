/*
 * Checks the keys that let values be sorted as plain strings: numbers, dates and times become
 * zero-padded digits whose character order is the order of the values. The small cutting,
 * comparing and time-reading helpers are checked after them.
 */
#include "common/sort_keys.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Zeros(int n)
{
    return QString(n, QLatin1Char('0'));
}

TEST(MakeSortKey, NumberKeysHaveTheFixedLayout)
{
    // A leading 1 marks zero and above, and the rest is the value in millionths: 12.5 gives
    // 12500000, padded to 30 digits.
    EXPECT_EQ(MakeSortKey("12.5", kSortNumber), "1" + Zeros(22) + "12500000");
    // Negative numbers start with 0 and are raised by 100,000,000 so that larger ones get larger
    // digits: 99,999,999 in millionths is 99999999000000.
    EXPECT_EQ(MakeSortKey("-1", kSortNumber), "0" + Zeros(16) + "99999999000000");
    EXPECT_EQ(MakeSortKey("0", kSortNumber), "1" + Zeros(30));
    EXPECT_EQ(MakeSortKey("12,5 kg", kSortNumber), MakeSortKey("12.5", kSortNumber));
    // Text without a number gets the same key as zero.
    EXPECT_EQ(MakeSortKey("abc", kSortNumber), "1" + Zeros(30));
    EXPECT_EQ(MakeSortKey("12.5", kSortNumber).size(), 31);
}

// The keys must sort as the numbers do over the whole range of a double, not only within
// -100,000,000 .. 1,000,000,000.
TEST(MakeSortKey, NumberKeysOrderEveryNumber)
{
    const char* ascending[] = {
        "-1E308",     "-1E303",     "-1E200",       "-1E30", "-123456789012", "-1000000000.5",
        "-100000001", "-100000000", "-99999999.5",  "-1",    "-0.5",          "-0.000001",
        "0",          "0.000001",   "0.5",          "1",     "12.5",          "999999999",
        "1000000000", "1000000001", "123456789012", "1E20",  "999999E18",     "1E24",
        "1E25",       "1E100",      "1E302",        "1E303", "1.7E308",
    };
    QStringList keys;
    for (const char* v : ascending)
        keys.append(MakeSortKey(v, kSortNumber));
    // Comparing neighbours is enough, as string order is transitive. The comparison is strict, so
    // two different numbers sharing a key fail too.
    for (int i = 1; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::Message() << ascending[i - 1] << " < " << ascending[i]);
        EXPECT_LT(keys.at(i - 1), keys.at(i));
    }
}

TEST(MakeSortKey, DatesTimesTextAndOtherKinds)
{
    // Year or hour takes five digits, the other parts three each: 02024 003 005. Text that cannot
    // be read as a date or time is its own key, and an unknown kind gives an empty one.
    const struct {
        const char* value;
        int16_t kind;
        const char* key;
    } cases[] = {
        {"2024-03-05", kSortDate, "02024003005"},
        {"no date", kSortDate, "no date"},
        {"09:05:07", kSortTime, "00009005007"},
        {"1:05:09 PM", kSortTime, "00013005009"},
        {"later", kSortTime, "later"},
        {"ABC", kSortText, "abc"},
        {"ABC", 4, ""},
        {"ABC", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(MakeSortKey(c.value, c.kind), c.key);
    }
    EXPECT_LT(MakeSortKey("2023-12-31", kSortDate), MakeSortKey("2024-01-01", kSortDate));
}

TEST(SafeCuts, NeverFailOnCounts)
{
    EXPECT_EQ(SafeLeft("abc", 0), "");
    EXPECT_EQ(SafeLeft("abc", 5), "abc");
    EXPECT_EQ(SafeLeft("abc", 2), "ab");
    EXPECT_EQ(SafeRight("abc", 2), "bc");
    EXPECT_EQ(SafeRight("abc", -3), "");
    // The position counts from 1, and the character at it is left out.
    EXPECT_EQ(TextAfterPos("abc", 1), "bc");
    EXPECT_EQ(TextAfterPos("abc", 3), "");
    EXPECT_EQ(TextAfterPos("abc", 0), "abc");
}

TEST(MinMaxVar, NumbersByValueTextsByCode)
{
    EXPECT_EQ(MinVar(2.0, 10.0), 2.0);
    // As texts, "10" comes before "2" because the first characters decide.
    EXPECT_EQ(MinVar(QString("2"), QString("10")), "10");
    EXPECT_EQ(MaxVar(QString("2"), QString("10")), "2");
    EXPECT_EQ(MaxVar(-1, 3), 3);
}

TEST(IsTimeText, ReadsTimesOfDay)
{
    EXPECT_TRUE(IsTimeText("13:05"));
    EXPECT_FALSE(IsTimeText("soon"));
}

}  // namespace

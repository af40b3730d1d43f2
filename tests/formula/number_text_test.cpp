#include "formula/number_text.h"

#include <gtest/gtest.h>

namespace {

TEST(ValD, ReadsTheSameWhateverTheSeparator) {
  const struct {
    const char* in;
    bool strict;
    double out;
  } cases[] = {
      {"1,5", false, 1.5},       {"1.5", false, 1.5},      {"", false, 0},
      {"abc", false, 0},         {"12 kg", false, 12},     {"-3.25", false, -3.25},
      {"1E3", false, 1000},      {"1e3", false, 1.3},      {"1E999", false, 0},
      {"&H10", false, 0},        // hex is no number here: "&" and "H" are foreign
      {"1.234.567,89", true, 1234567.89},
      {"Total: -1,234.50 EUR", true, -1234.5},
      {"1 000,5", true, 1000.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(ValD(c.in, c.strict), c.out);
  }
}

TEST(ClampToLong, KeepsOnlyThe32BitRange) {
  EXPECT_EQ(ClampToLong(2147483647.0), 2147483647.0);
  EXPECT_EQ(ClampToLong(-2147483648.0), -2147483648.0);
  EXPECT_EQ(ClampToLong(2147483648.0), 0);
  EXPECT_EQ(ClampToLong(-2147483649.0), 0);
  EXPECT_EQ(ClampToLong(12.75), 12.75);
}

TEST(SafeMid, NeverShortensAPart) {
  const struct {
    int start, length;
    const char* out;
  } cases[] = {
      {1, 3, "abc"}, {2, 2, "bc"}, {3, 1, "c"}, {3, 2, ""}, {0, 1, ""},
      {1, 0, ""},    {1, -1, ""},  {4, 1, ""},  {2147483647, 2147483647, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.length);
    EXPECT_EQ(SafeMid("abc", c.start, c.length), c.out);
  }
}

}  // namespace

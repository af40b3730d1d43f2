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

#include "common/number_text_helpers.h"
#include "platform/vb/vb_error.h"
#include "platform/vb/vb_number.h"

#include <QRandomGenerator>

namespace {

// ValD reads short texts on a direct road; it must agree with cleaning and reading in full.
TEST(ValD, DirectReadingAgreesWithCleaningAndReading) {
  const QString alphabet = QStringLiteral("0123456789-+ .,Ee\tD\nx&H");
  QRandomGenerator rng(11);
  for (int round = 0; round < 20000; ++round) {
    QString text;
    const int n = rng.bounded(0, 14);
    for (int i = 0; i < n; ++i) text += alphabet.at(rng.bounded(alphabet.size()));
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

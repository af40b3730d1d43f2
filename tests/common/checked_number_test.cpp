// Numbers from outside (a peer's message, a file) turned into 32-bit integers: never an
// undefined conversion, whatever the double holds.
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Each row states both answers for one double, so a refusal (nullopt) stays distinct from a
// genuine 0: NaN is refused by CheckedInt32 but becomes 0 in ClampedInt32.
TEST(CheckedNumberTest, EveryDoubleGivesADefinedIntegerOrNone)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        std::optional<int32_t> checked;  // CheckedInt32: refused out of range
        int32_t clamped;                 // ClampedInt32: held to the range
    };
    // The range is judged after the fraction is cut toward zero. 2147483647.9 is therefore
    // accepted as 2147483647 and -2147483648.9 as INT32_MIN, while the next whole numbers outward,
    // 2147483648.0 and -2147483649.0, are refused and only clamped.
    const std::vector<Case> cases = {
        {nan, std::nullopt, 0},
        {-nan, std::nullopt, 0},
        {inf, std::nullopt, INT32_MAX},
        {-inf, std::nullopt, INT32_MIN},
        {1e300, std::nullopt, INT32_MAX},
        {-1e300, std::nullopt, INT32_MIN},
        {2147483647.0, 2147483647, INT32_MAX},
        {2147483647.9, 2147483647, INT32_MAX},
        {2147483648.0, std::nullopt, INT32_MAX},
        {-2147483648.0, INT32_MIN, INT32_MIN},
        {-2147483648.9, INT32_MIN, INT32_MIN},
        {-2147483649.0, std::nullopt, INT32_MIN},
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {0.9, 0, 0},
        {-0.9, 0, 0},
        {42.5, 42, 42},
        {-42.5, -42, -42},
        {std::numeric_limits<double>::denorm_min(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CheckedInt32(c.value), c.checked);
        EXPECT_EQ(ClampedInt32(c.value), c.clamped);
    }
}

// INT64_MAX has no double of its own: the nearest one is 2^63, one too high, so a comparison
// against the converted limit must not let 2^63 through to the cast. The row 4294967308.0 is 2^32
// + 12 and would come back as 12 if the value passed through 32 bits.
TEST(CheckedNumberTest, TheSixtyFourBitClampHoldsEveryDoubleToItsRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int64_t clamped;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {inf, INT64_MAX},
        {-inf, INT64_MIN},
        {1e300, INT64_MAX},
        {-1e300, INT64_MIN},
        {9223372036854775808.0, INT64_MAX},
        {-9223372036854775808.0, INT64_MIN},
        {9223372036854774784.0, 9223372036854774784},  // the last double below 2^63
        {4294967308.0, 4294967308},
        {-42.9, -42},
        {0.5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ClampedInt64(c.value), c.clamped);
    }
}

}  // namespace

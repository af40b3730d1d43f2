/*
 * Checks colours packed into one integer: first how the channels are laid out, then the arithmetic
 * that shifts, lightens or contrasts them channel by channel.
 */
#include "common/colours.h"

#include <gtest/gtest.h>

namespace {

TEST(Colours, ChannelsOfTheWindowsLayout)
{
    // Red is the lowest byte and blue the third, so this is 0x123456 with red 0x56.
    const int32_t c = 86 | (52 << 8) | (18 << 16);
    EXPECT_EQ(ColorRed(c), 86);
    EXPECT_EQ(ColorGreen(c), 52);
    EXPECT_EQ(ColorBlue(c), 18);
    int32_t r = 0, g = 0, b = 0;
    ColorToRGB(c, r, g, b);
    EXPECT_EQ(RGBColor(r, g, b), c);
}

TEST(Colours, Shades)
{
    const int32_t white = RGBColor(255, 255, 255);
    // Shifting adds to each channel and holds it to 0..255: 250 + 30 gives 255. Lightening goes a
    // percentage of the way to white: 100 at 50 gives 177.5, rounded to 178.
    const struct {
        int32_t got, want;
    } cases[] = {
        {ShiftColor(white, 30), white},
        {ShiftColor(0, -30), 0},
        {ShiftColor(RGBColor(10, 200, 250), 30), RGBColor(40, 230, 255)},
        {ShiftColor(RGBColor(10, 200, 250), -100), RGBColor(0, 100, 150)},
        {LightenColor(RGBColor(0, 100, 255), 50), RGBColor(128, 178, 255)},  // halves to even
        {LightenColor(RGBColor(1, 3, 5), 50), RGBColor(128, 129, 130)},
        {LightenColor(RGBColor(10, 20, 30), 0), RGBColor(10, 20, 30)},
        {LightenColor(RGBColor(10, 20, 30), 100), white},
        {LightenColor(RGBColor(100, 100, 100), -300), 0},
        {ContrastColor(RGBColor(150, 150, 150)), white},
        {ContrastColor(RGBColor(151, 151, 151)), 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].got, cases[i].want);
    }
}

}  // namespace

#include "common/colours.h"

#include "common/number_text_helpers.h"
#include "platform/vb/vb_number.h"

int16_t ColorRed(int32_t color)
{
    return int16_t(uint32_t(color) & 0xFF);
}
int16_t ColorGreen(int32_t color)
{
    return int16_t((uint32_t(color) >> 8) & 0xFF);
}
int16_t ColorBlue(int32_t color)
{
    return int16_t((uint32_t(color) >> 16) & 0xFF);
}

void ColorToRGB(int32_t color, int32_t& red, int32_t& green, int32_t& blue)
{
    red = ColorRed(color);
    green = ColorGreen(color);
    blue = ColorBlue(color);
}

int32_t ShiftColor(int32_t color, int32_t amount)
{
    const auto shift = [amount](int c) { return int(LimitValue(double(c) + amount, 0, 255)); };
    return RGBColor(shift(ColorRed(color)), shift(ColorGreen(color)), shift(ColorBlue(color)));
}

int32_t LightenColor(int32_t color, int32_t percent)
{
    const auto lighten = [percent](int c) {
        return int(vb::RoundHalfEven(LimitValue(c + (255.0 - c) * percent / 100.0, 0, 255)));
    };
    return RGBColor(lighten(ColorRed(color)), lighten(ColorGreen(color)), lighten(ColorBlue(color)));
}

int32_t ContrastColor(int32_t color)
{
    const double mean = (ColorRed(color) + ColorGreen(color) + ColorBlue(color)) / 3.0;
    return mean > 150 ? 0 : RGBColor(255, 255, 255);
}

#pragma once
// Colours are 32-bit values in the Windows layout: red in the lowest byte, then green, then
// blue, the top byte 0.
#include <cstdint>

constexpr int32_t RGBColor(int red, int green, int blue)
{
    return int32_t(uint32_t(red & 0xFF) | (uint32_t(green & 0xFF) << 8) | (uint32_t(blue & 0xFF) << 16));
}

int16_t ColorRed(int32_t color);
int16_t ColorGreen(int32_t color);
int16_t ColorBlue(int32_t color);
void ColorToRGB(int32_t color, int32_t& red, int32_t& green, int32_t& blue);

// Each channel plus amount, held within 0..255.
int32_t ShiftColor(int32_t color, int32_t amount);
// Moved towards white by percent (100 white, negative darkens), rounded half to even.
int32_t LightenColor(int32_t color, int32_t percent);
// Black when the mean of the channels is above 150, else white.
int32_t ContrastColor(int32_t color);

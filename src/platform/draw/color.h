#pragma once
// Colours of the drawing layer: the original's 32-bit values, 0x00BBGGRR (red in the low
// byte). A value 0x800000nn names system colour nn; the window layer knows the palette, so
// it installs the resolver that turns such a value into a real colour.
#include <QColor>

#include <cstdint>
#include <functional>

namespace draw {

using ColorRef = std::uint32_t;

inline constexpr ColorRef RGB(int r, int g, int b)
{
    return ColorRef(r & 255) | (ColorRef(g & 255) << 8) | (ColorRef(b & 255) << 16);
}
inline constexpr int GetRValue(ColorRef c)
{
    return int(c & 255);
}
inline constexpr int GetGValue(ColorRef c)
{
    return int((c >> 8) & 255);
}
inline constexpr int GetBValue(ColorRef c)
{
    return int((c >> 16) & 255);
}

// What GetPixel answers outside the picture, as the original did.
inline constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;

inline constexpr bool IsSystemColorRef(ColorRef c)
{
    return (c & 0xFF000000u) == 0x80000000u;
}

// Turns system colour values into colours; the window layer replaces it with one that
// reads the application palette. The default gives black.
using SystemColorResolver = std::function<QColor(ColorRef)>;
void SetSystemColorResolver(SystemColorResolver resolver);

// A colour value as a Qt colour (opaque). Other high bytes than 0x80 are ignored, as the
// original's drawing calls ignored them.
QColor ToQColor(ColorRef c);
ColorRef FromQColor(const QColor& c);
// The same for a pixel as QImage holds it (0xAARRGGBB).
inline constexpr ColorRef FromQRgb(unsigned int argb)
{
    return RGB(int((argb >> 16) & 255), int((argb >> 8) & 255), int(argb & 255));
}
inline constexpr unsigned int ToQRgb(ColorRef c)
{
    return 0xFF000000u | (unsigned(GetRValue(c)) << 16) | (unsigned(GetGValue(c)) << 8) |
           unsigned(GetBValue(c));
}

}  // namespace draw

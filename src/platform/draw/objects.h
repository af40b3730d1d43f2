#pragma once
// The drawing objects a device context holds: pen, brush and font, as plain values. A font
// size is in points; the device context turns it into pixels at its own resolution.
#include "platform/draw/color.h"

#include <QFont>
#include <QString>

namespace draw {

// Pen styles.
inline constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
                     PS_INSIDEFRAME = 6;
// Brush styles and hatches.
inline constexpr int BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = 1, BS_HATCHED = 2;
inline constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
                     HS_DIAGCROSS = 5;
// Font weights.
inline constexpr int FW_NORMAL = 400, FW_BOLD = 700;

struct Pen {
    int style = PS_SOLID;
    int width = 1;  // device pixels; 0 draws one pixel wide
    ColorRef color = 0;
    int alpha = 255;         // 0 invisible .. 255 opaque
    bool geometric = false;  // dashes at any width, flat ends (charts); else wide pens draw solid
    bool operator==(const Pen&) const = default;
};

struct Brush {
    int style = BS_SOLID;
    ColorRef color = RGB(255, 255, 255);
    int hatch = HS_HORIZONTAL;
    int alpha = 255;  // 0 invisible .. 255 opaque
    bool operator==(const Brush&) const = default;
};

inline Pen CreatePen(int style, int width, ColorRef color)
{
    return Pen{style, width, color};
}
inline Brush CreateSolidBrush(ColorRef color)
{
    return Brush{BS_SOLID, color, HS_HORIZONTAL};
}
inline Brush CreateHatchBrush(int hatch, ColorRef color)
{
    return Brush{BS_HATCHED, color, hatch};
}
inline Brush NullBrush()
{
    return Brush{BS_NULL, 0, HS_HORIZONTAL};
}
inline Pen NullPen()
{
    return Pen{PS_NULL, 1, 0};
}

struct Font {
    QString name = QStringLiteral("DejaVu Sans");
    double size = 8.0;  // points
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    int charset = 1;     // kept for callers that read it back; Qt picks glyphs by text
    bool Bold() const { return weight >= 600; }
    void SetBold(bool b) { weight = b ? FW_BOLD : FW_NORMAL; }
    bool operator==(const Font&) const = default;
};

// The font as Qt draws it on a device of `dpi` pixels per inch.
QFont ToQFont(const Font& f, double dpi);
// A font description made from a Qt font (size in points).
Font FromQFont(const QFont& f);
// A fixed-pitch font of the size: the family when this machine has it fixed-pitch, else the
// desktop's fixed font, else any fixed-pitch family there is. Font sets differ: a family
// asked by name may be substituted by a proportional one.
QFont FixedPitchFont(const QString& family, double points);
// Every character has one advance width, so that texts padded with blanks line up.
bool IsFixedPitch(const QFont& f);

}  // namespace draw

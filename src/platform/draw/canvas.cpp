/*
 * Draws lines, circles, points, text and pictures on a DC in the units of a chosen scale. Twips
 * are the common middle: a coordinate loses the scale's origin, is multiplied by the twips per
 * unit and divided by the twips per pixel, then rounded. The drawing methods do nothing without a
 * DC, and call BeforeDrawing before their first output. They share the pen, fill, font and scale
 * settings and a current position, which Print starts from and which Line, Circle, PSet, Print and
 * Cls move.
 */
#include "platform/draw/canvas.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace draw {

namespace {
struct ModeUnit {
    int mode;
    double x, y;  // twips per unit
};
// Units of a fixed size; only characters differ between the axes. Pixels and user units are absent
// because they depend on the surface, and UnitX and UnitY work them out.
const ModeUnit kModeUnits[] = {
    {vbTwips, 1, 1},
    {vbPoints, 20, 20},
    {vbCharacters, 120, 240},
    {vbInches, 1440, 1440},
    {vbMillimeters, 1440 / 25.4, 1440 / 25.4},
    {vbCentimeters, 1440 / 2.54, 1440 / 2.54},
};

const ModeUnit* FindMode(int mode)
{
    for (const auto& m : kModeUnits)
        if (m.mode == mode)
            return &m;
    return nullptr;
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int Round(double v)
{
    return int(std::lround(v));
}

// Fill styles as brushes: solid, none, then the hatches in the original's order.
Brush FillBrush(int fillStyle, ColorRef c)
{
    // Indexed by the distance from vbHorizontalLine, so the order must follow the fill style
    // constants. The range test below keeps the index inside the table.
    static const int kHatch[] = {HS_HORIZONTAL, HS_VERTICAL, HS_BDIAGONAL,
                                 HS_FDIAGONAL,  HS_CROSS,    HS_DIAGCROSS};
    if (fillStyle == vbFSSolid)
        return CreateSolidBrush(c);
    if (fillStyle >= vbHorizontalLine && fillStyle <= vbDiagonalCross)
        return CreateHatchBrush(kHatch[fillStyle - vbHorizontalLine], c);
    return NullBrush();
}

QStringList Lines(const QString& text)
{
    return text.split(QStringLiteral("\r\n"));
}
}  // namespace

// Gives 0 for a mode without a fixed size, pixels and user scale included; UnitX relies on that to
// tell an unknown mode.
double TwipsPerUnitX(int scaleMode)
{
    const ModeUnit* m = FindMode(scaleMode);
    return m ? m->x : 0;
}
double TwipsPerUnitY(int scaleMode)
{
    const ModeUnit* m = FindMode(scaleMode);
    return m ? m->y : 0;
}

Canvas::Canvas(DC* dc) : m_dc(dc) {}
Canvas::~Canvas() = default;

QSize Canvas::PixelSize() const
{
    return m_dc ? m_dc->Size() : QSize();
}

// At 96 DPI a pixel is 1440 / 96 = 15 twips. Without a DC the screen's DPI stands in, so
// conversions between fixed units and pixels still work.
double Canvas::TwipsPerPixelX() const
{
    return 1440.0 / (m_dc ? m_dc->DpiX() : kScreenDpi);
}
double Canvas::TwipsPerPixelY() const
{
    return 1440.0 / (m_dc ? m_dc->DpiY() : kScreenDpi);
}

namespace {
// Twips per unit of a mode on a surface, the user scale and pixels included.
double UnitX(const Canvas& c, int mode, double userWidth)
{
    if (mode == vbPixels)
        return c.TwipsPerPixelX();
    if (mode == vbUser) {
        const double w = c.PixelSize().width() * c.TwipsPerPixelX();
        return userWidth != 0 ? w / userWidth : 1;
    }
    const double t = TwipsPerUnitX(mode);
    return t != 0 ? t : 1;
}
double UnitY(const Canvas& c, int mode, double userHeight)
{
    if (mode == vbPixels)
        return c.TwipsPerPixelY();
    if (mode == vbUser) {
        const double h = c.PixelSize().height() * c.TwipsPerPixelY();
        return userHeight != 0 ? h / userHeight : 1;
    }
    const double t = TwipsPerUnitY(mode);
    return t != 0 ? t : 1;
}
}  // namespace

// The four values must be read before m_scaleMode changes, because the getters answer by the mode
// still in force. In user mode already, they are copied onto themselves.
void Canvas::SetScaleMode(int mode)
{
    if (mode == vbUser) {
        // Keeps the scale the surface has now, as a user scale.
        m_userLeft = ScaleLeft();
        m_userTop = ScaleTop();
        m_userWidth = ScaleWidth();
        m_userHeight = ScaleHeight();
    }
    m_scaleMode = mode;
}

double Canvas::ScaleLeft() const
{
    return m_scaleMode == vbUser ? m_userLeft : 0;
}
double Canvas::ScaleTop() const
{
    return m_scaleMode == vbUser ? m_userTop : 0;
}
double Canvas::ScaleWidth() const
{
    if (m_scaleMode == vbUser)
        return m_userWidth;
    // The user width can be passed as 0, since user mode has returned above. For example, 200
    // pixels at 96 DPI in points are 3000 / 20 = 150.
    return PixelSize().width() * TwipsPerPixelX() / UnitX(*this, m_scaleMode, 0);
}
double Canvas::ScaleHeight() const
{
    if (m_scaleMode == vbUser)
        return m_userHeight;
    return PixelSize().height() * TwipsPerPixelY() / UnitY(*this, m_scaleMode, 0);
}

// Switching first takes over the present scale, so the other three values stay as they were.
// Assigned before the switch, the new value would be overwritten when coming from another mode.
// The next three setters work the same way.
void Canvas::SetScaleLeft(double v)
{
    SetScaleMode(vbUser);
    m_userLeft = v;
}
void Canvas::SetScaleTop(double v)
{
    SetScaleMode(vbUser);
    m_userTop = v;
}
void Canvas::SetScaleWidth(double v)
{
    SetScaleMode(vbUser);
    m_userWidth = v;
}
void Canvas::SetScaleHeight(double v)
{
    SetScaleMode(vbUser);
    m_userHeight = v;
}

// Takes two opposite corners, so width or height may be negative and turn the axis round: with y1
// = 100 and y2 = 0, y = 0 lies at the bottom edge.
void Canvas::Scale(double x1, double y1, double x2, double y2)
{
    m_scaleMode = vbUser;
    m_userLeft = x1;
    m_userTop = y1;
    m_userWidth = x2 - x1;
    m_userHeight = y2 - y1;
}

// The user values stay stored, and ScaleX and ScaleY still use them when asked for vbUser.
void Canvas::ScaleReset()
{
    m_scaleMode = vbTwips;
}

// Converts a length, not a position: the origin plays no part. One inch to pixels at 96 DPI is
// 1440 / 15 = 96.
double Canvas::ScaleX(double value, int fromMode, int toMode) const
{
    return value * UnitX(*this, fromMode, m_userWidth) / UnitX(*this, toMode, m_userWidth);
}
double Canvas::ScaleY(double value, int fromMode, int toMode) const
{
    return value * UnitY(*this, fromMode, m_userHeight) / UnitY(*this, toMode, m_userHeight);
}

// Leaves the result unrounded, so that callers round only once, after adding radii or other
// offsets. FromPixelX is its inverse.
double Canvas::ToPixelX(double x) const
{
    return (x - ScaleLeft()) * UnitX(*this, m_scaleMode, m_userWidth) / TwipsPerPixelX();
}
double Canvas::ToPixelY(double y) const
{
    return (y - ScaleTop()) * UnitY(*this, m_scaleMode, m_userHeight) / TwipsPerPixelY();
}
double Canvas::FromPixelX(double px) const
{
    return px * TwipsPerPixelX() / UnitX(*this, m_scaleMode, m_userWidth) + ScaleLeft();
}
double Canvas::FromPixelY(double py) const
{
    return py * TwipsPerPixelY() / UnitY(*this, m_scaleMode, m_userHeight) + ScaleTop();
}

// A negative colour means the current foreground colour.
ColorRef Canvas::Resolve(long long color) const
{
    return color < 0 ? m_foreColor : ColorRef(color);
}

// Uses m_dc unchecked, so callers test it first. With fill set, the given colour replaces the
// canvas's own fill style and colour.
void Canvas::ApplyPenAndBrush(ColorRef line, bool fill, ColorRef fillColor) const
{
    m_dc->SelectPen(CreatePen(m_drawStyle, m_drawWidth, line));
    m_dc->SelectBrush(fill ? CreateSolidBrush(fillColor) : FillBrush(m_fillStyle, m_fillColor));
    m_dc->SetROP2(m_drawMode);
    m_dc->SetBkMode(TRANSPARENT);
}

void Canvas::Line(double x1, double y1, double x2, double y2, long long color, LineKind kind)
{
    if (!m_dc)
        return;
    BeforeDrawing();
    const ColorRef c = Resolve(color);
    const int px1 = Round(ToPixelX(x1)), py1 = Round(ToPixelY(y1));
    const int px2 = Round(ToPixelX(x2)), py2 = Round(ToPixelY(y2));
    if (kind == LineKind::Plain) {
        ApplyPenAndBrush(c, false, 0);
        m_dc->MoveTo(px1, py1);
        m_dc->LineTo(px2, py2);
    } else {
        // A box holds both corners.
        ApplyPenAndBrush(c, kind == LineKind::BoxFilled, c);
        // Corners may come in any order. The one added covers a right and bottom edge that the
        // rectangle excludes: pixels 10 to 20 are passed as 10 and 21.
        m_dc->Rectangle(std::min(px1, px2), std::min(py1, py2), std::max(px1, px2) + 1,
                        std::max(py1, py2) + 1);
    }
    // The second point becomes the current position, for a box as well as a line.
    m_currentX = x2;
    m_currentY = y2;
}

void Canvas::Circle(double x, double y, double radius, long long color, double start, double end,
                    double aspect)
{
    if (!m_dc)
        return;
    BeforeDrawing();
    const ColorRef c = Resolve(color);
    // The radius is measured in horizontal units for both axes, so a circle stays round when the
    // user scale differs between them.
    const double r = std::abs(radius) * UnitX(*this, m_scaleMode, m_userWidth);
    // Aspect is height to width, and the longer half-axis keeps the radius: with radius 100,
    // aspect 2 gives 50 by 100 and aspect 0.5 gives 100 by 50. Zero or less counts as 1.
    const double a = aspect > 0 ? aspect : 1.0;
    const double rx = (a <= 1 ? r : r / a) / TwipsPerPixelX();
    const double ry = (a <= 1 ? r * a : r) / TwipsPerPixelY();
    const double cx = ToPixelX(x), cy = ToPixelY(y);
    const int l = Round(cx - rx), t = Round(cy - ry), rr = Round(cx + rx) + 1, b = Round(cy + ry) + 1;
    ApplyPenAndBrush(c, false, 0);
    m_currentX = x;
    m_currentY = y;
    // -10 marks an angle that was not given. Both missing draw the full ellipse; one missing
    // becomes 0 as the start or a full turn as the end.
    const bool whole = start == -10 && end == -10;
    if (whole) {
        m_dc->Ellipse(l, t, rr, b);
        return;
    }
    const double s = start == -10 ? 0 : start, e = end == -10 ? 2 * M_PI : end;
    // The sign of an angle is only a flag for drawing its radius, so the point is found from the
    // absolute value. The sine is subtracted because pixel rows grow downwards while angles run
    // anticlockwise.
    auto at = [&](double ang) {
        return QPoint(Round(cx + rx * std::cos(std::abs(ang))), Round(cy - ry * std::sin(std::abs(ang))));
    };
    const QPoint p0 = at(s), p1 = at(e);
    // Both angles negative: a pie slice, filled by the fill style. One negative: the arc and
    // the radius to that end.
    if (s < 0 && e < 0) {
        m_dc->Pie(l, t, rr, b, p0.x(), p0.y(), p1.x(), p1.y());
        return;
    }
    // An open arc has no inside, so the brush set by ApplyPenAndBrush is replaced by the empty
    // one.
    m_dc->SelectBrush(NullBrush());
    m_dc->Arc(l, t, rr, b, p0.x(), p0.y(), p1.x(), p1.y());
    const QPoint centre(Round(cx), Round(cy));
    for (const auto& [ang, p] : {std::pair{s, p0}, std::pair{e, p1}})
        if (ang < 0) {
            m_dc->MoveTo(centre.x(), centre.y());
            m_dc->LineTo(p.x(), p.y());
        }
}

void Canvas::PSet(double x, double y, long long color)
{
    if (!m_dc)
        return;
    BeforeDrawing();
    const ColorRef c = Resolve(color);
    const int px = Round(ToPixelX(x)), py = Round(ToPixelY(y));
    if (m_drawWidth <= 1) {
        m_dc->SetPixel(px, py, c);
    } else {
        // A wide point is a dot as wide as the pen.
        m_dc->SelectPen(NullPen());
        m_dc->SelectBrush(CreateSolidBrush(c));
        m_dc->SetROP2(m_drawMode);
        // Centres the dot: a width of 5 spans px - 2 to px + 3, with the right edge excluded.
        const int h = m_drawWidth / 2;
        m_dc->Ellipse(px - h, py - h, px - h + m_drawWidth, py - h + m_drawWidth);
    }
    m_currentX = x;
    m_currentY = y;
}

ColorRef Canvas::Point(double x, double y) const
{
    if (!m_dc)
        return CLR_INVALID;
    return m_dc->GetPixel(int(std::floor(ToPixelX(x))), int(std::floor(ToPixelY(y))));
}

void Canvas::Print(const QString& text, bool newline)
{
    if (!m_dc)
        return;
    BeforeDrawing();
    m_dc->SelectFont(m_font);
    m_dc->SetTextColor(m_foreColor);
    m_dc->SetBkColor(m_backColor);
    m_dc->SetBkMode(m_fontTransparent ? TRANSPARENT : OPAQUE);
    // Text is placed by its top left corner, which the line steps below depend on. The DC's former
    // alignment is put back at the end.
    const unsigned int oldAlign = m_dc->SetTextAlign(TA_LEFT | TA_TOP);
    // Most texts are one line: printed without being split.
    const QStringList lines = text.contains(u"\r\n") ? Lines(text) : QStringList();
    const qsizetype count = lines.isEmpty() ? 1 : lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString& line = lines.isEmpty() ? text : lines[i];
        m_dc->TextOut(Round(ToPixelX(m_currentX)), Round(ToPixelY(m_currentY)), line);
        // Every line but the last moves to the left edge and one line down; the last does so only
        // with newline, otherwise the position ends just behind it. A text ending in CR LF splits
        // into a final empty line, so the position moves down even without newline.
        if (i + 1 < count || newline) {
            m_currentX = ScaleLeft();
            m_currentY += TextHeight(QString());
        } else {
            m_currentX += TextWidth(line);
        }
    }
    m_dc->SetTextAlign(oldAlign);
}

// The width of the widest line, in the units of the current scale. The font is selected here
// because the extent depends on what the DC holds.
double Canvas::TextWidth(const QString& text) const
{
    if (!m_dc)
        return 0;
    m_dc->SelectFont(m_font);
    int widest = 0;
    // Most texts are one line: measured without being split.
    if (!text.contains(u"\r\n"))
        widest = m_dc->GetTextExtent(text).width();
    else
        for (const QString& l : Lines(text))
            widest = std::max(widest, m_dc->GetTextExtent(l).width());
    return widest * TwipsPerPixelX() / UnitX(*this, m_scaleMode, m_userWidth);
}

double Canvas::TextHeight(const QString& text) const
{
    if (!m_dc)
        return 0;
    m_dc->SelectFont(m_font);
    // Counted against a UTF-16 needle: a Latin-1 one is converted on every call.
    const int lines = text.isEmpty() ? 1 : int(text.count(u"\r\n")) + 1;
    return lines * m_dc->GetTextMetrics().height * TwipsPerPixelY() / UnitY(*this, m_scaleMode, m_userHeight);
}

bool Canvas::PaintPicture(const QImage& picture, double x, double y, double width, double height, int srcX,
                          int srcY, int srcWidth, int srcHeight, unsigned int rop)
{
    if (!m_dc || picture.isNull())
        return false;
    BeforeDrawing();
    const double ux = UnitX(*this, m_scaleMode, m_userWidth);
    const double uy = UnitY(*this, m_scaleMode, m_userHeight);
    // A picture's own size counts its pixels as screen pixels.
    const double w = width < 0 ? picture.width() * double(kTwipsPerScreenPixel) / ux : width;
    const double h = height < 0 ? picture.height() * double(kTwipsPerScreenPixel) / uy : height;
    // A negative source size means the rest of the picture: 100 pixels wide with srcX 30 leaves
    // 70.
    const int sw = srcWidth < 0 ? picture.width() - srcX : srcWidth;
    const int sh = srcHeight < 0 ? picture.height() - srcY : srcHeight;
    return m_dc->StretchImage(Round(ToPixelX(x)), Round(ToPixelY(y)), Round(w * ux / TwipsPerPixelX()),
                              Round(h * uy / TwipsPerPixelY()), picture, srcX, srcY, sw, sh, rop);
}

void Canvas::Cls()
{
    if (!m_dc)
        return;
    BeforeDrawing();
    const QSize s = PixelSize();
    m_dc->FillRect(Rect{0, 0, s.width(), s.height()}, CreateSolidBrush(m_backColor));
    // The position returns to the scale's origin, which in user mode need not be 0, so the next
    // Print starts at the top left corner.
    m_currentX = ScaleLeft();
    m_currentY = ScaleTop();
}

}  // namespace draw

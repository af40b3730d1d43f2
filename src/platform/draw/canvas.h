#pragma once
// The original's drawing members of a surface (the printer, and any picture that wants
// them): a scale (ScaleMode and the user scale), the current position, Line, Circle, PSet,
// Point, Print, TextWidth, TextHeight and PaintPicture, drawn through a device context.
// Positions and sizes are in the scale's units; the device context works in its pixels.
#include "platform/draw/dc.h"

#include <QImage>
#include <QString>

namespace draw {

// Scale modes.
inline constexpr int vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3, vbCharacters = 4, vbInches = 5,
                     vbMillimeters = 6, vbCentimeters = 7;
// Fill styles (0 solid, 1 transparent, then the hatches).
inline constexpr int vbFSSolid = 0, vbFSTransparent = 1, vbHorizontalLine = 2, vbVerticalLine = 3,
                     vbUpwardDiagonal = 4, vbDownwardDiagonal = 5, vbCross = 6, vbDiagonalCross = 7;
// How Line draws: a line, an outlined box (B) or a box filled with the line colour (BF).
enum class LineKind { Plain, Box, BoxFilled };

// Twips in one unit of a fixed scale mode (characters are 120 twips wide, 240 high);
// 0 for the user scale and for pixels, which depend on the surface.
double TwipsPerUnitX(int scaleMode);
double TwipsPerUnitY(int scaleMode);

class Canvas {
public:
    explicit Canvas(DC* dc = nullptr);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void SetDC(DC* dc) { m_dc = dc; }
    DC* GetDC() const { return m_dc; }

    // --- scale ---
    int ScaleMode() const { return m_scaleMode; }
    // A fixed mode puts the origin back at the top left; the user mode keeps the scale.
    void SetScaleMode(int mode);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    // Each of these switches to the user scale, as the original did.
    void SetScaleLeft(double v);
    void SetScaleTop(double v);
    void SetScaleWidth(double v);
    void SetScaleHeight(double v);
    // The user scale with (x1, y1) at the top left and (x2, y2) at the bottom right.
    void Scale(double x1, double y1, double x2, double y2);
    // Back to twips with the origin at the top left (Scale without arguments).
    void ScaleReset();
    // Converts a length between scale modes of this surface.
    double ScaleX(double value, int fromMode, int toMode) const;
    double ScaleY(double value, int fromMode, int toMode) const;
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    // Positions in scale units to and from device pixels.
    double ToPixelX(double x) const;
    double ToPixelY(double y) const;
    double FromPixelX(double px) const;
    double FromPixelY(double py) const;

    // --- drawing state ---
    double CurrentX() const { return m_currentX; }
    double CurrentY() const { return m_currentY; }
    void SetCurrentX(double v) { m_currentX = v; }
    void SetCurrentY(double v) { m_currentY = v; }
    ColorRef ForeColor() const { return m_foreColor; }
    void SetForeColor(ColorRef c) { m_foreColor = c; }
    ColorRef BackColor() const { return m_backColor; }
    void SetBackColor(ColorRef c) { m_backColor = c; }
    ColorRef FillColor() const { return m_fillColor; }
    void SetFillColor(ColorRef c) { m_fillColor = c; }
    int FillStyle() const { return m_fillStyle; }
    void SetFillStyle(int v) { m_fillStyle = v; }
    int DrawWidth() const { return m_drawWidth; }
    void SetDrawWidth(int v) { m_drawWidth = v < 1 ? 1 : v; }
    // Pen styles PS_SOLID .. PS_INSIDEFRAME.
    int DrawStyle() const { return m_drawStyle; }
    void SetDrawStyle(int v) { m_drawStyle = v; }
    // Binary raster operations R2_BLACK .. R2_WHITE.
    int DrawMode() const { return m_drawMode; }
    void SetDrawMode(int v) { m_drawMode = v; }
    bool FontTransparent() const { return m_fontTransparent; }
    void SetFontTransparent(bool v) { m_fontTransparent = v; }
    const draw::Font& Font() const { return m_font; }
    draw::Font& FontRef() { return m_font; }
    void SetFont(const draw::Font& f) { m_font = f; }

    // --- drawing; a colour of -1 means the fore colour ---
    void Line(double x1, double y1, double x2, double y2, long long color = -1,
              LineKind kind = LineKind::Plain);
    // Circle, ellipse (aspect = height / width) or arc; start and end in radians, a
    // negative one also draws its radius (both negative: a pie slice, filled by the fill
    // style), and both absent (-10) draw the whole shape.
    void Circle(double x, double y, double radius, long long color = -1, double start = -10, double end = -10,
                double aspect = 1.0);
    void PSet(double x, double y, long long color = -1);
    ColorRef Point(double x, double y) const;
    // Prints at CurrentX, CurrentY (the text's top); CR LF starts a new line. With newline
    // the next Print starts at the left on the next line, otherwise after the text.
    void Print(const QString& text, bool newline = true);
    double TextWidth(const QString& text) const;
    // One line's height per line of the text.
    double TextHeight(const QString& text) const;
    // Draws a picture into the rectangle; a width or height below 0 takes the picture's own
    // size. The source rectangle is in pixels of the picture (a size below 0: the rest).
    bool PaintPicture(const QImage& picture, double x, double y, double width = -1, double height = -1,
                      int srcX = 0, int srcY = 0, int srcWidth = -1, int srcHeight = -1,
                      unsigned int rop = SRCCOPY);
    // Fills with the back colour and moves to the origin.
    void Cls();

    // The drawable size in pixels (the device context's, unless a surface knows better).
    virtual QSize PixelSize() const;

protected:
    // Called before anything is drawn (the printer starts its document here).
    virtual void BeforeDrawing() {}

private:
    void ApplyPenAndBrush(ColorRef line, bool fill, ColorRef fillColor) const;
    ColorRef Resolve(long long color) const;

    DC* m_dc = nullptr;
    int m_scaleMode = vbTwips;
    double m_userLeft = 0, m_userTop = 0, m_userWidth = 0, m_userHeight = 0;
    double m_currentX = 0, m_currentY = 0;
    ColorRef m_foreColor = 0;
    ColorRef m_backColor = RGB(255, 255, 255);
    ColorRef m_fillColor = 0;
    int m_fillStyle = vbFSTransparent;
    int m_drawWidth = 1;
    int m_drawStyle = PS_SOLID;
    int m_drawMode = R2_COPYPEN;
    bool m_fontTransparent = true;
    draw::Font m_font;
};

}  // namespace draw

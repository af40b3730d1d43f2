#pragma once
// A device context: the original's drawing interface over a picture (a QImage), a printer
// page (a painter the printer owns) or nothing at all, with a recording that can be
// attached to any of them. Coordinates are device pixels; right and bottom edges of
// rectangles are outside, as in the original. Twips belong to the callers (15 per screen
// pixel); the helpers at the end convert.
#include "platform/draw/color.h"
#include "platform/draw/objects.h"
#include "platform/draw/region.h"

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

#include <cstdint>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPainterPath;
class QPen;
class QBrush;
class QFont;
class QGlyphRun;
class QFontMetrics;
class QRegion;

namespace draw {

class Recording;
struct Primitive;

// Parts of pictures that are drawn again and again the same way (a designer's group of
// fields drawn after every move), each kept with the pixels it was drawn over; see
// DC::DrawKeptPart.
class KeptParts {
public:
    KeptParts();
    ~KeptParts();
    KeptParts(const KeptParts&) = delete;
    KeptParts& operator=(const KeptParts&) = delete;
    void Clear();
    // How many parts were copied back and how many drawn since the last Clear.
    std::int64_t Copied() const { return m_copied; }
    std::int64_t Drawn() const { return m_drawn; }

private:
    friend class DC;
    struct Store;
    std::unique_ptr<Store> m_store;
    std::int64_t m_copied = 0, m_drawn = 0;
};

// Ternary raster operations of the block transfers.
inline constexpr unsigned int SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                              SRCINVERT = 0x00660046, SRCERASE = 0x00440328, NOTSRCCOPY = 0x00330008,
                              NOTSRCERASE = 0x001100A6, MERGECOPY = 0x00C000CA, MERGEPAINT = 0x00BB0226,
                              PATCOPY = 0x00F00021, PATPAINT = 0x00FB0A09, PATINVERT = 0x005A0049,
                              DSTINVERT = 0x00550009, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
// Binary raster operations of pens and brushes (SetROP2).
inline constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4,
                     R2_MASKPENNOT = 5, R2_NOT = 6, R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9,
                     R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12, R2_COPYPEN = 13,
                     R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;
// Stretch modes: HALFTONE scales smoothly, the others take the nearest pixel.
inline constexpr int BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4;
// Background modes of text and hatches.
inline constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Text alignment of TextOut.
inline constexpr unsigned int TA_NOUPDATECP = 0, TA_UPDATECP = 1, TA_LEFT = 0, TA_RIGHT = 2, TA_CENTER = 6,
                              TA_TOP = 0, TA_BOTTOM = 8, TA_BASELINE = 24;
// DrawText flags.
inline constexpr unsigned int DT_TOP = 0, DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4,
                              DT_BOTTOM = 8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20, DT_EXPANDTABS = 0x40,
                              DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800,
                              DT_END_ELLIPSIS = 0x8000;
// GetDeviceCaps indexes.
inline constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14,
                     LOGPIXELSX = 88, LOGPIXELSY = 90, PHYSICALWIDTH = 110, PHYSICALHEIGHT = 111,
                     PHYSICALOFFSETX = 112, PHYSICALOFFSETY = 113;

// The original's rectangle: right and bottom are outside.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

struct TextMetric {
    int height = 0, ascent = 0, descent = 0, internalLeading = 0, externalLeading = 0, aveCharWidth = 0,
        maxCharWidth = 0;
};

// The screen's resolution: 15 twips to a pixel.
inline constexpr double kScreenDpi = 96.0;
inline constexpr int kTwipsPerScreenPixel = 15;
// The resolution pages for paper are drawn at: 2 twips to a pixel.
inline constexpr double kPrinterDpi = 720.0;

class DC {
public:
    // Draws nowhere and measures text at the screen's resolution; attach a recording or
    // select a picture to make it useful.
    DC();
    // Draws into the picture, which must outlive the context (or be deselected first).
    explicit DC(QImage* image);
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    // --- what the context draws on ---
    // Selects a picture (the original's bitmap in a memory context); null selects none.
    // Pictures that Qt cannot paint on (indexed, mono) are converted to 32 bits in place.
    void SelectImage(QImage* image);
    QImage* Image() const { return m_image; }
    // Draws through a painter that someone else keeps open (a printer page). The size is
    // the drawable area in pixels; `offset` is the unprintable margin the device keeps.
    void SelectPainter(QPainter* painter, QSize size, double dpiX, double dpiY, QPoint offset = QPoint(),
                       QSize physical = QSize());
    QPainter* Painter() const { return m_painter; }
    // Called when something is about to be drawn and there is no picture or painter yet:
    // the printer starts its document there, so that measuring alone never starts one.
    void SetBeginHook(std::function<void()> hook) { m_beginHook = std::move(hook); }
    void SetRecording(Recording* recording) { m_recording = recording; }
    Recording* GetRecording() const { return m_recording; }
    // Drawable size in pixels (the picture's size, or the page's).
    QSize Size() const;
    double DpiX() const { return m_dpiX; }
    double DpiY() const { return m_dpiY; }
    // Sets the resolution used to size fonts when no painter says otherwise.
    void SetResolution(double dpiX, double dpiY);
    // The size a context without picture or page reports (a recording of a page).
    void SetNominalSize(QSize size) { m_nominal = size; }
    // The sheet around the drawable area: where the area starts and the whole sheet's size,
    // in pixels (a printer's unprintable margin); what GetDeviceCaps answers for them.
    void SetPhysicalPage(QPoint offset, QSize physical);
    int GetDeviceCaps(int index) const;
    // True when pixels can be read back (a picture is selected).
    bool IsRaster() const { return m_image != nullptr && !m_image->isNull(); }

    // --- drawing objects and modes; each setter answers the previous value ---
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    Font SelectFont(const Font& font);
    const Pen& GetPen() const { return m_pen; }
    const Brush& GetBrush() const { return m_brush; }
    const Font& GetFont() const { return m_font; }
    ColorRef SetTextColor(ColorRef c);
    ColorRef GetTextColor() const { return m_textColor; }
    ColorRef SetBkColor(ColorRef c);
    ColorRef GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }
    int SetROP2(int mode);
    int GetROP2() const { return m_rop2; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_stretchMode; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_polyFillMode; }
    unsigned int SetTextAlign(unsigned int align);
    unsigned int GetTextAlign() const { return m_textAlign; }

    // Keeps the objects, modes, colours, position and clip on a stack; RestoreDC(-1) takes
    // back the last saved, a positive number goes back to that SaveDC's state. Answers the
    // depth (SaveDC) or false when there is no such state (RestoreDC).
    int SaveDC();
    bool RestoreDC(int saved);

    // --- lines and shapes (pen outlines, brush fills) ---
    QPoint MoveTo(int x, int y);
    QPoint GetCurrentPosition() const { return m_pos; }
    // Draws from the current position to (x, y), leaving the end point out, and moves there.
    bool LineTo(int x, int y);
    bool Polyline(const QVector<QPoint>& points);
    bool Polygon(const QVector<QPoint>& points);
    bool Rectangle(int left, int top, int right, int bottom);
    bool RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    bool Ellipse(int left, int top, int right, int bottom);
    // The arc of the ellipse in the box, counter-clockwise from the radial through
    // (xStart, yStart) to the radial through (xEnd, yEnd).
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    // The same closed through the centre and filled with the brush.
    bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    bool FillRect(const Rect& r, const Brush& brush);
    bool FrameRect(const Rect& r, const Brush& brush);
    // Fills the rectangle with colours running from `fromColor` at `from` to `toColor` at
    // `to` (points in device pixels; beyond the ends the end colours hold).
    bool GradientFillRect(const Rect& r, QPoint from, QPoint to, ColorRef fromColor, ColorRef toColor);
    bool InvertRect(const Rect& r);
    // Answers the colour set, or CLR_INVALID outside the picture or the clip.
    ColorRef SetPixel(int x, int y, ColorRef c);
    // CLR_INVALID outside the picture, outside the clip, or with no picture.
    ColorRef GetPixel(int x, int y) const;

    // --- regions ---
    bool FillRgn(const Region& rgn, const Brush& brush);
    // Paints the band `width` pixels wide and `height` high inside the region's edge.
    bool FrameRgn(const Region& rgn, const Brush& brush, int width, int height);
    bool PaintRgn(const Region& rgn);
    // Outlines in device pixels (odd-even fill): filled with the brush, or framed by the band
    // `width` pixels wide inside the outline. Recorded as the outline, not as pixels.
    bool FillPath(const QPainterPath& path, const Brush& brush);
    bool FramePath(const QPainterPath& path, const Brush& brush, int width);
    bool InvertRgn(const Region& rgn);
    // Clipping; null removes it. Each answers the kind of the new clip region.
    int SelectClipRgn(const Region* rgn);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(int left, int top, int right, int bottom);
    // False when there is no clip region.
    bool GetClipRgn(Region& out) const;
    bool HasClip() const { return m_clipOn; }

    // --- text ---
    bool TextOut(int x, int y, const QString& text);
    // Width and height of the text in the selected font (GetTextExtentPoint32).
    QSize GetTextExtent(const QString& text) const;
    TextMetric GetTextMetrics() const;
    // Draws (or with DT_CALCRECT measures, setting right and bottom of `rect`) formatted
    // text; answers the height of the text.
    int DrawText(const QString& text, Rect& rect, unsigned int format);

    // --- block transfers ---
    bool BitBlt(int x, int y, int width, int height, const DC& source, int sx, int sy, unsigned int rop);
    // Negative widths or heights mirror, as in the original.
    bool StretchBlt(int x, int y, int width, int height, const DC& source, int sx, int sy, int sWidth,
                    int sHeight, unsigned int rop);
    // The same from a picture that is not selected into any context.
    bool StretchImage(int x, int y, int width, int height, const QImage& source, int sx, int sy, int sWidth,
                      int sHeight, unsigned int rop = SRCCOPY);
    bool DrawImage(int x, int y, const QImage& source);
    // Copies the picture leaving out the pixels of the key colour (icons on magenta).
    bool TransparentBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy, int sWidth,
                        int sHeight, ColorRef transparent);
    // Fills with the brush combined with the destination by a raster operation.
    bool PatBlt(int x, int y, int width, int height, unsigned int rop);

    // Draws a part of the picture: `paint` touches no pixel outside `reach`, and paints every
    // pixel of `covered` whatever lay there, so that what it leaves depends only on `key`
    // (which says everything about the part relative to the corner of `reach`) and on the
    // pixels of `reach` outside `covered`. Drawn before under the same key in the same shape
    // over the same pixels, its pixels are copied back from `kept` instead of drawn; else
    // `paint` draws it and what it left is kept. Recorded, clipped or printed parts are
    // always drawn. `paint` selects the objects and modes it draws with: after a copy they
    // stay as they were.
    void DrawKeptPart(KeptParts& kept, const QByteArray& key, const Rect& covered, const Rect& reach,
                      const std::function<void()>& paint);

    // Runs drawing that Qt does better (charts, gradients) with a painter on the target,
    // clipped like every other call; nothing is recorded.
    void WithPainter(const std::function<void(QPainter&)>& paint);

    // While one lives, the calls draw on the selected picture through one painter kept open,
    // instead of opening and closing one for each call (the cost of a picture made of many
    // small parts). Selecting another picture or painter ends it early.
    class HeldPainter {
    public:
        explicit HeldPainter(DC& dc);
        ~HeldPainter();
        HeldPainter(const HeldPainter&) = delete;
        HeldPainter& operator=(const HeldPainter&) = delete;

    private:
        DC& m_dc;
    };

private:
    class Scope;
    friend class Scope;
    struct FontCache;
    struct Saved;
    const QFont& QtFont() const;
    const QFontMetrics& Metrics() const;
    int Advance(const QString& text) const;
    // Records with the clip in force, cut further to `cut` when given.
    void Record(Primitive&& p, const QRegion* cut = nullptr) const;
    std::int32_t RecordPoints(const QVector<QPoint>& points) const;
    Primitive Shape(int kind) const;
    bool ShapeOp(int kind, const QRect& box, const std::function<void(QPainter&)>& paint);
    void PaintText(QPoint ref, QPoint offset, const QString& text, bool rotate, const QRect* clip);
    bool FillRegionWith(const Region& rgn, const Brush& brush);
    bool FillRects(const QRect* rects, int count, const Brush& brush);
    const QList<QGlyphRun>* ShapedRuns(const QPainter& p, const QString& text) const;
    bool ArcShape(bool pie, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);

    void ReleaseHeld();

    QImage* m_image = nullptr;
    QPainter* m_painter = nullptr;
    std::unique_ptr<QPainter> m_held;
    QSize m_painterSize;
    QPoint m_offset;
    QSize m_physical;
    QSize m_nominal;
    Recording* m_recording = nullptr;
    std::function<void()> m_beginHook;
    double m_dpiX = kScreenDpi, m_dpiY = kScreenDpi;

    Pen m_pen;
    Brush m_brush;
    Font m_font;
    ColorRef m_textColor = 0;
    ColorRef m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    int m_rop2 = R2_COPYPEN;
    int m_stretchMode = BLACKONWHITE;
    int m_polyFillMode = ALTERNATE;
    unsigned int m_textAlign = TA_LEFT | TA_TOP;
    QPoint m_pos;
    mutable std::shared_ptr<FontCache> m_fontCache;
    bool m_clipOn = false;
    Region m_clip;
    std::vector<Saved> m_saved;
};

// Pens and brushes as the device context paints them, for the display list's painter too.
QPen ToQPen(const Pen& pen);
QBrush ToQBrush(const Brush& brush);
QBrush GradientBrush(QPoint from, QPoint to, ColorRef fromColor, ColorRef toColor);
void PaintPathFill(QPainter& p, QPainterPath path, const Brush& brush, bool opaque, ColorRef bk);
void PaintPathFrame(QPainter& p, QPainterPath path, const Brush& brush, double width);

// Applies a ternary raster operation to one pixel (0xAARRGGBB words; alpha comes out
// opaque). Pattern, source and destination as the original names them.
unsigned int ApplyRop3(unsigned int rop, unsigned int pattern, unsigned int source, unsigned int dest);
// True when the operation reads the destination, the source or the pattern.
bool RopUsesDest(unsigned int rop);
bool RopUsesSource(unsigned int rop);
bool RopUsesPattern(unsigned int rop);

// Twips and screen pixels (15 twips per pixel), rounded to the nearest pixel.
inline int TwipsToPixels(double twips)
{
    const double p = twips / kTwipsPerScreenPixel;
    return int(p < 0 ? p - 0.5 : p + 0.5);
}
inline double PixelsToTwips(double pixels)
{
    return pixels * kTwipsPerScreenPixel;
}
// Twips and pixels of a device with `dpi` pixels per inch (1440 twips per inch).
inline double TwipsToDevice(double twips, double dpi)
{
    return twips * dpi / 1440.0;
}
inline double DeviceToTwips(double pixels, double dpi)
{
    return pixels * 1440.0 / dpi;
}

}  // namespace draw

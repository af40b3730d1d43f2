#include "platform/draw/dc.h"

#include "platform/draw/one_line_text.h"
#include "platform/draw/recording.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

namespace draw {

namespace {

QRect ToQRect(const Rect& r)
{
    return EdgeRect(r.left, r.top, r.right, r.bottom);
}

// The original's dash patterns, in pixels of a one-pixel pen.
QVector<qreal> DashPattern(int style)
{
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

struct Rop2Entry {
    int code;
    QPainter::CompositionMode mode;
    int colour;  // 0 the pen's own, 1 black, 2 white, 3 inverted
};
// How each binary raster operation is drawn on a picture.
const Rop2Entry kRop2[] = {
    {R2_BLACK, QPainter::CompositionMode_SourceOver, 1},
    {R2_NOTMERGEPEN, QPainter::RasterOp_NotSourceAndNotDestination, 0},
    {R2_MASKNOTPEN, QPainter::RasterOp_NotSourceAndDestination, 0},
    {R2_NOTCOPYPEN, QPainter::CompositionMode_SourceOver, 3},
    {R2_MASKPENNOT, QPainter::RasterOp_SourceAndNotDestination, 0},
    {R2_NOT, QPainter::RasterOp_NotDestination, 0},
    {R2_XORPEN, QPainter::RasterOp_SourceXorDestination, 0},
    {R2_NOTMASKPEN, QPainter::RasterOp_NotSourceOrNotDestination, 0},
    {R2_MASKPEN, QPainter::RasterOp_SourceAndDestination, 0},
    {R2_NOTXORPEN, QPainter::RasterOp_NotSourceXorDestination, 0},
    {R2_MERGENOTPEN, QPainter::RasterOp_NotSourceOrDestination, 0},
    {R2_COPYPEN, QPainter::CompositionMode_SourceOver, 0},
    {R2_MERGEPENNOT, QPainter::RasterOp_SourceOrNotDestination, 0},
    {R2_MERGEPEN, QPainter::RasterOp_SourceOrDestination, 0},
    {R2_WHITE, QPainter::CompositionMode_SourceOver, 2},
};

const Rop2Entry& Rop2(int code)
{
    for (const auto& e : kRop2)
        if (e.code == code)
            return e;
    return kRop2[11];  // copy
}

ColorRef Rop2Colour(const Rop2Entry& e, ColorRef c)
{
    switch (e.colour) {
    case 1:
        return RGB(0, 0, 0);
    case 2:
        return RGB(255, 255, 255);
    case 3:
        return (~c) & 0xFFFFFFu;
    default:
        return c;
    }
}

Qt::BrushStyle HatchPattern(int hatch)
{
    static const Qt::BrushStyle kHatch[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                            Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return hatch >= 0 && hatch < 6 ? kHatch[hatch] : Qt::HorPattern;
}

bool IsThirtyTwoBit(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

// Drops the "&" marks of DrawText: "&&" is one "&", a lone "&" marks the next letter.
QString StripPrefix(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('&')) {
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Fonts

QFont ToQFont(const Font& f, double dpi)
{
    QFont q(f.name.isEmpty() ? QStringLiteral("DejaVu Sans") : f.name);
    q.setPixelSize(std::max(1, int(std::lround(f.size * dpi / 72.0))));
    q.setWeight(QFont::Weight(std::clamp(f.weight <= 0 ? FW_NORMAL : f.weight, 100, 900)));
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strikethrough);
    // Widths add up word by word as the original measured them.
    q.setKerning(false);
    // Unhinted outlines scale linearly: a width measured at the printer's resolution is the
    // width painted on the screen and into PDF, so lines break in the same places.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

Font FromQFont(const QFont& q)
{
    Font f;
    f.name = q.family();
    f.size = q.pointSizeF() > 0 ? q.pointSizeF() : q.pixelSize() * 72.0 / kScreenDpi;
    f.weight = q.weight();
    f.italic = q.italic();
    f.underline = q.underline();
    f.strikethrough = q.strikeOut();
    return f;
}

bool IsFixedPitch(const QFont& f)
{
    if (QFontInfo(f).fixedPitch())
        return true;
    // Some monospaced families are not flagged so (fontconfig calls them "dual").
    const QFontMetricsF m(f);
    const double w = m.horizontalAdvance(QLatin1Char('W'));
    for (QChar c : QStringLiteral("i .:0"))
        if (m.horizontalAdvance(c) != w)
            return false;
    return true;
}

QFont FixedPitchFont(const QString& family, double points)
{
    // Without a size given, the size of the application's own font.
    const double size = points > 0 ? points : QFont().pointSizeF();
    const auto sized = [size](QFont f) {
        if (size > 0)
            f.setPointSizeF(size);
        return f;
    };
    QFont wanted = sized(QFont(family));
    wanted.setStyleHint(QFont::TypeWriter);
    wanted.setFixedPitch(true);
    if (IsFixedPitch(wanted))
        return wanted;
    const QFont desktop = sized(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    if (IsFixedPitch(desktop))
        return desktop;
    for (const QString& name : QFontDatabase::families()) {
        if (!QFontDatabase::isFixedPitch(name))
            continue;
        const QFont any = sized(QFont(name));
        if (IsFixedPitch(any))
            return any;
    }
    return desktop;
}

// ---------------------------------------------------------------------------------------
// Raster operations

unsigned int ApplyRop3(unsigned int rop, unsigned int p, unsigned int s, unsigned int d)
{
    const unsigned int code = (rop >> 16) & 0xFF;
    unsigned int r;
    switch (code) {
    case 0x00:
        r = 0;
        break;
    case 0xFF:
        r = 0xFFFFFFFFu;
        break;
    case 0xCC:
        r = s;
        break;
    case 0x88:
        r = s & d;
        break;
    case 0xEE:
        r = s | d;
        break;
    case 0x66:
        r = s ^ d;
        break;
    case 0x33:
        r = ~s;
        break;
    case 0x55:
        r = ~d;
        break;
    case 0xBB:
        r = ~s | d;
        break;
    case 0xF0:
        r = p;
        break;
    default: {
        // Every operation is a truth table over (pattern, source, destination) bits.
        r = 0;
        for (unsigned int i = 0; i < 8; ++i) {
            if (!((code >> i) & 1))
                continue;
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    }
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

bool RopUsesDest(unsigned int rop)
{
    const unsigned int c = (rop >> 16) & 0xFF;
    return ((c >> 1) & 0x55) != (c & 0x55);
}
bool RopUsesSource(unsigned int rop)
{
    const unsigned int c = (rop >> 16) & 0xFF;
    return ((c >> 2) & 0x33) != (c & 0x33);
}
bool RopUsesPattern(unsigned int rop)
{
    const unsigned int c = (rop >> 16) & 0xFF;
    return ((c >> 4) & 0x0F) != (c & 0x0F);
}

// ---------------------------------------------------------------------------------------
// The painter of one call: the page's own painter (state saved and restored) or a fresh
// one on the picture. Clip and raster mode are set up as the context says.

class DC::Scope {
public:
    explicit Scope(const DC& dc, bool useRop2 = false) : m_dc(dc)
    {
        if (!dc.m_painter && !dc.m_image && dc.m_beginHook)
            dc.m_beginHook();
        if (dc.m_painter || dc.m_held) {
            m_p = dc.m_painter ? dc.m_painter : dc.m_held.get();
            m_p->save();
            m_saved = true;
        } else if (dc.m_image && !dc.m_image->isNull()) {
            m_own.emplace(dc.m_image);
            // Another painter busy on the picture refuses ours: draw nothing then.
            if (m_own->isActive())
                m_p = &*m_own;
        }
        if (!m_p)
            return;
        m_p->setRenderHint(QPainter::Antialiasing, false);
        m_p->setRenderHint(QPainter::TextAntialiasing, true);
        if (dc.m_clipOn)
            m_p->setClipRegion(dc.m_clip.Q());
        else
            m_p->setClipping(false);
        if (useRop2 && dc.IsRaster())
            m_p->setCompositionMode(Rop2(dc.m_rop2).mode);
    }
    ~Scope()
    {
        if (m_saved)
            m_p->restore();
    }
    QPainter* operator->() const { return m_p; }
    QPainter& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    const DC& m_dc;
    QPainter* m_p = nullptr;
    std::optional<QPainter> m_own;
    bool m_saved = false;
};

// ---------------------------------------------------------------------------------------

DC::DC() = default;

DC::DC(QImage* image)
{
    SelectImage(image);
}

struct DC::Saved {
    Pen pen;
    Brush brush;
    Font font;
    ColorRef textColor, bkColor;
    int bkMode, rop2, stretchMode, polyFillMode;
    unsigned int textAlign;
    QPoint pos;
    bool clipOn;
    Region clip;
};

DC::~DC() = default;

DC::HeldPainter::HeldPainter(DC& dc) : m_dc(dc)
{
    if (dc.m_held || dc.m_painter || !dc.m_image || dc.m_image->isNull())
        return;
    auto p = std::make_unique<QPainter>(dc.m_image);
    if (p->isActive())
        dc.m_held = std::move(p);
}

DC::HeldPainter::~HeldPainter()
{
    m_dc.ReleaseHeld();
}

void DC::ReleaseHeld()
{
    if (m_held) {
        m_held->end();
        m_held.reset();
    }
}

int DC::SaveDC()
{
    m_saved.push_back(Saved{m_pen, m_brush, m_font, m_textColor, m_bkColor, m_bkMode, m_rop2, m_stretchMode,
                            m_polyFillMode, m_textAlign, m_pos, m_clipOn, m_clip});
    return int(m_saved.size());
}

bool DC::RestoreDC(int saved)
{
    const int depth = int(m_saved.size());
    const int target = saved < 0 ? depth + saved + 1 : saved;  // -1 is the last one
    if (target < 1 || target > depth)
        return false;
    const Saved s = m_saved[std::size_t(target - 1)];
    m_saved.resize(std::size_t(target - 1));
    m_pen = s.pen;
    m_brush = s.brush;
    m_font = s.font;
    m_textColor = s.textColor;
    m_bkColor = s.bkColor;
    m_bkMode = s.bkMode;
    m_rop2 = s.rop2;
    m_stretchMode = s.stretchMode;
    m_polyFillMode = s.polyFillMode;
    m_textAlign = s.textAlign;
    m_pos = s.pos;
    m_clipOn = s.clipOn;
    m_clip = s.clip;
    return true;
}

namespace {

// Texts shaped in one font, kept for the next time they are drawn: a picture of many small
// parts (a designer's group of fields) names the same fields each time it is drawn again.
struct ShapedText {
    QList<QGlyphRun> runs;
    // Its width as QFontMetrics measures it, where the layout is known to measure the same
    // (-1 otherwise).
    int width = -1;
};
using ShapedTexts = QHash<QString, ShapedText>;
constexpr qsizetype kShapedTextsPerFont = 4096;
constexpr qsizetype kShapedFonts = 64;

std::shared_ptr<ShapedTexts> ShapedTextsOf(const Font& f, double dpi)
{
    thread_local QHash<QString, std::shared_ptr<ShapedTexts>> fonts;
    const QString key =
        QStringLiteral("%1|%2|%3|%4|%5").arg(f.name).arg(f.size).arg(f.weight).arg(f.italic).arg(dpi);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        if (fonts.size() >= kShapedFonts)
            fonts.clear();
        it = fonts.insert(key, std::make_shared<ShapedTexts>());
    }
    return it.value();
}

// A text QTextLayout lays out as QPainter::drawText does: one line of plain characters.
bool ShapesAsOneLine(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

// A text whose QTextLayout, laid out on one line, measures what QFontMetrics measures and
// draws what QPainter::drawText draws: plain characters, left to right, in a font without
// lines through or under it, not turned. Anything else is measured and drawn as ever.
bool KeepsItsShaping(const Font& f, const QString& text)
{
    return !text.isEmpty() && f.escapement == 0 && !f.underline && !f.strikethrough &&
           IsPlainLeftToRight(text);
}

// The text laid out on one line, its glyphs kept; `width` gets its advance as QFontMetrics
// rounds it. Null when no line could be made. A spare layout (made here before, for another
// text) is laid out again in place of a new one.
std::shared_ptr<const QTextLayout> LaidOut(const QFont& font, const QString& text, int& width,
                                           std::shared_ptr<QTextLayout> spare = nullptr)
{
    std::shared_ptr<QTextLayout> layout = std::move(spare);
    if (layout && !text.isEmpty()) {
        layout->setText(text);
        layout->setFont(font);
    } else {
        layout = std::make_shared<QTextLayout>(text, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
    }
    layout->beginLayout();
    QTextLine line = layout->createLine();
    if (!line.isValid()) {
        layout->endLayout();
        return nullptr;
    }
    line.setLineWidth(1e7);
    layout->endLayout();
    width = qRound(line.horizontalAdvance());
    return layout;
}

}  // namespace

struct DC::FontCache {
    Font font;
    double dpi;
    QFont qfont;
    QFontMetrics metrics;
    // Asked for every text placed: the font's metrics are looked up behind a lock each time.
    int height = metrics.height();
    int ascent = metrics.ascent();
    // A text is often measured several times in a row (placed, drawn, then stepped past);
    // shaping it each time is the cost.
    QString lastText;
    int lastWidth = -1;
    // The last text measured by a layout (null where QFontMetrics measured it): its glyphs
    // are those drawn next, so the text need not be shaped again to draw it.
    std::shared_ptr<const QTextLayout> lastLayout;
    // The text measured before the last: a probe measured between the texts drawn (a box's
    // "aaa" before each field's text) is not shaped again each time.
    QString previousText;
    int previousWidth = -1;
    std::shared_ptr<const QTextLayout> previousLayout;
    std::shared_ptr<ShapedTexts> shaped;
    std::optional<TextMetric> textMetric;
};

void DC::SelectImage(QImage* image)
{
    ReleaseHeld();
    m_painter = nullptr;
    m_image = image;
    if (m_image && !m_image->isNull() && !IsThirtyTwoBit(m_image->format()))
        *m_image = m_image->convertToFormat(m_image->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                       : QImage::Format_RGB32);
}

void DC::SelectPainter(QPainter* painter, QSize size, double dpiX, double dpiY, QPoint offset, QSize physical)
{
    ReleaseHeld();
    m_image = nullptr;
    m_painter = painter;
    m_painterSize = size;
    m_dpiX = dpiX;
    m_dpiY = dpiY;
    m_offset = offset;
    m_physical = physical.isValid() ? physical : size;
}

QSize DC::Size() const
{
    if (m_painter)
        return m_painterSize;
    if (m_image)
        return m_image->size();
    return m_nominal;
}

void DC::SetPhysicalPage(QPoint offset, QSize physical)
{
    m_offset = offset;
    m_physical = physical;
}

void DC::SetResolution(double dpiX, double dpiY)
{
    m_dpiX = dpiX > 0 ? dpiX : kScreenDpi;
    m_dpiY = dpiY > 0 ? dpiY : kScreenDpi;
}

int DC::GetDeviceCaps(int index) const
{
    const QSize s = Size();
    const QSize phys = m_physical.isValid() ? m_physical : s;
    switch (index) {
    case HORZRES:
        return s.width();
    case VERTRES:
        return s.height();
    case LOGPIXELSX:
        return int(std::lround(m_dpiX));
    case LOGPIXELSY:
        return int(std::lround(m_dpiY));
    case HORZSIZE:
        return int(std::lround(s.width() * 25.4 / m_dpiX));
    case VERTSIZE:
        return int(std::lround(s.height() * 25.4 / m_dpiY));
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case PHYSICALWIDTH:
        return phys.width();
    case PHYSICALHEIGHT:
        return phys.height();
    case PHYSICALOFFSETX:
        return m_offset.x();
    case PHYSICALOFFSETY:
        return m_offset.y();
    default:
        return 0;
    }
}

// The selected font as Qt draws it, made once per font and resolution.
const QFont& DC::QtFont() const
{
    if (!m_fontCache || m_fontCache->font != m_font || m_fontCache->dpi != m_dpiY) {
        const QFont q = ToQFont(m_font, m_dpiY);
        m_fontCache.reset(new FontCache{m_font, m_dpiY, q, QFontMetrics(q)});
    }
    return m_fontCache->qfont;
}

const QFontMetrics& DC::Metrics() const
{
    QtFont();
    return m_fontCache->metrics;
}

int DC::Advance(const QString& text) const
{
    QtFont();
    FontCache& c = *m_fontCache;
    if (c.lastWidth >= 0 && c.lastText == text)
        return c.lastWidth;
    if (c.previousWidth >= 0 && c.previousText == text) {
        std::swap(c.lastText, c.previousText);
        std::swap(c.lastWidth, c.previousWidth);
        std::swap(c.lastLayout, c.previousLayout);
        return c.lastWidth;
    }
    c.previousText = std::move(c.lastText);
    c.previousWidth = c.lastWidth;
    c.previousLayout = std::move(c.lastLayout);
    {
        // Shaped once for both the width and the painting.
        c.lastLayout.reset();
        c.lastText = text;
        if (KeepsItsShaping(m_font, text)) {
            if (!(m_recording && m_recording->KeepsShaping())) {
                if (!c.shaped)
                    c.shaped = ShapedTextsOf(m_font, m_dpiY);
                const auto it = c.shaped->constFind(text);
                if (it != c.shaped->cend() && it->width >= 0)
                    return c.lastWidth = it->width;
            }
            c.lastLayout =
                LaidOut(c.qfont, text, c.lastWidth, m_recording ? m_recording->TakeSpareLayout() : nullptr);
        }
        if (!c.lastLayout)
            c.lastWidth = c.metrics.horizontalAdvance(text);
    }
    return c.lastWidth;
}

Pen DC::SelectPen(const Pen& pen)
{
    return std::exchange(m_pen, pen);
}
Brush DC::SelectBrush(const Brush& brush)
{
    return std::exchange(m_brush, brush);
}
Font DC::SelectFont(const Font& font)
{
    return std::exchange(m_font, font);
}
ColorRef DC::SetTextColor(ColorRef c)
{
    return std::exchange(m_textColor, c);
}
ColorRef DC::SetBkColor(ColorRef c)
{
    return std::exchange(m_bkColor, c);
}
int DC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_bkMode, mode);
}
int DC::SetROP2(int mode)
{
    if (mode < R2_BLACK || mode > R2_WHITE)
        return 0;
    return std::exchange(m_rop2, mode);
}
int DC::SetStretchBltMode(int mode)
{
    if (mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    return std::exchange(m_stretchMode, mode);
}
int DC::SetPolyFillMode(int mode)
{
    if (mode != ALTERNATE && mode != WINDING)
        return 0;
    return std::exchange(m_polyFillMode, mode);
}
unsigned int DC::SetTextAlign(unsigned int align)
{
    return std::exchange(m_textAlign, align);
}

void DC::Record(Primitive&& p, const QRegion* cut) const
{
    if (!m_recording)
        return;
    if (cut) {
        const QRegion both = m_clipOn ? m_clip.Q() & *cut : *cut;
        p.clip = m_recording->AddClip(&both);
    } else {
        p.clip = m_recording->AddClip(m_clipOn ? &m_clip.Q() : nullptr);
    }
    // The gaps of a hatch take the background colour in opaque mode: a solid fill first.
    if (p.filled && p.brushStyle == BS_HATCHED && m_bkMode == OPAQUE && p.kind != Prim::Text) {
        Primitive under = p;
        under.brushStyle = BS_SOLID;
        under.fill = m_bkColor;
        under.penStyle = PS_NULL;
        m_recording->Add(under);
    }
    m_recording->Add(std::move(p));
}

// A primitive carrying the current pen and brush.
Primitive DC::Shape(int kind) const
{
    Primitive p;
    p.kind = Prim(kind);
    p.color = m_pen.color;
    p.penStyle = std::uint8_t(m_pen.style);
    p.penWidth = std::int16_t(std::clamp(m_pen.width, -32768, 32767));
    p.fill = m_brush.color;
    p.filled = m_brush.style != BS_NULL;
    p.brushStyle = std::uint8_t(m_brush.style);
    p.hatch = std::uint8_t(m_brush.hatch);
    p.rop2 = std::uint8_t(m_rop2);
    p.penAlpha = std::uint8_t(std::clamp(m_pen.alpha, 0, 255));
    p.fillAlpha = std::uint8_t(std::clamp(m_brush.alpha, 0, 255));
    if (m_pen.geometric)
        p.flags |= kPrimGeometricPen;
    return p;
}

std::int32_t DC::RecordPoints(const QVector<QPoint>& points) const
{
    return m_recording ? m_recording->AddPoints(points) : -1;
}

// Draws a shape with the current pen and brush in the current binary raster mode.
bool DC::ShapeOp(int, const QRect&, const std::function<void(QPainter&)>& paint)
{
    if (m_rop2 == R2_NOP)
        return true;
    Scope p(*this, true);
    if (!p)
        return true;
    const Rop2Entry& e = Rop2(m_rop2);
    // Hatch gaps take the background colour in opaque mode.
    if (m_brush.style == BS_HATCHED && m_bkMode == OPAQUE) {
        p->setPen(Qt::NoPen);
        p->setBrush(ToQColor(Rop2Colour(e, m_bkColor)));
        paint(*p);
    }
    Brush brush = m_brush;
    brush.color = Rop2Colour(e, brush.color);
    Pen pen = m_pen;
    pen.color = Rop2Colour(e, m_pen.color);
    p->setPen(ToQPen(pen));
    p->setBrush(ToQBrush(brush));
    paint(*p);
    return true;
}

QBrush GradientBrush(QPoint from, QPoint to, ColorRef fromColor, ColorRef toColor)
{
    QLinearGradient g(from, to);
    g.setColorAt(0, ToQColor(fromColor));
    g.setColorAt(1, ToQColor(toColor));
    g.setSpread(QGradient::PadSpread);
    return QBrush(g);
}

QPen ToQPen(const Pen& p)
{
    if (p.style == PS_NULL)
        return QPen(Qt::NoPen);
    const int w = std::max(1, p.width);
    QColor c = ToQColor(p.color);
    c.setAlpha(std::clamp(p.alpha, 0, 255));
    QPen pen(c);
    pen.setWidth(w);
    if (p.geometric) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        // Qt counts dashes in pen widths; the pattern is in pixels of a one-pixel pen.
        const QVector<qreal> dash = DashPattern(p.style);
        if (!dash.isEmpty()) {
            QVector<qreal> scaled;
            for (qreal d : dash)
                scaled << std::max(qreal(1), d / std::sqrt(qreal(w)));
            pen.setDashPattern(scaled);
        }
        return pen;
    }
    // Wide pens draw solid and round, as the original's did.
    if (w == 1) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        const QVector<qreal> dash = DashPattern(p.style);
        if (!dash.isEmpty())
            pen.setDashPattern(dash);
    } else {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

QBrush ToQBrush(const Brush& b)
{
    QColor c = ToQColor(b.color);
    c.setAlpha(std::clamp(b.alpha, 0, 255));
    if (b.style == BS_SOLID)
        return QBrush(c);
    if (b.style == BS_HATCHED)
        return QBrush(c, HatchPattern(b.hatch));
    return QBrush(Qt::NoBrush);
}

void PaintPathFill(QPainter& p, QPainterPath path, const Brush& brush, bool opaque, ColorRef bk)
{
    path.setFillRule(Qt::OddEvenFill);
    if (brush.style == BS_HATCHED && opaque)
        p.fillPath(path, ToQColor(bk));
    p.fillPath(path, ToQBrush(brush));
}

void PaintPathFrame(QPainter& p, QPainterPath path, const Brush& brush, double width)
{
    // The band `width` wide inside the outline: the shape less the shape shrunk by width,
    // painted as a stroke twice as wide, clipped to the shape.
    path.setFillRule(Qt::OddEvenFill);
    p.save();
    p.setClipPath(path, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    QPen pen(ToQBrush(brush), 2 * width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(64);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.restore();
}

QPoint DC::MoveTo(int x, int y)
{
    return std::exchange(m_pos, QPoint(x, y));
}

bool DC::LineTo(int x, int y)
{
    const QPoint from = m_pos, to(x, y);
    m_pos = to;
    Primitive rec = Shape(int(Prim::Line));
    rec.rect = QRect(from, to);  // not a box: the two ends
    rec.filled = false;
    Record(std::move(rec));
    if (m_pen.style == PS_NULL || from == to)
        return true;
    // A one-pixel pen with flat caps leaves the end point out, as the original's lines do.
    return ShapeOp(int(Prim::Line), QRect(), [&](QPainter& p) { p.drawLine(from, to); });
}

bool DC::Polyline(const QVector<QPoint>& points)
{
    if (points.size() < 2)
        return false;
    Primitive rec = Shape(int(Prim::Polyline));
    rec.data = RecordPoints(points);
    rec.filled = false;
    Record(std::move(rec));
    return ShapeOp(int(Prim::Polyline), QRect(), [&](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygon(points));
    });
}

bool DC::Polygon(const QVector<QPoint>& points)
{
    if (points.size() < 2)
        return false;
    Primitive rec = Shape(int(Prim::Polygon));
    rec.data = RecordPoints(points);
    Record(std::move(rec));
    const Qt::FillRule rule = m_polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    return ShapeOp(int(Prim::Polygon), QRect(), [&](QPainter& p) { p.drawPolygon(QPolygon(points), rule); });
}

bool DC::Rectangle(int left, int top, int right, int bottom)
{
    const QRect r = EdgeRect(left, top, right, bottom);
    Primitive rec = Shape(int(Prim::Rectangle));
    rec.rect = r;
    Record(std::move(rec));
    if (r.isEmpty())
        return true;
    return ShapeOp(int(Prim::Rectangle), r, [&](QPainter& p) {
        // Fill exactly the box, then outline on its outer pixels.
        const QPen pen = p.pen();
        if (p.brush().style() != Qt::NoBrush)
            p.fillRect(r, p.brush());
        if (pen.style() != Qt::NoPen) {
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    });
}

bool DC::RoundRect(int left, int top, int right, int bottom, int ew, int eh)
{
    const QRect r = EdgeRect(left, top, right, bottom);
    Primitive rec = Shape(int(Prim::RoundRect));
    rec.rect = r;
    rec.data = RecordPoints({QPoint(ew, eh)});
    Record(std::move(rec));
    if (r.isEmpty())
        return true;
    return ShapeOp(int(Prim::RoundRect), r,
                   [&](QPainter& p) { p.drawRoundedRect(r.adjusted(0, 0, -1, -1), ew / 2.0, eh / 2.0); });
}

bool DC::Ellipse(int left, int top, int right, int bottom)
{
    const QRect r = EdgeRect(left, top, right, bottom);
    Primitive rec = Shape(int(Prim::Ellipse));
    rec.rect = r;
    Record(std::move(rec));
    if (r.isEmpty())
        return true;
    return ShapeOp(int(Prim::Ellipse), r, [&](QPainter& p) { p.drawEllipse(r.adjusted(0, 0, -1, -1)); });
}

bool DC::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return ArcShape(false, left, top, right, bottom, xs, ys, xe, ye);
}

bool DC::Pie(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    return ArcShape(true, left, top, right, bottom, xs, ys, xe, ye);
}

// An arc, or a pie slice closed through the centre and filled with the brush.
bool DC::ArcShape(bool pie, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    const QRect r = EdgeRect(left, top, right, bottom);
    Primitive rec = Shape(int(pie ? Prim::Pie : Prim::Arc));
    rec.rect = r;
    rec.data = RecordPoints({QPoint(xs, ys), QPoint(xe, ye)});
    if (!pie)
        rec.filled = false;
    Record(std::move(rec));
    if (r.isEmpty())
        return true;
    const QPointF c = QRectF(r).center();
    auto angle = [&](int x, int y) {
        return std::atan2(-(y - c.y()) * r.width(), (x - c.x()) * r.height()) * 180.0 / M_PI;
    };
    const double a0 = angle(xs, ys);
    double span = angle(xe, ye) - a0;
    while (span <= 0)
        span += 360.0;
    const int start = int(std::lround(a0 * 16)), extent = int(std::lround(span * 16));
    return ShapeOp(int(Prim::Arc), r, [&](QPainter& p) {
        if (pie) {
            p.drawPie(r.adjusted(0, 0, -1, -1), start, extent);
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawArc(r.adjusted(0, 0, -1, -1), start, extent);
        }
    });
}

bool DC::FillRegionWith(const Region& rgn, const Brush& brush)
{
    const QRegion& q = rgn.Q();
    return FillRects(q.begin(), int(q.end() - q.begin()), brush);
}

// Rectangles that do not overlap, filled with the brush. A solid colour without clip on a
// picture that no one else holds is written into its lines: what the painter would put
// there, without a painter's set-up for each small part.
bool DC::FillRects(const QRect* rects, int count, const Brush& brush)
{
    if (brush.style == BS_NULL || count <= 0)
        return true;
    const QBrush b = ToQBrush(brush);
    // Only our own painter may be busy on the picture (another refuses ours: nothing drawn).
    if (b.style() == Qt::SolidPattern && b.color().alpha() == 255 && !m_clipOn && !m_painter && IsRaster() &&
        m_image->isDetached() && (m_held || !m_image->paintingActive())) {
        const QRect bounds = m_image->rect();
        const QRgb pixel = b.color().rgba();
        uchar* bits = m_image->bits();
        const qsizetype perLine = m_image->bytesPerLine();
        for (int i = 0; i < count; ++i) {
            const QRect r = rects[i] & bounds;
            for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(bits + y * perLine) + r.left();
                std::fill(line, line + r.width(), pixel);
            }
        }
        return true;
    }
    Scope p(*this);
    if (!p)
        return true;
    if (brush.style == BS_HATCHED && m_bkMode == OPAQUE)
        for (int i = 0; i < count; ++i)
            p->fillRect(rects[i], ToQColor(m_bkColor));
    for (int i = 0; i < count; ++i)
        p->fillRect(rects[i], b);
    return true;
}

namespace {
// A primitive that paints an area with a brush.
Primitive AreaPrim(Prim kind, const QRect& box, const Brush& brush)
{
    Primitive rec;
    rec.kind = kind;
    rec.rect = box;
    rec.fill = brush.color;
    rec.fillAlpha = std::uint8_t(std::clamp(brush.alpha, 0, 255));
    rec.filled = brush.style != BS_NULL;
    rec.brushStyle = std::uint8_t(brush.style);
    rec.hatch = std::uint8_t(brush.hatch);
    return rec;
}

QPainterPath RegionPath(const QRegion& r)
{
    QPainterPath path;
    path.addRegion(r);
    return path;
}
}  // namespace

bool DC::FillRect(const Rect& r, const Brush& brush)
{
    const QRect q = ToQRect(r);
    Record(AreaPrim(Prim::FillRect, q, brush));
    return FillRegionWith(Region(QRegion(q)), brush);
}

bool DC::GradientFillRect(const Rect& r, QPoint from, QPoint to, ColorRef fromColor, ColorRef toColor)
{
    const QRect q = ToQRect(r);
    Primitive rec;
    rec.kind = Prim::GradientRect;
    rec.rect = q;
    rec.color = fromColor;
    rec.fill = toColor;
    rec.filled = true;
    rec.data = RecordPoints({from, to});
    Record(std::move(rec));
    if (q.isEmpty())
        return true;
    Scope p(*this);
    if (p)
        p->fillRect(q, GradientBrush(from, to, fromColor, toColor));
    return true;
}

bool DC::FrameRect(const Rect& r, const Brush& brush)
{
    const QRect q = ToQRect(r);
    Record(AreaPrim(Prim::FrameRect, q, brush));
    if (q.isEmpty())
        return true;
    // The band one pixel wide inside the rectangle: the rows at top and bottom, then the
    // columns between them.
    if (q.width() <= 2 || q.height() <= 2)
        return FillRects(&q, 1, brush);
    const QRect band[] = {
        QRect(q.left(), q.top(), q.width(), 1), QRect(q.left(), q.top() + 1, 1, q.height() - 2),
        QRect(q.right(), q.top() + 1, 1, q.height() - 2), QRect(q.left(), q.bottom(), q.width(), 1)};
    return FillRects(band, 4, brush);
}

namespace {
// Inverts the pixels of the region on a picture, inside the clip.
void InvertPixels(QImage& img, const QRegion& area)
{
    const QRegion inside = area & QRegion(img.rect());
    for (const QRect& r : inside) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<unsigned int*>(img.scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x)
                line[x] = (~line[x] & 0x00FFFFFFu) | 0xFF000000u;
        }
    }
}
}  // namespace

bool DC::InvertRect(const Rect& r)
{
    return InvertRgn(Region(QRegion(ToQRect(r))));
}

ColorRef DC::SetPixel(int x, int y, ColorRef c)
{
    Primitive rec;
    rec.kind = Prim::Pixel;
    rec.rect = QRect(x, y, 1, 1);
    rec.color = c;
    Record(std::move(rec));
    if (m_clipOn && !m_clip.Q().contains(QPoint(x, y)))
        return CLR_INVALID;
    if (IsRaster()) {
        if (!m_image->rect().contains(x, y))
            return CLR_INVALID;
        m_image->setPixel(x, y, ToQColor(c).rgb());
        return FromQRgb(m_image->pixel(x, y));
    }
    Scope p(*this);
    if (p)
        p->fillRect(QRect(x, y, 1, 1), ToQColor(c));
    return c & 0xFFFFFFu;
}

ColorRef DC::GetPixel(int x, int y) const
{
    if (!IsRaster() || !m_image->rect().contains(x, y))
        return CLR_INVALID;
    if (m_clipOn && !m_clip.Q().contains(QPoint(x, y)))
        return CLR_INVALID;
    return FromQRgb(m_image->pixel(x, y));
}

bool DC::FillRgn(const Region& rgn, const Brush& brush)
{
    Primitive rec = AreaPrim(Prim::FillRegion, rgn.Q().boundingRect(), brush);
    if (m_recording)
        rec.data = m_recording->AddPath(RegionPath(rgn.Q()));
    Record(std::move(rec));
    return FillRegionWith(rgn, brush);
}

bool DC::FrameRgn(const Region& rgn, const Brush& brush, int width, int height)
{
    Primitive rec = AreaPrim(Prim::FrameRegion, rgn.Q().boundingRect(), brush);
    rec.penWidth = std::int16_t(std::clamp(width, -32768, 32767));
    const Region band = RegionFrameBand(rgn, width, height);
    if (m_recording)
        rec.data = m_recording->AddPath(RegionPath(band.Q()));
    Record(std::move(rec));
    return FillRegionWith(band, brush);
}

bool DC::FillPath(const QPainterPath& path, const Brush& brush)
{
    Primitive rec = AreaPrim(Prim::FillPath, path.boundingRect().toAlignedRect(), brush);
    if (m_recording)
        rec.data = m_recording->AddPath(path);
    Record(std::move(rec));
    if (brush.style == BS_NULL || path.isEmpty())
        return true;
    Scope p(*this);
    if (p)
        PaintPathFill(*p, path, brush, m_bkMode == OPAQUE, m_bkColor);
    return true;
}

bool DC::FramePath(const QPainterPath& path, const Brush& brush, int width)
{
    Primitive rec = AreaPrim(Prim::FramePath, path.boundingRect().toAlignedRect(), brush);
    rec.penWidth = std::int16_t(std::clamp(width, -32768, 32767));
    if (m_recording)
        rec.data = m_recording->AddPath(path);
    Record(std::move(rec));
    if (brush.style == BS_NULL || width <= 0 || path.isEmpty())
        return true;
    Scope p(*this);
    if (p)
        PaintPathFrame(*p, path, brush, width);
    return true;
}

bool DC::PaintRgn(const Region& rgn)
{
    return FillRgn(rgn, m_brush);
}

bool DC::InvertRgn(const Region& rgn)
{
    Primitive rec;
    rec.kind = Prim::InvertRegion;
    rec.rect = rgn.Q().boundingRect();
    if (m_recording)
        rec.data = m_recording->AddPath(RegionPath(rgn.Q()));
    Record(std::move(rec));
    if (!IsRaster())
        return true;  // paper cannot be read back
    InvertPixels(*m_image, m_clipOn ? rgn.Q() & m_clip.Q() : rgn.Q());
    return true;
}

int DC::SelectClipRgn(const Region* rgn)
{
    if (!rgn) {
        m_clipOn = false;
        m_clip = Region();
        return SIMPLEREGION;
    }
    m_clipOn = true;
    m_clip = *rgn;
    return RegionKind(m_clip);
}

int DC::IntersectClipRect(int left, int top, int right, int bottom)
{
    const QRegion r(EdgeRect(left, top, right, bottom));
    m_clip.Q() = m_clipOn ? m_clip.Q() & r : r;
    m_clipOn = true;
    return RegionKind(m_clip);
}

int DC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    const QRegion base = m_clipOn ? m_clip.Q() : QRegion(QRect(QPoint(0, 0), Size()));
    m_clip.Q() = base - QRegion(EdgeRect(left, top, right, bottom));
    m_clipOn = true;
    return RegionKind(m_clip);
}

bool DC::GetClipRgn(Region& out) const
{
    if (!m_clipOn)
        return false;
    out = m_clip;
    return true;
}

// ---------------------------------------------------------------------------------------
// Text

QSize DC::GetTextExtent(const QString& text) const
{
    QtFont();
    return QSize(Advance(text), m_fontCache->height);
}

TextMetric DC::GetTextMetrics() const
{
    const QFontMetrics& fm = Metrics();
    // A font's widest glyph is looked for through the whole font: once per font.
    if (m_fontCache->textMetric)
        return *m_fontCache->textMetric;
    TextMetric& t = m_fontCache->textMetric.emplace();
    t.height = fm.height();
    t.ascent = fm.ascent();
    t.descent = fm.descent();
    t.internalLeading = std::max(0, fm.height() - QtFont().pixelSize());
    t.externalLeading = std::max(0, fm.leading());
    t.aveCharWidth = fm.averageCharWidth();
    t.maxCharWidth = fm.maxWidth();
    return t;
}

bool DC::TextOut(int x, int y, const QString& text)
{
    QtFont();
    const int w = Advance(text), h = m_fontCache->height;
    const bool updateCp = (m_textAlign & TA_UPDATECP) != 0;
    const QPoint ref = updateCp ? m_pos : QPoint(x, y);
    int dx = 0, dy = 0;
    switch (m_textAlign & TA_CENTER) {
    case TA_CENTER:
        dx = -w / 2;
        break;
    case TA_RIGHT:
        dx = -w;
        break;
    default:
        break;
    }
    switch (m_textAlign & TA_BASELINE) {
    case TA_BASELINE:
        dy = -m_fontCache->ascent;
        break;
    case TA_BOTTOM:
        dy = -h;
        break;
    default:
        break;
    }
    if (updateCp)
        m_pos.rx() += (m_textAlign & TA_CENTER) == TA_RIGHT ? -w : w;

    PaintText(ref, QPoint(dx, dy), text, true, nullptr);
    return true;
}

// Records and paints one text cell whose top left is `offset` from the reference point,
// turned by the font's escapement when asked.
void DC::PaintText(QPoint ref, QPoint offset, const QString& text, bool rotate, const QRect* clip)
{
    const QFont& qf = QtFont();
    // The width is measured (the text shaped) only where a recording or a filled cell needs it.
    const bool measured = m_recording || m_bkMode == OPAQUE;
    const QRect cell(offset, QSize(measured ? Advance(text) : 0, m_fontCache->height));
    if (m_recording) {
        Primitive rec;
        rec.kind = Prim::Text;
        rec.rect = cell.translated(ref);
        rec.text = m_recording->AddText(text);
        if (m_recording->KeepsShaping() && m_fontCache->lastLayout && m_fontCache->lastText == text)
            m_recording->AddShaped(rec.text, m_fontCache->lastLayout);
        rec.font = m_recording->AddFont(m_font, m_dpiY);
        rec.color = m_textColor;
        rec.fill = m_bkColor;
        rec.filled = m_bkMode == OPAQUE;
        if (rotate && m_font.escapement != 0) {
            rec.flags |= kPrimRotated;
            rec.data = m_recording->AddPoints({ref});
        }
        const QRegion cut(clip ? *clip : QRect());
        Record(std::move(rec), clip ? &cut : nullptr);
    }
    Scope p(*this);
    if (!p || text.isEmpty())
        return;
    if (clip)
        p->setClipRect(*clip, m_clipOn ? Qt::IntersectClip : Qt::ReplaceClip);
    p->translate(ref);
    if (rotate && m_font.escapement != 0)
        p->rotate(-m_font.escapement / 10.0);
    if (m_bkMode == OPAQUE)
        p->fillRect(cell, ToQColor(m_bkColor));
    p->setPen(ToQColor(m_textColor));
    const QPointF baseline(cell.left(), cell.top() + m_fontCache->ascent);
    // The glyphs carry their font.
    if (const QList<QGlyphRun>* runs = ShapedRuns(*p, text)) {
        for (const QGlyphRun& run : *runs)
            p->drawGlyphRun(baseline, run);
    } else {
        p->setFont(qf);
        p->drawText(baseline, text);
    }
}

// The glyphs of the text in the selected font with their places from the base line's start,
// shaped once; null where drawing them could differ from drawText's pixels (a turned or
// underlined text, line breaks, a painter that is not the picture's own raster painter).
const QList<QGlyphRun>* DC::ShapedRuns(const QPainter& p, const QString& text) const
{
    if (m_font.escapement != 0 || m_font.underline || m_font.strikethrough || !p.paintEngine() ||
        p.paintEngine()->type() != QPaintEngine::Raster ||
        p.worldTransform().type() > QTransform::TxTranslate || !ShapesAsOneLine(text))
        return nullptr;
    QtFont();
    FontCache& c = *m_fontCache;
    if (!c.shaped)
        c.shaped = ShapedTextsOf(m_font, m_dpiY);
    auto it = c.shaped->constFind(text);
    if (it != c.shaped->cend())
        return &it->runs;
    ShapedText shaped;
    double ascent = 0;
    // A text that keeps its shaping has no right-to-left characters: laid out from either
    // its own direction or left to right, it is the same.
    const bool leftToRight = p.layoutDirection() != Qt::RightToLeft;
    if (c.lastLayout && c.lastText == text && leftToRight) {
        // Measured a moment ago.
        shaped.runs = c.lastLayout->glyphRuns();
        shaped.width = c.lastWidth;
        ascent = c.lastLayout->lineAt(0).ascent();
    } else {
        QTextLayout layout(text, c.qfont);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(p.layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            layout.endLayout();
            return nullptr;
        }
        line.setLineWidth(1e7);
        layout.endLayout();
        shaped.runs = layout.glyphRuns();
        if (leftToRight && KeepsItsShaping(m_font, text))
            shaped.width = qRound(line.horizontalAdvance());
        ascent = line.ascent();
    }
    // Places measured from the line's top: moved up to the base line.
    for (QGlyphRun& run : shaped.runs) {
        QList<QPointF> places = run.positions();
        for (QPointF& at : places)
            at.ry() -= ascent;
        run.setPositions(places);
    }
    if (c.shaped->size() >= kShapedTextsPerFont)
        c.shaped->clear();
    return &c.shaped->insert(text, std::move(shaped))->runs;
}

int DC::DrawText(const QString& rawText, Rect& rect, unsigned int format)
{
    const QFontMetrics& fm = Metrics();
    QString text = (format & DT_NOPREFIX) ? rawText : StripPrefix(rawText);
    if (format & DT_EXPANDTABS)
        text.replace(QLatin1Char('\t'), QString(8, QLatin1Char(' ')));
    const int width = rect.Width();

    // Lines: paragraphs at CR LF, CR or LF, each broken at blanks to the width.
    QStringList lines;
    if (!(format & DT_WORDBREAK) && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        // One line as it stands, in either mode.
        lines << text;
    } else if (format & DT_SINGLELINE) {
        QString one = text;
        one.replace(QLatin1String("\r\n"), QLatin1String(" "));
        one.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        lines << one;
    } else {
        QString t = text;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList paragraphs = t.split(QLatin1Char('\n'));
        for (const QString& para : paragraphs) {
            if (!(format & DT_WORDBREAK)) {
                lines << para;
                continue;
            }
            // Widths add up (no kerning), so each word is measured once. A break drops the
            // blanks before it; blanks at the start of a paragraph stay.
            const QStringList words = para.split(QLatin1Char(' '));
            const int blank = fm.horizontalAdvance(QLatin1Char(' '));
            QString line;
            int lineW = 0;
            bool started = false;
            for (const QString& word : words) {
                const int wordW = fm.horizontalAdvance(word);
                if (!started) {
                    line = word;
                    lineW = wordW;
                    started = true;
                } else if (!line.trimmed().isEmpty() && lineW + blank + wordW > width) {
                    while (line.endsWith(QLatin1Char(' ')))
                        line.chop(1);
                    lines << line;
                    line = word;
                    lineW = wordW;
                } else {
                    line += QLatin1Char(' ') + word;
                    lineW += blank + wordW;
                }
            }
            lines << line;
        }
    }
    if (format & DT_END_ELLIPSIS)
        for (QString& l : lines)
            l = fm.elidedText(l, Qt::ElideRight, std::max(0, width));

    const int lineH = fm.height();
    const int totalH = lineH * int(lines.size());
    // Each measure shapes the text again: lines are measured only where a width is used.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const QString& l : lines)
            widest = std::max(widest, fm.horizontalAdvance(l));
        rect.right = rect.left + widest;
        rect.bottom = rect.top + totalH;
        return totalH;
    }
    int y = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.Height() - lineH) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineH;
    }
    const QRect clip = ToQRect(rect);
    for (const QString& l : lines) {
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (width - fm.horizontalAdvance(l)) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - fm.horizontalAdvance(l);
        PaintText(QPoint(x, y), QPoint(), l, false, (format & DT_NOCLIP) ? nullptr : &clip);
        y += lineH;
    }
    return totalH;
}

// ---------------------------------------------------------------------------------------
// Block transfers

namespace {
// Above this many destination pixels a stretched picture is not made whole: only the part
// that can show is drawn, so a huge zoom costs no huge image.
constexpr qint64 kWholeScaleLimit = 4 * 1024 * 1024;
}  // namespace

bool DC::StretchImage(int x, int y, int w, int h, const QImage& source, int sx, int sy, int sw, int sh,
                      unsigned int rop)
{
    const bool usesSource = RopUsesSource(rop);
    if (w == 0 || h == 0 || (usesSource && (sw == 0 || sh == 0 || source.isNull())))
        return false;
    bool flipX = false, flipY = false;
    if (w < 0) {
        x += w;
        w = -w;
        flipX = !flipX;
    }
    if (h < 0) {
        y += h;
        h = -h;
        flipY = !flipY;
    }
    if (sw < 0) {
        sx += sw;
        sw = -sw;
        flipX = !flipX;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        flipY = !flipY;
    }
    QRect dest(x, y, w, h);

    if (m_recording) {
        Primitive rec;
        rec.kind = Prim::Picture;
        rec.rect = dest;
        rec.data = m_recording->AddPicture(source, QRect(sx, sy, sw, sh), rop);
        rec.flags = std::uint8_t((m_stretchMode == HALFTONE ? kPrimSmooth : 0) | (flipX ? kPrimFlipX : 0) |
                                 (flipY ? kPrimFlipY : 0));
        Record(std::move(rec));
    }

    // The part of the source that exists, and the part of the destination it covers.
    QImage part;
    if (usesSource) {
        const QRect want(sx, sy, sw, sh);
        const QRect have = want & source.rect();
        if (have.isEmpty())
            return true;
        double fx0 = double(have.left() - want.left()) / sw,
               fx1 = double(have.right() + 1 - want.left()) / sw;
        double fy0 = double(have.top() - want.top()) / sh, fy1 = double(have.bottom() + 1 - want.top()) / sh;
        if (flipX)
            std::tie(fx0, fx1) = std::pair(1 - fx1, 1 - fx0);
        if (flipY)
            std::tie(fy0, fy1) = std::pair(1 - fy1, 1 - fy0);
        const int x0 = x + int(std::lround(fx0 * w)), x1 = x + int(std::lround(fx1 * w));
        const int y0 = y + int(std::lround(fy0 * h)), y1 = y + int(std::lround(fy1 * h));
        dest = QRect(x0, y0, x1 - x0, y1 - y0);
        if (dest.isEmpty())
            return true;
        part = have == source.rect() ? source : source.copy(have);
        if (flipX || flipY)
            part = part.mirrored(flipX, flipY);
    }
    const bool smooth = m_stretchMode == HALFTONE;
    const bool whole = qint64(dest.width()) * dest.height() <= kWholeScaleLimit;
    // The stretched source pixels of `vis` (a part of dest), in vis's own coordinates.
    auto stretched = [&](const QRect& vis) {
        if (whole) {
            QImage full = part.size() == dest.size()
                              ? part
                              : part.scaled(dest.size(), Qt::IgnoreAspectRatio,
                                            smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
            // 32-bit RGB has the same bits as opaque ARGB: no copy needed.
            if (full.format() != QImage::Format_RGB32)
                full = full.convertToFormat(QImage::Format_ARGB32);
            return vis == dest ? full : full.copy(vis.translated(-dest.topLeft()));
        }
        QImage out(vis.size(), QImage::Format_ARGB32);
        out.fill(0);
        QPainter q(&out);
        q.setCompositionMode(QPainter::CompositionMode_Source);
        q.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        q.drawImage(QRectF(dest.translated(-vis.topLeft())), part, QRectF(part.rect()));
        return out;
    };

    if (rop == SRCCOPY) {
        Scope p(*this);
        if (!p)
            return true;
        if (whole) {
            p->drawImage(dest.topLeft(), stretched(dest));
        } else {
            p->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
            p->drawImage(QRectF(dest), part, QRectF(part.rect()));
        }
        return true;
    }
    const unsigned int pattern = ToQRgb(m_brush.style == BS_NULL ? 0 : m_brush.color);
    if (IsRaster()) {
        if (!IsThirtyTwoBit(m_image->format()))
            SelectImage(m_image);
        QRegion area = QRegion(dest) & QRegion(m_image->rect());
        if (m_clipOn)
            area &= m_clip.Q();
        if (area.isEmpty())
            return true;
        const QRect vis = area.boundingRect();
        const QImage src = usesSource ? stretched(vis) : QImage();
        for (const QRect& r : area) {
            for (int yy = r.top(); yy <= r.bottom(); ++yy) {
                auto* d = reinterpret_cast<unsigned int*>(m_image->scanLine(yy));
                const unsigned int* s =
                    src.isNull() ? nullptr
                                 : reinterpret_cast<const unsigned int*>(src.constScanLine(yy - vis.y()));
                for (int xx = r.left(); xx <= r.right(); ++xx)
                    d[xx] = ApplyRop3(rop, pattern, s ? s[xx - vis.x()] : 0u, d[xx]);
            }
        }
        return true;
    }
    // Paper cannot be read back: combine with white paper and lay the result on the page.
    const QSize page = Size();
    const QRect vis = page.isEmpty() ? dest : dest & QRect(QPoint(0, 0), page);
    if (vis.isEmpty())
        return true;
    const QImage src = usesSource ? stretched(vis) : QImage();
    QImage out(vis.size(), QImage::Format_RGB32);
    for (int yy = 0; yy < vis.height(); ++yy) {
        auto* o = reinterpret_cast<unsigned int*>(out.scanLine(yy));
        const unsigned int* s =
            src.isNull() ? nullptr : reinterpret_cast<const unsigned int*>(src.constScanLine(yy));
        for (int xx = 0; xx < vis.width(); ++xx)
            o[xx] = ApplyRop3(rop, pattern, s ? s[xx] : 0u, 0xFFFFFFFFu);
    }
    Scope p(*this);
    if (p)
        p->drawImage(vis.topLeft(), out);
    return true;
}

bool DC::StretchBlt(int x, int y, int w, int h, const DC& source, int sx, int sy, int sw, int sh,
                    unsigned int rop)
{
    if (RopUsesSource(rop) && !source.IsRaster())
        return false;
    static const QImage kNone;
    return StretchImage(x, y, w, h, source.IsRaster() ? *source.m_image : kNone, sx, sy, sw, sh, rop);
}

bool DC::BitBlt(int x, int y, int w, int h, const DC& source, int sx, int sy, unsigned int rop)
{
    return StretchBlt(x, y, w, h, source, sx, sy, w, h, rop);
}

bool DC::DrawImage(int x, int y, const QImage& source)
{
    return StretchImage(x, y, source.width(), source.height(), source, 0, 0, source.width(), source.height(),
                        SRCCOPY);
}

bool DC::TransparentBlt(int x, int y, int w, int h, const QImage& source, int sx, int sy, int sw, int sh,
                        ColorRef transparent)
{
    if (source.isNull())
        return false;
    QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
    const unsigned int key = ToQRgb(transparent) & 0x00FFFFFFu;
    for (int yy = 0; yy < keyed.height(); ++yy) {
        auto* line = reinterpret_cast<unsigned int*>(keyed.scanLine(yy));
        for (int xx = 0; xx < keyed.width(); ++xx)
            if ((line[xx] & 0x00FFFFFFu) == key)
                line[xx] = 0;
    }
    // The key must not bleed into its neighbours, so the copy takes the nearest pixel.
    const int mode = std::exchange(m_stretchMode, COLORONCOLOR);
    const bool ok = StretchImage(x, y, w, h, keyed, sx, sy, sw, sh, SRCCOPY);
    m_stretchMode = mode;
    return ok;
}

bool DC::PatBlt(int x, int y, int w, int h, unsigned int rop)
{
    if (RopUsesSource(rop))
        return false;
    if (rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS) {
        Primitive rec;
        rec.kind = Prim::PatBlt;
        rec.rect = EdgeRect(x, y, x + w, y + h);
        rec.fill = rop == PATCOPY ? m_brush.color : rop == BLACKNESS ? RGB(0, 0, 0) : RGB(255, 255, 255);
        rec.filled = true;
        rec.data = std::int32_t(rop);
        const Brush b = rop == PATCOPY ? m_brush : CreateSolidBrush(rec.fill);
        Record(std::move(rec));
        return FillRegionWith(Region(QRegion(EdgeRect(x, y, x + w, y + h))), b);
    }
    static const QImage kNone;
    Recording* keep = m_recording;
    Primitive rec;
    rec.kind = Prim::PatBlt;
    rec.rect = EdgeRect(x, y, x + w, y + h);
    rec.fill = m_brush.color;
    rec.filled = m_brush.style != BS_NULL;
    rec.data = std::int32_t(rop);
    Record(std::move(rec));
    m_recording = nullptr;  // recorded above as what it is
    const bool ok = StretchImage(x, y, w, h, kNone, 0, 0, 0, 0, rop);
    m_recording = keep;
    return ok;
}

void DC::WithPainter(const std::function<void(QPainter&)>& paint)
{
    Scope p(*this);
    if (p)
        paint(*p);
}

}  // namespace draw

// The display list's painter: one page of a recording painted on any paint device.
#include "platform/draw/dc.h"
#include "platform/draw/recording.h"
#include "platform/draw/recording_part.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPolygon>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace draw {

namespace {

// Fonts of the recording as Qt draws them, made once per page painted, and the pen the
// texts left on the painter.
class FontsOfPage {
public:
    explicit FontsOfPage(const Recording& rec) : m_rec(rec) {}
    struct Made {
        QFont font;
        int ascent;
    };
    const Made& Of(const Primitive& p)
    {
        auto it = m_made.find(p.font);
        if (it == m_made.end()) {
            const QFont q = ToQFont(m_rec.FontOf(p), m_rec.FontDpi(p));
            it = m_made.emplace(p.font, Made{q, QFontMetrics(q).ascent()}).first;
        }
        return it->second;
    }

    // The colour the painter's pen has from the last text, while nothing else set one.
    bool PenIs(ColorRef c) const { return m_penKnown && m_pen == c; }
    void PenSet(ColorRef c)
    {
        m_pen = c;
        m_penKnown = true;
    }
    void PenUnknown() { m_penKnown = false; }

private:
    const Recording& m_rec;
    std::unordered_map<int, Made> m_made;
    ColorRef m_pen = 0;
    bool m_penKnown = false;
};

Pen PenOf(const Primitive& p)
{
    return Pen{p.penStyle, p.penWidth, p.color, p.penAlpha, (p.flags & kPrimGeometricPen) != 0};
}

Brush BrushOf(const Primitive& p)
{
    if (!p.filled)
        return NullBrush();
    return Brush{p.brushStyle, p.fill, p.hatch, p.fillAlpha};
}

// The angle of a radial through (x, y) of the box, in sixteenths of a degree as Qt counts.
int RadialAngle(const QRect& r, const QPoint& at)
{
    const QPointF c = QRectF(r).center();
    return int(std::lround(std::atan2(-(at.y() - c.y()) * r.width(), (at.x() - c.x()) * r.height()) * 180.0 /
                           M_PI * 16));
}

void PaintText(QPainter& painter, const Recording& rec, const Primitive& p, FontsOfPage& fonts)
{
    const FontsOfPage::Made& f = fonts.Of(p);
    // Only a turned text changes more than the pen, which every primitive drawing with one
    // sets itself: saving and restoring the painter around each text of a page is most of
    // what a text costs beside its glyphs.
    const bool rotated = (p.flags & kPrimRotated) != 0;
    if (rotated)
        painter.save();
    QRect cell = p.rect;
    if (rotated) {
        const QVector<QPoint> ref = rec.Points(p);
        if (!ref.isEmpty()) {
            painter.translate(ref[0]);
            painter.rotate(-rec.FontOf(p).escapement / 10.0);
            cell.translate(-ref[0]);
        }
    }
    if (p.filled)
        painter.fillRect(cell, ToQColor(p.fill));
    // Texts one after another mostly share their colour, and a pen set costs as much as a
    // short text's glyphs.
    if (rotated || !fonts.PenIs(p.color)) {
        painter.setPen(ToQColor(p.color));
        if (rotated)
            fonts.PenUnknown();
        else
            fonts.PenSet(p.color);
    }
    const double baseline = cell.top() + f.ascent;
    // Shaped when it was measured: drawn from its layout, which gives drawText's pixels on a
    // raster painter and drawText's glyphs in a PDF file or a print job (the texts kept are
    // left to right, which is what a painter's automatic direction makes of them); shaping is
    // most of what a text costs.
    const QTextLayout* shaped = rec.Shaped(p);
    const QPaintEngine* engine = painter.paintEngine();
    if (shaped && !rotated && engine &&
        (engine->type() == QPaintEngine::Raster || engine->type() == QPaintEngine::Pdf) &&
        painter.layoutDirection() != Qt::RightToLeft && shaped->lineCount() == 1) {
        shaped->draw(&painter, QPointF(cell.left(), baseline - shaped->lineAt(0).ascent()));
    } else {
        painter.setFont(f.font);
        painter.drawText(QPointF(cell.left(), baseline), rec.Text(p));
    }
    if (rotated)
        painter.restore();
}

void PaintTiles(QPainter& painter, const QImage& picture, const QRect& at, QSize tile)
{
    if (picture.isNull() || at.isEmpty() || tile.isEmpty())
        return;
    QBrush tiles(picture);
    tiles.setTransform(QTransform::fromScale(double(tile.width()) / picture.width(),
                                             double(tile.height()) / picture.height()) *
                       QTransform::fromTranslate(at.x(), at.y()));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(at, tiles);
    painter.restore();
}

void PaintPicture(QPainter& painter, const Recording& rec, const Primitive& p)
{
    const PictureUse& use = rec.Picture(p);
    if (use.image.isNull() || p.rect.isEmpty())
        return;
    if (!use.tile.isEmpty()) {
        PaintTiles(painter, use.image, p.rect, use.tile);
        return;
    }
    const QRect have = use.source & use.image.rect();
    if (have.isEmpty())
        return;
    // The part of the target the existing part of the source covers.
    const QRectF want(use.source);
    const QRectF target(p.rect.x() + (have.x() - want.x()) * p.rect.width() / want.width(),
                        p.rect.y() + (have.y() - want.y()) * p.rect.height() / want.height(),
                        have.width() * p.rect.width() / want.width(),
                        have.height() * p.rect.height() / want.height());
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, (p.flags & kPrimSmooth) != 0);
    if (p.flags & (kPrimFlipX | kPrimFlipY)) {
        const QImage part =
            use.image.copy(have).mirrored((p.flags & kPrimFlipX) != 0, (p.flags & kPrimFlipY) != 0);
        painter.drawImage(target, part, QRectF(part.rect()));
    } else {
        painter.drawImage(target, use.image, QRectF(have));
    }
    painter.restore();
}

void PaintShape(QPainter& painter, const Recording& rec, const Primitive& p)
{
    painter.setPen(ToQPen(PenOf(p)));
    painter.setBrush(ToQBrush(BrushOf(p)));
    const QRect r = p.rect;
    const QRect inner = r.adjusted(0, 0, -1, -1);
    switch (p.kind) {
    case Prim::Line:
        if (p.penStyle != PS_NULL && r.topLeft() != r.bottomRight())
            painter.drawLine(r.topLeft(), r.bottomRight());
        break;
    case Prim::Polyline:
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygon(rec.Points(p)));
        break;
    case Prim::Polygon:
        painter.drawPolygon(QPolygon(rec.Points(p)), Qt::OddEvenFill);
        break;
    case Prim::Rectangle:
        if (r.isEmpty())
            break;
        if (p.filled)
            painter.fillRect(r, painter.brush());
        painter.setBrush(Qt::NoBrush);
        if (p.penStyle != PS_NULL)
            painter.drawRect(inner);
        break;
    case Prim::RoundRect: {
        const QVector<QPoint> corner = rec.Points(p);
        const QPoint e = corner.isEmpty() ? QPoint() : corner[0];
        if (!r.isEmpty())
            painter.drawRoundedRect(inner, e.x() / 2.0, e.y() / 2.0);
        break;
    }
    case Prim::Ellipse:
        if (!r.isEmpty())
            painter.drawEllipse(inner);
        break;
    case Prim::Arc:
    case Prim::Pie: {
        const QVector<QPoint> ends = rec.Points(p);
        if (r.isEmpty() || ends.size() < 2)
            break;
        const int start = RadialAngle(r, ends[0]);
        int span = RadialAngle(r, ends[1]) - start;
        while (span <= 0)
            span += 360 * 16;
        if (p.kind == Prim::Pie) {
            painter.drawPie(inner, start, span);
        } else {
            painter.setBrush(Qt::NoBrush);
            painter.drawArc(inner, start, span);
        }
        break;
    }
    default:
        break;
    }
}

void PaintOne(QPainter& painter, const Recording& rec, const Primitive& p, FontsOfPage& fonts)
{
    switch (p.kind) {
    case Prim::Text:
        PaintText(painter, rec, p, fonts);
        break;
    case Prim::Picture:
        PaintPicture(painter, rec, p);
        break;
    case Prim::FillRect:
    case Prim::PatBlt:
        if (p.filled)
            painter.fillRect(p.rect, ToQBrush(BrushOf(p)));
        break;
    case Prim::FrameRect:
        if (p.filled && !p.rect.isEmpty()) {
            const QRect r = p.rect;
            const QBrush b = ToQBrush(BrushOf(p));
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), b);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), b);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), b);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), b);
        }
        break;
    case Prim::FillRegion:
    case Prim::FrameRegion:
    case Prim::FillPath:
        if (p.filled)
            PaintPathFill(painter, rec.Path(p), BrushOf(p), false, 0);
        break;
    case Prim::FramePath:
        if (p.filled && p.penWidth > 0)
            PaintPathFrame(painter, rec.Path(p), BrushOf(p), p.penWidth);
        break;
    case Prim::InvertRegion:
        // Paper cannot be read back; a picture can.
        if (painter.device() && painter.device()->devType() == QInternal::Image) {
            painter.save();
            painter.setCompositionMode(QPainter::RasterOp_NotDestination);
            painter.fillPath(rec.Path(p), Qt::white);
            painter.restore();
        }
        break;
    case Prim::Pixel:
        painter.fillRect(QRect(p.rect.topLeft(), QSize(1, 1)), ToQColor(p.color));
        break;
    case Prim::GradientRect: {
        const QVector<QPoint> line = rec.Points(p);
        if (line.size() == 2)
            painter.fillRect(p.rect, GradientBrush(line[0], line[1], p.color, p.fill));
        break;
    }
    case Prim::TextDocument:
        PaintDocumentPiece(painter, rec.Document(p), p.rect);
        break;
    default:
        // Shapes drawn in the "nothing" raster mode left nothing.
        if (p.rop2 != 11)
            PaintShape(painter, rec, p);
        break;
    }
}

// Where a primitive can leave pixels, in recorded pixels, with room for what reaches past its
// box (a pen's half width, a glyph's overhang, smoothing); null where that is not known.
QRect ReachOf(const Recording& rec, const Primitive& p)
{
    const int pen = std::max<int>(p.penWidth, 1) + 2;
    switch (p.kind) {
    case Prim::Text: {
        if (p.flags & kPrimRotated)
            return {};
        // Italics, accents and bearings stay within a cell's height around the cell.
        const int room = std::max(p.rect.height(), 1) + 2;
        return p.rect.adjusted(-room, -room, room, room);
    }
    case Prim::Line:
        return QRect(p.rect.topLeft(), p.rect.bottomRight()).normalized().adjusted(-pen, -pen, pen, pen);
    case Prim::Polyline:
    case Prim::Polygon: {
        const QVector<QPoint> points = rec.Points(p);
        if (points.isEmpty())
            return QRect(0, 0, 1, 1);
        return QPolygon(points).boundingRect().adjusted(-pen, -pen, pen, pen);
    }
    case Prim::Rectangle:
    case Prim::RoundRect:
    case Prim::Ellipse:
    case Prim::Arc:
    case Prim::Pie:
        return p.rect.normalized().adjusted(-pen, -pen, pen, pen);
    case Prim::Pixel:
        return QRect(p.rect.topLeft(), QSize(1, 1)).adjusted(-1, -1, 1, 1);
    default:
        // Fills, frames, regions, paths, pictures and documents keep within their box.
        return p.rect.normalized().adjusted(-pen, -pen, pen, pen);
    }
}

}  // namespace

void PaintDocumentPiece(QPainter& painter, const DocumentPiece& piece, const QRect& at)
{
    if (!piece.document || at.isEmpty() || piece.height <= 0)
        return;
    painter.save();
    painter.setClipRect(at, Qt::IntersectClip);
    painter.translate(at.x(), at.y() - piece.top);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, piece.top, at.width(), piece.height);
    context.palette.setColor(QPalette::Text, Qt::black);
    piece.document->documentLayout()->draw(&painter, context);
    painter.restore();
}

namespace {
// The clip the context draws within, as the recording keeps it.
std::int32_t ClipOf(const DC& dc, Recording& rec)
{
    Region clip;
    return rec.AddClip(dc.GetClipRgn(clip) ? &clip.Q() : nullptr);
}
}  // namespace

void DrawDocumentPiece(DC& dc, const DocumentPiece& piece, const QRect& at)
{
    if (Recording* rec = dc.GetRecording()) {
        Primitive p;
        p.kind = Prim::TextDocument;
        p.rect = at;
        p.data = rec->AddDocument(piece);
        p.clip = ClipOf(dc, *rec);
        rec->Add(p);
    }
    dc.WithPainter([&](QPainter& painter) { PaintDocumentPiece(painter, piece, at); });
}

void DrawTiledPicture(DC& dc, const QImage& picture, const QRect& at, QSize tile)
{
    if (picture.isNull() || at.isEmpty() || tile.isEmpty())
        return;
    if (Recording* rec = dc.GetRecording()) {
        Primitive p;
        p.kind = Prim::Picture;
        p.rect = at;
        p.flags = kPrimSmooth;
        p.rop2 = 13;
        p.data = rec->AddPicture(picture, picture.rect(), SRCCOPY, tile);
        p.clip = ClipOf(dc, *rec);
        rec->Add(p);
    }
    dc.WithPainter([&](QPainter& painter) { PaintTiles(painter, picture, at, tile); });
}

namespace {
// The page, or with `culled` only what can reach `within`.
void PaintPage(QPainter& painter, const Recording& rec, int page, double scale, bool culled,
               const QRect& within)
{
    const auto [first, last] = rec.PageRange(page);
    if (first >= last)
        return;
    // What cannot reach `within` is left out: shaping and drawing it is the cost.
    const QRectF wanted = QRectF(within).adjusted(-2, -2, 2, 2);
    FontsOfPage fonts(rec);
    painter.save();
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A clip of the recording holds within whatever clip the painter came with.
    int clip = -1;
    bool clipped = false;
    const auto& items = rec.Items();
    for (std::size_t i = first; i < last; ++i) {
        const Primitive& p = items[i];
        if (culled) {
            const QRect reach = ReachOf(rec, p);
            const QRectF scaled(reach.x() * scale, reach.y() * scale, reach.width() * scale,
                                reach.height() * scale);
            if (!reach.isNull() && !wanted.intersects(scaled))
                continue;
        }
        if (p.kind != Prim::Text)
            fonts.PenUnknown();
        if (p.clip != clip) {
            clip = p.clip;
            fonts.PenUnknown();
            if (clipped)
                painter.restore();
            clipped = false;
            if (const QRegion* r = rec.Clip(p)) {
                painter.save();
                painter.setClipRegion(*r, Qt::IntersectClip);
                clipped = true;
            }
        }
        PaintOne(painter, rec, p, fonts);
    }
    if (clipped)
        painter.restore();
    painter.restore();
}
}  // namespace

void PaintRecording(QPainter& painter, const Recording& rec, int page, double scale)
{
    PaintPage(painter, rec, page, scale, false, QRect());
}

void PaintRecordingPart(QPainter& painter, const Recording& rec, int page, double scale, const QRect& within)
{
    PaintPage(painter, rec, page, scale, true, within);
}

}  // namespace draw

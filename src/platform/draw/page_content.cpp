#include "platform/draw/page_content.h"

#include "platform/draw/recording.h"

#include <QStringView>

#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace draw {

namespace {

// Appends values as their bytes: a page's content compared with one memcmp. Only types
// without padding: padding bytes hold no value and would make equal contents differ.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}
    template <typename T>
    void Put(const T& v)
    {
        static_assert(std::has_unique_object_representations_v<T> || std::is_floating_point_v<T>,
                      "a type with padding");
        Append(&v, sizeof v);
    }
    void Put(const QPoint& p)
    {
        Put(p.x());
        Put(p.y());
    }
    void Put(const QRect& r)
    {
        Put(r.topLeft());
        Put(r.bottomRight());
    }
    void Put(const QSize& s)
    {
        Put(s.width());
        Put(s.height());
    }
    void Put(QStringView s)
    {
        Put(qint64(s.size()));
        Append(s.utf16(), std::size_t(s.size()) * sizeof(char16_t));
    }

private:
    void Append(const void* data, std::size_t n)
    {
        const qsizetype at = m_out.size();
        m_out.resize(at + qsizetype(n));
        std::memcpy(m_out.data() + at, data, n);
    }
    QByteArray& m_out;
};

// A primitive's own values, numbers into the recording's tables left out.
struct Fixed {
    std::int32_t left, top, right, bottom;
    std::uint32_t color, fill;
    std::int32_t rop;         // a pattern fill's raster operation
    std::int32_t font, clip;  // in the order of first use on the page; -1 none
    std::int16_t penWidth;
    std::uint8_t kind, penStyle, brushStyle, hatch, rop2, filled, flags, penAlpha, fillAlpha, hasText;
};
static_assert(std::has_unique_object_representations_v<Fixed>, "Fixed holds padding");

// Table entries numbered in the order the page first uses them: a value written once, and
// two recordings that hold the same values under other numbers compare equal.
class FirstUse {
public:
    // The entry's number on the page, and whether this is its first use.
    std::pair<std::int32_t, bool> Of(std::int32_t index)
    {
        if (index < 0)
            return {-1, false};
        const auto [it, added] = m_numbers.emplace(index, std::int32_t(m_numbers.size()));
        return {it->second, added};
    }

private:
    std::unordered_map<std::int32_t, std::int32_t> m_numbers;
};

}  // namespace

PageContent::PageContent(const Recording& rec, int page)
{
    const auto [first, last] = rec.PageRange(page);
    m_bytes.reserve(qsizetype(last - first) * 72);
    ByteWriter w(m_bytes);
    w.Put(rec.PageSize());
    w.Put(rec.Dpi());
    w.Put(quint64(last - first));
    FirstUse fonts, clips;
    const auto& items = rec.Items();
    for (std::size_t i = first; i < last; ++i) {
        const Primitive& p = items[i];
        const auto [font, newFont] = fonts.Of(p.font);
        const auto [clip, newClip] = clips.Of(p.clip);
        Fixed f{p.rect.left(),
                p.rect.top(),
                p.rect.right(),
                p.rect.bottom(),
                p.color,
                p.fill,
                p.kind == Prim::PatBlt ? p.data : 0,
                font,
                clip,
                p.penWidth,
                std::uint8_t(p.kind),
                p.penStyle,
                p.brushStyle,
                p.hatch,
                p.rop2,
                std::uint8_t(p.filled),
                p.flags,
                p.penAlpha,
                p.fillAlpha,
                std::uint8_t(p.text >= 0)};
        w.Put(f);
        // Whether the text was kept shaped is left out: on a picture it paints drawText's
        // pixels either way, and a page lets its shaping go when the next one is painted.
        if (p.text >= 0)
            w.Put(rec.TextView(p));
        if (newFont) {
            const Font& ft = rec.FontOf(p);
            w.Put(QStringView(ft.name));
            w.Put(ft.size);
            w.Put(ft.weight);
            w.Put(std::uint8_t(ft.italic));
            w.Put(std::uint8_t(ft.underline));
            w.Put(std::uint8_t(ft.strikethrough));
            w.Put(ft.escapement);
            w.Put(ft.charset);
            w.Put(rec.FontDpi(p));
        }
        if (newClip) {
            const QRegion* region = rec.Clip(p);
            w.Put(qint64(region->rectCount()));
            for (const QRect& r : *region)
                w.Put(r);
        }
        // A line's and a pixel's points are their rect.
        if (p.kind != Prim::Line && p.kind != Prim::Pixel) {
            const QVector<QPoint> points = rec.Points(p);
            w.Put(qint64(points.size()));
            for (const QPoint& pt : points)
                w.Put(pt);
        }
        const QPainterPath& path = rec.Path(p);
        if (path.elementCount() > 0) {
            w.Put(int(path.fillRule()));
            w.Put(qint64(path.elementCount()));
            for (int e = 0; e < path.elementCount(); ++e) {
                const QPainterPath::Element& el = path.elementAt(e);
                w.Put(int(el.type));
                w.Put(el.x);
                w.Put(el.y);
            }
        } else {
            w.Put(qint64(-1));
        }
        if (p.kind == Prim::Picture) {
            const PictureUse& use = rec.Picture(p);
            w.Put(use.source);
            w.Put(use.rop);
            w.Put(use.tile);
            m_pictures.push_back(use.image);
        }
        if (p.kind == Prim::TextDocument) {
            const DocumentPiece& piece = rec.Document(p);
            w.Put(piece.top);
            w.Put(piece.height);
            w.Put(piece.first);
            w.Put(piece.last);
            m_documents.push_back(piece.document);
        }
    }
}

bool PageContent::operator==(const PageContent& other) const
{
    // A document is laid out once and never changed: the same one paints the same.
    return m_bytes == other.m_bytes && m_documents == other.m_documents && m_pictures == other.m_pictures;
}

}  // namespace draw

#include "platform/draw/page_content.h"

#include "platform/draw/recording.h"

#include <QStringView>

#include <type_traits>

namespace draw {

namespace {

// Appends values as their bytes: a page's content compared with one memcmp.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}
    template <typename T>
    void Put(const T& v)
    {
        static_assert(std::is_arithmetic_v<T>, "fields one by one: padding has no value");
        m_out.append(reinterpret_cast<const char*>(&v), sizeof v);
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
        m_out.append(reinterpret_cast<const char*>(s.utf16()), s.size() * qsizetype(sizeof(char16_t)));
    }

private:
    QByteArray& m_out;
};

}  // namespace

PageContent::PageContent(const Recording& rec, int page)
{
    const auto [first, last] = rec.PageRange(page);
    m_bytes.reserve(qsizetype(last - first) * 96);
    ByteWriter w(m_bytes);
    w.Put(rec.PageSize());
    w.Put(rec.Dpi());
    w.Put(quint64(last - first));
    const auto& items = rec.Items();
    for (std::size_t i = first; i < last; ++i) {
        const Primitive& p = items[i];
        w.Put(std::uint8_t(p.kind));
        w.Put(p.penStyle);
        w.Put(p.brushStyle);
        w.Put(p.hatch);
        w.Put(p.rop2);
        w.Put(p.filled);
        w.Put(p.flags);
        w.Put(p.penAlpha);
        w.Put(p.penWidth);
        w.Put(p.fillAlpha);
        w.Put(p.rect);
        w.Put(p.color);
        w.Put(p.fill);
        // The numbers into the recording's tables differ between recordings: what they name
        // is written instead. A pattern fill keeps its raster operation in `data`.
        if (p.kind == Prim::PatBlt)
            w.Put(p.data);
        w.Put(p.text >= 0);
        // Whether the text was kept shaped is left out: on a picture it paints drawText's
        // pixels either way, and a page lets its shaping go when the next one is painted.
        if (p.text >= 0)
            w.Put(QStringView(rec.Text(p)));
        w.Put(p.font >= 0);
        if (p.font >= 0) {
            const Font& f = rec.FontOf(p);
            w.Put(QStringView(f.name));
            w.Put(f.size);
            w.Put(f.weight);
            w.Put(f.italic);
            w.Put(f.underline);
            w.Put(f.strikethrough);
            w.Put(f.escapement);
            w.Put(f.charset);
            w.Put(rec.FontDpi(p));
        }
        const QVector<QPoint> points = rec.Points(p);
        w.Put(qint64(points.size()));
        for (const QPoint& pt : points)
            w.Put(pt);
        const QPainterPath& path = rec.Path(p);
        w.Put(int(path.fillRule()));
        w.Put(qint64(path.elementCount()));
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element& el = path.elementAt(e);
            w.Put(int(el.type));
            w.Put(el.x);
            w.Put(el.y);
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
        const QRegion* clip = rec.Clip(p);
        w.Put(clip ? qint64(clip->rectCount()) : qint64(-1));
        if (clip)
            for (const QRect& r : *clip)
                w.Put(r);
    }
}

bool PageContent::operator==(const PageContent& other) const
{
    // A document is laid out once and never changed: the same one paints the same.
    return m_bytes == other.m_bytes && m_documents == other.m_documents && m_pictures == other.m_pictures;
}

}  // namespace draw

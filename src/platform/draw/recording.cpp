#include "platform/draw/recording.h"

#include <QTextStream>

#include <utility>

namespace draw {

const char* PrimName(Prim kind)
{
    static const char* const kNames[] = {"text",       "line",        "polyline",     "polygon",  "rectangle",
                                         "roundrect",  "ellipse",     "arc",          "fillrect", "framerect",
                                         "fillregion", "frameregion", "invertregion", "picture",  "patblt",
                                         "pixel",      "pie"};
    const auto i = std::size_t(kind);
    return i < std::size(kNames) ? kNames[i] : "?";
}

void Recording::Add(Primitive p)
{
    p.page = m_page;
    m_items.push_back(std::move(p));
}

std::vector<const Primitive*> Recording::OfKind(Prim kind) const
{
    std::vector<const Primitive*> out;
    for (const Primitive& p : m_items)
        if (p.kind == kind)
            out.push_back(&p);
    return out;
}

QStringList Recording::Texts() const
{
    QStringList out;
    for (const Primitive& p : m_items)
        if (p.kind == Prim::Text)
            out << p.text;
    return out;
}

const Primitive* Recording::FindText(const QString& text) const
{
    for (const Primitive& p : m_items)
        if (p.kind == Prim::Text && p.text == text)
            return &p;
    return nullptr;
}

void Recording::Clear()
{
    m_items.clear();
    m_page = 0;
}

namespace {
QString Hex(ColorRef c)
{
    return QStringLiteral("%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}
QString Box(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

QString Recording::Dump() const
{
    QString out;
    QTextStream s(&out);
    for (const Primitive& p : m_items) {
        s << "p" << p.page << ' ' << PrimName(p.kind);
        switch (p.kind) {
        case Prim::Text:
            s << ' ' << Box(p.rect) << " \"" << p.text << "\" " << p.font.name << ' ' << p.font.size
              << (p.font.Bold() ? " bold" : "") << (p.font.italic ? " italic" : "")
              << (p.font.underline ? " underline" : "") << (p.font.strikethrough ? " strike" : "");
            if (p.font.escapement)
                s << " rot" << p.font.escapement;
            s << " color=" << Hex(p.color);
            if (p.filled)
                s << " bk=" << Hex(p.fill);
            break;
        case Prim::Line:
        case Prim::Polyline:
        case Prim::Polygon:
        case Prim::Pixel:
            for (const QPoint& pt : p.points)
                s << ' ' << pt.x() << ',' << pt.y();
            s << " color=" << Hex(p.color);
            if (p.kind != Prim::Pixel)
                s << " width=" << p.penWidth << " style=" << p.penStyle;
            if (p.kind == Prim::Polygon && p.filled)
                s << " fill=" << Hex(p.fill);
            break;
        case Prim::Picture:
            s << ' ' << Box(p.rect) << " from " << Box(p.source) << " of " << p.pictureSize.width() << 'x'
              << p.pictureSize.height() << " rop=" << Qt::hex << p.rop << Qt::dec;
            break;
        default:
            s << ' ' << Box(p.rect);
            if (p.kind == Prim::Rectangle || p.kind == Prim::RoundRect || p.kind == Prim::Ellipse ||
                p.kind == Prim::Arc || p.kind == Prim::Pie)
                s << " color=" << Hex(p.color) << " width=" << p.penWidth << " style=" << p.penStyle;
            if (p.filled)
                s << " fill=" << Hex(p.fill);
            if (p.kind == Prim::FrameRegion)
                s << " frame=" << p.penWidth;
            if (p.kind == Prim::PatBlt)
                s << " rop=" << Qt::hex << p.rop << Qt::dec;
            break;
        }
        s << '\n';
    }
    return out;
}

}  // namespace draw

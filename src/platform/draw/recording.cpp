/*
 * Stores drawing as a flat list of primitives plus side tables for what they refer to. The Add
 * calls for fonts, texts, points and the like return a table number, which the caller puts into a
 * Primitive before handing it to Add. The lookups go the other way: they check the number, several
 * also the kind, and answer an empty value, a default or null when nothing fits. Pages are index
 * ranges over the one list, cut by NextPage. Shaped layouts run alongside the texts by the same
 * numbers and can be passed on to another recording for reuse.
 */
#include "platform/draw/recording.h"

#include <QTextLayout>
#include <QTextStream>

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

namespace draw {

static_assert(sizeof(Primitive) <= 56, "a primitive grew: pages cost more than they should");

// The names stand in the order of the Prim enumerators, so a new kind needs its name at the same
// position; a kind past the end gives "?".
const char* PrimName(Prim kind)
{
    static const char* const kNames[] = {
        "text",   "line",     "polyline",  "polygon",    "rectangle",   "roundrect",    "ellipse",
        "arc",    "fillrect", "framerect", "fillregion", "frameregion", "invertregion", "picture",
        "patblt", "pixel",    "pie",       "fillpath",   "framepath",   "gradientrect", "textdocument"};
    const auto i = std::size_t(kind);
    return i < std::size(kNames) ? kNames[i] : "?";
}

Recording::Recording()
{
    // Page 0 starts at item 0 before anything is drawn, which keeps m_pageStarts one entry longer
    // than m_page.
    m_pageStarts.push_back(0);
}

Recording::~Recording() = default;

// The page is stamped here, over whatever the caller left in the field.
void Recording::Add(Primitive p)
{
    p.page = m_page;
    m_items.push_back(std::move(p));
}

std::int16_t Recording::AddFont(const Font& font, double dpi)
{
    // Few fonts a page, asked again and again: the last one first.
    for (std::size_t i = m_fonts.size(); i-- > 0;)
        if (m_fonts[i].dpi == dpi && m_fonts[i].font == font)
            return std::int16_t(i);
    // Primitives hold the font number in 16 bits, so the table stops at 32767 entries; a further
    // new font is answered with the last number, 32766.
    if (m_fonts.size() >= std::size_t(std::numeric_limits<std::int16_t>::max()))
        return std::int16_t(m_fonts.size() - 1);
    m_fonts.push_back(FontEntry{font, dpi});
    return std::int16_t(m_fonts.size() - 1);
}

std::int32_t Recording::AddText(const QString& text)
{
    // The start must be taken before the characters are appended. "Ab" and then "cde" give the
    // entries (0, 2) and (2, 3) over "Abcde".
    m_texts.emplace_back(std::int32_t(m_chars.size()), std::int32_t(text.size()));
    m_chars += text;
    return std::int32_t(m_texts.size() - 1);
}

void Recording::AddShaped(std::int32_t text, std::shared_ptr<const QTextLayout> layout)
{
    if (text < 0 || std::size_t(text) >= m_texts.size() || !layout)
        return;
    // Slots follow text numbers, and texts without a layout keep null ones: a first layout for
    // text 4 makes five slots, 0 to 3 null.
    if (m_shaped.size() <= std::size_t(text))
        m_shaped.resize(std::size_t(text) + 1);
    m_shaped[std::size_t(text)] = std::move(layout);
}

// m_shaped may be shorter than m_texts, hence the check against its own size. The pointer is
// borrowed: DropShaped, ReleaseShaped and Clear give up the hold behind it.
const QTextLayout* Recording::Shaped(const Primitive& p) const
{
    if (p.kind != Prim::Text || p.text < 0 || std::size_t(p.text) >= m_shaped.size())
        return nullptr;
    return m_shaped[std::size_t(p.text)].get();
}

void Recording::DropShaped()
{
    m_shaped.clear();
    m_shaped.shrink_to_fit();
}

namespace {

void AppendLayouts(std::vector<std::shared_ptr<QTextLayout>>& to,
                   std::vector<std::shared_ptr<QTextLayout>>&& from)
{
    if (to.empty())
        to = std::move(from);
    else
        to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    // The moved-from vector may still hold emptied pointers, so it is cleared for its next use.
    from.clear();
}

}  // namespace

// Hands over the unused spares first, then each layout held by this recording alone. The const may
// be cast away for those because no other holder could see the layout change when it is reused.
void Recording::ReleaseShaped(std::vector<std::shared_ptr<QTextLayout>>& into)
{
    AppendLayouts(into, std::move(m_spareLayouts));
    into.reserve(into.size() + m_shaped.size());
    for (std::shared_ptr<const QTextLayout>& layout : m_shaped) {
        // The same text drawn twice holds one layout twice: it is given once, by its last hold.
        if (layout && layout.use_count() == 1)
            into.push_back(std::const_pointer_cast<QTextLayout>(std::move(layout)));
        // Resetting at once lets the count fall for a later slot: a layout held by texts 3 and 7
        // has count 2 at 3 and is skipped, then count 1 at 7 and is given.
        layout.reset();
    }
    DropShaped();
}

void Recording::GiveSpareLayouts(std::vector<std::shared_ptr<QTextLayout>> layouts)
{
    AppendLayouts(m_spareLayouts, std::move(layouts));
}

// Spares leave from the back, and ownership goes with them.
std::shared_ptr<QTextLayout> Recording::TakeSpareLayout()
{
    if (m_spareLayouts.empty())
        return nullptr;
    std::shared_ptr<QTextLayout> layout = std::move(m_spareLayouts.back());
    m_spareLayouts.pop_back();
    return layout;
}

// Points, paths, pictures and documents each number from 0 and share the primitive's data field,
// so a number means something only together with the kind.
std::int32_t Recording::AddPoints(const QVector<QPoint>& points)
{
    m_points.push_back(points);
    return std::int32_t(m_points.size() - 1);
}

std::int32_t Recording::AddPath(const QPainterPath& path)
{
    m_paths.push_back(path);
    return std::int32_t(m_paths.size() - 1);
}

std::int32_t Recording::AddPicture(const QImage& image, const QRect& source, unsigned int rop, QSize tile)
{
    m_pictures.push_back(PictureUse{image, source, rop, tile});
    return std::int32_t(m_pictures.size() - 1);
}

std::int32_t Recording::AddDocument(const DocumentPiece& piece)
{
    m_documents.push_back(piece);
    return std::int32_t(m_documents.size() - 1);
}

const DocumentPiece& Recording::Document(const Primitive& p) const
{
    static const DocumentPiece kNone;
    if (p.kind != Prim::TextDocument || p.data < 0 || std::size_t(p.data) >= m_documents.size())
        return kNone;
    return m_documents[std::size_t(p.data)];
}

// Compares with the last region alone, which keeps the call cheap for runs under one clip: regions
// A, A, B, A give 0, 0, 1, 2.
std::int32_t Recording::AddClip(const QRegion* region)
{
    if (!region)
        return -1;
    if (!m_clips.empty() && m_clips.back() == *region)
        return std::int32_t(m_clips.size() - 1);
    m_clips.push_back(*region);
    return std::int32_t(m_clips.size() - 1);
}

// The pointers lead into m_items, so a later Add or Clear can leave them dangling; the same holds
// for FindText.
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
            out << Text(p);
    return out;
}

const Primitive* Recording::FindText(const QString& text) const
{
    for (const Primitive& p : m_items)
        if (p.kind == Prim::Text && Text(p) == text)
            return &p;
    return nullptr;
}

QString Recording::Text(const Primitive& p) const
{
    return TextView(p).toString();
}

QStringView Recording::TextView(const Primitive& p) const
{
    if (p.text < 0 || std::size_t(p.text) >= m_texts.size())
        return {};
    const auto [at, length] = m_texts[std::size_t(p.text)];
    return QStringView(m_chars).mid(at, length);
}

const Font& Recording::FontOf(const Primitive& p) const
{
    static const Font kNone;
    if (p.font < 0 || std::size_t(p.font) >= m_fonts.size())
        return kNone;
    return m_fonts[std::size_t(p.font)].font;
}

// Without a valid font number the answer is the page's resolution, not that of some font.
double Recording::FontDpi(const Primitive& p) const
{
    if (p.font < 0 || std::size_t(p.font) >= m_fonts.size())
        return m_dpi;
    return m_fonts[std::size_t(p.font)].dpi;
}

// Lines and pixels are answered before data is looked at, since their points are in the rect.
// QRect's corners are inclusive: built from (10,20) and (50,20) it is 41 wide, and bottomRight
// gives (50,20) back.
QVector<QPoint> Recording::Points(const Primitive& p) const
{
    if (p.kind == Prim::Line)
        return {p.rect.topLeft(), p.rect.bottomRight()};
    if (p.kind == Prim::Pixel)
        return {p.rect.topLeft()};
    if (p.data < 0 || std::size_t(p.data) >= m_points.size())
        return {};
    // The range check alone is not enough: a path number, or the raster operation a PatBlt keeps
    // in data, could also fall inside m_points.
    switch (p.kind) {
    case Prim::Text:
        // A turned text's reference point.
        return (p.flags & kPrimRotated) ? m_points[std::size_t(p.data)] : QVector<QPoint>();
    case Prim::Polyline:
    case Prim::Polygon:
    case Prim::RoundRect:
    case Prim::Arc:
    case Prim::Pie:
    case Prim::GradientRect:
        return m_points[std::size_t(p.data)];
    default:
        return {};
    }
}

const QPainterPath& Recording::Path(const Primitive& p) const
{
    static const QPainterPath kNone;
    if (p.data < 0 || std::size_t(p.data) >= m_paths.size())
        return kNone;
    switch (p.kind) {
    case Prim::FillRegion:
    case Prim::FrameRegion:
    case Prim::InvertRegion:
    case Prim::FillPath:
    case Prim::FramePath:
        return m_paths[std::size_t(p.data)];
    default:
        return kNone;
    }
}

const PictureUse& Recording::Picture(const Primitive& p) const
{
    static const PictureUse kNone;
    if (p.kind != Prim::Picture || p.data < 0 || std::size_t(p.data) >= m_pictures.size())
        return kNone;
    return m_pictures[std::size_t(p.data)];
}

// Null means unclipped, which differs from an empty region, where nothing shows.
const QRegion* Recording::Clip(const Primitive& p) const
{
    if (p.clip < 0 || std::size_t(p.clip) >= m_clips.size())
        return nullptr;
    return &m_clips[std::size_t(p.clip)];
}

// Page size, resolution and the KeepShaping switch survive. Spare layouts go too, so call
// ReleaseShaped first to reuse them.
void Recording::Clear()
{
    m_items.clear();
    m_fonts.clear();
    m_chars.clear();
    m_texts.clear();
    m_points.clear();
    m_paths.clear();
    m_pictures.clear();
    m_documents.clear();
    m_clips.clear();
    m_shaped.clear();
    m_spareLayouts.clear();
    m_pageStarts.assign(1, 0);
    m_page = 0;
}

void Recording::NextPage()
{
    ++m_page;
    m_pageStarts.push_back(m_items.size());
}

// With three primitives, NextPage and two more, m_pageStarts is {0, 3}: page 0 is [0, 3) and page
// 1, the last, runs to the end of the list as [3, 5). A page with nothing on it, or an unknown
// one, gives an empty range.
std::pair<std::size_t, std::size_t> Recording::PageRange(int page) const
{
    if (page < 0 || std::size_t(page) >= m_pageStarts.size())
        return {0, 0};
    const std::size_t first = m_pageStarts[std::size_t(page)];
    const std::size_t last =
        std::size_t(page) + 1 < m_pageStarts.size() ? m_pageStarts[std::size_t(page) + 1] : m_items.size();
    return {first, last};
}

// Primitives already recorded are not rescaled, and fonts keep the resolution they were added
// with.
void Recording::SetPageGeometry(QSize pixels, double dpi)
{
    m_pageSize = pixels;
    m_dpi = dpi > 0 ? dpi : 96.0;
}

// Counts elements in use, not vector capacity. Font names and the shared text documents are left
// out as well.
std::size_t Recording::ByteSize() const
{
    std::size_t n = sizeof(*this) + m_items.size() * sizeof(Primitive) + m_fonts.size() * sizeof(FontEntry) +
                    std::size_t(m_chars.size()) * sizeof(QChar) + m_texts.size() * sizeof(m_texts[0]) +
                    m_pageStarts.size() * sizeof(std::size_t);
    for (const auto& pts : m_points)
        n += sizeof(pts) + std::size_t(pts.size()) * sizeof(QPoint);
    for (const auto& path : m_paths)
        n += sizeof(path) + std::size_t(path.elementCount()) * sizeof(QPainterPath::Element);
    n += m_pictures.size() * sizeof(PictureUse) + m_documents.size() * sizeof(DocumentPiece);
    for (const auto& clip : m_clips)
        n += sizeof(clip) + std::size_t(clip.rectCount()) * sizeof(QRect);
    return n;
}

namespace {
QString Hex(ColorRef c)
{
    // Masked to 24 bits and padded to six digits, so 255 prints as 0000ff.
    return QStringLiteral("%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}
QString Box(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
}  // namespace

// Most optional marks are printed just when they differ from the default, which keeps lines short.
// Equal dumps do not prove equal recordings: brush style, hatch, rop2, mirroring and font
// resolution are not written.
QString Recording::Dump() const
{
    QString out;
    QTextStream s(&out);
    for (const Primitive& p : m_items) {
        s << "p" << p.page << ' ' << PrimName(p.kind);
        switch (p.kind) {
        case Prim::Text: {
            const Font& f = FontOf(p);
            s << ' ' << Box(p.rect) << " \"" << Text(p) << "\" " << f.name << ' ' << f.size
              << (f.Bold() ? " bold" : "") << (f.italic ? " italic" : "") << (f.underline ? " underline" : "")
              << (f.strikethrough ? " strike" : "");
            if (f.escapement)
                s << " rot" << f.escapement;
            s << " color=" << Hex(p.color);
            if (p.filled)
                s << " bk=" << Hex(p.fill);
            break;
        }
        case Prim::Line:
        case Prim::Polyline:
        case Prim::Polygon:
        case Prim::Pixel:
            for (const QPoint& pt : Points(p))
                s << ' ' << pt.x() << ',' << pt.y();
            s << " color=" << Hex(p.color);
            if (p.kind != Prim::Pixel)
                s << " width=" << p.penWidth << " style=" << p.penStyle;
            if (p.kind == Prim::Polygon && p.filled)
                s << " fill=" << Hex(p.fill);
            break;
        case Prim::Picture: {
            const PictureUse& pic = Picture(p);
            s << ' ' << Box(p.rect) << " from " << Box(pic.source) << " of " << pic.image.width() << 'x'
              << pic.image.height() << " rop=" << Qt::hex << pic.rop << Qt::dec;
            if (p.flags & kPrimSmooth)
                s << " smooth";
            if (!pic.tile.isEmpty())
                s << " tile=" << pic.tile.width() << 'x' << pic.tile.height();
            break;
        }
        case Prim::TextDocument: {
            const DocumentPiece& piece = Document(p);
            s << ' ' << Box(p.rect) << " chars " << piece.first << ".." << piece.last;
            break;
        }
        case Prim::GradientRect: {
            s << ' ' << Box(p.rect);
            for (const QPoint& pt : Points(p))
                s << ' ' << pt.x() << ',' << pt.y();
            s << " from=" << Hex(p.color) << " to=" << Hex(p.fill);
            break;
        }
        default:
            s << ' ' << Box(p.rect);
            if (p.kind == Prim::Rectangle || p.kind == Prim::RoundRect || p.kind == Prim::Ellipse ||
                p.kind == Prim::Arc || p.kind == Prim::Pie)
                s << " color=" << Hex(p.color) << " width=" << p.penWidth << " style=" << p.penStyle;
            if (p.filled)
                s << " fill=" << Hex(p.fill);
            if (p.kind == Prim::FrameRegion || p.kind == Prim::FramePath)
                s << " frame=" << p.penWidth;
            // Here data is the raster operation itself, not a table number. The stream keeps its
            // number base, so without the switch back to decimal the alpha and clip figures that
            // follow would come out in hex.
            if (p.kind == Prim::PatBlt)
                s << " rop=" << Qt::hex << p.data << Qt::dec;
            break;
        }
        if (p.penAlpha != 255)
            s << " alpha=" << int(p.penAlpha);
        if (p.fillAlpha != 255)
            s << " fillalpha=" << int(p.fillAlpha);
        if (p.flags & kPrimGeometricPen)
            s << " geometric";
        // Just the bounds are shown, so differently shaped clips with the same bounding box read
        // alike.
        if (const QRegion* clip = Clip(p))
            s << " clip=" << Box(clip->boundingRect());
        s << '\n';
    }
    return out;
}

}  // namespace draw

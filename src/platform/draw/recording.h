#pragma once
// A recording of what was drawn on a device context: a display list of primitives in device
// pixels, each holding what painting it again needs (text with its font, colour and cell;
// shapes with pen and brush; filled and framed outlines as paths; pictures with their source
// and target; the clip). A device context with a recording attached records every call and,
// when it also has a picture or a page, draws it too. A report page is recorded once and
// painted on the screen, on paper and into PDF from the same list, and a test checks a page
// by its primitives without comparing pixels.
//
// Kept compact, so that a page costs kilobytes: fonts, texts, point lists, outlines and
// pictures live in tables of the recording and a primitive holds their numbers. Pictures
// are implicitly shared images: the same picture on every page is held once.
#include "platform/draw/objects.h"

#include <QImage>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class QTextDocument;
class QTextLayout;

namespace draw {

class DC;

enum class Prim : std::uint8_t {
    Text,          // rect = the text cell (rotation not applied), font, color; filled: bk = fill
    Line,          // rect's top left = from, bottom right = to (see Recording::Points)
    Polyline,      // points
    Polygon,       // points; filled when the brush is not null
    Rectangle,     // rect
    RoundRect,     // rect; points: the corner ellipse's width and height
    Ellipse,       // rect
    Arc,           // rect and points: start and end radials
    FillRect,      // rect, fill
    FrameRect,     // rect, fill (the brush that frames)
    FillRegion,    // rect = bounding box of the region, path = the region, fill
    FrameRegion,   // rect = bounding box, path = the band framed, fill, penWidth = frame width
    InvertRegion,  // rect = bounding box, path = the region
    Picture,       // rect = destination; the picture, its source rect and raster operation
    PatBlt,        // rect, fill, rop
    Pixel,         // rect's top left = the pixel; color
    Pie,           // rect and points as Arc; filled with the brush
    FillPath,      // rect = bounding box, path (odd-even fill), fill
    FramePath,     // rect = bounding box, path, fill, penWidth = the band's width inside the outline
    GradientRect,  // rect; points: the line the colours run along; color = start, fill = end colour
    TextDocument,  // rect = where the piece stands; the piece of a laid-out document (Document)
};

// Flags of a primitive.
inline constexpr std::uint8_t kPrimSmooth = 1;  // a picture scaled smoothly
inline constexpr std::uint8_t kPrimFlipX = 2;   // a picture mirrored
inline constexpr std::uint8_t kPrimFlipY = 4;
inline constexpr std::uint8_t kPrimRotated = 8;        // a turned text: points hold the reference point
inline constexpr std::uint8_t kPrimGeometricPen = 16;  // dashes kept at any pen width

// 56 bytes: a page of a thousand primitives stays within 64 KB.
struct Primitive {
    Prim kind = Prim::Text;
    std::uint8_t penStyle = PS_SOLID;
    std::uint8_t brushStyle = BS_SOLID;  // of the fill: solid, null or hatched
    std::uint8_t hatch = 0;
    std::uint8_t rop2 = 13;  // the binary raster mode shapes were drawn in
    bool filled = false;     // a brush that paints (not the null brush)
    std::uint8_t flags = 0;
    std::uint8_t penAlpha = 255;  // of the pen and text colour
    std::int16_t font = -1;       // the recording's font table
    std::int16_t penWidth = 1;    // pixels
    std::uint8_t fillAlpha = 255;
    std::int32_t page = 0;
    QRect rect;
    ColorRef color = 0;      // pen or text colour
    ColorRef fill = 0;       // brush colour
    std::int32_t text = -1;  // the recording's texts
    std::int32_t data = -1;  // points, path or picture, by kind
    std::int32_t clip = -1;  // the recording's clips; -1 none
};

const char* PrimName(Prim kind);

// A picture as a primitive paints it.
struct PictureUse {
    QImage image;
    QRect source;
    unsigned int rop = 0;
    // Not empty: the target is filled with copies of the picture this size, from its top left.
    QSize tile;
};

// A piece of a laid-out document: its lines from `top` to `top` + `height` (pixels of the
// document's own layout), characters first to last. The document is shared by every piece.
struct DocumentPiece {
    std::shared_ptr<const QTextDocument> document;
    double top = 0;
    double height = 0;
    int first = 0;
    int last = 0;
};

class Recording {
public:
    Recording();
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Adds a primitive on the current page. The values it refers to are added first with
    // the calls below.
    void Add(Primitive p);
    std::int16_t AddFont(const Font& font, double dpi);
    std::int32_t AddText(const QString& text);
    std::int32_t AddPoints(const QVector<QPoint>& points);
    std::int32_t AddPath(const QPainterPath& path);
    std::int32_t AddPicture(const QImage& image, const QRect& source, unsigned int rop, QSize tile = QSize());
    std::int32_t AddDocument(const DocumentPiece& piece);
    // The clip region of what is drawn next; null for none. The same region as the last
    // one answers the same number.
    std::int32_t AddClip(const QRegion* region);

    const std::vector<Primitive>& Items() const { return m_items; }
    std::vector<const Primitive*> OfKind(Prim kind) const;
    // The texts in the order they were drawn.
    QStringList Texts() const;
    // The first text primitive holding exactly `text`; null when there is none.
    const Primitive* FindText(const QString& text) const;

    // What a primitive refers to.
    QString Text(const Primitive& p) const;
    // The same text without a copy, valid while the recording is unchanged.
    QStringView TextView(const Primitive& p) const;
    const Font& FontOf(const Primitive& p) const;
    double FontDpi(const Primitive& p) const;
    // Lines and pixels give their points from the rect; shapes without points give none.
    QVector<QPoint> Points(const Primitive& p) const;
    const QPainterPath& Path(const Primitive& p) const;
    const PictureUse& Picture(const Primitive& p) const;
    const DocumentPiece& Document(const Primitive& p) const;
    const QRegion* Clip(const Primitive& p) const;

    void Clear();
    // The page the next primitives belong to (the printer turns it on NewPage).
    int Page() const { return m_page; }
    void NextPage();
    // How many pages hold primitives or were started.
    int PageCount() const { return m_page + 1; }
    // The primitives of one page: [first, last).
    std::pair<std::size_t, std::size_t> PageRange(int page) const;

    // The page's size in pixels and the resolution it was drawn at, for whoever paints it.
    void SetPageGeometry(QSize pixels, double dpi);
    QSize PageSize() const { return m_pageSize; }
    double Dpi() const { return m_dpi; }

    // The memory the list holds, in bytes; pictures' pixels are left out (they are shared
    // with whoever decoded them, once for all pages), and so are the shaped texts below.
    std::size_t ByteSize() const;

    // Texts kept as they were shaped when measured, while the recording is made with this on:
    // a raster painter (a preview) draws them without shaping them a second time, with the
    // pixels drawText gives. Other painters (printing, PDF) paint the texts as ever.
    void KeepShaping(bool on) { m_keepShaping = on; }
    bool KeepsShaping() const { return m_keepShaping; }
    void AddShaped(std::int32_t text, std::shared_ptr<const QTextLayout> layout);
    // The shaped text of a text primitive; null when none was kept.
    const QTextLayout* Shaped(const Primitive& p) const;
    // Lets the shaped texts go (they are a page's worth of layouts).
    void DropShaped();
    // Lets the shaped texts go into `into` as layouts to shape other texts with: those that
    // nothing else holds, with the spares this recording was given and did not use.
    void ReleaseShaped(std::vector<std::shared_ptr<QTextLayout>>& into);
    // Layouts another recording let go, to lay this one's texts out in: a page's few hundred
    // layouts made and freed at once cost the allocator the more, the more memory the process
    // holds (a long report's records).
    void GiveSpareLayouts(std::vector<std::shared_ptr<QTextLayout>> layouts);
    // A spare layout, or null when none is left.
    std::shared_ptr<QTextLayout> TakeSpareLayout();

    // One line per primitive, for golden files and failure messages.
    QString Dump() const;

private:
    struct FontEntry {
        Font font;
        double dpi;
    };
    std::vector<Primitive> m_items;
    std::vector<FontEntry> m_fonts;
    QString m_chars;  // every text, one after another
    std::vector<std::pair<std::int32_t, std::int32_t>> m_texts;
    std::vector<QVector<QPoint>> m_points;
    std::vector<QPainterPath> m_paths;
    std::vector<PictureUse> m_pictures;
    std::vector<DocumentPiece> m_documents;
    std::vector<QRegion> m_clips;
    std::vector<std::size_t> m_pageStarts;  // index of the first primitive of each page
    int m_page = 0;
    QSize m_pageSize;
    double m_dpi = 96.0;
    bool m_keepShaping = false;
    std::vector<std::shared_ptr<const QTextLayout>> m_shaped;  // by text number
    std::vector<std::shared_ptr<QTextLayout>> m_spareLayouts;
};

// Paints one page of the recording on any painter (a picture for the preview, a PDF
// writer, a printer): `scale` device pixels of the painter to one recorded pixel. Text is
// painted in the recorded fonts at the recorded resolution and scaled with the page, so its
// lines break where they broke when the page was measured.
void PaintRecording(QPainter& painter, const Recording& rec, int page, double scale);

// A piece of a document at `at` on the context, as one primitive: recorded, and painted when
// the context draws somewhere. Painted through the document's own layout, so its lines break
// where they broke when it was measured.
void DrawDocumentPiece(DC& dc, const DocumentPiece& piece, const QRect& at);
void PaintDocumentPiece(QPainter& painter, const DocumentPiece& piece, const QRect& at);
// `at` filled with copies of the picture `tile` pixels large, as one primitive.
void DrawTiledPicture(DC& dc, const QImage& picture, const QRect& at, QSize tile);

}  // namespace draw

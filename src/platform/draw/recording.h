#pragma once
// A recording of what was drawn on a device context, kept as primitives in device pixels,
// so that a test can check a page (text at a place in a font, a line, a box, a picture)
// without comparing pixels. A device context with a recording attached records every call
// and, when it also has a picture or a page, draws it too.
#include "platform/draw/objects.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

#include <vector>

namespace draw {

enum class Prim {
    Text,          // text: rect = the text cell (rotation not applied), font, color
    Line,          // points: from and to
    Polyline,      // points
    Polygon,       // points; filled when the brush is not null
    Rectangle,     // rect
    RoundRect,     // rect
    Ellipse,       // rect
    Arc,           // rect and points: start and end radials
    FillRect,      // rect, fill
    FrameRect,     // rect, fill (the brush that frames)
    FillRegion,    // rect = bounding box of the region, fill
    FrameRegion,   // rect = bounding box, fill, penWidth = frame width
    InvertRegion,  // rect = bounding box
    Picture,       // rect = destination, source = source rect, pictureSize, rop
    PatBlt,        // rect, fill, rop
    Pixel,         // points: the pixel; color
    Pie,           // rect and points as Arc; filled with the brush
};

struct Primitive {
    Prim kind = Prim::Text;
    int page = 0;
    QRect rect;
    QVector<QPoint> points;
    QString text;
    Font font;
    ColorRef color = 0;   // pen or text colour
    ColorRef fill = 0;    // brush colour
    bool filled = false;  // a brush that paints (not the null brush)
    int penStyle = PS_SOLID;
    int penWidth = 1;
    QRect source;
    QSize pictureSize;
    unsigned int rop = 0;
};

const char* PrimName(Prim kind);

class Recording {
public:
    void Add(Primitive p);
    const std::vector<Primitive>& Items() const { return m_items; }
    std::vector<const Primitive*> OfKind(Prim kind) const;
    // The texts in the order they were drawn.
    QStringList Texts() const;
    // The first text primitive holding exactly `text`; null when there is none.
    const Primitive* FindText(const QString& text) const;
    void Clear();
    // The page the next primitives belong to (the printer turns it on NewPage).
    int Page() const { return m_page; }
    void NextPage() { ++m_page; }
    // One line per primitive, for golden files and failure messages.
    QString Dump() const;

private:
    std::vector<Primitive> m_items;
    int m_page = 0;
};

}  // namespace draw

/*
 * Draws a plain text on one line from a single shaping, or declines and leaves the painter as it
 * was. DrawTextIfItFits first rules out flags, fonts and characters that need more than placing
 * one line, using IsPlainLeftToRight for the characters. It then lays the text out, compares its
 * width with the box, and draws that same layout. On false the caller still has to draw the text
 * itself.
 */
#include "platform/draw/one_line_text.h"

#include <QPainter>
#include <QRect>
#include <QTextLayout>

namespace draw {
namespace {
// What drawText does to a text beyond placing one line of it.
constexpr int kOtherTreatment = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::AlignJustify |
                                Qt::TextJustificationForced | Qt::TextShowMnemonic | Qt::TextHideMnemonic |
                                Qt::TextDontPrint | Qt::TextExpandTabs;
}  // namespace

bool IsPlainLeftToRight(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Printable ASCII runs left to right or neutral: most texts are no more.
        if (u >= 0x20 && u < 0x7f)
            continue;
        // Controls (QFontMetrics stops at U+009C), line and paragraph breaks, objects.
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator || c == QChar::ObjectReplacementCharacter)
            return false;
        if (c.isSurrogate())
            continue;
        // Strong right-to-left characters, Arabic digits and the explicit direction marks can
        // reorder a line, the left-to-right marks included.
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirPDF:
        case QChar::DirRLI:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}

bool DrawTextIfItFits(QPainter& painter, const QRect& r, int flags, const QString& text)
{
    const QFont& font = painter.font();
    // The empty test comes first because back() needs a character.
    if (text.isEmpty() || text.back().isSpace() || font.underline() || font.strikeOut() || font.overline() ||
        painter.layoutDirection() == Qt::RightToLeft || painter.pen().style() == Qt::NoPen ||
        (flags & kOtherTreatment) || !IsPlainLeftToRight(text))
        return false;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    // Keeps the shaping after endLayout, so that draw below does not shape the text again.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return false;
    }
    // Far wider than a box, so the line is not limited here; fit and alignment are worked out
    // below.
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    const qreal width = line.naturalTextWidth();
    if (width > r.width())
        return false;
    // Placed as drawText places a line: centred on the line's own height, clipped to the
    // box only where it reaches out of it.
    const qreal height = line.ascent() + line.descent();
    // Top left is the default. For a 14 high line in a 20 high box, bottom gives y = 6 and centre
    // y = 3.
    qreal x = 0;
    qreal y = 0;
    if (flags & Qt::AlignBottom)
        y = r.height() - height;
    else if (flags & Qt::AlignVCenter)
        y = (r.height() - height) / 2;
    if (flags & Qt::AlignRight)
        x = r.width() - width;
    else if (flags & Qt::AlignHCenter)
        x = (r.width() - width) / 2;
    // A 14 high line centred in a 12 high box starts at y = -1, so it is clipped.
    const bool clip =
        !(flags & Qt::TextDontClip) && !QRectF(r).contains(QRectF(r.x() + x, r.y() + y, width, height));
    if (clip) {
        // Saved only when clipping, and restored after the draw, so the clip does not stay on the
        // painter.
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const qreal advance = line.horizontalAdvance();
    // The first x, from the natural width, served the clip test; the line is placed by its
    // advance. An advance of 60 in a box 100 wide gives 40 for right, 20 for centre.
    x = 0;
    if (flags & Qt::AlignRight)
        x = r.width() - advance;
    else if (flags & Qt::AlignHCenter)
        x = (r.width() - advance) / 2;
    line.draw(&painter, QPointF(r.x() + x, r.y() + y));
    if (clip)
        painter.restore();
    return true;
}

}  // namespace draw

#pragma once
// Texts of one line drawn from one shaping. A cell or a page text is usually measured (to be
// cut to its room) and then drawn, and each of those shapes it: the shaping is most of what
// such a text costs.
#include <QString>

class QPainter;
class QRect;

namespace draw {

// Plain characters, all running left to right or neutral: a QTextLayout of them on one line
// measures what QFontMetrics measures and draws what QPainter::drawText draws. Controls,
// line and paragraph breaks, objects and right-to-left characters are not plain.
bool IsPlainLeftToRight(const QString& text);

// Draws `text` in the painter's font and pen as painter.drawText(r, flags, text) draws it,
// when it is plain, needs no other treatment (no trailing space, no line through or under
// it, a painter that does not lay out right to left) and its advance fits r's width: the
// width up to which QFontMetrics::elidedText keeps a text whole. Draws nothing and returns
// false otherwise.
bool DrawTextIfItFits(QPainter& painter, const QRect& r, int flags, const QString& text);

}  // namespace draw

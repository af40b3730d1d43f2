#pragma once
// Rich-text values on report surfaces: the value (the plain text, character 8 and the RTF)
// laid out once for an element's width at the surface's resolution,
// measured, and drawn in pieces that go on where the last piece stopped.
#include "reports/element_frame.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QTextDocument;

// A rich part longer than this is not laid out: the plain part of the value is printed instead.
inline constexpr qsizetype kRichTextMarkupLimit = 1024 * 1024;
// Nor is the HTML of earlier builds nested too deep (draw::ReadRichHtml); a plain part is
// printed up to this long.
inline constexpr qsizetype kRichTextPlainLimit = 1024 * 1024;
// RTF reads in one pass; its pictures may take up to 32 MB.
inline constexpr qsizetype kRichTextRtfLimit = 64 * 1024 * 1024;

// The value laid out widthTwips wide at dpi, shared by every piece drawn of it; made once and
// kept until ResetRichTextLayouts. Record data loads nothing from outside: pictures and style
// sheets that the markup names stay empty.
std::shared_ptr<const QTextDocument> RichTextDocument(const QString& value, double widthTwips, double dpi);
// Measured heights stop growing here.
inline constexpr double kRichTextHeightLimit = 16777216.0;  // 2^24 twips

// The height search of the measuring: trial bottoms from 4000 twips doubling until the text
// fits, then halving the interval until the trial lies within 20 twips of its centre; 20 more
// when the last trial did not fit. An empty text measures 31.
int32_t SearchedRichTextHeight(const std::function<bool(double bottom)>& fits);
// The height the value takes widthTwips wide on the surface, twips, as the search finds it; 0
// for a width of 0 or less.
double MeasureRichText(const QString& value, double widthTwips, const ReportSurface& surface);
// Draws the value from character position start into the box (twips) and answers the first
// position that did not fit; the text's length when all of the rest did. Answering start
// means nothing fitted: asked again with the same start on a box no larger, it would answer
// the same, so such a caller asks for a forced piece, whose first line is drawn cut to the box.
int RenderRichText(const QString& value, ReportSurface& surface, double left, double top, double width,
                   double height, int start, bool forced = false);
void ResetRichTextLayouts();

// A field element of rich text (value class 4): its size, and unless it only measures, the
// caption in the designer or the piece of the text that fits on this column's page body.
void DrawRichTextElement(ElementDrawing& element);

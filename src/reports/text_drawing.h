#pragma once
// Text on report surfaces: measuring in twips, text of one or more lines at a place, and the
// text of an element wrapped, spaced and aligned in its box, or only measured. Text is
// measured at the surface's own resolution: a paper page measures with paper metrics.
#include "reports/report_surface.h"
#include "startup/font_def.h"

#include <QString>

#include <cstdint>

struct TextSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TextSize&) const = default;
};

struct ReportTextState {
    // True while the style designer draws its small previews of areas: greys instead of
    // colours.
    bool OverviewMode = false;
    // Where rows are measured; none: the surface drawn on.
    ReportSurface* TextMeasurer = nullptr;
    // The widest row and the height of the rows (or of the picture) of the last text element.
    TextSize LastTextSize;
    // A measuring seam for tests: while CharWidth is above 0, every character is CharWidth
    // twips wide and every row RowHeight high, on every surface.
    double CharWidth = 0;
    double RowHeight = 0;
    // How many widths were measured (the wrapping's cost).
    int64_t Measurements = 0;
};
ReportTextState& ReportText();
void ResetReportText();

// The font of a font description as report surfaces take it.
draw::Font ReportFontOf(const FontDef& font);

// Width and height of the text in twips; without a device context 16 screen pixels a
// character wide and 16 high.
void GetTextSize(ReportSurface* surface, const QString& text, double& width, double& height);
// Draws the text line by line (lines end at CR LF) at x, y. Style "comm" puts it on a comment
// box. Colour -1 keeps the surface's text colour; align 0 left at x, 1 or 200 centred on the
// surface, 100 right on the surface with a margin of five screen pixels.
void DrawTextLines(ReportSurface& surface, double x, double y, const QString& text, const QString& style,
                   long long colour, int align);
// The width in twips, with an estimate when the surface cannot measure.
double MeasureTextWidth(ReportSurface* surface, const QString& text);
// The mouse position on the screen in twips.
void GetCursorTwips(double& x, double& y);

// An element's inner margin (side 0 left, 1 right, 2 top, 3 bottom) in twips, held to what the
// designer's boxes take, 0 to 100 inches: a file may hold any number, and a margin of two
// billion twips grew each record over a thousand pages or drew its text far off the sheet.
double InnerMargin(const QString& pars, int side);

// Draws the text of an element in its box (twips), or only measures it: margins, font, line
// spacing and growth from the element's parameter string; alignment 0 left, 1 right,
// 2 centred, 3 justified. Answers the size the text needs (also ReportText().LastTextSize).
// A value "{IMAGE}" + a stored-file description is a picture fitted into the box, but only
// where the caller built the value itself (pictureValues): from a record's value it is text.
TextSize DrawTextElement(ReportSurface& surface, const QString& pars, double x, double y, double width,
                         double height, const QString& text, int alignment, long long colour,
                         bool measureOnly, bool pictureValues = false);
// One row at x, y in a box `width` wide; last: the last row of its paragraph (a justified
// paragraph's last row is left-aligned).
void DrawTextRow(ReportSurface& surface, const QString& row, int alignment, double x, double y, int32_t width,
                 bool last, bool measureOnly, const QString& pars);
QString ReplaceTabs(const QString& text);

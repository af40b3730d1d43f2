/*
 * Draws an element's marks from its settings text and its final rectangle, straight onto the same
 * surface. Growth marks come first, then the alignment arrows, the position text, the corner
 * strokes and last the selection box. An alignment key holds an element ID, which is looked up in
 * the same area to find where its line starts. Selection flags and the vertical offset come from
 * one shared state that the drawing only reads, so they must be set before elements are drawn.
 */
#include "reports/design_marks.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "platform/vb/module_reset.h"
#include "reports/figures.h"
#include "reports/text_drawing.h"
#include "startup/measure_units.h"
#include "startup/options_file.h"

#include <algorithm>
#include <cmath>

namespace {

DesignMarksState g_marks;

constexpr double kTwipsX = draw::kTwipsPerScreenPixel;
constexpr double kTwipsY = draw::kTwipsPerScreenPixel;

// The element an alignment key names; none for a key that names no element of the area.
const ReportElement* Reference(const ReportArea& area, const QString& id)
{
    // Range and finiteness are tested before the cast, because converting NaN or an oversized
    // double to int32_t is undefined. A fraction is dropped, so "12.7" looks up ID 12.
    const double v = ValD(id);
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
        return nullptr;
    const std::optional<int32_t> j = FindAreaElementIndex(area, int32_t(std::trunc(v)));
    return j ? &area.Elements[std::size_t(*j)] : nullptr;
}

// Colours the corner strokes only; a kind without a case here gets black.
draw::ColorRef KindColour(int16_t kind)
{
    switch (kind) {
    case 0:
        return draw::RGB(150, 150, 150);
    case 1:
    case 2:
        return draw::RGB(0, 0, 255);
    case 3:
        return draw::RGB(255, 0, 0);
    default:
        return draw::RGB(0, 0, 0);
    }
}

}  // namespace

DesignMarksState& DesignMarks()
{
    return g_marks;
}

// Empties the selection flags and sets the offset to 0, so no element gets a selection box until
// the flags are filled again.
void ResetDesignMarks()
{
    g_marks = DesignMarksState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetDesignMarks)

void DrawDesignMarks(ElementDrawing& d)
{
    ReportSurface& s = d.Target;
    const ReportElement& el = d.Element();
    const QString& pars = el.Pars;
    const bool overview = ReportText().OverviewMode;
    const draw::ColorRef mark = overview ? draw::RGB(150, 150, 150) : draw::RGB(200, 0, 0);
    const double left = d.Left, width = d.Width, y = d.Y, h = d.H;
    const double v = g_marks.VerticalOffset;

    // The marks' font only where a mark is written: switching a window's font to and fro for
    // every element would cost more than drawing the page.
    bool fontSet = false;
    const auto markText = [&](double x, double at, const QString& text) {
        if (!fontSet)
            s.SetFont(ReportFontOf(Options().DefaultFont));
        fontSet = true;
        DrawTextLines(s, x, at, text, QStringLiteral("comm"), -1, 0);
    };
    if (GetPar(pars, QStringLiteral("varx")) == QLatin1String("1"))
        markText(left + width, y, QStringLiteral("*w*"));
    if (GetPar(pars, QStringLiteral("vary")) == QLatin1String("1"))
        markText(left, y + h, QStringLiteral("*h*"));
    // The lines below rely on a one-wide pen, whatever width earlier drawing left on the surface.
    s.SetDrawWidth(1);

    const QString alignX = GetPar(pars, QStringLiteral("alignx"));
    if (!alignX.isEmpty()) {
        if (const ReportElement* ref = Reference(d.Area, alignX)) {
            const double ax = double(ref->Left) + ref->Width;
            // The middle of the reference's right edge, rounded down to a whole screen pixel. With
            // 15 twips a pixel, top 100, height 200 and offset 0, the middle 200 becomes 13
            // pixels, or 195.
            const double ay = std::floor((ref->Top + ref->Height / 2.0 - v) / kTwipsY) * kTwipsY;
            s.Line(ax, ay + 2 * kTwipsY, ax, ay - 2 * kTwipsY, mark);
            const double mid = y + h / 2;
            // With different bottom edges the line slants from the reference to a point 150 twips
            // left of this element, then runs level into it. With equal bottoms one level line at
            // this element's middle is enough.
            if (y + h != double(ref->Top) + ref->Height) {
                s.Line(left - 150, mid, ax, ay, mark);
                s.Line(left - 150, mid, left, mid, mark);
            } else {
                s.Line(ax, mid, left, mid, mark);
            }
            DrawArrowHead(s, left, mid, 140, 180, mark);
        }
    }
    // The same scheme turned by a quarter: the line starts at the middle of the reference's bottom
    // edge and enters this element from above, with the bend 150 twips over its top.
    const QString alignY = GetPar(pars, QStringLiteral("aligny"));
    if (!alignY.isEmpty()) {
        if (const ReportElement* ref = Reference(d.Area, alignY)) {
            const double by = double(ref->Top) + ref->Height;
            const double bx = std::floor((ref->Left + ref->Width / 2.0) / kTwipsX) * kTwipsX;
            s.Line(bx + 2 * kTwipsX, by, bx - 2 * kTwipsX, by, mark);
            const double mid = left + width / 2;
            if (left + width != double(ref->Left) + ref->Width) {
                s.Line(mid, y - 150, bx, by - v, mark);
                s.Line(mid, y - 150, mid, y, mark);
            } else {
                s.Line(bx, by - v, mid, y, mark);
            }
            DrawArrowHead(s, mid, y, 140, 270, mark);
        }
    }
    if (GetPar(pars, QStringLiteral("absolutepos")) == QLatin1String("1")) {
        const QString text = QStringLiteral("ABS POS: ") +
                             TwipsToUnitText(ValD(GetPar(pars, QStringLiteral("absoluteposx"))), false) +
                             QStringLiteral(", ") +
                             TwipsToUnitText(ValD(GetPar(pars, QStringLiteral("absoluteposy"))), true);
        markText(left, y + h, text);
    }
    if (!overview) {
        const draw::ColorRef c = KindColour(el.Kind);
        // Strokes are at most five screen pixels long and shrink with the element, so those from
        // opposite corners never meet. Width 150 and height 300 give 50 across (a third) and 60
        // down (a fifth), both under the cap of 75.
        const double a = std::min(width / 3, 5 * kTwipsX), b = std::min(h / 5, 5 * kTwipsY);
        const double r = left + width, bottom = y + h;
        s.Line(left, y, left + a, y, c);
        s.Line(left, y, left, y + b, c);
        s.Line(r, y, r - a, y, c);
        s.Line(r, y, r, y + b, c);
        s.Line(left, bottom, left + a, bottom, c);
        s.Line(left, bottom, left, bottom - b, c);
        s.Line(r, bottom, r - a, bottom, c);
        s.Line(r, bottom, r, bottom - b, c);
    }
    const std::vector<int16_t>& selected = g_marks.SelectedElements;
    // The flags may be fewer than the area's elements; an index beyond them counts as not
    // selected. The box comes last, so it lies over the other marks.
    if (d.Index >= 0 && std::size_t(d.Index) < selected.size() && selected[std::size_t(d.Index)] != 0)
        s.Line(left, y, left + width, y + h, draw::RGB(255, 0, 0), draw::LineKind::Box);
}

/*
 * Draws or measures one report element and returns the size it took up. The order is fixed: clip
 * to the page body, background and its picture, the content by kind, the border, and in the
 * designer the marks on top. An ElementDrawing carries position, texts, colours and flags to the
 * drawers for each kind, which hand back text or a result through it. When only measuring, the
 * text step still runs, since the size comes from it.
 */
#include "reports/element_frame.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "formula/value_format.h"
#include "reports/chart_elements.h"
#include "reports/design_marks.h"
#include "reports/element_pictures.h"
#include "reports/figures.h"
#include "reports/renderer_state.h"
#include "reports/table_elements.h"
#include "reports/value_elements.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPixelTwips = draw::kTwipsPerScreenPixel;
// Split into two literals because a hex escape takes every hex digit after it, and the "c" would
// be read as part of it. The mark is five characters long, which the cutting below counts on.
const QString kColourMark = QStringLiteral("\x07"
                                           "col\x07");

// Drops the fraction and clamps to the int32_t range; NaN and infinity give 0.
int32_t Number(const QString& text)
{
    const double v = ValD(text);
    return int32_t(std::clamp(std::isfinite(v) ? std::trunc(v) : 0.0, -2147483648.0, 2147483647.0));
}

// Cuts the colour-rule suffix off the value: its background and text colour replace the
// element's own.
void TakeColourSuffix(QString& value, int32_t& background, int32_t& foreground)
{
    if (value.isEmpty())
        return;
    const qsizetype a = value.indexOf(kColourMark);
    if (a < 0)
        return;
    // Searched from the mark on, so spaces inside the value itself do not matter. Without a space
    // the value keeps its mark and both colours stay as they were.
    const qsizetype b = value.indexOf(QLatin1Char(' '), a);
    if (b < 0)
        return;
    // For "12", the mark, then "255 0": a is 2 and b is 10, so the background is the three
    // characters from 7, "255", the text colour is "0", and the value is cut back to "12".
    background = Number(value.mid(a + 5, b - a - 5));
    foreground = Number(value.mid(b + 1));
    value.truncate(a);
}

}  // namespace

ElementSize DrawElement(ReportSurface& target, ReportArea& area, int index, int32_t left, int32_t top,
                        int32_t width, int32_t height, const QString& valueText, bool design,
                        bool measureOnly)
{
    if (index < 0 || std::size_t(index) >= area.Elements.size())
        return {};
    ElementDrawing d(target, area, index);
    d.Left = left;
    d.Top = top;
    d.Width = width;
    d.Height = height;
    d.ValueText = valueText;
    d.Design = design;
    d.Skip = measureOnly;
    const ReportElement& el = area.Elements[std::size_t(index)];
    const QString& pars = el.Pars;

    double y = 0, h = 0;
    ClipToPageBody(y, h, top, height, true, design);
    // This second call decides whether the element appears at all; when it fails an empty size is
    // returned, even if only measuring. Its y and h serve the background and picture, and are
    // computed anew before the content.
    if (!ClipToPageBody(y, h, top, height, false, design))
        return {};
    // An element wholly above or below the designer's surface is not painted, but is still
    // measured so that its size is returned.
    if (design && !d.Skip && (y + h < 0 || y > target.Height()))
        d.Skip = true;

    int32_t background = GetParLong(pars, QStringLiteral("bkcol"));
    int32_t foreground = GetParLong(pars, QStringLiteral("col"));
    // Has to come before the content step, which would otherwise print the suffix as part of the
    // value.
    TakeColourSuffix(d.ValueText, background, foreground);
    d.Foreground = draw::ColorRef(foreground);
    const bool overview = ReportText().OverviewMode;

    if (!d.Skip) {
        // A negative background means none. In overview mode every background but white turns the
        // same light grey.
        if (background >= 0 && el.Kind != kReportFigure) {
            if (overview && background != int32_t(draw::RGB(255, 255, 255)))
                background = int32_t(draw::RGB(230, 230, 230));
            target.Line(left, ClampToPageBody(y), double(left) + width, ClampToPageBody(y + h),
                        draw::ColorRef(background), draw::LineKind::BoxFilled);
        }
        if (!GetPar(pars, QStringLiteral("pic")).isEmpty()) {
            // Drawn within the page body, as the background.
            d.Y = y;
            d.H = h;
            DrawElementBackgroundPicture(d);
        }
    }
    // Borders are as wide on every target: n screen pixels, n × 15 twips.
    const int penWidth = int(std::clamp(Number(GetPar(pars, QStringLiteral("linew"))), -32768, 32767));
    // A line width of 2 gives 30 twips, by which the text moves right and down and its room
    // shrinks.
    const double inset = penWidth * kPixelTwips;

    ClipToPageBody(y, h, top, height, true, design);
    d.Y = y;
    d.H = h;
    // Decides how the result size is found: 0 goes through the text step, 1 and 2 return the size
    // passed in, and 3, a table, keeps what is already in d.Result.
    const int16_t valueKind = GetElementValueKind(area, index);
    switch (el.Kind) {
    case kReportText:
        d.Text = GetElementCaption(index, area, QString());
        break;
    case kReportField:
        if (valueKind == 3)
            DrawTableElement(d);
        else
            DrawFieldElement(d);
        break;
    case kReportFormula:
        // The designer shows the caption in place of a value.
        d.Text = design ? GetElementCaption(index, area, QString()) : d.ValueText;
        break;
    case kReportSpecial:
        if (design)
            d.Text = GetElementCaption(index, area, QString());
        else
            DrawSpecialElement(d);
        break;
    case kReportImage:
        if (!d.Skip)
            DrawImageElement(d);
        break;
    case kReportFigure:
        if (!d.Skip)
            DrawFigure(target, left, int32_t(y), width, int32_t(h), pars);
        break;
    case kReportChart:
        if (!d.Skip)
            DrawChartElement(d);
        break;
    default:
        break;
    }

    if (valueKind == 0) {
        QString text = FormatByFormatString(d.Text, GetPar(pars, QStringLiteral("txtformat")));
        // A format that leaves nothing of the caption would make the element look blank in the
        // designer, so the plain caption is shown.
        if (text.isEmpty() && design)
            text = d.Text;
        DrawTextElement(target, pars, left + inset, y + inset, width - inset, h - inset, text,
                        GetParLong(pars, QStringLiteral("talign")), d.Foreground, d.Skip);
        // Read straight after the text step, before the design marks write texts of their own. The
        // inset is added back: a text 600 wide with an inset of 30 reports 630.
        const TextSize& last = ReportText().LastTextSize;
        d.Result = ElementSize{int32_t(std::clamp(last.Width + inset, -2147483648.0, 2147483647.0)),
                               int32_t(std::clamp(last.Height + inset, -2147483648.0, 2147483647.0))};
    } else if (valueKind == 1 || valueKind == 2) {
        d.Result = ElementSize{width, height};
    }

    if (valueKind != 3 && penWidth > 0 && !d.Skip) {
        target.SetDrawWidth(penWidth);
        const draw::ColorRef border = overview
                                          ? draw::RGB(150, 150, 150)
                                          : draw::ColorRef(GetParLong(pars, QStringLiteral("bordercol")));
        if (el.Kind != kReportFigure) {
            const double l = left, r = double(left) + width;
            const double t = ClampToPageBody(y), b = ClampToPageBody(y + h);
            auto side = [&](int n) {
                // Sides count from 0 as top, right, bottom, left; a non-zero setting leaves that
                // side out.
                return GetParLong(pars, QStringLiteral("border_skip_part") + QString::number(n)) == 0;
            };
            if (side(0))
                target.Line(l, t, r, t, border);
            if (side(1))
                target.Line(r, t, r, b, border);
            if (side(2))
                target.Line(l, b, r, b, border);
            if (side(3))
                target.Line(l, t, l, b, border);
        }
        // Puts the pen back to one so that later lines on this surface do not come out as thick as
        // the border.
        target.SetDrawWidth(1);
    }
    if (design && !d.Skip)
        DrawDesignMarks(d);
    return d.Result;
}

/*
 * Decides what field and special elements show, either by setting the text for a later drawing
 * step or by drawing a picture, placeholder or rich text directly. A field branches on whether the
 * designer is drawing, on whether its value names a stored file and on its value kind. A special
 * element goes through SpecialValueText, which reads the report run and the renderer's current
 * page and record without changing them. Those counters must therefore already stand at the page
 * and record being drawn.
 */
#include "reports/value_elements.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/records/stored_files.h"
#include "platform/vb/vb_date.h"
#include "platform/vb/vb_format.h"
#include "reports/pictures.h"
#include "reports/renderer_state.h"
#include "reports/report_run.h"
#include "reports/rich_text_values.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// An index outside the vector answers 0, so a column that does not exist counts as having no
// records and callers need no bounds check.
int32_t At(const std::vector<int32_t>& v, int64_t i)
{
    return i >= 0 && i < int64_t(v.size()) ? v[std::size_t(i)] : 0;
}

// Rounds a colour part instead of cutting it off: 0.9 * 255 = 229.5 gives 230, where a plain cast
// would give 229.
int Part(double v)
{
    return int(std::nearbyint(v));
}

// The image field of the designer: a red and a yellow box and a blue disc, greys in the
// overview.
void DrawImagePlaceholder(ElementDrawing& d)
{
    const bool overview = ReportText().OverviewMode;
    const double a = overview ? 200 : 100, b = overview ? 200 : 255;
    ReportSurface& s = d.Target;
    const double l = d.Left, y = d.Y, w = d.Width, h = d.H;
    s.Line(l + w / 3, y + h / 4, l + w / 1.5, y + h / 1.5,
           draw::RGB(Part(0.9 * b), Part(0.9 * a), Part(0.9 * a)), draw::LineKind::BoxFilled);
    s.Line(l + w / 5, y + h / 3, l + w / 2, y + h / 1.1,
           draw::RGB(Part(0.8 * b), Part(0.8 * b), Part(0.7 * a)), draw::LineKind::BoxFilled);
    // The boxes above take twips, but the disc is a path in pixels, hence the divisions by tx and
    // ty below. The width test also keeps h / w from dividing by zero.
    draw::DC* dc = s.GetDC();
    if (!dc || w <= 0)
        return;
    // A circle of radius w / 4 with aspect h / w: the radius is the longer axis's.
    const double radius = w / 4, aspect = h / w;
    // With w 400 and h 200 the radius is 100 and the aspect 0.5, so rx is 100 and ry 50. With h
    // 800 the aspect is 2, so rx shrinks to 50 and ry stays 100.
    const double rx = aspect <= 1 ? radius : radius / aspect;
    const double ry = aspect <= 1 ? radius * aspect : radius;
    const double cx = l + w / 1.5, cy = y + h / 1.4;
    const double tx = s.TwipsPerPixelX(), ty = s.TwipsPerPixelY();
    QPainterPath disc;
    disc.addEllipse(QRectF(QPointF((cx - rx) / tx, (cy - ry) / ty), QPointF((cx + rx) / tx, (cy + ry) / ty)));
    const draw::ColorRef colour = draw::RGB(int(a), int(a), int(b));
    dc->FillPath(disc, draw::CreateSolidBrush(colour));
}

QString Num(int64_t v)
{
    return QString::number(v);
}

}  // namespace

void DrawFieldElement(ElementDrawing& d)
{
    const int16_t valueKind = GetElementValueKind(d.Area, d.Index);
    if (d.Design) {
        d.Text = GetElementCaption(d.Index, d.Area, QString());
        if (!d.Skip && valueKind == 1)
            DrawImagePlaceholder(d);
    } else if (IsStoredFileField(d.Element(), d.Area.FormID) && IsFileRecord(d.ValueText)) {
        // Only an image or file field's value names a stored file; the same text in another
        // field is text.
        if (!d.Skip)
            DrawElementPicture(d.Target, d.Left, d.Y, d.Width, d.H, d.ValueText);
        // Cleared even when drawing is skipped, so that the file description never appears as
        // text.
        d.Text.clear();
    } else {
        d.Text = d.ValueText;
    }
    // Runs after each of the branches above, so rich text is handled in the designer too, with
    // d.Text already set.
    if (valueKind == 4)
        DrawRichTextElement(d);
}

QString SpecialValueText(const ReportElement& element, const QString& valueText)
{
    const QString& pars = element.Pars;
    const double spec = ValD(GetPar(pars, QStringLiteral("spec")));
    // Checked while still a double: converting NaN or a huge number to int would be undefined, and
    // 2.5 must not pass as 2.
    if (!std::isfinite(spec) || spec != std::trunc(spec) || spec < 0 || spec > 14)
        return QString();
    const ReportRunModule& m = ReportRun();
    const ReportRunState& run = m.Run;
    const RendererState& r = Renderer();
    // The columns of the page drawn: with several columns a page, columns are counted over
    // the whole report (after the title page, when there is one).
    const int64_t t =
        GetPar(m.CurrentStyle.Pars, QStringLiteral("title_as_front")) == QLatin1String("1") ? 1 : 0;
    // col_n holds one less than the number of columns, and the clamp keeps a wild number within
    // what the conversion takes. With col_n 2 there are 3 columns; after a title page (t 1),
    // CurrentPage 2 starts at 1 + (2 - 1) * 3 = 4 and ends at 6, or at the report's last column if
    // that comes sooner.
    const int64_t cols = std::max<int64_t>(
        1,
        DoubleToLong(std::clamp(ValD(GetPar(m.CurrentStyle.Pars, QStringLiteral("col_n"))), -1e6, 1e6) + 1));
    const int64_t first = t + (int64_t(r.CurrentPage) - t) * cols;
    const int64_t last = std::min<int64_t>(first + cols - 1, int64_t(run.ColumnCount) - 1);
    auto firstRecord = [&](int64_t c) { return int64_t(At(run.ColumnFirstRecord, c)); };
    auto recordCount = [&](int64_t c) { return int64_t(At(run.ColumnRecordCount, c)); };
    // Date and time come from the start of the run, so all pages agree; the clock is used only
    // while no start is recorded.
    const double start = run.StartTime != 0 ? run.StartTime : vb::Now();
    switch (int(spec)) {
    case 0:
        return GetPar(pars, QStringLiteral("spectext"));
    case 1:
        return Num(int64_t(r.CurrentPage) + 1) + QLatin1Char(' ') + GetText(1507, 0) + QLatin1Char(' ') +
               Num(run.PageCount);
    case 2:
        return Num(int64_t(r.CurrentPage) + 1);
    case 3:
        return Num(run.PageCount);
    case 4:
        return vb::FormatDate(start, QStringLiteral("Short Date")) + QLatin1Char(' ') +
               vb::FormatDate(start, QStringLiteral("Long Time"));
    case 5:
        return vb::FormatDate(start, QStringLiteral("Short Date"));
    case 6:
        return vb::FormatDate(start, QStringLiteral("Long Time"));
    case 7:
        return Num(run.RecordCount);
    case 8:
        return GetEngineSetting(GetPar(pars, QStringLiteral("specname")));
    case 9:
        return Num(r.CurrentRecordNumber);
    case 10:
        // ColumnFirstRecord counts from 0 and CurrentRecordNumber from 1, so no 1 is added: record
        // 25 on a page whose first entry is 20 is the page's 5th.
        return Num(int64_t(r.CurrentRecordNumber) - firstRecord(first));
    case 11: {
        int64_t n = 0;
        // When the page starts beyond the last column, last is below first and the sum stays 0.
        for (int64_t c = first; c <= last; ++c)
            n += recordCount(c);
        return Num(n);
    }
    case 12:
        return Num(firstRecord(first) + 1);
    case 13:
        return Num(firstRecord(last) + recordCount(last));
    // The zero-based start plus the count is already the one-based number of the last record: 20
    // and 10 give 30, matching the 21 that case 12 shows.
    case 14:
        return valueText;
    default:
        return QString();
    }
}

void DrawSpecialElement(ElementDrawing& d)
{
    d.Text = SpecialValueText(d.Element(), d.ValueText);
}

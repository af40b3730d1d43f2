#include "reports/rich_text_values.h"

#include "common/param_string.h"
#include "platform/draw/recording.h"
#include "platform/draw/rtf_document.h"
#include "platform/vb/module_reset.h"
#include "reports/renderer_state.h"
#include "reports/report_run.h"
#include "reports/text_drawing.h"
#include "startup/font_settings.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextCursor>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

// A document of record data: whatever the markup names (pictures, style sheets, files,
// addresses) is not loaded.
class ValueDocument final : public QTextDocument {
public:
    // Laid out for a device of this resolution, which it keeps.
    explicit ValueDocument(double dpi) : m_device(1, 1, QImage::Format_ARGB32_Premultiplied)
    {
        const int dotsPerMeter = int(std::lround(dpi / 0.0254));
        m_device.setDotsPerMeterX(dotsPerMeter);
        m_device.setDotsPerMeterY(dotsPerMeter);
    }
    // A document with a layout lays out at every change, so it gets one only once read and
    // found fit to lay out.
    void LayOutOnDevice() { documentLayout()->setPaintDevice(&m_device); }

protected:
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }

private:
    QImage m_device;
};

struct RichTextState {
    std::unordered_map<QString, std::shared_ptr<QTextDocument>> Layouts;
    qsizetype HeldChars = 0;
};
RichTextState g_rich;
// Layouts kept at most, in characters of their values.
constexpr qsizetype kHeldCharsLimit = 32 * 1024 * 1024;

// The text of markup without its tags, for markup that is not laid out.
QString StripTags(const QString& markup)
{
    QString out;
    out.reserve(std::min<qsizetype>(markup.size(), kRichTextPlainLimit));
    bool inTag = false;
    for (const QChar c : markup) {
        if (out.size() >= kRichTextPlainLimit)
            break;
        if (c == QLatin1Char('<'))
            inTag = true;
        else if (c == QLatin1Char('>'))
            inTag = false;
        else if (!inTag)
            out += c;
    }
    return out;
}

int32_t Whole(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

double DpiOf(const ReportSurface& surface)
{
    const double tpp = surface.TwipsPerPixelX();
    return tpp > 0 ? 1440.0 / tpp : draw::kScreenDpi;
}

struct Line {
    double Top, Bottom;
    int First;
};

// The lines of the laid-out document in the order they stand on the page.
std::vector<Line> LinesOf(const QTextDocument& doc)
{
    std::vector<Line> lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        if (!layout)
            continue;
        const QPointF at = layout->position();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            lines.push_back(
                Line{at.y() + line.y(), at.y() + line.y() + line.height(), b.position() + line.textStart()});
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.Top < b.Top; });
    return lines;
}

}  // namespace

std::shared_ptr<const QTextDocument> RichTextDocument(const QString& value, double widthTwips, double dpi)
{
    const double width = std::clamp(widthTwips, 1.0, 1e7) * dpi / 1440.0;
    QString key = value;
    key += QChar(0);
    key += QString::number(width, 'g', 10) + QLatin1Char('@') + QString::number(dpi, 'g', 10);
    if (const auto it = g_rich.Layouts.find(key); it != g_rich.Layouts.end())
        return it->second;

    // Fonts and lengths at the surface's resolution, so that the lines break as on the page.
    auto doc = std::make_shared<ValueDocument>(dpi);
    doc->setDocumentMargin(0);
    // A stored value is the plain text, character 8 and the RTF (or the HTML of earlier
    // builds); a run may hand the rich part alone. What cannot be read prints as its plain part.
    const qsizetype mark = value.indexOf(QChar(8));
    const QString rich = mark >= 0 ? value.mid(mark + 1) : value;
    const bool html = draw::IsRichHtml(rich) || (mark < 0 && Qt::mightBeRichText(value));
    const QString plain = mark >= 0 ? value.left(mark) : html ? StripTags(rich) : value;
    bool read = false;
    // Markup too large or nested too deep to lay out safely prints as its plain text.
    if (rich.size() <= (html ? kRichTextMarkupLimit : kRichTextRtfLimit))
        read = html ? draw::ReadRichHtml(rich, *doc) : draw::ReadRTF(QStringView(rich), *doc);
    if (!read)
        doc->setPlainText(plain.left(kRichTextPlainLimit));
    doc->LayOutOnDevice();
    doc->setTextWidth(width);
    doc->documentLayout()->documentSize();  // lays it out now, once

    if (g_rich.HeldChars + key.size() > kHeldCharsLimit) {
        g_rich.Layouts.clear();
        g_rich.HeldChars = 0;
    }
    g_rich.HeldChars += key.size();
    g_rich.Layouts.emplace(key, doc);
    return doc;
}

int32_t SearchedRichTextHeight(const std::function<bool(double bottom)>& fits)
{
    double lo = 0, hi = 4000;
    while (!fits(hi)) {
        lo = hi;
        hi *= 2;
        // A text taller than this is as tall as this.
        if (hi >= kRichTextHeightLimit) {
            hi = kRichTextHeightLimit;
            break;
        }
    }
    double mid = 0;
    bool fit = true;
    do {
        // The nearest whole number, a half going to the even neighbour.
        mid = std::nearbyint((lo + hi) / 2);
        fit = fits(mid);
        (fit ? hi : lo) = mid;
    } while (std::abs(mid - (lo + hi) / 2) >= 20);
    if (!fit)
        mid += 20;
    return int32_t(mid);
}

double MeasureRichText(const QString& value, double widthTwips, const ReportSurface& surface)
{
    if (!(widthTwips > 0))
        return 0;
    const double dpi = DpiOf(surface);
    const auto doc = RichTextDocument(value, widthTwips, dpi);
    const double height = doc->documentLayout()->documentSize().height() * 1440.0 / dpi;
    const bool empty = doc->characterCount() <= 1;
    int32_t mid = SearchedRichTextHeight([&](double bottom) { return empty || height <= bottom; });
    // A short text is at least as high as its first line.
    if (mid < 50 && !empty) {
        const QTextLayout* layout = doc->begin().layout();
        if (layout && layout->lineCount() > 0)
            mid = std::max(mid, Whole(layout->lineAt(0).height() * 1440.0 / dpi));
    }
    return mid;
}

int RenderRichText(const QString& value, ReportSurface& surface, double left, double top, double width,
                   double height, int start, bool forced)
{
    const double dpi = DpiOf(surface);
    const auto doc = RichTextDocument(value, width, dpi);
    const int end = std::max(0, doc->characterCount() - 1);
    if (start >= end || start < 0)
        return start < 0 ? 0 : end;
    const std::vector<Line> lines = LinesOf(*doc);
    // The piece begins at the line holding start.
    std::size_t from = 0;
    while (from + 1 < lines.size() && lines[from + 1].First <= start)
        ++from;
    if (lines.empty())
        return end;
    const double top0 = lines[from].Top;
    const double room = std::max(0.0, height) * dpi / 1440.0;
    std::size_t to = from;
    while (to < lines.size() && lines[to].Bottom - top0 <= room + 0.01)
        ++to;
    if (to == from) {
        if (!forced || room <= 0)
            return start;
        ++to;
    }
    const int next = to < lines.size() ? lines[to].First : end;
    const double bottom = std::min(lines[to - 1].Bottom, top0 + room);
    draw::DC* dc = surface.GetDC();
    if (dc) {
        draw::DocumentPiece piece;
        piece.document = doc;
        piece.top = top0;
        piece.height = bottom - top0;
        piece.first = lines[from].First;
        piece.last = next;
        const double tx = surface.TwipsPerPixelX(), ty = surface.TwipsPerPixelY();
        const QRect at(QPoint(Whole(left / tx), Whole(top / ty)),
                       QSize(Whole(doc->textWidth()), Whole(std::ceil(piece.height))));
        draw::DrawDocumentPiece(*dc, piece, at);
    }
    return next;
}

void ResetRichTextLayouts()
{
    g_rich = RichTextState{};
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetRichTextLayouts)

void DrawRichTextElement(ElementDrawing& d)
{
    const ReportElement& el = d.Element();
    const bool grow = GetPar(el.Pars, QStringLiteral("vary")) == QLatin1String("1");
    const RendererState& r = Renderer();
    double needed = d.H;
    if (!d.Design) {
        if (grow) {
            needed = MeasureRichText(d.ValueText, d.Width, d.Target);
            // Each page the text goes on to repeats the 300 twips its last piece overlaps.
            if (r.LayoutBodyHeight > 0 && needed > r.LayoutBodyHeight)
                needed += std::floor(needed / r.LayoutBodyHeight * kPieceOverlap);
        }
    } else if (grow) {
        needed = 300;
    }
    d.Result = ElementSize{d.Width, Whole(needed)};
    if (d.Skip)
        return;
    if (d.Design) {
        const double p = GetParLong(el.Pars, QStringLiteral("linew")) * draw::kTwipsPerScreenPixel;
        DrawTextElement(d.Target, QString(), d.Left + p, d.Y + p, d.Width - p, d.H - p,
                        GetElementCaption(d.Index, d.Area, QString()), 0, 0, false);
        d.Result.Height = 300;
        return;
    }
    double printHeight = grow ? needed : d.H;
    double y = d.Y;
    int start = 0;
    QString& positions = ReportRun().Run.RichTextPositions;
    const QString suffix = QLatin1Char('_') + QString::number(d.Index);
    const QString before = QString::number(r.CurrentColumn - 1) + suffix;
    const bool continued = y < r.BodyTop && !r.InPageBand;
    if (continued) {
        y = r.BodyTop;
        start = GetParLong(positions, QStringLiteral("lastpos") + before);
    }
    // The last 300 twips of a page body stay free (a surface without a page body has none).
    const double bodyEnd = double(r.BodyTop) + r.BodyHeight - kPieceOverlap;
    if (r.BodyHeight > 0 && y + printHeight > bodyEnd)
        printHeight = bodyEnd - y;
    // A piece that goes on from an earlier page gets the box the next page would give it:
    // when not even its first line fits, asking again there would draw nothing again, page
    // after page, and the rest of the text would be lost. That line is cut to the box instead.
    const int next = RenderRichText(d.ValueText, d.Target, d.Left, y, d.Width, printHeight, start, continued);
    SetPar(positions, QStringLiteral("lastpos") + QString::number(r.CurrentColumn) + suffix,
           QString::number(next));
}

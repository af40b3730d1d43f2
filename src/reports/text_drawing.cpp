/*
 * Measures text, breaks it into rows and prints it on a report surface, and draws pictures that
 * stand in a text value. DrawTextElement takes off the margins, picks the font, lets BreakLength
 * find where a long line ends, and hands each row to DrawTextRow, which drops rows outside the
 * page body and aligns the rest. Measuring may go to a separate surface, TextMeasurer, so that
 * breaks follow that surface while printing happens on the target. The shared state g_text holds
 * these settings and the size of the last text, which the next DrawTextElement call overwrites.
 */
#include "reports/text_drawing.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "platform/vb/module_reset.h"
#include "engine/records/stored_files.h"
#include "reports/pictures.h"
#include "reports/renderer_state.h"
#include "startup/font_settings.h"
#include "startup/text_services.h"

#include <QCursor>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Settings and results in one place: CharWidth, RowHeight, TextMeasurer and OverviewMode steer the
// functions below, while LastTextSize and Measurements are written by them. ResetReportText puts
// all of it back to its defaults.
ReportTextState g_text;

constexpr int kTwipsX = draw::kTwipsPerScreenPixel;
const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kProbeChars = 1024;

// With a CharWidth above 0, widths become that value times the number of characters and heights
// become RowHeight, so results don't depend on fonts or a device.
bool SeamOn()
{
    return g_text.CharWidth > 0;
}

// The surface's own width of the text in twips (the seam's while it is on).
double WidthOn(ReportSurface& s, const QString& text)
{
    ++g_text.Measurements;
    if (SeamOn())
        return g_text.CharWidth * double(text.size());
    // Without a device context a character counts as 16 screen pixels wide, and a row as 16 high,
    // so layout still gets usable sizes.
    if (!s.GetDC())
        return 16.0 * kTwipsX * double(text.size());
    return s.TextWidth(text);
}

double HeightOn(ReportSurface& s, const QString& text)
{
    if (SeamOn())
        return g_text.RowHeight;
    if (!s.GetDC())
        return 16.0 * kTwipsX;
    return s.TextHeight(text);
}

// Rounds to the nearest whole twip and stops at the limits of int32_t. NaN and infinities give 0,
// as casting them would be undefined.
int32_t Whole(double v)
{
    if (!std::isfinite(v))
        return 0;
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

QString RightTrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    return s.left(n);
}

// A number at the start of the text, as ValD would read one.
bool StartsWithNumber(const QString& text)
{
    // Takes one sign and one decimal mark, either point or comma, before the first digit: "-,5"
    // and "1,5" count as numbers; an empty text or a lone "-" doesn't.
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    if (i < t.size() && (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')))
        ++i;
    return i < t.size() && t[i].isDigit();
}

// Line spacing: a missing, empty or non-numeric value is single spacing.
double LineSpacing(const QString& pars)
{
    const QString v = GetPar(pars, QStringLiteral("linespace"));
    if (!StartsWithNumber(v))
        return 1;
    // Kept within what a page can hold, so that no row lands out of range.
    return std::clamp(double(float(ValD(v))), -1000.0, 1000.0);
}

}  // namespace

draw::Font ReportFontOf(const FontDef& def)
{
    draw::Font f;
    f.name = def.Name;
    // A size of 0 or less still gives a font of size 1.
    f.size = std::clamp(int(def.Size), 1, 1000);
    f.SetBold(def.Bold);
    f.italic = def.Italic;
    return f;
}

namespace {

draw::Font FontOfText(const QString& fontText)
{
    // The same few fonts come again for every record drawn.
    thread_local QString lastText;
    // One font is kept per thread. The null test makes the first call fill it even for an empty
    // font text, because a null QString compares equal to an empty one.
    thread_local draw::Font lastFont;
    if (lastText.isNull() || lastText != fontText) {
        lastFont = ReportFontOf(TextToFont(fontText));
        lastText = fontText;
    }
    return lastFont;
}

// An empty text counts as blank too.
bool IsBlank(const QString& s)
{
    for (QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// The picture a value "{IMAGE}" + description stands for, cut at the page body.
TextSize DrawPictureValue(ReportSurface& s, const QString& pars, double x, double y, double w, double h,
                          const QString& text, bool measureOnly)
{
    // The first 7 characters are the "{IMAGE}" mark.
    const QString file = DecodeText(text.mid(7));
    if (!IsFileRecord(file)) {
        g_text.LastTextSize.Height = 0;
        return {};
    }
    double pw = w;
    // With vary set, the height of the box is no limit: the picture is fitted into a square of the
    // box's width.
    double ph = GetParLong(pars, QStringLiteral("vary")) == 1 ? w : h;
    // A picture that cannot be loaded, or a box without height, takes no room.
    if (FitPicture(StoredPicture(file).size(), pw, ph).isEmpty()) {
        g_text.LastTextSize.Height = 0;
        return {};
    }
    const RendererState& r = Renderer();
    // A picture that crosses an edge of the body is drawn into the part inside it, and not at all
    // when half or less would remain. With a body top of 1000, a picture 1000 high at 700 loses
    // 301 and is drawn 699 high from 1001; at 400 it would keep 399 and is left out. Measuring
    // reports the uncut size.
    if (!measureOnly && r.PageClipOn && r.RecordSplit && ph > 0) {
        const double bodyEnd = double(r.BodyTop) + r.BodyHeight - kPieceOverlap;
        if (y <= r.BodyTop) {
            const double cut = std::clamp(double(r.BodyTop) - y + 1, 1.0, 100000.0);
            if ((ph - cut) / ph <= 0.5)
                return {};
            y += cut;
            ph -= cut;
        } else if (y + ph > bodyEnd) {
            if ((bodyEnd - y) / ph <= 0.5)
                return {};
            ph = bodyEnd - y;
        }
    }
    if (!measureOnly)
        DrawElementPicture(s, x, y, pw, ph, file);
    g_text.LastTextSize.Height = Whole(ph);
    return TextSize{Whole(pw), Whole(ph)};
}

// The break of a line wider than the box: the length of the row (before trailing blanks go),
// by the rule of the guessed prefix. Widths of prefixes grow with their length, so the widest
// prefix that fits is found from a proportional guess in a few measurements.
qsizetype BreakLength(ReportSurface& m, const QString& line, qsizetype measured, double measuredWidth,
                      double boxWidth)
{
    // The result is at least 1, so the caller's line gets shorter with every row and its loop
    // ends. Take "hello world again" at 100 twips a character in a box of 1000: 10 characters fit,
    // 9 are tried, the ninth is inside a word, and the last blank before it gives 6. The row is
    // "hello " and the rest "world again".
    const qsizetype len = line.size();
    // The guess of the rule, and no prefix longer than it counts.
    const double ratio = measuredWidth > 0 ? double(measured) * boxWidth / measuredWidth : double(measured);
    const qsizetype g = qsizetype(std::min(double(len), std::floor(std::max(0.0, ratio)))) + 5;
    const qsizetype limit = std::min(g, len);
    auto fits = [&](qsizetype k) { return k <= 0 || WidthOn(m, line.left(k)) <= boxWidth; };
    qsizetype k = std::clamp(qsizetype(ratio), qsizetype(0), limit);
    // From the guess, k climbs while one more character fits, or falls until the prefix fits. It
    // ends quickly when the guess is near, without measuring every prefix from the start.
    if (fits(k)) {
        while (k < limit && fits(k + 1))
            ++k;
    } else {
        do
            --k;
        while (k > 0 && !fits(k));
    }
    if (k < 2)
        return 1;  // not even two characters fit: a row of one
    qsizetype b = k - 1;
    // A break inside a word goes back to just after the last blank before it. A word with no blank
    // before it is cut where it stands.
    if (line[b - 1] != QLatin1Char(' ')) {
        qsizetype blank = 0;
        for (qsizetype i = b - 1; i >= 1; --i)
            if (line[i - 1] == QLatin1Char(' ')) {
                blank = i;
                break;
            }
        if (blank > 0)
            b = blank;
    }
    // A row of blanks alone would be trimmed to nothing, and DrawTextElement would then return an
    // empty size, so the longer row is tried instead.
    if (IsBlank(line.left(b)))
        b = k - 1;
    return b;
}

}  // namespace

ReportTextState& ReportText()
{
    return g_text;
}

void ResetReportText()
{
    g_text = ReportTextState();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetReportText)

void GetTextSize(ReportSurface* surface, const QString& text, double& width, double& height)
{
    if (SeamOn()) {
        width = g_text.CharWidth * double(text.size());
        height = g_text.RowHeight;
        return;
    }
    // A null surface or one without a device context gets the same 16 pixel estimate as WidthOn.
    // These calls are not counted in Measurements.
    draw::DC* dc = surface ? surface->GetDC() : nullptr;
    if (!dc) {
        width = 16.0 * kTwipsX * double(text.size());
        height = 16.0 * kTwipsX;
        return;
    }
    dc->SelectFont(surface->Font());
    const QSize e = dc->GetTextExtent(text);
    width = Whole(e.width() * surface->TwipsPerPixelX());
    height = Whole(e.height() * surface->TwipsPerPixelY());
}

void DrawTextLines(ReportSurface& surface, double x, double y, const QString& text, const QString& style,
                   long long colour, int align)
{
    // Splits at line ends and calls itself once per line; a single line holds no line end, so the
    // recursion is one level deep. An empty line is replaced by one blank, whose height moves the
    // next line down.
    if (text.contains(kCrLf)) {
        double runningY = y;
        for (QString line : text.split(kCrLf)) {
            if (line.isEmpty())
                line = QStringLiteral(" ");
            double w = 0, h = 0;
            GetTextSize(&surface, line, w, h);
            DrawTextLines(surface, x, runningY, line, style, colour, align);
            runningY += h;
        }
        return;
    }
    double w = 0, h = 0;
    GetTextSize(&surface, text, w, h);
    if (style == QLatin1String("comm")) {
        surface.SetForeColor(g_text.OverviewMode ? draw::RGB(150, 150, 150) : draw::RGB(0, 0, 0));
        const draw::ColorRef box = g_text.OverviewMode ? draw::RGB(230, 230, 230) : draw::RGB(255, 200, 200);
        surface.Line(x, y, x + w, y + h, box, draw::LineKind::BoxFilled);
    }
    // Aligned to the whole surface, not to a box, and by other numbers than in DrawTextRow: 1 and
    // 200 centre, 100 goes to the right edge less 5 screen pixels. On a surface 10000 wide with x
    // = 0, a text of 2000 is centred at 4000.
    double at = x;
    if (align == 1 || align == 200)
        at = x + (surface.Width() - w) / 2;
    else if (align == 100)
        at = x + surface.Width() - w - 5 * kTwipsX;
    const draw::ColorRef kept = surface.ForeColor();
    // A colour of -1 prints in the surface's present colour. Another colour is set for this text
    // and taken back afterwards.
    if (colour != -1)
        surface.SetForeColor(draw::ColorRef(colour));
    surface.SetCurrentX(at);
    surface.SetCurrentY(y);
    surface.Print(text);
    if (colour != -1)
        surface.SetForeColor(kept);
}

double MeasureTextWidth(ReportSurface* surface, const QString& text)
{
    // Counted here because WidthOn, which counts its own calls, is not reached without a surface.
    if (!surface) {
        ++g_text.Measurements;
        return 16.0 * kTwipsX * double(text.size());
    }
    return WidthOn(*surface, text);
}

void GetCursorTwips(double& x, double& y)
{
    // The position is that of the whole screen, not of a window or a surface.
    const QPoint p = QCursor::pos();
    x = double(p.x()) * kTwipsX;
    y = double(p.y()) * kTwipsX;
}

QString ReplaceTabs(const QString& text)
{
    // One blank for one tab keeps the length of the text. Row breaking and trimming look for
    // blanks only, so tabs must be gone before them.
    QString out = text;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out;
}

double InnerMargin(const QString& pars, int side)
{
    // Sides are 0 left, 1 right, 2 top and 3 bottom. Negative, non-finite or unknown ones count as
    // 0, and a margin stops at 144000 twips, which is 100 inches.
    static const QString keys[] = {QStringLiteral("margin0"), QStringLiteral("margin1"),
                                   QStringLiteral("margin2"), QStringLiteral("margin3")};
    constexpr double kMost = 100 * 1440;
    if (side < 0 || side > 3)
        return 0;
    const double v = ValD(GetPar(pars, keys[side]));
    return std::isfinite(v) ? std::clamp(v, 0.0, kMost) : 0;
}

TextSize DrawTextElement(ReportSurface& surface, const QString& pars, double x, double y, double width,
                         double height, const QString& rawText, int alignment, long long colour,
                         bool measureOnly, bool pictureValues)
{
    if (pictureValues && rawText.startsWith(QLatin1String("{IMAGE}")))
        return DrawPictureValue(surface, pars, x, y, width, height, rawText, measureOnly);

    const double spacing = pars.isEmpty() ? 1 : LineSpacing(pars);
    // Cleared before the early returns below, so a text that is not drawn leaves a size of 0 and
    // not that of the text before it.
    g_text.LastTextSize = TextSize();
    // Whole twips, as the box is placed.
    const auto margin = [&pars](int side) { return std::nearbyint(InnerMargin(pars, side)); };
    const double marginLeft = margin(0);
    const double marginTop = margin(2);
    x += marginLeft;
    y += marginTop;
    width -= marginLeft + margin(1);
    const double marginsDown = marginTop + margin(3);
    height -= marginsDown;
    if (rawText.isEmpty())
        return {};
    const QString fontText = pars.isEmpty() ? QString() : GetPar(pars, QStringLiteral("font"));
    if (!fontText.isEmpty())
        surface.SetFont(FontOfText(fontText));
    ReportSurface& m = g_text.TextMeasurer ? *g_text.TextMeasurer : surface;
    // The measurer needs the same font as the surface, or the rows would be broken for other
    // letter widths than those printed.
    if (&m != &surface && !fontText.isEmpty())
        m.SetFont(surface.Font());
    const QString text = ReplaceTabs(rawText);
    surface.SetForeColor(g_text.OverviewMode ? draw::RGB(150, 150, 150) : draw::ColorRef(colour));

    const bool growsSideways = GetPar(pars, QStringLiteral("varx")) == QLatin1String("1");
    const bool growsDown = GetPar(pars, QStringLiteral("vary")) == QLatin1String("1");
    // One sample with tall and descending letters gives the height of every row, so the spacing
    // doesn't change with what a row contains.
    const double rowH = Whole(HeightOn(m, QStringLiteral("aAbBwWjH12{}")));
    // A box too narrow for three letters shows nothing, unless it may grow sideways.
    if (width < WidthOn(m, QStringLiteral("aaa")) && !growsSideways)
        return {};
    // Top and bottom margins that take the whole box leave its text no room, as the side ones do.
    if (marginsDown > 0 && height <= 0 && !growsDown)
        return {};

    int32_t r = 0;
    qsizetype at = 0;
    bool stop = false;
    while (!stop && at < text.size()) {
        const qsizetype end = text.indexOf(kCrLf, at);
        QString line = end < 0 ? text.mid(at) : text.mid(at, end - at);
        // Goes on after the line end. A text that closes with a line end gets no further row for
        // it, while an empty line in the middle still takes one.
        at = end < 0 ? text.size() : end + 2;
        do {
            QString row;
            // A long line is guessed from its start: measuring all of a long paragraph for
            // every row would cost its length squared.
            qsizetype measured = std::min(line.size(), kProbeChars);
            double lw = MeasureTextWidth(&m, line.left(measured));
            // The start of the line fits, which says nothing about the rest, so here the whole
            // line has to be measured.
            if (measured < line.size() && !(lw > width)) {
                measured = line.size();
                lw = MeasureTextWidth(&m, line);
            }
            if (lw > width && !growsSideways) {
                const qsizetype b = BreakLength(m, line, measured, lw, width);
                row = RightTrimmed(line.left(b));
                line = line.mid(b);
                if (row.isEmpty()) {
                    g_text.LastTextSize = TextSize();
                    return {};
                }
            } else {
                row = line;
                line.clear();
            }
            // The position is worked out from the row number and not added up, so rounding doesn't
            // build up down the page. The last row of a line is marked, as justified text leaves
            // it unstretched.
            DrawTextRow(surface, row, alignment, x, Whole(y + spacing * rowH * r), Whole(width),
                        line.isEmpty(), measureOnly, pars);
            ++r;
            // Tests whether one more row would still fit, so the first row is drawn however low
            // the box is. With rows of 240 and a height of 600, the second row stops the text, as
            // a third would need 720.
            if (spacing * rowH * r + rowH > height && !growsDown) {
                stop = true;
                break;
            }
        } while (!line.isEmpty());
    }
    // Margins are not included; a caller that needs the full height adds InnerMargin for the top
    // and bottom. Rows that DrawTextRow left out for the page body count as well: two rows of 240
    // at a spacing of 1.5 give 720.
    g_text.LastTextSize.Height = Whole(spacing * rowH * r);
    return g_text.LastTextSize;
}

void DrawTextRow(ReportSurface& surface, const QString& row, int alignment, double x, double y, int32_t width,
                 bool last, bool measureOnly, const QString& pars)
{
    Q_UNUSED(pars);
    if (IsBlank(row))
        return;
    ReportSurface& m = g_text.TextMeasurer ? *g_text.TextMeasurer : surface;
    const RendererState& r = Renderer();
    // A row at the body's top belongs to the piece before, which showed it in the overlap; the
    // first piece has none before it and keeps its top row.
    const bool shownBefore = r.PieceIndex > 0 ? y <= r.BodyTop : y < r.BodyTop;
    // Only the top of the row is tested, so a row is drawn whole or not at all. A row left out
    // here doesn't widen LastTextSize either.
    if (r.PageClipOn && r.RecordSplit &&
        (shownBefore || y > double(r.BodyTop) + r.BodyHeight - kPieceOverlap))
        return;
    const int32_t mw = Whole(WidthOn(m, row));
    // Rows are measured where they are drawn, so one measure serves both.
    const int32_t t = &m == &surface ? mw : Whole(WidthOn(surface, row));
    // The width of the text is that of its widest row so far. It is noted before the measuring
    // call returns, so measuring and drawing report the same.
    g_text.LastTextSize.Width = std::max(g_text.LastTextSize.Width, mw);
    if (measureOnly)
        return;
    surface.SetCurrentY(y);
    auto printAt = [&](double px, const QString& s) {
        surface.SetCurrentX(px);
        surface.SetCurrentY(y);
        surface.Print(s);
    };
    switch (alignment) {
    case 0:
        printAt(x, row);
        break;
    case 1:
        // Uses the width on the drawing surface, so that the printed row ends at the right edge
        // even when another surface did the measuring. With x = 100, a width of 1000 and a row of
        // 400, it starts at 700.
        printAt(x + width - t, row);
        break;
    case 2:
        printAt(x + width / 2.0 - mw / 2.0, row);
        break;
    case 3: {
        if (last) {
            printAt(x, row);
            break;
        }
        // Trimming would lose the blanks at the start of the row, so they are counted first and
        // put back in front of the first word, which keeps an indent.
        qsizetype lead = 0;
        while (lead < row.size() && row[lead] == QLatin1Char(' '))
            ++lead;
        QStringList words = row.trimmed().split(QLatin1Char(' '));
        words[0] = QString(lead, QLatin1Char(' ')) + words[0];
        std::vector<double> widths;
        widths.reserve(std::size_t(words.size()));
        double sum = 0;
        for (const QString& w : words) {
            widths.push_back(Whole(WidthOn(surface, w)));
            sum += widths.back();
        }
        // The free room is shared evenly between the words. In a width of 1000, words of 200, 300
        // and 200 leave gaps of 150 and start at 0, 350 and 800. A single word has no gap and
        // stays at the left.
        const double gap = words.size() > 1 ? (width - sum) / double(words.size() - 1) : 0;
        double pos = x;
        for (qsizetype i = 0; i < words.size(); ++i) {
            printAt(Whole(pos), words[i]);
            pos = Whole(pos) + widths[std::size_t(i)] + gap;
        }
        break;
    }
    // Another alignment value prints nothing, though the width of the row has been counted.
    default:
        break;
    }
}

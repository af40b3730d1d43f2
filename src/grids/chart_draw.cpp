/*
 * Draws bar, line, area and pie charts onto a canvas from one settings string and a table of
 * series values. The string is wrapped with the picture size as a look object, Painter::Layout
 * measures the texts and fixes margins, legend, plot rectangle and value axis, and Painter::Draw
 * then paints strictly from that layout. Drawing must follow a layout whose Drawable flag is set,
 * as the pixel helpers divide by the axis range it chose. The entry points near the end scale the
 * device to chart units, clip to the target area and call those two steps in order.
 */
#include "grids/chart_draw.h"

#include "common/colours.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "grids/chart_canvas.h"
#include "grids/chart_data.h"
#include "grids/chart_layout.h"
#include "platform/draw/dc.h"
#include "startup/font_settings.h"

#include <QFontMetricsF>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Degrees per radian, cut short, so angle / kDegree is radians only approximately: at 90 degrees
// the cosine comes out near -0.00002 and not exactly 0. Code that uses it must not compare such
// results with 0.
constexpr double kDegree = 57.295;

// Sector colours of pies, one after another.
const draw::ColorRef kPiePalette[] = {
    draw::RGB(0x4F, 0x81, 0xBD), draw::RGB(0xC0, 0x50, 0x4D), draw::RGB(0x9B, 0xBB, 0x59),
    draw::RGB(0x80, 0x64, 0xA2), draw::RGB(0x4B, 0xAC, 0xC6), draw::RGB(0xF7, 0x96, 0x46),
    draw::RGB(0x2C, 0x4D, 0x75), draw::RGB(0x77, 0x2C, 0x2A), draw::RGB(0x5F, 0x75, 0x30),
    draw::RGB(0x4D, 0x3B, 0x62), draw::RGB(0x27, 0x6A, 0x7C), draw::RGB(0xB6, 0x57, 0x08),
};

// Only the low 24 bits are the colour; anything above them in a number read from the settings is
// dropped, so it cannot disturb later colour arithmetic.
ChartColor Opaque(draw::ColorRef c)
{
    return ChartColor{c & 0xFFFFFFu, 255};
}
const ChartColor kWhite = Opaque(draw::RGB(255, 255, 255));
// Fully transparent; handed over as the outline colour of the depth faces, which get no edge of
// their own.
const ChartColor kNone{0, 0};

// Positive amounts are used for lit faces and negative ones for shaded faces and outlines. The
// alpha is carried over, so the faces and edges of a translucent series stay equally translucent.
ChartColor Shifted(ChartColor c, int amount)
{
    return ChartColor{draw::ColorRef(ShiftColor(int32_t(c.Rgb), amount)) & 0xFFFFFFu, c.Alpha};
}

}  // namespace

// --- the settings as the painter reads them ---

ChartLook::ChartLook(const QString& pars, double width, double height) : Pars(pars), W(width), H(height)
{
    // Fonts keep their set size until the longer side passes 700 units and then grow with it: a
    // picture 1400 wide doubles them. A size of 0 by 0, as used for plain text measuring, gives a
    // scale of 1.
    const double side = std::max(W, H);
    FontScale = side > 700 ? side / 700 : 1;
}

long ChartLook::Long(const QString& key) const
{
    return GetParLong(Pars, key);
}

ChartColor ChartLook::Colour(const QString& key) const
{
    return Opaque(draw::ColorRef(GetParLong(Pars, key)));
}

draw::Font ChartLook::FontOf(const QString& key) const
{
    const FontDef def = TextToFont(GetPar(Pars, key));
    draw::Font f;
    // The settings name Arial; fontconfig answers with a metric-compatible face.
    f.name = def.Name.isEmpty() ? QStringLiteral("Arial") : def.Name;
    // A missing, zero or negative size counts as 12.
    double size = def.Size > 0 ? def.Size : 12;
    // Rounding happens only when the picture scales its fonts, so a fractional size survives at
    // scale 1. With a scale of 1.5 a size of 12 becomes 18.
    if (FontScale != 1)
        size = std::nearbyint(size * FontScale);
    f.size = std::clamp(size, 1.0, 500.0);
    f.SetBold(def.Bold);
    f.italic = def.Italic;
    return f;
}

// Turns the marker into a real newline, which is what the measuring and drawing helpers split on.
// Text that skips this step shows the marker literally.
QString ExpandLineBreaks(const QString& text)
{
    QString out = text;
    ReplaceNoCase(out, QStringLiteral("[br]"), QStringLiteral("\n"));
    return out;
}

// The level counts transparency in tenths, 0 being opaque: level 4 gives alpha 255 - 100 = 155,
// level 9 gives 30. Negative levels count as 0.
ChartColor ColorWithAlpha(draw::ColorRef colour, long level)
{
    // Needs its own branch, since the formula below would leave an alpha of 5 at level 10 instead
    // of full transparency.
    if (level >= 10)
        return ChartColor{colour & 0xFFFFFFu, 0};
    const long t = std::clamp(level, 0L, 10L) * 25;
    return ChartColor{colour & 0xFFFFFFu, int(255 - t)};
}

namespace {

QString NumberText(double v, int decimals)
{
    // Negative decimals mean the plain number: up to 12 significant digits, which hides binary
    // rounding noise, so 0.1 + 0.2 prints as 0.3. From 1e12 upwards this form switches to an
    // exponent.
    if (decimals < 0)
        return QString::number(v, 'g', 12);
    // At most 12 decimals, whatever the template asks for.
    return QString::number(v, 'f', std::min(decimals, 12));
}

// "{name}" and "{name|n}" of a label template replaced by the number.
void ReplaceNumber(QString& out, const QString& name, double v, int defaultDecimals)
{
    // Compiled once and kept. It matches a placeholder of any name, and the loop below picks out
    // the wanted one.
    static const QRegularExpression any(QStringLiteral("\\{(\\w+)(?:\\|(\\d+))?\\}"));
    QString result;
    qsizetype last = 0;
    auto it = any.globalMatch(out);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // A placeholder of another name is stepped over without moving last, so it is copied
        // unchanged with the next piece of text and is still there for a later call.
        if (m.captured(1).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        result += out.mid(last, m.capturedStart() - last);
        // The number goes into a separate result, so inserted text is never searched again. A
        // digit count too large for an int converts to 0 decimals.
        result += NumberText(v, m.captured(2).isEmpty() ? defaultDecimals : m.captured(2).toInt());
        last = m.capturedEnd();
    }
    result += out.mid(last);
    out = result;
}

}  // namespace

// For value 3, label Tom and percent 37.5 the format "{label}[br]{percent|1}%" gives Tom on one
// line and 37.5% on the next. A percent without a digit count gets two decimals.
QString ChartLabelText(const QString& format, double value, const QString& label, double percent)
{
    QString out = ExpandLineBreaks(format);
    ReplaceNumber(out, QStringLiteral("value"), value, -1);
    ReplaceNumber(out, QStringLiteral("percent"), percent, 2);
    // The label goes in last, so braces inside a category name are not taken for number
    // placeholders. Line breaks were expanded before it, so a break marker within a label stays as
    // text.
    ReplaceNoCase(out, QStringLiteral("{label}"), label);
    return out;
}

// --- measuring ---

namespace {

// The width is that of the widest line, the height the sum of all lines. Splitting an empty text
// still yields one empty line, so the canvas is asked at least once.
QSizeF MeasureLines(ChartCanvas& canvas, const draw::Font& font, const QString& text)
{
    double w = 0, h = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QSizeF s = canvas.Measure(font, line);
        w = std::max(w, s.width());
        h += s.height();
    }
    return QSizeF(w, h);
}

// Multi-line text turned about its top left.
void DrawLines(ChartCanvas& canvas, QPointF at, const QString& text, const draw::Font& font, ChartColor c,
               double angle)
{
    // Lines advance at right angles to the reading direction. At 0 degrees each line goes below
    // the last; at 90 degrees the text reads upwards and the next line lies to the right.
    const double rad = angle / kDegree;
    const QStringList lines = text.split(QLatin1Char('\n'));
    double down = 0;
    for (const QString& line : lines) {
        canvas.Text(QPointF(at.x() + down * std::sin(rad), at.y() + down * std::cos(rad)), line, font, c,
                    angle);
        down += canvas.Measure(font, line).height();
    }
}

// Where a text of size s turned by angle lands so that its box (turned) is centred on p:
// the top left of the unturned text.
QPointF CentredAt(QPointF p, QSizeF s, double angle)
{
    const double rad = angle / kDegree;
    // The centre of the text relative to its top left, turned counter-clockwise.
    const double cx = s.width() / 2, cy = s.height() / 2;
    // Example: a 40 by 10 text at 90 degrees centred on (100, 100) gives rx = 5 and ry = -20, so
    // drawing starts at (95, 120) and runs upwards to 80.
    const double rx = cx * std::cos(rad) + cy * std::sin(rad);
    const double ry = -cx * std::sin(rad) + cy * std::cos(rad);
    return QPointF(p.x() - rx, p.y() - ry);
}

// The turned box's extent across x and y.
QSizeF TurnedExtent(QSizeF s, double angle)
{
    // The absolute values keep the extents positive for angles beyond a quarter turn. A 40 by 10
    // box at 90 degrees measures 10 by 40.
    const double rad = angle / kDegree;
    const double c = std::fabs(std::cos(rad)), n = std::fabs(std::sin(rad));
    return QSizeF(s.width() * c + s.height() * n, s.width() * n + s.height() * c);
}

}  // namespace

// The font text is wrapped as a settings string with the single key f, so it passes through the
// same parsing and defaults as a chart font. The result is for the unscaled font, while a picture
// larger than 700 units draws bigger letters.
double MeasureChartText(const QString& fontText, const QString& text, bool vertical)
{
    const ChartLook look(QStringLiteral("f=") + fontText, 0, 0);
    draw::DC dc;
    DcChartCanvas canvas(dc, QPointF(), 1);
    const QSizeF s = MeasureLines(canvas, look.FontOf(QStringLiteral("f")), text);
    return vertical ? s.height() : s.width();
}

// --- the value axis ---

ValueAxis ChooseValueAxis(double low, double high, double length, double labelLength)
{
    ValueAxis a;
    // Zero is always on the axis, as bars and plain areas grow from it.
    low = std::min(low, 0.0);
    high = std::max(high, 0.0);
    // A NaN gets through the min and max above because its comparisons are false, so the test has
    // to come after them. Such a range falls back to 0 to 1.
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 1;
    }
    if (high - low <= 0)
        high = low + 1;
    // Number of steps that fit when each label gets twice its own length; at least one, even if
    // the plot has no length.
    const int fit = std::max(1, int(length / std::max(1.0, 2 * labelLength)));
    // The step is the smallest of 1, 2, 2.5, 5 or 10 times a power of ten that is not below raw.
    // Data up to 87 on 300 units with labels 15 high: fit 10, raw 8.7, step 10, axis 0 to 90.
    const double raw = (high - low) / fit;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = 10 * mag;
    // The small tolerance lets a raw step that equals a candidate but for rounding error take that
    // candidate and not the next larger one.
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * mag >= raw * (1 - 1e-9)) {
            step = m * mag;
            break;
        }
    // Both ends are moved outwards to whole steps. The 1e-9 keeps an end that already lies on a
    // step from being pushed one step further by rounding error.
    a.Low = std::floor(low / step + 1e-9) * step;
    a.High = std::ceil(high / step - 1e-9) * step;
    // Keeps High above Low, which the value to pixel conversion divides by.
    if (a.High <= a.Low)
        a.High = a.Low + step;
    a.Step = step;
    return a;
}

namespace {

// Returns the upper end and hands the lower end back through low. Both start at 0, so the range
// always touches zero.
double DataRangeOf(const ChartData& data, int type, double& low)
{
    low = 0;
    double high = 0;
    const std::size_t n = std::size_t(data.Labels.size());
    // The 100 % types have a fixed scale; the data is not looked at.
    if (type == 6 || type == 8) {
        low = 0;
        return 100;
    }
    if (type == 5 || type == 7) {
        // Positive and negative values are summed apart for each category: 5, -2 and 3 give a
        // range of -2 to 8. A running sum over the same values, as the stacked areas use, stays
        // within these bounds.
        for (std::size_t k = 0; k < n; ++k) {
            double pos = 0, neg = 0;
            for (const auto& s : data.Values) {
                // As drawn: a value that is no finite number stacks as 0.
                const double v = k < s.size() && std::isfinite(s[k]) ? s[k] : 0;
                (v >= 0 ? pos : neg) += v;
            }
            high = std::max(high, pos);
            low = std::min(low, neg);
        }
        return high;
    }
    // Series may be shorter than the label list, and values beyond the last label do not count, as
    // they are not drawn either.
    for (const auto& s : data.Values)
        for (std::size_t k = 0; k < n && k < s.size(); ++k) {
            // One NaN or infinity would otherwise spoil the scale for the whole chart.
            if (std::isfinite(s[k])) {
                high = std::max(high, s[k]);
                low = std::min(low, s[k]);
            }
        }
    return high;
}

// One chart drawn: the layout of Part one, then the plot.
class Painter {
public:
    // Only references are kept, so canvas, look and data must outlive the painter. The callers
    // create the look as a local variable ahead of it.
    Painter(ChartCanvas& c, const ChartLook& look, const ChartData& data, int band)
        : m_c(c), m_look(look), m_data(data), m_band(band)
    {}
    ChartLayout Layout();
    void Draw(const ChartLayout& l);

private:
    long L(const char* key) const { return m_look.Long(QLatin1String(key)); }
    // Many settings exist once per axis under the same key plus x or y; this and the three readers
    // below join the two parts, which lets one loop handle both axes.
    long Ls(const char* key, const char* s) const
    {
        return m_look.Long(QLatin1String(key) + QLatin1String(s));
    }
    ChartColor Cs(const char* key, const char* s) const
    {
        return m_look.Colour(QLatin1String(key) + QLatin1String(s));
    }
    draw::Font Fs(const char* key, const char* s) const
    {
        return m_look.FontOf(QLatin1String(key) + QLatin1String(s));
    }
    QString Ts(const char* key, const char* s) const
    {
        return GetPar(m_look.Pars, QLatin1String(key) + QLatin1String(s));
    }
    int Sets() const { return int(m_data.Values.size()); }
    int Points() const { return int(m_data.Labels.size()); }
    // A short series reads as 0 beyond its end, and so does a value that is not finite, so drawing
    // needs no further checks. The series index itself is not checked; callers stay below Sets().
    double Value(int i, int k) const
    {
        const auto& s = m_data.Values[std::size_t(i)];
        const double v = std::size_t(k) < s.size() ? s[std::size_t(k)] : 0;
        return std::isfinite(v) ? v : 0;
    }
    // Colour and transparency are stored per series, with the zero-based series number at the end
    // of the key.
    ChartColor SetColour(int i) const
    {
        return ColorWithAlpha(draw::ColorRef(m_look.Long(QStringLiteral("cd_ds_col") + QString::number(i))),
                              m_look.Long(QStringLiteral("cd_ds_transp") + QString::number(i)));
    }
    QString SetName(int i) const
    {
        return GetPar(m_look.Pars, QStringLiteral("cd_ds_name") + QString::number(i));
    }
    QString ValueText(double v) const;

    QSizeF LegendSize(double width);
    void DrawLegend(const ChartLayout& l);
    void DrawAxes(const ChartLayout& l);
    void DrawSeries(const ChartLayout& l);
    void DrawBar(const QRectF& r, ChartColor c, int shape, double depth, bool horizontal);
    void DrawDataLabel(QPointF at, double v, const QString& label, double percent);
    void DrawPie(const ChartLayout& l);

    // Value to pixel along the value axis.
    double V(const ChartLayout& l, double v) const
    {
        // The fraction is not limited to 0 to 1. Pixels grow downwards, so the upright axis
        // subtracts from the bottom: on an axis of 0 to 90 with bottom 280 and height 270, the
        // value 30 lies at 190.
        const double f = (v - l.Axis.Low) / (l.Axis.High - l.Axis.Low);
        return l.Swapped ? l.Plot.left() + f * l.Plot.width() : l.Plot.bottom() - f * l.Plot.height();
    }
    // Centre of category k along the category axis.
    double C(const ChartLayout& l, int k) const
    {
        // At least one slot, so an empty chart does not divide by zero. Four categories over 200
        // units have centres 25, 75, 125 and 175 from the start; with swapped axes they run from
        // top to bottom.
        const int n = std::max(1, Points());
        return l.Swapped ? l.Plot.top() + (k + 0.5) * l.Plot.height() / n
                         : l.Plot.left() + (k + 0.5) * l.Plot.width() / n;
    }

    ChartCanvas& m_c;
    const ChartLook& m_look;
    const ChartData& m_data;
    // Height kept free above the plot and above a legend placed on top.
    int m_band;
};

// Must use the same box size, gaps and line steps as DrawLegend, or the entries no longer fit the
// frame. A series without a name gets no entry, and with no entries at all the size is empty and
// Layout places no legend.
QSizeF Painter::LegendSize(double)
{
    const draw::Font f = m_look.FontOf(QStringLiteral("cd_legend_font"));
    // Positions below 2 stand beside the plot and list entries downwards; the others list them in
    // a row.
    const bool vertical = L("cd_legend_pos") < 2;
    const double lineH = m_c.Measure(f, QStringLiteral("Ag")).height();
    const double box = std::round(lineH * 0.7);
    double w = 0, h = 0;
    int entries = 0;
    for (int i = 0; i < Sets(); ++i) {
        const QString name = SetName(i);
        if (name.isEmpty())
            continue;
        // Colour box, a gap of 6, then the name. With line height 16 the box is 11, so names 40
        // and 60 wide need 57 and 77.
        const double ew = box + 6 + m_c.Measure(f, name).width();
        if (vertical) {
            w = std::max(w, ew);
            h += lineH + (entries ? 2 : 0);
        } else {
            w += ew + (entries ? 16 : 0);
            h = lineH;
        }
        ++entries;
    }
    if (!entries)
        return QSizeF();
    // Adds 6 at the left and right and 4 above and below. The two entries of 57 and 77 give 89 by
    // 42 stacked, or 162 by 24 in a row.
    return QSizeF(std::round(w + 12), std::round(h + 8));
}

// The order matters: margins come from the label sizes, the legend then takes its part of the
// plot, and only the remaining length can decide the step of the value axis.
ChartLayout Painter::Layout()
{
    ChartLayout l;
    const double W = m_look.W, H = m_look.H;
    l.Type = int(L("cd_type"));
    // An unknown type is drawn as type 0, upright bars side by side.
    if (l.Type < 0 || l.Type > 8)
        l.Type = 0;
    l.Swapped = l.Type == 1;
    l.MaxValue = (l.Type == 6 || l.Type == 8) ? 100 : m_data.MaxValue;
    const double smaller = std::min(W, H);
    // The 3D switch is a factor, so 0 makes the chart flat. The depth follows the smaller side: a
    // setting of 10 gives 10 units at 300 and 20 at 600, limited to a third of that side.
    l.Depth = std::nearbyint(double(L("cd_3dval")) * double(L("cd_3d")) * smaller / 300);
    l.Depth = std::clamp(l.Depth, 0.0, std::floor(smaller / 3));
    double ay = double(L("cd_axis_angley")), ax = double(L("cd_axis_anglex"));
    // With swapped axes each label's room is needed in the other direction. Replacing the angle by
    // 90 minus itself exchanges sine and cosine in the two extents computed below, so the same
    // formulas serve both cases.
    if (l.Swapped) {
        ay = 90 - ay;
        ax = 90 - ax;
    }
    // Stands for a wide axis label: the largest value with room for a minus sign, and more digits
    // when it is below 10, where steps may be fractions. A maximum of 250 gives -250, one of 8
    // gives 0.0-8.
    QString sample = QStringLiteral("-") + QString::number(l.MaxValue);
    if (l.MaxValue < 10)
        sample = QStringLiteral("0.0") + sample;
    l.ValueSample = sample;
    QString ty = ExpandLineBreaks(GetPar(m_look.Pars, QStringLiteral("cd_axis_formaty")));
    // Without a format the labels are the plain values, and their room is measured so.
    if (ty.isEmpty())
        ty = QStringLiteral("{value}");
    // Decimals asked for are imitated by zeros: with a maximum of 250, "{value|2}" becomes -25000,
    // which is wide enough for -250.00 but for the point.
    for (int i = 1; i <= 10; ++i)
        ReplaceNoCase(ty, QStringLiteral("{value|") + QString::number(i) + QLatin1Char('}'),
                      sample + QString(i, QLatin1Char('0')));
    ReplaceNoCase(ty, QStringLiteral("{value}"), sample);
    // Runs after the braced forms, so it only meets what they left over, such as the bare word or
    // a digit count above 10. The braces go next, and one more 0 leaves spare width.
    ReplaceNoCase(ty, QStringLiteral("value"), sample);
    ty.remove(QLatin1Char('{'));
    ty.remove(QLatin1Char('}'));
    ty += QLatin1Char('0');
    const QSizeF sy = MeasureLines(m_c, Fs("cd_axis_font", "y"), ty);
    // A longest label supplied with the data wins. Otherwise the one with the most characters is
    // taken, which is not necessarily the widest in pixels.
    QString longest = m_data.LongestLabel;
    if (longest.isEmpty())
        for (const QString& s : m_data.Labels)
            if (s.size() > longest.size())
                longest = s;
    const QSizeF sx = MeasureLines(m_c, Fs("cd_axis_font", "x"), longest);
    const double ey =
        sy.height() * std::fabs(std::sin(ay / kDegree)) + sy.width() * std::fabs(std::cos(ay / kDegree));
    const double ex =
        sx.height() * std::fabs(std::cos(ax / kDegree)) + sx.width() * std::fabs(std::sin(ax / kDegree));
    // These settings serve as factors in the sums below, so a 0 removes the room for that label
    // row or tick.
    const double valx = double(L("cd_axis_valx")), valy = double(L("cd_axis_valy"));
    const double tickx = double(L("cd_axis_tickx")), ticky = double(L("cd_axis_ticky"));
    const QString titlex = Ts("cd_axis_title", "x"), titley = Ts("cd_axis_title", "y");
    const double thx = titlex.isEmpty() ? 0 : MeasureLines(m_c, Fs("cd_axis_tfont", "x"), titlex).height();
    const double thy = titley.isEmpty() ? 0 : MeasureLines(m_c, Fs("cd_axis_tfont", "y"), titley).height();
    double left = 0, bottom = 0;
    // The title adds room only when there is one. With labels 30 wide, ticks on and a title 16
    // high, left is 31.5 + 6 + 20.8 = 58.3.
    if (!l.Swapped) {
        left = valy * ey * 1.05 + ticky * 6 + (titley.isEmpty() ? 0 : 1.3 * thy);
        bottom = valx * ex * 1.12 + tickx * 6 + 6 + (titlex.isEmpty() ? 0 : 1.05 * thx + 2);
    } else {
        left = valx * ex * 1.12 + tickx * 6 + 6 + (titlex.isEmpty() ? 0 : 1.05 * thx + 2);
        bottom = valy * ey * 1.12 + ticky * 6 + 6 + (titley.isEmpty() ? 0 : 1.05 * thy + 2);
    }
    // The depth is added above and at the right, because the 3D faces are offset up and to the
    // right and would otherwise leave the picture.
    double top = m_band + l.Depth + 10;
    const double right = l.Depth + 10;
    double pw = W - left - right, ph = H - top - bottom;
    // Pies get no legend. For other types it is cut out of the plot area, so each position changes
    // exactly the margins on its side; positions other than 1 to 3 go to the right.
    if (L("cd_legend") == 1 && l.Type != 4) {
        const QSizeF ls = LegendSize(W - left - right);
        const double lw = ls.width(), lh = ls.height();
        if (lw > 0) {
            switch (L("cd_legend_pos")) {
            case 1:
                l.Legend = QRectF(2, top, lw, lh);
                pw -= lw + 3;
                left += lw + 3;
                break;
            case 2:
                // Placed before top moves down by the legend height, directly under the reserved
                // band and centred over the plot.
                l.Legend = QRectF(std::nearbyint((pw - lw) / 2 + left + l.Depth), 2 + m_band, lw, lh);
                top += lh;
                ph -= lh;
                break;
            case 3:
                l.Legend = QRectF(std::nearbyint((pw - lw) / 2 + left), std::nearbyint(H - lh - 2), lw, lh);
                ph -= lh + 1;
                break;
            default:
                l.Legend = QRectF(std::nearbyint(W - lw - 4), top, lw, lh);
                pw -= lw + 1;
                break;
            }
        }
    }
    l.Left = left;
    l.Top = top;
    l.Right = right;
    l.Bottom = bottom;
    l.Plot = QRectF(left, top, pw, ph);
    double low = 0;
    const double high = DataRangeOf(m_data, l.Type, low);
    const double labelLength = l.Swapped ? sy.width() : sy.height();
    l.Axis = ChooseValueAxis(low, high, l.Swapped ? pw : ph, labelLength);
    // Below 10 units either way there is nothing sensible to draw, and callers must test this flag
    // before calling Draw.
    l.Drawable = pw >= 10 && ph >= 10;
    if (l.Type == 4) {
        // The size setting is the diameter in percent of the smaller side: 80 on a side of 300
        // gives a radius of 120. The pie is centred on the whole picture and ignores the margins,
        // so its own drawable test replaces the one above.
        l.PieRadius = double(L("cd_pie_size")) * std::min(W, H) / 200;
        l.PieCentre = QPointF(W / 2, H / 2);
        l.Drawable = l.PieRadius > 0 && W >= 10 && H >= 10;
    }
    return l;
}

// Axis ticks have no category and no share, so a format that asks for them gets an empty text and
// 0.
QString Painter::ValueText(double v) const
{
    const QString format = Ts("cd_axis_format", "y");
    if (format.isEmpty())
        return QString::number(v, 'g', 12);
    return ChartLabelText(format, v, QString(), 0);
}

// Later parts cover earlier ones: background, grid and frame, then the series, and the axes and
// legend on top, so bars cannot hide the axis lines.
void Painter::Draw(const ChartLayout& l)
{
    const double W = m_look.W, H = m_look.H;
    m_c.FillRect(QRectF(0, 0, W, H), kWhite);
    if (l.Type == 4) {
        DrawPie(l);
        return;
    }
    const QRectF plot = l.Plot;
    if (L("cd_plot_back") == 1) {
        const ChartColor back = m_look.Colour(QStringLiteral("cd_plot_backc"));
        if (L("cd_plot_backg") == 1)
            m_c.GradientRect(plot, QPointF(l.Left, l.Depth + 10), QPointF(W, H), back,
                             m_look.Colour(QStringLiteral("cd_plot_backgc")));
        else
            m_c.FillRect(plot, back);
    }
    const int n = Points();
    if (L("cd_plot_hgrid") == 1 || L("cd_plot_vgrid") == 1) {
        const ChartColor hgrid = m_look.Colour(QStringLiteral("cd_plot_hgridc"));
        const ChartColor vgrid = m_look.Colour(QStringLiteral("cd_plot_vgridc"));
        // Grid lines across the value axis at its ticks, and between the categories.
        const bool valueGrid = L(l.Swapped ? "cd_plot_vgrid" : "cd_plot_hgrid") == 1;
        // The settings name grid lines by their direction on screen. With swapped axes the
        // vertical lines therefore belong to the values and the horizontal ones to the categories,
        // and the colours change places too.
        const bool catGrid = L(l.Swapped ? "cd_plot_hgrid" : "cd_plot_vgrid") == 1;
        const ChartColor vc = l.Swapped ? vgrid : hgrid, cc = l.Swapped ? hgrid : vgrid;
        // Half a step of slack makes sure the line at the top end is drawn even if the repeated
        // addition ends slightly above it.
        if (valueGrid)
            for (double v = l.Axis.Low; v <= l.Axis.High + l.Axis.Step / 2; v += l.Axis.Step) {
                const double p = V(l, v);
                m_c.Line(l.Swapped ? QVector<QPointF>{{p, plot.top()}, {p, plot.bottom()}}
                                   : QVector<QPointF>{{plot.left(), p}, {plot.right(), p}},
                         vc, 1, draw::PS_SOLID);
            }
        // Lines lie halfway between neighbouring centres, so four categories give three lines and
        // none at the borders. Above 2000 categories they are left out.
        if (catGrid && n > 0 && n <= 2000)
            for (int k = 1; k < n; ++k) {
                const double p = (C(l, k - 1) + C(l, k)) / 2;
                m_c.Line(l.Swapped ? QVector<QPointF>{{plot.left(), p}, {plot.right(), p}}
                                   : QVector<QPointF>{{p, plot.top()}, {p, plot.bottom()}},
                         cc, 1, draw::PS_SOLID);
            }
    }
    if (L("cd_plot_edge") == 1) {
        const ChartColor edge = m_look.Colour(QStringLiteral("cd_plot_edgec"));
        m_c.Line({plot.topLeft(), plot.topRight(), plot.bottomRight(), plot.bottomLeft(), plot.topLeft()},
                 edge, 1, draw::PS_SOLID);
    }
    DrawSeries(l);
    DrawAxes(l);
    if (!l.Legend.isEmpty())
        DrawLegend(l);
}

void Painter::DrawAxes(const ChartLayout& l)
{
    const QRectF plot = l.Plot;
    for (const char* s : {"x", "y"}) {
        const bool isX = *s == 'x';
        // The category axis runs along the bottom (left when swapped), the value axis along
        // the left (bottom when swapped).
        const bool horizontal = isX != l.Swapped;
        const ChartColor line = Cs("cd_axis_col2", s);
        const ChartColor labelColour = Cs("cd_axis_col", s);
        const ChartColor titleColour = Cs("cd_axis_tcol", s);
        const bool labels = Ls("cd_axis_val", s) != 0;
        const bool drawLine = Ls("cd_axis_draw", s) != 0;
        const double tick = Ls("cd_axis_tick", s) != 0 ? 4 : 0;
        const double width = Ls("cd_axis_bold", s) != 0 ? 2 : 1;
        const draw::Font font = Fs("cd_axis_font", s);
        // Used as stored, unlike in Layout: here the turned box is computed in both directions and
        // the side that matters is picked afterwards.
        const double angle = double(Ls("cd_axis_angle", s));
        if (drawLine)
            m_c.Line(horizontal ? QVector<QPointF>{plot.bottomLeft(), plot.bottomRight()}
                                : QVector<QPointF>{plot.topLeft(), plot.bottomLeft()},
                     line, width, draw::PS_SOLID);
        // Places and texts of the labels.
        std::vector<std::pair<double, QString>> marks;
        if (isX) {
            const int n = Points();
            // Labels that would overlap are thinned: every k-th is drawn.
            double need = 0;
            // Measured on the longest label only, so the thinning suits all of them without
            // measuring thousands of texts.
            if (labels && n > 0) {
                const QSizeF e =
                    TurnedExtent(MeasureLines(m_c, font,
                                              m_data.LongestLabel.isEmpty() ? m_data.Labels.value(0)
                                                                            : m_data.LongestLabel),
                                 angle);
                need = horizontal ? e.width() : e.height();
            }
            const double spacing = (horizontal ? plot.width() : plot.height()) / std::max(1, n);
            // Labels needing 50 units in slots of 20 give ceil(2.5) = 3, so categories 0, 3, 6 and
            // so on are marked. Without any spacing just the first one remains.
            const int every = spacing > 0 ? std::max(1, int(std::ceil(need / spacing))) : std::max(1, n);
            for (int k = 0; k < n; k += every)
                marks.emplace_back(C(l, k), m_data.Labels[k]);
        } else {
            // The ticks are counted first and each value is computed from its index, so rounding
            // errors do not add up. The loop stops after 1000 steps in any case.
            const int count = int(std::nearbyint((l.Axis.High - l.Axis.Low) / l.Axis.Step));
            for (int k = 0; k <= count && k <= 1000; ++k) {
                const double v = l.Axis.Low + k * l.Axis.Step;
                // A tick at zero may come out as something like 1e-17; it is printed as 0 instead.
                marks.emplace_back(V(l, v), ValueText(std::fabs(v) < l.Axis.Step * 1e-9 ? 0 : v));
            }
        }
        // Farthest reach of the tick labels outside the plot, collected while they are drawn; the
        // title starts 2 units beyond it, so it has to come after this loop.
        double outer = 0;
        for (const auto& [p, text] : marks) {
            if (tick > 0)
                m_c.Line(horizontal ? QVector<QPointF>{{p, plot.bottom()}, {p, plot.bottom() + tick}}
                                    : QVector<QPointF>{{plot.left() - tick, p}, {plot.left(), p}},
                         line, 1, draw::PS_SOLID);
            // The tick above is drawn even where the label is switched off or empty.
            if (!labels || text.isEmpty())
                continue;
            const QSizeF size = MeasureLines(m_c, font, text);
            const QSizeF e = TurnedExtent(size, angle);
            QPointF centre;
            if (horizontal) {
                centre = QPointF(p, plot.bottom() + tick + 3 + e.height() / 2);
                outer = std::max(outer, tick + 3 + e.height());
            } else {
                centre = QPointF(plot.left() - tick - 3 - e.width() / 2, p);
                outer = std::max(outer, tick + 3 + e.width());
            }
            DrawLines(m_c, CentredAt(centre, size, angle), text, font, labelColour, angle);
        }
        const QString title = Ts("cd_axis_title", s);
        if (!title.isEmpty()) {
            const draw::Font tf = Fs("cd_axis_tfont", s);
            const QSizeF ts = MeasureLines(m_c, tf, title);
            // Kept inside the picture where the labels took more room than was kept for them.
            if (horizontal) {
                // With a picture height of 300, plot bottom 260, outer 30 and a title 16 high, the
                // centre would be at 300; it is held at 292, so the title ends at the edge.
                const double y =
                    std::min(plot.bottom() + outer + 2 + ts.height() / 2, m_look.H - ts.height() / 2);
                DrawLines(m_c, CentredAt(QPointF(plot.center().x(), y), ts, 0), title, tf, titleColour, 0);
            } else {
                // The title is turned by 90 degrees, so its height is what it takes up sideways.
                const double x = std::max(plot.left() - outer - 2 - ts.height() / 2, ts.height() / 2);
                DrawLines(m_c, CentredAt(QPointF(x, plot.center().y()), ts, 90), title, tf, titleColour, 90);
            }
        }
    }
}

// The rectangle must be normalised. Its top edge, or its right edge when horizontal, is the end
// that gets the shape; the depth faces are those of the full rectangle whatever the shape.
void Painter::DrawBar(const QRectF& r, ChartColor c, int shape, double depth, bool horizontal)
{
    // Both sides must be empty to skip the bar. A value of 0 has no height but keeps its width and
    // is still drawn as a flat line.
    if (r.width() <= 0 && r.height() <= 0)
        return;
    const ChartColor edge = Shifted(c, -70);
    if (depth > 0) {
        // The side face darker, the top face lighter, offset up and to the right.
        const QPointF d(depth, -depth);
        m_c.Polygon({r.topRight(), r.topRight() + d, r.bottomRight() + d, r.bottomRight()}, Shifted(c, -50),
                    kNone);
        m_c.Polygon({r.topLeft(), r.topLeft() + d, r.topRight() + d, r.topRight()}, Shifted(c, 40), kNone);
    }
    QPainterPath path;
    const double w = r.width(), h = r.height();
    switch (shape) {
    case 1: {  // a cylinder: the end rounded
        // The caps are as wide as the bar and a quarter of its smaller side deep: an upright bar
        // 40 by 100 gets corner radii of 20 and 10.
        const double e = std::min(horizontal ? h : w, horizontal ? w : h) / 4;
        path.addRoundedRect(r, horizontal ? e : w / 2, horizontal ? h / 2 : e);
        break;
    }
    case 2:  // a pyramid
        if (horizontal)
            path.addPolygon(QPolygonF({r.topLeft(), QPointF(r.right(), r.center().y()), r.bottomLeft()}));
        else
            path.addPolygon(QPolygonF({r.bottomLeft(), QPointF(r.center().x(), r.top()), r.bottomRight()}));
        path.closeSubpath();
        break;
    case 3: {  // a cross: narrow stem with a wide head
        // The stem takes the middle half of the thickness; the head is the full thickness, and as
        // long as the smaller side.
        const QRectF stem = horizontal ? r.adjusted(0, h / 4, 0, -h / 4) : r.adjusted(w / 4, 0, -w / 4, 0);
        path.addRect(stem);
        path.addRect(horizontal ? QRectF(r.right() - std::min(w, h), r.top(), std::min(w, h), h)
                                : QRectF(r.left(), r.top(), w, std::min(w, h)));
        path = path.simplified();
        break;
    }
    case 4:
    case 5:
    case 6: {  // pillars of 5 to 7 sides: corners cut
        // The cut grows with the shape number: a bar 60 thick loses 10, 15 or 20 units at each
        // corner for shapes 4, 5 and 6.
        const double cut = (horizontal ? h : w) * (shape - 2) / 12.0;
        const double len = horizontal ? w : h;
        // Along the bar the cut is held to half its length, so on a very short bar it does not
        // reach past the base.
        const double cc = std::min(cut, len / 2);
        if (horizontal)
            path.addPolygon(QPolygonF(
                {r.topLeft(), QPointF(r.right() - cc, r.top()), QPointF(r.right(), r.top() + cut),
                 QPointF(r.right(), r.bottom() - cut), QPointF(r.right() - cc, r.bottom()), r.bottomLeft()}));
        else
            path.addPolygon(QPolygonF({r.bottomLeft(), QPointF(r.left(), r.top() + cc),
                                       QPointF(r.left() + cut, r.top()), QPointF(r.right() - cut, r.top()),
                                       QPointF(r.right(), r.top() + cc), r.bottomRight()}));
        path.closeSubpath();
        break;
    }
    case 7:
    case 8:
    case 9: {  // a bar under a star of 5 to 7 points
        const int points = shape - 2;
        const double rad = std::min(w, h) / 2;
        const QPointF centre =
            horizontal ? QPointF(r.right() - rad, r.center().y()) : QPointF(r.center().x(), r.top() + rad);
        // The stem is a third of the thickness and ends at the centre of the star, so the two
        // overlap and leave no gap.
        path.addRect(horizontal ? r.adjusted(0, h / 3, -rad, -h / 3) : r.adjusted(w / 3, rad, -w / 3, 0));
        QPolygonF star;
        for (int k = 0; k < 2 * points; ++k) {
            // Starts pointing straight up and alternates between outer and inner corners; five
            // points give ten corners 36 degrees apart.
            const double a = M_PI * k / points - M_PI / 2;
            const double rr = k % 2 ? rad * 0.45 : rad;
            star << centre + QPointF(rr * std::cos(a), rr * std::sin(a));
        }
        path.addPolygon(star);
        path.closeSubpath();
        // With the winding rule the overlap of stem and star counts as inside; the default
        // odd-even rule would make it a hole. It must be set before the outlines are merged.
        path.setFillRule(Qt::WindingFill);
        path = path.simplified();
        break;
    }
    // Shape 0 and unknown numbers give the plain rectangle, the one form that also gets an
    // outline.
    default:
        m_c.Polygon({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}, c, edge);
        return;
    }
    m_c.FillPath(path, c);
}

void Painter::DrawDataLabel(QPointF at, double v, const QString& label, double percent)
{
    QString format = GetPar(m_look.Pars, QStringLiteral("cd_label_format"));
    if (format.isEmpty())
        format = QStringLiteral("{value}");
    const QString text = ChartLabelText(format, v, label, percent);
    const draw::Font f = m_look.FontOf(QStringLiteral("cd_label_font"));
    // The setting counts quarter turns, so 1 means 90 degrees.
    const double angle = double(L("cd_label_rotate")) * 90;
    const QSizeF s = MeasureLines(m_c, f, text);
    const QSizeF e = TurnedExtent(s, angle);
    // The given point is the foot of the label: its turned box ends 2 units above. A text 30 by 12
    // without rotation is centred 8 units above the point.
    DrawLines(m_c, CentredAt(QPointF(at.x(), at.y() - e.height() / 2 - 2), s, angle), text, f,
              m_look.Colour(QStringLiteral("cd_label_col")), angle);
}

void Painter::DrawSeries(const ChartLayout& l)
{
    const int n = Points(), sets = Sets();
    // Also protects the division by n below.
    if (n == 0 || sets == 0)
        return;
    const int type = l.Type;
    const bool stacked = type == 5 || type == 7, percent = type == 6 || type == 8;
    const bool labels = L("cd_label") != 0;
    // Sums of absolute values, filled for the 100 % types only and otherwise left at 0, which the
    // bar labels below rely on to pass a percent of 0.
    std::vector<double> totals(std::size_t(n), 0);
    if (percent)
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < sets; ++i)
                totals[std::size_t(k)] += std::fabs(Value(i, k));
    // The value drawn: a share of the category total for the 100 % types (0 when the total is 0).
    const auto drawn = [&](int i, int k) {
        // Shares keep their sign: 3 and -1 have a total of 4 and become 75 and -25.
        const double v = Value(i, k);
        if (!percent)
            return v;
        const double t = totals[std::size_t(k)];
        return t > 0 ? v * 100 / t : 0.0;
    };
    const double spacing = (l.Swapped ? l.Plot.height() : l.Plot.width()) / n;
    const double zero = V(l, 0);
    if (type == 0 || type == 1 || type == 7 || type == 8) {
        const bool sideBySide = type == 0 || type == 1;
        // Bars use 80 % of a category's slot. With slots of 100 and four series side by side each
        // bar is 20 wide and the first starts 10 into the slot.
        const double group = spacing * 0.8;
        const double barW = sideBySide ? group / sets : group;
        std::vector<double> pos(std::size_t(n), 0), neg(std::size_t(n), 0);
        for (int i = 0; i < sets; ++i) {
            const ChartColor c = SetColour(i);
            const int shape = int(m_look.Long(QStringLiteral("cd_ds_shape") + QString::number(i)));
            for (int k = 0; k < n; ++k) {
                const double v = drawn(i, k);
                double from = 0, to = v;
                if (!sideBySide) {
                    // Positive and negative parts grow away from zero on separate stacks, matching
                    // the range computed for the axis: 5, -2 and 3 cover 0 to 5, 0 to -2 and 5 to
                    // 8. The reference writes the new end back for the next series.
                    double& base = v >= 0 ? pos[std::size_t(k)] : neg[std::size_t(k)];
                    from = base;
                    to = base + v;
                    base = to;
                }
                const double start = C(l, k) - group / 2 + (sideBySide ? i * barW : 0);
                const double a = V(l, from), b = V(l, to);
                // Upright pixels fall as values rise, and negative bars run the other way, so the
                // two ends are sorted to keep the rectangle normalised.
                const QRectF r =
                    l.Swapped ? QRectF(QPointF(std::min(a, b), start), QPointF(std::max(a, b), start + barW))
                              : QRectF(QPointF(start, std::min(a, b)), QPointF(start + barW, std::max(a, b)));
                DrawBar(r, c, shape, l.Depth, l.Swapped);
                // The label shows the original value even in a 100 % chart, where the bar's length
                // is the share; the share is passed along as the percent.
                if (labels)
                    DrawDataLabel(l.Swapped ? QPointF(r.right() + 10, r.center().y())
                                            : QPointF(r.center().x(), r.top()),
                                  Value(i, k), m_data.Labels[k],
                                  totals[std::size_t(k)] > 0 ? Value(i, k) * 100 / totals[std::size_t(k)]
                                                             : 0);
            }
        }
        (void)zero;
        return;
    }
    if (type == 2) {
        for (int i = 0; i < sets; ++i) {
            const ChartColor c = SetColour(i);
            static const int kDash[] = {draw::PS_SOLID, draw::PS_DASH, draw::PS_DOT, draw::PS_DASHDOT};
            const long style = m_look.Long(QStringLiteral("cd_ds_line") + QString::number(i));
            // Any style number outside the table is drawn solid.
            const int dash = style >= 0 && style <= 3 ? kDash[style] : draw::PS_SOLID;
            const double width =
                double(std::clamp(m_look.Long(QStringLiteral("cd_ds_linew") + QString::number(i)), 0L, 50L)) +
                1;
            QVector<QPointF> pts;
            pts.reserve(n);
            for (int k = 0; k < n; ++k)
                pts << QPointF(C(l, k), V(l, Value(i, k)));
            // The 3D look of a line is a darker copy shifted up and to the right, drawn first so
            // that the real line lies over it.
            if (l.Depth > 0) {
                QVector<QPointF> back = pts;
                for (QPointF& p : back)
                    p += QPointF(l.Depth, -l.Depth);
                m_c.Line(back, Shifted(c, -70), width, dash);
            }
            // A single category gives one point; a second one a hair to the right makes it a line
            // that can be stroked. The shifted copy above was taken before this and keeps its
            // single point.
            if (n == 1)
                pts << pts[0] + QPointF(0.01, 0);
            m_c.Line(pts, c, width, dash);
            const long symbol = m_look.Long(QStringLiteral("cd_ds_lines") + QString::number(i));
            // Symbols are 11 units across: 1 a square, 2 a circle, 3 a diamond, 4 a triangle.
            // Beyond 5000 points they are skipped.
            if (symbol >= 1 && symbol <= 4 && n <= 5000)
                for (int k = 0; k < n; ++k) {
                    const QPointF p(C(l, k), V(l, Value(i, k)));
                    const double h = 5.5;
                    QPainterPath s;
                    switch (symbol) {
                    case 1:
                        s.addRect(QRectF(p.x() - h, p.y() - h, 2 * h, 2 * h));
                        break;
                    case 2:
                        s.addEllipse(p, h, h);
                        break;
                    case 3:
                        s.addPolygon(QPolygonF(
                            {p + QPointF(0, -h), p + QPointF(h, 0), p + QPointF(0, h), p + QPointF(-h, 0)}));
                        break;
                    default:
                        s.addPolygon(QPolygonF({p + QPointF(0, -h), p + QPointF(h, h), p + QPointF(-h, h)}));
                        break;
                    }
                    s.closeSubpath();
                    m_c.FillPath(s, c);
                }
            if (labels)
                for (int k = 0; k < n; ++k)
                    DrawDataLabel(QPointF(C(l, k), V(l, Value(i, k)) - 4), Value(i, k), m_data.Labels[k], 0);
        }
        return;
    }
    // Areas: plain, stacked, stacked to 100 %.
    std::vector<double> base(std::size_t(n), 0);
    for (int i = 0; i < sets; ++i) {
        const ChartColor c = SetColour(i);
        QVector<QPointF> top, bottom;
        top.reserve(n);
        bottom.reserve(n);
        for (int k = 0; k < n; ++k) {
            // Plain areas all start at zero and later series cover earlier ones. The stacked types
            // use one running base for both signs, unlike the bars: 5, -2 and 3 have their tops at
            // 5, 3 and 6.
            const double from = type == 3 ? 0 : base[std::size_t(k)];
            const double to = from + drawn(i, k);
            top << QPointF(C(l, k), V(l, to));
            bottom << QPointF(C(l, k), V(l, from));
            if (type != 3)
                base[std::size_t(k)] = to;
        }
        // One category would give an area without width, so it is widened to the same 80 % of the
        // slot that a bar takes.
        if (n == 1) {
            const double half = spacing * 0.4;
            top = {top[0] - QPointF(half, 0), top[0] + QPointF(half, 0)};
            bottom = {bottom[0] - QPointF(half, 0), bottom[0] + QPointF(half, 0)};
        }
        // The outline runs along the top from left to right and back along the bottom, hence the
        // reverse iteration; in forward order the polygon would cross itself.
        QVector<QPointF> poly = top;
        for (auto it = bottom.crbegin(); it != bottom.crend(); ++it)
            poly << *it;
        // The depth is a lighter ribbon between the shifted top edge and the top edge itself,
        // drawn before the front face.
        if (l.Depth > 0) {
            QVector<QPointF> back;
            for (const QPointF& p : top)
                back << p + QPointF(l.Depth, -l.Depth);
            for (auto it = top.crbegin(); it != top.crend(); ++it)
                back << *it;
            m_c.Polygon(back, Shifted(c, 40), kNone);
        }
        m_c.Polygon(poly, c, Shifted(c, -70));
        if (labels)
            for (int k = 0; k < n; ++k)
                DrawDataLabel(top.value(k), Value(i, k), m_data.Labels[k], 0);
    }
}

void Painter::DrawLegend(const ChartLayout& l)
{
    const QRectF r = l.Legend;
    const ChartColor back = m_look.Colour(QStringLiteral("cd_legend_back"));
    const ChartColor fore = m_look.Colour(QStringLiteral("cd_legend_fore"));
    m_c.FillRect(r, back);
    const long border = L("cd_legend_border");
    // 0 draws the frame in the background colour, 1 in the text colour, 2 and 3 add the inner
    // edges; other numbers leave the frame out.
    if (border >= 0 && border <= 3) {
        const ChartColor edge = border == 0 ? back : fore;
        m_c.Line({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()}, edge, 1,
                 draw::PS_SOLID);
        if (border == 2 || border == 3) {
            // Raised or sunken: a light and a dark edge inside the border.
            const ChartColor light = kWhite, dark = Opaque(draw::RGB(128, 128, 128));
            const QRectF in = r.adjusted(1, 1, -1, -1);
            m_c.Line({in.bottomLeft(), in.topLeft(), in.topRight()}, border == 2 ? light : dark, 1,
                     draw::PS_SOLID);
            m_c.Line({in.topRight(), in.bottomRight(), in.bottomLeft()}, border == 2 ? dark : light, 1,
                     draw::PS_SOLID);
        }
    }
    const draw::Font f = m_look.FontOf(QStringLiteral("cd_legend_font"));
    const bool vertical = L("cd_legend_pos") < 2;
    const double lineH = m_c.Measure(f, QStringLiteral("Ag")).height();
    const double box = std::round(lineH * 0.7);
    // Starts at the inner padding of 6 and 4 that LegendSize counted on each side.
    double x = r.left() + 6, y = r.top() + 4;
    for (int i = 0; i < Sets(); ++i) {
        const QString name = SetName(i);
        if (name.isEmpty())
            continue;
        const ChartColor c = SetColour(i);
        // The box is centred in the line: 11 within 16 starts 2.5 down.
        const QRectF sym(x, y + (lineH - box) / 2, box, box);
        m_c.Polygon({sym.topLeft(), sym.topRight(), sym.bottomRight(), sym.bottomLeft()}, c, Shifted(c, -70));
        m_c.Text(QPointF(x + box + 6, y), name, f, fore, 0);
        // These steps repeat those of LegendSize; a changed gap here needs the same change there.
        if (vertical)
            y += lineH + 2;
        else
            x += box + 6 + m_c.Measure(f, name).width() + 16;
    }
}

void Painter::DrawPie(const ChartLayout& l)
{
    const double W = m_look.W, H = m_look.H;
    if (L("cd_plot_back") == 1) {
        const ChartColor back = m_look.Colour(QStringLiteral("cd_plot_backc"));
        if (L("cd_plot_backg") == 1)
            m_c.GradientRect(QRectF(0, 0, W, H), QPointF(1, 1), QPointF(W, H), back,
                             m_look.Colour(QStringLiteral("cd_plot_backgc")));
        else
            m_c.FillRect(QRectF(0, 0, W, H), back);
    }
    // Has to come before any reading, since the series index is not checked. A pie shows only the
    // first series.
    if (m_data.Values.empty())
        return;
    const int n = Points();
    double total = 0;
    // Only positive values have a sector, so only they enter the total; with none there is just
    // the background.
    for (int k = 0; k < n; ++k)
        if (Value(0, k) > 0)
            total += Value(0, k);
    if (total <= 0 || l.PieRadius <= 0)
        return;
    const double r = l.PieRadius;
    const QPointF centre = l.PieCentre;
    const double depth = l.Depth;
    // A view angle outside 1 to 89 counts as 45. A radius of 100 seen at 30 degrees gives an
    // ellipse with a half height of 50; a flat pie ignores the angle and stays round.
    const long tilt = L("cd_pie_angle");
    // A 3D pie is seen from above at its view angle: an ellipse with a side wall.
    const double ry = depth > 0 ? r * std::sin((tilt > 0 && tilt < 90 ? double(tilt) : 45.0) / kDegree) : r;
    const bool glass = L("cd_pie_transp") == 1;
    struct Sector {
        double start, span;
        ChartColor colour;
        int k;
    };
    std::vector<Sector> sectors;
    double angle = 135;  // degrees clockwise from twelve o'clock
    int colourIndex = 0;
    for (int k = 0; k < n; ++k) {
        const double v = Value(0, k);
        if (v <= 0)
            continue;
        // Values 1 and 3 get 90 and 270 degrees, the first from 135 to 225 and the second on to
        // 495. Angles may pass 360, which the sine, cosine and arc calls accept.
        const double span = v * 360 / total;
        // The colour number advances only for sectors really drawn, so a skipped value uses up no
        // colour. After the last colour the palette starts again.
        ChartColor c = Opaque(kPiePalette[colourIndex++ % std::size(kPiePalette)]);
        if (glass)
            c.Alpha = 190;
        // The category index is kept because skipped values make positions in this list differ
        // from those in the data.
        sectors.push_back({angle, span, c, k});
        angle += span;
    }
    // Qt's angles run counter-clockwise from three o'clock.
    const auto qtAngle = [](double a) { return 90 - a; };
    const auto sectorPath = [&](const Sector& s, double dy) {
        QPainterPath p;
        const QRectF box(centre.x() - r, centre.y() - ry + dy, 2 * r, 2 * ry);
        p.moveTo(centre + QPointF(0, dy));
        // The span is negative because sectors run clockwise while Qt counts the other way.
        p.arcTo(box, qtAngle(s.start), -s.span);
        p.closeSubpath();
        return p;
    };
    // Painted from back to front: the bottom faces, then the walls, and the top faces after this
    // block, so that they cover the walls at the far side.
    if (depth > 0) {
        for (const Sector& s : sectors)
            m_c.FillPath(sectorPath(s, depth), Shifted(s.colour, -60));
        // The wall between the top and the bottom face along each sector's arc.
        for (const Sector& s : sectors) {
            QPainterPath wall;
            const QRectF top(centre.x() - r, centre.y() - ry, 2 * r, 2 * ry);
            wall.arcMoveTo(top, qtAngle(s.start));
            wall.arcTo(top, qtAngle(s.start), -s.span);
            // Starting the second arc at the sector's end draws the straight edge down to the
            // lower ellipse; the positive span then runs back to the start, and closing adds the
            // other edge.
            wall.arcTo(top.translated(0, depth), qtAngle(s.start + s.span), s.span);
            wall.closeSubpath();
            m_c.FillPath(wall, Shifted(s.colour, -40));
        }
    }
    for (const Sector& s : sectors)
        m_c.FillPath(sectorPath(s, 0), s.colour);
    // Labels.
    const QString format = GetPar(m_look.Pars, QStringLiteral("cd_pie_format"));
    if (format.isEmpty())
        return;
    const draw::Font f = m_look.FontOf(QStringLiteral("cd_pie_font"));
    const ChartColor textColour = m_look.Colour(QStringLiteral("cd_pie_col"));
    const long location = L("cd_pie_location");
    const long style = L("cd_pie_backstyle");
    const bool joins = L("cd_pie_line") == 1;
    for (const Sector& s : sectors) {
        // Middle of the sector in radians. With angles clockwise from the top and y growing
        // downwards the direction is (sin, -cos), so 180 degrees gives (0, 1), straight down.
        const double mid = (s.start + s.span / 2) / kDegree;
        const QPointF dir(std::sin(mid), -std::cos(mid));
        const QPointF edge = centre + QPointF(dir.x() * r, dir.y() * ry);
        const double v = Value(0, s.k);
        const QString text = ChartLabelText(format, v, m_data.Labels[s.k], v * 100 / total);
        // The padding of 6 and 2 is split evenly when the text is drawn 3 and 1 inside the box.
        const QSizeF size = MeasureLines(m_c, f, text) + QSizeF(6, 2);
        QPointF at;  // the label box's centre
        if (location == 2) {
            // Inside the pie, about 63 % of the way out; the vertical part is flattened by ry / r
            // to follow the ellipse.
            const double in = r - r / 2.7;
            at = centre + QPointF(dir.x() * in, dir.y() * in * ry / r);
        } else if (location == 1) {
            // Outside the pie the gap grows with the radius, 18 units for a radius of 90. Half the
            // label's size is added along the direction so that the box stays clear of the arc.
            const double out = 8 + r / 9;
            at = edge + QPointF(dir.x() * (out + size.width() / 2), dir.y() * (out + size.height() / 2));
        } else {
            // Beside the pie in two columns, left and right.
            const double side = r + 20 + size.width() / 2;
            at = QPointF(centre.x() + (dir.x() >= 0 ? side : -side), edge.y());
        }
        // The line runs from the arc to the side of the box that faces the pie; labels inside the
        // sector need none.
        if (joins && location != 2)
            m_c.Line({edge, QPointF(at.x() - (dir.x() >= 0 ? 1 : -1) * size.width() / 2, at.y())}, Opaque(0),
                     1, draw::PS_SOLID);
        const QRectF box(at.x() - size.width() / 2, at.y() - size.height() / 2, size.width(), size.height());
        switch (style) {
        case 1: {
            const ChartColor lab = m_look.Colour(QStringLiteral("cd_pie_labcol"));
            m_c.Polygon({box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()}, lab,
                        Shifted(lab, -70));
            break;
        }
        case 2:
            m_c.FillRect(box, s.colour);
            break;
        case 3:
        case 4:
            // Fades from a lightened sector colour at the top to the sector colour at the bottom,
            // with style 3 starting lighter than style 4.
            m_c.GradientRect(box, box.topLeft(), box.bottomLeft(), Shifted(s.colour, style == 3 ? 90 : 50),
                             s.colour);
            break;
        default:
            break;
        }
        DrawLines(m_c, box.topLeft() + QPointF(3, 1), text, f, textColour, 0);
    }
}

}  // namespace

// Needs the canvas for measuring text only; nothing is painted. The result depends on the canvas
// fonts, so it should be the same kind of canvas as the one painted on.
ChartLayout LayOutChart(ChartCanvas& canvas, const QString& pars, const ChartData& data, double width,
                        double height, int dateBand)
{
    const ChartLook look(pars, width, height);
    Painter p(canvas, look, data, dateBand);
    return p.Layout();
}

bool PaintChart(ChartCanvas& canvas, const QString& pars, const ChartData& data, double width, double height,
                int dateBand)
{
    const ChartLook look(pars, width, height);
    Painter p(canvas, look, data, dateBand);
    const ChartLayout l = p.Layout();
    if (!l.Drawable) {
        // Even without room for a chart the picture is filled white, so false does not mean the
        // area is untouched.
        canvas.FillRect(QRectF(0, 0, width, height), kWhite);
        return false;
    }
    p.Draw(l);
    return true;
}

namespace {

bool DrawScaled(draw::DC& dc, const QRect& area, const QString& pars, const ChartData& data, int dateBand,
                QSizeF size)
{
    if (area.width() <= 0 || area.height() <= 0)
        return false;
    // Chart units are screen pixels. On a device with twice the screen resolution an area 800 wide
    // is laid out as 400 units at scale 2, so fonts and lines keep their apparent size.
    const double dpiScale = dc.DpiX() > 0 ? dc.DpiX() / draw::kScreenDpi : 1;
    if (size.isEmpty())
        size = QSizeF(area.width() / dpiScale, area.height() / dpiScale);
    // One scale for both directions, taken from the width. A given size with other proportions
    // than the area leaves space at the bottom or is clipped there.
    const double scale = area.width() / size.width();
    dc.SaveDC();
    // QRect's right and bottom are the last pixels inside, hence the 1 added to get the outer
    // edges.
    dc.IntersectClipRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1);
    DcChartCanvas canvas(dc, area.topLeft(), scale);
    const bool drawn = PaintChart(canvas, pars, data, size.width(), size.height(), dateBand);
    // Undoes the clipping. It belongs to the save above, so no return may be put between the two.
    dc.RestoreDC(-1);
    return drawn;
}

}  // namespace

bool DrawChart(draw::DC& dc, const QRect& area, const QString& pars, const ChartData& data, int dateBand)
{
    return DrawScaled(dc, area, pars, data, dateBand, QSizeF());
}

bool ChartDraw(draw::DC& dc, const QRect& area, const QString& pars, ChartState& state, int dateBand,
               QSizeF size)
{
    // An error sticks: as long as the text is set, nothing is drawn, and that includes the one set
    // just below.
    if (!state.ErrorText.isEmpty())
        return false;
    if (state.Stage != 6) {
        state.ErrorText = QStringLiteral("Data not inited");
        return false;
    }
    const int type = int(GetParLong(pars, QStringLiteral("cd_type")));
    // Written into the state itself, in line with the fixed maximum that the layout uses for these
    // types.
    if (type == 6 || type == 8)
        state.MaxValue = 100;
    const ChartData data = ChartDataOfState(state);
    if (area.width() > 0 && area.height() > 0) {
        const double dpiScale = dc.DpiX() > 0 ? dc.DpiX() / draw::kScreenDpi : 1;
        // Must be worked out exactly as in DrawScaled, so that the sample kept in the state
        // belongs to the picture drawn afterwards. The chart is therefore laid out twice per call.
        const QSizeF own = size.isEmpty() ? QSizeF(area.width() / dpiScale, area.height() / dpiScale) : size;
        DcChartCanvas canvas(dc, area.topLeft(), area.width() / own.width());
        state.ValueSample = LayOutChart(canvas, pars, data, own.width(), own.height(), dateBand).ValueSample;
    }
    return DrawScaled(dc, area, pars, data, dateBand, size);
}

ChartData ChartSampleData(int seriesCount, int points)
{
    ChartData d;
    static const char* const kNames[] = {"Tom", "Bill", "Mary", "Martin"};
    // Both counts are limited at either end, so negative requests give empty data.
    points = std::clamp(points, 0, 10000);
    seriesCount = std::clamp(seriesCount, 0, int(kMaxChartSeries));
    for (int j = 0; j < points; ++j)
        d.Labels << (j < 4 ? QString::fromLatin1(kNames[j]) : QString::number(j + 1));
    for (int i = 0; i < seriesCount; ++i) {
        std::vector<double> v;
        for (int j = 0; j < points; ++j) {
            // A fixed formula, so the sample looks the same on each call: whole numbers from 3 to
            // 13, the very first being 4.
            v.push_back(std::nearbyint(std::fabs(std::sin(2.3 * i + 1.5 * j + 3)) * 10 + 3));
            // Has to read the value before the vector is moved into the result below. No longest
            // label is set here, so the layout searches the labels for it.
            d.MaxValue = std::max(d.MaxValue, v.back());
        }
        d.Values.push_back(std::move(v));
    }
    return d;
}

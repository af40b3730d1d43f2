/*
 * Lays out and draws a table of related records from one delimited value text and the ts_ keys in
 * the element's Pars. The work runs in two passes over the same cells: the first measures the row
 * heights, gathers the cells' own background colours and sets the element's size, and the second
 * draws the boxes and then the texts with those results. The cell text goes through
 * DrawTextElement, which takes its font and growth settings from Pars, so Pars is changed while
 * the table is drawn. The measured text height comes back through the shared ReportText state and
 * must be read before the next text call.
 */
#include "reports/table_elements.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "grids/table_styles.h"
#include "reports/renderer_state.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Markers inside a cell's text: a background colour follows the first, a text colour the second.
// The second is cut off before the first, so a cell carries them in this order:
// "12>COLA>255>COLB>0" shows 12 on background 255 in colour 0.
const QString kColA = QStringLiteral(">COLA>");
const QString kColB = QStringLiteral(">COLB>");

double Num(const QString& pars, const QString& key)
{
    const double v = ValD(GetPar(pars, key));
    return std::isfinite(v) ? std::clamp(v, -1e9, 1e9) : 0;
}

// Cuts the fraction off, so "2.9" gives 2, and stops at the limits of int32_t. Whole below rounds
// instead.
int32_t Long(const QString& text)
{
    const double v = ValD(text);
    return std::isfinite(v) ? int32_t(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)) : 0;
}

int32_t Whole(double v)
{
    return std::isfinite(v) ? int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0)) : 0;
}

// Puts varx back on every way out.
class KeepVarX {
public:
    explicit KeepVarX(QString& pars) : m_pars(pars), m_kept(GetPar(pars, QStringLiteral("varx")))
    {
        // DrawTextElement takes varx = 1 as leave to grow sideways and would then not break a
        // cell's text at its column width.
        SetPar(m_pars, QStringLiteral("varx"), QStringLiteral("0"));
    }
    ~KeepVarX() { SetPar(m_pars, QStringLiteral("varx"), m_kept); }
    KeepVarX(const KeepVarX&) = delete;
    KeepVarX& operator=(const KeepVarX&) = delete;

private:
    QString& m_pars;
    QString m_kept;
};

}  // namespace

// Sets d.Result in the first pass, so an element that is skipped still gets its size. The Pars of
// the element itself are written to: varx is put back on return, while "font" is replaced for each
// cell.
void DrawTableElement(ElementDrawing& d)
{
    ReportElement& el = d.Area.Elements[std::size_t(d.Index)];
    QString& pars = el.Pars;
    d.Text.clear();
    const RendererState& rs = Renderer();
    constexpr double pt = draw::kTwipsPerScreenPixel;
    const double dx = rs.DeviceTwipsPerPixelX, dy = rs.DeviceTwipsPerPixelY;
    const int n = int(std::clamp(Num(pars, QStringLiteral("ts_col_n")), 0.0, 4096.0));
    // The grid width counts screen pixels; gw * pt is the room one grid line takes in twips.
    const int gw = int(std::clamp(Num(pars, QStringLiteral("ts_grid")), -32768.0, 32767.0));
    std::vector<int32_t> ids(static_cast<std::size_t>(n));
    double natural = 0;
    for (int c = 0; c < n; ++c) {
        ids[std::size_t(c)] = Long(GetPar(pars, QStringLiteral("ts_col_id") + QString::number(c)));
        natural += Num(pars, QStringLiteral("ts_col_width") + QString::number(ids[std::size_t(c)])) + gw * pt;
    }
    // Read before KeepVarX sets varx to 0. Without own widths the columns are stretched or shrunk
    // to the element: widths of 1000 and 3000 without a grid in an element 2000 wide become 500
    // and 1500. A natural width of 0 keeps the scale at 1 and avoids the division.
    const bool ownWidths = GetPar(pars, QStringLiteral("varx")) == QLatin1String("1");
    const double scale = !ownWidths && natural != 0 ? d.Width / natural : 1;
    KeepVarX keep(pars);

    // Rows: the cells follow the word table_data, the row count and one unread field; then
    // per column its width and its m cells.
    const QStringList fields = d.ValueText.split(QChar(8));
    const qsizetype k = fields.indexOf(QStringLiteral("table_data"));
    int32_t m = 0;
    if (k > 0 && k + 1 < fields.size())
        m = Long(fields[k + 1]);
    // No more rows than the text holds fields, and none below zero.
    m = int32_t(std::clamp<qsizetype>(m, 0, k > 0 ? std::max<qsizetype>(0, fields.size() - k - 4) : 0));
    // The designer has no records to show: one sample row carries the field names.
    if (d.Design)
        m = 1;
    const int16_t relForm = GetRelatedFormIndex(pars, d.Area.FormID);
    const ModelState& model = Model();
    const FormDef* form = relForm >= 0 && relForm < model.DatabaseNow.FormCount &&
                                  std::size_t(relForm) + 1 < model.Forms.Slots.size()
                              ? &model.Forms[relForm]
                              : nullptr;
    const int32_t relFormID = form ? form->ID : -1;
    // A hidden header with no rows leaves nothing to show, so the element takes no room. The
    // designer doesn't come here, as its m is 1.
    if (GetParLong(pars, QStringLiteral("ts_header_hide")) == 1 && m == 0) {
        d.Result = ElementSize();
        return;
    }
    // Row -1 is the header. Its height stays 0 when it is not shown, since the measuring loop then
    // starts at row 0.
    const int firstRow = GetPar(pars, QStringLiteral("ts_header")) == QLatin1String("1") ? -1 : 0;
    std::vector<double> rowHeight(std::size_t(m) + 2, 0.0);  // row r at r + 1
    auto height = [&](int r) -> double& { return rowHeight[std::size_t(r + 1)]; };
    std::map<std::pair<int, int>, QString> cellColours;
    const double left = d.Left, y = d.Y;
    const double bodyEnd = double(rs.BodyTop) + rs.BodyHeight - kPieceOverlap;

    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && d.Skip)
            break;
        // All boxes are drawn before the first text of this pass; a filled box drawn later would
        // cover text already printed.
        if (pass == 1 && firstRow <= m - 1) {
            const draw::ColorRef grid = draw::ColorRef(GetParLong(pars, QStringLiteral("ts_grid_col")));
            double yy = y + gw * pt;
            for (int r = -1; r <= m - 1; ++r) {
                const double rh = height(r) + gw * pt;
                d.Target.SetDrawWidth(int(std::clamp(gw, 1, 100)));
                double xx = left;
                const double ly = yy - gw * pt;
                for (int c = 0; c < n; ++c) {
                    const int32_t id = ids[std::size_t(c)];
                    int32_t background;
                    // The header has one background for all columns. Elsewhere a colour found in
                    // the cell's text during the first pass goes before the colour of the column.
                    if (r == -1)
                        background = GetParLong(pars, QStringLiteral("ts_header_colb"));
                    else if (const auto it = cellColours.find({r, c}); it != cellColours.end())
                        background = Long(it->second);
                    else
                        background = GetParLong(pars, QStringLiteral("ts_col_colb") + QString::number(id));
                    // A box takes in one grid line's width, and both steps, xx by cw and yy by rh,
                    // equal the box's size, so neighbouring boxes share their edges.
                    const double cw =
                        Num(pars, QStringLiteral("ts_col_width") + QString::number(id)) * scale + gw * pt;
                    // Clipping works on cy and ch. The unclipped ly and rh still place the next
                    // row, so a row cut at the page edge doesn't move those after it.
                    double cy = ly, ch = rh;
                    ClipToPageBody(cy, ch, ly, rh, true, d.Design);
                    // Rows that start in the last 300 twips of a page body are drawn on the next.
                    if (ly + rh >= 0 && ClipToPageBody(cy, ch, ly, rh, false, d.Design) &&
                        (!rs.PageClipOn || cy < bodyEnd)) {
                        d.Target.Line(xx, cy, xx + cw, cy + ch, draw::ColorRef(background),
                                      draw::LineKind::BoxFilled);
                        if (gw != 0)
                            d.Target.Line(xx, cy, xx + cw, cy + ch, grid, draw::LineKind::Box);
                    }
                    xx += cw;
                }
                d.Target.SetDrawWidth(1);
                yy += rh;
            }
        }

        bool anyRow = false;
        double xx = left, yy = y + gw * pt;
        for (int r = firstRow; r <= m - 1; ++r) {
            anyRow = true;
            if (pass == 0)
                height(r) = 0;
            xx = left + gw * pt;
            for (int c = 0; c < n; ++c) {
                const int32_t id = ids[std::size_t(c)];
                const QString idText = QString::number(id);
                const double cw = Num(pars, QStringLiteral("ts_col_width") + idText) * scale;
                QString text;
                int32_t colour;
                if (r == -1) {
                    // ID -3 is the column of row numbers: "N" in the header, r + 1 in the rows
                    // whatever the value text holds there.
                    text = id == -3 ? QStringLiteral("N") : GetTableColumnTitle(pars, relFormID, id, true);
                    colour = GetParLong(pars, QStringLiteral("ts_header_colf"));
                    SetPar(pars, QStringLiteral("font"), GetPar(pars, QStringLiteral("ts_header_font")));
                } else {
                    if (d.Design) {
                        text = form ? GetElementDef(id, *form).Name : QString();
                    } else {
                        // For k = 1 and m = 2 the first column's width is field 4 and its cells
                        // are 5 and 6; the second column's width is 7 and its cells are 8 and 9. A
                        // cell past the end of the text stays empty.
                        const qsizetype at = k + 4 + qsizetype(c) * (m + 1) + r;
                        if (k > 0 && at < fields.size())
                            text = fields[at];
                        if (id == -3)
                            text = QString::number(r + 1);
                    }
                    colour = GetParLong(pars, QStringLiteral("ts_col_colf") + idText);
                    SetPar(pars, QStringLiteral("font"),
                           GetPar(pars, QStringLiteral("ts_col_font") + idText));
                }
                // A column whose field the related form doesn't have shows "?" in its header and
                // its rows. IDs of 0 or less are not fields and are not tested.
                if (id > 0 && !FormHasField(relFormID, id))
                    text = QStringLiteral("?");
                if (const qsizetype p = text.indexOf(kColB); p >= 0) {
                    if (pass == 1)
                        colour = Long(text.mid(p + kColB.size()));
                    text.truncate(p);
                }
                if (const qsizetype p = text.indexOf(kColA); p >= 0) {
                    // Kept from the measuring pass, because the drawing pass fills the backgrounds
                    // before it reads the cell texts again.
                    if (pass == 0)
                        cellColours[{r, c}] = text.mid(p + kColA.size());
                    text.truncate(p);
                }
                if (pass == 0) {
                    // Measured two device pixels narrower on each side than the column. The box of
                    // 10000 twips limits how many rows a cell can have, unless vary is 1.
                    DrawTextElement(d.Target, pars, xx, yy, cw - 4 * dx, 10000, text,
                                    GetParLong(pars, QStringLiteral("talign")), d.Foreground, true);
                } else if (!d.Skip) {
                    DrawTextElement(d.Target, pars, xx + 2 * dx, yy + 2 * dy, cw, 10000, text,
                                    GetParLong(pars, QStringLiteral("ts_col_align") + idText), colour, false);
                }
                xx += cw + gw * pt;
                if (pass == 0) {
                    // The text height excludes the inner margins, so these are added back, with
                    // two device pixels above and below. Margins of 30 and 30, text of 240 and a
                    // dy of 15 need 360. The tallest cell sets the height of the row.
                    const double need = InnerMargin(pars, 3) + InnerMargin(pars, 2) +
                                        ReportText().LastTextSize.Height + 4 * dy;
                    height(r) = std::max(height(r), need);
                }
            }
            yy += height(r) + gw * pt;
        }
        // The leading grid line is taken off again: the size is the sum of the columns and rows,
        // each with one grid line. Two columns of 1000 and one row of 300 without a grid give 2000
        // by 300.
        if (pass == 0)
            d.Result =
                anyRow ? ElementSize{Whole(xx - left - gw * pt), Whole(yy - y - gw * pt)} : ElementSize();
    }
}

/*
 * Works only on parameter text: keys are read with GetPar and results written back into the same
 * string with SetPar. A column's look lies under ColumnKey names and its colour rules under
 * RuleKey names, both built from the column id, so copying to another column means writing the
 * same values under another id. For a database-wide setting, ApplySettingToTableStyles hands the
 * model's strings to ApplySettingToTableStyle, which itself decides whether a string holds a
 * style.
 */
#include "grids/table_style_edit.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/model_types.h"
#include "grids/grid_cells.h"
#include "grids/table_styles.h"

#include <algorithm>
#include <cmath>

namespace {

// A negative j leaves the index off: column 5 with part "n" gives "cr_5_n", and part "rule" with j
// 2 gives "cr_5_rule2".
ParName RuleKey(int32_t id, const char* part, int j = -1)
{
    ParName key("cr_", id);
    key.Add("_").Add(part);
    if (j >= 0)
        key.Add(j);
    return key;
}

// Red takes the lowest byte, so (255, 255, 220) gives 14483455. Parts must stay within 0..255, or
// they spill into the next colour.
constexpr int32_t Rgb(int r, int g, int b)
{
    return r + 256 * g + 65536 * b;
}

}  // namespace

void PrepareStyleForPrinting(QString& style)
{
    SetPar(style, QStringLiteral("ts_nofitlastcol"), QStringLiteral("1"));
    SetPar(style, QStringLiteral("ts_back_col_u"), QString());
    SetPar(style, QStringLiteral("ts_back_pic_u"), QString());
    SetPar(style, QStringLiteral("ts_back_rows_transp"), QStringLiteral("0"));
}

void EnsureGroupDefaults(QString& style)
{
    // This one key stands for all four: once it has a value, the other group keys are not looked
    // at.
    if (!GetPar(style, QStringLiteral("ts_gr_font0")).isEmpty())
        return;
    const QString header = GetPar(style, QStringLiteral("ts_header_font"));
    SetPar(style, QStringLiteral("ts_gr_font0"), header);
    SetPar(style, QStringLiteral("ts_gr_font1"), header);
    SetPar(style, QStringLiteral("ts_gr_backcol0"), QString::number(Rgb(230, 230, 230)));
    SetPar(style, QStringLiteral("ts_gr_backcol1"), QString::number(Rgb(255, 255, 220)));
}

void ApplyColumnLookToAll(QString& style, int32_t from, const std::vector<int32_t>& ids)
{
    static const char* const kLook[] = {"ts_col_colb", "ts_col_colf", "ts_col_font", "ts_col_align"};
    QString values[4];
    for (int k = 0; k < 4; ++k)
        values[k] = GetPar(style, ColumnKey(kLook[k], from));
    for (const int32_t id : ids) {
        // Must come before the copying: a column without a width gets its defaults here, which
        // could otherwise replace the look just copied.
        EnsureTableColumnWidth(style, id);
        for (int k = 0; k < 4; ++k)
            SetPar(style, ColumnKey(kLook[k], id), values[k]);
    }
}

void CopyColumnRules(QString& style, int32_t from, const std::vector<int32_t>& ids)
{
    const int32_t n = GetParLong(style, RuleKey(from, "n"));
    // A column holds no more rules than the grid reads; a damaged count past them would
    // copy rules nobody reads, billions of times.
    const int32_t copied = std::clamp<int32_t>(n, 0, kMaxColourRules);
    for (const int32_t id : ids) {
        if (id == from)
            continue;
        SetPar(style, RuleKey(id, "n"), QString::number(n));
        for (int j = 0; j < copied; ++j)
            for (const char* part : {"rule", "cola", "colb"})
                SetPar(style, RuleKey(id, part, j), GetPar(style, RuleKey(from, part, j)));
    }
}

int RowHeightEntryForText(double textPixels, double rowPixels, int entries)
{
    if (entries < 1 || !(textPixels > rowPixels))
        return -1;
    // Text 45 pixels high in rows of 30 gives floor(25 / 10 + 1) = 3. The clamp then keeps very
    // small or large text inside the list.
    const int entry = static_cast<int>(std::floor((textPixels - 20.0) / 10.0 + 1.0));
    return std::clamp(entry, 0, entries - 1);
}

int TransparencyEntry(const QString& style)
{
    // The list runs in steps of 5 from 0 to 95: 35 is entry 7, while 37 has no entry.
    const int32_t value = GetParLong(style, QStringLiteral("ts_back_rows_transp"));
    if (value < 0 || value > 95 || value % 5 != 0)
        return -1;
    return value / 5;
}

bool StyleFlagOn(const QString& style, const QString& key)
{
    // The header's value is its number of header rows, at most one.
    if (key == QLatin1String("ts_header"))
        return DoubleToLong(ValD(GetPar(style, key))) >= 1;
    // Only exactly 1 collapses; a 2, which turns the header on above, counts as off here.
    if (key == QLatin1String("ts_collapse"))
        return DoubleToLong(ValD(GetPar(style, key))) == 1;
    for (const char* anyNumber : {"ts_edit_allow", "ts_sel_gradient", "ts_grid", "ts_grid3d"})
        if (key == QLatin1String(anyNumber))
            return GetParLong(style, key) != 0;
    // The others are on only as 1.
    return GetParLong(style, key) == 1;
}

void ApplySettingToTableStyle(QString& params, const QString& name, const QString& value)
{
    // Read only for its side effect: ParFound tells whether the last key read was there, so no
    // other read may come between the two.
    GetPar(params, QStringLiteral("ts_header"));
    if (!ParFound() || name != QLatin1String("edit_allow"))
        return;
    SetPar(params, QStringLiteral("ts_edit_allow"), value);
}

void ApplySettingToTableStyles(const QString& name, const QString& value)
{
    ModelState& m = Model();
    DatabaseDef& db = m.DatabaseNow;
    // Bounded by the stored count and the list's real size, so a count larger than the list reads
    // nothing past its end.
    for (int i = 0; i < db.TableStyleCount && i < static_cast<int>(db.TableStyles.size()); ++i)
        ApplySettingToTableStyle(db.TableStyles[static_cast<size_t>(i)], name, value);
    for (int i = 0; i < db.QueryCount && i < static_cast<int>(db.Queries.size()); ++i)
        ApplySettingToTableStyle(db.Queries[static_cast<size_t>(i)].Params, name, value);
    for (int f = 0; f < db.FormCount; ++f) {
        FormDef& form = m.Forms[f];
        const int count = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
        for (int e = 0; e < count; ++e)
            ApplySettingToTableStyle(form.Elements[static_cast<size_t>(e)].Params, name, value);
    }
}

/*
 * Writes the default settings of a table style into a parameter string, one key at a time.
 * InitTableStyle sets the style's own keys and its list of columns, and calls SetTableColumnPars
 * for the options of each column. Both take the default font from the program options, the column
 * path through a cached text because it runs once per column.
 */
#include "engine/database/table_style_defaults.h"

#include "common/param_string.h"
#include "platform/draw/color.h"
#include "startup/font_settings.h"
#include "startup/options_file.h"
#include "startup/text_table.h"

#include <vector>

using draw::RGB;

namespace {

// The default font as a style holds it, made again only when the font changed.
const QString& DefaultFontText()
{
    // Each thread keeps its own copy, so no lock is needed. The null test covers the first call;
    // after that a change of name, size, bold or italic makes the text again.
    thread_local FontDef font;
    thread_local QString text;
    const FontDef& now = Options().DefaultFont;
    if (text.isNull() || now.Name != font.Name || now.Size != font.Size || now.Bold != font.Bold ||
        now.Italic != font.Italic) {
        font = now;
        text = FontToText(now);
    }
    return text;
}

}  // namespace

void SetTableColumnPars(QString& params, int32_t columnID)
{
    // Options are keyed by column ID and not by position, so they stay with a column that moves.
    // The pointer column gets width 500, any other 1500.
    SetPar(params, ColumnKey("ts_col_width", columnID),
           QString::number(columnID == kPointerColumn ? kPointerColumnWidth : kDefaultColumnWidth));
    SetPar(params, ColumnKey("ts_col_font", columnID), DefaultFontText());
    SetPar(params, ColumnKey("ts_col_editable", columnID), QStringLiteral("0"));
    SetPar(params, ColumnKey("ts_col_colb", columnID), QString::number(RGB(255, 255, 255)));
    SetPar(params, ColumnKey("ts_col_colf", columnID), QString::number(RGB(0, 0, 0)));
}

QString InitTableStyle(QString& params, int32_t formID, int32_t styleID, int16_t type,
                       const QString& givenName)
{
    const QString name = givenName == QLatin1String(kNewStyleName) ? GetText(12, 2) : givenName;
    const QString font = FontToText(Options().DefaultFont);
    SetPar(params, QStringLiteral("ts_id"), QString::number(styleID));
    SetPar(params, QStringLiteral("ts_form_id"), QString::number(formID));
    SetPar(params, QStringLiteral("ts_type"), QString::number(type));
    SetPar(params, QStringLiteral("ts_name"), name);
    // Every type starts with the pointer and title columns; search results add the folder and
    // search fields, making four.
    std::vector<int32_t> columns{kPointerColumn, kTitleColumn};
    if (type == kTableStyleSearchResults)
        columns = {kPointerColumn, kTitleColumn, kFieldFolder, kFieldSearch};
    SetPar(params, QStringLiteral("ts_col_n"), QString::number(columns.size()));
    for (size_t i = 0; i < columns.size(); ++i) {
        // This key alone is numbered by position, from 0 to ts_col_n - 1. Position 0 holds the
        // pointer column's ID -3, and its width is then found under -3, not under 0.
        SetPar(params, ColumnKey("ts_col_id", int32_t(i)), QString::number(columns[i]));
        SetTableColumnPars(params, columns[i]);
    }
    SetPar(params, QStringLiteral("ts_row_height"), QStringLiteral("0"));
    SetPar(params, QStringLiteral("ts_nofitlastcol"), QStringLiteral("0"));
    SetPar(params, QStringLiteral("ts_header"), QStringLiteral("1"));
    SetPar(params, QStringLiteral("ts_header_colb"), QString::number(RGB(230, 230, 230)));
    SetPar(params, QStringLiteral("ts_header_colf"), QString::number(RGB(0, 0, 255)));
    SetPar(params, QStringLiteral("ts_header_font"), font);
    SetPar(params, QStringLiteral("ts_grid"), QStringLiteral("1"));
    SetPar(params, QStringLiteral("ts_grid3d"), QStringLiteral("0"));
    SetPar(params, QStringLiteral("ts_grid_col"), QString::number(RGB(220, 220, 220)));
    SetPar(params, QStringLiteral("ts_sel_colb"), QString::number(RGB(0, 0, 100)));
    SetPar(params, QStringLiteral("ts_sel_colf"), QString::number(RGB(255, 255, 0)));
    SetPar(params, QStringLiteral("ts_sel_gradient"), QStringLiteral("0"));
    SetPar(params, QStringLiteral("ts_sel_colb2"), QString::number(RGB(0, 0, 200)));
    SetPar(params, QStringLiteral("ts_sort"), QString());
    // Returned because it can differ from givenName when the default name was asked for.
    return name;
}

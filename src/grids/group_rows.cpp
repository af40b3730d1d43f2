/*
 * Turns the "ts_" settings of a style text into grid groups with calculations, captions and row
 * looks. PrepareGroupingColumns runs first and finds or adds a column for each grouping field; the
 * other two functions take the levels it returns. A level's position in that list is also the
 * level number in the setting keys. Calculated columns have to be made numeric before cells are
 * filled, because GridCellValue chooses between a number and display text by the column's data
 * type.
 */
#include "grids/group_rows.h"

#include "engine/model/element_lookups.h"
#include "grids/table_style_apply.h"
#include "platform/draw/grid_surface.h"
#include "engine/model/form_lookups.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "common/param_string.h"

#include "common/number_text_helpers.h"
#include "common/number_text.h"

using draw::RGB;

namespace {

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

// Level 1, part 'f', slot 2 gives "ts_grcalc1f2". Part 'f' holds the field, 'o' the kind of
// calculation and 't' the text before the result.
QString CalcKey(int level, char part, int slot)
{
    return QStringLiteral("ts_grcalc%1%2%3").arg(level).arg(QLatin1Char(part)).arg(slot);
}

// The grid's calculation for a stored kind; 0 for a kind that has none.
int GridCalcKind(int32_t stored)
{
    switch (stored) {
    case 0:
        return ui::sgCalcSum;
    case 1:
        return ui::sgCalcAverage;
    case 2:
        return ui::sgCalcCount;
    case 3:
        return ui::sgCalcMin;
    case 4:
        return ui::sgCalcMax;
    default:
        return 0;
    }
}

}  // namespace

GroupLevels PrepareGroupingColumns(ui::GridSurface& grid, const QString& style)
{
    GroupLevels levels;
    const int32_t formID = DoubleToLong(ValD(GetPar(style, S("ts_form_id"))));
    for (int j = 0; j < kMaxGroupLevels; ++j) {
        const QString T = GetPar(style, QStringLiteral("ts_group_id") + QString::number(j));
        const int32_t G = DoubleToLong(ValD(T));
        // The first level without a field ends the list, so IDs 12, 0, 15 give one level and the
        // 15 is not read.
        if (G == 0)
            break;
        int column = grid.ColumnNumber(T);
        if (column == 0) {
            // A grouping field that no column shows gets a hidden column of its own.
            try {
                column = grid.AddColumn(T);
                QString caption;
                // A negative index means the form was not found; the hidden column then keeps an
                // empty caption.
                const int32_t fi = GetFormIndex(formID);
                if (fi >= 0)
                    caption = GetElementDef(G, Model().Forms[fi]).Name;
                grid.EditColumn(column, [&](ui::GridColumn& c) {
                    c.Hidden = true;
                    c.Caption = caption;
                });
            } catch (const std::exception&) {
                // A column that could not be added leaves 0 here, and the level is still listed
                // with its field.
                column = 0;
            }
        }
        // Both lists grow together, so one index gives a level's field and its column.
        levels.FieldIds.push_back(G);
        levels.Columns.push_back(column);
    }
    return levels;
}

std::vector<int> MakeCalcColumnsNumeric(ui::GridSurface& grid, const QString& style,
                                        const GroupLevels& levels)
{
    std::vector<int> columns;
    for (size_t j = 0; j < levels.FieldIds.size(); ++j) {
        for (int k = 0; k < kMaxGroupCalcs; ++k) {
            const int32_t f = GetParLong(style, CalcKey(int(j), 'f', k));
            // An unused slot is skipped and does not end the search, so slots may have gaps.
            if (f <= 0)
                continue;
            const int column = grid.ColumnNumber(QString::number(f));
            if (column == 0)
                continue;
            grid.EditColumn(column, [](ui::GridColumn& c) { c.DataType = ui::sgtDouble; });
            // Several slots or levels may calculate the same field, for example its sum and its
            // average; its column is returned once.
            if (std::find(columns.begin(), columns.end(), column) == columns.end())
                columns.push_back(column);
        }
    }
    return columns;
}

void BuildGridGroups(ui::GridSurface& grid, const QString& style, const GroupLevels& levels)
{
    // Without levels nothing is changed: neither the styles, the collapse state nor the column
    // width.
    if (levels.Empty())
        return;
    // 4. Looks of the group rows.
    ui::GridStyle& header = grid.NamedStyle(S("GroupHeader"));
    ui::GridStyle& footer = grid.NamedStyle(S("GroupFooter"));
    const QString font0 = GetPar(style, S("ts_gr_font0"));
    // The header font setting decides for the whole block: when it is empty, the fixed colours and
    // the table's heading font are used, even if other "ts_gr_" colours are stored.
    if (font0.isEmpty()) {
        footer.BackColor = RGB(255, 255, 220);
        header.BackColor = RGB(230, 230, 230);
        header.ForeColor = 0;
        footer.ForeColor = 0;
        const FontDef headerFont = TextToFont(GetPar(style, S("ts_header_font")));
        SetStyleFont(header, headerFont);
        SetStyleFont(footer, headerFont);
        // The weights are set after the shared font is copied in, so headers are bold and footers
        // are not, whatever that font says.
        footer.Font.setBold(false);
        header.Font.setBold(true);
    } else {
        SetStyleFont(header, TextToFont(font0));
        SetStyleFont(footer, TextToFont(GetPar(style, S("ts_gr_font1"))));
        header.BackColor = ui::Color(uint32_t(GetParLong(style, S("ts_gr_backcol0"))));
        footer.BackColor = ui::Color(uint32_t(GetParLong(style, S("ts_gr_backcol1"))));
        header.ForeColor = ui::Color(uint32_t(GetParLong(style, S("ts_gr_forecol0"))));
        footer.ForeColor = ui::Color(uint32_t(GetParLong(style, S("ts_gr_forecol1"))));
    }
    // The styles were edited in place through references, so the grid is told once both are
    // complete.
    grid.StylesChanged();

    // 5. Groups. The captions are put together from their pieces, so a title shows as
    // typed whatever characters it holds.
    using Part = ui::GridCaptionPart;
    for (size_t j = 0; j < levels.FieldIds.size(); ++j) {
        const int level = int(j);
        ui::GridGroupDef group;
        group.columnKey = QString::number(levels.FieldIds[j]);
        group.footer = GetParLong(style, QStringLiteral("ts_gr_no_footer") + QString::number(level)) == 0;
        std::vector<Part> caption{{Part::Text, S(" "), 0}};
        int n = 0;
        for (int k = 0; k < kMaxGroupCalcs; ++k) {
            const int32_t f = GetParLong(style, CalcKey(level, 'f', k));
            if (f <= 0)
                continue;
            // Numbers the used slots from 1 in the order of group.calcs, and the caption refers to
            // a result by this number. With slots 0 and 2 in use, slot 2 is result 2.
            ++n;
            // A kind without a calculation keeps its place, so later results stay theirs.
            group.calcs.push_back(
                {GridCalcKind(GetParLong(style, CalcKey(level, 'o', k))), QString::number(f)});
            caption.push_back({Part::Text, S(" ") + GetPar(style, CalcKey(level, 't', k)), 0});
            caption.push_back({Part::Calc, QString(), n});
        }
        // The results go either to the footer or to the header. Without a footer, a column "City",
        // a value "Rome" and one calculation with the text "Sum " and the result 12 make the
        // header "City: Rome,  Sum 12".
        if (group.footer) {
            group.footerCaption = caption;
            // A footer with no calculations still gets its caption of one space, but is not marked
            // as holding results.
            group.resultsInFooter = n > 0;
        } else {
            group.header = {{Part::ColumnCaption, QString(), 0},
                            {Part::Text, S(": "), 0},
                            {Part::GroupingValue, QString(), 0},
                            {Part::Text, S(","), 0}};
            group.header.insert(group.header.end(), caption.begin(), caption.end());
            group.resultsInFooter = false;
        }
        grid.AddGroup(group);
    }

    // 6. Collapse.
    grid.CollapseAllGroups(DoubleToLong(ValD(GetPar(style, S("ts_collapse")))) == 1);

    // 7. Widening, once per applied style.
    QString tag = grid.GridTag();
    // The mark in the grid's tag keeps a repeated call from widening the column again. With fewer
    // than four columns no mark is set, so a later call can still do it.
    if (GetParLong(tag, S("col4_group_resized")) == 0 && grid.ColumnCount() >= 4) {
        // Ten pixels for each level, in twips: two levels at 15 twips per pixel add 300.
        const double extra = 10.0 * Globals().TwipsX * double(levels.FieldIds.size());
        grid.EditColumn(4, [&](ui::GridColumn& c) { c.Width += extra; });
        SetPar(tag, S("col4_group_resized"), S("1"));
        // GridTag was read into a local copy, so the mark counts only once written back.
        // FillGridCell uses the tag as its style text, so the changed tag also makes the colour
        // rules load anew.
        grid.SetGridTag(tag);
    }
}

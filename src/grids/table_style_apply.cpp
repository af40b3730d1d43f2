#include "grids/table_style_apply.h"
#include "engine/model/element_kinds.h"

#include "common/colours.h"
#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "engine/records/record_fields.h"
#include "engine/model/element_lookups.h"
#include "engine/records/stored_files.h"
#include "grids/grid_cells.h"
#include "grids/grid_host.h"
#include "grids/table_styles.h"
#include "platform/draw/grid_surface.h"
#include "engine/model/form_lookups.h"
#include "startup/font_settings.h"
#include "startup/globals.h"
#include "startup/message_box.h"
#include "common/param_string.h"

#include <QFont>
#include <QImage>

#include <cmath>
#include "platform/vb/module_reset.h"

namespace {

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

int32_t Number(const QString& style, const QString& key)
{
    return DoubleToLong(ValD(GetPar(style, key)));
}

ui::Color Colour(const QString& style, const QString& key)
{
    return ui::Color(uint32_t(GetParLong(style, key)));
}

ui::Color ColourOr(const QString& style, const QString& key, ui::Color fallback)
{
    return GetPar(style, key).trimmed().isEmpty() ? fallback : Colour(style, key);
}

// A selection colour the style leaves out stays unset, so that the grid draws the system's
// highlight: read as 0, both would be black.
ui::Color ColourOrUnset(const QString& style, const QString& key)
{
    return ColourOr(style, key, draw::CLR_INVALID);
}

void SetStyleFontTo(QFont& target, const FontDef& font)
{
    ApplyFontDescription(font, target, &target);
}

}  // namespace

TableStyleApplyState& TableStyleApplyModule()
{
    static TableStyleApplyState state = [] {
        TableStyleApplyState s;
        SortedIdSetClear(s.GridStyleFormIds);
        SortedIdSetClear(s.GridNoColourRules);
        return s;
    }();
    return state;
}

void ResetTableStyleApply()
{
    TableStyleApplyState& s = TableStyleApplyModule();
    s = TableStyleApplyState{};
    SortedIdSetClear(s.GridStyleFormIds);
    SortedIdSetClear(s.GridNoColourRules);
}

int32_t GridStyleFormId(const ui::GridSurface& grid)
{
    return SortedIdSetFind(TableStyleApplyModule().GridStyleFormIds, int32_t(grid.GridHandle()), false);
}

int32_t GridHasNoColourRules(const ui::GridSurface& grid)
{
    return SortedIdSetFind(TableStyleApplyModule().GridNoColourRules, int32_t(grid.GridHandle()), false);
}

void SetStyleFont(ui::GridStyle& style, const FontDef& font)
{
    QFont f = style.Font;
    SetStyleFontTo(f, font);
    style.SetFont(f);
}

void SetSystemColumns(ui::GridSurface& grid)
{
    grid.RemoveAllColumns();
    const struct {
        const char* key;
        int type;
    } system[] = {{"-1", ui::sgtLong}, {"-100", ui::sgtInteger}, {"-200", ui::sgtText}};
    for (const auto& c : system) {
        const int n = grid.AddColumn(QString::fromLatin1(c.key));
        grid.EditColumn(n, [&](ui::GridColumn& col) {
            col.DataType = c.type;
            col.Hidden = true;
        });
    }
}

void tsSet(ui::GridSurface& grid, QString style)
{
    ModelState& m = Model();
    TableStyleApplyState& st = TableStyleApplyModule();
    const int16_t twipsX = Globals().TwipsX, twipsY = Globals().TwipsY;

    // 1. The form.
    const int32_t formID = DoubleToLong(ValD(GetPar(style, S("ts_form_id"))));
    int32_t formIndex = -1;
    if (formID != -1) {
        formIndex = GetFormIndex(formID);
        if (formIndex < 0)
            ShowMessage(QStringLiteral("ERROR: tsSet, Incorrect Form ID"));
    }
    // 2.-4. Quiet, clean, Tag.
    grid.SetRedraw(false);
    CleanTableStyleColumns(style);
    grid.SetGridTag(style);
    const bool editAllowed = GetParLong(style, S("ts_edit_allow")) != 0;
    // 6.-8. Background colour.
    if (!st.DefaultBackTaken) {
        st.DefaultGridBackColor = grid.GridBackColor();
        st.DefaultBackTaken = true;
    }
    SortedIdSetAdd(st.GridStyleFormIds, int32_t(grid.GridHandle()), formID);
    grid.SetGridBackColor(GetParLong(style, S("ts_back_col_u")) == 1 ? Colour(style, S("ts_back_col"))
                                                                     : st.DefaultGridBackColor);
    // 9. Background picture; any failure leaves it empty.
    QImage back;
    if (GetParLong(style, S("ts_back_pic_u")) == 1) {
        const int32_t id = GetLibraryPictureID(GetPar(style, S("ts_back_pic")), true);
        if (id > 0) {
            const QString file = ExtractFileEl(id, QString(), QString(), QString());
            back.load(file);
        }
    }
    grid.SetBackgroundPicture(back);
    // 10. Rows transparency.
    const int32_t transparency = Number(style, S("ts_back_rows_transp"));
    ui::GridStyle& normal = grid.NamedStyle(S("Normal"));
    if (transparency < 1) {
        grid.SetTransparentRows(false);
        normal.Opacity = 255;
    } else {
        grid.SetTransparentRows(true);
        // A stored value above 100 % leaves the rows fully transparent, not a negative alpha.
        normal.Opacity = DoubleToLong(255.0 - double(std::min(transparency, 100)) * 255.0 / 100.0);
    }
    grid.NamedStyle(S("Heading")).Opacity = 255;
    // 11.-12. Options and row height.
    grid.SetEditAllowed(editAllowed);
    grid.SetPictureSource(GridHost().ImageByIndex);
    grid.SetDefaultRowHeight((ValD(GetPar(style, S("ts_row_height"))) / 2.0 + 1.0) * 20.0 * twipsY);
    // 13. System columns.
    SetSystemColumns(grid);
    // 14. Rule map and rule cache.
    SortedIdSetAdd(st.GridNoColourRules, int32_t(grid.GridHandle()), 1);
    ForgetColourRuleCache();

    const ui::Color gridColour = Colour(style, S("ts_grid_col"));
    const ui::Color dark = ui::Color(uint32_t(ShiftColor(int32_t(gridColour), -30)));
    const ui::Color light = ui::Color(uint32_t(ShiftColor(int32_t(gridColour), 30)));
    const bool selHide = GetParLong(style, S("ts_sel_hide")) == 1;
    const bool fitLast = GetParLong(style, S("ts_nofitlastcol")) == 0;
    QString lastFont;
    bool haveLastFont = false;

    // 15.-27. Columns.
    const int32_t n = StyleColumnCount(style, Number(style, S("ts_col_n")));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = Number(style, ColumnKey("ts_col_id", i));
        EnsureTableColumnWidth(style, id);
        int16_t rules = 0;
        {
            int32_t backC = -1, foreC = -1;
            MatchColourRule(m.RecordNow, style, id, backC, foreC, rules);
        }
        if (rules > 0)
            SortedIdSetAdd(st.GridNoColourRules, int32_t(grid.GridHandle()), 0);
        // 18. Shown or not.
        if (!(id < 0 || FormHasField(formID, id)))
            continue;
        const QString title = GetTableColumnTitle(style, formID, id, true);
        const ElementDef* element = nullptr;
        int16_t elementIndex = -1;
        if (id > 0 && formIndex >= 0) {
            const FormDef& form = m.Forms[formIndex];
            elementIndex = GetElementIndex(id, form);
            if (elementIndex >= 0)
                element = &form.Elements[size_t(elementIndex)];
            if (element && element->IsSystem)
                continue;
        }
        // 19. A column already in the grid is reported and left out.
        bool duplicate = false;
        for (int j = kFirstStyleColumn; j <= grid.ColumnCount(); ++j) {
            if (grid.Column(j).Key == QString::number(id)) {
                ShowMessage(QStringLiteral("Error: Same: %1-%2").arg(j).arg(grid.ColumnCount()));
                duplicate = true;
            }
        }
        if (duplicate)
            continue;
        // 20.-27. The column.
        const int number = grid.AddColumn(QString::number(id), QString());
        ui::GridColumn col = grid.Column(number);
        if (!(i == n - 1 && fitLast))
            col.Width = Number(style, ColumnKey("ts_col_width", id));
        // A colour the style leaves out is the column's default, not black.
        col.Style.BackColor = ColourOr(style, ColumnKey("ts_col_colb", id), draw::RGB(255, 255, 255));
        col.Style.ForeColor = ColourOr(style, ColumnKey("ts_col_colf", id), draw::RGB(0, 0, 0));
        col.Style.BkgStyle = ui::sgBkgPlain;
        col.Style.EdgeDark = dark;
        col.Style.EdgeLight = light;
        col.Style.NoSelectionHighlight = rules > 0 && selHide;
        col.Style.CellPadding = twipsX;
        switch (Number(style, ColumnKey("ts_col_align", id))) {
        case 0:
            col.Style.TextAlignment = ui::sgAlignLeft;
            break;
        case 1:
            col.Style.TextAlignment = ui::sgAlignRight;
            break;
        case 2:
            col.Style.TextAlignment = ui::sgAlignCenter;
            break;
        default:
            break;
        }
        col.ReadOnly = true;
        if (id == kPointerColumn) {
            col.DataType = ui::sgtLong;
            col.Style.ShowPictures = true;
            col.Picture = HostPicture(S("dbnext"));
        } else if (id == kFieldFileCount || id == -40) {
            col.Picture = HostPicture(S("attach"));
        } else if (id == kFieldLinkCount || id == -50) {
            col.Picture = HostPicture(S("link"));
        } else {
            if (formIndex >= 0 && GetFieldDataType(m.Forms[formIndex], id, false) == kTypeFile && element &&
                element->Kind == kElementImage) {
                col.DataType = ui::sgtPicture;
                col.Style.ShowPictures = true;
                col.Style.CellPadding = 0;
            }
            col.Caption = title;
        }
        // 26. Font.
        if (col.DataType != ui::sgtPicture) {
            const QString fontText = GetPar(style, ColumnKey("ts_col_font", id));
            SetStyleFont(col.Style, TextToFont(fontText));
            lastFont = fontText;
            haveLastFont = true;
        }
        // A password field's column is masked by the grid, edited or not.
        if (element && element->Kind == kElementText && element->ValueType == 1)
            col.PasswordEcho = true;
        // 27. Editing.
        col.ReadOnly = id <= 0 || !editAllowed;
        // A flag that is not edited in place shows as a box, ticked when it is set; its stored
        // text alone ("1" or nothing) tells the reader nothing.
        if (id > 0 && col.ReadOnly && element && element->Kind == kElementFlag)
            col.CellType = ui::sgCellCheckBox;
        if (id > 0 && editAllowed && element) {
            switch (element->Kind) {
            case kElementImage:
            case kElementMultiRecord:
            case kElementRichText:
                col.CellType = ui::sgCellButton;
                break;
            case kElementText:
                if (element->ValueType == 2)
                    col.ReadOnly = true;
                break;
            case kElementButtonField:
                if (element->ActionKind == 4)
                    col.ReadOnly = true;
                else if (element->ActionKind < 0 || element->ActionKind > 2)
                    col.CellType = ui::sgCellButton;
                break;
            case kElementCombo: {
                QStringList items;
                if (GridHost().ComboItems)
                    items = GridHost().ComboItems(formIndex, elementIndex, m.RecordNow);
                col.CellType = ui::sgCellDropDown;
                col.DropDownWidth = col.Width;
                QFont face;
                face.setFamily(col.Style.Font.family());
                const double h = TextHeightTwips(face, S("Hello World!"));
                col.DropDownHeight = LimitValue((double(items.size()) + 2.0) * 1.1 * h, 200, 3000);
                col.ListValues = items;
                col.ListTexts = items;
                break;
            }
            default:
                break;
            }
        }
        grid.SetColumn(number, col);
    }
    // 28.-29. Selection.
    ui::GridStyle& selection = grid.NamedStyle(S("Selection"));
    if (haveLastFont)
        SetStyleFont(selection, TextToFont(lastFont));
    selection.BackColor = ColourOrUnset(style, S("ts_sel_colb"));
    selection.ForeColor = ColourOrUnset(style, S("ts_sel_colf"));
    selection.CellPadding = twipsX;
    selection.EdgeDark = dark;
    selection.EdgeLight = light;
    if (GetParLong(style, S("ts_sel_gradient")) != 0) {
        selection.BkgStyle = ui::sgBkgGradient;
        selection.BackColor2 = ColourOrUnset(style, S("ts_sel_colb2"));
    } else {
        selection.BkgStyle = ui::sgBkgPlain;
    }
    // 30.-31. Last column and grid lines.
    grid.SetFitLastColumn(fitLast);
    if (GetParLong(style, S("ts_grid")) != 0) {
        grid.SetGridLines(GetParLong(style, S("ts_grid3d")) != 0 ? ui::sg3DLines : ui::sgFlatLines);
        grid.SetGridLineColor(gridColour);
    } else {
        grid.SetGridLines(ui::sgNoLines);
    }
    // 32. Header.
    grid.SetHeaderRows(DoubleToLong(ValD(GetPar(style, S("ts_header")))));
    if (grid.HeaderRows() != 0) {
        grid.SetHeaderBackColor(Colour(style, S("ts_header_colb")));
        grid.SetHeaderForeColor(Colour(style, S("ts_header_colf")));
        ui::GridStyle& heading = grid.NamedStyle(S("Heading"));
        const ui::Color hb = grid.HeaderBackColor();
        heading.BackColor = hb;
        heading.EdgeDark = ui::Color(uint32_t(ShiftColor(int32_t(hb), -30)));
        heading.EdgeLight = ui::Color(uint32_t(ShiftColor(int32_t(hb), 30)));
        SetStyleFont(heading, TextToFont(GetPar(style, S("ts_header_font"))));
        heading.CellPadding = 0;
        if (GridHost().SetMainFont)
            GridHost().SetMainFont(heading.Font);
        grid.SetHeaderHeight(TextHeightTwips(heading.Font, S("Ww12346789gkqry")) + 3.0 * twipsY);
        heading.TextAlignment = ui::sgAlignHeading;
    }
    grid.StylesChanged();
    // 34. Finish.
    grid.RemoveAllRows();
    grid.SetRedraw(true);
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetTableStyleApply)

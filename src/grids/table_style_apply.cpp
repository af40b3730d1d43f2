/*
 * Turns a table style, a text of named parameters, into the set-up of a grid: colours, fonts,
 * columns, selection and header. tsSet runs the steps in a fixed order: background and row
 * options, the hidden system columns, a column for each style entry that passes the tests, then
 * selection, grid lines and header. What the column steps share travels in StyleColumns, which
 * also carries the last font used on to the selection look. Two maps keyed by grid handle outlast
 * the call; they hold the form of a grid's style and whether its columns have colour rules.
 */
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

int32_t Number(const QString& style, QStringView key)
{
    return DoubleToLong(ValD(GetPar(style, key)));
}

ui::Color Colour(const QString& style, QStringView key)
{
    // The stored number is read as signed; the step through uint32_t keeps the bits of a negative
    // value.
    return ui::Color(uint32_t(GetParLong(style, key)));
}

// Blank text, spaces included, counts as left out, while a stored "0" is a colour of its own and
// gives black.
ui::Color ColourOr(const QString& style, QStringView key, ui::Color fallback)
{
    return GetPar(style, key).trimmed().isEmpty() ? fallback : Colour(style, key);
}

// A selection colour the style leaves out stays unset, so that the grid draws the system's
// highlight: read as 0, both would be black.
ui::Color ColourOrUnset(const QString& style, QStringView key)
{
    return ColourOr(style, key, draw::CLR_INVALID);
}

void SetStyleFontTo(QFont& target, const FontDef& font)
{
    ApplyFontDescription(font, target, &target);
}

}  // namespace

// Built on first use. Both maps go through SortedIdSetClear here and again in
// ResetTableStyleApply, so a state after a reset starts out like the first one; a map added to the
// state belongs in both places.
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

// The remembered default background goes too, so the next grid to be styled supplies it anew.
void ResetTableStyleApply()
{
    TableStyleApplyState& s = TableStyleApplyModule();
    s = TableStyleApplyState{};
    SortedIdSetClear(s.GridStyleFormIds);
    SortedIdSetClear(s.GridNoColourRules);
}

// Answers from what SetGridBackground noted under the grid's handle, which is -1 for a style
// without a form.
int32_t GridStyleFormId(const ui::GridSurface& grid)
{
    return SortedIdSetFind(TableStyleApplyModule().GridStyleFormIds, int32_t(grid.GridHandle()), false);
}

// tsSet notes 1 before it adds the columns, and AddStyleColumn notes 0 when a column has colour
// rules, so the answer belongs to the style applied last.
int32_t GridHasNoColourRules(const ui::GridSurface& grid)
{
    return SortedIdSetFind(TableStyleApplyModule().GridNoColourRules, int32_t(grid.GridHandle()), false);
}

// The description is applied to a copy of the style's present font, and the result is then handed
// over through SetFont.
void SetStyleFont(ui::GridStyle& style, const FontDef& font)
{
    QFont f = style.Font;
    SetStyleFontTo(f, font);
    style.SetFont(f);
}

// Removes the columns of an earlier style, then puts three hidden ones ahead of the style's own.
// Their order matters: cells are counted from 0, so the row fill state in cell 1 falls in the
// column "-100".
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

namespace {

// What every column of one style shares while the columns are added.
struct StyleColumns {
    QString& Style;  // the columns' widths are filled in as they are added
    int32_t FormID = -1;
    int32_t FormIndex = -1;
    bool EditAllowed = false;
    bool SelectionHidden = false;  // by a column's colour rules
    bool FitLast = false;
    ui::Color Dark = 0, Light = 0;  // the edges, from the grid colour
    int16_t TwipsX = 0;
    QString LastFont{};  // of the last shown column that is no picture
    bool HaveLastFont = false;
};

// The style's form, -1 for none; a form that is not there is reported.
int32_t StyleFormIndex(int32_t formID)
{
    if (formID == -1)
        return -1;
    const int32_t formIndex = GetFormIndex(formID);
    // Reported, but it does not stop tsSet. The negative index is passed on, so code that reads
    // Forms has to test it first.
    if (formIndex < 0)
        ShowMessage(QStringLiteral("ERROR: tsSet, Incorrect Form ID"));
    return formIndex;
}

void SetGridBackground(ui::GridSurface& grid, const QString& style, int32_t formID)
{
    TableStyleApplyState& st = TableStyleApplyModule();
    // Taken once, from the first grid styled and before its colour is changed. This one colour
    // then serves every grid whose style sets no background of its own.
    if (!st.DefaultBackTaken) {
        st.DefaultGridBackColor = grid.GridBackColor();
        st.DefaultBackTaken = true;
    }
    SortedIdSetAdd(st.GridStyleFormIds, int32_t(grid.GridHandle()), formID);
    grid.SetGridBackColor(GetParLong(style, QStringLiteral("ts_back_col_u")) == 1
                              ? Colour(style, QStringLiteral("ts_back_col"))
                              : st.DefaultGridBackColor);
    // Any failure leaves the picture empty.
    QImage back;
    if (GetParLong(style, QStringLiteral("ts_back_pic_u")) == 1) {
        const int32_t id = GetLibraryPictureID(GetPar(style, QStringLiteral("ts_back_pic")), true);
        if (id > 0) {
            const QString file = ExtractFileEl(id, QString(), QString(), QString());
            back.load(file);
        }
    }
    // Set in every case, so a style without a picture also removes the one an earlier style had
    // put there.
    grid.SetBackgroundPicture(back);
}

// Turns a percentage into an opacity from 255 down to 0: 40 gives 255 - 102 = 153, and 100 gives
// 0. Below 1 the rows are opaque, and both settings are written back in case an earlier style had
// changed them.
void SetRowsTransparency(ui::GridSurface& grid, const QString& style)
{
    const int32_t transparency = Number(style, QStringLiteral("ts_back_rows_transp"));
    ui::GridStyle& normal = grid.NamedStyle(QStringLiteral("Normal"));
    if (transparency < 1) {
        grid.SetTransparentRows(false);
        normal.Opacity = 255;
    } else {
        grid.SetTransparentRows(true);
        // A stored value above 100 % leaves the rows fully transparent, not a negative alpha.
        normal.Opacity = DoubleToLong(255.0 - double(std::min(transparency, 100)) * 255.0 / 100.0);
    }
    // The header stays opaque however transparent the rows are.
    grid.NamedStyle(QStringLiteral("Heading")).Opacity = 255;
}

void SetOptionsAndRowHeight(ui::GridSurface& grid, const QString& style, bool editAllowed)
{
    grid.SetEditAllowed(editAllowed);
    grid.SetPictureSource(GridHost().ImageByIndex);
    // The stored number counts in half steps of 20 pixels on top of a base of 20: 0 gives 20
    // pixels, 1 gives 30 and 2 gives 40, each turned into twips by TwipsY.
    grid.SetDefaultRowHeight((ValD(GetPar(style, QStringLiteral("ts_row_height"))) / 2.0 + 1.0) * 20.0 *
                             Globals().TwipsY);
}

// Whether the grid holds a column of the id already; each one is reported.
bool HasColumnAlready(ui::GridSurface& grid, int32_t id)
{
    bool duplicate = false;
    const QString key = QString::number(id);
    // From the first column: a damaged style may name a key of the hidden system columns
    // (-1, -100, -200), which the grid holds once only; that column is left out like any twin.
    for (int j = 1; j <= grid.ColumnCount(); ++j) {
        if (grid.Column(j).Key == key) {
            ShowMessage(QStringLiteral("Error: Same: %1-%2").arg(j).arg(grid.ColumnCount()));
            duplicate = true;
        }
    }
    return duplicate;
}

// Width, cell look and alignment.
void SetColumnLook(ui::GridColumn& col, const StyleColumns& c, int32_t id, bool last, int16_t rules)
{
    const QString& style = c.Style;
    // When the grid stretches its last column, the stored width is not applied to it. Last means
    // the last place in the style.
    if (!(last && c.FitLast))
        col.Width = Number(style, ColumnKey("ts_col_width", id));
    // A colour the style leaves out is the column's default, not black.
    col.Style.BackColor = ColourOr(style, ColumnKey("ts_col_colb", id), draw::RGB(255, 255, 255));
    col.Style.ForeColor = ColourOr(style, ColumnKey("ts_col_colf", id), draw::RGB(0, 0, 0));
    col.Style.BkgStyle = ui::sgBkgPlain;
    col.Style.EdgeDark = c.Dark;
    col.Style.EdgeLight = c.Light;
    // A column with colour rules loses the selection highlight if the style asks for it, so the
    // rules' colours stay visible on selected rows; columns without rules keep the highlight.
    col.Style.NoSelectionHighlight = rules > 0 && c.SelectionHidden;
    col.Style.CellPadding = c.TwipsX;
    // Any other number leaves the alignment the new column came with.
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
}

// The pointer, file-count and link-count columns show a picture; a picture field's column shows
// its pictures; every other column has the title.
void SetColumnKind(ui::GridColumn& col, const StyleColumns& c, int32_t id, const ElementDef* element,
                   const QString& title)
{
    if (id == kPointerColumn) {
        col.DataType = ui::sgtLong;
        col.Style.ShowPictures = true;
        col.Picture = HostPicture(QStringLiteral("dbnext"));
    } else if (id == kFieldFileCount || id == -40) {
        col.Picture = HostPicture(QStringLiteral("attach"));
    } else if (id == kFieldLinkCount || id == -50) {
        col.Picture = HostPicture(QStringLiteral("link"));
    } else {
        // The index is tested first, as Forms cannot be read with a negative one. Both the field's
        // type and its element must fit: a file field shown by another kind of element gets only
        // its title.
        if (c.FormIndex >= 0 && GetFieldDataType(Model().Forms[c.FormIndex], id, false) == kTypeFile &&
            element && element->Kind == kElementImage) {
            col.DataType = ui::sgtPicture;
            col.Style.ShowPictures = true;
            // Overrides the padding from SetColumnLook, so this step has to come after it.
            col.Style.CellPadding = 0;
        }
        col.Caption = title;
    }
}

void SetColumnFont(ui::GridColumn& col, StyleColumns& c, int32_t id)
{
    // Relies on the data type set by SetColumnKind. A picture column draws no text, so it neither
    // gets a font nor counts as the last font for the selection.
    if (col.DataType == ui::sgtPicture)
        return;
    const QString fontText = GetPar(c.Style, ColumnKey("ts_col_font", id));
    SetStyleFont(col.Style, TextToFont(fontText));
    c.LastFont = fontText;
    c.HaveLastFont = true;
}

void SetColumnEditing(ui::GridColumn& col, const StyleColumns& c, int32_t id, const ElementDef* element,
                      int16_t elementIndex)
{
    col.ReadOnly = id <= 0 || !c.EditAllowed;
    // A flag that is not edited in place shows as a box, ticked when it is set; its stored
    // text alone ("1" or nothing) tells the reader nothing.
    if (id > 0 && col.ReadOnly && element && element->Kind == kElementFlag)
        col.CellType = ui::sgCellCheckBox;
    // From here on the cell can be edited in place, and the element's kind decides how.
    if (id <= 0 || !c.EditAllowed || !element)
        return;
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
        // A relation lookup is only shown. Kinds from kDoingMail to kDoingUrl2 match neither
        // branch and stay plain editable cells; the remaining kinds get a button.
        if (element->ActionKind == kDoingRelationLookup)
            col.ReadOnly = true;
        else if (element->ActionKind < kDoingMail || element->ActionKind > kDoingUrl2)
            col.CellType = ui::sgCellButton;
        break;
    case kElementCombo: {
        QStringList items;
        // Without a host function the list stays empty, but the cell is still a drop-down.
        if (GridHost().ComboItems)
            items = GridHost().ComboItems(c.FormIndex, elementIndex, Model().RecordNow);
        col.CellType = ui::sgCellDropDown;
        // Width and font family come from SetColumnLook and SetColumnFont, so both must have run
        // before this.
        col.DropDownWidth = col.Width;
        QFont face;
        face.setFamily(col.Style.Font.family());
        const double h = TextHeightTwips(face, QStringLiteral("Hello World!"));
        // Room for the items and two more lines, with a tenth added, kept between 200 and 3000
        // twips. At a line height of 200, 10 items give 12 * 1.1 * 200 = 2640, while 20 items
        // would give 4840 and are cut to 3000.
        col.DropDownHeight = LimitValue((double(items.size()) + 2.0) * 1.1 * h, 200, 3000);
        col.ListValues = items;
        col.ListTexts = items;
        break;
    }
    default:
        break;
    }
}

// The column at position i of the style, unless it is left out.
void AddStyleColumn(ui::GridSurface& grid, StyleColumns& c, int32_t i, int32_t n)
{
    ModelState& m = Model();
    QString& style = c.Style;
    // Only the id is looked up by position; the column's other parameters are keyed by that id. A
    // missing width has to be filled in before SetColumnLook reads it.
    const int32_t id = Number(style, ColumnKey("ts_col_id", i));
    EnsureTableColumnWidth(style, id);
    // Colour rules.
    int16_t rules = 0;
    {
        // Only the number of rules is used here; the colours that come back are ignored.
        int32_t backC = -1, foreC = -1;
        MatchColourRule(m.RecordNow, style, id, backC, foreC, rules);
    }
    // Noted before the tests below, so the rules of a column that is then left out count as well.
    if (rules > 0)
        SortedIdSetAdd(TableStyleApplyModule().GridNoColourRules, int32_t(grid.GridHandle()), 0);
    // Shown or not.
    if (!(id < 0 || FormHasField(c.FormID, id)))
        return;
    const QString title = GetTableColumnTitle(style, c.FormID, id, true);
    const ElementDef* element = nullptr;
    int16_t elementIndex = -1;
    // For other ids, or without a known form, element stays null, and the steps below test for
    // that.
    if (id > 0 && c.FormIndex >= 0) {
        const FormDef& form = m.Forms[c.FormIndex];
        elementIndex = GetElementIndex(id, form);
        if (elementIndex >= 0)
            element = &form.Elements[size_t(elementIndex)];
        if (element && element->IsSystem)
            return;
    }
    // Tested last, so a twin is reported only if the column would otherwise have been shown.
    if (HasColumnAlready(grid, id))
        return;
    const int number = grid.AddColumn(QString::number(id), QString());
    // This is a copy, and nothing set on it reaches the grid before SetColumn at the end. The
    // steps in between build on each other: the kind overrides the padding, the font step reads
    // the data type, and editing reads width and font.
    ui::GridColumn col = grid.Column(number);
    SetColumnLook(col, c, id, i == n - 1, rules);
    col.ReadOnly = true;
    SetColumnKind(col, c, id, element, title);
    SetColumnFont(col, c, id);
    // A password field's column is masked by the grid, edited or not.
    if (element && element->Kind == kElementText && element->ValueType == 1)
        col.PasswordEcho = true;
    SetColumnEditing(col, c, id, element, elementIndex);
    grid.SetColumn(number, col);
}

// Must run after the columns, since the last font is known only then. If no column left a font,
// the selection keeps the one it has.
void SetSelectionLook(ui::GridSurface& grid, const StyleColumns& c)
{
    ui::GridStyle& selection = grid.NamedStyle(QStringLiteral("Selection"));
    if (c.HaveLastFont)
        SetStyleFont(selection, TextToFont(c.LastFont));
    selection.BackColor = ColourOrUnset(c.Style, QStringLiteral("ts_sel_colb"));
    selection.ForeColor = ColourOrUnset(c.Style, QStringLiteral("ts_sel_colf"));
    selection.CellPadding = c.TwipsX;
    selection.EdgeDark = c.Dark;
    selection.EdgeLight = c.Light;
    if (GetParLong(c.Style, QStringLiteral("ts_sel_gradient")) != 0) {
        selection.BkgStyle = ui::sgBkgGradient;
        selection.BackColor2 = ColourOrUnset(c.Style, QStringLiteral("ts_sel_colb2"));
    } else {
        // Written out so that a gradient from an earlier style does not stay.
        selection.BkgStyle = ui::sgBkgPlain;
    }
}

// The 3D setting counts only while ts_grid is on; without lines, their colour is left as it was.
void SetLastColumnAndLines(ui::GridSurface& grid, const QString& style, bool fitLast, ui::Color gridColour)
{
    grid.SetFitLastColumn(fitLast);
    if (GetParLong(style, QStringLiteral("ts_grid")) != 0) {
        grid.SetGridLines(GetParLong(style, QStringLiteral("ts_grid3d")) != 0 ? ui::sg3DLines
                                                                              : ui::sgFlatLines);
        grid.SetGridLineColor(gridColour);
    } else {
        grid.SetGridLines(ui::sgNoLines);
    }
}

void SetHeader(ui::GridSurface& grid, const QString& style)
{
    grid.SetHeaderRows(DoubleToLong(ValD(GetPar(style, QStringLiteral("ts_header")))));
    // Without header rows the Heading style and the header height stay as they were, and the host
    // is not given a font.
    if (grid.HeaderRows() == 0)
        return;
    grid.SetHeaderBackColor(Colour(style, QStringLiteral("ts_header_colb")));
    grid.SetHeaderForeColor(Colour(style, QStringLiteral("ts_header_colf")));
    ui::GridStyle& heading = grid.NamedStyle(QStringLiteral("Heading"));
    const ui::Color hb = grid.HeaderBackColor();
    heading.BackColor = hb;
    // The edges are the header colour shifted by 30 either way, so they follow any header colour
    // the style chooses.
    heading.EdgeDark = ui::Color(uint32_t(ShiftColor(int32_t(hb), -30)));
    heading.EdgeLight = ui::Color(uint32_t(ShiftColor(int32_t(hb), 30)));
    SetStyleFont(heading, TextToFont(GetPar(style, QStringLiteral("ts_header_font"))));
    heading.CellPadding = 0;
    if (GridHost().SetMainFont)
        GridHost().SetMainFont(heading.Font);
    // Measured with the heading's own font, so the font has to be set before. The sample text has
    // tall letters and letters that reach below the line; three pixels, in twips, are added.
    grid.SetHeaderHeight(TextHeightTwips(heading.Font, QStringLiteral("Ww12346789gkqry")) +
                         3.0 * Globals().TwipsY);
    heading.TextAlignment = ui::sgAlignHeading;
}

}  // namespace

// The style comes by value because the clean-up and the missing widths change it. All rows are
// removed at the end, so the caller has to fill the grid again afterwards.
void tsSet(ui::GridSurface& grid, QString style)
{
    const int32_t formID = DoubleToLong(ValD(GetPar(style, QStringLiteral("ts_form_id"))));
    const int32_t formIndex = StyleFormIndex(formID);
    // Quiet, clean, tag.
    grid.SetRedraw(false);
    CleanTableStyleColumns(style);
    // Set after the clean-up, so the tag is given the cleaned column list and not the text the
    // caller passed.
    grid.SetGridTag(style);
    const bool editAllowed = GetParLong(style, QStringLiteral("ts_edit_allow")) != 0;
    SetGridBackground(grid, style, formID);
    SetRowsTransparency(grid, style);
    SetOptionsAndRowHeight(grid, style, editAllowed);
    SetSystemColumns(grid);
    // Rule map and rule cache.
    SortedIdSetAdd(TableStyleApplyModule().GridNoColourRules, int32_t(grid.GridHandle()), 1);
    // This and the note of 1 above must come before the columns are added: AddStyleColumn may
    // replace the 1 by 0, and its rule matching must not meet results cached for an earlier style.
    ForgetColourRuleCache();

    const ui::Color gridColour = Colour(style, QStringLiteral("ts_grid_col"));
    // Binds to the local style by reference, so widths filled in for a column are also seen by the
    // steps after it; it must not be kept beyond this call.
    StyleColumns columns{style};
    columns.FormID = formID;
    columns.FormIndex = formIndex;
    columns.EditAllowed = editAllowed;
    columns.SelectionHidden = GetParLong(style, QStringLiteral("ts_sel_hide")) == 1;
    // The parameter states the opposite: 0 stretches the last column, any other number leaves it
    // at its stored width.
    columns.FitLast = GetParLong(style, QStringLiteral("ts_nofitlastcol")) == 0;
    columns.Dark = ui::Color(uint32_t(ShiftColor(int32_t(gridColour), -30)));
    columns.Light = ui::Color(uint32_t(ShiftColor(int32_t(gridColour), 30)));
    columns.TwipsX = Globals().TwipsX;
    const int32_t n = StyleColumnCount(style, Number(style, QStringLiteral("ts_col_n")));
    for (int32_t i = 0; i < n; ++i)
        AddStyleColumn(grid, columns, i, n);
    SetSelectionLook(grid, columns);
    SetLastColumnAndLines(grid, style, columns.FitLast, gridColour);
    SetHeader(grid, style);
    // Called once all named styles are changed, since they were edited in place through
    // references.
    grid.StylesChanged();
    // Finish.
    grid.RemoveAllRows();
    grid.SetRedraw(true);
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetTableStyleApply)

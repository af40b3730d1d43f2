/*
 * Sets up grids as short lists and changes their rows, with nothing kept between calls. A set-up
 * function empties the grid and makes its columns, and rows are added after that. In a keyed list
 * a row goes in as one text split at CR LF, and later changes find it again by the hidden key in
 * the first column. In a check list, key presses and mouse clicks flip one cell. Columns count
 * from 1 but cells from 0, so the text in column 3 is cell 2.
 */
#include "grids/list_grids.h"

#include "grids/grid_host.h"
#include "platform/draw/grid_surface.h"
#include "startup/globals.h"
#include "startup/text_table.h"

#include <stdexcept>

using draw::RGB;

namespace {

QString S(const char* text)
{
    return QString::fromLatin1(text);
}

const QString kCrLf = QStringLiteral("\r\n");

void EmptyGrid(ui::GridSurface& grid, int headerRows)
{
    grid.SetHeaderRows(headerRows);
    grid.RemoveAllRows();
    grid.RemoveAllColumns();
    grid.SetFitLastColumn(true);
}

void AddCheckColumn(ui::GridSurface& grid, const QString& key, const QString& caption, double width)
{
    const int n = grid.AddColumn(key);
    grid.EditColumn(n, [&](ui::GridColumn& c) {
        c.CellType = ui::sgCellCheckBox;
        c.ReadOnly = false;
        c.Caption = caption;
        c.Width = width;
    });
}

// Changes the named style in place. Callers follow it with StylesChanged once their other style
// changes are made, so the grid is told once.
void SelectionGradient(ui::GridSurface& grid, ui::Color back, ui::Color back2)
{
    ui::GridStyle& s = grid.NamedStyle(S("Selection"));
    s.BackColor = back;
    s.BackColor2 = back2;
    s.BkgStyle = ui::sgBkgGradient;
}

}  // namespace

void PrepareListGrid(ui::GridSurface& grid, float rowHeightFactor)
{
    EmptyGrid(grid, 0);
    grid.SetEditAllowed(false);
    // The sample mixes tall letters with ones reaching below the line, so its height fits ordinary
    // text. A height of 240 twips and a factor of 1.25 give rows of 300.
    grid.SetDefaultRowHeight(float(TextHeightTwips(HostMainFont(), S("Aaqwjgdaert"))) * rowHeightFactor);
}

void InitCheckListGrid(ui::GridSurface& grid)
{
    EmptyGrid(grid, 0);
    grid.SetDefaultRowHeight(300);
    grid.SetEditAllowed(true);
    grid.SetGridLines(ui::sgNoLines);
    AddCheckColumn(grid, S("chec"), QString(), 320);
    grid.EditColumn(grid.AddColumn(S("text")), [](ui::GridColumn& c) { c.ReadOnly = true; });
    grid.EditColumn(grid.AddColumn(S("key")), [](ui::GridColumn& c) { c.Hidden = true; });
    grid.EditColumn(grid.AddColumn(S("index")), [](ui::GridColumn& c) { c.Hidden = true; });
    SelectionGradient(grid, RGB(0, 0, 255), RGB(0, 0, 100));
    grid.NamedStyle(S("Selection")).ForeColor = RGB(255, 255, 100);
    grid.StylesChanged();
    grid.EditColumn(1, [](ui::GridColumn& c) { c.Width = 320; });
}

void InitAccessGrid(ui::GridSurface& grid)
{
    EmptyGrid(grid, 1);
    grid.SetDefaultRowHeight(300);
    grid.SetEditAllowed(true);
    grid.SetGridLines(ui::sgNoLines);
    AddCheckColumn(grid, S("read"), GetText(2510, 1), 600);
    AddCheckColumn(grid, S("write"), GetText(2510, 2), 600);
    grid.EditColumn(grid.AddColumn(S("name")), [](ui::GridColumn& c) {
        c.ReadOnly = true;
        c.Caption = GetText(2510, 3);
    });
    SelectionGradient(grid, RGB(0, 0, 255), RGB(0, 0, 100));
    grid.StylesChanged();
}

void ToggleCheckCell(ui::GridSurface& grid, int index, int cell)
{
    if (index <= 0 || !grid.RowExists(index))
        return;
    try {
        const QVariant old = grid.CellValue(index, cell);
        // Blank text is taken as 0 before a number is read, so an empty cell becomes 1 - 0 = 1.
        const int value = old.toString().trimmed().isEmpty() ? 0 : old.toInt();
        grid.SetCellValue(index, cell, 1 - value);
    } catch (const std::exception&) {
        // A cell that cannot be read or written is left as it is.
    }
}

bool CheckListKeyPress(ui::GridSurface& grid, int16_t keyAscii)
{
    if (keyAscii != 13 && keyAscii != 32)
        return false;
    // Cell 0 is the check column, which InitCheckListGrid adds first. The key acts on it whatever
    // the current column is.
    ToggleCheckCell(grid, grid.CurrentRow(), 0);
    return true;
}

void CheckListMouseUp(ui::GridSurface& grid)
{
    const int column = grid.CurrentColumn();
    if (column < 1 || column > grid.ColumnCount() || grid.Column(column).Key != QLatin1String("chec"))
        return;
    // ColumnNumber counts from 1 and cells from 0, so column 1 is cell 0.
    ToggleCheckCell(grid, grid.CurrentRow(), grid.ColumnNumber(S("chec")) - 1);
}

void InitListGrid(ui::GridSurface& grid, float rowHeightFactor, const QString& kind)
{
    PrepareListGrid(grid, rowHeightFactor);
    grid.SetPictureSource(GridHost().ImageByIndex);
    grid.SetSelectionMode(ui::sgSelectSingleRow);
    SelectionGradient(grid, RGB(180, 180, 255), RGB(220, 220, 255));
    grid.NamedStyle(S("Selection")).ForeColor = RGB(0, 0, 0);
    grid.StylesChanged();
    grid.RemoveAllColumns();
    grid.SetHeaderRows(0);
    // The key column must stay first: FindListGridRow searches column 1 and AddListGridItem writes
    // the key as the first cell.
    grid.EditColumn(grid.AddColumn(QString()), [](ui::GridColumn& c) { c.Hidden = true; });
    grid.SetGridLines(ui::sgNoLines);
    // Holds the image number that AddListGridItem writes, shown as a picture. The width is 22
    // pixels, or 330 twips at 15 twips a pixel.
    grid.EditColumn(grid.AddColumn(QString()), [](ui::GridColumn& c) {
        c.ReadOnly = false;
        c.Width = 22.0 * Globals().TwipsX;
        c.DataType = ui::sgtLong;
        c.Style.ShowPictures = true;
    });
    grid.AddColumn(QString());
    if (kind == QLatin1String("atts")) {
        grid.SetSelectionMode(ui::sgSelectMultiRows);
        // With the key, icon and text columns these make six, which the caption loop up to column
        // 6 relies on.
        for (int i = 0; i < 3; ++i)
            grid.AddColumn(QString());
        grid.SetHeaderRows(1);
        // Text numbers for columns 3 to 6 in turn; 3 is left out, so column 6 takes text 4.
        const int items[] = {0, 1, 2, 4};
        for (int c = 3; c <= 6; ++c)
            grid.EditColumn(c, [&](ui::GridColumn& col) { col.Caption = GetText(1116, items[c - 3]); });
        grid.EditColumn(2, [](ui::GridColumn& c) {
            c.ReadOnly = true;
            c.Caption.clear();
        });
        grid.EditColumn(3, [](ui::GridColumn& c) { c.Width = 4000; });
    } else if (kind == QLatin1String("clist")) {
        grid.SetHeaderRows(1);
        grid.EditColumn(2, [](ui::GridColumn& c) { c.Caption.clear(); });
        grid.EditColumn(3, [](ui::GridColumn& c) {
            c.Caption = GetText(1856, 0);
            c.Width = 2600;
        });
        for (int n = 1; n <= 4; ++n)
            grid.EditColumn(grid.AddColumn(QString()),
                            [&](ui::GridColumn& c) { c.Caption = GetText(1856, n); });
    }
}

void AddListGridItem(ui::GridSurface& grid, const QString& key, const QString& text, const QString& imageKey,
                     const QString& extra)
{
    QString shown = text;
    // With key a, icon 5, text b and an extra of c CR LF d, the row is split into the cells a, 5,
    // b, c and d. A CR LF inside the text itself would push the later values one column on.
    if (!extra.isEmpty())
        shown += kCrLf + extra;
    const int icon = HostImageIndex(imageKey);
    grid.AddRow(key + kCrLf + QString::number(icon) + kCrLf + shown, kCrLf);
}

int FindListGridRow(const ui::GridSurface& grid, const QString& key)
{
    return grid.FindRow(1, ui::sgCompareEqual, key, 0);
}

void SetListGridItemState(ui::GridSurface& grid, const QString& key, const QString& action,
                          const QVariant& value)
{
    const int index = FindListGridRow(grid, key);
    if (index != 0) {
        // A row that shows the state already is left alone: a selection in the designer puts
        // every row's state again, and a changed row repaints the list.
        if (action == QLatin1String("ghosted")) {
            const ui::Color fore = value.toBool() ? RGB(200, 200, 200) : RGB(0, 0, 0);
            // Leaving here also skips the refresh at the end.
            if (grid.RowForeColor(index) == fore)
                return;
            grid.SetRowForeColor(index, fore);
        } else if (action == QLatin1String("text")) {
            if (grid.CellValue(index, 2) == value)
                return;
            grid.SetCellValue(index, 2, value);
        } else if (action == QLatin1String("select"))
            grid.SelectRow(index);
    }
    grid.RefreshGrid();
}

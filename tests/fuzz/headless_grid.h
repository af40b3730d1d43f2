/*
 * Keeps the state of a grid in parallel lists and answers from them. A column's number leads to
 * its description and to its list of cell values, while a separate order list says where it is
 * displayed. RowAt turns a display position, which counts the heading, into a row index and a
 * store row; reads and writes of cells end in StoreValue and SetStoreValue. SetRowCount and AddRow
 * give cells to the columns present at that moment, so columns are defined before rows.
 */
#pragma once
// A record grid without a widget, for the fuzz targets: the columns, looks, rows and cells that
// code preparing a grid sets and reads back, kept as plain data. It answers as the grid control
// does where that code depends on it: a column number outside the columns and a key used twice
// throw, a shown column's width comes back in whole pixels, the heading is one row at most and
// a row is no lower than 15 twips. It draws nothing, so building and emptying it costs little.
#include "platform/draw/grid_surface.h"
#include "platform/ui/ui_core.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Numbering differs by argument: column numbers and row indexes count from 1, while cells, store
// rows and positions count from 0. Column 2 of row 3 is therefore cell 1 of store row 2, at
// position 3 with a heading row and at position 2 without one.
class HeadlessGrid final : public ui::GridSurface {
public:
    QString GridName() const override { return QStringLiteral("HeadlessGrid"); }
    long GridHandle() const override { return 1; }
    const QString& GridTag() const override { return m_tag; }
    void SetGridTag(const QString& v) override { m_tag = v; }
    QFont GridFont() const override { return QFont(); }

    bool Redraw() const override { return m_redraw; }
    void SetRedraw(bool v) override { m_redraw = v; }
    void RefreshGrid() override {}

    int ColumnCount() const override { return int(m_columns.size()); }
    // The key is tested before anything changes, so a throw leaves the grid as it was. Empty keys
    // may repeat. Returns the new column's number.
    int AddColumn(const QString& key, const QString& caption = {}) override
    {
        if (!key.isEmpty() && ColumnNumber(key) != 0)
            throw std::runtime_error(("Grid: column key is not unique: " + key).toStdString());
        ui::GridColumn c;
        c.Key = key;
        c.Caption = caption;
        m_columns.push_back(c);
        // The column is already in m_columns here, so the count less one is its own index: 0 for
        // the first column. It is displayed last.
        m_order.push_back(ColumnCount() - 1);
        m_cells.emplace_back();
        return ColumnCount();
    }
    // Cells and looks go with the columns, since both are found by column. The row count, styles
    // and groups stay.
    void RemoveAllColumns() override
    {
        m_columns.clear();
        m_order.clear();
        m_cells.clear();
        m_looks.clear();
        m_currentColumn = 0;
    }
    // The comparison is exact, including case. 0 means no such column, which the uniqueness checks
    // rely on.
    int ColumnNumber(const QString& key) const override
    {
        for (size_t i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].Key == key)
                return int(i) + 1;
        return 0;
    }
    // The reference points into m_columns, so adding or removing columns can invalidate it.
    const ui::GridColumn& Column(int number) const override
    {
        Check(number);
        return m_columns[size_t(number - 1)];
    }
    void SetColumn(int number, const ui::GridColumn& column) override
    {
        Check(number);
        ui::GridColumn& c = m_columns[size_t(number - 1)];
        // A column may keep its own key, so only a changed key is looked up. An empty one is
        // exempt because ColumnNumber would find any other column without a key.
        if (column.Key != c.Key && !column.Key.isEmpty() && ColumnNumber(column.Key) != 0)
            throw std::runtime_error(("Grid: column key is not unique: " + column.Key).toStdString());
        c = column;
    }
    // The search always succeeds for a valid number, because m_order holds each column index
    // exactly once.
    int ColumnPosition(int number) const override
    {
        Check(number);
        return int(std::find(m_order.begin(), m_order.end(), number - 1) - m_order.begin());
    }
    void SetColumnPosition(int number, int position) override
    {
        const int from = ColumnPosition(number);
        m_order.erase(m_order.begin() + from);
        // The position is applied after the column is taken out. From order 0, 1, 2, moving column
        // 1 to position 2 leaves 1, 2 and then gives 1, 2, 0. The upper limit, ColumnCount() - 1,
        // equals the shortened list's size, so the largest position appends.
        m_order.insert(m_order.begin() + std::clamp(position, 0, ColumnCount() - 1), number - 1);
    }
    // A hidden column gives its stored width unrounded. A shown one is at least one pixel wide,
    // even if 0 was set, so the result can differ from Column(number).Width.
    double ColumnWidth(int number) const override
    {
        const ui::GridColumn& c = Column(number);
        if (c.Hidden)
            return c.Width;
        return ui::PixelsToTwipsX(std::max(1, ui::TwipsToPixelsX(c.Width)));
    }

    // An unknown name gets a default style on first use. References stay valid as further styles
    // are added, since a map does not move its entries.
    ui::GridStyle& NamedStyle(const QString& name) override { return m_styles[name]; }
    void StylesChanged() override {}
    int HeaderRows() const override { return m_headerRows; }
    void SetHeaderRows(int n) override { m_headerRows = std::clamp(n, 0, 1); }
    double HeaderHeight() const override { return m_headerHeight; }
    void SetHeaderHeight(double twips) override { m_headerHeight = twips; }
    double DefaultRowHeight() const override { return m_rowHeight; }
    // With 15.0 as the first argument, a NaN height also becomes 15, because std::max keeps its
    // first argument when the comparison is false.
    void SetDefaultRowHeight(double twips) override { m_rowHeight = std::max(15.0, twips); }
    bool FitLastColumn() const override { return m_fitLast; }
    void SetFitLastColumn(bool v) override { m_fitLast = v; }
    int GridLines() const override { return m_gridLines; }
    void SetGridLines(int kind) override { m_gridLines = kind; }
    ui::Color GridLineColor() const override { return m_gridColor; }
    void SetGridLineColor(ui::Color c) override { m_gridColor = c; }
    ui::Color HeaderBackColor() const override { return m_headerBack; }
    void SetHeaderBackColor(ui::Color c) override { m_headerBack = c; }
    ui::Color HeaderForeColor() const override { return m_headerFore; }
    void SetHeaderForeColor(ui::Color c) override { m_headerFore = c; }
    ui::Color GridBackColor() const override { return m_gridBack; }
    void SetGridBackColor(ui::Color c) override { m_gridBack = c; }
    const QImage& BackgroundPicture() const override { return m_picture; }
    void SetBackgroundPicture(const QImage& picture) override { m_picture = picture; }
    bool TransparentRows() const override { return m_transparentRows; }
    void SetTransparentRows(bool v) override { m_transparentRows = v; }
    bool EditAllowed() const override { return m_editAllowed; }
    void SetEditAllowed(bool v) override { m_editAllowed = v; }
    int SelectionMode() const override { return m_selectionMode; }
    void SetSelectionMode(int mode) override { m_selectionMode = mode; }
    void SetPictureSource(std::function<QImage(int index)> source) override
    {
        m_pictures = std::move(source);
    }

    // The rows are record rows only: groups are kept as defined, and the rows stay in order.
    int RowCount() const override { return m_rows; }
    int PositionCount() const override { return m_headerRows + m_rows; }
    // Columns keep their now empty lists. Looks are cleared too, or they would reappear on new
    // rows that reuse the same store row numbers.
    void RemoveAllRows() override
    {
        for (std::vector<QVariant>& cells : m_cells)
            cells.clear();
        m_rows = 0;
        m_looks.clear();
        m_current = 0;
    }
    // Starts afresh even when the count is unchanged: old values, looks and the current row are
    // lost. A negative count gives no rows.
    void SetRowCount(int n) override
    {
        RemoveAllRows();
        m_rows = std::max(n, 0);
        for (std::vector<QVariant>& cells : m_cells)
            cells.resize(size_t(m_rows));
    }
    int AddRow(const QString& text, const QString& separator = QStringLiteral(";")) override
    {
        // An empty separator must not reach split, which would cut the text between its
        // characters; the whole text goes into the first cell instead.
        const QStringList parts =
            separator.isEmpty() || !text.contains(separator) ? QStringList{text} : text.split(separator);
        ++m_rows;
        // Each column gets one value to keep the lists equally long. With three columns, "a;b"
        // leaves the third cell empty, and the last part of "a;b;c;d" is dropped.
        for (size_t c = 0; c < m_cells.size(); ++c)
            m_cells[c].push_back(qsizetype(c) < parts.size() ? QVariant(parts[qsizetype(c)]) : QVariant());
        return m_rows;
    }
    bool RemoveRow(int) override { return false; }
    bool RowExists(int index) const override { return index > 0 && index <= m_rows; }
    // With one heading row and three records, position 0 is the heading, positions 1 to 3 are
    // indexes 1 to 3, and position 4 returns the info as constructed.
    ui::GridRowInfo RowAt(int position) const override
    {
        ui::GridRowInfo info;
        if (position < 0 || position >= PositionCount())
            return info;
        info.position = position;
        if (position < m_headerRows) {
            info.kind = ui::sgHeadingRow;
            return info;
        }
        info.index = position - m_headerRows + 1;
        info.storeRow = info.index - 1;
        return info;
    }
    // The reverse of RowAt for record rows; -1 when the index does not exist.
    int PositionOfIndex(int index) const override { return RowExists(index) ? index - 1 + m_headerRows : -1; }

    QVariant StoreValue(int storeRow, int cell) const override
    {
        return InStore(storeRow, cell) ? m_cells[size_t(cell)][size_t(storeRow)] : QVariant();
    }
    // Unlike StoreValue, which answers an empty value outside the grid, a write there throws.
    void SetStoreValue(int storeRow, int cell, const QVariant& v) override
    {
        if (!InStore(storeRow, cell))
            throw std::out_of_range("Grid: no such cell");
        m_cells[size_t(cell)][size_t(storeRow)] = v;
    }
    QVariant CellValue(int index, int cell) const override { return StoreValue(index - 1, cell); }
    void SetCellValue(int index, int cell, const QVariant& v) override { SetStoreValue(index - 1, cell, v); }
    QString CellText(int position, int column) const override
    {
        return StoreValue(RowAt(position).storeRow, column - 1).toString();
    }
    // Looks without creating an entry, so null means the cell has no look of its own. EditCellLook
    // adds one on first use.
    const ui::GridCellLook* CellLook(int storeRow, int cell) const override
    {
        const auto it = m_looks.find({storeRow, cell});
        return it == m_looks.end() ? nullptr : &it->second;
    }
    ui::GridCellLook& EditCellLook(int storeRow, int cell) override { return m_looks[{storeRow, cell}]; }
    void ClearCellLook(int storeRow, int cell) override { m_looks.erase({storeRow, cell}); }
    void RefreshRow(int) override {}

    // Nothing is kept per row: the setters drop their values, and every row reads as shown,
    // without a key and at the default height.
    bool RowHidden(int) const override { return false; }
    void SetRowHidden(int, bool) override {}
    void SetRowsHidden(const std::vector<int>&) override {}
    double RowHeight(int) const override { return m_rowHeight; }
    void SetRowHeight(int, double) override {}
    QString RowKey(int) const override { return QString(); }
    void SetRowKey(int, const QString&) override {}
    ui::Color RowForeColor(int) const override { return draw::CLR_INVALID; }
    void SetRowForeColor(int, ui::Color) override {}

    int CurrentRow() const override { return m_current; }
    bool SetCurrentRow(int index) override
    {
        // An index without a row clears the current row to 0, and the call still reports success.
        m_current = RowExists(index) ? index : 0;
        return true;
    }
    int CurrentColumn() const override { return m_currentColumn; }
    void SetCurrentColumn(int number) override { m_currentColumn = number; }

    std::vector<std::pair<int, int>> SelectedRanges() const override { return {}; }
    void ClearSelection() override {}
    void AddSelectedRange(int, int) override {}
    bool RowSelected(int) const override { return false; }
    void SelectRow(int index) override { SetCurrentRow(index); }

    // All record rows count as visible, below the heading: with one heading row and five records,
    // top is 1 and bottom is 5. Without records both are -1.
    int TopVisiblePosition() const override { return m_rows > 0 ? m_headerRows : -1; }
    int BottomVisiblePosition() const override { return m_rows > 0 ? PositionCount() - 1 : -1; }
    void SetTopVisiblePosition(int) override {}
    void EnsureVisible(int) override {}
    int FindRow(int, int, const QVariant&, int = 0) const override { return 0; }

    void AddGroup(const ui::GridGroupDef& group) override { m_groups.push_back(group); }
    void RemoveAllGroups() override { m_groups.clear(); }
    int GroupCount() const override { return int(m_groups.size()); }
    void CollapseAllGroups(bool) override {}
    bool GroupExpanded(int) const override { return true; }
    void SetGroupExpanded(int, bool) override {}
    QString GroupCaption(int) const override { return QString(); }
    QVariant GroupCalcResult(int, int) const override { return QVariant(); }

private:
    void Check(int number) const
    {
        if (number < 1 || number > ColumnCount())
            throw std::out_of_range("Grid: invalid column number " + std::to_string(number));
    }
    // Tests the counts, not the length of the column's own list, so every list in m_cells has to
    // hold m_rows values.
    bool InStore(int storeRow, int cell) const
    {
        return cell >= 0 && cell < ColumnCount() && storeRow >= 0 && storeRow < m_rows;
    }

    QString m_tag;
    bool m_redraw = true;
    std::vector<ui::GridColumn> m_columns;
    std::vector<int> m_order;                    // the columns by display position, from 0
    std::vector<std::vector<QVariant>> m_cells;  // by column, then store row
    // Keyed by store row, then cell, the reverse of the nesting in m_cells.
    std::map<std::pair<int, int>, ui::GridCellLook> m_looks;
    std::map<QString, ui::GridStyle> m_styles;
    std::vector<ui::GridGroupDef> m_groups;
    std::function<QImage(int)> m_pictures;
    int m_rows = 0;
    int m_current = 0;
    int m_currentColumn = 0;
    int m_headerRows = 1;
    double m_headerHeight = 0;
    double m_rowHeight = 285;
    bool m_fitLast = false;
    int m_gridLines = ui::sgFlatLines;
    ui::Color m_gridColor = draw::RGB(192, 192, 192);
    ui::Color m_headerBack = ui::vbButtonFace;
    ui::Color m_headerFore = ui::vbButtonText;
    ui::Color m_gridBack = ui::vbWindowBackground;
    QImage m_picture;
    bool m_transparentRows = false;
    bool m_editAllowed = false;
    int m_selectionMode = ui::sgSelectSingleRow;
};

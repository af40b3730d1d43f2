#pragma once
// The record grid: keyed columns over a column-major cell store, rows by display position
// and by index, group header and footer rows, named styles, in-place editing and the
// grid's events. The view asks only for the rows it paints, so a grid of a hundred
// thousand rows costs little more than its cell store.
//
// The members and their numbering are those of GridSurface.
#include "platform/draw/grid_surface.h"
#include "platform/ui/control.h"

#include <QImage>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QTableView;

namespace ui {

class ImageList;
class GridModel;
class GridView;
class GridDelegate;

class Grid : public Control, public GridSurface {
public:
    Grid(Container* parent, const QString& name = {}, int index = -1);
    ~Grid() override;
    QString Kind() const override { return QStringLiteral("Grid"); }
    QString GridName() const override { return Name(); }
    long GridHandle() const override { return hWnd(); }
    const QString& GridTag() const override { return Tag(); }
    void SetGridTag(const QString& v) override { SetTag(v); }
    QFont GridFont() const override { return Font(); }
    void SetPictureSource(std::function<QImage(int index)> source) override
    {
        m_pictureSource = std::move(source);
    }

    // Redraw switch: while off, nothing is painted and changes only mark the grid stale.
    bool Redraw() const override { return m_redraw; }
    void SetRedraw(bool v) override;
    void RefreshGrid() override;

    // Columns.
    int ColumnCount() const override { return int(m_columns.size()); }
    // Adds a column at the end and answers its number. Errors: a key already used.
    int AddColumn(const QString& key, const QString& caption = {}) override;
    void RemoveAllColumns() override;
    // 0 when no column has the key.
    int ColumnNumber(const QString& key) const override;
    // By number from 1; errors outside 1..ColumnCount.
    const GridColumn& Column(int number) const override;
    // Changes a column; the grid takes the new settings at once.
    void SetColumn(int number, const GridColumn& column) override;
    // The 0-based display position of a column and its change (the user may move columns).
    int ColumnPosition(int number) const override;
    void SetColumnPosition(int number, int position) override;
    // Current width in twips (the user may resize).
    double ColumnWidth(int number) const override;

    // Grid-wide look.
    GridStyle&
    NamedStyle(const QString& name);  // "Normal", "Heading", "Selection", "GroupHeader", "GroupFooter"
    void StylesChanged() override;
    int HeaderRows() const override { return m_headerRows; }
    void SetHeaderRows(int n) override;
    double HeaderHeight() const override { return m_headerHeight; }
    void SetHeaderHeight(double twips) override;
    double DefaultRowHeight() const override { return m_rowHeight; }
    void SetDefaultRowHeight(double twips) override;
    bool FitLastColumn() const override { return m_fitLast; }
    void SetFitLastColumn(bool v) override;
    int GridLines() const override { return m_gridLines; }
    void SetGridLines(int kind) override;
    Color GridLineColor() const override { return m_gridColor; }
    void SetGridLineColor(Color c) override;
    Color HeaderBackColor() const override { return m_headerBack; }
    void SetHeaderBackColor(Color c) override;
    Color HeaderForeColor() const override { return m_headerFore; }
    void SetHeaderForeColor(Color c) override;
    Color GridBackColor() const override { return m_gridBack; }
    void SetGridBackColor(Color c) override;
    const QImage& BackgroundPicture() const override { return m_backPicture; }
    void SetBackgroundPicture(const QImage& picture) override;
    bool TransparentRows() const override { return m_transparentRows; }
    void SetTransparentRows(bool v) override;
    bool EditAllowed() const override { return m_editAllowed; }
    void SetEditAllowed(bool v) override;
    int SelectionMode() const override { return m_selectionMode; }
    void SetSelectionMode(int mode) override;
    // Icon columns take their pictures from an image list (or a picture source).
    void SetImageList(const ImageList* images);
    // Sorting by a click on a column header.
    bool SortOnHeaderClick() const { return m_sortOnHeaderClick; }
    void SetSortOnHeaderClick(bool v) { m_sortOnHeaderClick = v; }

    // Rows. RowCount counts data rows (record and group rows), not header rows.
    int RowCount() const override;
    int PositionCount() const override { return m_headerRows + RowCount(); }
    void RemoveAllRows() override;
    // Makes n empty record rows (store rows 0..n-1) after removing all rows.
    void SetRowCount(int n) override;
    // Appends a record row whose cells are the parts of text split at separator (one cell
    // when it does not occur); answers its index.
    int AddRow(const QString& text, const QString& separator = QStringLiteral(";")) override;
    bool RemoveRow(int index) override;
    bool RowExists(int index) const override;
    // What is at a display position; a position with no row gives position -1.
    GridRowInfo RowAt(int position) const override;
    // -1 when no row has the index.
    int PositionOfIndex(int index) const override;

    // The cell store: values by store row and cell (from 0), without row objects.
    QVariant StoreValue(int storeRow, int cell) const override;
    void SetStoreValue(int storeRow, int cell, const QVariant& v) override;
    void SetStoreNumbers(int cell, const std::vector<int32_t>& values) override;
    int StoreRowCount() const { return m_storeRows; }
    // Cells of a record row by index; a set from code fires CellChange as an edit does.
    QVariant CellValue(int index, int cell) const override;
    void SetCellValue(int index, int cell, const QVariant& v) override;
    // The text a cell shows.
    QString CellText(int position, int column) const override;
    const GridCellLook* CellLook(int storeRow, int cell) const override;
    GridCellLook& EditCellLook(int storeRow, int cell) override;
    void ClearCellLook(int storeRow, int cell) override;
    void RefreshRow(int index) override;

    // Per row: hidden, height (twips; 0 takes no space), key, fore colour.
    bool RowHidden(int index) const override;
    void SetRowHidden(int index, bool v) override;
    void SetRowsHidden(const std::vector<int>& indexes) override;
    double RowHeight(int index) const override;
    void SetRowHeight(int index, double twips) override;
    QString RowKey(int index) const override;
    void SetRowKey(int index, const QString& key) override;
    Color RowForeColor(int index) const override;
    void SetRowForeColor(int index, Color c) override;

    // The current row (by index, 0 none) and column (number, 0 none). Setting them from
    // code fires BeforeRowChange and RowChange as the user's move does; setting the row
    // that is already current fires nothing.
    int CurrentRow() const override { return m_currentIndex; }
    bool SetCurrentRow(int index) override;
    int CurrentColumn() const override { return m_currentColumn; }
    void SetCurrentColumn(int number) override;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // Selection as ranges of display positions.
    std::vector<std::pair<int, int>> SelectedRanges() const override;
    void ClearSelection() override;
    void AddSelectedRange(int first, int last) override;
    bool RowSelected(int index) const override;
    // Makes the row current and the only one selected.
    void SelectRow(int index) override;

    // Visible display positions; -1 for both when nothing is shown.
    int TopVisiblePosition() const override;
    int BottomVisiblePosition() const override;
    void SetTopVisiblePosition(int position) override;
    void EnsureVisible(int position) override;

    // The first row from a display position whose cell in the column compares so with
    // the value; 0 when none. A numeric value compares numbers (an empty cell reads 0).
    int FindRow(int column, int compare, const QVariant& value, int startPosition = 0) const override;

    // Sorts the record rows by a column (ungrouped grids only); stable.
    void SortByColumn(int column, bool descending);

    // Groups: every change regroups the rows, which are runs of equal grouping values.
    void AddGroup(const GridGroupDef& group) override;
    void RemoveAllGroups() override;
    int GroupCount() const override { return int(m_groupDefs.size()); }
    const GridGroupDef& Group(int i) const { return m_groupDefs[size_t(i)]; }
    // Collapses (true) or expands every group.
    void CollapseAllGroups(bool collapse) override;
    bool GroupExpanded(int groupRowIndex) const override;
    void SetGroupExpanded(int groupRowIndex, bool expanded) override;
    // The caption a group row shows.
    QString GroupCaption(int groupRowIndex) const override;
    // The result of a group's calculation (1-based), for the group of a group row.
    QVariant GroupCalcResult(int groupRowIndex, int calc) const override;

    // Editing.
    bool EditMode() const;
    // Opens the cell editor on the current cell (when the cell may be edited) or closes it,
    // committing its text.
    void SetEditMode(bool on);

    // Where a point (in the unit of the mouse events) falls.
    GridHit HitTest(double x, double y) const;

    // Rows of the view (the rows shown, without hidden ones and collapsed groups).
    int ViewRowOfPosition(int position) const { return ModelRowOfPosition(position); }
    int PositionOfViewRow(int row) const { return PositionOfModelRow(row); }

    // Events besides the common ones (Click, DblClick, keys, mouse).
    std::function<void(int oldIndex, int newIndex, bool& cancel)> BeforeRowChange;
    std::function<void()> RowChange;
    // The rows on view changed (scrolling, resizing, collapsing): for lazy filling.
    std::function<void()> Scroll;
    // Before a cell editor opens: row index, column number, start code (0 from code or a
    // double click, else the key that started it).
    std::function<void(int row, int column, int startCode, bool& cancel)> BeforeEdit;
    std::function<void(int row, int column)> AfterEdit;
    std::function<void(int row, int cell)> CellChange;
    std::function<void(int row, int column)> CellButtonClick;
    std::function<void(int column)> ColumnHeaderClick;
    std::function<void(int column)> ColumnResized;
    std::function<void(int column)> ColumnMoved;
    std::function<void(int groupRowIndex, bool expanded)> GroupToggle;

    QTableView* View() const;
    void CopyFrom(const Control& other) override;

protected:
    bool ClicksOnRelease() const override { return true; }
    QPalette::ColorRole ForeRole() const override { return QPalette::Text; }
    QPalette::ColorRole BackRole() const override { return QPalette::Base; }
    void FontChanged() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridModel;
    friend class GridView;
    friend class GridDelegate;
    struct Chunk;
    struct ColumnStore;
    struct GroupRun {
        int level = 0;
        int headerIndex = 0, footerIndex = 0;  // row indexes (negative), footer 0 when none
        int firstOrder = 0, lastOrder = -1;    // record rows: range in m_order
        QVariant value;
        bool expanded = true;
        int parent = -1;
        mutable bool calcsValid = false;
        mutable std::vector<QVariant> calcs;
    };
    struct RowProps {
        bool hidden = false;
        double height = -1;
        QString key;
        Color fore = draw::CLR_INVALID;
    };

    void CheckColumn(int number) const;
    // Turns "every row visible" into the explicit list of visible positions.
    void ListVisibleRows();
    void ApplyColumn(int number);
    void ApplyColumns();
    void ApplyLook();
    void Invalidate(bool structure);
    void Regroup() const;
    void EnsureLayout() const;
    void RebuildVisible() const;
    void RebuildStorePositions() const;
    int ModelRowOfPosition(int position) const;
    int PositionOfModelRow(int row) const;
    int VisibleRowCount() const;
    const GroupRun* RunOfIndex(int groupRowIndex) const;
    GroupRun* RunOfIndex(int groupRowIndex);
    void ComputeCalcs(const GroupRun& run) const;
    QString ValueText(int column, const QVariant& v) const;
    // What a cell shows of its value: a password column shows one mark for each character.
    QString ShownText(int column, const QVariant& v) const;
    RowProps* Props(int index);
    const RowProps* Props(int index) const;
    void ViewCurrentChanged(int position, int column);
    void ViewScrolled();
    void DropIndex(int cell);
    void SyncViewCurrent();
    bool CellEditable(int position, int column) const;
    void CommitEdit(int position, int column, const QVariant& value);

    QTableView* m_view;
    GridModel* m_model;
    GridDelegate* m_delegate;
    std::function<QImage(int index)> m_pictureSource;
    std::vector<GridColumn> m_columns;
    std::vector<std::unique_ptr<ColumnStore>> m_store;  // one per column (cell)
    int m_storeRows = 0;
    std::unordered_map<quint64, GridCellLook> m_looks;
    std::unordered_map<int, RowProps> m_props;
    int m_hiddenCount = 0;
    std::unordered_map<QString, GridStyle> m_styles;

    // Display order: record rows by index, group rows by their negative index; rebuilt
    // lazily from m_records and the groups.
    std::vector<int> m_records;  // record row indexes in order
    int m_deadRecords = 0;
    mutable std::vector<int> m_order;
    mutable std::vector<GroupRun> m_runs;
    mutable bool m_layoutDirty = false;
    mutable std::vector<int> m_posOfStore;
    mutable bool m_posDirty = true;
    mutable std::vector<int> m_visible;  // display positions of model rows, when some are hidden
    mutable bool m_allVisible = true;
    mutable bool m_visibleDirty = false;
    std::vector<GridGroupDef> m_groupDefs;
    bool m_collapseAll = false;
    std::unordered_map<int, bool> m_runExpanded;  // by header index, survives nothing but toggles

    // Equality indexes of numeric searches, per cell, built on first use.
    mutable std::unordered_map<int, std::unordered_multimap<qint64, int>> m_numIndex;

    int m_currentIndex = 0;
    int m_currentColumn = 0;
    bool m_redraw = true;
    bool m_stale = false;
    bool m_programmatic = false;
    // The program turned a row change back or put a row current (while the view handles a
    // press or a key, the view's own selection then follows).
    bool m_rowChangeTurnedBack = false;
    int m_headerRows = 1;
    double m_headerHeight = 0;
    double m_rowHeight = 285;
    bool m_fitLast = false;
    int m_gridLines = sgFlatLines;
    Color m_gridColor = RGB(192, 192, 192);
    Color m_headerBack = vbButtonFace;
    Color m_headerFore = vbButtonText;
    Color m_gridBack = vbWindowBackground;
    QImage m_backPicture;
    bool m_transparentRows = false;
    bool m_editAllowed = false;
    int m_selectionMode = sgSelectSingleRow;
    bool m_sortOnHeaderClick = false;
    int m_sortColumn = 0;
    bool m_sortDescending = false;
    int m_lastTop = -2, m_lastBottom = -2;
};

}  // namespace ui

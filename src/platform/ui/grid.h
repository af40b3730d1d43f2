#pragma once
// The record grid: keyed columns over a column-major cell store, rows by display position
// and by index, group header and footer rows, named styles, in-place editing and the
// grid's events. The view asks only for the rows it paints, so a grid of a hundred
// thousand rows costs little more than its cell store.
//
// Numbering: columns from 1 (cell n of a row belongs to column n + 1); display positions
// from 0, header rows included (data rows start at HeaderRows()); a record row's index is
// its store row + 1 and stays while the row exists; group rows have negative indexes; 0
// is never a row.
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

enum GridRowKind { sgRecordRow = 0, sgGroupHeaderRow = 1, sgGroupFooterRow = 2, sgHeadingRow = 3 };
// Column data types, as the original's persisted layouts number them.
enum GridDataType { sgtEmpty = 0, sgtInteger = 2, sgtLong = 3, sgtDouble = 5, sgtText = 8, sgtPicture = 65 };
// Cell controls of a column.
enum GridCellType { sgCellText = 0, sgCellButton = 1, sgCellCheckBox = 2, sgCellDropDown = 4 };
enum GridSelectionMode { sgSelectSingleRow = 0, sgSelectMultiRows = 1 };
enum GridGridLines { sgNoLines = 0, sgFlatLines = 1, sg3DLines = 2 };
enum GridBkgStyle { sgBkgPlain = 1, sgBkgGradient = 8 };
// Text alignment of a style.
enum GridAlign {
    sgAlignDefault = 0,
    sgAlignLeft = 1,
    sgAlignCenter = 2,
    sgAlignRight = 3,
    sgAlignHeading = 5
};
enum GridCompare {
    sgCompareEqual = 0,
    sgCompareNotEqual = 1,
    sgCompareContains = 2,
    sgCompareStartsWith = 3
};
// Group calculations, numbered as the original grid numbers them.
enum GridCalcKind { sgCalcCount = 1, sgCalcMax = 2, sgCalcMin = 3, sgCalcSum = 4, sgCalcAverage = 5 };
enum GridHitArea {
    sgHitNothing = 0,
    sgHitCell = 1,
    sgHitColumnHeader = 2,
    sgHitGroupHeader = 3,
    sgHitGroupFooter = 4,
    sgHitBelowRows = 5
};

// A look: of a named style, of a column's cells, or of one cell. A colour of CLR_INVALID
// (-1) takes the colour from the level below.
struct GridStyle {
    Color BackColor = draw::CLR_INVALID;
    Color ForeColor = draw::CLR_INVALID;
    Color BackColor2 = draw::CLR_INVALID;
    int BkgStyle = sgBkgPlain;
    int TextAlignment = sgAlignDefault;
    double CellPadding = 0;  // twips
    Color EdgeLight = draw::CLR_INVALID, EdgeDark = draw::CLR_INVALID;
    int Opacity = 255;
    bool HasFont = false;
    QFont Font;
    // Selected rows keep this style's own colours in its cells.
    bool NoSelectionHighlight = false;
    // Pictures in cells are drawn (a picture column, or the column's picture in each cell).
    bool ShowPictures = false;
    void SetFont(const QFont& f)
    {
        Font = f;
        HasFont = true;
    }
};

// The look of one cell of a record row, set by the cell's owner (colour rules, locks).
struct GridCellLook {
    Color BackColor = draw::CLR_INVALID;
    Color ForeColor = draw::CLR_INVALID;
    bool HasFont = false;
    QFont Font;
    QImage Picture;
    // A locked cell is not edited in place and a locked check box is drawn greyed.
    bool Locked = false;
};

struct GridColumn {
    QString Key;
    QString Caption;
    double Width = 1500;  // twips
    bool Hidden = false;
    bool ReadOnly = true;
    int DataType = sgtText;
    int CellType = sgCellText;
    bool MultiLine = false;
    GridStyle Style;
    QImage Picture;
    // Drop-down cells: the values offered and their shown texts.
    QStringList ListValues, ListTexts;
    double DropDownWidth = 0, DropDownHeight = 0;  // twips
};

// A piece of a group caption; the caption is the pieces joined, each shown as typed.
struct GridCaptionPart {
    enum Kind { Text, Calc, ColumnCaption, GroupingValue };
    Kind kind = Text;
    QString text;
    int calc = 0;  // 1-based number of the group's calculation
};
struct GridGroupCalc {
    int kind = sgCalcSum;
    QString columnKey;
};
struct GridGroupDef {
    QString columnKey;
    bool footer = true;
    // Results shown in the footer caption (off: in the header caption).
    bool resultsInFooter = true;
    std::vector<GridCaptionPart> header, footerCaption;
    std::vector<GridGroupCalc> calcs;
};

// What a display position holds.
struct GridRowInfo {
    int position = -1;
    int index = 0;
    int kind = sgRecordRow;
    int storeRow = -1;  // -1 for group and heading rows
    int level = -1;     // grouping level of a group row
};

struct GridHit {
    int area = sgHitNothing;
    int position = -1;  // -1 outside the rows
    int index = 0;
    int column = 0;  // 1-based, 0 outside the columns
    QString columnKey;
};

class Grid : public Control {
public:
    Grid(Container* parent, const QString& name = {}, int index = -1);
    ~Grid() override;
    QString Kind() const override { return QStringLiteral("Grid"); }

    // Redraw switch: while off, nothing is painted and changes only mark the grid stale.
    bool Redraw() const { return m_redraw; }
    void SetRedraw(bool v);
    void RefreshGrid();

    // Columns.
    int ColumnCount() const { return int(m_columns.size()); }
    // Adds a column at the end and answers its number. Errors: a key already used.
    int AddColumn(const QString& key, const QString& caption = {});
    void RemoveAllColumns();
    // 0 when no column has the key.
    int ColumnNumber(const QString& key) const;
    // By number from 1; errors outside 1..ColumnCount.
    const GridColumn& Column(int number) const;
    // Changes a column; the grid takes the new settings at once.
    void SetColumn(int number, const GridColumn& column);
    template <class F>
    void EditColumn(int number, F change)
    {
        GridColumn c = Column(number);
        change(c);
        SetColumn(number, c);
    }
    // The 0-based display position of a column and its change (the user may move columns).
    int ColumnPosition(int number) const;
    void SetColumnPosition(int number, int position);
    // Current width in twips (the user may resize).
    double ColumnWidth(int number) const;

    // Grid-wide look.
    GridStyle&
    NamedStyle(const QString& name);  // "Normal", "Heading", "Selection", "GroupHeader", "GroupFooter"
    void StylesChanged();             // after changing named styles
    int HeaderRows() const { return m_headerRows; }
    void SetHeaderRows(int n);
    double HeaderHeight() const { return m_headerHeight; }
    void SetHeaderHeight(double twips);
    double DefaultRowHeight() const { return m_rowHeight; }
    void SetDefaultRowHeight(double twips);
    bool FitLastColumn() const { return m_fitLast; }
    void SetFitLastColumn(bool v);
    int GridLines() const { return m_gridLines; }
    void SetGridLines(int kind);
    Color GridLineColor() const { return m_gridColor; }
    void SetGridLineColor(Color c);
    Color HeaderBackColor() const { return m_headerBack; }
    void SetHeaderBackColor(Color c);
    Color HeaderForeColor() const { return m_headerFore; }
    void SetHeaderForeColor(Color c);
    Color GridBackColor() const { return m_gridBack; }
    void SetGridBackColor(Color c);
    const QImage& BackgroundPicture() const { return m_backPicture; }
    void SetBackgroundPicture(const QImage& picture);
    bool TransparentRows() const { return m_transparentRows; }
    void SetTransparentRows(bool v);
    bool EditAllowed() const { return m_editAllowed; }
    void SetEditAllowed(bool v);
    int SelectionMode() const { return m_selectionMode; }
    void SetSelectionMode(int mode);
    void SetImageList(const ImageList* images) { m_images = images; }
    const ImageList* Images() const { return m_images; }
    // Sorting by a click on a column header.
    bool SortOnHeaderClick() const { return m_sortOnHeaderClick; }
    void SetSortOnHeaderClick(bool v) { m_sortOnHeaderClick = v; }

    // Rows. RowCount counts data rows (record and group rows), not header rows.
    int RowCount() const;
    int PositionCount() const { return m_headerRows + RowCount(); }
    void RemoveAllRows();
    // Makes n empty record rows (store rows 0..n-1) after removing all rows.
    void SetRowCount(int n);
    // Appends a record row whose cells are the parts of text split at separator (one cell
    // when it does not occur); answers its index.
    int AddRow(const QString& text, const QString& separator = QStringLiteral(";"));
    bool RemoveRow(int index);
    bool RowExists(int index) const;
    // What is at a display position; a position with no row gives position -1.
    GridRowInfo RowAt(int position) const;
    // -1 when no row has the index.
    int PositionOfIndex(int index) const;
    int IndexAt(int position) const { return RowAt(position).index; }

    // The cell store: values by store row and cell (from 0), without row objects.
    QVariant StoreValue(int storeRow, int cell) const;
    void SetStoreValue(int storeRow, int cell, const QVariant& v);
    int StoreRowCount() const { return m_storeRows; }
    // Cells of a record row by index; a set from code fires CellChange as an edit does.
    QVariant CellValue(int index, int cell) const;
    void SetCellValue(int index, int cell, const QVariant& v);
    // The text a cell shows.
    QString CellText(int position, int column) const;
    const GridCellLook* CellLook(int storeRow, int cell) const;
    GridCellLook& EditCellLook(int storeRow, int cell);
    void ClearCellLook(int storeRow, int cell);
    void RefreshRow(int index);

    // Per row: hidden, height (twips; 0 takes no space), key, fore colour.
    bool RowHidden(int index) const;
    void SetRowHidden(int index, bool v);
    double RowHeight(int index) const;
    void SetRowHeight(int index, double twips);
    QString RowKey(int index) const;
    void SetRowKey(int index, const QString& key);
    Color RowForeColor(int index) const;
    void SetRowForeColor(int index, Color c);

    // The current row (by index, 0 none) and column (number, 0 none). Setting them from
    // code fires BeforeRowChange and RowChange as the user's move does; setting the row
    // that is already current fires nothing.
    int CurrentRow() const { return m_currentIndex; }
    bool SetCurrentRow(int index);
    int CurrentColumn() const { return m_currentColumn; }
    void SetCurrentColumn(int number);
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    // Selection as ranges of display positions.
    std::vector<std::pair<int, int>> SelectedRanges() const;
    void ClearSelection();
    void AddSelectedRange(int first, int last);
    bool RowSelected(int index) const;
    // Makes the row current and the only one selected.
    void SelectRow(int index);

    // Visible display positions; -1 for both when nothing is shown.
    int TopVisiblePosition() const;
    int BottomVisiblePosition() const;
    void SetTopVisiblePosition(int position);
    void EnsureVisible(int position);

    // The first row from a display position whose cell in the column compares so with
    // the value; 0 when none. A numeric value compares numbers (an empty cell reads 0).
    int FindRow(int column, int compare, const QVariant& value, int startPosition = 0) const;

    // Sorts the record rows by a column (ungrouped grids only); stable.
    void SortByColumn(int column, bool descending);

    // Groups: every change regroups the rows, which are runs of equal grouping values.
    void AddGroup(const GridGroupDef& group);
    void RemoveAllGroups();
    int GroupCount() const { return int(m_groupDefs.size()); }
    const GridGroupDef& Group(int i) const { return m_groupDefs[size_t(i)]; }
    // Collapses (true) or expands every group.
    void CollapseAllGroups(bool collapse);
    bool GroupExpanded(int groupRowIndex) const;
    void SetGroupExpanded(int groupRowIndex, bool expanded);
    // The caption a group row shows.
    QString GroupCaption(int groupRowIndex) const;
    // The result of a group's calculation (1-based), for the group of a group row.
    QVariant GroupCalcResult(int groupRowIndex, int calc) const;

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
    const ImageList* m_images = nullptr;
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

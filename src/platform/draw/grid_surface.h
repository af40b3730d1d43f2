#pragma once
// What code without widgets needs of a record grid: the plain data of its looks, columns
// and groups, and the grid's members as an interface. The grid control implements it; the
// table-style code prepares and fills grids through it and so never touches a widget.
//
// Numbering: columns from 1 (cell n of a row belongs to column n + 1); display positions
// from 0, header rows included (data rows start at HeaderRows()); a record row's index is
// its store row + 1 and stays while the row exists; group rows have negative indexes; 0
// is never a row.
#include "platform/draw/color.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace ui {

using Color = draw::ColorRef;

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
    // Password fields: the cells show their text masked and the cell editor masks what is typed.
    bool PasswordEcho = false;
    GridStyle Style;
    QImage Picture;
    // Drop-down cells: the values offered and their shown texts.
    QStringList ListValues, ListTexts;
    double DropDownWidth = 0, DropDownHeight = 0;  // twips
    // The heading's own background (CLR_INVALID: the grid's heading colour).
    Color HeadBackColor = draw::CLR_INVALID;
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

class GridSurface {
public:
    virtual ~GridSurface() = default;

    // Identity: the control's name, a handle unique for the run, and its Tag text.
    virtual QString GridName() const = 0;
    virtual long GridHandle() const = 0;
    virtual const QString& GridTag() const = 0;
    virtual void SetGridTag(const QString& v) = 0;
    virtual QFont GridFont() const = 0;

    virtual bool Redraw() const = 0;
    virtual void SetRedraw(bool v) = 0;
    virtual void RefreshGrid() = 0;

    virtual int ColumnCount() const = 0;
    // Adds a column at the end and answers its number. Errors: a key already used.
    virtual int AddColumn(const QString& key, const QString& caption = {}) = 0;
    virtual void RemoveAllColumns() = 0;
    // 0 when no column has the key.
    virtual int ColumnNumber(const QString& key) const = 0;
    // By number from 1; errors outside 1..ColumnCount.
    virtual const GridColumn& Column(int number) const = 0;
    virtual void SetColumn(int number, const GridColumn& column) = 0;
    template <class F>
    void EditColumn(int number, F change)
    {
        GridColumn c = Column(number);
        change(c);
        SetColumn(number, c);
    }
    // The 0-based display position of a column (the user may move columns) and its change.
    virtual int ColumnPosition(int number) const = 0;
    virtual void SetColumnPosition(int number, int position) = 0;
    // Current width in twips (the user may resize).
    virtual double ColumnWidth(int number) const = 0;

    // "Normal", "Heading", "Selection", "GroupHeader", "GroupFooter"; StylesChanged after.
    virtual GridStyle& NamedStyle(const QString& name) = 0;
    virtual void StylesChanged() = 0;
    virtual int HeaderRows() const = 0;
    virtual void SetHeaderRows(int n) = 0;
    virtual double HeaderHeight() const = 0;
    virtual void SetHeaderHeight(double twips) = 0;
    virtual double DefaultRowHeight() const = 0;
    virtual void SetDefaultRowHeight(double twips) = 0;
    virtual bool FitLastColumn() const = 0;
    virtual void SetFitLastColumn(bool v) = 0;
    virtual int GridLines() const = 0;
    virtual void SetGridLines(int kind) = 0;
    virtual Color GridLineColor() const = 0;
    virtual void SetGridLineColor(Color c) = 0;
    virtual Color HeaderBackColor() const = 0;
    virtual void SetHeaderBackColor(Color c) = 0;
    virtual Color HeaderForeColor() const = 0;
    virtual void SetHeaderForeColor(Color c) = 0;
    virtual Color GridBackColor() const = 0;
    virtual void SetGridBackColor(Color c) = 0;
    virtual const QImage& BackgroundPicture() const = 0;
    virtual void SetBackgroundPicture(const QImage& picture) = 0;
    virtual bool TransparentRows() const = 0;
    virtual void SetTransparentRows(bool v) = 0;
    virtual bool EditAllowed() const = 0;
    virtual void SetEditAllowed(bool v) = 0;
    virtual int SelectionMode() const = 0;
    virtual void SetSelectionMode(int mode) = 0;
    // Pictures of icon columns by 1-based index (an image list).
    virtual void SetPictureSource(std::function<QImage(int index)> source) = 0;

    // Rows. RowCount counts data rows (record and group rows), not header rows.
    virtual int RowCount() const = 0;
    virtual int PositionCount() const = 0;
    virtual void RemoveAllRows() = 0;
    // Makes n empty record rows (store rows 0..n-1) after removing all rows.
    virtual void SetRowCount(int n) = 0;
    // Appends a record row whose cells are the parts of text split at separator (one cell
    // when it does not occur); answers its index.
    virtual int AddRow(const QString& text, const QString& separator = QStringLiteral(";")) = 0;
    virtual bool RemoveRow(int index) = 0;
    virtual bool RowExists(int index) const = 0;
    // What is at a display position; a position with no row gives position -1.
    virtual GridRowInfo RowAt(int position) const = 0;
    // -1 when no row has the index.
    virtual int PositionOfIndex(int index) const = 0;
    int IndexAt(int position) const { return RowAt(position).index; }

    // The cell store: values by store row and cell (from 0), without row objects.
    virtual QVariant StoreValue(int storeRow, int cell) const = 0;
    virtual void SetStoreValue(int storeRow, int cell, const QVariant& v) = 0;
    // The cell of store rows 0..values.size() - 1 set to each number, as SetStoreValue sets it.
    virtual void SetStoreNumbers(int cell, const std::vector<int32_t>& values)
    {
        for (size_t r = 0; r < values.size(); ++r)
            SetStoreValue(int(r), cell, values[r]);
    }
    // Cells of a record row by index; a set from code fires CellChange as an edit does.
    virtual QVariant CellValue(int index, int cell) const = 0;
    virtual void SetCellValue(int index, int cell, const QVariant& v) = 0;
    // The text a cell shows.
    virtual QString CellText(int position, int column) const = 0;
    virtual const GridCellLook* CellLook(int storeRow, int cell) const = 0;
    virtual GridCellLook& EditCellLook(int storeRow, int cell) = 0;
    virtual void ClearCellLook(int storeRow, int cell) = 0;
    virtual void RefreshRow(int index) = 0;

    // Per row: hidden, height (twips; 0 takes no space), key, fore colour.
    virtual bool RowHidden(int index) const = 0;
    virtual void SetRowHidden(int index, bool v) = 0;
    // Hides the rows in one change of the view, as hiding them one by one would; the current
    // row, the selection and the top row stay.
    virtual void SetRowsHidden(const std::vector<int>& indexes) = 0;
    virtual double RowHeight(int index) const = 0;
    virtual void SetRowHeight(int index, double twips) = 0;
    virtual QString RowKey(int index) const = 0;
    virtual void SetRowKey(int index, const QString& key) = 0;
    virtual Color RowForeColor(int index) const = 0;
    virtual void SetRowForeColor(int index, Color c) = 0;

    // The current row (by index, 0 none) and column (number, 0 none). Setting them from
    // code fires what the user's move fires; setting the current row again fires nothing.
    virtual int CurrentRow() const = 0;
    virtual bool SetCurrentRow(int index) = 0;
    virtual int CurrentColumn() const = 0;
    virtual void SetCurrentColumn(int number) = 0;

    // Selection as ranges of display positions.
    virtual std::vector<std::pair<int, int>> SelectedRanges() const = 0;
    virtual void ClearSelection() = 0;
    virtual void AddSelectedRange(int first, int last) = 0;
    virtual bool RowSelected(int index) const = 0;
    // Makes the row current and the only one selected.
    virtual void SelectRow(int index) = 0;

    // Visible display positions; -1 for both when nothing is shown.
    virtual int TopVisiblePosition() const = 0;
    virtual int BottomVisiblePosition() const = 0;
    virtual void SetTopVisiblePosition(int position) = 0;
    virtual void EnsureVisible(int position) = 0;

    // The first row from a display position whose cell in the column compares so with
    // the value; 0 when none. A numeric value compares numbers (an empty cell reads 0).
    virtual int FindRow(int column, int compare, const QVariant& value, int startPosition = 0) const = 0;

    // Groups: every change regroups the rows, which are runs of equal grouping values.
    virtual void AddGroup(const GridGroupDef& group) = 0;
    virtual void RemoveAllGroups() = 0;
    virtual int GroupCount() const = 0;
    virtual void CollapseAllGroups(bool collapse) = 0;
    virtual bool GroupExpanded(int groupRowIndex) const = 0;
    virtual void SetGroupExpanded(int groupRowIndex, bool expanded) = 0;
    virtual QString GroupCaption(int groupRowIndex) const = 0;
    virtual QVariant GroupCalcResult(int groupRowIndex, int calc) const = 0;
};

}  // namespace ui

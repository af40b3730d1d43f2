/*
 * Shows, edits, groups, sorts and searches a table of records in a Qt table view. Grid owns the
 * values; the model presents them, the view turns mouse and keys into grid events, and the
 * delegate paints cells and makes editors. A record's index is its store row plus 1 and survives
 * sorting, while group rows have negative indexes. A position counts heading, records and group
 * rows in order, and a model row counts only those shown. Structural changes mark these mappings
 * dirty between the model's begin and end calls, and the next query rebuilds them.
 */
#include "platform/ui/grid.h"

#include "platform/ui/components.h"
#include "platform/ui/controls.h"
#include "platform/draw/one_line_text.h"

#include <QDate>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

namespace ui {

namespace {
// A column's values lie in blocks of 512. Row 1000 is in block 1000 >> 9 = 1 at place 1000 & 511 =
// 488.
constexpr int kChunkBits = 9;
constexpr int kChunkSize = 1 << kChunkBits;
constexpr double kIndentPx = 14;  // per grouping level, and the expand mark's width

// Packs the row into the high and the cell into the low 32 bits, so row 2, cell 3 and row 3, cell
// 2 get different keys. The cast to 32 bits first keeps a sign from spreading into the other half.
quint64 CellKey(int storeRow, int cell)
{
    return (quint64(quint32(storeRow)) << 32) | quint32(cell);
}

// Looks at the stored type, not the text: the string "12" is no number here. FindRow and
// SortByColumn choose between number and text comparison by this.
bool IsNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// A cell's number: empty reads 0, text is read as far as it is a number.
double NumberOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0;
    if (IsNumber(v))
        return v.toDouble();
    bool ok = false;
    // The whole trimmed text has to be a number: " 12 " gives 12, but "12 kg" gives 0.
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? d : 0;
}

// Whole numbers below 1e15 print without a fraction or exponent, so 3.0 shows as "3". Others get
// 15 significant digits, which hides binary rounding: 0.1 + 0.2 shows as "0.3".
QString NumberText(double d)
{
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// Text of several lines starts at the top of the cell, and a single line is centred in its height.
// An unknown alignment number reads as left.
Qt::Alignment AlignmentOf(int textAlignment, bool multiLine)
{
    Qt::Alignment v = multiLine ? Qt::AlignTop : Qt::AlignVCenter;
    switch (textAlignment) {
    case sgAlignCenter:
    case sgAlignHeading:
        return v | Qt::AlignHCenter;
    case sgAlignRight:
        return v | Qt::AlignRight;
    default:
        return v | Qt::AlignLeft;
    }
}

// Walks the visual order from the right, since the user can move columns and the last one on
// screen need not have the highest number. Gives -1 when every column is hidden.
int LastShownSection(const QHeaderView* h)
{
    for (int v = h->count() - 1; v >= 0; --v) {
        const int logical = h->logicalIndex(v);
        if (!h->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

// Calls are chained from the general style to the special one: each passes the colour found so far
// as the fallback, so an unset colour lets the earlier one through.
QColor Resolve(Color c, QColor fallback)
{
    return c == draw::CLR_INVALID ? fallback : ToQColor(c);
}
}  // namespace

// The values of one column by store row. A block is made when its first valid value comes, so
// empty stretches cost a null pointer per 512 rows. Growing the list moves only the block
// pointers, so a place found with Peek keeps its address until the blocks are cleared.
struct Grid::ColumnStore {
    std::vector<std::unique_ptr<QVariant[]>> chunks;
    QVariant Get(int row) const
    {
        const QVariant* v = Peek(row);
        return v ? *v : QVariant();
    }
    // The value in its place, null where none was ever set: for readers of many rows that
    // need no copy of each.
    const QVariant* Peek(int row) const
    {
        const size_t c = size_t(row) >> kChunkBits;
        if (row < 0 || c >= chunks.size() || !chunks[c])
            return nullptr;
        return &chunks[c][row & (kChunkSize - 1)];
    }
    void Set(int row, const QVariant& v)
    {
        QVariant* cell = Cell(row, v.isValid());
        // The second test covers a value that is a reference to this very place: destroying the
        // place below would destroy the source before it is copied.
        if (cell == nullptr || cell == &v)
            return;
        // A fill writes into empty places: a copy made in place costs half an assignment.
        if (cell->isValid()) {
            *cell = v;
        } else {
            // Placement new runs no destructor, so the empty value that stands here is ended
            // first.
            cell->~QVariant();
            new (cell) QVariant(v);
        }
    }
    void Set(int row, QVariant&& v)
    {
        if (QVariant* cell = Cell(row, v.isValid()))
            *cell = std::move(v);
    }
    // The place of a row's value, made when a valid value comes; null for an invalid value
    // where no place was made.
    QVariant* Cell(int row, bool valid)
    {
        // The row must be 0 or more, which the callers see to. The list of blocks may grow even
        // for an invalid value; the block itself is then not made.
        const size_t c = size_t(row) >> kChunkBits;
        if (c >= chunks.size())
            chunks.resize(c + 1);
        if (!chunks[c]) {
            if (!valid)
                return nullptr;
            chunks[c].reset(new QVariant[kChunkSize]);
        }
        return &chunks[c][row & (kChunkSize - 1)];
    }
};

namespace {

// Whether two grouping values are one group: as their texts compare, without making the
// texts where both are texts already.
bool SameGroupingValue(const QVariant* a, const QVariant* b)
{
    // A place never set counts as an invalid value, whose text is empty, so it falls into one
    // group with an empty string. The number 1 and the text "1" are one group as well.
    static const QVariant none;
    const QVariant& x = a ? *a : none;
    const QVariant& y = b ? *b : none;
    if (x.typeId() == QMetaType::QString && y.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(x.constData()) == *static_cast<const QString*>(y.constData());
    return x.toString() == y.toString();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The model: rows are the grid's shown rows, columns its columns; the delegate paints.

class GridModel : public QAbstractTableModel {
public:
    // The model stores nothing itself. Each question goes to the grid, which turns the model row
    // into a position first, so the grid must have its rows in their new state before an End call
    // lets the view ask again.
    explicit GridModel(Grid* grid) : m_grid(grid) {}
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->VisibleRowCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->ColumnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        // Both roles give the text as shown, masked for a password column. The editor therefore
        // takes its value from the store in GridDelegate::setEditorData and not from here.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_grid->CellText(m_grid->PositionOfModelRow(index.row()), index.column() + 1);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= m_grid->ColumnCount())
            return {};
        const GridColumn& c = m_grid->m_columns[size_t(section)];
        switch (role) {
        case Qt::DisplayRole:
            return c.Caption;
        case Qt::DecorationRole:
            // With ShowPictures the column's picture belongs in the cells, where PaintCell draws
            // it, so the header leaves it out.
            if (!c.Picture.isNull() && !c.Style.ShowPictures)
                return c.Picture;
            return {};
        case Qt::TextAlignmentRole: {
            const GridStyle& h = m_grid->NamedStyle(QStringLiteral("Heading"));
            return int(AlignmentOf(h.TextAlignment, false));
        }
        case Qt::FontRole: {
            const GridStyle& h = m_grid->NamedStyle(QStringLiteral("Heading"));
            if (h.HasFont)
                return h.Font;
            return {};
        }
        case Qt::BackgroundRole:
            return QBrush(
                ToQColor(c.HeadBackColor == draw::CLR_INVALID ? m_grid->m_headerBack : c.HeadBackColor));
        case Qt::ForegroundRole:
            return QBrush(ToQColor(m_grid->m_headerFore));
        default:
            return {};
        }
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Asked per cell, because a locked cell look or a group row can forbid editing within a
        // column that allows it. GridView::edit reads this flag before it fires BeforeEdit.
        if (m_grid->CellEditable(m_grid->PositionOfModelRow(index.row()), index.column() + 1))
            f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid())
            return false;
        // CommitEdit announces the change through RefreshRow, so no dataChanged is emitted here.
        m_grid->CommitEdit(m_grid->PositionOfModelRow(index.row()), index.column() + 1, value);
        return true;
    }
    // These make the protected calls of the base class available to Grid. Each Begin needs its
    // matching End, and the grid's data has to change between the two, or the view's rows and the
    // grid's disagree.
    void BeginReset() { beginResetModel(); }
    void EndReset() { endResetModel(); }
    void BeginRemove(int r) { beginRemoveRows({}, r, r); }
    void EndRemove() { endRemoveRows(); }
    void BeginInsert(int first, int last) { beginInsertRows({}, first, last); }
    void EndInsert() { endInsertRows(); }
    void BeginInsertColumn(int c) { beginInsertColumns({}, c, c); }
    void EndInsertColumn() { endInsertColumns(); }
    void RowChanged(int r)
    {
        // A row of -1, which is how the grid marks a row that is not shown, is ignored. The signal
        // covers the whole row.
        if (r >= 0 && r < rowCount() && columnCount() > 0)
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    }
    void HeadersChanged()
    {
        if (columnCount() > 0)
            emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }

private:
    Grid* m_grid;
};

// ---------------------------------------------------------------------------------------

class GridView : public QTableView {
public:
    explicit GridView(Grid* grid) : m_grid(grid) {}
    using QTableView::closeEditor;
    using QTableView::commitData;
    // state() is protected in Qt's view, so Grid reads the editing state through this.
    bool Editing() const { return state() == EditingState; }
    // Runs the layout the view put off, so that its scroll range fits the rows.
    void Layout() { updateGeometries(); }
    // The key code that BeforeEdit gets when no key press started the edit.
    int StartCode = 0;

protected:
    // Stands before Qt's own edit to fire BeforeEdit, whose handler can cancel. Cells that are not
    // editable and triggers that are not switched on are refused first, so the handler is asked
    // only about edits that could start.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        if (!index.isValid() || state() == EditingState)
            return QTableView::edit(index, trigger, event);
        if (!(model()->flags(index) & Qt::ItemIsEditable))
            return false;
        // An edit started from code arrives with AllEditTriggers and passes, even where the user's
        // triggers would not.
        if (trigger != AllEditTriggers && !(editTriggers() & trigger))
            return false;
        int code = StartCode;
        if (event && event->type() == QEvent::KeyPress)
            code = KeyCodeFromQt(static_cast<QKeyEvent*>(event)->key());
        const int pos = m_grid->PositionOfModelRow(index.row());
        int row = m_grid->IndexAt(pos);
        int col = index.column() + 1;
        bool cancel = false;
        m_grid->Fire("BeforeEdit", m_grid->BeforeEdit, row, col, code, cancel);
        if (cancel)
            return false;
        return QTableView::edit(index, trigger, event);
    }
    void paintEvent(QPaintEvent* e) override
    {
        // The painter is confined to this block, because it must end before the base class opens
        // its own on the same viewport. Rows painted afterwards cover the picture unless
        // SetTransparentRows makes them translucent.
        if (!m_grid->m_backPicture.isNull()) {
            QPainter p(viewport());
            p.drawImage(viewport()->rect(), m_grid->m_backPicture);
        }
        QTableView::paintEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        // A right press leaves the selection and the current cell alone: it opens menus.
        if (e->button() == Qt::RightButton) {
            e->accept();
            return;
        }
        // The expand mark of a group header row toggles its group.
        const QModelIndex idx = indexAt(e->position().toPoint());
        if (idx.isValid() && e->button() == Qt::LeftButton) {
            const GridRowInfo info = m_grid->RowAt(m_grid->PositionOfModelRow(idx.row()));
            if (info.kind == sgGroupHeaderRow) {
                // Adding the scroll offset measures from the row's left edge and not the window's.
                // For a group of level 1 the mark's zone ends at (1 + 1) * 14 = 28 pixels, the
                // same steps that PaintGroupRow indents by.
                const double x = e->position().x() + horizontalOffset();
                const double mark = (info.level + 1) * kIndentPx;
                if (x < mark) {
                    m_grid->SetGroupExpanded(info.index, !m_grid->GroupExpanded(info.index));
                    // The press ends here, so toggling a group moves neither the current row nor
                    // the selection.
                    return;
                }
            }
            if (info.kind == sgRecordRow) {
                const GridColumn& c = m_grid->Column(idx.column() + 1);
                const QRect r = visualRect(idx);
                // The last 16 pixels are where PaintCell draws the button. The ordinary press runs
                // first, so the row change has been dealt with when CellButtonClick fires.
                if (c.CellType == sgCellButton && e->position().x() >= r.right() - 16) {
                    QTableView::mousePressEvent(e);
                    NoteClickedCell(idx);
                    int row = info.index;
                    int col = idx.column() + 1;
                    m_grid->Fire("CellButtonClick", m_grid->CellButtonClick, row, col);
                    return;
                }
            }
        }
        // The flag may still be set from an earlier call to SetCurrentRow. Clearing it here means
        // that a set flag after the base call came from this press.
        m_grid->m_rowChangeTurnedBack = false;
        QTableView::mousePressEvent(e);
        if (SelectRowTurnedBackTo())
            return;
        if (e->button() == Qt::LeftButton)
            NoteClickedCell(idx);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        m_grid->m_rowChangeTurnedBack = false;
        QTableView::keyPressEvent(e);
        SelectRowTurnedBackTo();
    }

private:
    // The view selects the row a press or key moved to after the program turned the move
    // back or put another row current: the selection goes to the row that is current.
    bool SelectRowTurnedBackTo()
    {
        // Reads and clears the flag in one step, so one refused move corrects the selection once.
        if (!std::exchange(m_grid->m_rowChangeTurnedBack, false))
            return false;
        const int r = m_grid->ModelRowOfPosition(m_grid->PositionOfIndex(m_grid->m_currentIndex));
        // Without the guard this selection could pass for a move by the user.
        ProgrammaticChange guard(m_grid->m_programmatic);
        if (r >= 0)
            selectionModel()->select(m_grid->m_model->index(r, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return true;
    }

    // A click on the cell the view already had as current (where a row set from code put it)
    // changes nothing in the view, yet the clicked cell is the current one from now on.
    void NoteClickedCell(const QModelIndex& idx)
    {
        if (idx.isValid() && currentIndex() == idx)
            m_grid->m_currentColumn = idx.column() + 1;
    }

    Grid* m_grid;
};

// ---------------------------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
public:
    // The view is the Qt parent and deletes the delegate with itself.
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid->View()), m_grid(grid) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The painting functions change font, pen and clip. Saving and restoring keeps that from
        // reaching the next cell.
        p->save();
        // The clip matters most for group rows, where each cell draws the caption of the whole row
        // and shows its own slice of it.
        p->setClipRect(option.rect);
        const int pos = m_grid->PositionOfModelRow(index.row());
        const GridRowInfo info = m_grid->RowAt(pos);
        const int column = index.column() + 1;
        if (info.kind == sgGroupHeaderRow || info.kind == sgGroupFooterRow)
            PaintGroupRow(p, option, info);
        else
            PaintCell(p, option, info, column);
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override
    {
        const GridColumn& c = m_grid->Column(index.column() + 1);
        if (c.CellType == sgCellDropDown) {
            auto* combo = new QComboBox(parent);
            combo->addItems(c.ListTexts);
            if (c.Style.HasFont)
                combo->setFont(c.Style.Font);
            if (c.DropDownWidth > 0)
                combo->view()->setMinimumWidth(TwipsToPixelsX(c.DropDownWidth));
            m_grid->WatchWidget(combo);
            return combo;
        }
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (c.PasswordEcho)
            edit->setEchoMode(QLineEdit::Password);
        if (c.Style.HasFont)
            edit->setFont(c.Style.Font);
        m_grid->WatchWidget(edit);
        return edit;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        const int pos = m_grid->PositionOfModelRow(index.row());
        // Reads the stored value and not the model's text: in a password column that text is a row
        // of stars, which a commit would write back as the value.
        const QVariant v = m_grid->StoreValue(m_grid->RowAt(pos).storeRow, index.column());
        const GridColumn& c = m_grid->Column(index.column() + 1);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // Looks for the stored value among the list's values, then among its texts, since a
            // cell may hold either. With no match the index is -1 and the box shows no choice.
            int i = c.ListValues.indexOf(v.toString());
            if (i < 0)
                i = c.ListTexts.indexOf(v.toString());
            combo->setCurrentIndex(i);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(m_grid->ValueText(index.column() + 1, v));
            edit->selectAll();
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const GridColumn& c = m_grid->Column(index.column() + 1);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const int i = combo->currentIndex();
            QString v;
            // Stores the value that belongs to the chosen text: with the texts Yes, No and the
            // values 1, 2, choosing No stores "2". Where the value list is shorter than the text
            // list, the text itself is stored.
            if (i >= 0 && i < c.ListValues.size())
                v = c.ListValues[i];
            else
                v = combo->currentText();
            model->setData(index, v, Qt::EditRole);
        } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            // What is typed is stored as text even in a number column; NumberOf reads it back as a
            // number for sorting and sums.
            model->setData(index, edit->text(), Qt::EditRole);
        }
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex&) const override
    {
        editor->setGeometry(option.rect);
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(TwipsToPixelsX(1500), TwipsToPixelsY(m_grid->m_rowHeight));
    }

    // Pictures decoded from cell bytes, kept for the rows being painted.
    mutable std::unordered_map<quint64, QImage> pictures;

private:
    // A selection style that names no colours of its own shows the system's highlight.
    void SelectionColours(const GridStyle& selection, QColor& back, QColor& fore) const
    {
        const QPalette& palette = m_grid->View()->palette();
        back = Resolve(selection.BackColor, palette.color(QPalette::Active, QPalette::Highlight));
        fore = Resolve(selection.ForeColor, palette.color(QPalette::Active, QPalette::HighlightedText));
    }

    void PaintBack(QPainter* p, const QRect& r, const GridStyle& selection, bool selected, QColor back) const
    {
        // The gradient runs from top to bottom, and only a selected row whose selection style
        // names a second colour gets it.
        if (selected && selection.BkgStyle == sgBkgGradient && selection.BackColor2 != draw::CLR_INVALID) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, Resolve(selection.BackColor, back));
            g.setColorAt(1, ToQColor(selection.BackColor2));
            p->fillRect(r, g);
        } else {
            p->fillRect(r, back);
        }
    }

    void PaintLines(QPainter* p, const QRect& r, const GridStyle& style, bool vertical) const
    {
        if (m_grid->m_gridLines == sgNoLines)
            return;
        const QColor line = ToQColor(m_grid->m_gridColor);
        // The raised look takes a light line at the top and left and a dark one at the bottom and
        // right. Without edge colours in the style both are derived from the grid line colour.
        if (m_grid->m_gridLines == sg3DLines) {
            p->setPen(Resolve(style.EdgeLight, line.lighter(120)));
            p->drawLine(r.topLeft(), r.topRight());
            if (vertical)
                p->drawLine(r.topLeft(), r.bottomLeft());
            p->setPen(Resolve(style.EdgeDark, line.darker(120)));
        } else {
            p->setPen(line);
        }
        p->drawLine(r.bottomLeft(), r.bottomRight());
        if (vertical)
            p->drawLine(r.topRight(), r.bottomRight());
    }

    // Paints back to front: background, then check box, picture or text, then the lines. Colours
    // and fonts are settled beforehand by layers in which a later one replaces an earlier one.
    void PaintCell(QPainter* p, const QStyleOptionViewItem& option, const GridRowInfo& info, int column) const
    {
        const GridColumn& c = m_grid->Column(column);
        const GridStyle& normal = m_grid->NamedStyle(QStringLiteral("Normal"));
        const GridStyle& selection = m_grid->NamedStyle(QStringLiteral("Selection"));
        const GridCellLook* look = m_grid->CellLook(info.storeRow, column - 1);
        const bool selected = (option.state & QStyle::State_Selected) && !c.Style.NoSelectionHighlight;
        // The background goes from the grid's colour through the Normal style and the column to
        // the single cell's look.
        QColor back = Resolve(normal.BackColor, ToQColor(m_grid->m_gridBack));
        back = Resolve(c.Style.BackColor, back);
        if (look)
            back = Resolve(look->BackColor, back);
        QColor fore = Resolve(normal.ForeColor, ToQColor(m_grid->ForeColor()));
        fore = Resolve(c.Style.ForeColor, fore);
        // The row's colour stands above the column's and below the cell's.
        if (const Color rf = m_grid->RowForeColor(info.index); rf != draw::CLR_INVALID)
            fore = ToQColor(rf);
        if (look)
            fore = Resolve(look->ForeColor, fore);
        // The selection comes last and replaces the colours of all layers. Fonts differ: below, a
        // cell's own font wins over that of the selection.
        if (selected)
            SelectionColours(selection, back, fore);
        // Selected rows stay opaque, so the highlight remains readable over a background picture.
        if (m_grid->m_transparentRows && !selected)
            back.setAlpha(normal.Opacity);
        PaintBack(p, option.rect, selection, selected, back);

        QFont font = m_grid->Font();
        if (normal.HasFont)
            font = normal.Font;
        if (c.Style.HasFont)
            font = c.Style.Font;
        if (selected && selection.HasFont)
            font = selection.Font;
        if (look && look->HasFont)
            font = look->Font;
        p->setFont(font);
        p->setPen(fore);
        const int pad = TwipsToPixelsX(c.Style.CellPadding) + 2;
        QRect r = option.rect.adjusted(pad, 0, -pad, 0);
        const QVariant v = m_grid->StoreValue(info.storeRow, column - 1);

        if (c.CellType == sgCellCheckBox) {
            QStyleOptionButton box;
            box.rect = QRect(0, 0, 13, 13);
            // In a narrow cell the box sits in the middle: 30 pixels wide puts its centre 15 from
            // the left. Above 40 pixels it moves to the left edge plus the padding.
            box.rect.moveCenter(
                QPoint(option.rect.left() + std::max(9, option.rect.width() / 2), option.rect.center().y()));
            if (c.Width > 0 && option.rect.width() > 40)
                box.rect.moveLeft(option.rect.left() + pad);
            // Any number other than 0 shows a tick; an empty cell, or text that is no number,
            // reads as 0 and shows none.
            box.state = NumberOf(v) != 0 ? QStyle::State_On : QStyle::State_Off;
            if (!(look && look->Locked))
                box.state |= QStyle::State_Enabled;
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p);
        } else if (c.DataType == sgtPicture || (look && !look->Picture.isNull())) {
            // A picture set on the cell's look goes before one decoded from the cell's bytes.
            QImage img =
                look && !look->Picture.isNull() ? look->Picture : Picture(info.storeRow, column - 1, v);
            if (!img.isNull()) {
                // The picture grows or shrinks to fill the cell and keeps its proportions.
                const QSize s = img.size().scaled(option.rect.size(), Qt::KeepAspectRatio);
                QRect target(QPoint(0, 0), s);
                target.moveCenter(option.rect.center());
                p->drawImage(target, img);
            }
        } else if (c.Style.ShowPictures) {
            QImage img;
            // The value is the number of a picture in the source, counted from 1. Below 1, or
            // without a source, the column's own picture is drawn.
            if (m_grid->m_pictureSource && NumberOf(v) >= 1)
                img = m_grid->m_pictureSource(int(NumberOf(v)));
            else if (!c.Picture.isNull())
                img = c.Picture;
            if (!img.isNull()) {
                // The target is never larger than the picture, so a small icon is not blown up.
                QRect target(QPoint(0, 0), img.size().boundedTo(option.rect.size()));
                target.moveCenter(option.rect.center());
                p->drawImage(target, img);
            }
        } else {
            const QString text = m_grid->ShownText(column, v);
            int flags = int(AlignmentOf(c.Style.TextAlignment, c.MultiLine));
            if (c.MultiLine)
                flags |= Qt::TextWordWrap;
            // A text that fits is drawn from the shaping that measured it. One whose average
            // characters already overflow the cell is cut straight away: shaped only to be
            // found too wide, it would be shaped a third time.
            if (c.MultiLine) {
                p->drawText(r, flags, text);
            } else {
                const QFontMetrics metrics = p->fontMetrics();
                // The rough width comes first: 40 characters at an average of 7 pixels make 280,
                // so in a cell of 100 the exact fit is not even tried. Otherwise DrawTextIfItFits
                // draws the text, or returns false and the shortened text is drawn.
                if (text.size() * metrics.averageCharWidth() > r.width() ||
                    !draw::DrawTextIfItFits(*p, r, flags, text))
                    p->drawText(r, flags, metrics.elidedText(text, Qt::ElideRight, r.width()));
            }
            if (c.CellType == sgCellButton) {
                QStyleOptionButton b;
                // As wide as the zone that mousePressEvent tests; the two 16s have to change
                // together.
                b.rect = QRect(option.rect.right() - 16, option.rect.top(), 16, option.rect.height());
                b.text = QStringLiteral("...");
                b.state = QStyle::State_Enabled;
                QApplication::style()->drawControl(QStyle::CE_PushButton, &b, p);
            }
        }
        PaintLines(p, option.rect, c.Style, true);
    }

    void PaintGroupRow(QPainter* p, const QStyleOptionViewItem& option, const GridRowInfo& info) const
    {
        const bool header = info.kind == sgGroupHeaderRow;
        const GridStyle& s =
            m_grid->NamedStyle(header ? QStringLiteral("GroupHeader") : QStringLiteral("GroupFooter"));
        const GridStyle& selection = m_grid->NamedStyle(QStringLiteral("Selection"));
        const bool selected = option.state & QStyle::State_Selected;
        QColor back = Resolve(s.BackColor, QColor(230, 230, 230));
        QColor fore = Resolve(s.ForeColor, QColor(Qt::black));
        if (selected)
            SelectionColours(selection, back, fore);
        PaintBack(p, option.rect, selection, selected, back);
        p->setFont(s.HasFont ? s.Font : m_grid->Font());
        p->setPen(fore);
        // The caption runs over the whole row: draw it from the row's left edge, clipped to
        // this cell, so neighbouring cells continue it.
        const int rowLeft = -m_grid->View()->horizontalHeader()->offset();
        const int width = m_grid->View()->viewport()->width() - rowLeft;
        const int indent = int(info.level * kIndentPx);
        QRect text(rowLeft + indent, option.rect.top(), width - indent, option.rect.height());
        if (header) {
            // A box with a horizontal stroke, a minus, for an open group. The vertical stroke
            // below turns it into a plus for a closed one.
            const QRect mark(rowLeft + indent + 3, option.rect.center().y() - 4, 8, 8);
            p->drawRect(mark);
            p->drawLine(mark.left() + 2, mark.center().y(), mark.right() - 2, mark.center().y());
            if (!m_grid->GroupExpanded(info.index))
                p->drawLine(mark.center().x(), mark.top() + 2, mark.center().x(), mark.bottom() - 2);
            text.setLeft(text.left() + int(kIndentPx));
        }
        p->drawText(text.adjusted(2, 0, 0, 0), int(Qt::AlignVCenter | Qt::AlignLeft),
                    m_grid->GroupCaption(info.index));
        // No vertical lines, which would cut through the caption that runs across the cells.
        PaintLines(p, option.rect, s, false);
    }

    QImage Picture(int storeRow, int cell, const QVariant& v) const
    {
        if (v.typeId() != QMetaType::QByteArray)
            return {};
        const quint64 key = CellKey(storeRow, cell);
        auto it = pictures.find(key);
        if (it != pictures.end())
            return it->second;
        // A simple bound on memory: past 256 entries all are dropped, and the pictures still on
        // screen are decoded again as they are painted.
        if (pictures.size() > 256)
            pictures.clear();
        QImage img = QImage::fromData(v.toByteArray());
        // Bytes that give no picture are kept as a null image too, so they are not decoded again
        // at every paint.
        pictures.emplace(key, img);
        return img;
    }

    Grid* m_grid;
};

// ---------------------------------------------------------------------------------------

Grid::Grid(Container* parent, const QString& name, int index)
    : Control(parent, name, index, new GridView(this)), m_view(static_cast<QTableView*>(m_widget.data()))
{
    InitColors(vbWindowText, vbWindowBackground);
    m_model = new GridModel(this);
    // With the view as parent the model is deleted together with it.
    m_model->setParent(m_view);
    m_view->setModel(m_model);
    m_delegate = new GridDelegate(this);
    m_view->setItemDelegate(m_delegate);
    // The delegate draws the lines itself in PaintLines, so Qt's would come on top of them.
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // By item, the scroll bar's value is a model row. TopVisiblePosition, SetTopVisiblePosition
    // and SetRowsHidden rely on that.
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->setVisible(false);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->verticalHeader()->setDefaultSectionSize(TwipsToPixelsY(m_rowHeight));
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setMinimumSectionSize(1);
    m_view->setCornerButtonEnabled(false);
    // Tab then leaves the grid for the next control and does not walk through the cells.
    m_view->setTabKeyNavigation(false);
    WatchWidget(m_view->viewport());
    WatchWidget(m_view->horizontalHeader()->viewport());

    // The selection model belongs to the model just set, so this has to come after setModel.
    // Current changes made by the grid itself are filtered out by m_programmatic; the rest go to
    // ViewCurrentChanged.
    QObject::connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& now, const QModelIndex&) {
                         if (m_programmatic || !now.isValid())
                             return;
                         ViewCurrentChanged(PositionOfModelRow(now.row()), now.column() + 1);
                     });
    QObject::connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this](int) { ViewScrolled(); });
    QObject::connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this,
                     [this](int logical, int, int newSize) {
                         if (m_programmatic || logical < 0 || logical >= ColumnCount())
                             return;
                         // The width is kept in twips; a size the header only restates is no change,
                         // and the stretched last column's size is the grid's, not the column's.
                         GridColumn& c = m_columns[size_t(logical)];
                         // Compares in pixels, because several twip widths fall on the same pixel.
                         // Converting a restated size back would replace the exact width by a
                         // rounded one.
                         if (std::max(1, TwipsToPixelsX(c.Width)) == newSize)
                             return;
                         QHeaderView* h = m_view->horizontalHeader();
                         if (h->stretchLastSection() && logical == LastShownSection(h))
                             return;
                         c.Width = PixelsToTwipsX(newSize);
                         int col = logical + 1;
                         Fire("ColumnResized", ColumnResized, col);
                     });
    QObject::connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this,
                     [this](int logical, int, int) {
                         if (m_programmatic)
                             return;
                         int col = logical + 1;
                         Fire("ColumnMoved", ColumnMoved, col);
                     });
    QObject::connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        int col = logical + 1;
        if (m_sortOnHeaderClick && col >= 1 && col <= ColumnCount()) {
            // The first click on a column sorts upwards, the next one on the same column
            // downwards, and a third upwards again. The sort is done before ColumnHeaderClick
            // fires.
            const bool desc = m_sortColumn == col && !m_sortDescending;
            SortByColumn(col, desc);
        }
        Fire("ColumnHeaderClick", ColumnHeaderClick, col);
    });
    // Notes that values changed while painting was off; SetRedraw clears the note when painting
    // comes back.
    QObject::connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_redraw)
            m_stale = true;
    });
    ApplyLook();
}

Grid::~Grid()
{
    // Signals sent while the view is taken down would otherwise run handlers on a grid that is
    // partly destroyed.
    m_programmatic = true;
    if (m_view) {
        m_view->selectionModel()->disconnect(this);
        m_view->disconnect(this);
    }
}

QTableView* Grid::View() const
{
    return m_view;
}

// Takes over the styles and display settings of another grid. Columns, rows and groups are left as
// they are, and a control of another kind gives only what Control copies.
void Grid::CopyFrom(const Control& other)
{
    Control::CopyFrom(other);
    if (auto* g = dynamic_cast<const Grid*>(&other)) {
        m_styles = g->m_styles;
        m_rowHeight = g->m_rowHeight;
        m_headerRows = g->m_headerRows;
        m_fitLast = g->m_fitLast;
        m_gridLines = g->m_gridLines;
        m_gridColor = g->m_gridColor;
        m_editAllowed = g->m_editAllowed;
        m_selectionMode = g->m_selectionMode;
        ApplyLook();
    }
}

void Grid::SetImageList(const ImageList* images)
{
    if (!images) {
        m_pictureSource = nullptr;
        return;
    }
    // The function keeps the bare pointer, so the list has to live as long as the grid may paint.
    // Passing null first lets go of it.
    m_pictureSource = [images](int index) { return images->Picture(index); };
}

void Grid::FontChanged()
{
    m_view->setFont(Font());
}

// ---------------------------------------------------------------------------------------
// Redraw

void Grid::SetRedraw(bool v)
{
    if (m_redraw == v)
        return;
    m_redraw = v;
    // Stops only the painting of the cells. Values, rows and events go on as usual meanwhile, and
    // switching back on repaints everything once.
    m_view->viewport()->setUpdatesEnabled(v);
    if (v) {
        m_stale = false;
        m_view->viewport()->update();
        ViewScrolled();
    }
}

void Grid::RefreshGrid()
{
    m_delegate->pictures.clear();
    m_view->viewport()->update();
}

// Only marks the mappings as out of date; the next question for a count or position rebuilds them.
// With structure set it is called between a Begin and its End, so the view's first question after
// End already gets the new rows.
void Grid::Invalidate(bool structure)
{
    m_delegate->pictures.clear();
    if (structure) {
        m_layoutDirty = true;
        m_posDirty = true;
        m_visibleDirty = true;
    }
}

// ---------------------------------------------------------------------------------------
// Columns

void Grid::CheckColumn(int number) const
{
    // Column numbers count from 1, while cells of the store, like Qt's sections, count from 0.
    // Callers subtract 1 after this check.
    if (number < 1 || number > ColumnCount())
        throw std::out_of_range("Grid: invalid column number " + std::to_string(number));
}

int Grid::AddColumn(const QString& key, const QString& caption)
{
    // Empty keys may repeat; any other key has to be unique, because ColumnNumber stops at the
    // first match.
    if (!key.isEmpty() && ColumnNumber(key) != 0)
        throw std::runtime_error(("Grid: column key is not unique: " + key).toStdString());
    const int c = ColumnCount();
    ProgrammaticChange guard(m_programmatic);
    m_model->BeginInsertColumn(c);
    GridColumn col;
    col.Key = key;
    col.Caption = caption;
    // m_columns and m_store go in step, one store per column at the same place, and both must have
    // grown before the insert ends. The new store is empty, so rows that exist already read as
    // empty in this column.
    m_columns.push_back(col);
    m_store.push_back(std::make_unique<ColumnStore>());
    m_model->EndInsertColumn();
    ApplyColumn(c + 1);
    return c + 1;
}

void Grid::RemoveAllColumns()
{
    // Ends a running edit while its column still exists, so that the typed text has somewhere to
    // go.
    if (static_cast<GridView*>(m_view)->Editing())
        SetEditMode(false);
    ProgrammaticChange guard(m_programmatic);
    m_model->BeginReset();
    m_columns.clear();
    m_store.clear();
    // Looks and number indexes are kept by cell number, which would otherwise point at whatever
    // columns are added next. The rows themselves stay.
    m_looks.clear();
    m_numIndex.clear();
    m_currentColumn = 0;
    Invalidate(true);
    m_model->EndReset();
    SyncViewCurrent();
}

// Gives 0, which is no valid column number, when no column has the key. Callers that subtract 1
// then get cell -1 and have to test for it.
int Grid::ColumnNumber(const QString& key) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Key == key)
            return int(i) + 1;
    return 0;
}

// The reference points into the column list, so adding or removing columns can end its validity.
const GridColumn& Grid::Column(int number) const
{
    CheckColumn(number);
    return m_columns[size_t(number - 1)];
}

void Grid::SetColumn(int number, const GridColumn& column)
{
    CheckColumn(number);
    GridColumn& c = m_columns[size_t(number - 1)];
    // The check runs before anything is assigned, so a refused key leaves the column unchanged.
    // Keeping its own key or clearing it is allowed.
    if (column.Key != c.Key && !column.Key.isEmpty() && ColumnNumber(column.Key) != 0)
        throw std::runtime_error(("Grid: column key is not unique: " + column.Key).toStdString());
    c = column;
    ApplyColumn(number);
}

void Grid::ApplyColumn(int number)
{
    ProgrammaticChange guard(m_programmatic);
    const GridColumn& c = m_columns[size_t(number - 1)];
    m_view->setColumnHidden(number - 1, c.Hidden);
    // At least one pixel: a width of 0 does not hide a column, only Hidden does.
    if (!c.Hidden)
        m_view->horizontalHeader()->resizeSection(number - 1, std::max(1, TwipsToPixelsX(c.Width)));
    m_model->HeadersChanged();
    m_view->viewport()->update();
}

void Grid::ApplyColumns()
{
    for (int i = 1; i <= ColumnCount(); ++i)
        ApplyColumn(i);
}

int Grid::ColumnPosition(int number) const
{
    CheckColumn(number);
    return m_view->horizontalHeader()->visualIndex(number - 1);
}

void Grid::SetColumnPosition(int number, int position)
{
    CheckColumn(number);
    ProgrammaticChange guard(m_programmatic);
    QHeaderView* h = m_view->horizontalHeader();
    // Only the header's visual order changes; column numbers, cells and stored values keep their
    // places. The clamp has a valid range because CheckColumn has shown that there is at least one
    // column.
    h->moveSection(h->visualIndex(number - 1), std::clamp(position, 0, ColumnCount() - 1));
}

double Grid::ColumnWidth(int number) const
{
    CheckColumn(number);
    const GridColumn& c = m_columns[size_t(number - 1)];
    // A hidden section has size 0 in Qt, so the kept width is returned. For a shown column the
    // real size counts, including what stretching has added to the last one.
    if (c.Hidden)
        return c.Width;
    return PixelsToTwipsX(m_view->horizontalHeader()->sectionSize(number - 1));
}

// ---------------------------------------------------------------------------------------
// Look

GridStyle& Grid::NamedStyle(const QString& name)
{
    // Asking for a name that is not there adds an empty style. Painting relies on this: unset
    // colours and fonts in it simply let the fallbacks through.
    return m_styles[name];
}

void Grid::StylesChanged()
{
    ApplyLook();
}

// Pushes all settings of the look to the header and view at once, so a setter just stores its
// value and calls this. The guard keeps the size changes of stretching from being taken for the
// user's.
void Grid::ApplyLook()
{
    ProgrammaticChange guard(m_programmatic);
    QHeaderView* h = m_view->horizontalHeader();
    h->setVisible(m_headerRows > 0);
    h->setStretchLastSection(m_fitLast);
    const GridStyle& heading = NamedStyle(QStringLiteral("Heading"));
    QPalette hp = h->palette();
    hp.setColor(QPalette::Button, ToQColor(m_headerBack));
    hp.setColor(QPalette::Window, ToQColor(m_headerBack));
    hp.setColor(QPalette::ButtonText, ToQColor(m_headerFore));
    h->setPalette(hp);
    const QString sheet =
        QStringLiteral("QHeaderView::section { background-color: %1; color: %2; border: 0px; "
                       "border-right: 1px solid %3; border-bottom: 1px solid %3; padding: 0px 2px; }")
            .arg(ToQColor(m_headerBack).name(), ToQColor(m_headerFore).name(),
                 ToQColor(m_gridColor).darker(110).name());
    // Qt polishes the header again at every sheet it is given, the same one too.
    if (h->styleSheet() != sheet)
        h->setStyleSheet(sheet);
    if (heading.HasFont)
        h->setFont(heading.Font);
    // With 0 the header keeps the height that Qt gives it.
    if (m_headerHeight > 0)
        h->setFixedHeight(std::max(1, TwipsToPixelsY(m_headerHeight)));
    h->setDefaultAlignment(AlignmentOf(heading.TextAlignment, false));
    QPalette vp = m_view->palette();
    vp.setColor(QPalette::Base, ToQColor(m_gridBack));
    m_view->setPalette(vp);
    // A filled viewport would hide the background picture, so filling is on only without one.
    m_view->viewport()->setAutoFillBackground(m_backPicture.isNull());
    m_view->setSelectionMode(m_selectionMode == sgSelectMultiRows ? QAbstractItemView::ExtendedSelection
                                                                  : QAbstractItemView::SingleSelection);
    m_model->HeadersChanged();
    m_view->viewport()->update();
}

void Grid::SetHeaderRows(int n)
{
    // There is one heading row or none. Where it is shown it takes position 0, and the first row
    // below it has position 1.
    m_headerRows = std::clamp(n, 0, 1);
    ApplyLook();
    ViewScrolled();
}

void Grid::SetHeaderHeight(double twips)
{
    m_headerHeight = twips;
    ApplyLook();
}

void Grid::SetDefaultRowHeight(double twips)
{
    // 15 twips are one pixel at 96 dots per inch. The default height thus stays above 0, the value
    // that hides a single row.
    m_rowHeight = std::max(15.0, twips);
    m_view->verticalHeader()->setDefaultSectionSize(TwipsToPixelsY(m_rowHeight));
    ViewScrolled();
}

void Grid::SetFitLastColumn(bool v)
{
    m_fitLast = v;
    ApplyLook();
}

void Grid::SetGridLines(int kind)
{
    m_gridLines = std::clamp(kind, 0, 2);
    m_view->viewport()->update();
}

void Grid::SetGridLineColor(Color c)
{
    m_gridColor = c;
    ApplyLook();
}

void Grid::SetHeaderBackColor(Color c)
{
    m_headerBack = c;
    ApplyLook();
}

void Grid::SetHeaderForeColor(Color c)
{
    m_headerFore = c;
    ApplyLook();
}

void Grid::SetGridBackColor(Color c)
{
    m_gridBack = c;
    ApplyLook();
}

void Grid::SetBackgroundPicture(const QImage& picture)
{
    m_backPicture = picture;
    ApplyLook();
}

void Grid::SetTransparentRows(bool v)
{
    m_transparentRows = v;
    m_view->viewport()->update();
}

void Grid::SetEditAllowed(bool v)
{
    // Needs no repaint: CellEditable reads the flag whenever an edit is about to start.
    m_editAllowed = v;
}

void Grid::SetSelectionMode(int mode)
{
    m_selectionMode = mode;
    ApplyLook();
}

// ---------------------------------------------------------------------------------------
// Rows and layout

int Grid::RowCount() const
{
    EnsureLayout();
    // Without groups m_order stays empty and the record list serves as the order. With groups,
    // header and footer rows count too. Hidden rows count in both cases.
    return m_groupDefs.empty() ? int(m_records.size()) : int(m_order.size());
}

void Grid::EnsureLayout() const
{
    if (m_layoutDirty)
        Regroup();
}

// Rebuilds the order of group rows and records from the record list. The store is left alone; what
// is made here is a cache, which is why a const method may do it.
void Grid::Regroup() const
{
    m_layoutDirty = false;
    m_posDirty = true;
    m_visibleDirty = true;
    m_order.clear();
    m_runs.clear();
    if (m_groupDefs.empty())
        return;
    std::vector<int> cells;
    // A key that no column has gives cell -1. Every record then reads as empty at that level and
    // falls into one group.
    for (const GridGroupDef& g : m_groupDefs)
        cells.push_back(ColumnNumber(g.columnKey) - 1);
    m_order.reserve(m_records.size() + 64);
    // Runs of equal grouping values, level by level, each with its header and footer.
    std::function<void(int, int, int, int)> build = [&](int level, int first, int last, int parent) {
        // Below the last level only the records remain, and they are added in their present order.
        if (level >= int(m_groupDefs.size())) {
            for (int i = first; i <= last; ++i)
                m_order.push_back(m_records[size_t(i)]);
            return;
        }
        const int cell = cells[size_t(level)];
        int i = first;
        // A group is a stretch of neighbours with equal values; nothing is sorted here. The values
        // A, A, B, A make three groups, so the records must come in grouping order to get one
        // group per value.
        while (i <= last) {
            const QVariant* head =
                cell >= 0 ? m_store[size_t(cell)]->Peek(m_records[size_t(i)] - 1) : nullptr;
            const QVariant v = head ? *head : QVariant();
            const QString text = v.toString();
            int j = i;
            while (j + 1 <= last) {
                const QVariant* w =
                    cell >= 0 ? m_store[size_t(cell)]->Peek(m_records[size_t(j + 1)] - 1) : nullptr;
                if (!SameGroupingValue(w, head))
                    break;
                ++j;
            }
            const int k = int(m_runs.size());
            m_runs.emplace_back();
            GroupRun& run = m_runs.back();
            run.level = level;
            run.parent = parent;
            run.value = v;
            run.firstOrder = i;
            run.lastOrder = j;
            // Run k has the header index -(2k + 1) and the footer index -(2k + 2). Run 3 gets -7
            // and -8, and (-index - 1) / 2 leads both back to 3, the formula used wherever a group
            // row is looked up.
            run.headerIndex = -(2 * k + 1);
            run.expanded = !m_collapseAll;
            // The path names the group by its level, its parents' values and its own value,
            // divided by character 7. The open or closed state is kept under its hash, so it
            // outlives a regrouping that gives the run another number.
            QString path = QString::number(level);
            for (int p = parent; p >= 0; p = m_runs[size_t(p)].parent)
                path += QChar(7) + m_runs[size_t(p)].value.toString();
            path += QChar(7) + text;
            auto it = m_runExpanded.find(int(qHash(path)));
            if (it != m_runExpanded.end())
                run.expanded = it->second;
            m_order.push_back(run.headerIndex);
            build(level + 1, i, j, k);
            if (m_groupDefs[size_t(level)].footer) {
                // Goes through m_runs again, because the nested call may have grown the list and
                // moved the run that the reference above pointed to.
                m_runs[size_t(k)].footerIndex = -(2 * k + 2);
                m_order.push_back(m_runs[size_t(k)].footerIndex);
            }
            i = j + 1;
        }
    };
    if (!m_records.empty())
        build(0, 0, int(m_records.size()) - 1, -1);
}

void Grid::RebuildStorePositions() const
{
    // Must come before the flag is cleared: a regrouping in here sets m_posDirty again, and the
    // table would count as stale right after it was built.
    EnsureLayout();
    m_posDirty = false;
    // The reverse of the order: for each store row its place, or -1 for a row that was removed.
    m_posOfStore.assign(size_t(m_storeRows), -1);
    const std::vector<int>& order = m_groupDefs.empty() ? m_records : m_order;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] > 0)
            m_posOfStore[size_t(order[i] - 1)] = int(i);
}

void Grid::RebuildVisible() const
{
    // Comes first for the same reason as in RebuildStorePositions: Regroup marks the visible rows
    // dirty.
    EnsureLayout();
    m_visibleDirty = false;
    bool anyCollapsed = false;
    for (const GroupRun& r : m_runs)
        anyCollapsed |= !r.expanded;
    // The common case needs no list: a model row is then the position less the heading rows.
    // m_allVisible tells the lookups to calculate instead of searching m_visible.
    if (m_hiddenCount == 0 && !anyCollapsed) {
        m_allVisible = true;
        m_visible.clear();
        return;
    }
    m_allVisible = false;
    m_visible.clear();
    const std::vector<int>& order = m_groupDefs.empty() ? m_records : m_order;
    m_visible.reserve(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        const int idx = order[i];
        if (idx < 0) {
            const GroupRun& run = m_runs[size_t((-idx - 1) / 2)];
            if (idx == run.headerIndex && !run.expanded) {
                // The header of a closed group stays on view; the loop below passes over what it
                // holds.
                m_visible.push_back(int(i) + m_headerRows);
                // Skip what the group holds, its footer too.
                while (i + 1 < order.size()) {
                    const int next = order[i + 1];
                    if (next > 0) {
                        ++i;
                        continue;
                    }
                    const GroupRun& nr = m_runs[size_t((-next - 1) / 2)];
                    // A header of the same or an outer level begins the next group. It is left in
                    // place for the outer loop, which decides whether to show it.
                    if (next == nr.headerIndex && nr.level <= run.level)
                        break;
                    // The footer of an outer group still belongs on view, so the skipping stops in
                    // front of it.
                    if (next == nr.footerIndex && nr.level < run.level)
                        break;
                    ++i;
                    // The group's own footer is its last row; it is skipped and the group is
                    // finished.
                    if (next == run.footerIndex)
                        break;
                }
                continue;
            }
        } else if (m_hiddenCount > 0) {
            const RowProps* p = Props(idx);
            // A height of 0 hides a record just as the flag does, and m_hiddenCount counts both.
            // Without any such record the lookup is spared.
            if (p && (p->hidden || p->height == 0))
                continue;
        }
        m_visible.push_back(int(i) + m_headerRows);
    }
}

int Grid::VisibleRowCount() const
{
    if (m_visibleDirty || m_layoutDirty)
        RebuildVisible();
    if (m_allVisible)
        return m_groupDefs.empty() ? int(m_records.size()) : int(m_order.size());
    return int(m_visible.size());
}

int Grid::PositionOfModelRow(int row) const
{
    if (m_visibleDirty || m_layoutDirty)
        RebuildVisible();
    if (row < 0)
        return -1;
    // Here the row is not checked against the end; RowAt answers a position past the last one with
    // empty information.
    if (m_allVisible)
        return row + m_headerRows;
    return row < int(m_visible.size()) ? m_visible[size_t(row)] : -1;
}

int Grid::ModelRowOfPosition(int position) const
{
    if (m_visibleDirty || m_layoutDirty)
        RebuildVisible();
    if (position < m_headerRows)
        return -1;
    if (m_allVisible)
        return position - m_headerRows < RowCount() ? position - m_headerRows : -1;
    // The search needs m_visible in ascending order. It is filled that way, and the hiding calls
    // only take entries out.
    auto it = std::lower_bound(m_visible.begin(), m_visible.end(), position);
    // A position that is missing from the list is hidden or inside a closed group, and gives -1.
    if (it == m_visible.end() || *it != position)
        return -1;
    return int(it - m_visible.begin());
}

void Grid::RemoveAllRows()
{
    // An open editor is committed while its row still exists.
    if (static_cast<GridView*>(m_view)->Editing())
        SetEditMode(false);
    m_model->BeginReset();
    for (auto& s : m_store)
        s->chunks.clear();
    m_storeRows = 0;
    m_looks.clear();
    m_props.clear();
    m_hiddenCount = 0;
    m_records.clear();
    m_deadRecords = 0;
    m_order.clear();
    m_runs.clear();
    m_numIndex.clear();
    m_runExpanded.clear();
    // The current row is dropped without BeforeRowChange or RowChange.
    m_currentIndex = 0;
    Invalidate(true);
    m_model->EndReset();
    // TopVisiblePosition gives -1 or more, so -2 differs from any answer and ViewScrolled is sure
    // to fire Scroll.
    m_lastTop = m_lastBottom = -2;
    ViewScrolled();
}

// Starts afresh with n empty rows of the indexes 1 to n. Earlier rows, looks and row settings are
// gone, even when n is larger than before.
void Grid::SetRowCount(int n)
{
    RemoveAllRows();
    if (n <= 0)
        return;
    m_model->BeginReset();
    m_storeRows = n;
    m_records.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        m_records[size_t(i)] = i + 1;
    Invalidate(true);
    m_model->EndReset();
    ViewScrolled();
}

int Grid::AddRow(const QString& text, const QString& separator)
{
    const int store = m_storeRows;
    // The comma expression brings the mapping up to date before m_allVisible is read. Only without
    // groups and hidden rows is the new row surely the last model row, so it can be announced as a
    // single insert; otherwise the model is reset.
    const bool simple = m_groupDefs.empty() &&
                        (m_visibleDirty || m_layoutDirty ? (RebuildVisible(), m_allVisible) : m_allVisible);
    const int modelRow = simple ? int(m_records.size()) : -1;
    if (simple)
        m_model->BeginInsert(modelRow, modelRow);
    else
        m_model->BeginReset();
    ++m_storeRows;
    const QStringList parts =
        separator.isEmpty() || !text.contains(separator) ? QStringList{text} : text.split(separator);
    // Pieces beyond the last column are dropped, and columns without a piece stay empty: "a;b;c"
    // in two columns loses "c".
    for (int c = 0; c < parts.size() && c < ColumnCount(); ++c) {
        m_store[size_t(c)]->Set(store, parts[c]);
        auto it = m_numIndex.find(c);
        // An index that FindRow has built is extended here and not thrown away, so filling and
        // searching by turns does not rebuild it for each row.
        if (it != m_numIndex.end()) {
            bool ok = false;
            const double d = parts[c].toDouble(&ok);
            if (ok && d == std::floor(d))
                it->second.emplace(qint64(d), store);
        }
    }
    m_records.push_back(store + 1);
    if (simple) {
        // A position table that is up to date stays so with one more entry; a dirty one is rebuilt
        // later anyway.
        if (!m_posDirty)
            m_posOfStore.push_back(int(m_records.size()) - 1);
        m_model->EndInsert();
    } else {
        Invalidate(true);
        m_model->EndReset();
        SyncViewCurrent();
    }
    ViewScrolled();
    // The index of the new row, which stays the same however the rows are sorted later.
    return store + 1;
}

bool Grid::RemoveRow(int index)
{
    if (index <= 0 || !RowExists(index))
        return false;
    // Position and model row are taken before anything changes, since neither can be found once
    // the record is gone.
    const int pos = PositionOfIndex(index);
    const int modelRow = ModelRowOfPosition(pos);
    const bool simple = m_groupDefs.empty();
    // Under groups a position counts the group rows too; the record order holds rows only.
    const auto at = simple ? m_records.begin() + (pos - m_headerRows)
                           : std::find(m_records.begin(), m_records.end(), index);
    if (at == m_records.end())
        return false;
    if (simple && modelRow >= 0)
        m_model->BeginRemove(modelRow);
    else
        m_model->BeginReset();
    // Only the order loses its entry. The store row stays unused and no other index shifts:
    // removing row 2 of 3 leaves the rows 1 and 3.
    m_records.erase(at);
    ++m_deadRecords;
    auto p = m_props.find(index);
    if (p != m_props.end()) {
        // Keeps the count of hidden records exact, as RebuildVisible takes its short way only at
        // 0.
        if (p->second.hidden || p->second.height == 0)
            --m_hiddenCount;
        m_props.erase(p);
    }
    // Empties the cells to let go of long texts and pictures, as the store row is kept.
    for (int c = 0; c < ColumnCount(); ++c)
        m_store[size_t(c)]->Set(index - 1, QVariant());
    m_numIndex.clear();
    if (m_currentIndex == index)
        m_currentIndex = 0;
    Invalidate(true);
    // Has to repeat the condition of the Begin call above, so that each start gets its own kind of
    // end. After a reset the view has lost its current row, which SyncViewCurrent puts back.
    if (simple && modelRow >= 0) {
        m_model->EndRemove();
    } else {
        m_model->EndReset();
        SyncViewCurrent();
    }
    ViewScrolled();
    return true;
}

// Positive indexes are records, negative ones group rows, and 0 is no row. A record within the
// store may still have been removed, which its position of -1 tells.
bool Grid::RowExists(int index) const
{
    if (index > 0) {
        if (index > m_storeRows)
            return false;
        if (m_posDirty || m_layoutDirty)
            RebuildStorePositions();
        return m_posOfStore[size_t(index - 1)] >= 0;
    }
    if (index < 0) {
        EnsureLayout();
        const size_t k = size_t((-index - 1) / 2);
        if (k >= m_runs.size())
            return false;
        // The footer number of a run without a footer is not a row, although the formula leads to
        // that run.
        return index == m_runs[k].headerIndex ||
               (m_runs[k].footerIndex != 0 && index == m_runs[k].footerIndex);
    }
    return false;
}

GridRowInfo Grid::RowAt(int position) const
{
    EnsureLayout();
    GridRowInfo info;
    // A position outside the grid gives the default information; callers test its kind or store
    // row.
    if (position < 0 || position >= PositionCount())
        return info;
    info.position = position;
    if (position < m_headerRows) {
        info.kind = sgHeadingRow;
        return info;
    }
    const std::vector<int>& order = m_groupDefs.empty() ? m_records : m_order;
    const int idx = order[size_t(position - m_headerRows)];
    info.index = idx;
    if (idx > 0) {
        info.kind = sgRecordRow;
        info.storeRow = idx - 1;
        return info;
    }
    const GroupRun& run = m_runs[size_t((-idx - 1) / 2)];
    info.kind = idx == run.headerIndex ? sgGroupHeaderRow : sgGroupFooterRow;
    info.level = run.level;
    return info;
}

int Grid::PositionOfIndex(int index) const
{
    if (!RowExists(index))
        return -1;
    if (index > 0)
        return m_posOfStore[size_t(index - 1)] + m_headerRows;
    // Group rows: their place in the order.
    const std::vector<int>& order = m_order;
    // Group rows have no table of places, so they are searched for one by one, while a record is
    // found directly.
    auto it = std::find(order.begin(), order.end(), index);
    return it == order.end() ? -1 : int(it - order.begin()) + m_headerRows;
}

// ---------------------------------------------------------------------------------------
// Cells

QVariant Grid::StoreValue(int storeRow, int cell) const
{
    // Reading outside the grid gives an empty value, whereas SetStoreValue throws for the same
    // place.
    if (cell < 0 || cell >= ColumnCount() || storeRow < 0 || storeRow >= m_storeRows)
        return {};
    return m_store[size_t(cell)]->Get(storeRow);
}

void Grid::DropIndex(int cell)
{
    if (!m_numIndex.empty())
        m_numIndex.erase(cell);
}

// The one way for a single value into the store that also drops what was derived from it: the
// column's number index, the groups' results and the decoded picture. It neither repaints nor
// regroups; callers use RefreshRow for the painting.
void Grid::SetStoreValue(int storeRow, int cell, const QVariant& v)
{
    if (cell < 0 || cell >= ColumnCount() || storeRow < 0 || storeRow >= m_storeRows)
        throw std::out_of_range("Grid: no such cell");
    m_store[size_t(cell)]->Set(storeRow, v);
    DropIndex(cell);
    if (!m_runs.empty())
        for (GroupRun& r : m_runs)
            r.calcsValid = false;
    if (!m_delegate->pictures.empty())
        m_delegate->pictures.erase(CellKey(storeRow, cell));
}

void Grid::SetStoreNumbers(int cell, const std::vector<int32_t>& values)
{
    if (values.empty())
        return;
    // Checked before the first write, so a wrong call changes nothing. The values go to the store
    // rows from 0 on, and rows beyond the list keep theirs. No CellChange fires.
    if (cell < 0 || cell >= ColumnCount() || int64_t(values.size()) > m_storeRows)
        throw std::out_of_range("Grid: no such cell");
    // A fill writes a column of a whole folder: each value is made in its place, and what
    // a change of the column makes stale is dropped once.
    ColumnStore& store = *m_store[size_t(cell)];
    for (size_t r = 0; r < values.size(); ++r)
        store.Set(int(r), QVariant(int(values[r])));
    DropIndex(cell);
    for (GroupRun& run : m_runs)
        run.calcsValid = false;
    if (!m_delegate->pictures.empty())
        for (size_t r = 0; r < values.size(); ++r)
            m_delegate->pictures.erase(CellKey(int(r), cell));
}

// The row is an index from 1, but cell counts from 0, unlike the column numbers elsewhere. A group
// row has no values and gives an empty one.
QVariant Grid::CellValue(int index, int cell) const
{
    if (index <= 0)
        return {};
    return StoreValue(index - 1, cell);
}

void Grid::SetCellValue(int index, int cell, const QVariant& v)
{
    if (index <= 0 || !RowExists(index))
        throw std::out_of_range("Grid: no such row");
    // Store, repaint, then event: a handler of CellChange that reads the cell finds the new value.
    SetStoreValue(index - 1, cell, v);
    RefreshRow(index);
    int row = index;
    int c = cell;
    Fire("CellChange", CellChange, row, c);
}

QString Grid::ValueText(int column, const QVariant& v) const
{
    if (!v.isValid() || v.isNull())
        return {};
    const GridColumn& c = m_columns[size_t(column - 1)];
    if (c.DataType == sgtPicture)
        return {};
    // Real numbers go through NumberText, so a stored 3.0 shows as "3".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return NumberText(v.toDouble());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (c.CellType == sgCellDropDown) {
        // The stored value is replaced by the text at the same place in the list. A value that is
        // not in the list shows as it is.
        const int i = c.ListValues.indexOf(v.toString());
        if (i >= 0 && i < c.ListTexts.size())
            return c.ListTexts[i];
    }
    return v.toString();
}

QString Grid::ShownText(int column, const QVariant& v) const
{
    const QString text = ValueText(column, v);
    // Masked by the grid itself: no font can be relied on to hide the characters.
    if (m_columns[size_t(column - 1)].PasswordEcho)
        return QString(text.size(), QLatin1Char('*'));
    return text;
}

QString Grid::CellText(int position, int column) const
{
    if (column < 1 || column > ColumnCount())
        return {};
    const GridRowInfo info = RowAt(position);
    // The caption is given for column 1 alone, so the text of a row does not repeat it in every
    // column. Painting takes it from GroupCaption directly.
    if (info.kind == sgGroupHeaderRow || info.kind == sgGroupFooterRow)
        return column == 1 ? GroupCaption(info.index) : QString();
    if (info.kind == sgHeadingRow)
        return info.position >= 0 ? m_columns[size_t(column - 1)].Caption : QString();
    if (info.storeRow < 0)
        return {};
    return ShownText(column, StoreValue(info.storeRow, column - 1));
}

const GridCellLook* Grid::CellLook(int storeRow, int cell) const
{
    // Painting asks this for each cell, so a grid without any looks skips building the key and
    // searching.
    if (m_looks.empty())
        return nullptr;
    auto it = m_looks.find(CellKey(storeRow, cell));
    return it == m_looks.end() ? nullptr : &it->second;
}

GridCellLook& Grid::EditCellLook(int storeRow, int cell)
{
    // Makes an empty look where there is none. The caller sees to the repaint, for example with
    // RefreshRow.
    return m_looks[CellKey(storeRow, cell)];
}

void Grid::ClearCellLook(int storeRow, int cell)
{
    m_looks.erase(CellKey(storeRow, cell));
}

void Grid::RefreshRow(int index)
{
    // Goes from index to position to model row. A row that is not on view gives -1 at some step,
    // and there is nothing to repaint.
    const int r = ModelRowOfPosition(PositionOfIndex(index));
    if (r < 0)
        return;
    if (index > 0 && !m_delegate->pictures.empty())
        for (int c = 0; c < ColumnCount(); ++c)
            m_delegate->pictures.erase(CellKey(index - 1, c));
    m_model->RowChanged(r);
}

bool Grid::CellEditable(int position, int column) const
{
    if (!m_editAllowed || column < 1 || column > ColumnCount())
        return false;
    const GridRowInfo info = RowAt(position);
    if (info.kind != sgRecordRow)
        return false;
    const GridColumn& c = m_columns[size_t(column - 1)];
    // Check boxes and buttons are drawn into the cell and have no editor, so they count as not
    // editable here.
    if (c.ReadOnly || c.DataType == sgtPicture || c.CellType == sgCellCheckBox || c.CellType == sgCellButton)
        return false;
    const GridCellLook* look = CellLook(info.storeRow, column - 1);
    return !(look && look->Locked);
}

void Grid::CommitEdit(int position, int column, const QVariant& value)
{
    const GridRowInfo info = RowAt(position);
    if (info.kind != sgRecordRow)
        return;
    // The row information was copied beforehand, so the events can name the row whatever the
    // handlers do. CellChange gets the cell from 0, AfterEdit the column from 1.
    SetStoreValue(info.storeRow, column - 1, value);
    RefreshRow(info.index);
    int row = info.index;
    int cell = column - 1;
    Fire("CellChange", CellChange, row, cell);
    int col = column;
    Fire("AfterEdit", AfterEdit, row, col);
}

// ---------------------------------------------------------------------------------------
// Row settings

Grid::RowProps* Grid::Props(int index)
{
    auto it = m_props.find(index);
    return it == m_props.end() ? nullptr : &it->second;
}

// Most rows may have no settings at all; null then means the defaults. The returned pointer is for
// immediate use, as removing the row ends it.
const Grid::RowProps* Grid::Props(int index) const
{
    if (m_props.empty())
        return nullptr;
    auto it = m_props.find(index);
    return it == m_props.end() ? nullptr : &it->second;
}

bool Grid::RowHidden(int index) const
{
    const RowProps* p = Props(index);
    return p && p->hidden;
}

void Grid::SetRowHidden(int index, bool v)
{
    if (!RowExists(index))
        throw std::out_of_range("Grid: no such row");
    const RowProps* old = Props(index);
    // A row is gone when it is hidden or has height 0. m_hiddenCount counts each gone record once,
    // so it may change only when this state as a whole changes: hiding a row of height 0 sets just
    // the flag.
    const bool wasGone = old && (old->hidden || old->height == 0);
    const bool nowGone = v || (old && old->height == 0);
    // For a group row the flag is only kept; RebuildVisible looks at the flags of records.
    if (index < 0 || wasGone == nowGone) {
        m_props[index].hidden = v;
        return;
    }
    const int pos = PositionOfIndex(index);
    if (nowGone) {
        const int r = ModelRowOfPosition(pos);
        if (r >= 0) {
            // Keep the view's current row and selection: remove the one row from the view.
            ListVisibleRows();
            m_model->BeginRemove(r);
            m_props[index].hidden = v;
            ++m_hiddenCount;
            m_visible.erase(m_visible.begin() + r);
            m_model->EndRemove();
        } else {
            // The record is inside a closed group, so the view has no row to remove.
            m_props[index].hidden = v;
            ++m_hiddenCount;
            m_visibleDirty = true;
        }
    } else {
        // Showing a row again resets the model, which clears the view's current row;
        // SyncViewCurrent puts it back.
        m_model->BeginReset();
        m_props[index].hidden = v;
        --m_hiddenCount;
        m_visibleDirty = true;
        m_model->EndReset();
        SyncViewCurrent();
    }
    ViewScrolled();
}

void Grid::ListVisibleRows()
{
    if (!m_allVisible)
        return;
    // Asked while m_allVisible still holds, since the count comes from the whole order then.
    // Callers have brought the mapping up to date before.
    const int n = VisibleRowCount();
    m_allVisible = false;
    m_visible.resize(size_t(n));
    for (size_t i = 0; i < m_visible.size(); ++i)
        m_visible[i] = int(i) + m_headerRows;
}

void Grid::SetRowsHidden(const std::vector<int>& indexes)
{
    // All indexes are checked first, so one bad index leaves every row as it was.
    for (int index : indexes)
        if (!RowExists(index))
            throw std::out_of_range("Grid: no such row");
    // The rows that leave the view; the others only keep the flag.
    std::vector<int> leaving;
    for (int index : indexes) {
        const RowProps* old = Props(index);
        if (index < 0 || (old && (old->hidden || old->height == 0)))
            m_props[index].hidden = true;
        else
            leaving.push_back(index);
    }
    std::sort(leaving.begin(), leaving.end());
    // An index given twice would be counted twice in m_hiddenCount below.
    leaving.erase(std::unique(leaving.begin(), leaving.end()), leaving.end());
    // For a single row SetRowHidden removes just that row, which keeps the view's selection.
    if (leaving.size() <= 1) {
        for (int index : leaving)
            SetRowHidden(index, true);
        return;
    }
    // One reset of the view instead of a removal per row: Qt's header makes each removal
    // cost as much as all its rows.
    const int top = TopVisiblePosition();
    // Ranges are kept as positions. Hiding rows changes model rows but not positions, so they
    // still fit after the reset, which clears the selection.
    const std::vector<std::pair<int, int>> selected = SelectedRanges();
    std::vector<int> positions;
    positions.reserve(leaving.size());
    for (int index : leaving)
        positions.push_back(PositionOfIndex(index));
    std::sort(positions.begin(), positions.end());
    if (m_visibleDirty || m_layoutDirty)
        RebuildVisible();
    m_model->BeginReset();
    ListVisibleRows();
    // Takes the leaving rows out in one pass. The binary search is why the positions were sorted;
    // those inside closed groups are simply not found.
    m_visible.erase(
        std::remove_if(m_visible.begin(), m_visible.end(),
                       [&](int p) { return std::binary_search(positions.begin(), positions.end(), p); }),
        m_visible.end());
    for (int index : leaving) {
        m_props[index].hidden = true;
        ++m_hiddenCount;
    }
    m_model->EndReset();
    SyncViewCurrent();
    for (const auto& [first, last] : selected)
        AddSelectedRange(first, last);
    // The top row stays on top, or the first row after it when it went.
    if (top >= 0) {
        auto it = std::lower_bound(m_visible.begin(), m_visible.end(), top);
        // The scroll range has to fit the new rows before the value is set, or the scroll bar
        // would cut it to the old range.
        static_cast<GridView*>(m_view)->Layout();
        m_view->verticalScrollBar()->setValue(it == m_visible.end() ? int(m_visible.size())
                                                                    : int(it - m_visible.begin()));
    }
    ViewScrolled();
}

double Grid::RowHeight(int index) const
{
    const RowProps* p = Props(index);
    // A negative height means that none was set, and the default applies. 0 is a height of its own
    // and hides the row.
    return p && p->height >= 0 ? p->height : m_rowHeight;
}

void Grid::SetRowHeight(int index, double twips)
{
    if (!RowExists(index))
        throw std::out_of_range("Grid: no such row");
    RowProps& p = m_props[index];
    const bool wasGone = p.hidden || p.height == 0;
    p.height = std::max(0.0, twips);
    const bool nowGone = p.hidden || p.height == 0;
    // Only crossing between shown and gone changes the rows of the model; an ordinary change of
    // height needs just the resize below.
    if (wasGone != nowGone) {
        m_model->BeginReset();
        m_hiddenCount += nowGone ? 1 : -1;
        m_visibleDirty = true;
        m_model->EndReset();
        SyncViewCurrent();
    }
    // Looked up after the possible reset, as the row may have just appeared or gone. A gone row
    // gives -1 and is not resized.
    const int r = ModelRowOfPosition(PositionOfIndex(index));
    if (r >= 0)
        m_view->verticalHeader()->resizeSection(r, std::max(1, TwipsToPixelsY(p.height)));
    ViewScrolled();
}

QString Grid::RowKey(int index) const
{
    const RowProps* p = Props(index);
    return p ? p->key : QString();
}

void Grid::SetRowKey(int index, const QString& key)
{
    m_props[index].key = key;
}

Color Grid::RowForeColor(int index) const
{
    const RowProps* p = Props(index);
    return p ? p->fore : draw::CLR_INVALID;
}

void Grid::SetRowForeColor(int index, Color c)
{
    m_props[index].fore = c;
    RefreshRow(index);
}

// ---------------------------------------------------------------------------------------
// Current row and selection

void Grid::SyncViewCurrent()
{
    // The grid's current row is the authority and the view follows it. The guard keeps this from
    // coming back through ViewCurrentChanged as if the user had moved.
    ProgrammaticChange guard(m_programmatic);
    const int r = ModelRowOfPosition(PositionOfIndex(m_currentIndex));
    if (r < 0 || ColumnCount() == 0) {
        m_view->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        return;
    }
    int col = m_currentColumn > 0 ? m_currentColumn - 1 : 0;
    // Moves on from a hidden column to the next shown one; the last column is taken as it is.
    while (col < ColumnCount() - 1 && m_view->isColumnHidden(col))
        ++col;
    // NoUpdate moves the current cell and leaves the selection as it was.
    m_view->selectionModel()->setCurrentIndex(m_model->index(r, col), QItemSelectionModel::NoUpdate);
}

void Grid::ViewCurrentChanged(int position, int column)
{
    const int index = IndexAt(position);
    // The column is noted even when the row stays the same, in which case no event fires.
    m_currentColumn = column;
    if (index == m_currentIndex || index == 0)
        return;
    int old = m_currentIndex;
    int now = index;
    bool cancel = false;
    Fire("BeforeRowChange", BeforeRowChange, old, now, cancel);
    if (cancel) {
        // Back to the row that was current, as if the move never happened.
        const int r = ModelRowOfPosition(PositionOfIndex(m_currentIndex));
        ProgrammaticChange guard(m_programmatic);
        // Qt's view still selects the row that was clicked after this returns. The flag tells the
        // press and key handlers of GridView to move the selection back.
        m_rowChangeTurnedBack = true;
        if (r >= 0)
            m_view->selectionModel()->setCurrentIndex(m_model->index(r, std::max(0, column - 1)),
                                                      QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
        return;
    }
    // Set before RowChange fires, so a handler that asks for the current row gets the new one.
    m_currentIndex = index;
    Fire("RowChange", RowChange);
}

bool Grid::SetCurrentRow(int index)
{
    // 0 stands for no current row and is always allowed.
    if (index != 0 && !RowExists(index))
        throw std::out_of_range("Grid: no such row");
    if (index == m_currentIndex)
        return true;
    int old = m_currentIndex;
    int now = index;
    bool cancel = false;
    Fire("BeforeRowChange", BeforeRowChange, old, now, cancel);
    // False means that a handler refused the move; setting the row that is current already counts
    // as success and fires nothing.
    if (cancel)
        return false;
    m_currentIndex = index;
    // A handler may call this in the middle of a mouse press. The flag then makes the view select
    // this row and not the one that was clicked.
    m_rowChangeTurnedBack = true;
    SyncViewCurrent();
    if (index != 0)
        EnsureVisible(PositionOfIndex(index));
    Fire("RowChange", RowChange);
    return true;
}

void Grid::SetCurrentColumn(int number)
{
    if (number != 0)
        CheckColumn(number);
    // Moves only the cell within the current row, so no row events fire. 0 forgets the column.
    m_currentColumn = number;
    SyncViewCurrent();
}

void Grid::MoveFirst()
{
    // Positions without a model row are hidden and passed over. Group headers on view count as
    // rows to stop at.
    for (int p = m_headerRows; p < PositionCount(); ++p)
        if (ModelRowOfPosition(p) >= 0) {
            SetCurrentRow(IndexAt(p));
            return;
        }
}

void Grid::MoveLast()
{
    for (int p = PositionCount() - 1; p >= m_headerRows; --p)
        if (ModelRowOfPosition(p) >= 0) {
            SetCurrentRow(IndexAt(p));
            return;
        }
}

void Grid::MoveNext()
{
    // Without a current row the search starts just before the first one, so the first shown row is
    // taken.
    const int from = m_currentIndex ? PositionOfIndex(m_currentIndex) : m_headerRows - 1;
    for (int p = from + 1; p < PositionCount(); ++p)
        if (ModelRowOfPosition(p) >= 0) {
            SetCurrentRow(IndexAt(p));
            return;
        }
}

void Grid::MovePrevious()
{
    if (!m_currentIndex)
        return;
    for (int p = PositionOfIndex(m_currentIndex) - 1; p >= m_headerRows; --p)
        if (ModelRowOfPosition(p) >= 0) {
            SetCurrentRow(IndexAt(p));
            return;
        }
}

std::vector<std::pair<int, int>> Grid::SelectedRanges() const
{
    std::vector<std::pair<int, int>> out;
    for (const QItemSelectionRange& r : m_view->selectionModel()->selection()) {
        std::pair<int, int> range{PositionOfModelRow(r.top()), PositionOfModelRow(r.bottom())};
        // Selection ranges can cover the same rows in different columns; a pair of rows that is
        // listed already is left out. Both ends belong to the range.
        if (range.first < 0 || std::find(out.begin(), out.end(), range) != out.end())
            continue;
        out.push_back(range);
    }
    return out;
}

void Grid::ClearSelection()
{
    ProgrammaticChange guard(m_programmatic);
    m_view->selectionModel()->clearSelection();
}

void Grid::AddSelectedRange(int first, int last)
{
    if (ColumnCount() == 0)
        return;
    int a = -1, b = -1;
    // Finds the first and last shown row of the range. Hidden rows in between have no model row,
    // so a to b holds just the shown ones.
    for (int p = std::max(first, m_headerRows); p <= last && p < PositionCount(); ++p) {
        const int r = ModelRowOfPosition(p);
        if (r < 0)
            continue;
        if (a < 0)
            a = r;
        b = r;
    }
    if (a < 0)
        return;
    ProgrammaticChange guard(m_programmatic);
    // Select adds to what is selected already; ClearSelection has to come first for a fresh
    // selection.
    m_view->selectionModel()->select(
        QItemSelection(m_model->index(a, 0), m_model->index(b, ColumnCount() - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

bool Grid::RowSelected(int index) const
{
    const int r = ModelRowOfPosition(PositionOfIndex(index));
    return r >= 0 && m_view->selectionModel()->isRowSelected(r, {});
}

void Grid::SelectRow(int index)
{
    // A refused move leaves the selection as it was.
    if (!SetCurrentRow(index))
        return;
    ClearSelection();
    const int p = PositionOfIndex(index);
    AddSelectedRange(p, p);
}

// ---------------------------------------------------------------------------------------
// What is on view

int Grid::TopVisiblePosition() const
{
    if (VisibleRowCount() == 0)
        return -1;
    int r = m_view->rowAt(0);
    // Qt finds no row at the top edge before rows are laid out or when none reaches it. The scroll
    // bar then stands in, its value being a row, clamped to the rows there are.
    if (r < 0)
        r = std::clamp(m_view->verticalScrollBar()->value(), 0, VisibleRowCount() - 1);
    return PositionOfModelRow(r);
}

int Grid::BottomVisiblePosition() const
{
    const int n = VisibleRowCount();
    if (n == 0)
        return -1;
    int r = m_view->rowAt(std::max(0, m_view->viewport()->height() - 1));
    // The rows end above the lower edge, so the last one is the lowest on view. A row that is
    // partly cut off counts as on view.
    if (r < 0)
        r = n - 1;
    return PositionOfModelRow(r);
}

void Grid::SetTopVisiblePosition(int position)
{
    const int r = ModelRowOfPosition(position);
    // The layout runs first, since a scroll bar with an old range would cut the new value.
    static_cast<GridView*>(m_view)->Layout();
    if (r >= 0)
        m_view->verticalScrollBar()->setValue(r);
}

void Grid::EnsureVisible(int position)
{
    const int r = ModelRowOfPosition(position);
    static_cast<GridView*>(m_view)->Layout();
    if (r < 0)
        return;
    // The view scrolls only to a cell of a shown column.
    for (int c = 0; c < ColumnCount(); ++c)
        if (!m_view->isColumnHidden(c)) {
            m_view->scrollTo(m_model->index(r, c));
            return;
        }
}

void Grid::ViewScrolled()
{
    // A Scroll handler may scroll again and land here; while one is running, further calls do
    // nothing.
    static int depth = 0;
    if (depth > 0)
        return;
    const int top = TopVisiblePosition();
    const int bottom = BottomVisiblePosition();
    // Called after every kind of change to the rows, so it fires only when the top or bottom
    // position really differs. Both are stored before the event, so a handler cannot bring the
    // same change up twice.
    if (top == m_lastTop && bottom == m_lastBottom)
        return;
    m_lastTop = top;
    m_lastBottom = bottom;
    ++depth;
    Fire("Scroll", Scroll);
    --depth;
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    // The focus moving between the grid and its own cell editor stays inside the control:
    // it neither validates nor loses the focus.
    if (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn) {
        QWidget* now = QApplication::focusWidget();
        const bool inside = now && (now == m_view || m_view->isAncestorOf(now));
        const bool fromInside = watched != m_view && watched != m_view->viewport();
        // Returning false lets Qt deliver the event as usual but leaves out Control's handling of
        // it.
        if (inside && (event->type() == QEvent::FocusOut || fromInside))
            return false;
    }
    const bool taken = Control::eventFilter(watched, event);
    // The filter runs before the viewport has dealt with its new size. The queued call looks at
    // the rows once the resize is done.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(
            this, [this] { ViewScrolled(); }, Qt::QueuedConnection);
    return taken;
}

// ---------------------------------------------------------------------------------------
// Searching and sorting

int Grid::FindRow(int column, int compare, const QVariant& value, int startPosition) const
{
    if (column < 1 || column > ColumnCount())
        return 0;
    EnsureLayout();
    const int cell = column - 1;
    const int start = std::max(startPosition, m_headerRows);
    const bool numeric = IsNumber(value);
    const double number = numeric ? value.toDouble() : 0;
    // Below 9e15 a double holds every whole number exactly, so the value can serve as an integer
    // key without meeting its neighbours.
    if (compare == sgCompareEqual && numeric && number == std::floor(number) && std::fabs(number) < 9e15) {
        // Equality on numbers (record IDs): an index of the column, built once.
        auto it = m_numIndex.find(cell);
        if (it == m_numIndex.end()) {
            std::unordered_multimap<qint64, int> index;
            index.reserve(size_t(m_storeRows));
            const ColumnStore& s = *m_store[size_t(cell)];
            // Covers every store row by its number and not its position, so the index stays right
            // when the rows are sorted. Removed rows are sorted out at the lookup by their
            // position of -1.
            for (int r = 0; r < m_storeRows; ++r) {
                const QVariant v = s.Get(r);
                // An empty cell reads as 0, so a search for 0 finds it too.
                const double d = NumberOf(v);
                if (d == std::floor(d))
                    index.emplace(qint64(d), r);
            }
            it = m_numIndex.emplace(cell, std::move(index)).first;
        }
        if (m_posDirty)
            RebuildStorePositions();
        // Equal keys come in no particular order, so all matches are looked at and the lowest
        // position from the start on is taken. Hidden rows are found as well.
        int best = -1;
        auto range = it->second.equal_range(qint64(number));
        for (auto i = range.first; i != range.second; ++i) {
            const int p = m_posOfStore[size_t(i->second)];
            if (p < 0)
                continue;
            const int pos = p + m_headerRows;
            if (pos >= start && (best < 0 || pos < best))
                best = pos;
        }
        return best < 0 ? 0 : IndexAt(best);
    }
    const QString text = value.toString();
    const ColumnStore& s = *m_store[size_t(cell)];
    for (int pos = start; pos < PositionCount(); ++pos) {
        const GridRowInfo info = RowAt(pos);
        if (info.kind != sgRecordRow)
            continue;
        const QVariant v = s.Get(info.storeRow);
        bool hit = false;
        switch (compare) {
        case sgCompareEqual:
            // With a number sought, the cell is read as a number too, so a stored text "5" matches
            // 5. With a text sought, equality respects case, unlike the two cases for parts of a
            // text.
            hit = numeric ? NumberOf(v) == number : v.toString() == text;
            break;
        case sgCompareNotEqual:
            hit = numeric ? NumberOf(v) != number : v.toString() != text;
            break;
        case sgCompareContains:
            hit = v.toString().contains(text, Qt::CaseInsensitive);
            break;
        case sgCompareStartsWith:
            hit = v.toString().startsWith(text, Qt::CaseInsensitive);
            break;
        default:
            break;
        }
        if (hit)
            return info.index;
    }
    return 0;
}

void Grid::SortByColumn(int column, bool descending)
{
    CheckColumn(column);
    // Groups rest on neighbouring records, so a grouped grid is left in its order.
    if (!m_groupDefs.empty())
        return;
    const int cell = column - 1;
    const ColumnStore& s = *m_store[size_t(cell)];
    const bool numbers = m_columns[size_t(cell)].DataType == sgtInteger ||
                         m_columns[size_t(cell)].DataType == sgtLong ||
                         m_columns[size_t(cell)].DataType == sgtDouble;
    m_model->BeginReset();
    // Sorts the order of the indexes and moves no values, so indexes, looks and row settings stay
    // with their records. Being stable, a sort by name and then by city leaves the names in order
    // within each city.
    std::stable_sort(m_records.begin(), m_records.end(), [&](int a, int b) {
        const QVariant va = s.Get(a - 1), vb = s.Get(b - 1);
        int c;
        // In a number column even text is compared by value, so "9" comes before "10"; compared as
        // text, "10" would be first.
        if (numbers || (IsNumber(va) && IsNumber(vb))) {
            const double x = NumberOf(va), y = NumberOf(vb);
            c = x < y ? -1 : (x > y ? 1 : 0);
        } else {
            c = QString::localeAwareCompare(va.toString(), vb.toString());
        }
        // Turning the test around, and not the finished list, keeps equal records in their old
        // order when descending too.
        return descending ? c > 0 : c < 0;
    });
    Invalidate(true);
    m_model->EndReset();
    m_sortColumn = column;
    m_sortDescending = descending;
    {
        ProgrammaticChange guard(m_programmatic);
        m_view->horizontalHeader()->setSortIndicatorShown(true);
        m_view->horizontalHeader()->setSortIndicator(cell,
                                                     descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    SyncViewCurrent();
    ViewScrolled();
}

// ---------------------------------------------------------------------------------------
// Groups

void Grid::AddGroup(const GridGroupDef& group)
{
    m_model->BeginReset();
    // Each call adds a level below the earlier ones, so the first group added is the outermost.
    m_groupDefs.push_back(group);
    Invalidate(true);
    m_model->EndReset();
    SyncViewCurrent();
    ViewScrolled();
}

void Grid::RemoveAllGroups()
{
    m_model->BeginReset();
    m_groupDefs.clear();
    // Forgetting the remembered states lets a later grouping start with all groups open.
    m_runExpanded.clear();
    m_collapseAll = false;
    Invalidate(true);
    m_model->EndReset();
    SyncViewCurrent();
    ViewScrolled();
}

void Grid::CollapseAllGroups(bool collapse)
{
    m_model->BeginReset();
    m_collapseAll = collapse;
    // A remembered single state would win over m_collapseAll at the next regrouping, so these go.
    // The loop below deals with the groups that exist now.
    m_runExpanded.clear();
    EnsureLayout();
    for (GroupRun& r : m_runs)
        r.expanded = !collapse;
    m_visibleDirty = true;
    m_model->EndReset();
    SyncViewCurrent();
    ViewScrolled();
}

// Header and footer lead to the same run. The pointer goes into m_runs and ends with the next
// regrouping.
const Grid::GroupRun* Grid::RunOfIndex(int groupRowIndex) const
{
    EnsureLayout();
    if (groupRowIndex >= 0)
        return nullptr;
    const size_t k = size_t((-groupRowIndex - 1) / 2);
    return k < m_runs.size() ? &m_runs[k] : nullptr;
}

Grid::GroupRun* Grid::RunOfIndex(int groupRowIndex)
{
    return const_cast<GroupRun*>(static_cast<const Grid*>(this)->RunOfIndex(groupRowIndex));
}

bool Grid::GroupExpanded(int groupRowIndex) const
{
    const GroupRun* r = RunOfIndex(groupRowIndex);
    return r && r->expanded;
}

void Grid::SetGroupExpanded(int groupRowIndex, bool expanded)
{
    GroupRun* r = RunOfIndex(groupRowIndex);
    if (!r || r->expanded == expanded)
        return;
    m_model->BeginReset();
    r->expanded = expanded;
    // Has to build the same path as Regroup, piece by piece, or the state would be stored under a
    // hash that is never looked up.
    QString path = QString::number(r->level);
    for (int p = r->parent; p >= 0; p = m_runs[size_t(p)].parent)
        path += QChar(7) + m_runs[size_t(p)].value.toString();
    path += QChar(7) + r->value.toString();
    m_runExpanded[int(qHash(path))] = expanded;
    m_visibleDirty = true;
    m_model->EndReset();
    SyncViewCurrent();
    int idx = groupRowIndex;
    bool e = expanded;
    Fire("GroupToggle", GroupToggle, idx, e);
    ViewScrolled();
}

void Grid::ComputeCalcs(const GroupRun& run) const
{
    const GridGroupDef& def = m_groupDefs[size_t(run.level)];
    // The results are a cache in the run, filled when GroupCalcResult first needs them. An unknown
    // column leaves its place empty.
    run.calcs.assign(def.calcs.size(), QVariant());
    for (size_t k = 0; k < def.calcs.size(); ++k) {
        const int cell = ColumnNumber(def.calcs[k].columnKey) - 1;
        if (cell < 0)
            continue;
        const ColumnStore& s = *m_store[size_t(cell)];
        double sum = 0, mn = 0, mx = 0;
        qint64 count = 0;
        // firstOrder and lastOrder are places in m_records, not in m_order, so group rows never
        // enter the sum. Hidden records do.
        for (int i = run.firstOrder; i <= run.lastOrder; ++i) {
            const QVariant v = s.Get(m_records[size_t(i)] - 1);
            ++count;
            // Empty cells count as 0: for 4, empty and 8 the sum is 12, the count 3, the average 4
            // and the minimum 0.
            const double d = NumberOf(v);
            sum += d;
            if (count == 1 || d < mn)
                mn = d;
            if (count == 1 || d > mx)
                mx = d;
        }
        switch (def.calcs[k].kind) {
        case sgCalcCount:
            run.calcs[k] = count;
            break;
        case sgCalcSum:
            run.calcs[k] = sum;
            break;
        case sgCalcAverage:
            run.calcs[k] = count ? sum / double(count) : 0.0;
            break;
        case sgCalcMin:
            run.calcs[k] = count ? mn : QVariant();
            break;
        case sgCalcMax:
            run.calcs[k] = count ? mx : QVariant();
            break;
        default:
            break;
        }
    }
    run.calcsValid = true;
}

QVariant Grid::GroupCalcResult(int groupRowIndex, int calc) const
{
    const GroupRun* r = RunOfIndex(groupRowIndex);
    if (!r)
        return {};
    if (!r->calcsValid)
        ComputeCalcs(*r);
    // Calculations are numbered from 1, as in a caption part; a number outside the list gives an
    // empty value.
    if (calc < 1 || calc > int(r->calcs.size()))
        return {};
    return r->calcs[size_t(calc - 1)];
}

QString Grid::GroupCaption(int groupRowIndex) const
{
    const GroupRun* r = RunOfIndex(groupRowIndex);
    if (!r)
        return {};
    const GridGroupDef& def = m_groupDefs[size_t(r->level)];
    const bool header = groupRowIndex == r->headerIndex;
    const int column = ColumnNumber(def.columnKey);
    // Goes through the column's own text rules, so a drop-down value or a date reads as it does in
    // the cells. Without the column the raw value is used.
    const QString value = column > 0 ? ValueText(column, r->value) : r->value.toString();
    const QString columnCaption = column > 0 ? m_columns[size_t(column - 1)].Caption : QString();
    const std::vector<GridCaptionPart>& parts = header ? def.header : def.footerCaption;
    // Without parts a header reads like "City: Rome", and a footer stays empty.
    if (parts.empty())
        return header ? columnCaption + QStringLiteral(": ") + value : QString();
    QString out;
    for (const GridCaptionPart& p : parts) {
        switch (p.kind) {
        case GridCaptionPart::Text:
            out += p.text;
            break;
        case GridCaptionPart::ColumnCaption:
            out += columnCaption;
            break;
        case GridCaptionPart::GroupingValue:
            out += value;
            break;
        case GridCaptionPart::Calc: {
            const QVariant v = GroupCalcResult(groupRowIndex, p.calc);
            // Sums are real numbers inside; NumberText shows 12.0 as "12".
            out += v.isValid() ? (IsNumber(v) ? NumberText(v.toDouble()) : v.toString()) : QString();
            break;
        }
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Editing and hit test

bool Grid::EditMode() const
{
    return static_cast<GridView*>(m_view)->Editing();
}

void Grid::SetEditMode(bool on)
{
    auto* view = static_cast<GridView*>(m_view);
    const QModelIndex current = m_view->currentIndex();
    if (on) {
        if (!current.isValid() || EditMode())
            return;
        // Tells BeforeEdit that no key started the edit. The handler may still cancel, so EditMode
        // can be false after this call.
        view->StartCode = 0;
        m_view->edit(current);
        return;
    }
    if (!EditMode())
        return;
    if (QWidget* editor = m_view->indexWidget(current)) {
        // Commits first, since closing the editor alone would throw the typed text away.
        view->commitData(editor);
        view->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

GridHit Grid::HitTest(double x, double y) const
{
    GridHit hit;
    // In the unit of the mouse events, which is the container's.
    const double ux = GetContainer() ? GetContainer()->UnitTwipsX() : 1.0;
    const double uy = GetContainer() ? GetContainer()->UnitTwipsY() : 1.0;
    // Multiplying by the container's unit gives twips, which then become pixels of the view.
    const QPoint px(TwipsToPixelsX(x * ux), TwipsToPixelsY(y * uy));
    QHeaderView* h = m_view->horizontalHeader();
    // Header and viewport each have their own origin, so the point is mapped into both. The header
    // is tested first.
    const QPoint inHeader = h->mapFrom(m_view, px);
    if (h->isVisible() && h->rect().contains(inHeader)) {
        hit.area = sgHitColumnHeader;
        hit.position = 0;
        const int logical = h->logicalIndexAt(inHeader.x());
        if (logical >= 0) {
            hit.column = logical + 1;
            hit.columnKey = m_columns[size_t(logical)].Key;
        }
        return hit;
    }
    const QPoint p = m_view->viewport()->mapFrom(m_view, px);
    if (!m_view->viewport()->rect().contains(p))
        return hit;
    const int col = m_view->columnAt(p.x());
    if (col >= 0) {
        hit.column = col + 1;
        hit.columnKey = m_columns[size_t(col)].Key;
    }
    const int r = m_view->rowAt(p.y());
    // Below the last row the column is already filled in, while position and index keep their
    // defaults.
    if (r < 0) {
        hit.area = sgHitBelowRows;
        return hit;
    }
    const GridRowInfo info = RowAt(PositionOfModelRow(r));
    hit.position = info.position;
    hit.index = info.index;
    hit.area = info.kind == sgGroupHeaderRow   ? sgHitGroupHeader
               : info.kind == sgGroupFooterRow ? sgHitGroupFooter
                                               : sgHitCell;
    return hit;
}

}  // namespace ui

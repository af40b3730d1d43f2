/*
 * Fills a record grid from record IDs and keeps its rows in step with the records. A fill writes
 * the IDs and, when there are groups, the cells that grouping and calculations need; other cells
 * are computed when their row comes into view. Beside its ID a row stores a fill state, which
 * decides whether RefreshGridRow works on it, and a list of the values its cells read, which the
 * update functions search for what to compute again. Groups are built after their cells are
 * written. The position of the row found last is shared between grids.
 */
#include "grids/record_grid_rows.h"

#include "common/number_text_helpers.h"
#include "common/number_text.h"
#include "engine/users/access_levels.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/model/element_lookups.h"
#include "engine/records/record_store.h"
#include "engine/records/stored_record_values.h"
#include "formula/calc_fields.h"
#include "grids/grid_cells.h"
#include "grids/group_rows.h"
#include "grids/table_style_apply.h"
#include "platform/draw/grid_surface.h"
#include "engine/model/form_lookups.h"
#include "common/param_string.h"
#include "data/field_text.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <optional>
#include "platform/vb/module_reset.h"

namespace {

// An empty value converts to 0, which reads as no record or, for the state, as unfilled.
int32_t CellId(const QVariant& v)
{
    return DoubleToLong(v.toDouble());
}

// Tracking of the values a row's cells read, around the computation of its cells.
struct TrackingScope {
    // The tracker is one shared object, so scopes must not nest: the end of the inner one would
    // switch tracking off for the outer. The list has to be taken out before another scope
    // replaces it.
    TrackingScope(int32_t recordID, const QString& list)
    {
        DataDependencyTracker& t = FieldValuesModule().Tracker;
        t.On = true;
        t.RecordID = recordID;
        t.List = list;
    }
    ~TrackingScope() { FieldValuesModule().Tracker.On = false; }
    QString List() const { return FieldValuesModule().Tracker.List; }
};

// Pairs the start and end of the calculation cache, so that the end runs even when the code
// between leaves by an exception.
struct CalcBatch {
    CalcBatch() { CalcCacheBegin(); }
    ~CalcBatch() { CalcCacheEnd(); }
};

// Gathers record IDs from ranges of positions, both ends included. Only the first count entries of
// ids are results: the vector is longer, and the slot after the last result may hold an ID that
// was turned down.
void CollectIds(const ui::GridSurface& grid, const std::vector<std::pair<int, int>>& ranges, int32_t& count,
                std::vector<int32_t>& ids, bool checkAccess, bool guarded)
{
    ids.assign(11, 0);
    count = 0;
    for (const auto& [first, last] : ranges) {
        for (int pos = first; pos <= last; ++pos) {
            // Keeps spare room ahead of the write. With 11 entries the test first holds at count
            // 6, as 10 < 11, and the size becomes 37.
            if (int32_t(ids.size()) - 1 < count + 5)
                ids.resize(size_t(count) + 31, 0);
            if (pos >= grid.PositionCount())
                continue;
            const ui::GridRowInfo row = grid.RowAt(pos);
            if (row.kind != ui::sgRecordRow || row.storeRow < 0) {
                if (guarded || row.position >= 0)
                    continue;
                continue;
            }
            const int32_t id = CellId(grid.StoreValue(row.storeRow, 0));
            ids[size_t(count)] = id;
            if (id > 0 && (!checkAccess || GetRecordAccessLevelByID(id, false, Model().UserIndexNow) >= 1))
                ++count;
        }
    }
}

// The cells of one column of a grouped fill, made from the stored values of the fields the
// fill reads (fields; the column's own is fields[at]). Where the column's text comes from its
// value alone, each distinct value of a form is made into its cell once and shared.
class StoredValueCells {
public:
    // Keeps pointers to the grid and the field list, so both must outlive this object and the list
    // must not change once it is handed over.
    StoredValueCells(const ui::GridSurface& grid, int column, const std::vector<int32_t>& fields, size_t at)
        : m_grid(&grid), m_column(column), m_field(fields[at]), m_fields(&fields), m_at(at)
    {}
    int Column() const { return m_column; }
    // The cell of a record that came as its stored values.
    const QVariant& Of(const StoredRecordValues& stored)
    {
        // The reference given back is good only until the next call: Make writes into m_made
        // again, and a new entry can move the cells held in the hash.
        OfForm& form = FormCells(stored.FormID);
        if (!form.ByValue)
            return Make(stored);
        // Records with the same key share form, folder and value.
        const uint32_t key = m_at < stored.Keys.size() ? stored.Keys[m_at] : 0;
        // Key 0 means that no key came with the value; its bytes are then looked up instead.
        if (key != 0) {
            // At least doubles the table, so rising keys do not resize it each time: key 100 gives
            // 101 entries, then key 101 gives 202.
            if (key >= m_byKey.size())
                m_byKey.resize(std::max<size_t>(key + 1, m_byKey.size() * 2), 0);
            // 0 marks a key not met yet, so a cell's place is stored plus one: the first cell is
            // noted as 1 and read from m_keyed[0].
            uint32_t& cell = m_byKey[key];
            if (cell == 0) {
                m_keyed.push_back(Make(stored));
                cell = uint32_t(m_keyed.size());
            }
            return m_keyed[cell - 1];
        }
        const QByteArrayView value = stored.Values[m_at];
        // A value not there reads as a null text, an empty one as an empty text.
        if (value.data() == nullptr) {
            if (!form.Absent)
                form.Absent = Make(stored);
            return *form.Absent;
        }
        // The lookup borrows the bytes without copying them. The insert below takes its own copy,
        // because the hash outlives the loaded values.
        const auto it = form.Cells.constFind(QByteArray::fromRawData(value.data(), value.size()));
        if (it != form.Cells.constEnd())
            return it.value();
        return *form.Cells.insert(value.toByteArray(), Make(stored));
    }
    // The cell of a record that came whole.
    const QVariant& Of(RecordData& record)
    {
        m_made = GridCellValue(*m_grid, record, m_column);
        return m_made;
    }

private:
    struct OfForm {
        int32_t FormID = 0;
        bool ByValue = false;
        QHash<QByteArray, QVariant> Cells;
        std::optional<QVariant> Absent;
    };
    OfForm& FormCells(int32_t formID)
    {
        if (m_last < m_forms.size() && m_forms[m_last].FormID == formID)
            return m_forms[m_last];
        // When no form matches, m_last ends at the old size, which is the index of the entry added
        // next.
        for (m_last = 0; m_last < m_forms.size(); ++m_last)
            if (m_forms[m_last].FormID == formID)
                return m_forms[m_last];
        m_forms.push_back(OfForm{formID, FieldTextOfValueAlone(formID, m_field), {}, {}});
        return m_forms.back();
    }
    // The cell as the record with the read values alone gives it.
    const QVariant& Make(const StoredRecordValues& stored)
    {
        m_record.ID = stored.ID;
        m_record.FormID = stored.FormID;
        m_record.RootID = stored.RootID;
        // One record object serves call after call, so the fields of the record before are dropped
        // first.
        ResizeListRec(m_record, 0);
        // Only the values the record holds: a missing one stays missing.
        for (size_t k = 0; k < m_fields->size(); ++k) {
            if (stored.Values[k].data() == nullptr)
                continue;
            // Fields go in without gaps: with fields 7, 9 and 12 and no value for 9, fields 7 and
            // 12 take places 0 and 1.
            const auto i = size_t(m_record.FieldCount);
            ResizeListRec(m_record, int32_t(i + 1));
            m_record.FieldIDs[i] = (*m_fields)[k];
            m_record.SetValue(i, QString::fromUtf8(stored.Values[k]));
        }
        m_made = GridCellValue(*m_grid, m_record, m_column);
        return m_made;
    }

    const ui::GridSurface* m_grid;
    int m_column;
    int32_t m_field;
    const std::vector<int32_t>* m_fields;
    size_t m_at;
    std::vector<OfForm> m_forms;
    size_t m_last = 0;
    std::vector<uint32_t> m_byKey;  // key -> cell + 1 in m_keyed
    std::deque<QVariant> m_keyed;
    RecordData m_record;
    QVariant m_made;
};

// The cells that grouping and group results are computed over, for every row, so that
// totals count every record and not only the rows seen so far. When each of these cells
// shows one stored value of its record and no colour rule looks at the record, only those
// values are read; otherwise every record is read whole.
void FillGroupingCells(ui::GridSurface& grid, const std::vector<int32_t>& rowIds, const GroupLevels& levels,
                       const std::vector<int>& calcColumns)
{
    std::vector<int> columns;
    for (int column : levels.Columns)
        if (column > 0)
            columns.push_back(column);
    columns.insert(columns.end(), calcColumns.begin(), calcColumns.end());
    const int32_t count = int32_t(rowIds.size());
    const int32_t form = GridStyleFormId(grid);
    const bool noRules = GridHasNoColourRules(grid) == 1;
    std::vector<int32_t> fields;
    bool partial = true;
    for (int column : columns) {
        const int32_t F = CellId(grid.Column(column).Key);
        const bool coloured = !noRules && GetParLong(grid.GridTag(), QStringLiteral("cr_%1_n").arg(F)) != 0;
        // One column that needs more than its own value is enough to have the records read whole
        // for all the columns.
        if (coloured || !FieldTextReadsOwnValueOnly(form, F)) {
            partial = false;
            break;
        }
        fields.push_back(F);
    }
    if (!partial) {
        RecordData record;
        for (int32_t r = 0; r < count; ++r) {
            neLoadZqRec(rowIds[size_t(r)], record, false, false);
            for (int column : columns)
                FillGridCell(grid, record, r + 1, column);
        }
        return;
    }
    // Two columns can show the same field, so 12, 7, 12 becomes 7, 12, and the binary search below
    // finds field 12 at place 1. This must be done before the cell makers take the address of the
    // list.
    std::sort(fields.begin(), fields.end());
    fields.erase(std::unique(fields.begin(), fields.end()), fields.end());
    std::vector<StoredValueCells> cells;
    for (int column : columns) {
        const int32_t F = CellId(grid.Column(column).Key);
        const auto at = size_t(std::lower_bound(fields.begin(), fields.end(), F) - fields.begin());
        cells.emplace_back(grid, column, fields, at);
    }
    // The fill made the rows in order: row r is store row r. The cells take no colours.
    LoadRecordFieldValues(
        rowIds, count, fields,
        [&](const std::vector<int32_t>& rows, const StoredRecordValues* stored, RecordData* record) {
            // A call brings either stored values or a whole record. The cell goes to each row
            // listed, and the column number drops by one because store columns count from 0.
            for (StoredValueCells& c : cells) {
                const QVariant& value = stored ? c.Of(*stored) : c.Of(*record);
                for (int32_t r : rows)
                    grid.SetStoreValue(r, c.Column() - 1, value);
            }
        });
}

// Whether the row at the position takes room on view.
bool TakesRoom(const ui::GridSurface& grid, int position)
{
    // MarkGridRowUnavailable takes a row out of view by hiding it or by giving it no height, so
    // both are tested.
    const int index = grid.IndexAt(position);
    return index != 0 && !grid.RowHidden(index) && grid.RowHeight(index) > 0;
}

}  // namespace

RecordGridRowsState& RecordGridRows()
{
    static RecordGridRowsState state;
    return state;
}

void ResetRecordGridRows()
{
    RecordGridRows() = RecordGridRowsState{};
}

void FillGridWithGroups(ui::GridSurface& grid, const std::vector<int32_t>& ids, int32_t count,
                        const std::vector<int32_t>& order, bool refreshNow)
{
    const QString style = grid.GridTag();
    // 1. Grouping columns, then no groups; the rows go first, so that the view is not laid
    // out again over the old rows without their groups.
    const GroupLevels levels = PrepareGroupingColumns(grid, style);
    grid.RemoveAllRows();
    grid.RemoveAllGroups();
    // 2.-3. Rows and calculation columns.
    count = std::max<int32_t>(0, count);
    grid.SetRowCount(count);
    const std::vector<int> calcColumns = MakeCalcColumnsNumeric(grid, style, levels);
    // 4. Record IDs; a grouped fill also computes the grouping cells and the cells of the
    // group results.
    const bool byOrder = !order.empty() && order[0] != -1;
    std::vector<int32_t> rowIds(static_cast<size_t>(count));
    for (int32_t r = 0; r < count; ++r) {
        // With order 2, 0, 1 and IDs 40, 50, 60 the rows become 60, 40, 50. An order in use needs
        // at least count entries. A place beyond the IDs gives ID 0, which RefreshGridRow passes
        // over.
        const size_t at = byOrder ? size_t(order[size_t(r)]) : size_t(r);
        rowIds[size_t(r)] = at < ids.size() ? ids[at] : 0;
    }
    // The fill state stays empty, which reads as unfilled: a fill writes one cell a row.
    grid.SetStoreNumbers(0, rowIds);
    if (!levels.Empty())
        FillGroupingCells(grid, rowIds, levels, calcColumns);
    // 5.-7.
    BuildGridGroups(grid, grid.GridTag(), levels);
    // Needs the new row count, and comes before the visible fill, which asks the grid for its
    // positions.
    ApplyHeaderAutoHide(grid);
    if (refreshNow)
        FillVisibleGridRows(grid, false);
}

void FillGridAllGroups(ui::GridSurface& grid, const std::vector<int32_t>& ids, int32_t count, bool refreshNow)
{
    // The single -1 says that no order is given, so the IDs keep their own sequence.
    FillGridWithGroups(grid, ids, count, {-1}, refreshNow);
}

void FillVisibleGridRows(ui::GridSurface& grid, bool repaint)
{
    // The caller's setting is put back at the end instead of drawing being switched on, so a
    // caller that holds drawing back keeps it so.
    const bool redraw = grid.Redraw();
    grid.SetRedraw(false);
    const bool empty = grid.RowCount() == 0;
    // Filling may hide rows and so bring others into view: go on until the view stays.
    for (int pass = 0; pass < 10000; ++pass) {
        const int top = grid.TopVisiblePosition();
        const int bottom = grid.BottomVisiblePosition();
        if (top == -1 && bottom == -1) {
            repaint = false;
            break;
        }
        const int first = int(LimitValue(double(top), 0, kMaxVisiblePosition));
        const int last = int(LimitValue(double(bottom), 0, kMaxVisiblePosition));
        // The rows hidden as they come into view bring as many others into view: those are
        // filled in the same pass, and all the pass hides goes in one change of the grid.
        std::vector<int> hide;
        {
            CalcBatch batch;
            // The rows the view has room for.
            int page = 0;
            for (int p = first; p <= last; ++p)
                page += TakesRoom(grid, p) ? 1 : 0;
            int shown = 0;
            // Goes on below the old bottom until as many rows stay as the view had room for. With
            // 20 in view and 3 of them to be hidden, 17 count, so rows further down are filled
            // until 3 more stay.
            for (int p = first;
                 p <= last || (shown < page && p < grid.PositionCount() && p <= kMaxVisiblePosition); ++p) {
                const size_t hidden = hide.size();
                RefreshGridRow(grid, p, &hide);
                // A row queued for hiding still takes room in the grid here; only the longer queue
                // tells it apart.
                if (hide.size() == hidden && TakesRoom(grid, p))
                    ++shown;
            }
        }
        if (!hide.empty())
            grid.SetRowsHidden(hide);
        // The view has settled when its bottom is still the one this pass started from. Otherwise
        // other rows came up, and another pass fills them.
        if (int(LimitValue(double(grid.BottomVisiblePosition()), 0, kMaxVisiblePosition)) == last)
            break;
    }
    if (!empty && repaint)
        grid.RefreshGrid();
    grid.SetRedraw(redraw);
}

// Works only on unfilled record rows, so a second call for a filled or unavailable row changes
// nothing. InvalidateGridRows makes such rows due again.
void RefreshGridRow(ui::GridSurface& grid, int position, std::vector<int>* hideLater)
{
    const ui::GridRowInfo row = grid.RowAt(position);
    if (row.position < 0 || row.kind != ui::sgRecordRow)
        return;
    const int32_t id = CellId(grid.StoreValue(row.storeRow, 0));
    const int32_t state = CellId(grid.StoreValue(row.storeRow, 1));
    if (id <= 0 || state != kRowUnfilled)
        return;
    bool shown = false;
    RecordData record;
    if (IsRecAvailable(id)) {
        neLoadZqRec(id, record, false, false);
        RecordGridRowsState& s = RecordGridRows();
        bool matches = true;
        // The picker's conditions count only in the grid it names; other grids go on showing
        // records that do not match.
        if (s.PickerActive && grid.GridName() == s.PickerGridName)
            matches = RecordMatchesFilter(record, s.PickerConditions, nullptr);
        shown = matches && !IsRecordHidden(record);
    }
    if (shown)
        FillGridRow(grid, row.index, record);
    else
        MarkGridRowUnavailable(grid, position, hideLater);
}

void FillGridRow(ui::GridSurface& grid, int index, RecordData& record)
{
    QString list;
    {
        TrackingScope tracking(record.ID, QString());
        // Columns 1 to 3 hold the ID, the fill state and the list of values read, so the computed
        // cells start at 4.
        for (int c = 4; c <= grid.ColumnCount(); ++c)
            FillGridCell(grid, record, index, c);
        list = tracking.List();
    }
    grid.SetStoreValue(index - 1, 1, kRowFilled);
    grid.SetStoreValue(index - 1, 2, list);
}

// Takes a row out of view and notes it as unavailable, so that RefreshGridRow does not load its
// record again. When hideLater is given, the caller must pass the collected indexes to
// SetRowsHidden, as FillVisibleGridRows does.
void MarkGridRowUnavailable(ui::GridSurface& grid, int position, std::vector<int>* hideLater)
{
    const ui::GridRowInfo row = grid.RowAt(position);
    if (row.position < 0 || row.index == 0)
        return;
    if (position > 1 && hideLater != nullptr)
        hideLater->push_back(row.index);
    else if (position > 1)
        grid.SetRowHidden(row.index, true);
    else
        grid.SetRowHeight(row.index, 0);
    if (row.storeRow >= 0)
        grid.SetStoreValue(row.storeRow, 1, kRowUnavailable);
}

void MarkRecordRowUnavailable(ui::GridSurface& grid, int32_t recordId)
{
    const int index = FindGridRowByRecordId(grid, recordId);
    if (index == 0)
        return;
    MarkGridRowUnavailable(grid, grid.PositionOfIndex(index));
}

void InvalidateGridRows(ui::GridSurface& grid)
{
    const int column = grid.ColumnNumber(QStringLiteral("-100"));
    if (column > 0) {
        // Everything before the row found last is unfilled already.
        int from = 0;
        while (grid.RowCount() > 0) {
            // Setting a found row to unfilled takes it out of the search, so the next search can
            // start at that row's own position without finding it again.
            const int index = grid.FindRow(column, ui::sgCompareNotEqual, 0, from);
            if (index == 0)
                break;
            grid.SetStoreValue(index - 1, 1, kRowUnfilled);
            from = grid.PositionOfIndex(index);
        }
    }
    FillVisibleGridRows(grid, true);
}

bool UpdateGridRowsOfRecord(ui::GridSurface& grid, RecordData& record, int32_t changedFieldId)
{
    const int index = FindGridRowByRecordId(grid, record.ID);
    if (index == 0)
        return false;
    // -1 names no single field, so the whole row is computed and its list of values read is made
    // anew.
    if (changedFieldId == -1) {
        FillGridRow(grid, index, record);
        grid.RefreshRow(index);
        return true;
    }
    // A title can show in a column of its own as well as in the column of the field it comes from,
    // so a change of that field touches both.
    int32_t titleField = 0;
    const int32_t fi = GetFormIndex(record.FormID);
    if (fi >= 0)
        titleField = Model().Forms[fi].TitleFieldID;
    for (int c = 4; c <= grid.ColumnCount(); ++c) {
        const QString K = grid.Column(c).Key;
        const int32_t k = DoubleToLong(ValD(K));
        if (!(k == changedFieldId || (changedFieldId == titleField && k == kFieldTitle)))
            continue;
        FillGridCell(grid, record, index, c);
        // The columns whose values were computed from this one.
        const QString D = grid.CellValue(index, 2).toString();
        const QString P = QStringLiteral("&") + K + QStringLiteral(":");
        // Entries read as &source:dependent. For source 12 the list &12:15&12:18 gives column 15,
        // then 18, which runs to the end because no & follows. The search goes through the copy D,
        // since the loop writes the row's list again.
        for (int at = D.indexOf(P); at >= 0; at = D.indexOf(P, at + 1)) {
            const int start = at + int(P.size());
            const int end = D.indexOf(QLatin1Char('&'), at + 2);
            const QString C = D.mid(start, end < 0 ? -1 : end - start);
            const int dependent = grid.ColumnNumber(C);
            if (dependent == 0)
                continue;
            QString list;
            {
                // Tracking starts from the row's present list, so that the entries of columns not
                // computed here are kept. FillGridRow starts from an empty one because it computes
                // them all.
                TrackingScope tracking(record.ID, grid.CellValue(index, 2).toString());
                FillGridCell(grid, record, index, dependent);
                list = tracking.List();
            }
            grid.SetStoreValue(index - 1, 2, list);
        }
    }
    grid.RefreshRow(index);
    return true;
}

void UpdateGridRowsOfRecordGroup(ui::GridSurface& grid, int32_t recordId)
{
    const int column = grid.ColumnNumber(QStringLiteral("-200"));
    if (column == 0)
        return;
    // The star and the colon bound the number, so record 5 is not found in *15: or *57:.
    const QString P = QStringLiteral("*") + QString::number(recordId) + QStringLiteral(":");
    int start = 0;
    RecordData record;
    while (start < grid.PositionCount()) {
        const int index = grid.FindRow(column, ui::sgCompareContains, P, start);
        if (index == 0)
            break;
        neLoadZqRec(CellId(grid.CellValue(index, 0)), record, false, false);
        const QString D = grid.CellValue(index, 2).toString();
        for (int c = 4; c <= grid.ColumnCount(); ++c)
            if (D.contains(P + grid.Column(c).Key))
                FillGridCell(grid, record, index, c);
        grid.RefreshRow(index);
        // The row still matches after its cells are computed, so the search must go on one
        // position further or it would find the same row for ever.
        start = grid.PositionOfIndex(index) + 1;
    }
}

void ApplyHeaderAutoHide(ui::GridSurface& grid)
{
    const QString& tag = grid.GridTag();
    if (GetParLong(tag, QStringLiteral("ts_header")) == 1 &&
        GetParLong(tag, QStringLiteral("ts_header_hide")) == 1)
        grid.SetHeaderRows(grid.RowCount() > 0 ? 1 : 0);
}

int32_t GetRecordIdAtPosition(const ui::GridSurface& grid, int position)
{
    if (grid.RowCount() == 0)
        return 0;
    const ui::GridRowInfo row = grid.RowAt(position);
    if (row.position < 0 || row.kind != ui::sgRecordRow)
        return 0;
    return CellId(grid.StoreValue(row.storeRow, 0));
}

int FindGridRowByRecordId(ui::GridSurface& grid, int32_t recordId)
{
    // Rows without a record hold ID 0, so a search for 0 would find one of them.
    if (grid.RowCount() == 0 || recordId <= 0)
        return 0;
    RecordGridRowsState& s = RecordGridRows();
    if (s.PositionCache != -1) {
        const int p = s.PositionCache;
        // The remembered position may come from another grid or be out of date, so it counts only
        // when the row there has the wanted ID. Trying the next row first suits a caller that goes
        // down the grid.
        for (int q : {p + 1, p, p - 1}) {
            if (q >= 0 && GetRecordIdAtPosition(grid, q) == recordId) {
                s.PositionCache = q;
                return grid.IndexAt(q);
            }
        }
    }
    const int column = grid.ColumnNumber(QStringLiteral("-1"));
    const int index = column > 0 ? grid.FindRow(column, ui::sgCompareEqual, recordId, 0) : 0;
    if (index == 0) {
        s.PositionCache = -1;
        return 0;
    }
    s.PositionCache = grid.PositionOfIndex(index);
    return index;
}

void AddGridRowForRecord(ui::GridSurface& grid, int32_t recordId)
{
    // Only the ID is given. The empty state reads as unfilled, so the other cells are computed by
    // a later fill of the visible rows.
    grid.AddRow(QString::number(recordId), QStringLiteral(";"));
    ApplyHeaderAutoHide(grid);
}

bool RemoveGridRowByRecordId(ui::GridSurface& grid, int32_t recordId)
{
    const int index = FindGridRowByRecordId(grid, recordId);
    if (index == 0 || !grid.RemoveRow(index))
        return false;
    ApplyHeaderAutoHide(grid);
    return true;
}

void SelectGridRowByRecordId(ui::GridSurface& grid, int32_t recordId)
{
    const int index = FindGridRowByRecordId(grid, recordId);
    if (index != 0)
        grid.SelectRow(index);
}

bool GridItemExists(const ui::GridSurface& grid, int index)
{
    return grid.RowExists(index);
}

bool GridColumnExists(const ui::GridSurface& grid, const QString& key)
{
    return grid.ColumnNumber(key) != 0;
}

int32_t GetGridCurrentRecordId(const ui::GridSurface& grid)
{
    if (grid.RowCount() == 0 || grid.CurrentRow() <= 0)
        return 0;
    return CellId(grid.CellValue(grid.CurrentRow(), 0));
}

void GetSelectedRecordIds(const ui::GridSurface& grid, int32_t& count, std::vector<int32_t>& ids,
                          bool checkAccess)
{
    CollectIds(grid, grid.SelectedRanges(), count, ids, checkAccess, true);
}

void GetAllGridRecordIds(const ui::GridSurface& grid, int32_t& count, std::vector<int32_t>& ids,
                         bool checkAccess)
{
    // Positions count the header too, so the records start at HeaderRows. Hidden rows are not left
    // out.
    CollectIds(grid, {{grid.HeaderRows(), grid.PositionCount() - 1}}, count, ids, checkAccess, false);
}

// Both ends count, so positions 3 to 5 are 3 rows. Kinds of row are not told apart, so the number
// can be higher than the count from GetSelectedRecordIds.
int32_t CountSelectedGridRows(const ui::GridSurface& grid)
{
    int32_t n = 0;
    for (const auto& [first, last] : grid.SelectedRanges())
        n += last - first + 1;
    return n;
}

ZYM_REGISTER_RESET(kResetSubsystems, ResetRecordGridRows)

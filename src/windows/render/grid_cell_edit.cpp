/*
 * Takes a cell edit in a record grid from the begin notification to the saved record. Beginning an
 * edit loads the row's record into the shared edit state and holds it in the record cache; storing
 * a cell changes that copy; confirming runs the script and checks, then gives the hold back. The
 * copy stays the same while the user moves between cells of one row, and moving to another record
 * first needs a successful confirmation.
 */
#include "windows/render/grid_cell_edit.h"
#include "common/hook_table.h"

#include "engine/model/element_kinds.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "data/record_operations.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "grids/record_grid_rows.h"
#include "platform/ui/grid.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_date.h"
#include "windows/render/element_rules.h"
#include "windows/render/form_host.h"
#include "windows/render/record_confirm.h"
#include "windows/render/record_show.h"
#include "startup/date_time_text.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <QDate>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <cmath>

namespace {

GridEditState& EditState()
{
    static GridEditState state;
    return state;
}

GridCellEditHooks DefaultHooks()
{
    GridCellEditHooks h;
    h.FieldOnChange = [](FormHost*, RecordData& record, int32_t fieldID, bool) {
        FieldOnChange(record, fieldID);
    };
    return h;
}

GridCellEditHooks& Hooks()
{
    static HookTable<GridCellEditHooks> table("GridCellEditHooks", DefaultHooks(),
                                              {ZYM_HOOK(GridCellEditHooks, FieldOnChange)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Hooks)

int32_t KeyNumber(const QString& key)
{
    // Keys are text, so they go through a double and are rounded; the result identifies a record
    // or a field.
    return static_cast<int32_t>(std::lround(ValD(key)));
}

// The element a grid column shows, on the form the grid's table style names.
struct ColumnField {
    int32_t formIndex = -1;
    int16_t elementIndex = -1;
    const ElementDef* element = nullptr;
};
// The element stays null when the form or the field cannot be resolved, and callers test that
// before they use the indexes.
ColumnField FieldOfGrid(const ui::Grid& grid, int32_t fieldID)
{
    ColumnField f;
    f.formIndex = GetFormIndex(GetParLong(grid.Tag(), QStringLiteral("ts_form_id")));
    if (f.formIndex < 0)
        return f;
    const FormDef& form = Model().Forms[f.formIndex];
    f.elementIndex = GetElementIndex(fieldID, form);
    if (f.elementIndex >= 0 && f.elementIndex < static_cast<int16_t>(form.Elements.size()))
        f.element = &form.Elements[static_cast<size_t>(f.elementIndex)];
    return f;
}

// Values are written by store row, which can differ from the grid's row number, so the number goes
// through the row's current position first.
int StoreRowOf(const ui::Grid& grid, int32_t row)
{
    return grid.RowAt(grid.PositionOfIndex(row)).storeRow;
}

}  // namespace

GridEditState& GridEdit()
{
    return EditState();
}

void ResetGridEdit()
{
    EditState() = GridEditState{};
}

GridCellEditHooks& GridCellEditCalls()
{
    return Hooks();
}

void ResetGridCellEditHooks()
{
    Hooks() = DefaultHooks();
}

QVariant GridCellPreload(int16_t kind, int16_t ttype, const QString& stored)
{
    if (kind != kElementText)
        return {};
    switch (ttype) {
    case kTextPassword:
    case kTextTime:
    case kTextNumber:
        return stored;
    case kTextDate: {
        if (stored.isEmpty())
            return {};
        // The date is cut by position, whatever the separators: "2024-03-05" gives 2024, 03 and
        // 05. Text that makes no real date yields an invalid value, and the cell then keeps its
        // own text.
        const QDate d(stored.left(4).toInt(), stored.mid(5, 2).toInt(), stored.right(2).toInt());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    default:
        return {};
    }
}

QString GridCellStoredText(int16_t kind, int16_t ttype, const QString& text)
{
    if (kind == kElementFlag) {
        // Flags are stored as "1" or as empty text: "False", "0" and an empty cell become empty,
        // while "True" becomes "1".
        static const QStringList no = {QStringLiteral("False"), QStringLiteral("0"), QStringLiteral("No"),
                                       QString::fromUtf8("Нет")};
        return text.isEmpty() || no.contains(text) ? QString() : QStringLiteral("1");
    }
    if (kind != kElementText)
        return text;
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (ttype == kTextDate)
        return TypedDateText(text);
    // Times are stored with two digits in each part, so a typed "9:05" becomes "09:05:00"; text
    // that is no date or time is stored as empty.
    if (ttype == kTextTime) {
        if (!vb::IsDate(text))
            return QString();
        const double t = vb::CDate(text);
        return QStringLiteral("%1:%2:%3").arg(two(vb::Hour(t)), two(vb::Minute(t)), two(vb::Second(t)));
    }
    return text;
}

void BeginGridCellEdit(ui::Grid& grid, int32_t row, int32_t column, int16_t startCode, bool& cancel)
{
    if (!grid.RowExists(row))
        return;
    GridEditState& ge = EditState();
    const int32_t id = KeyNumber(grid.CellValue(row, 0).toString());
    // The record held from another row must be confirmed before this one takes its place in the
    // edit state. With none held the confirmation succeeds at once.
    if (id != ge.GridEditRecord.ID && !ConfirmGridEditRecord()) {
        cancel = true;
        return;
    }
    // The current record follows the edited row, with different arguments for each of the three
    // grids; under another grid name it stays as it was.
    if (id != Model().RecordNow.ID) {
        const QString name = grid.Name();
        if (name == QStringLiteral("MainGrid"))
            frSetRecord(id, true, false, false);
        else if (name == QStringLiteral("ReportList"))
            frSetRecord(id, false, false, false);
        else if (name == QStringLiteral("MReportList"))
            frSetRecord(id, true, false, true);
    }
    if (column < 1 || column > grid.ColumnCount())
        return;
    const ui::GridColumn& col = grid.Column(column);
    // A read-only drop-down column is let through here; the element's own edit rule further down
    // still decides.
    if (col.ReadOnly && col.CellType != ui::sgCellDropDown) {
        cancel = true;
        return;
    }
    // Loaded and held once per record: further cells of the same row find the ID equal and skip
    // this, which keeps one cache hold for the one release in ConfirmGridEditRecord.
    if (id != ge.GridEditRecord.ID) {
        neLoadZqRec(id, ge.GridEditRecord, false, false);
        RecordCacheGet(ge.GridEditRecord, SplashHost());
        ge.GridEditGrid = &grid;
    }
    const int32_t field = KeyNumber(col.Key);
    if (field < 1)
        return;
    const ColumnField f = FieldOfGrid(grid, field);
    if (!f.element)
        return;
    // The explanation is shown only for a start code above 0; otherwise the edit is refused
    // silently.
    if (!IsElementEditable(ge.GridEditRecord, static_cast<int16_t>(f.formIndex), f.elementIndex, true)) {
        if (startCode > 0)
            ShowMessage(ReplaceStar(GetText(4540, 0), f.element->Name), 48, QString());
        cancel = true;
        return;
    }
    const QString value = zqGetData(ge.GridEditRecord, field);
    if (f.element->Kind != kElementText)
        return;
    // The editor masks a password itself; the cell's font never hides it.
    const bool password = f.element->ValueType == kTextPassword;
    // The column is touched only when its masking differs from what this element needs.
    if (col.PasswordEcho != password)
        grid.EditColumn(column, [password](ui::GridColumn& c) { c.PasswordEcho = password; });
    const QVariant preload = GridCellPreload(f.element->Kind, f.element->ValueType, value);
    // Columns count from 1 but stored values from 0, so column 3 writes value 2.
    if (preload.isValid())
        grid.SetStoreValue(StoreRowOf(grid, row), column - 1, preload);
}

void StoreGridCellEdit(FormHost* host, ui::Grid& grid, int32_t row, int32_t column)
{
    if (!grid.RowExists(row) || column < 1 || column > grid.ColumnCount())
        return;
    GridEditState& ge = EditState();
    const int32_t field = KeyNumber(grid.Column(column).Key);
    // Without a held record there is nothing to store into, so a late notification is dropped.
    if (field <= 0 || ge.GridEditRecord.ID <= 0)
        return;
    const QString typed = grid.CellValue(row, column - 1).toString();
    const ColumnField f = FieldOfGrid(grid, field);
    const int16_t kind = f.element ? f.element->Kind : -1;
    const int16_t ttype = f.element ? f.element->ValueType : 0;
    const QString old = zqGetData(ge.GridEditRecord, field);
    const QString text = GridCellStoredText(kind, ttype, typed);
    // The comparison uses stored forms, so retyping a time as "9:05" over "09:05:00" counts as no
    // change and only restores the display text.
    if (old != text) {
        // Set before the field's change handling runs, so that code called from there already
        // finds the flag.
        ge.GridRowChangeForced = true;
        SetFieldData(ge.GridEditRecord, field, text, false, true);
        if (Hooks().FieldOnChange)
            Hooks().FieldOnChange(host, ge.GridEditRecord, field, false);
        return;
    }
    // The cell shows the field's display text again instead of the value its editor had.
    QString shown = GetFieldText(ge.GridEditRecord, field, false, false, QString());
    if (kind == kElementText && ttype == kTextPassword)
        shown = QString(shown.size(), QLatin1Char('*'));
    grid.SetStoreValue(StoreRowOf(grid, row), column - 1, shown);
    grid.RefreshRow(row);
}

// The order matters: the confirm script may still change or refuse the record, the checks then
// judge the result, and only a record that passes is released. On failure the ID is left in place,
// so the record stays held and the edit can go on.
bool ConfirmGridEditRecord()
{
    GridEditState& ge = EditState();
    if (ge.GridEditRecord.ID <= 0)
        return true;
    FormHost* main = MainFormHost();
    if (!RunOnConfirm(ge.GridEditRecord, main, QStringLiteral("1")))
        return false;
    if (!CheckRecordBeforeSave(main, ge.GridEditRecord)) {
        // The checks have just set the failing field, so the editor can reopen on it in the same
        // grid.
        if (ge.GridEditGrid)
            StartGridCellEdit(*ge.GridEditGrid, ge.GridEditRecord.ID, RecordConfirm().FailedElementID);
        return false;
    }
    // When the checks removed the record itself, it is not released here; the edit state is still
    // emptied below.
    if (!ge.GridCheckRemovedRecord)
        RecordCacheRelease(ge.GridEditRecord, false, false);
    ge.GridEditRecord.ID = 0;
    ge.GridEditRecord.CacheIndex = -1;
    return true;
}

void StartGridCellEdit(ui::Grid& grid, int32_t recordID, int32_t fieldID)
{
    if (recordID < 1)
        return;
    // Set before the row is selected, because a row change reads it to find the record whose row
    // it must select again.
    EditState().PendingGridRecordId = recordID;
    SelectGridRowByRecordId(grid, recordID);
    SafeSetFocus(grid);
    const int target = grid.ColumnNumber(QString::number(fieldID));
    // A field the grid does not show: the row stays selected and no editor opens.
    if (target == 0)
        return;
    // The editor opens once the event that asked for it is done, as queued keystrokes would.
    QPointer<QTableView> view = grid.View();
    // The plain grid pointer is used only after the view is found alive. The view is also the
    // timer's context, so destroying it cancels the call.
    ui::Grid* g = &grid;
    QTimer::singleShot(0, view, [view, g, target, recordID] {
        // If the selection has moved to another record in the meantime, no editor opens there.
        if (!view || GetGridCurrentRecordId(*g) != recordID)
            return;
        g->SetCurrentColumn(target);
        g->SetEditMode(true);
    });
}

bool EndGridCellEdit()
{
    GridEditState& ge = EditState();
    // Edit mode goes off first, so the confirmation does not start with an editor open; a failed
    // check may open it again.
    if (ge.GridEditGrid)
        ge.GridEditGrid->SetEditMode(false);
    return ConfirmGridEditRecord();
}

ZYM_REGISTER_RESET(kResetWindows, ResetGridEdit)
ZYM_REGISTER_RESET(kResetWindows, ResetGridCellEditHooks)

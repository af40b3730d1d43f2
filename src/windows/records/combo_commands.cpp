/*
 * Runs the numbered commands of the element popup. RunComboCommand turns the text argument into a
 * number and picks a handler by code; the list commands pass one edit check first, while the
 * column commands work on the model's current form, root and record. The column filter is looked
 * up by root ID, and each change to it is followed by frSetRoot on the same root. The record grid
 * and the totals window come from hooks that may be unset, so the handlers test them before use.
 */
#include "windows/records/combo_commands.h"
#include "common/hook_table.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "data/data_hooks.h"
#include "data/field_text.h"
#include "data/record_operations.h"
#include "engine/users/access_levels.h"
#include "engine/model/form_lookups.h"
#include "engine/records/math_value.h"
#include "engine/model/model_types.h"
#include "engine/records/record_store.h"
#include "grids/record_grid_rows.h"
#include "platform/draw/grid_surface.h"
#include "platform/vb/module_reset.h"
#include "platform/vb/vb_number.h"
#include "windows/records/column_filters.h"
#include "windows/records/combo_lists.h"
#include "windows/records/related_lists.h"
#include "windows/render/record_views.h"
#include "startup/event_report.h"
#include "startup/text_table.h"

#include <algorithm>

ComboCommandHooks& ComboCommandCalls()
{
    static HookTable<ComboCommandHooks> table(
        "ComboCommandHooks", ComboCommandHooks{},
        {ZYM_HOOK(ComboCommandHooks, MainGrid), ZYM_HOOK(ComboCommandHooks, ShowTotals)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(ComboCommandCalls)

void ResetComboCommandHooks()
{
    ComboCommandCalls() = ComboCommandHooks();
}

namespace {

// Null when FormIndexNow lies outside 0 to FormCount - 1. The result points into Model().Forms, so
// it is for use at once and not for keeping.
const FormDef* CurrentForm()
{
    const int16_t f = Model().FormIndexNow;
    return f >= 0 && f < Model().DatabaseNow.FormCount ? &Model().Forms[static_cast<size_t>(f)] : nullptr;
}

// The current form's ID; 0 without one.
int32_t CurrentFormID()
{
    const FormDef* form = CurrentForm();
    return form ? form->ID : 0;
}

ui::GridSurface* MainGrid()
{
    return ComboCommandCalls().MainGrid ? ComboCommandCalls().MainGrid() : nullptr;
}

void SortByColumn(int32_t fieldID, bool descending)
{
    ui::GridSurface* grid = MainGrid();
    // A style that names no form (-1, or no setting at all) shows the current form.
    int32_t formID = grid ? GetParLong(grid->GridTag(), QStringLiteral("ts_form_id")) : -1;
    if (formID <= 0)
        formID = CurrentFormID();
    // The sort travels as text: form ID, semicolon, field ID, and a z at the end for descending.
    // Form 12 and field 340 give 12;340 or 12;340z.
    SortRootRecords(QString::number(formID) + QLatin1Char(';') + QString::number(fieldID) +
                        (descending ? QStringLiteral("z") : QString()),
                    true);
}

// Opens the rule editor on the column's condition, or on a new one, and stores the result only
// when the editor reports ok. Count includes the slot at index 0, which holds no condition: a
// fresh set starts with Count 1, its first condition lands at index 1 and Count becomes 2.
void EditColumnFilter(int32_t fieldID)
{
    const int32_t rootID = Model().RootNow.ID;
    RuleSet* found = FolderColumnFilter(rootID);
    RuleSet fresh;
    if (!found) {
        InitRuleSet(fresh, CurrentFormID(), -1);
        fresh.Count = 1;
        EnsureConditionCapacity(fresh, 2);
    }
    RuleSet& filter = found ? *found : fresh;
    const int at = ColumnConditionIndex(filter, fieldID);
    RuleCondition condition;
    if (at > 0) {
        condition = filter.Conditions[static_cast<size_t>(at)];
    } else {
        condition.Operator = 3;
        condition.FieldID = fieldID;
        condition.Value =
            QStringLiteral("1") + GetFieldText(Model().RecordNow, fieldID, false, false, QString());
    }
    if (!DataCalls().EditRule)
        return;
    bool ok = false;
    int16_t editorMode = 0;
    const RuleCondition edited = DataCalls().EditRule(condition, Model().FormIndexNow, editorMode, ok);
    if (!ok)
        return;
    // A fresh set joins the folder's filters only here, so leaving the editor without ok leaves no
    // empty filter behind.
    RuleSet& target = found ? *found : AddFolderColumnFilter(rootID, fresh);
    if (at > 0) {
        target.Conditions[static_cast<size_t>(at)] = edited;
    } else {
        EnsureConditionCapacity(target, target.Count + 2);
        target.Conditions[static_cast<size_t>(target.Count)] = edited;
        ++target.Count;
    }
    frSetRoot(rootID, 0, false);
}

void RemoveWholeFilter()
{
    RemoveFolderColumnFilter(Model().RootNow.ID);
    frSetRoot(Model().RootNow.ID, 0, false);
}

void RemoveColumnCondition(int32_t fieldID)
{
    RuleSet* filter = FolderColumnFilter(Model().RootNow.ID);
    if (!filter)
        return;
    const int at = ColumnConditionIndex(*filter, fieldID);
    if (at < 0)
        return;
    // The last condition fills the gap, so the order is not kept. With Count 4 and the column at
    // 1, condition 3 is copied to 1 and Count becomes 3.
    filter->Conditions[static_cast<size_t>(at)] = filter->Conditions[static_cast<size_t>(filter->Count - 1)];
    --filter->Count;
    // Count 1 means that no condition is left. RemoveWholeFilter sets the root itself, so only the
    // other branch has to.
    if (filter->Count <= 1)
        RemoveWholeFilter();
    else
        frSetRoot(Model().RootNow.ID, 0, false);
}

// Takes the values from the grid's selected records, loading each by its ID. A field missing from
// the current form leaves the name empty and a missing grid leaves the values empty; neither stops
// the command.
void ShowColumnTotals(int32_t fieldID)
{
    const FormDef* form = CurrentForm();
    QString name;
    if (form) {
        const int16_t e = GetElementIndex(fieldID, *form);
        if (e >= 0)
            name = form->Elements[static_cast<size_t>(e)].Name;
    }
    std::vector<double> values;
    if (ui::GridSurface* grid = MainGrid()) {
        int32_t count = 0;
        std::vector<int32_t> ids;
        GetSelectedRecordIds(*grid, count, ids, true);
        for (int32_t i = 0; i < count && static_cast<size_t>(i) < ids.size(); ++i) {
            RecordData record;
            neLoadZqRec(ids[static_cast<size_t>(i)], record, false, true);
            values.push_back(ValD(GetFieldText(record, fieldID, false, false, QString())));
        }
    }
    if (ComboCommandCalls().ShowTotals)
        ComboCommandCalls().ShowTotals(ColumnTotalsText(name, values));
    else
        ReportEvent(QStringLiteral("The totals window is not available yet"), QStringLiteral("error"));
}

// The edit check stands before the switch to cover every operation. RunComboCommand sends 2, 3, 10
// and 100 here, so the default branch is code 100.
void RunListOperation(int16_t code, int16_t controlIndex, FormHost& host, RecordData& record)
{
    if (!CanEditRecord(record, false))
        return;
    int16_t force = 0;
    switch (code) {
    case 2:
        LinkChosenRecords(controlIndex, host, record, force);
        break;
    case 3:
        UnlinkSelectedRecords(controlIndex, host, record, force);
        break;
    case 10:
        DeleteSelectedRelatedRecords(controlIndex, host, record, force);
        break;
    default:
        AddNewRelatedRecord(controlIndex, host, record, force);
        break;
    }
}

}  // namespace

QString ColumnTotalsText(const QString& columnName, const std::vector<double>& values)
{
    double sum = 0;
    double smallest = 0;
    double largest = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        sum += values[i];
        // The first value seeds both bounds; starting from 0 would give 5 and 8 a smallest of 0.
        smallest = i == 0 ? values[i] : std::min(smallest, values[i]);
        largest = i == 0 ? values[i] : std::max(largest, values[i]);
    }
    const double n = static_cast<double>(values.size());
    std::vector<std::pair<int16_t, double>> lines = {{1, n}, {2, sum}};
    if (!values.empty())
        lines.insert(lines.end(), {{3, sum / n}, {4, smallest}, {5, largest}});
    constexpr qsizetype kLabelWidth = 22;
    QString text = GetText(6120, 0) + columnName;
    for (const auto& [k, value] : lines) {
        const QString label = GetText(6120, k);
        // Padding lines the values up in a fixed-width font: a label of 10 characters gets 12
        // extra spaces, one of 22 or more gets none.
        text += QStringLiteral("\r\n\r\n") + label + QStringLiteral(": ") +
                QString(std::max<qsizetype>(0, kLabelWidth - label.size()), QLatin1Char(' ')) +
                vb::CStr(value);
    }
    return text;
}

void RunComboCommand(const QString& elementArg, FormHost& host, RecordData& record, int16_t code)
{
    const int32_t arg = ClampedInt32(ValD(elementArg));
    switch (code) {
    case 0:
        AddComboValue(host, record, static_cast<int16_t>(arg));
        break;
    case 2:
    case 3:
    case 10:
    case 100:
        RunListOperation(code, static_cast<int16_t>(arg), host, record);
        break;
    case 4:
    case 5:
        SortByColumn(arg, code == 5);
        break;
    case 7:
        EditColumnFilter(arg);
        break;
    case 8:
        RemoveColumnCondition(arg);
        break;
    case 9:
        RemoveWholeFilter();
        break;
    case 11:
        ShowColumnTotals(arg);
        break;
    default:
        break;
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetComboCommandHooks)

/*
 * Reacts to changed field values, runs the actions set for element events and checks a record
 * before it is stored. The actions and options are read from the element's parameter string, and
 * actions run with the host's window as parent. The save check notes the failing field in a shared
 * check state and asks the grid hooks whether a grid row is being edited, because that changes
 * which failures count and where the focus goes. The check state and the hooks both return to
 * their defaults when the windows are reset.
 */
#include "render/field_events.h"

#include "actions/action_executor.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_checks.h"
#include "dialogs/safe_focus.h"
#include "engine/database_defaults.h"
#include "engine/form_lookups.h"
#include "engine/record_fields.h"
#include "common/number_text.h"
#include "platform/vb/module_reset.h"
#include "render/element_controls.h"
#include "render/element_fill.h"
#include "render/render_hooks.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "platform/ui/window.h"

#include <cmath>

namespace {

RecordCheckState g_check;

// With no grid code installed no row edit is open: that is the true answer, not a failure.
GridRowEditHooks DefaultGridRowEditHooks()
{
    GridRowEditHooks h;
    h.EditedRecordID = [] { return 0; };
    h.GridShowsField = [](int32_t) { return false; };
    return h;
}

// Must stay above g_grid: variables of one source file are initialised in the order of their
// definition, and g_grid copies this one.
GridRowEditHooks g_gridDefaults = DefaultGridRowEditHooks();
GridRowEditHooks g_grid = g_gridDefaults;

QWidget* HostWidget(FormHost& host)
{
    // A host without a window gives a null parent.
    return host.HostWindow() ? host.HostWindow()->Widget() : nullptr;
}

FormDef* FormOf(const RecordData& record)
{
    const int32_t index = GetFormIndex(record.FormID);
    return index >= 0 ? &Model().Forms[index] : nullptr;
}

}  // namespace

RecordCheckState& RecordCheckModule()
{
    return g_check;
}
void ResetRecordCheckState()
{
    g_check = RecordCheckState{};
}
ZYM_REGISTER_RESET(kResetWindows, ResetRecordCheckState)

GridRowEditHooks& GridRowEditCalls()
{
    return g_grid;
}
void ResetGridRowEditHooks()
{
    g_grid = g_gridDefaults;
}
ZYM_REGISTER_RESET(kResetWindows, ResetGridRowEditHooks)

void FieldOnChange(FormHost& host, RecordData& record, int16_t fieldID, const QString& context)
{
    // A record whose form is unknown is left alone, and the sheet is not drawn again either.
    const int32_t formIndex = GetFormIndex(record.FormID);
    if (formIndex < 0)
        return;
    FormDef& form = Model().Forms[formIndex];
    const ElementDef element = GetElementDef(fieldID, form);
    // Runs before the change action, so the action works with whatever value the uniqueness check
    // leaves.
    CheckFieldUnique(record, element);
    const QString action = GetPar(element.Params, QStringLiteral("onchange"));
    if (GetParLong(element.Params, QStringLiteral("onchange_use")) == 1 && IsActionRef(action)) {
        // Works on a copy so that "old_value" does not leak into the caller's context.
        QString variables = context;
        SetPar(variables, QStringLiteral("old_value"),
               GetPar(host.FormOldValsParSS, QString::number(fieldID)));
        RunAction(action, &record, HostWidget(host), variables);
        // Has to follow the action: the value handed over as "old_value" comes from the same host
        // store of old values.
        KeepOldFieldValue(host, record, static_cast<int16_t>(formIndex), fieldID);
    }
    RenderCalls().DrawFormSheetEx(host, record);
}

bool RunElementOnEvent(FormHost& host, RecordData& record, int16_t elementID, int32_t eventNumber,
                       const QString& context)
{
    if (host.FormFormI < 0 || host.FormFormI >= Model().DatabaseNow.FormCount)
        return false;
    const ElementDef element = GetElementDef(elementID, Model().Forms[host.FormFormI]);
    const QString number = QString::number(eventNumber);
    // Both 1 and -1 switch the event on, since the sign is dropped before the comparison.
    if (std::fabs(ValD(GetPar(element.Params, QStringLiteral("onevent_use") + number))) != 1.0)
        return false;
    const QString action = GetPar(element.Params, QStringLiteral("onevent") + number);
    if (IsActionRef(action))
        RunActionStr(action, &record, HostWidget(host), context);
    return true;
}

bool CheckRecordBeforeSave(FormHost& host, RecordData& record)
{
    if (!IsRecordChanged(record))
        return true;
    // Forgets the failure of an earlier check. An unchanged record returns before this point and
    // leaves the earlier result standing.
    g_check.FailedElementID = -1;
    const FormDef* form = FormOf(record);
    if (!form)
        return true;
    const int32_t gridRecord = g_grid.EditedRecordID();
    // Bounded by both the count and the list, so a count larger than the list cannot index past
    // its end.
    for (int i = 0; i < form->ElementCount && i < static_cast<int>(form->Elements.size()); ++i) {
        const ElementDef& e = form->Elements[static_cast<size_t>(i)];
        QString message;
        if (GetParLong(e.Params, QStringLiteral("sys_unique")) > 0 && HasUniqueViolation(record.ID, e.ID)) {
            g_check.FailedElementID = e.ID;
            message = ReplaceStar(GetText(5330, 1), e.Name);
        }
        // Value 2 stops the save; another positive value shows the notice and lets the loop go on.
        // If the field also broke the unique rule, the mandatory message replaces that one.
        const int32_t mandatory = GetParLong(e.Params, QStringLiteral("sys_mandatory"));
        if (mandatory > 0 && zqGetData(record, e.ID).isEmpty()) {
            if (mandatory == 2) {
                g_check.FailedElementID = e.ID;
                message = ReplaceStar(GetText(5330, 0), e.Name);
            } else {
                ShowMessage(GetText(5320, 3) + QLatin1Char(' ') + ReplaceStar(GetText(5330, 0), e.Name),
                            kMsgExclamation);
            }
        }
        // A field the edited grid row does not show does not stop the row.
        if (g_check.FailedElementID > 0 && gridRecord > 0 && gridRecord == record.ID &&
            !g_grid.GridShowsField(g_check.FailedElementID))
            g_check.FailedElementID = -1;
        // Reached with -1 when nothing failed or when the grid exception above cleared the
        // failure; the next field is then checked.
        if (g_check.FailedElementID <= 0)
            continue;
        ShowMessage(GetText(5320, 0) + QLatin1Char(' ') + message, kMsgExclamation);
        // While a grid row is being edited, whichever record it belongs to, the focus is not moved
        // to a form control.
        if (gridRecord > 0)
            return false;
        // The host may show another record or form; only a control that belongs to this record may
        // get the focus.
        if (host.FormFormI == GetFormIndex(form->ID) && host.FormRecordID == record.ID) {
            int16_t kind = 0, control = 0;
            FindElementIndexes(e.ID, *form, kind, control);
            // The control may not exist. The record is still noted below as the one that failed.
            if (ui::Control* c = frGetObj(host, kind, control))
                SafeSetFocus(*c);
            g_check.CheckFailedRecordID = record.ID;
        }
        return false;
    }
    return true;
}

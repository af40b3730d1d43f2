/*
 * Decides whether a changed record may be left and saved. A record edited in a grid is settled
 * first, then the current record: its form's texts are gone over, the form's confirm script may
 * cancel, the unique and mandatory fields are checked, and only then is the cache hold released.
 * Any refusal stops the sequence and leaves the record as the current one. The check leaves the
 * failing field in shared state, from which the grid editor reopens its cell.
 */
#include "windows/render/record_confirm.h"
#include "common/hook_table.h"

#include "engine/model/element_kinds.h"
#include "actions/action_executor.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_checks.h"
#include "windows/dialogs/safe_focus.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "platform/ui/grid.h"
#include "platform/ui/window.h"
#include "platform/vb/module_reset.h"
#include "windows/render/element_controls.h"
#include "windows/render/form_host.h"
#include "windows/render/grid_cell_edit.h"
#include "windows/render/record_access.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <cmath>

namespace {

RecordConfirmState& State()
{
    static RecordConfirmState state;
    return state;
}

RecordConfirmHooks DefaultHooks()
{
    RecordConfirmHooks h;
    // The script runs with the host's window as its parent, or with none when the host or its
    // window is missing. The context goes in by reference, which is how a script's answer gets
    // back to RunOnConfirm.
    h.RunScript = [](const QString& script, RecordData& record, FormHost* host, QString& context) {
        QWidget* window = host && host->HostWindow() ? host->HostWindow()->Widget() : nullptr;
        RunAction(script, &record, window, context);
    };
    return h;
}

RecordConfirmHooks& Hooks()
{
    static HookTable<RecordConfirmHooks> table("RecordConfirmHooks", DefaultHooks(),
                                               {ZYM_HOOK(RecordConfirmHooks, CommitPendingText),
                                                ZYM_HOOK(RecordConfirmHooks, MultiTextSpellCheck),
                                                ZYM_HOOK_SEAM(RecordConfirmHooks, RunScript)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Hooks)

constexpr int32_t kMessageExclamation = 48;

// A field the grid row does not show cannot be put right there, so it does not stop the row.
bool ShownByEditGrid(int32_t fieldID)
{
    const ui::Grid* grid = GridEdit().GridEditGrid;
    // Without a grid no field counts as shown.
    if (!grid)
        return false;
    for (int c = 1; c <= grid->ColumnCount(); ++c)
        if (std::lround(ValD(grid->Column(c).Key)) == fieldID)
            return true;
    return false;
}

}  // namespace

RecordConfirmState& RecordConfirm()
{
    return State();
}

void ResetRecordConfirm()
{
    State() = RecordConfirmState{};
}

RecordConfirmHooks& RecordConfirmCalls()
{
    return Hooks();
}

void ResetRecordConfirmHooks()
{
    Hooks() = DefaultHooks();
}

bool ConfirmCurrentRecord(bool reapplyAccess)
{
    // The grid's record comes first, because its edit must be confirmed before the main record is
    // left; if it fails, the current record is not touched.
    if (GridEdit().GridEditRecord.ID > 0 && !EndGridCellEdit())
        return false;
    return CommitCurrentRecord(reapplyAccess, false);
}

bool CommitCurrentRecord(bool reapplyAccess, bool keep)
{
    RecordData& now = Model().RecordNow;
    // ID -1 stands for no current record, so there is nothing to check or release.
    if (now.ID == -1)
        return true;
    FormHost* main = MainFormHost();
    // A changed record is checked whether or not its form is on view: a list-only view
    // must not save what the form's checks would refuse.
    if (IsRecordChanged(now)) {
        // Goes before the script and the checks, so that both see any text these hooks still put
        // into the record.
        if (main)
            SpellCheckRecordTexts(*main, now);
        if (!RunOnConfirm(now, main, QStringLiteral("1")))
            return false;
        if (!CheckRecordBeforeSave(main, now))
            return false;
    }
    // Reached for unchanged records as well: they skip the checks but still have to be released.
    RecordCacheRelease(now, keep, false);
    // Locks are applied again only while the form is on view, after the release that may have
    // altered the record's edit state.
    if (reapplyAccess && main && !main->RootFormHidden())
        ApplyRecordAccess(now, *main);
    return true;
}

bool RunOnConfirm(RecordData& record, FormHost* host, const QString& isOk)
{
    if (!IsRecordChanged(record))
        return true;
    const int32_t fi = GetFormIndex(record.FormID);
    if (fi < 0)
        return true;
    const QString& pars = Model().Forms[fi].Params;
    if (GetParLong(pars, QStringLiteral("onconfirm_use")) != 1)
        return true;
    QString context;
    SetPar(context, QStringLiteral("is_ok"), isOk);
    // "cancel" starts as "0", so a script that leaves it alone lets the record pass. Any other
    // value left there refuses it.
    SetPar(context, QStringLiteral("cancel"), QStringLiteral("0"));
    if (Hooks().RunScript)
        Hooks().RunScript(GetPar(pars, QStringLiteral("onconfirm")), record, host, context);
    return GetPar(context, QStringLiteral("cancel")) == QStringLiteral("0");
}

// Stops at the first field that blocks, in element order, so the user gets one blocking message at
// a time. Unchanged records and records of an unknown form pass unchecked.
bool CheckRecordBeforeSave(FormHost* host, RecordData& record)
{
    if (!IsRecordChanged(record))
        return true;
    const int32_t fi = GetFormIndex(record.FormID);
    if (fi < 0)
        return true;
    const FormDef& form = Model().Forms[fi];
    RecordConfirmState& s = State();
    GridEditState& grid = GridEdit();
    // Cleared on each real check, so an earlier failure is not taken for this one; the early
    // returns above leave the old value.
    s.FailedElementID = -1;
    QString message;
    // The smaller of the declared count and the actual list size keeps the index within the list.
    const int n = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
    for (int i = 0; i < n; ++i) {
        const ElementDef& e = form.Elements[static_cast<size_t>(i)];
        int16_t kind = -1, control = -1;
        FindElementIndexes(e.ID, form, kind, control);
        // The record's own ID goes along with the field's, for the comparison with other records.
        if (GetParLong(e.Params, QStringLiteral("sys_unique")) > 0 && HasUniqueViolation(record.ID, e.ID)) {
            s.FailedElementID = e.ID;
            message = ReplaceStar(GetText(5330, 1), e.Name);
        }
        const int32_t mandatory = GetParLong(e.Params, QStringLiteral("sys_mandatory"));
        // Level 2 blocks the save when the field is empty; another positive level only shows a
        // message and the loop goes on. If a field fails both tests, the mandatory message
        // replaces the unique one.
        if (mandatory > 0 && zqGetData(record, e.ID).isEmpty()) {
            if (mandatory == 2) {
                s.FailedElementID = e.ID;
                message = ReplaceStar(GetText(5330, 0), e.Name);
            } else {
                ShowMessage(GetText(5320, 3) + QStringLiteral(" ") + ReplaceStar(GetText(5330, 0), e.Name),
                            kMessageExclamation, QString());
            }
        }
        // This applies only to the record being edited in the grid. If field 12 fails but the grid
        // has no column with key 12, the failure is dropped and the loop moves to the next
        // element.
        if (s.FailedElementID > 0 && grid.GridEditRecord.ID == record.ID &&
            !ShownByEditGrid(s.FailedElementID))
            s.FailedElementID = -1;
        if (s.FailedElementID > 0) {
            ShowMessage(GetText(5320, 0) + QStringLiteral(" ") + message, kMessageExclamation, QString());
            // While a grid edit is under way the focus is left alone: ConfirmGridEditRecord opens
            // the failing cell itself.
            if (grid.GridEditRecord.ID > 0)
                return false;
            // The focus moves only if the host shows this very record on this form; otherwise the
            // control would belong to other data.
            if (host && host->FormFormI == fi && host->FormRecordID == record.ID) {
                if (ui::Control* c = frGetObj(*host, kind, control))
                    SafeSetFocus(*c);
                grid.CheckFailedRecordID = record.ID;
            }
            return false;
        }
    }
    return true;
}

void SpellCheckRecordTexts(FormHost& host, RecordData& record)
{
    // The controls hold this record's texts only while the host shows it, so another record is
    // left alone.
    if (host.FormRecordID != record.ID || host.FormFormI < 0)
        return;
    const int16_t fi = host.FormFormI;
    const FormDef& form = Model().Forms[fi];
    const int n = std::min<int>(form.ElementCount, static_cast<int>(form.Elements.size()));
    for (int i = 0; i < n; ++i) {
        int16_t kind = -1, control = -1;
        FindElementIndexes(form.Elements[static_cast<size_t>(i)].ID, form, kind, control);
        // Single-line and multi-line texts each go to their own hook with the control index; other
        // kinds are skipped, as is a hook that is not installed.
        if (kind == kElementText && Hooks().CommitPendingText)
            Hooks().CommitPendingText(host, record, fi, control);
        else if (kind == kElementMultiText && Hooks().MultiTextSpellCheck)
            Hooks().MultiTextSpellCheck(host, record, fi, control);
    }
}

// True means the form has no add script in use and the caller may go on. False means the form has
// one, and it is returned whatever the script did, since its context is not read back.
bool RunOnAdd(int32_t formIndex, const QString& type)
{
    if (formIndex < 0)
        return true;
    const QString& pars = Model().Forms[formIndex].Params;
    if (GetParLong(pars, QStringLiteral("onadd_use")) != 1)
        return true;
    QString context;
    SetPar(context, QStringLiteral("type"), type);
    if (Hooks().RunScript)
        Hooks().RunScript(GetPar(pars, QStringLiteral("onadd")), Model().RecordNow, MainFormHost(), context);
    return false;
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordConfirm)
ZYM_REGISTER_RESET(kResetWindows, ResetRecordConfirmHooks)

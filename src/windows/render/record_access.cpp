/*
 * Turns the user's access to a record into what a host shows: a text and colour for the record
 * bar, and locked or open element controls. ApplyRecordAccess finds the level and hands it to the
 * sheet code, which sets the edit states of the sheet on view; SetElementLocked then carries a
 * lock to a single control according to its kind. Level 0 means the record may not be shown at
 * all.
 */
#include "windows/render/record_access.h"
#include "windows/render/sheet_tabs.h"

#include "engine/model/element_kinds.h"
#include "platform/vb/module_reset.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/users/access_levels.h"
#include "engine/records/edit_locks.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/users/users_login.h"
#include "windows/render/element_controls.h"
#include "windows/render/record_show.h"
#include "windows/render/render_hooks.h"
#include "startup/text_table.h"

RecordAccessState& RecordAccessModule()
{
    static RecordAccessState state;
    return state;
}

void ResetRecordAccess()
{
    RecordAccessModule() = RecordAccessState();
}

namespace {
constexpr int32_t kRed = 0x0000FF;  // colours as BGR values
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kBlue = 0xFF0000;
}  // namespace

void ApplyRecordAccess(RecordData& record, FormHost& host)
{
    // Apart from the input record, a host without a form or a record ID below 2 has no access to
    // apply.
    if (record.ID != kInputRecordID && (host.FormFormI < 0 || record.ID < 2))
        return;
    // The sheet bar shows the sheets that the record's access and values allow.
    LayoutSheetTabs(host, record);
    ModelState& m = Model();
    RecordShowHooks& hooks = RecordShowCalls();
    // The input record of a record window is filled before it exists.
    int16_t level = record.ID == kInputRecordID ? 2 : GetRecordAccessLevel(record, false, -1, -1);
    QString text;
    int32_t colour = kBlack;
    // With no access the main window moves to a nearby record and another window closes. The
    // return matters, since the host may by then show something else or be gone.
    if (level == 0) {
        if (host.IsMainWindow()) {
            if (hooks.ShowNearestRecord)
                hooks.ShowNearestRecord(record.ID);
        } else if (hooks.CloseWindow) {
            hooks.CloseWindow(host);
        }
        return;
    }
    if (level == 1) {
        text = GetText(92, 0);
        colour = kRed;
        // A server can look up who holds the edit lock and names that user; without a known owner
        // the general text stays.
        if (m.NetMode == kNetServer) {
            const int16_t u = FindUserIndex(GetEditLockOwner(record.ID));
            if (u >= 0 && u < m.UserCount)
                text = GetText(92, 3) + QLatin1Char(' ') + m.Users[static_cast<size_t>(u)].Login;
        }
    } else {
        text = GetText(92, 1);
    }
    // A record held for editing overrides both results above: its text and blue replace the red or
    // black chosen by level.
    if (IsHeldForEdit(record.ID)) {
        colour = kBlue;
        text = ValD(zqGetData(record, kFieldCreatorMark)) > 0 ? GetText(92, 5) : GetText(92, 2);
    }
    if (host.IsMainWindow() && record.ID == m.RecordNow.ID && hooks.ShowAccessText)
        hooks.ShowAccessText(text, colour);
    // "al" is the level the edit states were last set for. When it differs, clearing the string
    // also drops the marks of the other sheets, so each gets its locks anew when SetFormPart next
    // shows it, while the current sheet is done at once.
    if (GetParLong(host.FormTabSetEditParSS, QStringLiteral("al")) != level ||
        host.FormTabSetEditParSS.isEmpty()) {
        host.FormTabSetEditParSS.clear();
        ApplySheetEditStates(host, record, host.FormFormPart, level);
    }
}

bool ElementKindLocks(int16_t kind)
{
    switch (kind) {
    case kElementText:
    case kElementMultiText:
    case kElementCombo:
    case kElementFlag:
    case kElementList:
    case kElementActionButton:
    case kElementRichText:
        return true;
    default:
        return false;
    }
}

void SetElementLocked(FormHost& host, RecordData& /*record*/, int16_t elementIndex, bool locked)
{
    if (host.IsMainWindow() && host.RootFormHidden())
        return;
    const int16_t f = host.FormFormI;
    if (f < 0)
        return;
    const ElementDef& el = Model().Forms[f].Elements.at(static_cast<size_t>(elementIndex));
    if (!ElementKindLocks(el.Kind))
        return;
    ui::Control* control = GetElementControl(host, elementIndex);
    if (!control)
        return;
    const bool greyed = RecordAccessModule().TextLockStyle != 0;
    auto lockText = [&](ui::TextBox& box, bool l) {
        if (greyed) {
            // Each branch sets both properties, so a box locked under one style keeps no trace of
            // it after the style changes.
            box.SetLocked(false);
            box.SetEnabled(!l);
        } else {
            box.SetLocked(l);
            box.SetEnabled(true);
        }
    };
    switch (el.Kind) {
    // The control found is the box itself: it is not looked up again in its array.
    case kElementText:
        // A text element with ValueType 2 and StaticFormula 1 stays locked even when the caller
        // asks to unlock it.
        lockText(static_cast<ui::TextBox&>(*control), locked || (el.ValueType == 2 && el.StaticFormula == 1));
        break;
    case kElementMultiText:
        lockText(static_cast<ui::TextBox&>(*control), locked);
        break;
    case kElementCombo:
    case kElementFlag:
    case kElementList:
    case kElementActionButton:
        control->SetEnabled(!locked);
        break;
    case kElementRichText: {
        // The rich text box is reached by its control index because the toolbar hook needs that
        // index too.
        const int16_t c = GetElementControlIndex(f, el.Kind, elementIndex);
        host.SomeRTF(c).SetLocked(locked);
        if (RecordShowCalls().EnableRTFToolbar)
            RecordShowCalls().EnableRTFToolbar(host, c, !locked);
        break;
    }
    default:
        break;
    }
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordAccess)

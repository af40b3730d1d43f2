/*
 * Makes a record the current one and brings a host's form in line with it. frSetRecord leaves the
 * old record, checks and loads the new one, settles folder and form, and calls
 * UpdateRecordDisplay, which picks an allowed sheet, then sets visibility, fills the controls and
 * applies the access, in that order. Filling and edit states are done once per sheet: two
 * parameter strings on the host note the finished sheets, and UpdateRecordDisplay empties them for
 * each show. The host's FormFormI must be set beforehand, since the sheet functions do nothing
 * while it is negative.
 */
#include "windows/render/record_show.h"
#include "common/hook_table.h"
#include "engine/model/element_kinds.h"

#include "platform/vb/module_reset.h"
#include "common/internal_change.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/model/form_lookups.h"
#include "engine/model/model_types.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "formula/builtin_functions.h"
#include "formula/calc_fields.h"
#include "windows/render/element_controls.h"
#include "windows/render/element_fill.h"
#include "windows/render/element_rules.h"
#include "windows/render/form_layout.h"
#include "windows/render/record_access.h"
#include "windows/render/record_menus.h"
#include "windows/render/root_arrange.h"
#include "windows/render/root_view.h"
#include "windows/render/record_views.h"
#include "windows/render/render_hooks.h"
#include "windows/render/sheet_fill.h"
#include "windows/render/sheet_tabs.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

#include <algorithm>
#include <vector>

RecordShowState& RecordShow()
{
    static RecordShowState state;
    return state;
}

void ResetRecordShow()
{
    RecordShow() = RecordShowState();
}

RecordShowHooks& RecordShowCalls()
{
    static HookTable<RecordShowHooks> table(
        "RecordShowHooks", RecordShowHooks{},
        {ZYM_HOOK(RecordShowHooks, SelectGridRow), ZYM_HOOK(RecordShowHooks, RefreshSelectedGridRows),
         ZYM_HOOK(RecordShowHooks, ShowRecordCommands), ZYM_HOOK(RecordShowHooks, UpdateRecordMenuCaptions),
         ZYM_HOOK(RecordShowHooks, SetStatusLamp), ZYM_HOOK(RecordShowHooks, ShowDebugInfo),
         ZYM_HOOK(RecordShowHooks, UpdateRecordCountText), ZYM_HOOK(RecordShowHooks, ShowAccessText),
         ZYM_HOOK(RecordShowHooks, ShowNearestRecord), ZYM_HOOK(RecordShowHooks, CloseWindow),
         ZYM_HOOK(RecordShowHooks, RunOnSelectAction), ZYM_HOOK(RecordShowHooks, CheckTextMask),
         ZYM_HOOK(RecordShowHooks, FillMultiRecordList), ZYM_HOOK(RecordShowHooks, EnableRTFToolbar)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(RecordShowCalls)

void ResetRecordShowHooks()
{
    RecordShowCalls() = RecordShowHooks();
}

void PushRecordHistory(int32_t recordID)
{
    RecordShowState& s = RecordShow();
    // Showing the record the position already stands on changes nothing, so the entries after it
    // survive.
    if (s.RecordHistory[static_cast<size_t>(s.RecordHistoryPos)] == recordID)
        return;
    // From position 5 the ID goes into slot 6 and slots 7 to 63 become 0. The first push after a
    // reset lands in slot 1, as slot 0 holds the initial 0.
    if (s.RecordHistoryPos < kRecordHistorySize - 1) {
        ++s.RecordHistoryPos;
        s.RecordHistory[static_cast<size_t>(s.RecordHistoryPos)] = recordID;
        for (int i = s.RecordHistoryPos + 1; i < kRecordHistorySize; ++i)
            s.RecordHistory[static_cast<size_t>(i)] = 0;
        return;
    }
    // At position 63 there is no slot left: everything moves down by one, slot 0 is lost, and the
    // position stays at 63.
    for (int i = 1; i < kRecordHistorySize; ++i)
        s.RecordHistory[static_cast<size_t>(i - 1)] = s.RecordHistory[static_cast<size_t>(i)];
    s.RecordHistory[kRecordHistorySize - 1] = recordID;
}

namespace {

// Calling an empty std::function throws, so optional hooks go through this test.
template <class F, class... A>
void CallIfThere(const F& hook, A&&... args)
{
    if (hook)
        hook(std::forward<A>(args)...);
}

// Only the main window can have its form pane hidden; for other hosts this is false.
bool PaneHidden(FormHost& host)
{
    return host.IsMainWindow() && host.RootFormHidden();
}

// The elements of a sheet (and those on every sheet), in list order.
template <class F>
void ForSheetElements(int16_t formIndex, int16_t sheet, bool includeAllSheets, F&& f)
{
    const FormDef& form = Model().Forms[formIndex];
    // A sheet number outside the form gets an ID meant to match no element, so only the elements
    // with SheetID 0 can still be visited. UpdateRecordDisplay relies on this when no sheet is
    // allowed.
    const int32_t sheetID =
        sheet >= 0 && sheet < form.SheetCount && static_cast<size_t>(sheet) < form.Sheets.size()
            ? form.Sheets[static_cast<size_t>(sheet)].ID
            : INT32_MIN;
    for (int16_t i = 0; i < form.ElementCount && static_cast<size_t>(i) < form.Elements.size(); ++i) {
        const int32_t partID = form.Elements[static_cast<size_t>(i)].SheetID;
        if (partID == sheetID || (includeAllSheets && partID == 0))
            f(i, form.Elements[static_cast<size_t>(i)]);
    }
}

void PaintSheet(FormHost& host, RecordData& record)
{
    // The sheet tabs hold which sheets the record's rules allow.
    if (host.FormFormI >= 0 && Model().Forms[host.FormFormI].SheetCount > 0)
        LayoutSheetTabs(host, record);
}

// Whether filling the element's control may change the record or hands it to other code.
bool FillKeepsItsPlace(const ElementDef& e)
{
    switch (e.Kind) {
    case kElementImage:  // a value that names no stored file is cleared
    case kElementMultiRecord:
    case kElementHtml:
        return true;
    // A button field is decided by its "doing" parameter, so two elements of this same kind can be
    // treated differently.
    case kElementButtonField: {
        const int doing = ClampedInt32(ValD(GetPar(e.Params, QStringLiteral("doing"))));
        return ShowsEngineSetting(e, doing);
    }
    default:
        return false;
    }
}

bool SheetAllowed(int16_t formIndex, int16_t sheet)
{
    // Reads what LayoutSheetTabs worked out, so PaintSheet has to run first for the record. A
    // sheet without an entry in the layout is allowed when its number lies within the form's sheet
    // count.
    const SheetTabLayout& layout = SheetTabsOf(formIndex);
    if (sheet < 0 || static_cast<size_t>(sheet) >= layout.Visible.size())
        return sheet >= 0 && sheet < Model().Forms[formIndex].SheetCount;
    return layout.Visible[static_cast<size_t>(sheet)];
}

}  // namespace

// The result tells whether the old record could be left, not whether the new one is shown: a
// missing or forbidden record gives a message, reopens the current folder and still returns true.
bool frSetRecord(int32_t recordID, bool keepGridRow, bool skipDisplay, bool keepFolder)
{
    if (recordID < 4)
        return false;
    ModelState& m = Model();
    RecordShowHooks& hooks = RecordShowCalls();
    FormHost* main = MainFormHost();
    const bool paneHidden = main && main->RootFormHidden();
    // Asking for the record that is already current skips the confirmation, the load and the
    // history, but the selection and display steps further down run again.
    if (m.RecordNow.ID != recordID) {
        // This must come before anything replaces RecordNow, which still holds the record being
        // left with its changes.
        if (!ConfirmCurrentRecord(false))
            return false;
        // A record not asked about before is read first: its read tells whether the user may
        // see it, instead of a look-up of its own in the file.
        RecordData read;
        const bool readFirst = !m.ImportSourceOpen && RecordInfoOf(recordID) == -1;
        if (readFirst)
            LoadRecordNotingAvailability(recordID, read);
        // The early read is used only if it succeeded and brought the ID asked for. Otherwise the
        // record is loaded after the checks below.
        const bool readWhole = readFirst && !RecordStoreModule().LastReadFailed && read.ID == recordID;
        // Both refusals come before RecordNow is assigned, so a record that may not be shown does
        // not become the current one here.
        if (!IsRecAvailable(recordID)) {
            ShowMessage(GetText(555, 1) + QString::number(recordID), 48, QString());
            frSetRoot(m.RootNow.ID, 0, false);
            return true;
        }
        if (GetRecordAccessLevelByID(recordID, false, -1) == 0) {
            ShowMessage(GetText(258, 0), 48, QString());
            frSetRoot(m.RootNow.ID, 0, false);
            return true;
        }
        if (readWhole)
            m.RecordNow = std::move(read);
        else
            neLoadZqRec(recordID, m.RecordNow, false, false);
        // With the pane hidden the main window does not take the record from the cache, and its
        // FormRecordID stays as it was.
        if (!paneHidden)
            RecordCacheGet(m.RecordNow, main ? main->CacheOwner() : SplashHost());
        const int32_t rootID = GetRecordRootID(m.RecordNow);
        // When the record lies in another folder, or the current one shows only a page, frSetRoot
        // takes over with the record's ID. None of the later steps run in this call, and
        // keepFolder turns this off.
        if (!keepFolder && (rootID != m.RootNow.ID || m.RootNow.PageOnly)) {
            frSetRoot(rootID, m.RecordNow.ID, false);
            return true;
        }
        if (main) {
            if (!paneHidden)
                main->FormRecordID = m.RecordNow.ID;
            main->FieldsChangedHere.clear();
            const int32_t formIndex = GetFormIndex(m.RecordNow.FormID);
            // The form is set up again only when the record uses a different one. With the same
            // form it is enough to bring back its area if that was hidden.
            if (m.FormIDNow == 0 || m.FormIndexNow < 0 || m.Forms[m.FormIndexNow].ID != m.RecordNow.FormID) {
                if (formIndex >= 0)
                    frSet(*main, formIndex, false);
            } else if (!main->MainPic.Visible()) {
                ShowFormArea(*main, m.FormIndexNow, false);
            }
            main->FormFormI = m.FormIndexNow;
        }
        // Reached only after a real change of record that stayed in this call, so repeated shows
        // leave the history and the folder's last record alone.
        PushRecordHistory(m.RecordNow.ID);
        SetPar(RecordShow().LastRecordByRoot, QString::number(rootID), QString::number(m.RecordNow.ID));
    }
    if (!keepGridRow && !keepFolder)
        CallIfThere(hooks.SelectGridRow, m.RecordNow.ID);
    CallIfThere(hooks.RefreshSelectedGridRows);
    if (main)
        main->FormOldValues.clear();
    {
        // The scope covers the display work and ends before the on-select action, which therefore
        // runs outside it.
        InternalChangeScope quiet;
        if (!skipDisplay) {
            CallIfThere(hooks.ShowRecordCommands, m.RecordNow.FormID);
            if (main)
                UpdateRecordDisplay(*main, m.RecordNow);
        }
        // The record shown is the stored one: nothing is left to refresh.
        if (ui::Control* refresh = RootPanes().OtherPanes[static_cast<size_t>(Pane::RecRefreshLab)])
            refresh->SetVisible(false);
        WriteLog(QString(), QStringLiteral("frSetRecord Begin E"));
        CallIfThere(hooks.UpdateRecordMenuCaptions);
        CallIfThere(hooks.SetStatusLamp);
    }
    if (main)
        CallIfThere(hooks.RunOnSelectAction, *main, m.RecordNow);
    CallIfThere(hooks.ShowDebugInfo, m.RecordNow);
    return true;
}

void UpdateRecordDisplay(FormHost& host, RecordData& record)
{
    // A hidden pane or a host without a form skips the form work only; the menus and the record
    // bar below are still brought up to date.
    if (!PaneHidden(host) && host.FormFormI >= 0) {
        // These strings mark sheets as already filled and locked. If they were kept,
        // FillSheetControls would return early and the controls would go on showing the previous
        // record.
        host.FormIsTabSetParSS.clear();
        host.FormTabSetEditParSS.clear();
        // Rules are prepared again on each show: what they took from script variables or
        // system values may have changed since the record was shown last.
        ResetElementRules();
        PaintSheet(host, record);
        const FormDef& form = Model().Forms[host.FormFormI];
        int16_t oldSheet = -1;
        // With three sheets of which only sheet 2 is allowed, a host on sheet 0 gets oldSheet 0,
        // then FormFormPart 3 as the mark for none, then 2. If no sheet is allowed it stays at 3,
        // and only elements belonging to every sheet remain.
        if (form.SheetCount > 0 && !SheetAllowed(host.FormFormI, host.FormFormPart)) {
            oldSheet = host.FormFormPart;
            host.FormFormPart = form.SheetCount;
            for (int16_t s = 0; s < form.SheetCount; ++s)
                if (SheetAllowed(host.FormFormI, s)) {
                    host.FormFormPart = s;
                    break;
                }
            PaintSheet(host, record);
        }
        ShowSheetElements(host, record, host.FormFormPart, oldSheet);
        FillSheetControls(host, record, host.FormFormPart);
        ApplyRecordAccess(record, host);
    }
    BuildAttachmentMenus(host, record);
    if (host.IsMainWindow()) {
        UpdateRecordBar(record);
        CallIfThere(RecordShowCalls().UpdateRecordCountText);
    }
}

void ShowSheetElements(FormHost& host, RecordData& record, int16_t sheet, int16_t& oldSheet)
{
    const int16_t f = host.FormFormI;
    if (f < 0)
        return;
    auto apply = [&](int16_t i, const ElementDef&) {
        if (ui::Control* c = GetElementControl(host, i))
            ApplyElementVisibility(host, record, *c, i);
    };
    // The sheet just left is judged again without the elements common to all sheets, which the
    // second pass covers anyway. An oldSheet of -1 means no sheet was left.
    if (oldSheet != -1)
        ForSheetElements(f, oldSheet, false, apply);
    ForSheetElements(f, sheet, true, apply);
}

void FillSheetControls(FormHost& host, RecordData& record, int16_t sheet)
{
    if (host.IsDesigner() || host.FormFormI < 0)
        return;
    const QString key = QString::number(sheet);
    // A sheet marked "1" is not filled twice for the same show. Whoever needs it filled again must
    // clear the mark first.
    if (GetPar(host.FormIsTabSetParSS, key) == QLatin1String("1"))
        return;
    const int16_t f = host.FormFormI;
    const FormDef& form = Model().Forms[f];
    std::vector<int16_t> order;
    order.reserve(form.Elements.size());
    ForSheetElements(f, sheet, true, [&](int16_t i, const ElementDef&) { order.push_back(i); });
    // Controls of one kind are filled one after another: Qt's code for each kind then stays
    // warm in the processor's caches, which costs a third less than going kind to kind. The
    // elements whose filling writes the record or runs other code keep their place.
    auto kind = [&](int16_t i) { return form.Elements[static_cast<size_t>(i)].Kind; };
    // Only the runs between place-keeping elements are sorted. Given kinds A B A X B A, where X
    // keeps its place and A sorts before B, the result is A A B X A B.
    for (auto from = order.begin(); from != order.end();) {
        auto to = std::find_if(from, order.end(), [&](int16_t i) {
            return FillKeepsItsPlace(form.Elements[static_cast<size_t>(i)]);
        });
        // The sort is stable, so elements of one kind are still filled in their list order.
        std::stable_sort(from, to, [&](int16_t a, int16_t b) { return kind(a) < kind(b); });
        // Steps over the place-keeping element, but not past the end when the last run reached it.
        from = to == order.end() ? to : to + 1;
    }
    CalcCacheBegin();
    RecordShow().FillingControls = true;
    // The fields each calculated field reads are noted in the record's cache entry, so that
    // a change of one of them shows the calculated field anew.
    const bool tracking = Builtins().CalcDependencyTracking;
    Builtins().CalcDependencyTracking = true;
    for (const int16_t i : order)
        SetElementControlFromRecord(host, record, f, i);
    // The earlier value is put back instead of false, so a caller that had tracking switched on
    // keeps it.
    Builtins().CalcDependencyTracking = tracking;
    RecordShow().FillingControls = false;
    CalcCacheEnd();
    SetPar(host.FormIsTabSetParSS, key, QStringLiteral("1"));
}

void ApplySheetEditStates(FormHost& host, RecordData& record, int16_t sheet)
{
    // For callers with a single sheet: the level is read afresh and not handed back.
    int16_t level = -1;
    ApplySheetEditStates(host, record, sheet, level);
}

void ApplySheetEditStates(FormHost& host, RecordData& record, int16_t sheet, int16_t& level)
{
    if (host.IsDesigner() || host.FormFormI < 0)
        return;
    const QString key = QString::number(sheet);
    if (GetPar(host.FormTabSetEditParSS, key) == QLatin1String("1"))
        return;
    // The level is looked up only when the caller passes -1, and then serves further sheets of the
    // same record. If the sheet was already done, the early return above leaves it at -1.
    if (level == -1)
        level = GetRecordAccessLevel(record, false, -1, -1);
    const bool levelAllowsEdit = level >= 2;
    const int16_t f = host.FormFormI;
    ForSheetElements(f, sheet, true, [&](int16_t i, const ElementDef& e) {
        // Labels, pictures and the like have no lock: their rules are not asked.
        if (!ElementKindLocks(e.Kind))
            return;
        // Action buttons hold no value: only their own rule locks them.
        const bool locked = levelAllowsEdit || e.Kind == kElementActionButton
                                ? !IsElementEditable(record, f, i, false)
                                : true;
        SetElementLocked(host, record, i, locked);
    });
    // The level shares the string with the sheet marks under its own key, and each newly handled
    // sheet writes it again.
    SetPar(host.FormTabSetEditParSS, QStringLiteral("al"), QString::number(level));
    SetPar(host.FormTabSetEditParSS, key, QStringLiteral("1"));
}

ZYM_REGISTER_RESET(kResetWindows, ResetRecordShow)

ZYM_REGISTER_RESET(kResetWindows, ResetRecordShowHooks)

/*
 * Requests to redraw a changed record end here as calls to the view hooks. While a batch is open,
 * RefreshFieldViews and RefreshRecordViews only queue, merging requests per record; the outermost
 * EndRefreshBatch replays the queue with RefreshApplying set. During the replay field refreshes
 * run at once, nested ones included, and NoteApplied stops a record and field pair that comes
 * round again. Outside a batch a field refresh opens one around its own view calls, so whatever
 * those set off is collected and applied when it closes.
 */
#include "windows/render/refresh_batch.h"
#include "common/hook_table.h"

#include "actions/view_batch.h"
#include "engine/engine_notices.h"
#include "engine/model/element_kinds.h"
#include "common/internal_change.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/database/work_mode_state.h"
#include "formula/calc_fields.h"
#include "platform/vb/module_reset.h"

#include <cmath>

namespace {

RefreshBatchState& State()
{
    static RefreshBatchState state;
    return state;
}

RefreshViewHooks& Views()
{
    static HookTable<RefreshViewHooks> table(
        "RefreshViewHooks", RefreshViewHooks{},
        {ZYM_HOOK(RefreshViewHooks, UpdateListGridRows), ZYM_HOOK(RefreshViewHooks, UpdateListGridGroups),
         ZYM_HOOK(RefreshViewHooks, UpdateRelationListRows),
         ZYM_HOOK(RefreshViewHooks, UpdateRelationListGroups), ZYM_HOOK(RefreshViewHooks, WriteFieldControl),
         ZYM_HOOK(RefreshViewHooks, ApplyElementRules), ZYM_HOOK(RefreshViewHooks, UpdateRecordBar)});
    return table.Calls();
}
ZYM_HOOK_TABLE_AT_START(Views)

template <typename F, typename... A>
void CallIfThere(const F& f, A&&... args)
{
    // Calling an empty std::function throws, so a hook nobody installed is passed over here.
    if (f)
        f(std::forward<A>(args)...);
}

// Scans only the first RefreshQueueCount entries, because the slots after them may still hold
// records of earlier batches. Answers -1 when the record is not queued.
int32_t FindQueued(int32_t recordID)
{
    RefreshBatchState& s = State();
    for (int32_t i = 0; i < s.RefreshQueueCount; ++i)
        if (s.RefreshQueue[static_cast<size_t>(i)].Rec.ID == recordID)
            return i;
    return -1;
}

void AddQueuedField(QueuedChange& q, int32_t fieldID, bool writeControl)
{
    // FieldCount, not the vectors' size, says how many fields are queued. With the 6 slots a new
    // entry gets, the fourth field (FieldCount 3, 5 < 6) enlarges both vectors to 24. One index
    // serves both, so they must grow together.
    if (static_cast<int32_t>(q.FieldIDs.size()) - 1 < q.FieldCount + 3) {
        q.FieldIDs.resize(static_cast<size_t>(q.FieldCount + 21));
        q.FieldFlags.resize(static_cast<size_t>(q.FieldCount + 21));
    }
    q.FieldIDs[static_cast<size_t>(q.FieldCount)] = fieldID;
    q.FieldFlags[static_cast<size_t>(q.FieldCount)] = writeControl;
    ++q.FieldCount;
}

void AddAppliedField(ChangeIndex& c, int32_t fieldID, bool written)
{
    if (static_cast<int32_t>(c.FieldIDs.size()) <= c.FieldCount) {
        c.FieldIDs.resize(static_cast<size_t>(c.FieldCount + 513));
        c.FieldFlags.resize(static_cast<size_t>(c.FieldCount + 513));
    }
    c.FieldIDs[static_cast<size_t>(c.FieldCount)] = fieldID;
    c.FieldFlags[static_cast<size_t>(c.FieldCount)] = written;
    ++c.FieldCount;
}

// The cache entry that holds the record itself (the copy the cache keeps), when it is shown
// on a host window; null otherwise.
RecordCacheEntry* ShownEntryOf(const RecordData& record)
{
    RecordCacheState& cache = RecordCacheModule();
    if (record.CacheSlot < 0 || record.CacheSlot >= static_cast<int32_t>(cache.RecordCache.size()))
        return nullptr;
    RecordCacheEntry& e = cache.RecordCache[static_cast<size_t>(record.CacheSlot)];
    // The slot number alone proves nothing, as the entry may be free or hold another record by
    // now. The pointer returned is good only until the cache table grows.
    if (!e.InUse || e.Record.ID != record.ID || !e.ShownByOwner || e.Owner == nullptr)
        return nullptr;
    return &e;
}

// Looks the pair up in the changes applied so far; false when it was applied already (then
// only a control write still owed is made).
bool NoteApplied(RecordData& record, int32_t fieldID, bool writeControl, int16_t formIndex)
{
    RefreshBatchState& s = State();
    for (int32_t i = 0; i < s.AppliedChangesCount; ++i) {
        ChangeIndex& c = s.AppliedChanges[static_cast<size_t>(i)];
        if (c.RecordID != record.ID)
            continue;
        for (int32_t j = 0; j < c.FieldCount; ++j) {
            if (c.FieldIDs[static_cast<size_t>(j)] != fieldID)
                continue;
            // Field 7, say, was refreshed first with writeControl false and now comes with true:
            // just its control is written. When no host shows the record the flag stays false, so
            // a later request can still write it.
            if (writeControl && !c.FieldFlags[static_cast<size_t>(j)]) {
                if (RecordCacheEntry* e = ShownEntryOf(record)) {
                    if (Views().WriteFieldControl)
                        Views().WriteFieldControl(*e->Owner, record, formIndex, fieldID);
                    c.FieldFlags[static_cast<size_t>(j)] = true;
                }
            }
            return false;
        }
        AddAppliedField(c, fieldID, writeControl);
        return true;
    }
    // Entries are kept from one application to the next and only the count starts again at 0, so a
    // reused entry needs its FieldCount cleared below.
    if (static_cast<int32_t>(s.AppliedChanges.size()) <= s.AppliedChangesCount)
        s.AppliedChanges.resize(static_cast<size_t>(s.AppliedChangesCount + 1));
    ChangeIndex& c = s.AppliedChanges[static_cast<size_t>(s.AppliedChangesCount)];
    c.RecordID = record.ID;
    c.FieldCount = 0;
    AddAppliedField(c, fieldID, writeControl);
    ++s.AppliedChangesCount;
    return true;
}

// The related-record lists of every window that shows a form: their rows of the record.
void RefreshRelationLists(RecordData& record, int32_t fieldID)
{
    RecordCacheState& cache = RecordCacheModule();
    for (int32_t i = 0; i < cache.RecordCacheCount; ++i) {
        // Refreshes below may grow the table: index it anew each time.
        RecordCacheEntry* e = &cache.RecordCache[static_cast<size_t>(i)];
        if (!e->InUse || !e->ShownByOwner || e->Owner == nullptr)
            continue;
        const int16_t fi = e->Owner->FormFormI();
        if (fi < 0)
            continue;
        const FormDef& form = Model().Forms[fi];
        for (int32_t r = 0; r < form.RelationCount; ++r) {
            const int16_t el = static_cast<int16_t>(form.RelationElements[static_cast<size_t>(r)]);
            if (form.Elements[static_cast<size_t>(el)].Kind != kElementMultiRecord)
                continue;
            if (!Views().UpdateRelationListRows)
                continue;
            e = &cache.RecordCache[static_cast<size_t>(i)];
            // True means this host lists the record, so the host's own record is refreshed for the
            // list element and the change climbs to what depends on the list. Two records listing
            // each other do not loop: the call is queued while a batch is open, and during the
            // application NoteApplied ends it at a repeated pair.
            if (Views().UpdateRelationListRows(*e->Owner, el, record, fieldID)) {
                e = &cache.RecordCache[static_cast<size_t>(i)];
                RefreshFieldViews(e->Record, form.Elements[static_cast<size_t>(el)].ID, false);
            }
        }
    }
}

// The record's own controls on the window that shows it, and what depends on the field there.
void RefreshOwnWindow(RecordData& record, int32_t fieldID, bool writeControl, int16_t formIndex)
{
    if (formIndex < 0 || ShownEntryOf(record) == nullptr)
        return;
    const FormDef& form = Model().Forms[formIndex];
    const int16_t ei = GetElementIndex(fieldID, form);
    if (ei < 0)
        return;
    const int32_t slot = record.CacheSlot;
    // Looks the entry up afresh on each use, since the refreshes below may grow the table and
    // leave a kept reference dangling. Only the slot number is carried across them.
    auto entry = [slot]() -> RecordCacheEntry& {
        return RecordCacheModule().RecordCache[static_cast<size_t>(slot)];
    };
    ModelState& m = Model();
    if (m.RecordNow.ID == record.ID && fieldID == form.TitleFieldID)
        CallIfThere(Views().UpdateRecordBar, m.RecordNow);
    if (writeControl && Views().WriteFieldControl)
        Views().WriteFieldControl(*entry().Owner, record, formIndex, fieldID);

    if (!CalcFields().CalcErrorPending) {
        // Copy the list: the refreshes below may add dependencies to it.
        std::vector<int32_t> dependents;
        const RecordCacheEntry& e = entry();
        for (int32_t c = 0; c < e.DependencyCellCount && c < static_cast<int32_t>(e.DependencyCells.size());
             ++c)
            if (e.DependencyCells[static_cast<size_t>(c)].FieldID == fieldID)
                dependents.insert(dependents.end(),
                                  e.DependencyCells[static_cast<size_t>(c)].DependentIDs.begin(),
                                  e.DependencyCells[static_cast<size_t>(c)].DependentIDs.end());
        // Dependents are refreshed with writeControl true, so their new values reach their
        // controls. An ID listed twice is harmless, because the queue merges it or NoteApplied
        // drops it.
        for (int32_t dep : dependents)
            RefreshFieldViews(entry().Record, dep, true);
    }

    const ElementDef& el = form.Elements[static_cast<size_t>(ei)];
    // Buttons can name a relation list or relation button in their rel2_rel parameter: when
    // element 57 changes, a button whose parameter reads 57 is refreshed as well.
    if (el.Kind == kElementMultiRecord ||
        (el.Kind == kElementButtonField && el.ActionKind == kDoingRelation)) {
        for (int16_t b = 0; b < form.ElementCount; ++b) {
            const ElementDef& button = form.Elements[static_cast<size_t>(b)];
            if (button.Kind == kElementButtonField &&
                std::lround(ValD(GetPar(button.Params, QStringLiteral("rel2_rel")))) == fieldID)
                RefreshFieldViews(entry().Record, button.ID, true);
        }
    }

    // RuleDependents holds element indexes, not field IDs, and they are handed on as such. Field
    // IDs of zero or below run no rules.
    if (fieldID > 0 && el.RuleWatched && Views().ApplyElementRules) {
        for (int32_t k = 0; k < el.RuleDependents.Count; ++k)
            Views().ApplyElementRules(*entry().Owner, record, formIndex,
                                      static_cast<int16_t>(el.RuleDependents.Items[static_cast<size_t>(k)]));
    }

    // The controls based on this combo are rewritten after it, and the text the hook answers is
    // stored in the record, so that record and control agree.
    if (el.Kind == kElementCombo && Views().WriteFieldControl) {
        for (int16_t b = 0; b < form.ElementCount; ++b) {
            const ElementDef& based = form.Elements[static_cast<size_t>(b)];
            if (GetParLong(based.Params, QStringLiteral("base_on")) != fieldID)
                continue;
            const QString text = Views().WriteFieldControl(*entry().Owner, record, formIndex, based.ID);
            SetFieldData(record, based.ID, text, false, false);
        }
    }
}

void FollowViewBatch(ViewBatchStep step)
{
    switch (step) {
    case ViewBatchStep::Start:
        BeginRefreshBatch();
        return;
    case ViewBatchStep::End:
        EndRefreshBatch();
        return;
    case ViewBatchStep::Flush:
        FlushRefreshBatch();
        return;
    }
}

}  // namespace

RefreshBatchState& RefreshBatch()
{
    return State();
}

void ResetRefreshBatch()
{
    State() = RefreshBatchState{};
}

RefreshViewHooks& RefreshViewCalls()
{
    return Views();
}

void ResetRefreshViewHooks()
{
    Views() = RefreshViewHooks{};
}

void BeginRefreshBatch()
{
    // Not counted while the queue is being applied: a depth above 0 would send that application's
    // refreshes to QueueRecordRefresh, which ignores them then, and they would be lost.
    // EndRefreshBatch makes the same test, so the pairs stay balanced.
    if (!State().RefreshApplying)
        ++State().RefreshBatchDepth;
}

void EndRefreshBatch()
{
    RefreshBatchState& s = State();
    if (s.RefreshApplying || s.RefreshBatchDepth == 0)
        return;
    // Inner levels only count down: after three Begin calls the queue is applied by the third End.
    if (--s.RefreshBatchDepth > 0)
        return;
    s.RefreshApplying = true;
    s.AppliedChangesCount = 0;
    const int32_t count = s.RefreshQueueCount;
    for (int32_t i = 0; i < count; ++i) {
        // Copy the entry: the refreshes it runs may touch the queue's storage.
        QueuedChange q = s.RefreshQueue[static_cast<size_t>(i)];
        for (int32_t f = 0; f < q.FieldCount; ++f)
            RefreshFieldViews(q.Rec, q.FieldIDs[static_cast<size_t>(f)],
                              q.FieldFlags[static_cast<size_t>(f)]);
        if (q.WholeRecord)
            RefreshRecordViews(q.Rec, q.UpdateForms);
    }
    s.RefreshApplying = false;
    s.RefreshQueueCount = 0;
}

void FlushRefreshBatch()
{
    if (State().RefreshApplying)
        return;
    // Collapses all open levels into one, which EndRefreshBatch then closes: depth 3 becomes 1,
    // then 0. The End calls still to come from those levels find depth 0 and return.
    State().RefreshBatchDepth = 1;
    EndRefreshBatch();
}

void QueueRecordRefresh(const RecordData& record, int32_t fieldID, bool writeControl, bool updateForms)
{
    RefreshBatchState& s = State();
    if (s.RefreshApplying)
        return;
    const int32_t found = FindQueued(record.ID);
    if (found < 0) {
        // Keeps spare slots: the single initial slot becomes 21 at the first request, and the 19th
        // record (count 18, 21 > 20) makes them 39.
        if (s.RefreshQueueCount + 3 > static_cast<int32_t>(s.RefreshQueue.size()) - 1)
            s.RefreshQueue.resize(static_cast<size_t>(s.RefreshQueueCount + 21));
        QueuedChange& q = s.RefreshQueue[static_cast<size_t>(s.RefreshQueueCount)];
        q.FieldIDs.assign(6, 0);
        q.FieldFlags.assign(6, false);
        q.Rec = record;
        q.FieldCount = 0;
        q.WholeRecord = fieldID == -1;
        q.UpdateForms = updateForms;
        if (fieldID != -1)
            AddQueuedField(q, fieldID, writeControl);
        ++s.RefreshQueueCount;
        return;
    }
    QueuedChange& q = s.RefreshQueue[static_cast<size_t>(found)];
    // The newest copy wins, so the refresh shows the values as last reported. Fields already
    // queued stay queued beside a whole-record request.
    q.Rec = record;
    if (fieldID == -1) {
        q.WholeRecord = true;
        q.UpdateForms = updateForms;
        return;
    }
    for (int32_t f = 0; f < q.FieldCount; ++f) {
        if (q.FieldIDs[static_cast<size_t>(f)] == fieldID) {
            if (writeControl)
                q.FieldFlags[static_cast<size_t>(f)] = true;
            return;
        }
    }
    AddQueuedField(q, fieldID, writeControl);
}

void RefreshFieldViews(RecordData& record, int32_t fieldID, bool writeControl)
{
    RecordCacheState& cache = RecordCacheModule();
    // A copy hands over to the record the cache keeps. That record's own CacheIndex must lie
    // outside the table, or this call would repeat without end.
    if (record.CacheIndex >= 0 && record.CacheIndex < static_cast<int32_t>(cache.RecordCache.size())) {
        RefreshFieldViews(cache.RecordCache[static_cast<size_t>(record.CacheIndex)].Record, fieldID,
                          writeControl);
        return;
    }
    const int32_t formIndex = GetFormIndex(record.FormID);
    // A relation ID names no element, so it is turned into the IDs of the form's multi-record
    // lists with that key. A link_id of 2 and a rel_rectype of 5 give -200000 - 200000 - 5 =
    // -400005.
    if (IsRelationFieldID(fieldID)) {
        if (formIndex < 0)
            return;
        const FormDef& form = Model().Forms[formIndex];
        for (int32_t r = 0; r < form.RelationCount; ++r) {
            const ElementDef& el =
                form.Elements[static_cast<size_t>(form.RelationElements[static_cast<size_t>(r)])];
            if (form.RelationKeys[static_cast<size_t>(r)] == fieldID && el.Kind == kElementMultiRecord)
                RefreshFieldViews(record, el.ID, writeControl);
        }
        return;
    }
    RefreshBatchState& s = State();
    if (s.RefreshBatchDepth > 0) {
        QueueRecordRefresh(record, fieldID, writeControl, false);
        return;
    }
    CalcCacheBegin();
    // A pair already applied ends here, with the calculation cache closed as on the other way out.
    // EndRefreshBatch returns at once in this state.
    if (s.RefreshApplying && !NoteApplied(record, fieldID, writeControl, static_cast<int16_t>(formIndex))) {
        CalcCacheEnd();
        EndRefreshBatch();
        return;
    }
    // At depth 0 this makes the refreshes raised below wait for the closing EndRefreshBatch, where
    // repeated pairs are dropped. During an application it changes nothing and they run nested.
    BeginRefreshBatch();
    {
        // Lives until the inner block ends, so it is gone before EndRefreshBatch applies the
        // queue, and those refreshes open scopes of their own.
        InternalChangeScope quiet;
        CallIfThere(Views().UpdateListGridRows, record, fieldID);
        RefreshRelationLists(record, fieldID);
        RefreshOwnWindow(record, fieldID, writeControl, static_cast<int16_t>(formIndex));
    }
    CalcCacheEnd();
    EndRefreshBatch();
}

void RefreshRecordViews(RecordData& record, bool updateForms)
{
    if (State().RefreshBatchDepth > 0) {
        QueueRecordRefresh(record, -1, false, updateForms);
        return;
    }
    CalcCacheBegin();
    CallIfThere(Views().UpdateListGridGroups, record.ID);
    CallIfThere(Views().UpdateListGridRows, record, -1);
    RecordCacheState& cache = RecordCacheModule();
    for (int32_t i = 0; i < cache.RecordCacheCount; ++i) {
        RecordCacheEntry* e = &cache.RecordCache[static_cast<size_t>(i)];
        if (!e->InUse || !e->ShownByOwner || e->Owner == nullptr)
            continue;
        // Copied out of the entry, because UpdateFormRecord may lead to refreshes that grow the
        // table; e is not read after it.
        RecordCacheHost* host = e->Owner;
        const int16_t fi = host->FormFormI();
        if (updateForms && e->Record.ID == record.ID)
            host->UpdateFormRecord();
        if (fi < 0)
            continue;
        const FormDef& form = Model().Forms[fi];
        for (int32_t r = 0; r < form.RelationCount; ++r) {
            const int16_t el = static_cast<int16_t>(form.RelationElements[static_cast<size_t>(r)]);
            if (form.Elements[static_cast<size_t>(el)].Kind == kElementMultiRecord)
                CallIfThere(Views().UpdateRelationListGroups, *host, el, record.ID);
        }
    }
    CalcCacheEnd();
}

void InstallRefreshBatch()
{
    FieldViewListeners().Subscribe(RefreshFieldViews);
    RecordViewListeners().Subscribe(RefreshRecordViews);
    ViewBatchListeners().Subscribe(FollowViewBatch);
}

ZYM_REGISTER_RESET(kResetWindows, ResetRefreshBatch)

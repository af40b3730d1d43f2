/*
 * Carries out the record menu's commands by joining the model's current record, folder and forms
 * with callbacks that the window layer installs. An editing command takes its IDs from the
 * selection or the current record, loads each record by ID, changes it and saves it. Deletion
 * instead tests the whole list before it removes anything; a client sends the list as text, and
 * the server parses it and runs the same DeleteRecords. The shared state is Model(), the record
 * cache and one hook table, whose defaults answer like an empty selection or a cancelled dialog.
 * The caption and menu functions at the end change no records and only return decisions.
 */
#include "data/record_commands.h"
#include "startup/event_report.h"
#include "engine/model/element_kinds.h"

#include "common/hook_table.h"
#include "common/id_list.h"
#include "common/number_text.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/field_text.h"
#include "data/record_operations.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/records/record_change.h"
#include "engine/engine_notices.h"
#include "engine/model/form_lookups.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/records/stored_files.h"
#include "engine/network_state.h"
#include "engine/server_link.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

namespace {

// Gives each hook a callable, so a command can call it without testing for an empty std::function.
// The choosers answer -1 and the dialogs false, which the commands treat as a cancel and stop
// before they change a record.
RecordCommandHooks DefaultHooks()
{
    RecordCommandHooks h;
    h.SelectedRecordIds = [] {
        ReportMissingHook("SelectedRecordIds");
        return std::vector<int32_t>();
    };
    h.OnlyOneMarked = [] { return false; };
    h.DropSelectedRecordsOnRoot = [](int32_t) {
        ReportMissingHook("DropSelectedRecordsOnRoot");
        return false;
    };
    h.MainGridPosition = [](int32_t) { return 0; };
    h.RemoveRecordRows = [](int32_t) {};
    h.RefreshReportLists = [] {};
    h.ShowNearestRecord = [](int32_t) { ReportMissingHook("ShowNearestRecord"); };
    h.CloseRecordWindow = [](RecordCacheHost*, bool) { ReportMissingHook("CloseRecordWindow"); };
    // With no main host, no cached record counts as shown in the main pane, so DeleteRecords never
    // rebuilds the main view.
    h.MainHost = []() -> RecordCacheHost* { return nullptr; };
    h.ShowOptionsAccess = [](QString&, const QString&, const QString&) {
        ReportMissingHook("ShowOptionsAccess");
        return false;
    };
    h.ChooseEditableField = [](int32_t, const QString&) {
        ReportMissingHook("ChooseEditableField");
        return -1;
    };
    h.ChooseForm = [](int32_t, const QString&) {
        ReportMissingHook("ChooseForm");
        return -1;
    };
    h.ShowFormToFormMapping = [](int32_t, int32_t, std::vector<int32_t>&) {
        // Said where the user reads it: the change of form ends here for now.
        ReportEvent(QStringLiteral("The field mapping between two forms is not available yet"),
                    QStringLiteral("warning"));
        return false;
    };
    h.RefreshRootStatus = [] {};
    return h;
}

// The table is a function-local static, built on the first call, so code that runs during static
// initialization can already use it. A hook added to the struct needs a default above and an entry
// in this list.
HookTable<RecordCommandHooks>& Table()
{
    static HookTable<RecordCommandHooks> table(
        "RecordCommandHooks", DefaultHooks(),
        {ZYM_HOOK(RecordCommandHooks, SelectedRecordIds), ZYM_HOOK(RecordCommandHooks, OnlyOneMarked),
         ZYM_HOOK(RecordCommandHooks, DropSelectedRecordsOnRoot),
         ZYM_HOOK(RecordCommandHooks, MainGridPosition), ZYM_HOOK(RecordCommandHooks, RemoveRecordRows),
         ZYM_HOOK(RecordCommandHooks, RefreshReportLists), ZYM_HOOK(RecordCommandHooks, ShowNearestRecord),
         ZYM_HOOK(RecordCommandHooks, CloseRecordWindow), ZYM_HOOK(RecordCommandHooks, MainHost),
         ZYM_HOOK(RecordCommandHooks, ShowOptionsAccess), ZYM_HOOK(RecordCommandHooks, ChooseEditableField),
         ZYM_HOOK(RecordCommandHooks, ChooseForm), ZYM_HOOK(RecordCommandHooks, ShowFormToFormMapping),
         ZYM_HOOK(RecordCommandHooks, RefreshRootStatus)});
    return table;
}
ZYM_HOOK_TABLE_AT_START(Table)

void Progress(double percent, const QString& text = QString())
{
    StartupCalls().ShowProgress(QString::number(percent), text, false);
}
// Hiding goes through the same call as showing: 200, beyond the 0 to 100 that the loops report,
// stands for the end of the work. Each early return after progress was shown has to pass here, or
// the display stays.
void HideProgress()
{
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}

bool OnlyOne()
{
    return RecordCommandCalls().OnlyOneMarked();
}

// The selection, or the current record alone while the menu was opened for it.
std::vector<int32_t> SelectionOrCurrent()
{
    if (OnlyOne())
        return {Model().RecordNow.ID};
    return RecordCommandCalls().SelectedRecordIds();
}

// Takes out one entry, searching from the end, and lowers RecordCount with it so that the count
// and RecordIDs stay in step. An ID that the folder doesn't hold changes nothing.
void RemoveRootRecord(RootData& root, int32_t id)
{
    for (int32_t k = root.RecordCount - 1; k >= 0; --k) {
        if (root.RecordIDs[static_cast<size_t>(k)] == id) {
            root.RecordIDs.erase(root.RecordIDs.begin() + k);
            --root.RecordCount;
            return;
        }
    }
}

}  // namespace

// Returns the live set of hooks by reference, so a hook installed later is seen by the next call.
RecordCommandHooks& RecordCommandCalls()
{
    return Table().Calls();
}
void InstallRecordCommandHooks(const RecordCommandHooks& calls)
{
    Table().Install(calls);
}
void ResetRecordCommandHooks()
{
    Table().Reset();
}
ZYM_REGISTER_RESET(kResetData, ResetRecordCommandHooks)

QString DeleteRequestBody(int32_t rootID, const std::vector<int32_t>& ids)
{
    // The fields are the command, the folder, the number of IDs and then the IDs. Folder 12 with
    // records 5 and 9 gives del_recs, 12, 2, 5, 9, joined by kNetFieldSep. DeleteRecordsForClient
    // reads the same positions, so both must change together.
    QString body = QStringLiteral("del_recs");
    body += kNetFieldSep + QString::number(rootID);
    body += kNetFieldSep + QString::number(ids.size());
    for (int32_t id : ids)
        body += kNetFieldSep + QString::number(id);
    return body;
}

// Works in three stages: tests over the whole list, removal one by one, then one save and one
// refresh. root is changed in place, while current only supplies the row position. With remote
// set, the existence, rights and client steps are skipped and neither record files nor the folder
// are written; only the tables in memory, the cache and the views follow.
bool DeleteRecords(RecordData& current, RootData& root, int32_t count, const std::vector<int32_t>& ids,
                   bool skipRights, bool remote, bool skipOpenCheck, int32_t userIndex)
{
    RecordCommandHooks& calls = RecordCommandCalls();
    // A count larger than the list is cut to its size, so the copy below can't run past the end of
    // ids.
    count = std::min<int32_t>(count, static_cast<int32_t>(ids.size()));
    const std::vector<int32_t> list(ids.begin(), ids.begin() + count);
    if (!skipOpenCheck && !CheckCachedRecords(count, list))
        return false;
    // Read before any row is removed, because afterwards the deleted record has no row from which
    // a neighbour could be found.
    int32_t position = 0;
    if (current.ID > 0)
        position = calls.MainGridPosition(current.ID);
    if (!remote) {
        // Every record is tested before the first one is deleted, so a missing record or one
        // without access level 3 leaves the whole selection untouched.
        for (int32_t id : list) {
            if (!IsRecAvailable(id)) {
                HideProgress();
                return false;
            }
            if (!skipRights && GetRecordAccessLevelByID(id, false, userIndex) != 3) {
                ShowMessage(ReplaceStar(GetText(4370, 0), EngineCalls().GetRecordTitleByID(id)),
                            kMsgExclamation);
                HideProgress();
                return false;
            }
        }
        // A client stops here and changes nothing itself; its result is that of the request, not
        // of a finished deletion.
        if (Model().NetMode == kNetClient) {
            HideProgress();
            return RequestServerOperation(DeleteRequestBody(root.ID, list));
        }
    }
    // Below 300 records the rows leave the lists one at a time. From 300 on that step is skipped,
    // and the lists are filled again once after the loop.
    const bool small = count < 300;
    bool rebuildMain = false;
    RecordCacheHost* mainHost = calls.MainHost();
    for (int32_t k = count - 1; k >= 0; --k) {
        const int32_t id = list[static_cast<size_t>(k)];
        RecordData record;
        record.ID = id;
        // The record is loaded while it still exists, since DeleteRecordFiles needs its contents
        // further down. In the remote case the ID alone is enough, unless the cache holds a copy.
        if (!remote)
            neLoadZqRec(id, record, false, true);
        const int32_t slot = FindCachedRecord(id);
        if (slot >= 0) {
            RecordCacheEntry& entry = RecordCacheModule().RecordCache[static_cast<size_t>(slot)];
            // Copied before the window closes or the cache entry is released, as entry may not be
            // usable after either. The two -1 values detach the copy from the cache, so later
            // steps don't take it for a cached record.
            RecordData copy = entry.Record;
            copy.CacheIndex = -1;
            copy.CacheSlot = -1;
            RecordData handle;
            handle.ID = id;
            handle.CacheIndex = slot;
            // A record shown in a window of its own is closed through that window. One held by the
            // main pane, or by no owner, is released directly, and the main pane is noted for a
            // rebuild after the loop.
            if (entry.ShownByOwner && entry.Owner != nullptr && entry.Owner != mainHost) {
                calls.CloseRecordWindow(entry.Owner, remote);
            } else {
                if (entry.Owner != nullptr && entry.Owner == mainHost)
                    rebuildMain = true;
                // A record about to be deleted is never written back first.
                RecordCacheRelease(handle, false, true);
            }
            record = copy;
        }
        RemoveRootRecord(root, id);
        // The local case removes the record's files first and then its element. The remote case
        // only clears the element's slot, type and info in memory.
        if (!remote) {
            DeleteRecordFiles(record);
            DeleteEl(id);
        } else {
            SetElementSlot(id, -1);
            SetElementType(id, -1);
            SetRecordInfo(id, 0);
        }
        if (small)
            calls.RemoveRecordRows(id);
        // The loop counts down, so count - k is the number done: with 4 records the steps are
        // 23.75, 47.5, 71.25 and 95. The rest up to 100 is left for the save and refresh below. An
        // empty list never gets here, so there is no division by zero.
        Progress(static_cast<double>(count - k) * 95.0 / count, GetText(2700, 1));
    }
    // The folder is saved once, after all IDs have left it, rather than once for each record.
    if (!remote)
        SaveRootEl(root.ID, root, true);
    calls.RefreshRootStatus();
    if (rebuildMain) {
        // An emptied folder has no neighbour to show, and a large deletion left the rows in place,
        // so both set the folder anew. Otherwise the record nearest to the old row is shown.
        if (root.RecordCount == 0 || !small)
            EngineCalls().frSetRoot(root.ID, 0, false);
        else
            calls.ShowNearestRecord(position);
    }
    if (!small)
        calls.RefreshReportLists();
    // The notice is the request body with DONE in front, so it carries the folder and the IDs that
    // were deleted. It goes out only after the folder was saved.
    if (Model().NetMode == kNetServer) {
        const QString body = DeleteRequestBody(root.ID, list);
        ClientNoticeListeners().Notify(0, QStringLiteral("DONE") + body, QString());
    }
    HideProgress();
    return true;
}

// Turns the request text back into a DeleteRecords call with no test switched off. A body with
// fewer than three fields, another command or a folder that can't be loaded gives false.
bool DeleteRecordsForClient(const QString& body, int32_t clientUserIndex)
{
    const QStringList parts = body.split(kNetFieldSep);
    if (parts.size() < 3 || parts[0] != QLatin1String("del_recs"))
        return false;
    const auto rootID = ClampedInt32(ValD(parts[1]));
    const auto count = ClampedInt32(ValD(parts[2]));
    std::vector<int32_t> ids;
    // The announced count is only an upper limit: a count of 5 followed by two IDs yields two. The
    // number passed on below is therefore ids.size(), not count.
    for (int32_t k = 0; k < count && 3 + k < parts.size(); ++k)
        ids.push_back(ClampedInt32(ValD(parts[3 + k])));
    RootData root;
    if (!LoadRootData(rootID, root))
        return false;
    RecordData none;
    return DeleteRecords(none, root, static_cast<int32_t>(ids.size()), ids, false, false, false,
                         clientUserIndex);
}

// The current folder decides: inside the bin the records are deleted for good, which is refused
// unless IsNotNetworked agrees; anywhere else the drop hook moves the selection into the bin.
bool DeleteSelectedRecords(bool noConfirm)
{
    ModelState& m = Model();
    RecordCommandHooks& calls = RecordCommandCalls();
    const int32_t bin = m.DatabaseNow.RecycleRootID;
    if (IsRootInside(m.RootNow.ID, bin)) {
        if (!IsNotNetworked(false))
            return false;
        if (!noConfirm && ShowMessage(GetText(520, 1), kMsgYesNo | kMsgExclamation) != kMsgYes)
            return false;
        Progress(1);
        const std::vector<int32_t> ids = SelectionOrCurrent();
        // RecordNow and RootNow are passed as they are, so the model's own folder loses the
        // deleted IDs at once.
        return DeleteRecords(m.RecordNow, m.RootNow, static_cast<int32_t>(ids.size()), ids, false, false,
                             false);
    }
    return calls.DropSelectedRecordsOnRoot(bin);
}

// Wants access level 2 for each selected record, where deletion and access options want 3. One
// refusal empties the whole result, so a command never runs on part of the selection. The lone
// current record is returned without these tests.
std::vector<int32_t> GetRecordsForEdit()
{
    if (OnlyOne())
        return {Model().RecordNow.ID};
    std::vector<int32_t> ids = RecordCommandCalls().SelectedRecordIds();
    int32_t formID = 0;
    for (size_t k = 0; k < ids.size(); ++k) {
        if (GetRecordAccessLevelByID(ids[k], true, -1) < 2)
            return {};
        RecordData record;
        neLoadZqRec(ids[k], record, false, true);
        // The first record sets the form that the rest must share: forms 3, 3, 5 end at the third
        // record with a message and an empty list.
        if (k == 0) {
            formID = record.FormID;
        } else if (record.FormID != formID) {
            ShowMessage(GetText(1801, 0), kMsgExclamation);
            return {};
        }
    }
    return ids;
}

// Copies one field of the current record into the other selected records. All questions come
// before the first write, so a cancel at any of them changes nothing.
void CopyFieldToSelectedRecords()
{
    ModelState& m = Model();
    if (m.FormIndexNow < 0 || m.RecordNow.ID == 0 || m.RootNow.PageOnly)
        return;
    std::vector<int32_t> ids = GetRecordsForEdit();
    if (ids.empty())
        return;
    const int32_t fieldID = RecordCommandCalls().ChooseEditableField(m.FormIndexNow, GetText(1805, 0));
    if (fieldID == -1)
        return;
    const FormDef& form = m.Forms[m.FormIndexNow];
    const ElementDef element = GetElementDef(fieldID, form);
    // Images, multi-record fields and elements that keep no value have nothing that could be
    // copied this way.
    if (element.Kind == kElementImage || element.Kind == kElementMultiRecord ||
        !FieldKeepsValue(element, true)) {
        ShowMessage(GetText(1805, 2), kMsgExclamation);
        return;
    }
    // stored is what gets written to the other records; shown only fills the question to the user.
    const QString stored = zqGetData(m.RecordNow, fieldID);
    QString shown = GetFieldText(m.RecordNow, fieldID, false, false, QString());
    if (element.Kind == kElementText && GetParLong(element.Params, QStringLiteral("ttype")) == 2) {
        const qsizetype a = stored.indexOf(QLatin1String("*math:"));
        const qsizetype b = stored.indexOf(QLatin1String("*opt:"));
        // For a calculated text the question shows the formula instead of its result.
        // "*math:a+b*opt:x" has a = 0 and b = 9, so 3 characters from position 6 give "a+b".
        // Without "*opt:" the length is -1, which takes all the rest.
        if (a >= 0)
            shown = stored.mid(a + 6, b > a ? b - a - 6 : -1);
    }
    QString question = GetText(1805, 1);
    ReplaceNoCase(question, QStringLiteral("[*1]"), element.Name);
    ReplaceNoCase(question, QStringLiteral("[*2]"), shown);
    bool runChange = false;
    // Cancel ends the command, while No still copies the value but leaves the change actions out.
    if (ValD(GetPar(element.Params, QStringLiteral("onchange_use"))) == 1) {
        const int32_t answer = ShowMessage(GetText(1807, 0), kMsgYesNoCancel | kMsgQuestion);
        if (answer == kMsgCancel)
            return;
        runChange = answer == kMsgYes;
    }
    if (ShowMessage(question, kMsgYesNo | kMsgQuestion) != kMsgYes)
        return;
    Progress(0);
    const auto count = static_cast<int32_t>(ids.size());
    for (int32_t k = 0; k < count; ++k) {
        // The current record is the source and already holds the value.
        if (ids[static_cast<size_t>(k)] == m.RecordNow.ID)
            continue;
        RecordData record;
        neLoadZqRec(ids[static_cast<size_t>(k)], record, false, true);
        // The change actions run only if SetFieldData returned true, and before the save, so
        // whatever they alter in the record is saved with it.
        if (SetFieldData(record, fieldID, stored, false, false) && runChange)
            FieldOnChange(record, fieldID);
        SaveRecord(record, false, false);
        Progress(static_cast<double>(k) / count * 100.0);
    }
    HideProgress();
}

// Builds each new record from a copy whose own fields are cleared and then refilled through the
// field map. The original record stays intact meanwhile, because the values are still read from
// it.
void ChangeFormOfSelectedRecords()
{
    ModelState& m = Model();
    RecordCommandHooks& calls = RecordCommandCalls();
    if (!IsNotNetworked(false) || m.FormIndexNow < 0 || m.RecordNow.ID == 0 || m.RootNow.PageOnly)
        return;
    std::vector<int32_t> ids = GetRecordsForEdit();
    if (ids.empty())
        return;
    const int32_t source = m.FormIndexNow;
    int32_t target = source;
    // With a single form there is nothing to choose, so the form is mapped onto itself.
    if (m.DatabaseNow.FormCount >= 2) {
        target = calls.ChooseForm(source, GetText(64, 0));
        if (target < 0)
            return;
    }
    std::vector<int32_t> map;
    if (!calls.ShowFormToFormMapping(source, target, map))
        return;
    const FormDef& from = m.Forms[source];
    const FormDef& to = m.Forms[target];
    const bool onlyOne = OnlyOne();
    bool inCurrentFolder = false;
    const auto count = static_cast<int32_t>(ids.size());
    for (int32_t k = 0; k < count; ++k) {
        Progress(static_cast<double>(k) * 100.0 / count);
        RecordData record;
        neLoadZqRec(ids[static_cast<size_t>(k)], record, false, true);
        // Noted before the skip below, so a record of this folder leads to a refresh at the end
        // even if it isn't converted.
        if (GetRecordRootID(record) == m.RootNow.ID)
            inCurrentFolder = true;
        // Tested for each record here, since GetRecordsForEdit returns a lone record without
        // looking at its access or form.
        if (!CanEditRecord(record, false) || record.FormID != from.ID ||
            (onlyOne && record.ID != m.RecordNow.ID))
            continue;
        RecordData copy = ResolveRecord(record);
        // Goes backwards so that a removed field doesn't shift the positions still to be visited.
        // Fields with IDs of 0 or below stay in the copy and survive the change of form.
        for (int32_t f = copy.FieldCount - 1; f >= 0; --f)
            if (copy.FieldIDs[static_cast<size_t>(f)] > 0)
                RemoveFieldData(copy, copy.FieldIDs[static_cast<size_t>(f)]);
        // map is indexed by the element's position in the source form and holds target field IDs;
        // 0 drops the value. Elements beyond the end of a short map are dropped as well.
        for (int e = 0; e < from.ElementCount && e < static_cast<int>(map.size()); ++e) {
            const int32_t targetField = map[static_cast<size_t>(e)];
            if (targetField == 0)
                continue;
            const ElementDef& sourceElement = from.Elements[static_cast<size_t>(e)];
            const int32_t sourceField = sourceElement.ID;
            // Between fields of one type the value moves as it is: a value format only shapes
            // what is shown (cut, upper case, a weekday), and its loss would be stored.
            const bool sameType = CompareDataTypes(GetFieldDataType(from, sourceField, true),
                                                   GetFieldDataType(to, targetField, true)) == 0;
            const bool unformatted = sameType && !sourceElement.ValueFormat.isEmpty();
            // A rich text target receives the stored data, since the display text would lose its
            // formatting. Other targets take the text, which is then converted to the target's
            // type.
            QString value = GetElementDef(targetField, to).Kind == kElementRichText
                                ? zqGetData(record, sourceField)
                                : GetFieldText(record, sourceField, false, unformatted, QString());
            ConvertToFieldType(to, targetField, value);
            SetFieldData(copy, targetField, value, true, false);
        }
        copy.FormID = to.ID;
        SaveRecord(copy, false, false);
    }
    if (inCurrentFolder)
        EngineCalls().frSetRoot(m.RootNow.ID, m.RecordNow.ID, false);
    HideProgress();
}

bool CloneSelectedRecords()
{
    ModelState& m = Model();
    std::vector<int32_t> ids = RecordCommandCalls().SelectedRecordIds();
    if (ids.empty())
        return false;
    if (OnlyOne())
        ids = {m.RecordNow.ID};
    // The database setting clone_mmr is read at each call, and only the value 1 turns the links
    // argument on.
    const bool links = GetParLong(m.DatabaseNow.Params, QStringLiteral("clone_mmr")) == 1;
    return CloneRecords(static_cast<int32_t>(ids.size()), ids, m.RootNow.ID, m.UserIndexNow, links, false);
}

// Reads from each record the folder it was moved from and sends it back there. The result is false
// on every path, so it says nothing about whether records moved.
bool MoveSelectedRecordsBack()
{
    ModelState& m = Model();
    const std::vector<int32_t> ids = SelectionOrCurrent();
    // Runs of records that came from the same folder go back together.
    std::vector<int32_t> run;
    int32_t runOrigin = 0;
    auto flush = [&] {
        if (run.empty())
            return;
        // If the noted origin is not a folder, the run stays where it is and a beep is the only
        // sign; later runs are still handled.
        if (IsRootEl(runOrigin)) {
            int32_t source = m.RootNow.ID;
            MoveRecords(run, static_cast<int32_t>(run.size()), runOrigin, m.UserIndexNow, source);
        } else {
            MessageBoxes().Beep();
        }
        run.clear();
    };
    for (int32_t id : ids) {
        RecordData record;
        neLoadZqRec(id, record, false, true);
        const auto origin = ClampedInt32(ValD(zqGetData(record, kFieldMovedFrom)));
        // Only neighbours are grouped: origins 4, 4, 7, 4 make three moves, of two, one and one
        // records. The flush must come before runOrigin changes, because it still needs the old
        // target.
        if (!run.empty() && origin != runOrigin)
            flush();
        runOrigin = origin;
        run.push_back(id);
    }
    // The loop flushes only when the origin changes, so the last run is still waiting here.
    flush();
    return false;
}

// Gives all selected records the same access options. Level 3 is required for each of them before
// the change begins, so one refusal leaves them all alone.
bool SetAccessOfSelectedRecords()
{
    ModelState& m = Model();
    const std::vector<int32_t> ids = SelectionOrCurrent();
    if (ids.empty())
        return false;
    for (int32_t id : ids) {
        if (GetRecordAccessLevelByID(id, false, -1) < 3) {
            ShowMessage(GetText(2536, 0), kMsgInformation);
            return false;
        }
    }
    if (!BeginRecordsChange(JoinIdList(ids, static_cast<int>(ids.size()))))
        return false;
    RecordData first;
    // The dialog starts from the first record's options. What is confirmed there replaces the
    // options of all the others too, even where they differed.
    neLoadZqRec(ids.front(), first, false, true);
    QString options = GetRecordAccessOptions(first);
    // A cancelled dialog leaves every record as it was.
    if (!RecordCommandCalls().ShowOptionsAccess(options, m.RootNow.Params, GetText(2536, 1)))
        return false;
    for (int32_t id : ids) {
        RecordData record;
        neLoadZqRec(id, record, false, true);
        PutRecordAccessOptions(options, record, true);
        SaveRecord(record, false, false);
    }
    return false;
}

void MakeRecordDefaults()
{
    ModelState& m = Model();
    RecordData record = ResolveRecord(m.RecordNow);
    if (m.FormIndexNow < 0)
        return;
    FormDef& form = m.Forms[m.FormIndexNow];
    // Sized for the case that no field is left out, plus one spare entry. Unused entries keep ID 0
    // and an empty text, and ListCount tells how many are valid.
    form.ListIDs.assign(static_cast<size_t>(record.FieldCount) + 1, 0);
    form.ListTexts.assign(static_cast<size_t>(record.FieldCount) + 1, QString());
    int16_t taken = 0;
    for (int32_t f = 0; f < record.FieldCount; ++f) {
        const int32_t id = record.FieldIDs[static_cast<size_t>(f)];
        const QString& value = record.Value(static_cast<size_t>(f));
        // Skipped fields leave no gap, as taken moves on only for kept ones: field IDs 5, -2, 8
        // become 5, 8 with a ListCount of 2.
        if (id < 0 || IsFileRecord(value))
            continue;
        form.ListIDs[static_cast<size_t>(taken)] = id;
        form.ListTexts[static_cast<size_t>(taken)] = value;
        ++taken;
    }
    form.ListCount = taken;
}

RecordMenuCaptions DecideRecordMenuCaptions(bool force, int32_t selectedCount, const QString& title,
                                            bool engineMode)
{
    RecordMenuCaptions c;
    // No selection counts as single too, so counts 0 and 1 give the same captions.
    c.Single = selectedCount < 2;
    const QString subject = QLatin1Char(' ') + title;
    // With the title "Note" and one record the captions end in " Note"; with three they end in the
    // general text 65. force keeps the title whatever the count.
    const QString tail = force || c.Single ? subject : QLatin1Char(' ') + GetText(65, 0);
    c.Delete = GetText(62, 0) + tail;
    c.Clone = GetText(63, 0) + tail;
    c.ChangeForm = GetText(63, 3) + tail;
    if (!engineMode)
        c.CopyFieldEnabled = !force && !c.Single;
    c.Restore = GetText(63, 6);
    c.Defaults = ReplaceStar(GetText(63, 2), subject);
    return c;
}

// Fills AtPopUp step by step and copies it to Afterwards at each exit. An item without a value
// means the menu leaves it as it was, so setting false and setting nothing are different answers.
RecordMenuDecision DecideRecordMenu(const RecordMenuInput& in)
{
    RecordMenuDecision d;
    RecordMenuState& s = d.AtPopUp;
    // HasRight must hold a callable; an empty std::function throws std::bad_function_call on the
    // first use.
    const auto right = [&](int32_t n) { return in.HasRight(n); };
    s.Multi = in.PrepareOnly || (!in.FromRecordPane && in.SelectedCount >= 2);
    // These values last only if the function stops early just below; otherwise items 1 to 4 are
    // set again from the rights.
    for (int k = 1; k <= 4; ++k)
        s.RecOp[static_cast<size_t>(k)] = !in.EngineMode;
    s.RecOp[0] =
        right(28) && GetParLong(in.RootParams, QStringLiteral("root_block_delete")) == 0 && !in.EngineMode;
    if (in.EngineMode && !right(2) && !right(3)) {
        s.Stop = true;
        d.Afterwards = s;
        return d;
    }
    const bool cloneAllowed = GetParLong(in.RootParams, QStringLiteral("root_block_clone")) == 0;
    const bool notInBin = in.RootID != in.RecycleRootID;
    const bool open = !in.EngineMode;
    // A folder that blocks cloning turns off items 1 to 5 together, not one item alone. Item 6
    // depends only on its right and on being outside the bin, and item 7 shows only inside it.
    const bool editable = open && notInBin && cloneAllowed;
    s.RecOp[1] = right(18) && editable;
    s.RecOp[2] = right(7) && editable;
    s.RecOp[3] = right(4) && editable;
    s.RecOp[4] = right(4) && editable;
    s.RecOp[5] = right(19) && editable;
    s.RecOp[6] = right(35) && open && notInBin;
    s.RecOp[7] = open && !notInBin;
    s.Atts = right(2) && open;
    s.RecLinks = right(3) && open;
    if (!s.Multi) {
        s.PopUp = right(9);
        d.Afterwards = s;
        return d;
    }
    // PopUp is still false here, so engine mode with several records never opens the menu.
    if (in.EngineMode) {
        d.Afterwards = s;
        return d;
    }
    s.CopyFieldCaptionIsMulti = true;
    // Items 0 and 1 with several records apply to the main list alone; with another grid active
    // they are switched off.
    if (!in.ActiveGridIsMain) {
        s.RecOp[0] = false;
        s.RecOp[1] = false;
    }
    s.RecOp[3] = false;
    s.RecOp[4] = false;
    s.MainField = s.AddFiles = s.Atts = s.AddLink = s.RecLinks = false;
    s.Line6302 = s.Line0285 = s.Line54123 = false;
    // PrepareOnly wants the several-records state without opening anything, so the pop-up is held
    // back even with right 9.
    s.PopUp = !in.PrepareOnly && right(9);
    RecordMenuState& a = d.Afterwards;
    // Copied only now that AtPopUp is complete. The menu bar then gets back the attachment and
    // link items that the pop-up hides for several records, as far as the rights allow; engine
    // mode has already returned, so it needs no test here.
    a = s;
    a.PopUp = false;
    a.MainField = false;
    a.Line6302 = true;
    a.Line0285 = false;
    a.AddFiles = right(2) && right(48);
    a.Atts = right(2);
    a.AddLink = a.RecLinks = a.Line54123 = right(3);
    return d;
}

/*
 * Moves records between folders and creates, moves, deletes, sorts and names folders. A folder's
 * contents live in two counted lists inside its RootData, record IDs and sub-folder IDs, so a
 * change here means loading the folder, editing its lists and saving it again. The operations that
 * change folders check access first, and on a network client the moves and folder creation become
 * a request to the server, while a server notifies its clients after doing the work.
 * Model().RootNow is a separate copy of the folder on view, which has to be brought up to date by
 * hand along with the grid and the folder tree.
 */
#include "data/folder_moves.h"

#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "common/sort_tables.h"
#include "data/folder_commands.h"
#include "data/new_records.h"
#include "data/record_commands.h"
#include "data/record_op_hooks.h"
#include "data/record_operations.h"
#include "data/record_sorting.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/engine_notices.h"
#include "engine/network_state.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/database/serializer.h"
#include "engine/users/users_login.h"
#include "engine/server_link.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <algorithm>

namespace {

// Character code 8 separates the fields of the requests sent to the server and of the notices sent
// to clients. Both sides have to use the same one.
const QChar kSep(8);

// The stored count and the length of the ID list can differ, so the count is held between 0 and
// the list's size. A count of 12 with 10 IDs gives 10, and a negative count gives 0, which keeps
// the loops below inside the vector.
int32_t ListCount(const RootData& root)
{
    return std::clamp<int32_t>(root.RecordCount, 0, static_cast<int32_t>(root.RecordIDs.size()));
}

// The separator goes before each ID, not between them, so the result can be added straight after a
// text that ends in a number. IDs 7 and 9 give separator, 7, separator, 9. The caller keeps count
// within ids.size().
QString JoinIds(const std::vector<int32_t>& ids, int32_t count, QChar sep)
{
    QString text;
    for (int32_t i = 0; i < count; ++i)
        text += sep + QString::number(ids[static_cast<size_t>(i)]);
    return text;
}

void Progress(int percent, const QString& text)
{
    StartupCalls().ShowProgress(QString::number(percent), text, false);
}

void CloseProgress()
{
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}

// One folder's records, all checked before anything moves.
bool MoveBatch(std::vector<int32_t>& ids, int32_t count, int32_t targetID, int32_t userIndex,
               int32_t sourceID)
{
    // Order matters throughout: access and room, record type, access per record, then membership
    // in the source folder. Up to that point no record or folder has been changed, so a refusal
    // needs no undoing. After it, records are written first and the two folder lists last.
    ModelState& m = Model();
    if (targetID == sourceID)
        return false;
    RootData target, source;
    LoadRootEl(targetID, target, 0, false);
    LoadRootEl(sourceID, source, 0, false);
    if (GetRootAccessLevel(target, userIndex, 2) < 2 || GetRootAccessLevel(source, userIndex, 2) < 2) {
        // The access refusals in this function raise ActionAccessDenied before returning; the
        // other refusals return a plain false.
        NewRecordModule().ActionAccessDenied = true;
        return false;
    }
    if (!CanAddRecords(target, count, false, false))
        return false;
    // A folder can be limited to one record type through this parameter. At 0 or below there is no
    // limit and the loop does not run at all; otherwise the first record of another type stops the
    // whole batch with a message naming it.
    const int32_t only = GetParLong(target.Params, QStringLiteral("root_rectype"));
    for (int32_t i = 0; i < count && only > 0; ++i) {
        RecordData r;
        neLoadZqRec(ids[static_cast<size_t>(i)], r, false, true);
        if (r.FormID != only) {
            ShowMessage(ReplaceStar(GetText(3065, 0), EngineCalls().GetRecordTitleByID(r.ID)),
                        kMsgExclamation);
            return false;
        }
    }
    // An index of -1 stands for the current user, as does that user's own index.
    const bool ownUser = userIndex == -1 || userIndex == m.UserIndexNow;
    for (int32_t i = 0; i < count; ++i) {
        if (GetRecordAccessLevelByID(ids[static_cast<size_t>(i)], ownUser, userIndex) < 2) {
            NewRecordModule().ActionAccessDenied = true;
            return false;
        }
    }
    std::vector<bool> marks;
    bool containsCurrent = false;
    // Fails when an ID is not in the source folder's list, so a stale selection moves nothing. The
    // marks are positions in source.RecordIDs and stay valid only while that list is unchanged.
    if (!MarkRootRecords(source, ids, count, marks, containsCurrent))
        return false;
    // A client writes nothing itself: the server gets the count, both folder IDs and the record
    // IDs, and its answer is the result. The checks above have already run locally by then.
    if (m.NetMode == kNetClient) {
        const bool done = RequestServerOperation(QStringLiteral("move_recs") + kSep + QString::number(count) +
                                                 kSep + QString::number(sourceID) + kSep +
                                                 QString::number(targetID) + JoinIds(ids, count, kSep));
        CloseProgress();
        return done;
    }
    // Read while the rows are still in the grid; after the move it tells which neighbour to show.
    // It stays 0 when the source folder is not on view or no record is current.
    const int32_t position = m.RootNow.ID == sourceID && m.RecordNow.ID > 0
                                 ? RecordCommandCalls().MainGridPosition(m.RecordNow.ID)
                                 : 0;
    // count shrinks when a save fails, so the number asked for is kept to tell a partial move from
    // a full one at the end.
    const int32_t requested = count;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = ids[static_cast<size_t>(i)];
        RecordData r;
        neLoadZqRec(id, r, false, true);
        r.CacheIndex = -1;
        PutFieldData(r, kFieldMovedFrom, QString::number(sourceID), -2);
        SetRecordRootID(r, targetID);
        r.Changed = true;
        if (!SaveRecEl(r, -1)) {
            // The records written so far move; this one and the rest stay where they are.
            count = i;
            // The marks were made for the full batch and have to be rebuilt for the shorter one,
            // or records that never moved would be taken off the source list. If the fourth of
            // five saves fails, i is 3 and only the first three IDs stay marked.
            MarkRootRecords(source, ids, count, marks, containsCurrent);
            break;
        }
        // A record held open moves with it: its copy in the cache says where it lives now.
        const int32_t slot = FindCachedRecord(id);
        if (slot >= 0) {
            RecordData& held = RecordCacheModule().RecordCache[static_cast<size_t>(slot)].Record;
            PutFieldData(held, kFieldMovedFrom, QString::number(sourceID), -2);
            held.RootID = targetID;
        }
        // The loop covers the stretch from 20 up to just under 60 percent: record 5 of 10 gives 20
        // + 200 / 10 = 40.
        Progress(20 + 40 * i / std::max(count, 1), GetText(2700, 2));
    }
    // The target is saved before the source gives the records up. Stopping between the two saves
    // leaves the records listed in both folders, not in neither.
    AppendRootRecords(target, ids, count);
    bool saved = SaveRootEl(targetID, target, true);
    RemoveMarkedRootRecords(source, marks, count);
    // The save stands before the && so that it runs even when saving the target has failed.
    saved = SaveRootEl(sourceID, source, true) && saved;
    if (m.NetMode == kNetServer)
        ClientNoticeListeners().Notify(0, QStringLiteral("DONE"),
                                       QStringLiteral("move_recs") + kSep + QString::number(sourceID) + kSep +
                                           QString::number(targetID) + JoinIds(ids, count, kSep));

    // RootNow is a copy, so it takes over the changed list. An emptied folder is opened anew;
    // otherwise just the moved rows are taken out of the grid.
    if (m.RootNow.ID == sourceID) {
        m.RootNow = source;
        if (ListCount(source) == 0) {
            EngineCalls().frSetRoot(sourceID, 0, false);
        } else {
            for (int32_t i = 0; i < count; ++i)
                RecordCommandCalls().RemoveRecordRows(ids[static_cast<size_t>(i)]);
        }
    } else if (m.RootNow.ID == targetID) {
        // With the target on view, a current record stays where it is and the new rows are added.
        // Without one the folder is opened again.
        m.RootNow = target;
        if (m.RecordNow.ID <= 0)
            EngineCalls().frSetRoot(targetID, 0, false);
        else
            for (int32_t i = 0; i < count; ++i)
                RecordOpCalls().AddRecordRow(ids[static_cast<size_t>(i)]);
    }
    CloseProgress();
    // Comes after the rows are gone, since the position is to be matched against the remaining
    // ones.
    if (m.RootNow.ID == sourceID && ListCount(source) > 0)
        RecordCommandCalls().ShowNearestRecord(position);
    RecordCommandCalls().RefreshRootStatus();
    return saved && count == requested;
}

// Every folder of the tree and every record in it may be deleted by the current user.
bool MayDeleteTree(int32_t rootID, bool top)
{
    // A dry run over the whole tree: it deletes nothing and stops at the first folder or record
    // with an access level below 3. DeleteRoot runs it before DeleteTree, so a refusal deep in the
    // tree leaves the upper levels whole.
    RootData root;
    LoadRootEl(rootID, root, 0, false);
    // The recycle bin is emptied only when it is the folder asked for.
    if (!top && rootID == Model().DatabaseNow.RecycleRootID)
        return false;
    if (GetRootAccessLevel(root, -1, 3) < 3)
        return false;
    for (int32_t i = 0; i < ListCount(root); ++i) {
        if (GetRecordAccessLevelByID(root.RecordIDs[static_cast<size_t>(i)], true, -1) < 3) {
            ShowMessage(GetText(3980, 1), kMsgExclamation);
            return false;
        }
    }
    for (int32_t s = 0; s < root.SubRootCount && s < kMaxSubRoots; ++s)
        if (!MayDeleteTree(root.SubRootID[static_cast<size_t>(s)], false))
            return false;
    return true;
}

// Works from the bottom up: sub-folders, then records, then the folder itself. It asks for no
// folder access of its own, so MayDeleteTree has to have passed. A failure partway leaves what was
// already deleted gone.
bool DeleteTree(int32_t rootID)
{
    RootData root;
    LoadRootEl(rootID, root, 0, false);
    // Always the first sub-folder; one that does not go stops the deletion.
    while (root.SubRootCount > 0) {
        const int32_t first = root.SubRootID[0];
        if (!DeleteTree(first))
            return false;
        // Deleting the sub-folder saved a new list for this folder through UnlinkRootFromParent,
        // so the copy held here is out of date. If the same ID is still first after loading, the
        // loop would never end, hence the check that follows.
        LoadRootEl(rootID, root, 0, true);
        if (root.SubRootCount > 0 && root.SubRootID[0] == first)
            return false;
    }
    const int32_t n = ListCount(root);
    if (n > 0) {
        // DeleteRecords gets its own vector of IDs, separate from the list inside root.
        std::vector<int32_t> ids(root.RecordIDs.begin(), root.RecordIDs.begin() + n);
        if (!DeleteRecords(Model().RecordNow, root, n, ids, false, false, false))
            return false;
    }
    // The bin's contents are gone at this point but the folder stays, so false here does not mean
    // that nothing was deleted.
    if (rootID == Model().DatabaseNow.RecycleRootID)
        return false;
    // Has to come before DeleteEl, because the parent is found by loading this folder's own data.
    UnlinkRootFromParent(rootID);
    RecordOpCalls().RemoveRootNode(rootID);
    DeleteEl(rootID);
    return true;
}

}  // namespace

bool MarkRootRecords(const RootData& root, const std::vector<int32_t>& ids, int32_t count,
                     std::vector<bool>& marks, bool& containsCurrent)
{
    // Flags are sized to the folder's list, not to ids, and stay in its order. count is cut to the
    // size of ids, and a count of 0 returns true with no flag set.
    const int32_t n = ListCount(root);
    marks.assign(static_cast<size_t>(n), false);
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    SortedIdSet wanted;
    SortedIdSetClear(wanted);
    containsCurrent = false;
    for (int32_t i = 0; i < count; ++i) {
        SortedIdSetAdd(wanted, ids[static_cast<size_t>(i)], 1);
        if (ids[static_cast<size_t>(i)] == Model().RecordNow.ID)
            containsCurrent = true;
    }
    // Counts list entries, not requested IDs. An ID given twice but listed once yields 1 found
    // against a count of 2, and the result is false.
    int32_t found = 0;
    for (int32_t j = 0; j < n && found < count; ++j) {
        if (SortedIdSetFind(wanted, root.RecordIDs[static_cast<size_t>(j)], false) == 1 &&
            !marks[static_cast<size_t>(j)]) {
            marks[static_cast<size_t>(j)] = true;
            ++found;
        }
    }
    return found == count;
}

// Entries beyond the valid count are cut off first, so the new IDs follow directly after the last
// real one. count must not exceed ids.size(), and IDs already in the list are not filtered out.
// Saving is left to the caller.
void AppendRootRecords(RootData& root, const std::vector<int32_t>& ids, int32_t count)
{
    root.RecordIDs.resize(static_cast<size_t>(ListCount(root)));
    root.RecordIDs.insert(root.RecordIDs.end(), ids.begin(), ids.begin() + count);
    root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
}

// Closes the gaps in place: kept never runs ahead of j, so no entry is overwritten before it is
// read. The list 4, 5, 6, 7 with the middle two marked becomes 4, 7 and kept ends at 2. Entries
// without a mark of their own stay.
void RemoveMarkedRootRecords(RootData& root, const std::vector<bool>& marks, int32_t removed)
{
    const int32_t n = ListCount(root);
    int32_t kept = 0;
    for (int32_t j = 0; j < n; ++j)
        if (j >= static_cast<int32_t>(marks.size()) || !marks[static_cast<size_t>(j)])
            root.RecordIDs[static_cast<size_t>(kept++)] = root.RecordIDs[static_cast<size_t>(j)];
    root.RecordIDs.resize(static_cast<size_t>(kept));
    // The marks decide what goes; removed is only what the caller counted.
    static_cast<void>(removed);
    root.RecordCount = kept;
}

// With a known source folder the records go as one batch. A sourceRootID of -1 means the folder is
// looked up for each record, and consecutive records of the same folder are grouped. Folders 5, 5,
// 7, 5 give three batches, since only neighbours are joined.
bool MoveRecords(std::vector<int32_t>& ids, int32_t count, int32_t targetRootID, int32_t userIndex,
                 int32_t& sourceRootID)
{
    count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(ids.size()));
    if (count == 0 || !CheckCachedRecords(count, ids))
        return false;
    if (sourceRootID != -1)
        return MoveBatch(ids, count, targetRootID, userIndex, sourceRootID);
    // Records of several folders go in batches, one folder after another.
    bool result = false;
    int32_t start = 0;
    while (start < count) {
        RecordData first;
        neLoadZqRec(ids[static_cast<size_t>(start)], first, false, true);
        const int32_t source = GetRecordRootID(first);
        int32_t end = start + 1;
        for (; end < count; ++end) {
            RecordData r;
            neLoadZqRec(ids[static_cast<size_t>(end)], r, false, true);
            if (GetRecordRootID(r) != source)
                break;
        }
        std::vector<int32_t> batch(ids.begin() + start, ids.begin() + end);
        result = MoveBatch(batch, end - start, targetRootID, userIndex, source);
        // Each batch makes its own checks, so batches already moved stay moved when a later one is
        // refused. The remaining ones are then not tried.
        if (!result && end < count)
            return false;
        start = end;
    }
    return result;
}

// Returns the new folder's ID, -1 when refused or when no element was created, and 0 on a client,
// where the server creates the folder and the ID is not known here. An unknown parent is replaced
// by the top folder. name is passed by reference, so the caller sees the text that replaces the
// placeholder.
int32_t NewRoot(int32_t parentID, int32_t userIndex, int32_t templateID, QString& name, bool& noShow,
                QString& icon)
{
    ModelState& m = Model();
    if (!IsRootEl(parentID))
        parentID = kTopRootID;
    if (name == QLatin1String("N-N-M"))
        name = GetText(12, 0);
    RootData parent;
    LoadRootEl(parentID, parent, 0, false);
    // Room and access are settled before CreateEl, so a refusal leaves no unattached element
    // behind.
    if (!CanAddRoots(parent, 1, false))
        return -1;
    if (GetRootAccessLevel(parent, userIndex, 2) < 2) {
        NewRecordModule().ActionAccessDenied = true;
        return -1;
    }
    if (m.NetMode == kNetClient) {
        RequestServerOperation(QStringLiteral("new_root") + kSep + QString::number(parentID) + kSep +
                               QString::number(templateID) + kSep + name);
        return 0;
    }
    RootData root;
    InitRootRec(root, QString::number(userIndex));
    int32_t id = 0;
    CreateEl(id, kRootTag);
    if (id <= 0)
        return -1;
    root.ID = id;
    root.ParentID = parentID;
    root.Icon = icon;
    RootData templ;
    // A valid template folder overrides the icon passed in and also supplies colour, table style
    // and parameters. Its records and sub-folders are not taken over.
    if (templateID > 0 && IsRootEl(templateID) && LoadRootData(templateID, templ)) {
        root.Icon = templ.Icon;
        root.Color = templ.Color;
        root.TableStyleID = templ.TableStyleID;
        MergePars(templ.Params, root.Params);
    }
    root.Name = name;
    SaveRootEl(id, root, true);
    // The new folder is saved before its parent lists it. The write goes to the slot at
    // SubRootCount without a bounds test, so CanAddRoots must have passed for this parent.
    parent.SubRootID[static_cast<size_t>(parent.SubRootCount++)] = id;
    SaveRootEl(parentID, parent, true);
    RecordOpCalls().AddRootNode(id);
    if (!noShow)
        EngineCalls().frSetRoot(id, 0, false);
    RecordCommandCalls().RefreshRootStatus();
    if (m.NetMode == kNetServer)
        ClientNoticeListeners().Notify(0, QStringLiteral("DONE"),
                                       QStringLiteral("new_root") + kSep + QString::number(id));
    return id;
}

bool AskNewRoot(int32_t parentID, bool noShow)
{
    ModelState& m = Model();
    // Without a valid parent the new folder becomes a sibling of the one on view, or goes under
    // the top folder when that one has no valid parent.
    if (!IsRootEl(parentID))
        parentID = IsRootEl(m.RootNow.ParentID) ? m.RootNow.ParentID : kTopRootID;
    bool ok = false;
    QString name = FolderCommandCalls().InputText(GetText(2630, 0), QString(), false, ok);
    bool made = false;
    if (ok) {
        QString icon = QStringLiteral("<ico>root");
        made = NewRoot(parentID, m.UserIndexNow, 0, name, noShow, icon) > 0;
    }
    RecordOpCalls().SetLampState(4);
    return made;
}

// Changes only the parent's list; the folder's own ParentID stays as stored. When the folder is
// not in that list, nothing is saved.
void UnlinkRootFromParent(int32_t rootID)
{
    RootData root;
    if (!LoadRootData(rootID, root))
        return;
    RootData parent;
    LoadRootEl(root.ParentID, parent, 0, false);
    for (int32_t s = 0; s < parent.SubRootCount && s < kMaxSubRoots; ++s) {
        if (parent.SubRootID[static_cast<size_t>(s)] != rootID)
            continue;
        // Later entries move one place forward and the freed last slot is cleared. Removing 9 from
        // 4, 9, 6 gives 4, 6, 6 and then 4, 6, 0 with a count of 2.
        for (int32_t t = s; t + 1 < parent.SubRootCount && t + 1 <= kMaxSubRoots; ++t)
            parent.SubRootID[static_cast<size_t>(t)] = parent.SubRootID[static_cast<size_t>(t + 1)];
        parent.SubRootID[static_cast<size_t>(--parent.SubRootCount)] = 0;
        SaveRootEl(parent.ID, parent, true);
        break;
    }
    RecordCommandCalls().RefreshRootStatus();
}

bool DeleteRoot(int32_t rootID)
{
    if (!MayDeleteTree(rootID, true)) {
        RecordOpCalls().SelectRootNode(rootID);
        return false;
    }
    return DeleteTree(rootID);
}

bool DeleteCurrentRoot()
{
    ModelState& m = Model();
    const bool deleted = DeleteRoot(m.RootNow.ID);
    // The ID is reset whether or not the deletion went through, and the display is then set from
    // the folder selected in the tree.
    m.RootNow.ID = -1;
    RecordOpCalls().ShowSelectedRoot();
    return deleted;
}

void EmptyRecycleBin()
{
    ModelState& m = Model();
    // Only the bin on view is emptied: nobody is asked about another folder.
    const int32_t bin = m.DatabaseNow.RecycleRootID;
    if (m.RootNow.ID != bin)
        return;
    if (!IsNotNetworked(false) || !CheckFullAccess(true))
        return;
    if (ShowMessage(GetText(551, 0), kMsgYesNoCancel) != kMsgYes)
        return;
    RootData root;
    LoadRootEl(bin, root, 0, false);
    // Goes over a copy of the list loaded beforehand, so the deletions do not disturb the loop. A
    // sub-folder that is refused stays, and the others are still tried.
    for (int32_t s = root.SubRootCount - 1; s >= 0; --s)
        DeleteRoot(root.SubRootID[static_cast<size_t>(s)]);
    // The sub-folder deletions have saved a changed bin, so it is loaded again before its records
    // go.
    LoadRootEl(bin, root, 0, true);
    const int32_t n = ListCount(root);
    if (n > 0) {
        std::vector<int32_t> ids(root.RecordIDs.begin(), root.RecordIDs.begin() + n);
        DeleteRecords(m.RecordNow, root, n, ids, false, false, false);
    }
}

// Reorders RootNow in memory and refills the grid; nothing is saved here. Fewer than two records,
// or a progress display already showing, end it at once.
void SortRootRecords(const QString& sort, bool showProgress)
{
    ModelState& m = Model();
    RootData& root = m.RootNow;
    const int32_t n = ListCount(root);
    if (n < 2 || RecordOpCalls().ProgressShowing())
        return;
    std::vector<int32_t> ids(root.RecordIDs.begin(), root.RecordIDs.begin() + n);
    std::vector<int32_t> order;
    SortRecs(ids, n, sort, order, showProgress);
    // order holds, for each new place, an index into ids. With IDs 30, 10, 20 and order 1, 2, 0
    // the list becomes 10, 20, 30. Reading from the copy keeps the overwritten list out of it.
    for (int32_t i = 0; i < n; ++i)
        root.RecordIDs[static_cast<size_t>(i)] = ids[static_cast<size_t>(order[static_cast<size_t>(i)])];
    RecordOpCalls().RefillRecordGrid();
    if (showProgress)
        CloseProgress();
}

// Starts at 1, so the first folder and an ID that is not listed are left alone. As in
// MoveRootDown, saving is the caller's task.
void MoveRootUp(RootData& parent, int32_t subRootID)
{
    for (int32_t s = 1; s < parent.SubRootCount; ++s)
        if (parent.SubRootID[static_cast<size_t>(s)] == subRootID) {
            std::swap(parent.SubRootID[static_cast<size_t>(s)], parent.SubRootID[static_cast<size_t>(s - 1)]);
            return;
        }
}

void MoveRootDown(RootData& parent, int32_t subRootID)
{
    for (int32_t s = 0; s + 1 < parent.SubRootCount; ++s)
        if (parent.SubRootID[static_cast<size_t>(s)] == subRootID) {
            std::swap(parent.SubRootID[static_cast<size_t>(s)], parent.SubRootID[static_cast<size_t>(s + 1)]);
            return;
        }
}

// targetID is the parent the folder has after the move, which may be its present one. A negative
// position means no particular place: a folder new to this parent then goes last, and one already
// there stays put.
bool MoveRoot(int32_t& rootID, int32_t& targetID, int16_t position, int32_t userIndex)
{
    ModelState& m = Model();
    if (rootID == targetID)
        return false;
    RootData root, target;
    LoadRootEl(rootID, root, 0, false);
    LoadRootEl(targetID, target, 0, false);
    const bool newParent = root.ParentID != targetID;
    if (newParent || position >= 0) {
        if (GetRootAccessLevel(target, userIndex, 2) < 2 || GetRootAccessLevel(root, userIndex, 2) < 2) {
            NewRecordModule().ActionAccessDenied = true;
            if (userIndex == -1 || userIndex == m.UserIndexNow)
                RecordOpCalls().SelectRootNode(rootID);
            return false;
        }
        // A folder put inside its own subtree would form a ring cut off from the top folder.
        if (IsRootInside(targetID, rootID)) {
            ShowMessage(GetText(610, 0), kMsgExclamation);
            return false;
        }
    }
    if (m.NetMode == kNetClient)
        return RequestServerOperation(QStringLiteral("move_root") + kSep + QString::number(rootID) + kSep +
                                      QString::number(targetID) + kSep + QString::number(position));
    const int32_t previousParent = root.ParentID;
    if (newParent) {
        if (!CanAddRoots(target, 1, true))
            return false;
        // Runs while the stored ParentID still names the old parent, since UnlinkRootFromParent
        // finds the list to edit through it. Saving the new ParentID first would make it search
        // the target's list.
        UnlinkRootFromParent(rootID);
        root.ParentID = targetID;
        SaveRootEl(rootID, root, true);
        LoadRootEl(targetID, target, 0, false);
        target.SubRootID[static_cast<size_t>(target.SubRootCount++)] = rootID;
        SaveRootEl(targetID, target, true);
        RecordOpCalls().RemoveRootNode(rootID);
        RecordOpCalls().AddRootNode(rootID);
    }
    if (position >= 0) {
        int32_t index = -1;
        for (int32_t s = 0; s < target.SubRootCount; ++s)
            if (target.SubRootID[static_cast<size_t>(s)] == rootID)
                index = s;
        if (index >= 0 && index != position) {
            // Towards the end it lands before the folder that held the place.
            const int32_t steps = index > position ? index - position : position - index - 1;
            for (int32_t k = 0; k < steps; ++k) {
                if (index > position)
                    MoveRootUp(target, rootID);
                else
                    MoveRootDown(target, rootID);
            }
            SaveRootEl(targetID, target, true);
            FolderCommandCalls().ReloadSubFolderNodes(target);
        }
    }
    RecordCommandCalls().RefreshRootStatus();
    if (m.NetMode == kNetServer)
        ClientNoticeListeners().Notify(0, QStringLiteral("DONE"),
                                       QStringLiteral("move_root") + kSep + QString::number(rootID) + kSep +
                                           QString::number(targetID) + kSep +
                                           QString::number(previousParent));
    return true;
}

QString GetRootPath(int32_t rootID, bool noCheck)
{
    if (!noCheck && !IsRootEl(rootID))
        return QString();
    if (rootID == kTopRootID)
        return QStringLiteral("Root");
    QString path;
    std::vector<int32_t> seen;
    int32_t id = rootID;
    // Climbs from the folder to the top, putting each name in front of the path so far. The list
    // of visited IDs ends the climb if parents form a ring, and a folder that fails to load ends
    // it with the part found up to then.
    while (id > 0 && id != kTopRootID && std::find(seen.begin(), seen.end(), id) == seen.end()) {
        seen.push_back(id);
        RootData root;
        if (!LoadRootData(id, root))
            break;
        path = root.Name + QLatin1Char('\\') + path;
        id = root.ParentID;
    }
    return path;
}

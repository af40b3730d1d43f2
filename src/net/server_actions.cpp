/*
 * Carries record and folder operations between a client and the server, and applies their results
 * to the folders and records held here. On the client RequestServerAction sends a numbered request
 * and waits for the answer with that number. On the server RunServerAction parses it, lets Carry
 * run it inside a storage batch, and answers once the batch has committed or failed. Notices made
 * meanwhile through TellClients are held in g_held until the commit. HandleDoneNotice applies a
 * finished operation to this copy, mostly through ApplyRootChange.
 */
#include "net/server_actions.h"

#include "common/id_list.h"
#include "common/number_text.h"
#include "data/folder_commands.h"
#include "data/folder_moves.h"
#include "data/new_records.h"
#include "data/record_commands.h"
#include "data/record_op_hooks.h"
#include "data/record_operations.h"
#include "engine/users/access_levels.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_hooks.h"
#include "engine/records/record_cache.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "net/net_clients.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "net/peer_requests.h"
#include "net/pending_requests.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"
#include "startup/globals.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"
#include "startup/text_table.h"
#include "startup/user_rights.h"

#include <tuple>
#include <vector>

namespace {

// A number the server sent that names an element: 0 (no element) when it is out of range.
int32_t PeerID(const QString& text)
{
    return CheckedInt32(ValD(text)).value_or(0);
}

const QChar kSep(8);

bool IsCurrent(const RootData& root)
{
    return root.ID == Model().RootNow.ID;
}

void ShowRootAgain(int32_t rootID)
{
    EngineCalls().frSetRoot(rootID, 0, false);
}

QString JoinBlank(const std::vector<int32_t>& ids)
{
    QStringList out;
    for (const int32_t id : ids)
        out << QString::number(id);
    return out.join(QLatin1Char(' '));
}

using Notice = std::tuple<int32_t, QString, QString>;
// The notices held back while an operation runs; none when nothing is held.
std::vector<Notice>* g_held = nullptr;

// The operations' notices wait for the writes they tell of; a failed write sends none.
class HeldNotices {
public:
    // Scopes may nest: each remembers the list that was active before it and puts it back at its
    // end.
    HeldNotices() : outer_(g_held) { g_held = &held_; }
    ~HeldNotices() { g_held = outer_; }
    HeldNotices(const HeldNotices&) = delete;
    HeldNotices& operator=(const HeldNotices&) = delete;
    void Send()
    {
        // The outer list comes back first. Otherwise TellClients would append to held_ while the
        // loop walks it. Inside an outer scope the notices move on to that scope's list and wait
        // for its commit.
        g_held = outer_;
        for (const auto& [skip, code, body] : held_)
            TellClients(skip, code, body);
        held_.clear();
    }

private:
    std::vector<Notice>* outer_;
    std::vector<Notice> held_;
};

// One record that is missing or below the level fails the whole list; an empty list passes. Carry
// asks for level 1 to clone, 2 to move and 3 to delete.
bool AllAvailable(const std::vector<int32_t>& ids, int32_t userIndex, int16_t level)
{
    for (const int32_t id : ids)
        if (!IsRecAvailable(id) || GetRecordAccessLevelByID(id, false, userIndex) < level)
            return false;
    return true;
}

// Refused outranks the rest: RunServerAction then answers with the general refusal text, whatever
// ErrorItem says.
struct Outcome {
    bool Done = false;
    QString Result;
    int ErrorItem = -1;  // of the texts 1853; -1 when the failure says nothing of its own
    bool Refused = false;
};

// Runs one checked request for the acting user, on the server.
Outcome Carry(const ActionRequest& r, int16_t acting)
{
    ModelState& m = Model();
    Outcome o;
    const QString& name = r.Name;
    if (name == QLatin1String("new_record")) {
        // Set before the work starts, so that a failure without a message of its own still has a
        // text to answer with.
        o.ErrorItem = 1;
        const int32_t folder = r.Numbers[0];
        if (!IsRootEl(folder) || !FormExists(r.Numbers[1])) {
            o.Refused = true;
            return o;
        }
        const RecordData made = NewRecord(folder, r.Numbers[1], acting, true, false, r.Text, false);
        o.Done = made.ID >= 1;
        if (o.Done) {
            o.Result = QString::number(made.ID);
            if (folder == m.RootNow.ID && m.RootNow.WholeView)
                EngineCalls().frSetRoot(folder, m.RecordNow.ID, false);
        }
    } else if (name == QLatin1String("clone_recs")) {
        o.ErrorItem = 3;
        std::vector<int32_t> ids = r.Ids;
        // A clone copies the record: only of what the user may read.
        if (!IsRootEl(r.Numbers[1]) || !AllAvailable(ids, acting, 1)) {
            o.Refused = true;
            return o;
        }
        o.Done =
            CloneRecords(static_cast<int32_t>(ids.size()), ids, r.Numbers[1], acting, true, r.SecondFlag);
        // A single ID goes back however many records were cloned; the client uses it to show the
        // clone.
        if (o.Done)
            o.Result = QString::number(LastCloneID());
    } else if (name == QLatin1String("move_recs")) {
        o.ErrorItem = 0;
        std::vector<int32_t> ids = r.Ids;
        if (!IsRootEl(r.Numbers[2]) || !AllAvailable(ids, acting, 2)) {
            o.Refused = true;
            return o;
        }
        int32_t source = -1;
        o.Done = MoveRecords(ids, static_cast<int32_t>(ids.size()), r.Numbers[2], acting, source);
    } else if (name == QLatin1String("del_recs")) {
        const int32_t folder = r.Numbers[0];
        RootData root;
        // Only records the named folder lists, each the user's to delete; else none goes.
        if (!IsRootEl(folder) || !LoadRootData(folder, root) || !AllAvailable(r.Ids, acting, 3)) {
            o.Refused = true;
            return o;
        }
        // All the IDs are checked before any is deleted, so a request with one foreign record
        // changes nothing.
        for (const int32_t id : r.Ids)
            if (FindRecordInRoot(id, root) < 0) {
                o.Refused = true;
                return o;
            }
        // The body is built anew from the checked numbers. Folder 5 with records 11 and 12 gives
        // del_recs, 5, 2, 11, 12, separated by character 8.
        QString body = QStringLiteral("del_recs") + kSep + QString::number(folder) + kSep +
                       QString::number(r.Ids.size());
        for (const int32_t id : r.Ids)
            body += kSep + QString::number(id);
        o.Done = DeleteRecordsForClient(body, acting);
    } else if (name == QLatin1String("new_root")) {
        o.ErrorItem = 4;
        const int32_t parent = r.Numbers[0];
        const int32_t templ = r.Numbers[1];
        // Template 0 means none. Any other must be a folder on which the acting user has at least
        // level 1.
        if (!IsRootEl(parent) || (templ != 0 && (!IsRootEl(templ) || RootLevelOfUser(templ, acting) < 1))) {
            o.Refused = true;
            return o;
        }
        QString folderName = r.Text;
        bool noShow = true;
        QString icon = QStringLiteral("<ico>root");
        const int32_t id = NewRoot(parent, acting, templ, folderName, noShow, icon);
        o.Done = id >= 1;
    } else if (name == QLatin1String("move_root")) {
        o.ErrorItem = 2;
        int32_t folder = r.Numbers[0];
        int32_t parent = r.Numbers[1];
        // The top folder has no place to be moved to, so a request naming it is refused along with
        // unknown folders.
        if (!IsRootEl(folder) || !IsRootEl(parent) || folder == kTopRootID) {
            o.Refused = true;
            return o;
        }
        // Brought into range before it is narrowed to 16 bits: 40000 becomes 32767, where a bare
        // cast would give -25536.
        o.Done = MoveRoot(folder, parent, static_cast<int16_t>(std::clamp<int32_t>(r.Numbers[2], -1, 32767)),
                          acting);
    }
    return o;
}

}  // namespace

void TellClients(int32_t clientToSkip, const QString& code, const QString& body)
{
    // With a HeldNotices scope alive the notice waits for its Send; without one it goes out at
    // once.
    if (g_held)
        g_held->emplace_back(clientToSkip, code, body);
    else
        NetToOther(clientToSkip, code, body);
}

RecordData ServerRecord()
{
    return SharedWork().NetRecordBuffer;
}

// Returns true when the server reports the action done. The call blocks, with events still
// running, until the answer comes or kNetAnswerWaitMs has passed; a record made by "new_record"
// can then be read through ServerRecord.
bool RequestServerAction(const QString& request)
{
    SharedWorkState& s = SharedWork();
    // Events run during the wait, so a second request could start inside the first. It is turned
    // away at once, with nothing sent.
    if (s.ActionRequestDepth >= 1)
        return false;
    s.ActionRequestDepth = 1;
    const int32_t n = ++s.ActionRequestSeq;
    // Registered before the request is sent, so that even a quick answer finds its entry. The
    // separator closes the number: the prefix for request 7 does not match the answer to request
    // 71.
    const int32_t id =
        AddPendingRequest(kNetData, QStringLiteral("ACTR") + QString::number(n) + kSep, -1, kNetAnswerWaitMs);
    StartupCalls().ShowProgress(QStringLiteral("1"), QString(), false);
    bool result = false;
    // Anything but 0 means the message did not go out. No answer can come then, so the entry is
    // taken off instead of waited for.
    if (netToServer(QStringLiteral("DBAC"), QString::number(n) + kSep + request) != 0) {
        CancelPendingRequest(id);
        ReportEvent(GetText(1863, 0), QStringLiteral("error"));
    } else {
        const int32_t waited = WaitPendingRequest(id);
        // Emptied before the answer is looked at: after a time-out, a refusal or another action,
        // ServerRecord gives ID -1 and not the record of an earlier request.
        s.NetRecordBuffer = RecordData();
        s.NetRecordBuffer.ID = -1;
        if (waited != kPendingAnswered) {
            ReportEvent(GetText(1863, 0), QStringLiteral("error"));
        } else {
            // Past the four letters of the code come the request number, 1 or 0, and the text:
            // "ACTR", 7, 1, 42 tells that request 7 made record 42. The text is joined again
            // because a message may hold the separator.
            const QStringList f = LastAnswer().mid(4).split(kSep);
            const QString text = f.mid(2).join(kSep);
            if (ValD(f.value(1)) == 0) {
                ReportEvent(text, QStringLiteral("error"));
            } else {
                result = true;
                const QStringList asked = request.split(kSep);
                const QString& action = asked.value(0);
                // Field 3 is the no-show flag in "new_record" and "clone_recs". In other actions
                // it means something else, but the value is used for these two alone.
                const bool noShow = asked.value(3).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
                const int32_t made = PeerID(text);
                if (action == QLatin1String("new_record") && made > 0) {
                    neLoadZqRec(made, s.NetRecordBuffer, true, true);
                    if (!noShow) {
                        RecordOpCalls().ShowRecord(made);
                        RecordOpCalls().FocusNewRecord();
                    }
                } else if (action == QLatin1String("clone_recs") && made > 0 && !noShow) {
                    RecordOpCalls().ShowRecord(made);
                    RecordOpCalls().FocusNewRecord();
                }
            }
        }
    }
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    // Every path after the depth was set comes through here. A return added above would leave the
    // depth at 1 and block later requests.
    s.ActionRequestDepth = 0;
    // The link may have gone during the wait, and the database with it.
    if (Globals().NoDatabase)
        ApplyUserRights();
    return result;
}

void RunServerAction(int32_t clientID, const QString& actionText, int32_t requestNumber)
{
    const int16_t at = FindClient(clientID);
    // The user is taken from the server's own client table, not from the request, so a client
    // cannot name another user. A connection that is unknown or has no user gets no answer.
    const int16_t acting = at >= 0 ? NetClients().Clients[static_cast<size_t>(at)].UserIndex : -1;
    if (acting < 0)
        return;
    const ActionRequest r = ParseActionRequest(actionText);
    // Cleared first, so that the test after the run sees a denial raised by this request and not
    // one left by an earlier one.
    NewRecordModule().ActionAccessDenied = false;
    Outcome o;
    QString said;
    if (!r.Valid) {
        o.Refused = true;
    } else if (!r.Known) {
        o.Done = true;
    } else {
        // The order of these three matters. The message scope is in place before anything can open
        // a box, and since destruction runs backwards, the batch ends first, then the holding of
        // notices, and the boxes come back last.
        PeerRequestScope silent;
        HeldNotices notices;
        StorageBatch batch;
        o = Carry(r, acting);
        // Copied out now, because the scope and its text are gone when the answer is put together
        // below.
        said = silent.FirstText();
        // The other clients hear of the change after the commit has succeeded. When it fails, the
        // held notices die with their scope.
        if (!batch.Commit()) {
            o.Done = false;
            ReportEvent(QStringLiteral("The request of client %1 was not stored").arg(clientID),
                        QStringLiteral("error"), true);
        } else {
            notices.Send();
        }
    }
    if (NewRecordModule().ActionAccessDenied)
        o.Refused = true;
    QString error;
    // The texts go by rank: the refusal first, then the first message the operation tried to show,
    // then the text for its ErrorItem. A delete has no such text, so it reports an error just when
    // a message was caught.
    if (o.Refused)
        error = GetText(1853, 5);
    else if (!o.Done && r.Name != QLatin1String("del_recs"))
        error = !said.isEmpty() ? said : GetText(1853, std::max(o.ErrorItem, 0));
    else if (!o.Done && !said.isEmpty())
        error = said;
    // The number goes back first because the client recognises its answer by it.
    const QString head = QString::number(requestNumber) + kSep;
    if (error.isEmpty())
        NetToClient(clientID, QStringLiteral("ACTR"), head + QStringLiteral("1") + kSep + o.Result);
    else
        NetToClient(clientID, QStringLiteral("ACTR"), head + QStringLiteral("0") + kSep + error);
}

// Brings the grid in line with a changed folder; added is how many records were appended at the
// end of its list. A folder that is not the current one just gets the status refresh.
void RefreshRootRecordRows(RootData& root, int32_t added)
{
    ModelState& m = Model();
    if (IsCurrent(root)) {
        if (root.RecordCount == 0) {
            ShowRootAgain(root.ID);
        } else if (m.RecordNow.ID != -1) {
            // Bounded by both the count and the real length, since the two may differ and the loop
            // indexes the vector.
            const int32_t n =
                std::min<int32_t>(root.RecordCount, static_cast<int32_t>(root.RecordIDs.size()));
            // The new records are the last ones: with 10 records and 3 added, i runs from 7 to 9.
            // An added of 0 leaves the rows alone.
            for (int32_t i = std::max(0, n - added); i < n && added > 0; ++i) {
                const int32_t id = root.RecordIDs[static_cast<size_t>(i)];
                // Position 0 means the record has no row yet; the test prevents a second row for
                // one already shown.
                if (RecordCommandCalls().MainGridPosition(id) == 0)
                    RecordOpCalls().AddRecordRow(id);
            }
        } else {
            ShowRootAgain(root.ID);
        }
    }
    RecordCommandCalls().RefreshRootStatus();
}

// Changes the given folder according to kind; data is one ID, a list of IDs parted by blanks, or
// for "root_changed" the fields of the notice. With views false just the data changes and no
// window is touched.
void ApplyRootChangeTo(RootData& root, const QString& kind, const QString& data, bool views)
{
    const std::vector<int32_t> ids = SplitIdList(data);
    // A list gives -1 here, which "newrec" ignores, as it takes exactly one ID.
    const int32_t single = data.contains(QLatin1Char(' ')) ? -1 : PeerID(data);
    const bool shown = views && IsCurrent(root);
    if (kind == QLatin1String("newrec")) {
        if (single < 1)
            return;
        // Cuts off slots beyond the count, so that the new ID follows the last valid one: with a
        // count of 3 and 5 slots, it lands at index 3 and the count becomes 4. A negative count is
        // taken as 0, as it would turn into a huge size.
        root.RecordIDs.resize(static_cast<size_t>(std::max(root.RecordCount, 0)));
        root.RecordIDs.push_back(single);
        root.RecordCount = static_cast<int32_t>(root.RecordIDs.size());
        if (shown) {
            if (root.RecordCount == 1)
                ShowRootAgain(root.ID);
            else
                RecordOpCalls().AddRecordRow(single);
        }
    } else if (kind == QLatin1String("recsmovefrom")) {
        std::vector<bool> marks;
        bool current = false;
        MarkRootRecords(root, ids, static_cast<int32_t>(ids.size()), marks, current);
        // Counted from the marks and not taken from the length of ids, so that the number handed
        // on agrees with the marks.
        int32_t removed = 0;
        for (const bool mark : marks)
            removed += mark ? 1 : 0;
        RemoveMarkedRootRecords(root, marks, removed);
        if (shown)
            for (const int32_t id : ids)
                RecordCommandCalls().RemoveRecordRows(id);
        if (views)
            RefreshRootRecordRows(root, 0);
    } else if (kind == QLatin1String("recsmoveto")) {
        AppendRootRecords(root, ids, static_cast<int32_t>(ids.size()));
        if (views)
            RefreshRootRecordRows(root, static_cast<int32_t>(ids.size()));
    } else if (kind == QLatin1String("root_changed")) {
        // The fields stand where the notice has them: name at 2, colour at 3, icon at 4. All from
        // 5 on is the parameters, joined again before decoding because they may hold the
        // separator.
        const QStringList f = data.split(kSep);
        root.Name = f.value(2);
        root.Color = ClampedInt32(ValD(f.value(3)));
        root.Icon = f.value(4);
        root.Params = DecodeText(f.mid(5).join(kSep));
        if (views) {
            // This hook may be unset, and calling an empty one would throw.
            if (FolderCommandCalls().UpdateFolderTreeNode)
                FolderCommandCalls().UpdateFolderTreeNode(root);
            ResetRootAccess(root.ID);
        }
    }
    if (views)
        RecordCommandCalls().RefreshRootStatus();
}

// The current folder is changed in place and its cached copy, if there is one, is renewed from it.
// Another folder is changed when it is cached; otherwise there is nothing here to update.
void ApplyRootChange(int32_t rootID, const QString& kind, const QString& data)
{
    ModelState& m = Model();
    if (rootID == m.RootNow.ID) {
        ApplyRootChangeTo(m.RootNow, kind, data, true);
        if (CachedRoot(rootID))
            UpdateRootCache(m.RootNow, false);
        return;
    }
    if (const RootData* cached = CachedRoot(rootID)) {
        // The cached entry is read-only through this pointer, so a copy is changed and then stored
        // back.
        RootData copy = *cached;
        ApplyRootChangeTo(copy, kind, data, true);
        UpdateRootCache(copy, false);
    }
}

void HandleDoneNotice(const QString& body)
{
    ModelState& m = Model();
    const QStringList f = body.split(kSep);
    const QString& name = f.value(0);
    // A notice naming an element out of range names none of ours.
    const std::optional<int32_t> named = CheckedInt32(ValD(f.value(1)));
    if (!named)
        return;
    const int32_t id = *named;
    if (name == QLatin1String("new_root")) {
        RootData root;
        LoadRootEl(id, root, 0, true);
        RootData parent;
        if (root.ParentID > 0)
            LoadRootEl(root.ParentID, parent, 0, true);
        RecordOpCalls().AddRootNode(id);
        RecordCommandCalls().RefreshRootStatus();
    } else if (name == QLatin1String("move_root")) {
        const int32_t parent = PeerID(f.value(2));
        const int32_t former = PeerID(f.value(3));
        RecordOpHooks& tree = RecordOpCalls();
        // Asked before the node is removed, as afterwards the answer would be lost.
        const bool hadNode = tree.RootNodeShown(id);
        tree.RemoveRootNode(id);
        RootData root, scratch;
        LoadRootEl(id, root, 0, true);
        LoadRootEl(parent, scratch, 0, true);
        if (former != parent && former > 0)
            LoadRootEl(former, scratch, 0, true);
        // A folder the user was looking at stays in sight in its new place.
        if (hadNode || parent == kTopRootID || tree.RootNodeShown(parent))
            tree.EnsureRootNode(id);
        RecordCommandCalls().RefreshRootStatus();
        // The current folder's node may have gone with the moved branch.
        if (tree.EnsureRootNode(m.RootNow.ID))
            tree.SelectRootNode(m.RootNow.ID);
        else
            tree.ShowSelectedRoot();
    } else if (name == QLatin1String("new_record")) {
        ApplyRootChange(id, QStringLiteral("newrec"), f.value(2));
    } else if (name == QLatin1String("del_recs")) {
        std::vector<int32_t> ids;
        // The IDs start at field 3, after the name, the folder and the count; the count itself is
        // not read.
        for (qsizetype k = 3; k < f.size(); ++k)
            ids.push_back(PeerID(f[k]));
        RootData fresh;
        // The current folder is worked on in place, so what the user sees and what is stored stay
        // one object. Any other is loaded into fresh, and the notice is dropped when that fails.
        RootData& root = id == m.RootNow.ID ? m.RootNow : fresh;
        if (&root == &fresh && !LoadRootData(id, fresh))
            return;
        DeleteRecords(m.RecordNow, root, static_cast<int32_t>(ids.size()), ids, true, true, true);
        UpdateRootCache(root, false);
    } else if (name == QLatin1String("move_recs")) {
        const int32_t target = PeerID(f.value(2));
        // Taken while the rows still stand. Once the moved records are gone from the grid, this is
        // the one trace of where the user was.
        const int32_t position =
            m.RecordNow.ID > 0 ? RecordCommandCalls().MainGridPosition(m.RecordNow.ID) : 0;
        std::vector<int32_t> ids;
        for (qsizetype k = 3; k < f.size(); ++k)
            ids.push_back(PeerID(f[k]));
        // The records held here learn their new folder before the folders are shown again: a
        // folder shown anew shows its chosen record, and a record still held in its old folder
        // would take the user there.
        for (const int32_t moved : ids) {
            const int32_t slot = FindCachedRecord(moved);
            if (slot >= 0) {
                RecordData& held = RecordCacheModule().RecordCache[static_cast<size_t>(slot)].Record;
                // The held copy keeps the ID of the folder it left in its moved-from field, next
                // to the new folder in RootID.
                PutFieldData(held, kFieldMovedFrom, QString::number(id), -2);
                held.RootID = target;
            }
            // The next read takes the record from the server, where it now lives.
            RecordData fresh;
            neLoadZqRec(moved, fresh, true, true);
        }
        const QString list = JoinBlank(ids);
        // Both folders get the same list: records 11 and 12 travel as "11 12", first out of the
        // source and then into the target. A folder that is neither current nor cached is passed
        // over.
        ApplyRootChange(id, QStringLiteral("recsmovefrom"), list);
        ApplyRootChange(target, QStringLiteral("recsmoveto"), list);
        // When the current folder lost its current record, the one nearest to the old position is
        // shown, so that the user is not left without a record.
        if (m.RootNow.ID == id &&
            (m.RecordNow.ID <= 0 || RecordCommandCalls().MainGridPosition(m.RecordNow.ID) == 0))
            RecordCommandCalls().ShowNearestRecord(position);
    } else if (name == QLatin1String("clone_recs")) {
        // Clones leave their originals in place, so this is the receiving half of a move without
        // the removing half.
        ApplyRootChange(id, QStringLiteral("recsmoveto"), f.value(3));
    }
}

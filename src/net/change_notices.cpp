// Change notices between the copies of a shared database: record locks, saved records and
// folders, shared variables, a user's new password and messages between users.
#include "actions/action_context.h"
#include "actions/action_executor.h"
#include "actions/action_hooks.h"
#include "common/number_text_helpers.h"
#include "common/param_string.h"
#include "data/record_commands.h"
#include "data/record_title.h"
#include "engine/users/access_levels.h"
#include "engine/records/edit_locks.h"
#include "engine/model/element_lookups.h"
#include "engine/engine_notices.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/records/stored_files.h"
#include "engine/users/users_login.h"
#include "net/lock_line.h"
#include "net/net_clients.h"
#include "net/net_files.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "net/net_serve.h"
#include "net/peer_requests.h"
#include "net/pending_requests.h"
#include "net/record_serial.h"
#include "net/save_group.h"
#include "net/server_actions.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"
#include "startup/message_box.h"
#include "startup/startup_hooks.h"
#include "startup/text_services.h"
#include "startup/text_table.h"

#include <QTimer>

#include <optional>
#include <utility>

namespace {

// Separates the fields of a notice. Freeing record 17 sends "rec_free", "17" and "False" with this
// character between them.
const QChar kSep(8);
const QString kDbch = QStringLiteral("DBCH");

bool IsServer()
{
    return Model().NetMode == kNetServer;
}

// Gives null for -1, the index of a connection without a user, and for an index past the user
// count or the list itself. The pointer leads into the model's list and holds only as long as that
// list is not changed.
const UserDef* UserAt(int32_t index)
{
    const ModelState& m = Model();
    if (index < 0 || index >= m.UserCount || index >= static_cast<int32_t>(m.Users.size()))
        return nullptr;
    return &m.Users[static_cast<size_t>(index)];
}

// Writes to the log only. The client learns nothing of the refusal unless the caller sends an
// Answer as well.
void Refused(int32_t client, const QString& kind, const QString& why)
{
    ReportEvent(
        QStringLiteral("A change notice \"%1\" of client %2 was refused: %3").arg(kind).arg(client).arg(why),
        QStringLiteral("warning"), true);
}

// An empty refusal means that the request was granted. The number is padded to eight places so
// that the refusal starts at a fixed position, where RequestRecordLock cuts it off; both sides
// have to keep the same width.
void Answer(int32_t client, int32_t number, const QString& refusal)
{
    NetToClient(client, QStringLiteral("DRES"),
                QString::number(number).leftJustified(8, QLatin1Char(' ')) + refusal);
}

void ShownRecordAccess(int32_t id)
{
    if (id > 0 && Model().RecordNow.ID == id)
        ActionCalls().ApplyCurrentRecordAccess();
}

QString RecordChangedBody(const RecordData& record)
{
    return QStringLiteral("rec_changed") + kSep + QString::number(record.ID) + kSep +
           QStringLiteral("False") + kSep + recordToNetText(record);
}

// What a client whose user may not see the record learns of it: where it is, and that it is
// closed to it, never its values.
RecordData ClosedCopy(const RecordData& record)
{
    RecordData closed;
    closed.ID = record.ID;
    closed.RootID = record.RootID;
    closed.FormID = record.FormID;
    // The IDs, the texts and the count describe the same single field and have to stay in step.
    closed.FieldIDs = {kFieldOwnLevels};
    closed.ValueTexts = {QStringLiteral("1")};
    closed.FieldCount = 1;
    return closed;
}

// A saved record goes to every other client: whole to those whose user may see it.
void PassRecordOn(int32_t sender, RecordData& record)
{
    const ClientTableState& t = NetClients();
    // The whole record is encoded once for all clients, and the closed copy only when the first
    // client needs it.
    const EncodedNetMessage full = EncodeNetMessage(kDbch, RecordChangedBody(record));
    EncodedNetMessage closed;
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i) {
        const ClientInfo& c = t.Clients[static_cast<size_t>(i)];
        // The sender has these values already, and a connection without a user has no rights to
        // measure.
        if (c.ID == sender || c.UserIndex < 0)
            continue;
        if (GetRecordAccessLevel(record, false, c.UserIndex, -1) > 0) {
            NetToClient(c.ID, full);
        } else {
            if (closed.Bytes.isEmpty())
                closed = EncodeNetMessage(kDbch, RecordChangedBody(ClosedCopy(record)));
            NetToClient(c.ID, closed);
        }
    }
}

// On the server this is a request: the IDs are tested in turn, the first failure ends the test,
// and no lock is entered unless they all pass. On a client it is news from the server and is taken
// over without a test.
void BeginChange(int32_t client, const ChangeNotice& n, const QString& body)
{
    const ModelState& m = Model();
    int32_t owner = 0;
    if (IsServer()) {
        // The acting user comes from the connection's own entry, not from the notice. An unknown
        // connection or one without a user ends the request without an answer.
        const int16_t at = FindClient(client);
        const int16_t acting = at >= 0 ? NetClients().Clients[static_cast<size_t>(at)].UserIndex : -1;
        const UserDef* user = UserAt(acting);
        if (!user)
            return;
        owner = user->ID;
        QString refusal;
        for (const int32_t id : n.Ids) {
            if (id < 1)
                continue;
            int16_t level = GetRecordAccessLevelByID(id, false, acting);
            // A user who may change the record but finds it held by another, or free but owed to
            // one who was refused it before, is refused and waits his turn in its line.
            const bool mayChange = level >= 2 || RecordRightsLevelByID(id, acting) >= 2;
            const bool held = GetEditLockOwner(id) == owner;
            // Take a user with rights of 3 whose present level is 1 because another holds the
            // record: he may change it and does not hold it, so he joins the line and is refused.
            // A level of 2 or more is refused too if the line does not let him in yet. If he holds
            // the lock himself, his level stands.
            if (mayChange && !held && (level < 2 || !LockLineLetsIn(id, owner))) {
                level = 1;
                JoinLockLine(id, owner);
            }
            if (level >= 2)
                continue;
            // A record the user may not see keeps its title to itself.
            refusal = QString::number(id);
            // At level 1 the refusal reads like "17, Invoice", at level 0 just "17".
            if (level > 0) {
                RecordData rec;
                neLoadZqRec(id, rec, false, true);
                refusal += QStringLiteral(", ") + GetRecordTitle(rec);
            }
            break;
        }
        // Without a request number nobody waits for an answer. The grant object exists only while
        // a granting answer is being sent and ends with this block, before the locks are entered.
        if (n.RequestNumber > 0) {
            std::optional<LockGrantAnswer> grant;
            if (refusal.isEmpty())
                grant.emplace();
            Answer(client, n.RequestNumber, refusal);
        }
        if (!refusal.isEmpty())
            return;
        // The user's turn has come, so he gives up his place in the line of each record.
        for (const int32_t id : n.Ids)
            if (id > 0)
                LeaveLockLine(id, owner);
    } else {
        // A client is not told which user holds the record. The server's user is entered as the
        // owner, or 0 if he is not known.
        const UserDef* server = UserAt(NetSession().ServerUserIndex);
        owner = server ? server->ID : 0;
    }
    // The loop only notes whether the shown record is among the IDs, so its access is applied
    // once, after all the locks are in.
    bool shown = false;
    for (const int32_t id : n.Ids) {
        AddEditLock(owner, id);
        shown = shown || (id > 0 && id == m.RecordNow.ID);
    }
    if (shown)
        ShownRecordAccess(m.RecordNow.ID);
    ClientListListeners().Notify(true);
    if (IsServer())
        NetToOther(client, kDbch, body);
}

// The server's copy of a record a client's save could not replace: back to that client, and
// its lock freed for the others.
void GiveStoredRecordBack(int32_t client, int32_t id, const QString& why, bool keepLock = false)
{
    ReportEvent(QStringLiteral("The record %1 of client %2 was not stored: %3").arg(id).arg(client).arg(why),
                QStringLiteral("error"), true);
    if (!keepLock)
        RemoveEditLock(id);
    RecordData stored;
    neLoadZqRec(id, stored, true, true);
    // An ID that does not match after loading means that no stored copy was found. Then, or if the
    // record is hidden, the client gets no copy back.
    if (stored.ID == id && !stored.Hidden)
        NetToClient(client, kDbch, RecordChangedBody(stored));
    NetToOther(client, kDbch,
               QStringLiteral("rec_free") + kSep + QString::number(id) + kSep + QStringLiteral("False"));
    ShownRecordAccess(id);
    ClientListListeners().Notify(true);
}

// Whether the two copies of a record give it the same owner and the same rights.
bool SameRecordAccess(RecordData& a, RecordData& b)
{
    // The fields are gathered from both copies, so a right that only one of them carries is
    // compared as well. A field in both is merely compared twice.
    std::vector<int32_t> fields;
    for (RecordData* r : {&a, &b})
        for (int32_t i = 0; i < r->FieldCount && i < static_cast<int32_t>(r->FieldIDs.size()); ++i)
            if (IsRecordAccessField(r->FieldIDs[static_cast<size_t>(i)]))
                fields.push_back(r->FieldIDs[static_cast<size_t>(i)]);
    for (const int32_t field : fields)
        if (zqGetData(a, field) != zqGetData(b, field))
            return false;
    return true;
}

// Who made a record and when, and who changed it last, are the server's to write: a client's
// copy says only what its user typed. The save stamps the change afresh when anything else
// differs.
void KeepServerStamps(RecordData& record, RecordData& stored)
{
    // A stamp that the stored record lacks is taken out of the client's copy too, so a client can
    // neither alter one nor add one.
    for (const int32_t field : {kFieldCreated, kFieldCreatedBy, kFieldUpdated, kFieldUpdatedBy}) {
        if (FindFieldIndex(stored, field) >= 0)
            PutFieldData(record, field, zqGetData(stored, field), -2);
        else
            RemoveFieldData(record, field);
    }
}

// Ends an edit on the server, either by letting the lock go or by saving the record. A refusal
// before the lock is confirmed changes nothing, as the lock is not this user's. A failure after
// that goes through GiveStoredRecordBack, which frees the lock and sends the stored values back.
void ServerRecordDone(int32_t client, const ChangeNotice& n, const QString& body)
{
    const int16_t at = FindClient(client);
    const int16_t acting = at >= 0 ? NetClients().Clients[static_cast<size_t>(at)].UserIndex : -1;
    const UserDef* user = UserAt(acting);
    const int32_t id = n.ID;
    if (!user)
        return;
    // Only the user who holds the lock lets the record go or changes it.
    if (id < 1 || GetEditLockOwner(id) != user->ID) {
        Refused(client, n.Kind, QStringLiteral("record %1 is not locked by its user").arg(id));
        return;
    }
    if (n.Kind == QLatin1String("rec_free")) {
        RemoveEditLock(id);
        ShownRecordAccess(id);
        ClientListListeners().Notify(true);
        // The others see the record as editable again.
        NetToOther(client, kDbch, body);
        return;
    }
    if (!n.Valid) {
        GiveStoredRecordBack(client, id, QStringLiteral("a damaged record"));
        return;
    }
    // Loaded before the save, because the old state is needed for the checks, for the stamps and
    // afterwards for NoteSavedRecordFiles.
    RecordData stored;
    neLoadZqRec(id, stored, true, true);
    RecordData record = n.Record;
    // A save changes values only. It cannot move a record to another folder or form, nor bring
    // back one that is hidden or gone.
    if (stored.ID != id || stored.Hidden || record.RootID != stored.RootID ||
        record.FormID != stored.FormID) {
        GiveStoredRecordBack(client, id, QStringLiteral("its folder or form differs"));
        return;
    }
    // Only a user with full control of the record hands out its rights, as at the program's own
    // window: an editor's save keeps them.
    if (!SameRecordAccess(record, stored) && RecordRightsLevelByID(id, acting) < 3) {
        GiveStoredRecordBack(client, id, QStringLiteral("its rights are not the user's to change"));
        return;
    }
    // This has to come before SaveRecEl, or the client's stamps would reach the file.
    KeepServerStamps(record, stored);
    // The copy came over the net and has no place in this program's cache, so the cache position
    // is cleared.
    record.CacheIndex = -1;
    record.CacheSlot = -1;
    record.Changed = true;
    // Only a group that was really begun is ended, and once on each path: with false after a
    // failed save, with true at the very end, when the record has gone out to the others.
    const bool grouped = BeginGroupedSave(client, id);
    if (!SaveRecEl(record, user->ID)) {
        if (grouped)
            EndGroupedSave(false);
        GiveStoredRecordBack(client, id, QStringLiteral("the file refused it"));
        return;
    }
    NoteSavedRecordFiles(client, stored, record);
    // The lock is freed only now that the file has taken the record. Freed earlier, it would let
    // another user begin on the old values.
    RemoveEditLock(id);
    record.Changed = false;
    RefreshCachedRecord(record);
    ClientListListeners().Notify(true);
    // No separate rec_free is needed: a client receiving rec_changed removes the lock in
    // ClientRecordDone just the same.
    PassRecordOn(client, record);
    if (grouped)
        EndGroupedSave(true);
}

// Takes the server's word that an edit is over. The lock goes in either case; the record itself is
// taken over only from a valid rec_changed.
void ClientRecordDone(const ChangeNotice& n)
{
    const int32_t id = n.ID;
    if (id < 1)
        return;
    RemoveEditLock(id);
    ClientListListeners().Notify(true);
    if (n.Kind == QLatin1String("rec_free") || !n.Valid) {
        ShownRecordAccess(id);
        return;
    }
    RecordData record = n.Record;
    // The new values may change who can see the record, so what was remembered is dropped before
    // the level is worked out again.
    ForgetRecordVisibility(id);
    // A closed copy from PassRecordOn is meant to end up here: its rows leave the lists.
    if (GetRecordAccessLevel(record, false, -1, -1) <= 0) {
        RecordCommandCalls().RemoveRecordRows(id);
        record.Hidden = true;
    }
    // Hidden is set for the packed record only and taken back before the cached record is
    // refreshed.
    UpdatePackedRecord(record, false, -1);
    record.Hidden = false;
    RefreshCachedRecord(record);
    ShownRecordAccess(id);
}

// A client applies the change at once. The server tries it on a loaded copy and saves that first,
// so its live folder and the other clients change only after the file has taken it.
void RootChanged(int32_t client, const ChangeNotice& n, const QString& body)
{
    if (!n.Valid)
        return;
    if (!IsServer()) {
        ApplyRootChange(n.ID, QStringLiteral("root_changed"), body);
        return;
    }
    const int16_t at = FindClient(client);
    const int16_t acting = at >= 0 ? NetClients().Clients[static_cast<size_t>(at)].UserIndex : -1;
    if (!IsRootEl(n.ID) || RootLevelOfUser(n.ID, acting) < 3) {
        Refused(client, n.Kind, QStringLiteral("folder %1 is not the user's to change").arg(n.ID));
        return;
    }
    RootData root;
    if (!LoadRootData(n.ID, root))
        return;
    ApplyRootChangeTo(root, QStringLiteral("root_changed"), body, false);
    if (!SaveRootEl(n.ID, root, true)) {
        ReportEvent(QStringLiteral("The folder %1 of client %2 was not stored").arg(n.ID).arg(client),
                    QStringLiteral("error"), true);
        return;
    }
    ApplyRootChange(n.ID, QStringLiteral("root_changed"), body);
    NetToOther(client, kDbch, body);
}

// Past the first test each outcome is answered, the refusals included, because a client waiting
// for this number would otherwise sit until its wait runs out.
void NewPassword(int32_t client, const ChangeNotice& n)
{
    if (!IsServer() || !n.Valid)
        return;
    const int16_t at = FindClient(client);
    const int16_t acting = at >= 0 ? NetClients().Clients[static_cast<size_t>(at)].UserIndex : -1;
    ModelState& m = Model();
    // Only the connection's own user, who knows the password it replaces.
    if (acting < 0 || n.ID != acting || !UserAt(acting) ||
        !PasswordMatches(m.Users[static_cast<size_t>(acting)].Password, n.OldPassword.toLower())) {
        Refused(client, n.Kind, QStringLiteral("not the user's own password"));
        Answer(client, n.RequestNumber, GetText(730, 1));
        return;
    }
    // A group without full access changes its passwords only where the database lets users do so.
    if (ConnectionGroupLevel(client) != 3 &&
        GetParLong(m.DatabaseNow.Params, QStringLiteral("login_allow_change_password")) != 1) {
        Refused(client, n.Kind, QStringLiteral("the database lets no user change a password"));
        Answer(client, n.RequestNumber, GetText(1853, 5));
        return;
    }
    UserDef& user = m.Users[static_cast<size_t>(acting)];
    // Kept so that a failed save can put the old password back; otherwise the running model and
    // the file would differ.
    const QString before = user.Password;
    // The check above also turns the old password to lower case. Both places have to agree, or a
    // password typed with capitals would no longer match.
    SetUserPassword(user, n.NewPassword.toLower());
    if (!SaveHeadEl(m.DatabaseNow)) {
        user.Password = before;
        Answer(client, n.RequestNumber, GetText(1863, 3));
        return;
    }
    Answer(client, n.RequestNumber, QString());
}

// An empty list means everyone. Otherwise it holds logins separated by commas, compared without
// regard to case or outer spaces: "desk1, Desk2" reaches the login "desk2". With no user logged
// in, only the empty list matches.
bool IsRecipient(const QString& recipients)
{
    if (recipients.trimmed().isEmpty())
        return true;
    const UserDef* me = UserAt(Model().UserIndexNow);
    if (!me)
        return false;
    const QString own = me->Login.trimmed();
    for (const QString& name : recipients.split(QLatin1Char(',')))
        if (name.trimmed().compare(own, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ReceiveMessage(int32_t client, const ChangeNotice& n)
{
    if (!n.Valid)
        return;
    // Fields 1 to 3 are read directly, relying on the Valid test above. The sender in field 4 may
    // be missing and is then empty.
    const QStringList& f = n.Fields;
    QString text = f[1];
    QString mode = f[2];
    const QString recipients = f[3];
    QString from = f.value(4);
    if (IsServer()) {
        const int16_t at = FindClient(client);
        const UserDef* sender =
            UserAt(at >= 0 ? NetClients().Clients[static_cast<size_t>(at)].UserIndex : -1);
        if (!sender)
            return;
        // The login of the connection replaces whatever sender the notice named.
        from = sender->Login;
    }
    // Only the server's own user blocks and frees the others' work.
    const QString command = mode.left(3);
    // An empty sender marks a message of the server itself. For others a block or unblock command
    // is dropped, but the text is still delivered.
    if (!from.isEmpty() && (command == QLatin1String("blc") || command == QLatin1String("ubl")))
        mode.clear();
    // Sent on after the mode was settled, and before the recipient test, since each client makes
    // that test for itself.
    if (IsServer())
        NetToOther(client, kDbch,
                   QStringLiteral("msg") + kSep + text + kSep + mode + kSep + recipients + kSep + from);
    if (!IsRecipient(recipients))
        return;
    // The message script runs once the dispatcher has finished with this event.
    QTimer::singleShot(0, [text, mode, from] {
        RunNetMessage(text, mode, from.isEmpty() ? QStringLiteral("Server") : from);
    });
}

}  // namespace

// Opens GiveStoredRecordBack to code outside this file. With keepLock the record's lock stays in
// place here.
void HandBackSave(int32_t client, int32_t id, const QString& why, bool keepLock)
{
    GiveStoredRecordBack(client, id, why, keepLock);
}

// The script can set the variable "cancel" to 1, which stops both the notification and a block
// command. Its changes to "text" do not reach the notification, which uses the text passed in.
// Without a script "cancel" stays 0.
void RunNetMessage(const QString& text, const QString& mode, const QString& from)
{
    QString variables;
    SetPar(variables, QStringLiteral("text"), text);
    SetPar(variables, QStringLiteral("from"), from);
    SetPar(variables, QStringLiteral("cancel"), QStringLiteral("0"));
    const QString script = GetPar(Model().DatabaseNow.Params, QStringLiteral("netmsg_script"));
    if (!script.isEmpty())
        RunAction(script, &Model().RecordNow, nullptr, variables);
    if (GetPar(variables, QStringLiteral("cancel")) == QLatin1String("1"))
        return;
    if (!text.isEmpty())
        EventHooks().ShowNotification(text, QStringLiteral("netmsg"), QString(), QString(), false);
    // Only the first three letters count as the command; a mode that starts otherwise just shows
    // the text.
    const QString command = mode.left(3);
    if (command == QLatin1String("blc")) {
        SharedWork().NetBlocked = true;
        StartupCalls().ShowProgress(QStringLiteral("50"), GetText(2830, 1), false);
    } else if (command == QLatin1String("ubl")) {
        SharedWork().NetBlocked = false;
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    }
}

bool NetBlocked()
{
    return SharedWork().NetBlocked;
}

void EndNetBlock()
{
    // Tests and clears the flag in one step, so a second call, or one without a block, leaves the
    // progress display alone.
    if (!std::exchange(SharedWork().NetBlocked, false))
        return;
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
}

// The way in for a notice on both sides. The kind picks the handler, and an unknown kind is
// ignored. On the server the handlers measure the request against the connection's user; on a
// client they apply what the server sent.
void HandleChangeNotice(int32_t client, const QString& body)
{
    const ChangeNotice n = ParseChangeNotice(body);
    const QString& kind = n.Kind;
    // A peer's notice never opens a box here.
    std::optional<PeerRequestScope> silent;
    if (IsServer())
        silent.emplace();
    if (kind == QLatin1String("stat")) {
        // On a client the notice came from the server, so -1 stands in place of a client ID.
        ReceiveSavedVariable(body, IsServer() ? client : -1);
    } else if (kind == QLatin1String("new_pass")) {
        NewPassword(client, n);
    } else if (kind == QLatin1String("file_changed")) {
        // Only the transport's own report of a written file makes one on the server.
        if (!IsServer() && n.Valid)
            NoteFileElChanged(n.ID, QString());
    } else if (kind == QLatin1String("msg")) {
        ReceiveMessage(client, n);
    } else if (kind == QLatin1String("root_changed")) {
        RootChanged(client, n, body);
    } else if (kind == QLatin1String("rec_change_begin")) {
        // BeginChange does not test Valid itself, unlike the record, folder, password and message
        // handlers.
        if (n.Valid)
            BeginChange(client, n, body);
    } else if (kind == QLatin1String("rec_changed") || kind == QLatin1String("rec_free")) {
        if (IsServer())
            ServerRecordDone(client, n, body);
        else
            ClientRecordDone(n);
    }
}

// Without wait, true only means that the request was sent. With wait, true means that the server
// granted it. While the work mode is being prepared the request is not sent at all.
bool RequestRecordLock(const QString& request, bool wait, bool paced)
{
    if (Model().PreparingWorkMode)
        return false;
    if (!wait)
        return netToServer(kDbch, request) == 0;
    SharedWorkState& s = SharedWork();
    const int32_t n = ++s.LockRequestSeq;
    const QString number = QString::number(n);
    // The wait is registered before the request goes out, so even a very quick answer finds it.
    // The key repeats the start of the message that Answer builds, padding included.
    const int32_t id = AddPendingRequest(
        kNetData, QStringLiteral("DRES") + number.leftJustified(8, QLatin1Char(' ')), -1, kNetAnswerWaitMs);
    StartupCalls().ShowProgress(QStringLiteral("1"), QString(), paced);
    // The lock request ends its ID list with the negated number; the others carry it as a field.
    const bool lock = request.startsWith(QLatin1String("rec_change_begin"));
    // With number 7 a lock request gets " -7" added to its IDs, another request a separator and
    // "7".
    const QString body = request + (lock ? QStringLiteral(" -") + number : QString(kSep) + number);
    if (netToServer(kDbch, body) != 0) {
        // Nothing was sent, so the entry is withdrawn; no answer could ever settle it.
        CancelPendingRequest(id);
        StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
        return false;
    }
    const int32_t result = WaitPendingRequest(id);
    StartupCalls().ShowProgress(QStringLiteral("200"), QString(), false);
    if (result != kPendingAnswered) {
        ShowMessage(GetText(1863, 1), kMsgOkOnly, QString());
        return false;
    }
    const QString answer = LastAnswer();
    // "DRES" and the padded number make 4 + 8 = 12 characters. An answer of just that length is a
    // grant; what follows is the refusal, a record number with perhaps its title for a lock, a
    // finished sentence for the rest.
    if (answer.size() > 12) {
        const QString refusal = answer.mid(12);
        if (lock)
            ReportEvent(ReplaceStar(GetText(577, 0), refusal), QStringLiteral("Error"));
        else
            ShowMessage(refusal, kMsgExclamation, QString());
        return false;
    }
    return true;
}

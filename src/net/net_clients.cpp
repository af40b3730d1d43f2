/*
 * Keeps the server's table of connected clients and takes each from connection to login to
 * departure. ClientConnected adds an entry; ReceiveClientInfo checks the copy's build, protocol
 * and program, then hands the name and password to LoginNetClient. A login waits out earlier
 * failures, has its password compared on a pool thread and returns to the window thread, where
 * Welcome binds the user or the failure is counted. Because entries move when clients leave, the
 * delayed steps carry the client's ID and look the entry up again.
 */
#include "net/net_clients.h"
#include "net/net_requests.h"

#include "actions/action_hooks.h"
#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/records/edit_locks.h"
#include "engine/engine_notices.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "engine/users/users_login.h"
#include "net/net_dispatch.h"
#include "net/net_files.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "platform/storage/storage_net.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/intro_form.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QStringList>
#include <QThreadPool>
#include <QTime>
#include <QTimer>

#include <algorithm>
#include <map>

namespace {

// Separates the fields inside a message body; the first field names the kind of message, as in
// "welcome", "error" or "login_info".
const QChar kSep(8);
const QString kCcre = QStringLiteral("CCRE");

// Every message of every client stamps its line in the client list: the local time, which
// costs a look at the time zone, is made again only when the second turns.
QString TimeNowText()
{
    static qint64 second = -1;
    static QString text;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (now != second) {
        second = now;
        text = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    }
    return text;
}

// Null for an index outside the table, so the -1 of FindClient can be passed straight in. The
// pointer holds only until the table gains or loses an entry.
ClientInfo* ClientAt(int16_t index)
{
    ClientTableState& t = NetClients();
    if (index < 0 || index >= t.ClientCount || index >= static_cast<int16_t>(t.Clients.size()))
        return nullptr;
    return &t.Clients[static_cast<size_t>(index)];
}

void ClientsChanged()
{
    MainCaptionListeners().Notify();
    ClientListListeners().Notify(false);
}

// A stored value to compare against when no user has the given name, so that the time a
// refusal takes tells nothing about which names exist.
const QString& UnknownUserHash()
{
    // Hashed once and then kept, since making the value is as slow as a password hash is meant to
    // be.
    static const QString hash = HashPassword(QStringLiteral("no such user"));
    return hash;
}

// Null when the user's group index points at no group; callers treat such a user as having no
// access.
const GroupDef* GroupOf(const UserDef& u)
{
    const ModelState& m = Model();
    if (u.GroupIndex < 0 || u.GroupIndex >= m.GroupCount || u.GroupIndex >= static_cast<int>(m.Groups.size()))
        return nullptr;
    return &m.Groups[static_cast<size_t>(u.GroupIndex)];
}

// A user has one session at a time: whoever is logged in already, or is the user of this program
// itself, is not taken. The index must be below UserSlots, as it is not checked here.
bool MayLogIn(int i)
{
    const ModelState& m = Model();
    const UserDef& u = m.Users[static_cast<size_t>(i)];
    return u.Active == 1 && !u.LoggedIn && i != m.UserIndexNow;
}

// The smaller of the stored count and the real list length, so that a loop up to it stays inside
// Users even when the two differ.
int UserSlots()
{
    const ModelState& m = Model();
    return std::min<int>(m.UserCount, static_cast<int>(m.Users.size()));
}

// The users a login names, with their stored values: compared away from the window thread.
struct LoginCandidate {
    int16_t Index = -1;
    QString Login;
    QString Stored;
};

// Copies the names and stored values, because the worker thread must not read the model while the
// window thread may change it. Names compare without regard to case, so one name can give several
// candidates.
std::vector<LoginCandidate> LoginCandidates(const QString& name)
{
    const ModelState& m = Model();
    std::vector<LoginCandidate> out;
    for (int i = 0; i < UserSlots(); ++i) {
        const UserDef& u = m.Users[static_cast<size_t>(i)];
        if (MayLogIn(i) && u.Login.compare(name, Qt::CaseInsensitive) == 0)
            out.push_back({static_cast<int16_t>(i), u.Login, u.Password});
    }
    return out;
}

// On a worker thread: the candidates whose password matches, in order. With none, the unknown
// user's value is compared, so that the time taken tells nothing about which names exist.
std::vector<int16_t> MatchingCandidates(const std::vector<LoginCandidate>& candidates,
                                        const QString& unknownHash, const QString& password)
{
    std::vector<int16_t> out;
    for (const LoginCandidate& c : candidates)
        if (PasswordMatches(c.Stored, password))
            out.push_back(c.Index);
    if (candidates.empty())
        PasswordMatches(unknownHash, password);
    return out;
}

// Back on the window thread: the first matching user who may still log in, as compared.
int16_t ChosenLoginUser(const std::vector<LoginCandidate>& candidates, const std::vector<int16_t>& matching)
{
    const ModelState& m = Model();
    for (const int16_t i : matching) {
        // The range check comes first, since MayLogIn indexes the users without one and the list
        // may have become shorter.
        if (i >= UserSlots() || !MayLogIn(i))
            continue;
        const UserDef& u = m.Users[static_cast<size_t>(i)];
        const auto was = std::find_if(candidates.begin(), candidates.end(),
                                      [i](const LoginCandidate& c) { return c.Index == i; });
        if (was == candidates.end() || u.Login != was->Login || u.Password != was->Stored)
            continue;
        const GroupDef* g = GroupOf(u);
        if (g && g->AccessLevel > 0)
            return i;
    }
    return -1;
}

// Failed logins across connections, per address and per account (lower case), in memory.
struct LoginFailures {
    int Count = 0;
    QElapsedTimer Last;
};
struct LoginThrottleState {
    std::map<QString, LoginFailures> ByAddress;
    std::map<QString, LoginFailures> ByAccount;
    // Logins whose password is compared on a worker; a reset makes their answers stale.
    int InCheck = 0;
    // Raised by each reset; a held or running check keeps the number it started with and gives up
    // when it no longer agrees.
    uint64_t Generation = 1;
};
LoginThrottleState& Throttle()
{
    static LoginThrottleState state;
    return state;
}

// No more names and addresses are kept than this; the oldest go first.
constexpr size_t kMaxThrottleEntries = 4096;

// Counts one more failure for the key. At the size limit a new key first pushes out the entry
// whose last failure or look lies furthest back; a key already present needs no room.
void NoteFailure(std::map<QString, LoginFailures>& table, const QString& key)
{
    if (table.size() >= kMaxThrottleEntries && !table.count(key)) {
        auto oldest = table.begin();
        for (auto it = table.begin(); it != table.end(); ++it)
            if (it->second.Last.elapsed() > oldest->second.Last.elapsed())
                oldest = it;
        table.erase(oldest);
    }
    LoginFailures& f = table[key];
    // A new entry's timer has not been started, so it is tested for validity before its age is
    // asked. After the keeping time the count begins again at 1.
    if (f.Last.isValid() && f.Last.elapsed() > kNetLoginFailuresKeptMs)
        f.Count = 0;
    ++f.Count;
    f.Last.start();
}

// Milliseconds this key still has to wait, 0 when it has no recent failure.
int HoldOf(const std::map<QString, LoginFailures>& table, const QString& key)
{
    const auto it = table.find(key);
    if (it == table.end() || it->second.Count < 1 || it->second.Last.elapsed() > kNetLoginFailuresKeptMs)
        return 0;
    // The wait doubles with each failure and stops growing at the sixth: with a unit of 1000 ms
    // that is 1000, 2000, 4000 and so on up to 32000. Three failures, the last look 1500 ms ago,
    // leave 4000 - 1500 = 2500 ms.
    const qint64 delay = qint64(NetLoginDelayUnitMs()) << std::min(it->second.Count - 1, 5);
    return static_cast<int>(std::max<qint64>(0, delay - it->second.Last.elapsed()));
}

QString AccountKey(const QString& name)
{
    return name.toLower();
}

// Drops the client a little later, so that the answer just sent reaches it first.
void DropSoon(int32_t id)
{
    QTimer::singleShot(NetLoginDelayUnitMs(), [id] {
        if (FindClient(id) >= 0)
            ffnDropClient(id);
    });
}

// Logs the client in as user i, who must already have passed ChosenLoginUser. The answer gives the
// client its user index, its own ID, the index of the server's user, the IDs of the records now
// locked and the server's time of day in seconds.
void Welcome(ClientInfo& c, int16_t i)
{
    ModelState& m = Model();
    UserDef& u = m.Users[static_cast<size_t>(i)];
    const GroupDef* g = GroupOf(u);
    // The connection acts for this user from now on, and only now lets its messages in.
    ffnSetConnectionUser(c.ID, u.ID, g ? g->ID : 0);
    ffnSetAccessLevel(c.ID, 1);
    c.UserIndex = i;
    u.LoggedIn = true;
    const EditLockState& locks = EditLockModule();
    QStringList ids;
    for (int32_t k = 0; k < locks.RecordLockCount && k < static_cast<int32_t>(locks.RecordLocks.size()); ++k)
        ids << QString::number(locks.RecordLocks[static_cast<size_t>(k)].RecordID);
    SaveHeadEl(m.DatabaseNow);
    const double seconds = QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
    NetToClient(c.ID, kCcre,
                QStringLiteral("welcome") + kSep + QString::number(i) + kSep + QString::number(c.ID) + kSep +
                    QString::number(m.UserIndexNow) + kSep + ids.join(QLatin1Char(' ')) + kSep +
                    QString::number(seconds, 'f', 2));
    ClientListListeners().Notify(false);
    AddActivityLog(i, GetText(6220, 2));
}

// The answer to a failed login: the greeting and, unless login_hide_list is set, the names that
// can still log in, each ended by CR LF.
QString LoginInfoBody()
{
    const ModelState& m = Model();
    QString list;
    if (GetParLong(m.DatabaseNow.Params, QStringLiteral("login_hide_list")) == 0) {
        for (int i = 0; i < UserSlots(); ++i)
            if (MayLogIn(i))
                list += m.Users[static_cast<size_t>(i)].Login + QStringLiteral("\r\n");
    }
    return QStringLiteral("login_info") + kSep +
           GetPar(m.DatabaseNow.Params, QStringLiteral("login_greeting")) + kSep + list;
}

void Refuse(ClientInfo& c, const QString& text)
{
    NetToClient(c.ID, kCcre, QStringLiteral("error") + kSep + text);
    DropSoon(c.ID);
}

}  // namespace

ClientTableState& NetClients()
{
    static ClientTableState state;
    return state;
}

// Returned by reference so that the unit can be changed; the waits before a login, the delays of
// failed answers and the pause before a drop all scale with it.
int& NetLoginDelayUnitMs()
{
    static int unit = 1000;
    return unit;
}

// Forgetting the failures also turns away the logins still being compared, which would otherwise
// report to a table that has been emptied.
void ResetNetClients()
{
    NetClients() = ClientTableState();
    NetLoginDelayUnitMs() = 1000;
    ForgetLoginFailures();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetNetClients)

void ApplyNetTimeLimits()
{
    // An option that is missing, zero or negative gives the default, and larger values stop at 300
    // seconds: 0 becomes 5000 ms for the handshake, 20 becomes 20000 ms and 900 becomes 300000 ms.
    const auto seconds = [](const char* key, int unset) {
        const int32_t set = GetParLong(OptionsModule().OptionsParams, QString::fromLatin1(key));
        return 1000 * (set <= 0 ? unset : std::min<int32_t>(set, 300));
    };
    NetTimings timings;
    timings.HandshakeMs = seconds("net_handshake_seconds", 5);
    timings.LoginMs = seconds("net_login_seconds", 10);
    ProgramNetTransport().SetTimings(timings);
}

// How long the answer to a connection's failed login is held back: with a unit of 1000 ms it is
// 1000, 2000, 4000, then 8000 from the fourth failure on. This count belongs to one connection,
// unlike the one behind NetLoginHoldMs.
int NetLoginDelayMs(int failures)
{
    return failures < 1 ? 0 : NetLoginDelayUnitMs() << std::min(failures - 1, 3);
}

// A client's UserIndex is a position in the user list and goes stale when that list changes. The
// transport keeps the user's ID, from which the position is found anew; clients not logged in are
// left alone.
void RelinkClientUsers()
{
    ClientTableState& t = NetClients();
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i) {
        ClientInfo& c = t.Clients[static_cast<size_t>(i)];
        int32_t user = 0;
        int32_t group = 0;
        if (c.UserIndex >= 0 && ProgramNetTransport().ConnectionUser(c.ID, user, group))
            c.UserIndex = FindUserIndex(user);
    }
}

// Asks the transport for the user's ID instead of relying on the table's index, then checks the
// model as it is now: the user must exist, be active and belong to a group with access.
bool ClientUserMayWork(int32_t client)
{
    int32_t userID = 0;
    int32_t group = 0;
    if (!ProgramNetTransport().ConnectionUser(client, userID, group))
        return false;
    const int16_t index = FindUserIndex(userID);
    if (index < 0 || index >= UserSlots())
        return false;
    const UserDef& u = Model().Users[static_cast<size_t>(index)];
    const GroupDef* g = GroupOf(u);
    return u.Active == 1 && g && g->AccessLevel > 0;
}

// True only when the client was dropped by this call. A client that has not logged in yet is left
// to the login steps.
bool EndConnectionIfSwitchedOff(int32_t client)
{
    const ClientInfo* c = ClientAt(FindClient(client));
    if (!c || c->UserIndex < 0 || ClientUserMayWork(client))
        return false;
    ReportEvent(QStringLiteral("Client ") + QString::number(client) +
                    QStringLiteral(" dropped: its user may no longer work over the network"),
                QStringLiteral("warning"));
    // Nothing more of hers is let in: the rights go at once, the leaving follows.
    ffnSetAccessLevel(client, 0);
    ffnDropClient(client);
    return true;
}

void EndConnectionsWithoutAccess()
{
    const ClientTableState& t = NetClients();
    // The IDs are collected first, so that the second loop does not depend on the table keeping
    // its order while clients are dropped.
    std::vector<int32_t> ids;
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i)
        ids.push_back(t.Clients[static_cast<size_t>(i)].ID);
    for (const int32_t id : ids)
        EndConnectionIfSwitchedOff(id);
}

// The position of the client with this ID, -1 when there is none; with equal IDs the last one
// counts.
int16_t FindClient(int32_t id)
{
    const ClientTableState& t = NetClients();
    int16_t found = -1;
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i)
        if (t.Clients[static_cast<size_t>(i)].ID == id)
            found = i;
    return found;
}

void ClientConnected(int32_t id, const QString& address)
{
    WriteLog(QStringLiteral("Client Connected ") + QString::number(id), QStringLiteral("NET"));
    ClientTableState& t = NetClients();
    // Brings the list to the counted length, so that the new entry lands exactly at index
    // ClientCount.
    t.Clients.resize(static_cast<size_t>(t.ClientCount));
    ClientInfo c;
    c.ID = id;
    c.Address = address;
    c.ConnectedAt = TimeNowText();
    t.Clients.push_back(c);
    ++t.ClientCount;
    ClientsChanged();
}

// Frees the records locked by the client's user and tells the other logged-in clients of each.
// Locks name the user and not the connection, so the client's entry must still be in the table
// when this runs.
void ReleaseClientLocks(int32_t id)
{
    const ClientInfo* c = ClientAt(FindClient(id));
    ModelState& m = Model();
    if (!c || c->UserIndex < 0 || c->UserIndex >= UserSlots())
        return;
    const int32_t userID = m.Users[static_cast<size_t>(c->UserIndex)].ID;
    EditLockState& locks = EditLockModule();
    // Goes from the last lock to the first, so that taking one out does not make the loop pass
    // over another.
    for (int32_t k =
             std::min<int32_t>(locks.RecordLockCount, static_cast<int32_t>(locks.RecordLocks.size())) - 1;
         k >= 0; --k) {
        // A copy, as the lock's ID is still needed after RemoveEditLock has taken the entry out.
        const RecordLock lock = locks.RecordLocks[static_cast<size_t>(k)];
        if (lock.OwnerID != userID)
            continue;
        NetToOther(id, QStringLiteral("DBCH"),
                   QStringLiteral("rec_free") + kSep + QString::number(lock.RecordID) + kSep +
                       QStringLiteral("False"));
        RemoveEditLock(lock.RecordID);
        if (m.RecordNow.ID == lock.RecordID && lock.RecordID != -1) {
            RecordViewListeners().Notify(m.RecordNow, false);
            // Refreshing the values leaves the fields read-only: the shown record is this
            // user's to change again only once its edit state is worked out anew.
            ActionCalls().ApplyCurrentRecordAccess();
        }
    }
}

void ClientDisconnected(int32_t id)
{
    WriteLog(QStringLiteral("Client Disconnected ") + QString::number(id), QStringLiteral("NET"));
    // Done before the entry is erased, because the locks are found through the entry's user.
    ReleaseClientLocks(id);
    DropClientUpload(id);
    const int16_t index = FindClient(id);
    if (index < 0)
        return;
    ClientTableState& t = NetClients();
    const int16_t user = t.Clients[static_cast<size_t>(index)].UserIndex;
    if (user >= 0 && user < UserSlots()) {
        // Without this the user would count as logged in and MayLogIn would refuse the next login.
        Model().Users[static_cast<size_t>(user)].LoggedIn = false;
        AddActivityLog(user, GetText(6220, 3));
    }
    t.Clients.erase(t.Clients.begin() + index);
    --t.ClientCount;
    ClientsChanged();
}

// Handles what a client sends before it is logged in. The first message, of kind Basic, brings the
// copy's details and a login together; after a failure the client can send a Login message alone,
// since BasicPassed is remembered for the connection.
void ReceiveClientInfo(int16_t index, const QString& body)
{
    WriteLog(QStringLiteral("Client data recieved"), QString());
    ClientInfo* c = ClientAt(index);
    if (!c)
        return;
    // One answer at a time: what comes while a refusal is held back is not looked at.
    if (c->AnswerPending || c->UserIndex >= 0)
        return;
    const ClientInfoMessage info = ParseClientInfo(body);
    if (info.What == ClientInfoMessage::Kind::Login) {
        // Names are offered only to a copy that passed the build check.
        if (!c->BasicPassed) {
            ffnDropClient(c->ID);
            return;
        }
        LoginNetClient(index, info.User, info.Password);
        return;
    }
    if (info.What != ClientInfoMessage::Kind::Basic)
        return;
    if (info.Build != kIntroBuildMark) {
        Refuse(*c, GetText(1861, 2));
        return;
    }
    if (ValD(info.Protocol) != kNetProtocolVersion) {
        Refuse(*c, GetText(1861, 3));
        return;
    }
    // A client that gives no program ID passes this check; one that gives an ID must match the
    // program's own.
    if (!info.ProgramId.isEmpty() && info.ProgramId != GetEngineSetting(QStringLiteral("soft_uid"))) {
        Refuse(*c, GetText(1861, 4));
        return;
    }
    c->BasicPassed = true;
    LoginNetClient(index, info.User, info.Password);
}

namespace {

// Ends a login on the window thread. The client may have gone while the password was compared:
// then nobody is logged in, though a failure still counts towards later logins.
void LoginChecked(int32_t id, const QString& name, const std::vector<LoginCandidate>& candidates,
                  const std::vector<int16_t>& matching)
{
    LoginThrottleState& t = Throttle();
    ClientInfo* c = ClientAt(FindClient(id));
    const QString address = c ? c->Address : QString();
    const int16_t found = ChosenLoginUser(candidates, matching);
    if (found >= 0) {
        // A success clears both records, so that earlier mistyped passwords cost this address and
        // account no further wait.
        t.ByAddress.erase(address);
        t.ByAccount.erase(AccountKey(name));
        if (c) {
            c->AnswerPending = false;
            Welcome(*c, found);
        }
        return;
    }
    NoteFailure(t.ByAddress, address);
    NoteFailure(t.ByAccount, AccountKey(name));
    if (!c)
        return;
    // Counted for the connection itself, which is dropped at the limit whatever names it tried.
    ++c->FailedLogins;
    if (c->FailedLogins >= kNetMaxFailedLogins) {
        ReportEvent(QStringLiteral("Client ") + QString::number(c->ID) + QStringLiteral(" dropped after ") +
                        QString::number(c->FailedLogins) + QStringLiteral(" failed logins"),
                    QStringLiteral("warning"));
        ffnDropClient(c->ID);
        return;
    }
    // Each failure is answered later than the one before, without holding anything else up.
    QTimer::singleShot(NetLoginDelayMs(c->FailedLogins), [id] {
        ClientInfo* later = ClientAt(FindClient(id));
        if (!later)
            return;
        later->AnswerPending = false;
        NetToClient(id, kCcre, LoginInfoBody());
    });
}

// Compares the password on a worker thread, so that the server's own window never waits for
// the slow hash; the answer comes back to the window thread.
void CheckLogin(int32_t id, const QString& name, const QString& password)
{
    LoginThrottleState& t = Throttle();
    const std::vector<LoginCandidate> candidates = LoginCandidates(name);
    const QString unknown = UnknownUserHash();
    // The lambda takes only copies to the worker; the throttle state and the client table are
    // touched again after the queued call has come back.
    const uint64_t generation = t.Generation;
    ++t.InCheck;
    QThreadPool::globalInstance()->start([id, name, password, candidates, unknown, generation] {
        std::vector<int16_t> matching = MatchingCandidates(candidates, unknown, password);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [id, name, candidates, generation, matching = std::move(matching)] {
                LoginThrottleState& state = Throttle();
                // A reset has already set InCheck to 0, so a stale answer must return before the
                // decrement or the count would fall below zero.
                if (state.Generation != generation)
                    return;
                --state.InCheck;
                LoginChecked(id, name, candidates, matching);
            },
            Qt::QueuedConnection);
    });
}

// Whoever failed before is looked at only once their wait since the last look is over; each
// look starts the wait again, so that logins held together are looked at one wait apart.
void CheckLoginInTurn(int32_t id, const QString& name, const QString& password, uint64_t generation)
{
    LoginThrottleState& t = Throttle();
    const ClientInfo* c = ClientAt(FindClient(id));
    if (t.Generation != generation || !c)
        return;
    // Asked again after each wait, because another login for the same address or account may have
    // been looked at meanwhile. Of two logins held 2000 ms, the first to wake restarts the wait
    // and the second is held for about 2000 ms more.
    const int hold = NetLoginHoldMs(c->Address, name);
    if (hold > 0) {
        QTimer::singleShot(
            hold, [id, name, password, generation] { CheckLoginInTurn(id, name, password, generation); });
        return;
    }
    // Only entries that exist are restarted; an address or account without failures gets none here
    // and goes straight to the comparison.
    for (auto* table : {&t.ByAddress, &t.ByAccount})
        if (auto it = table->find(table == &t.ByAddress ? c->Address : AccountKey(name)); it != table->end())
            it->second.Last.start();
    CheckLogin(id, name, password);
}

}  // namespace

// The longer of the two waits counts, so changing the address does not shorten an account's wait,
// nor does changing the name shorten an address's.
int NetLoginHoldMs(const QString& address, const QString& account)
{
    const LoginThrottleState& t = Throttle();
    return std::max(HoldOf(t.ByAddress, address), HoldOf(t.ByAccount, AccountKey(account)));
}

// Clears the fields one by one instead of replacing the state: a new state would start at
// generation 1 again, and an old answer could then pass as current.
void ForgetLoginFailures()
{
    LoginThrottleState& t = Throttle();
    t.ByAddress.clear();
    t.ByAccount.clear();
    t.InCheck = 0;
    ++t.Generation;
}

// Logins handed to a worker and not yet answered; those still waiting for their turn are not
// included.
int NetLoginsInCheck()
{
    return Throttle().InCheck;
}

void LoginNetClient(int16_t index, const QString& userName, const QString& password)
{
    ClientInfo* c = ClientAt(index);
    if (!c)
        return;
    const ModelState& m = Model();
    QString name = userName;
    // This name stands for the first user after index 0 who is not logged in; the password is
    // still compared as for a typed name. When nobody is free the name stays as it is and is
    // looked up like any other.
    if (name == QLatin1String("first_free_user")) {
        for (int i = 1; i < UserSlots(); ++i)
            if (!m.Users[static_cast<size_t>(i)].LoggedIn) {
                name = m.Users[static_cast<size_t>(i)].Login;
                break;
            }
    }
    // One answer at a time; an address or account that failed before waits its turn first.
    c->AnswerPending = true;
    // Passes the client's ID, since the index may belong to another client by the time the login
    // is checked.
    CheckLoginInTurn(c->ID, name, password, Throttle().Generation);
}

// Stamps the time of the client's last message; with counted false the message count stays as it
// was.
void NoteClientMessage(int16_t index, bool counted)
{
    ClientInfo* c = ClientAt(index);
    if (!c)
        return;
    c->LastMessageAt = TimeNowText();
    if (counted)
        ++c->MessageCount;
    ClientListListeners().Notify(false);
}

// Sends to the logged-in clients except the one given, usually the client whose action is being
// passed on.
void NetToOther(int32_t clientToSkip, const QString& code, const QString& body)
{
    const ClientTableState& t = NetClients();
    EncodedNetMessage message;
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i) {
        const ClientInfo& c = t.Clients[static_cast<size_t>(i)];
        if (c.ID == clientToSkip || c.UserIndex < 0)
            continue;
        // Encoded at the first recipient and reused for the others, so many clients cost one
        // encoding and an empty table costs none.
        if (message.Bytes.isEmpty())
            message = EncodeNetMessage(code, body);
        NetToClient(c.ID, message);
    }
}

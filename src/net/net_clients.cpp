#include "net/net_clients.h"
#include "net/net_requests.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/records/edit_locks.h"
#include "engine/engine_notices.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "net/net_dispatch.h"
#include "net/net_files.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "platform/storage/storage_net.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/intro_form.h"
#include "startup/product_definition.h"
#include "startup/text_table.h"

#include <QStringList>
#include <QTime>
#include <QTimer>

namespace {

const QChar kSep(8);
const QString kCcre = QStringLiteral("CCRE");

QString TimeNowText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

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
    static const QString hash = HashPassword(QStringLiteral("no such user"));
    return hash;
}

const GroupDef* GroupOf(const UserDef& u)
{
    const ModelState& m = Model();
    if (u.GroupIndex < 0 || u.GroupIndex >= m.GroupCount || u.GroupIndex >= static_cast<int>(m.Groups.size()))
        return nullptr;
    return &m.Groups[static_cast<size_t>(u.GroupIndex)];
}

bool MayLogIn(int i)
{
    const ModelState& m = Model();
    const UserDef& u = m.Users[static_cast<size_t>(i)];
    return u.Active == 1 && !u.LoggedIn && i != m.UserIndexNow;
}

int UserSlots()
{
    const ModelState& m = Model();
    return std::min<int>(m.UserCount, static_cast<int>(m.Users.size()));
}

int16_t FindLoginUser(const QString& name, const QString& password)
{
    const ModelState& m = Model();
    bool compared = false;
    for (int i = 0; i < UserSlots(); ++i) {
        const UserDef& u = m.Users[static_cast<size_t>(i)];
        if (!MayLogIn(i) || u.Login.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        compared = true;
        if (!PasswordMatches(u.Password, password))
            continue;
        const GroupDef* g = GroupOf(u);
        if (g && g->AccessLevel > 0)
            return static_cast<int16_t>(i);
    }
    if (!compared)
        PasswordMatches(UnknownUserHash(), password);
    return -1;
}

// Drops the client a little later, so that the answer just sent reaches it first.
void DropSoon(int32_t id)
{
    QTimer::singleShot(NetLoginDelayUnitMs(), [id] {
        if (FindClient(id) >= 0)
            ffnDropClient(id);
    });
}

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

int& NetLoginDelayUnitMs()
{
    static int unit = 1000;
    return unit;
}

void ResetNetClients()
{
    NetClients() = ClientTableState();
    NetLoginDelayUnitMs() = 1000;
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetNetClients)

int NetLoginDelayMs(int failures)
{
    return failures < 1 ? 0 : NetLoginDelayUnitMs() << std::min(failures - 1, 3);
}

int16_t FindClient(int32_t id)
{
    const ClientTableState& t = NetClients();
    int16_t found = -1;
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i)
        if (t.Clients[static_cast<size_t>(i)].ID == id)
            found = i;
    return found;
}

void ClientConnected(int32_t id)
{
    WriteLog(QStringLiteral("Client Connected ") + QString::number(id), QStringLiteral("NET"));
    ClientTableState& t = NetClients();
    t.Clients.resize(static_cast<size_t>(t.ClientCount));
    ClientInfo c;
    c.ID = id;
    c.ConnectedAt = TimeNowText();
    t.Clients.push_back(c);
    ++t.ClientCount;
    ClientsChanged();
}

void ReleaseClientLocks(int32_t id)
{
    const ClientInfo* c = ClientAt(FindClient(id));
    ModelState& m = Model();
    if (!c || c->UserIndex < 0 || c->UserIndex >= UserSlots())
        return;
    const int32_t userID = m.Users[static_cast<size_t>(c->UserIndex)].ID;
    EditLockState& locks = EditLockModule();
    for (int32_t k =
             std::min<int32_t>(locks.RecordLockCount, static_cast<int32_t>(locks.RecordLocks.size())) - 1;
         k >= 0; --k) {
        const RecordLock lock = locks.RecordLocks[static_cast<size_t>(k)];
        if (lock.OwnerID != userID)
            continue;
        NetToOther(id, QStringLiteral("DBCH"),
                   QStringLiteral("rec_free") + kSep + QString::number(lock.RecordID) + kSep +
                       QStringLiteral("False"));
        RemoveEditLock(lock.RecordID);
        if (m.RecordNow.ID == lock.RecordID && lock.RecordID != -1)
            RecordViewListeners().Notify(m.RecordNow, false);
    }
}

void ClientDisconnected(int32_t id)
{
    WriteLog(QStringLiteral("Client Disconnected ") + QString::number(id), QStringLiteral("NET"));
    ReleaseClientLocks(id);
    DropClientUpload(id);
    const int16_t index = FindClient(id);
    if (index < 0)
        return;
    ClientTableState& t = NetClients();
    const int16_t user = t.Clients[static_cast<size_t>(index)].UserIndex;
    if (user >= 0 && user < UserSlots()) {
        Model().Users[static_cast<size_t>(user)].LoggedIn = false;
        AddActivityLog(user, GetText(6220, 3));
    }
    t.Clients.erase(t.Clients.begin() + index);
    --t.ClientCount;
    ClientsChanged();
}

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
    if (!info.ProgramId.isEmpty() && info.ProgramId != GetEngineSetting(QStringLiteral("soft_uid"))) {
        Refuse(*c, GetText(1861, 4));
        return;
    }
    c->BasicPassed = true;
    LoginNetClient(index, info.User, info.Password);
}

void LoginNetClient(int16_t index, const QString& userName, const QString& password)
{
    ClientInfo* c = ClientAt(index);
    if (!c)
        return;
    const ModelState& m = Model();
    QString name = userName;
    if (name == QLatin1String("first_free_user")) {
        for (int i = 1; i < UserSlots(); ++i)
            if (!m.Users[static_cast<size_t>(i)].LoggedIn) {
                name = m.Users[static_cast<size_t>(i)].Login;
                break;
            }
    }
    const int16_t found = FindLoginUser(name, password);
    if (found >= 0) {
        Welcome(*c, found);
        return;
    }
    ++c->FailedLogins;
    if (c->FailedLogins >= kNetMaxFailedLogins) {
        ReportEvent(QStringLiteral("Client ") + QString::number(c->ID) + QStringLiteral(" dropped after ") +
                        QString::number(c->FailedLogins) + QStringLiteral(" failed logins"),
                    QStringLiteral("warning"));
        ffnDropClient(c->ID);
        return;
    }
    // Each failure is answered later than the one before, without holding anything else up.
    c->AnswerPending = true;
    const int32_t id = c->ID;
    QTimer::singleShot(NetLoginDelayMs(c->FailedLogins), [id] {
        ClientInfo* later = ClientAt(FindClient(id));
        if (!later)
            return;
        later->AnswerPending = false;
        NetToClient(id, kCcre, LoginInfoBody());
    });
}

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

void NetToOther(int32_t clientToSkip, const QString& code, const QString& body)
{
    const ClientTableState& t = NetClients();
    EncodedNetMessage message;
    for (int16_t i = 0; i < t.ClientCount && i < static_cast<int16_t>(t.Clients.size()); ++i) {
        const ClientInfo& c = t.Clients[static_cast<size_t>(i)];
        if (c.ID == clientToSkip || c.UserIndex < 0)
            continue;
        if (message.Bytes.isEmpty())
            message = EncodeNetMessage(code, body);
        NetToClient(c.ID, message);
    }
}

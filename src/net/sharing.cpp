#include "net/sharing.h"

#include "common/number_text.h"
#include "common/param_string.h"
#include "engine/database/database_close.h"
#include "engine/records/edit_locks.h"
#include "engine/engine_notices.h"
#include "engine/model/model_types.h"
#include "engine/server_link.h"
#include "engine/users/users_login.h"
#include "net/net_clients.h"
#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "net/net_serve.h"
#include "net/server_actions.h"
#include "net/pending_requests.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"
#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/intro_form.h"
#include "startup/message_box.h"
#include "startup/options_file.h"
#include "startup/product_definition.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <set>
#include <utility>

namespace {

const QChar kSep(8);
const QString kAppId = QString::fromLatin1(kNetAppId);

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lets events and timers run for a while (a pause that no clock change shortens).
void Pump(int ms)
{
    const auto start = Clock::now();
    while (SecondsSince(start) * 1000 < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void Progress(double value, const QString& text)
{
    if (StartupCalls().ShowProgress)
        StartupCalls().ShowProgress(QString::number(static_cast<int>(value)), text, false);
}

// Waits for an answer of the connection steps; true when it came.
bool Answered(int32_t request)
{
    return WaitPendingRequest(request) == kPendingAnswered;
}

}  // namespace

NetSessionState& NetSession()
{
    static NetSessionState state;
    return state;
}

namespace {
// The servers whose changed certificate a reconnection refused ("address:port").
std::set<QString>& RefusedServers()
{
    static std::set<QString> servers;
    return servers;
}
}  // namespace

void ResetNetSession()
{
    NetSession() = NetSessionState();
    RefusedServers().clear();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetNetSession)

ListenerList<>& NetworkRoleListeners()
{
    static ListenerList<> list;
    return list;
}

void UpdateNetworkMenus()
{
    NetworkRoleListeners().Notify();
}

bool ShareDatabase(int32_t port)
{
    if (!Product().ShareAllowed)
        return false;
    if (!CheckFullAccess(true))
        return false;
    NetClients() = ClientTableState();
    if (!SaveDB())
        return false;
    // Reads of the clients are answered as they come, from any event loop.
    ServeClientReads();
    ApplyNetTimeLimits();
    const int32_t result = ffnShare(port, kAppId);
    if (result > 0) {
        ShowMessage(GetText(1858, 0) + QLatin1Char(' ') + QString::number(result), kMsgExclamation);
        return false;
    }
    ClearRecordLocks();
    Model().NetMode = kNetServer;
    WriteLog(QStringLiteral("Sharing on port ") + QString::number(port), QStringLiteral("NET"));
    UpdateNetworkMenus();
    return true;
}

void StopSharing()
{
    NetToOther(-1, QStringLiteral("CLOS"), QStringLiteral("Closing"));
    Pump(300);
    ffnDisShare();
    Progress(10, QString());
    const auto start = Clock::now();
    // The leavings are dispatched meanwhile; every client still listed is let go below.
    while (NetClients().ClientCount > 0 && SecondsSince(start) < 5) {
        Progress(10 + 10 * SecondsSince(start), GetText(1858, 4));
        Pump(50);
    }
    Progress(200, QString());
    Pump(300);
    // Clients that did not leave in time still have their locks, online flags and log lines.
    while (NetClients().ClientCount > 0)
        ClientDisconnected(NetClients().Clients[0].ID);
    NetClients() = ClientTableState();
    ClientListListeners().Notify(false);
    Model().NetMode = kNetStandAlone;
    UpdateNetworkMenus();
}

bool DisconnectFromServer()
{
    // What the user typed into the shown record reaches the server before the link goes; a
    // record that may not be left keeps the connection, with the record to correct.
    if (!CloseCalls().ConfirmCurrentRecord(true))
        return false;
    NetSession().DisconnectOnPurpose = true;
    Progress(20, GetText(1857, 4));
    Pump(500);
    const int32_t request = AddPendingRequest(kNetLinkLost, QString(), 0, kNetStepWaitMs);
    ffnDisConnect();
    Answered(request);
    const auto start = Clock::now();
    while (SecondsSince(start) < 1.5) {
        Progress(20 + 40 * SecondsSince(start), GetText(1857, 4));
        Pump(50);
    }
    Progress(200, QString());
    // Whatever the link did, this copy stands alone now, with the server's file closed.
    if (Model().NetMode == kNetClient)
        ServerLinkEndListeners().Notify();
    CloseServerLink();
    Model().NetMode = kNetStandAlone;
    UpdateNetworkMenus();
    return true;
}

bool StopNetworking()
{
    switch (Model().NetMode) {
    case kNetServer: {
        const int16_t count = NetClients().ClientCount;
        if (count > 0 && ShowMessage(GetText(1850, 3).replace(QStringLiteral("[*]"), QString::number(count)),
                                     kMsgYesNo | kMsgQuestion) != kMsgYes)
            return false;
        StopSharing();
        return true;
    }
    case kNetClient:
        return DisconnectFromServer();
    default:
        return true;
    }
}

namespace {

// The login of the connection in progress, for the reconnection's settings.
std::pair<QString, QString>& ReconnectLogin()
{
    static std::pair<QString, QString> login;
    return login;
}

// The server's welcome of the connection in progress.
QStringList& Welcome()
{
    static QStringList welcome;
    return welcome;
}

bool FailConnection()
{
    CloseServerLink();
    Model().NetMode = kNetStandAlone;
    ffnDisConnect();
    if (StorageIsRemote())
        ffClose();
    return false;
}

void SendBasicLogin(const QString& user, const QString& password)
{
    WriteLog(QStringLiteral("netToServer CINF"), QString());
    netToServer(QStringLiteral("CINF"), QStringLiteral("basic") + kSep + kIntroBuildMark + kSep + kSep +
                                            QString::number(kNetProtocolVersion) + kSep +
                                            GetEngineSetting(QStringLiteral("soft_uid")) + kSep + user +
                                            kSep + password);
}

// A new link to the server of the connection in progress (its certificate was pinned, when
// the person took it, at the first link).
bool LinkAgainForLogin(bool quiet)
{
    const NetSessionState& s = NetSession();
    const QString address = s.ServerAddress.isEmpty() ? QStringLiteral("127.0.0.1") : s.ServerAddress;
    const int32_t connected = AddPendingRequest(kNetConnected, QStringLiteral("lev0"), 0, kNetStepWaitMs);
    // The old link may still be closing (3: busy) for a moment.
    const auto start = Clock::now();
    int32_t result = 0;
    while ((result = ffnConnect(address, s.ServerPort, kAppId, quiet)) == 3 &&
           SecondsSince(start) * 1000 < kNetStepWaitMs)
        Pump(20);
    if (result > 0) {
        CancelPendingRequest(connected);
        ShowMessage(GetText(1858, 3), kMsgExclamation);
        return false;
    }
    if (!Answered(connected)) {
        ShowMessage(GetText(1858, 3), kMsgExclamation);
        return false;
    }
    return true;
}

// The login answers until the welcome: true with its fields.
bool LogIn(const QString& givenUser, const QString& givenPassword, bool quiet, QStringList& welcome)
{
    NetDispatchState& d = NetDispatch();
    d.LastCcreBody.clear();
    int failures = 0;
    int32_t request = AddPendingRequest(kNetData, QStringLiteral("CCRE"), 0,
                                        kNetStepWaitMs + NetLoginDelayMs(failures + 1));
    SendBasicLogin(givenUser, givenPassword);
    while (true) {
        if (!Answered(request)) {
            if (!quiet)
                ShowMessage(GetText(1858, 3), kMsgExclamation);
            return false;
        }
        const QStringList f = d.LastCcreBody.split(kSep);
        const QString what = f.value(0);
        if (what == QLatin1String("welcome")) {
            welcome = f;
            return true;
        }
        if (what == QLatin1String("error")) {
            ShowMessage(GetText(1861, 0) + QStringLiteral("\r\n") + f.value(1), kMsgExclamation);
            return false;
        }
        if (what != QLatin1String("login_info")) {
            if (!quiet)
                ShowMessage(GetText(1858, 3), kMsgExclamation);
            return false;
        }
        ++failures;
        LoginWindowRequest login;
        login.User = OptionsModule().Net.NetUser.isEmpty() ? givenUser : OptionsModule().Net.NetUser;
        login.Greeting = f.value(1);
        for (const QString& name : f.value(2).split(QStringLiteral("\r\n")))
            if (!name.isEmpty())
                login.Users << name;
        if (!LoginWindow() || !LoginWindow()(login))
            return false;
        OptionsModule().Net.NetUser = login.User;
        d.LastCcreBody.clear();
        // The server gives a link that has not logged in a short while only: after the
        // person took longer over the login window, the login comes on a new link.
        const bool linked = ProgramNetTransport().AccessLevel(0) >= 0;
        if (!linked && !LinkAgainForLogin(quiet))
            return false;
        request = AddPendingRequest(kNetData, QStringLiteral("CCRE"), 0,
                                    kNetStepWaitMs + NetLoginDelayMs(failures + 1));
        if (linked)
            netToServer(QStringLiteral("CINF"),
                        QStringLiteral("login") + kSep + login.User + kSep + login.Password);
        else
            SendBasicLogin(login.User, login.Password);
        ReconnectLogin() = {login.User, login.Password};
    }
}

QString ServerKey(const QString& address, int32_t port)
{
    return address + QLatin1Char(':') + QString::number(port);
}

// What the transport's refusal "certificate changed: pinned P, offered O" says, in words.
QString CertificateChangedText(const QString& address, const QString& why)
{
    const QString pinned = why.section(QStringLiteral("pinned "), 1).section(QLatin1Char(','), 0, 0);
    const QString offered = why.section(QStringLiteral("offered "), 1);
    QString text = GetText(6741, 3);
    for (const QString& value : {address, pinned, offered}) {
        const qsizetype at = text.indexOf(QLatin1String("[*]"));
        if (at < 0)
            break;
        text.replace(at, 3, value);
    }
    return text;
}

// The text of the event a request was answered with so far; empty while it waits.
QString AnswerSoFar(int32_t id)
{
    const PendingState& p = Pending();
    for (int i = 0; i < p.PendingCount && i < static_cast<int>(p.PendingRequests.size()); ++i) {
        const PendingRequest& r = p.PendingRequests[static_cast<size_t>(i)];
        if (r.id == id && r.answered)
            return r.answer.isEmpty() ? QStringLiteral("?") : r.answer;
    }
    return QString();
}

}  // namespace

bool ServerCertificateRefused(const QString& address, int32_t port)
{
    return RefusedServers().count(
               ServerKey(address.isEmpty() ? QStringLiteral("127.0.0.1") : address, port)) > 0;
}

bool LinkToServer(const QString& host, int32_t port, const QString& user, const QString& password, bool quiet,
                  int32_t& userIndex)
{
    NetSessionState& s = NetSession();
    s = NetSessionState();
    s.ServerAddress = host;
    s.ServerPort = port;
    NetDispatch().ServerClosing = false;
    const QString address = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
    // A server whose new certificate was refused is not tried again by itself: only the
    // person, connecting on purpose, may look at the certificate and take it.
    if (quiet && ServerCertificateRefused(address, port))
        return false;

    const int32_t connected = AddPendingRequest(kNetConnected, QStringLiteral("lev0"), 0, kNetStepWaitMs);
    const int32_t changed =
        AddPendingRequest(kNetError, QString::fromLatin1(kCertificateChanged), -1, kNetStepWaitMs);
    WriteLog(QStringLiteral("ffnConnect"), QString());
    const int32_t result = ffnConnect(address, port, kAppId, quiet);
    WriteLog(QStringLiteral("er=") + QString::number(result), QString());
    if (result > 0) {
        CancelPendingRequest(connected);
        CancelPendingRequest(changed);
        if (!quiet)
            ShowMessage(GetText(1858, 2), kMsgExclamation);
        return false;
    }
    const bool answered = Answered(connected);
    const QString why = AnswerSoFar(changed);
    CancelPendingRequest(changed);
    if (!answered) {
        if (!why.isEmpty()) {
            RefusedServers().insert(ServerKey(address, port));
            // The person who connected on purpose was asked about the change already.
            ShowMessage(quiet ? CertificateChangedText(address, why) : GetText(1858, 2), kMsgExclamation);
        } else {
            ShowMessage(GetText(1858, 3), kMsgExclamation);
        }
        return FailConnection();
    }
    RefusedServers().erase(ServerKey(address, port));
    ReconnectLogin() = {user, password};
    QStringList& welcome = Welcome();
    welcome.clear();
    if (!LogIn(user, password, quiet, welcome))
        return FailConnection();
    s.OwnClientId = ClampedInt32(ValD(welcome.value(2)));
    s.ServerUserIndex = ClampedInt32(ValD(welcome.value(3)));
    userIndex = ClampedInt32(ValD(welcome.value(1)));
    return true;
}

bool CompleteServerLink(bool entered)
{
    if (!entered)
        return FailConnection();
    NetSessionState& s = NetSession();
    HandleChangeNotice(-1, QStringLiteral("rec_change_begin") + kSep + Welcome().value(4));
    QString params;
    SetPar(params, QStringLiteral("port"), QString::number(s.ServerPort));
    SetPar(params, QStringLiteral("address"),
           s.ServerAddress.isEmpty() ? QStringLiteral("127.0.0.1") : s.ServerAddress);
    SetPar(params, QStringLiteral("login"), ReconnectLogin().first);
    SetPar(params, QStringLiteral("pass"), ReconnectLogin().second);
    s.ReconnectParams = params;
    ReconnectLogin() = {};
    return true;
}

namespace {

// The server's time or date: the whole answer, empty when none came within the minute.
QString WaitForServerAnswer(const QString& code)
{
    const int32_t id = AddPendingRequest(kNetData, code, -1, 60000);
    // Without a link nothing can answer: no minute's wait.
    if (netToServer(code, QStringLiteral("server time")) != 0) {
        CancelPendingRequest(id);
        return QString();
    }
    return WaitPendingRequest(id) == kPendingAnswered ? LastAnswer() : QString();
}

}  // namespace

void OpenRemoteSession()
{
    ServerLink link;
    link.RequestLock = RequestRecordLock;
    link.RequestAction = RequestServerAction;
    link.Ask = WaitForServerAnswer;
    link.AnsweredRecord = ServerRecord;
    OpenServerLink(std::move(link));
    StorageOpenRemote(
        [](const QByteArray& request, QByteArray& answer) {
            return ProgramNetTransport().ReadRequest(request, NetSession().RemoteReadMs, answer);
        },
        ffnFileOperation);
}

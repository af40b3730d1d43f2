#include "net/net_dispatch.h"

#include "common/hook_table.h"
#include "common/number_text.h"
#include "engine/engine_notices.h"
#include "engine/model/model_types.h"
#include "engine/server_link.h"
#include "engine/records/stored_files.h"
#include "net/net_clients.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "net/pending_requests.h"
#include "net/save_group.h"
#include "net/sharing.h"
#include "net/net_files.h"
#include "platform/storage/storage_net.h"
#include "platform/vb/module_reset.h"
#include "startup/date_time_text.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
#include "startup/text_table.h"

#include <QDateTime>
#include <QLocale>

#include <array>

namespace {

const QChar kSep(8);

bool IsServer()
{
    return Model().NetMode == kNetServer;
}

void RouteCinf(int32_t client, const QString& body, const QString&)
{
    if (!IsServer())
        return;
    // A sender the clients list does not hold has no index to hand on.
    const int16_t index = FindClient(client);
    if (index >= 0)
        ReceiveClientInfo(index, body);
}

void RouteCcre(int32_t, const QString& body, const QString&)
{
    NetDispatch().LastCcreBody = body;
}

void RouteCnam(int32_t client, const QString&, const QString&)
{
    NetToClient(client, QStringLiteral("FAIL"), GetText(6741, 2));
    ffnDropClient(client);
}

void RouteTime(int32_t client, const QString&, const QString&)
{
    // Only the server answers; a client skips the question.
    if (!IsServer())
        return;
    const QTime now = QTime::currentTime();
    NetToClient(client, QStringLiteral("TIME"),
                FormatTimeParts(QString::number(now.hour()), QString::number(now.minute()),
                                QString::number(now.second())));
}

void RouteDate(int32_t client, const QString&, const QString&)
{
    if (!IsServer())
        return;
    const QDate today = QDate::currentDate();
    NetToClient(client, QStringLiteral("DATE"),
                QStringLiteral("-%1-%2-%3-").arg(today.year()).arg(today.month()).arg(today.day()) +
                    QLocale::system().toString(today, QLocale::ShortFormat));
}

void RouteClos(int32_t, const QString&, const QString&)
{
    if (Model().NetMode == kNetClient)
        NetDispatch().ServerClosing = true;
}

void RouteDbac(int32_t client, const QString& body, const QString&)
{
    if (!IsServer())
        return;
    const qsizetype sep = body.indexOf(kSep);
    if (sep < 0) {
        RunServerAction(client, body, 0);
        return;
    }
    // A request number out of range names no request of the client's: the request is refused.
    const std::optional<int32_t> number = CheckedInt32(ValD(body.left(sep)));
    if (!number)
        return;
    RunServerAction(client, body.mid(sep + 1), *number);
}

void RouteDone(int32_t, const QString& body, const QString&)
{
    if (Model().NetMode == kNetClient)
        HandleDoneNotice(body);
}

void RouteDbch(int32_t client, const QString& body, const QString&)
{
    HandleChangeNotice(client, body);
}

void Nothing(int32_t, const QString&, const QString&) {}

// FAIL, ACTR and DRES only answer waiting requests. NETT is never run as an engine command:
// a peer's text does not choose what this copy runs. PING is the transport's heartbeat's.
const std::array<NetCodeRoute, 15> kCodes = {{
    {"CINF", RouteCinf},
    {"CCRE", RouteCcre},
    {"CNAM", RouteCnam},
    {"FAIL", Nothing},
    {"TIME", RouteTime},
    {"DATE", RouteDate},
    {"NETT", Nothing},
    {"CLOS", RouteClos},
    {"DBAC", RouteDbac},
    {"ACTR", Nothing},
    {"DONE", RouteDone},
    {"DBCH", RouteDbch},
    {"DRES", Nothing},
    {"PING", Nothing},
    {nullptr, nullptr},
}};

void LinkLost()
{
    if (Model().NetMode != kNetClient)
        return;
    const bool unannounced = !NetDispatch().ServerClosing && !NetSession().DisconnectOnPurpose;
    // Closed while still a client, so that the closing ends the remote session; only then
    // does this copy stand alone.
    ServerLinkEndListeners().Notify();
    CloseServerLink();
    Model().NetMode = kNetStandAlone;
    NetCalls().ClearWindowsAfterLinkLost();
    if (unannounced)
        NetCalls().OfferReconnect();
}

void FileChanged(int32_t client, const QString& text)
{
    const std::optional<int32_t> id = CheckedInt32(ValD(text));
    if (!id)
        return;
    NoteFileElChanged(*id, QString());
    NetToOther(client, QStringLiteral("DBCH"), QStringLiteral("file_changed") + kSep + QString::number(*id));
}

// Whether a data message may be routed: on a server only from a connection that logged in,
// its login excepted; elsewhere only once this copy has its user, the login answers excepted.
bool MayRoute(int32_t client, const QString& code)
{
    if (code == QLatin1String("CINF"))
        return true;
    if (IsServer())
        return ffnGetAccessLevel(client) >= 1;
    return code == QLatin1String("CCRE") || Model().UserIndexNow != -1;
}

}  // namespace

NetDispatchState& NetDispatch()
{
    static NetDispatchState state;
    return state;
}

ListenerList<>& ServerLinkEndListeners()
{
    static ListenerList<> list;
    return list;
}

void ResetNetDispatch()
{
    NetDispatch() = NetDispatchState();
    ServerLinkEndListeners().Reset();
}
ZYM_REGISTER_RESET(kResetSubsystems, ResetNetDispatch)

namespace {
HookTable<NetHooks>& NetHookTable()
{
    static HookTable<NetHooks> table(
        "NetHooks",
        NetHooks{[] { ReportMissingHook("OfferReconnect"); },
                 [] { ReportMissingHook("ClearWindowsAfterLinkLost"); }},
        {ZYM_HOOK(NetHooks, OfferReconnect), ZYM_HOOK(NetHooks, ClearWindowsAfterLinkLost)});
    return table;
}
}  // namespace

NetHooks& NetCalls()
{
    return NetHookTable().Calls();
}

void InstallNetHooks(const NetHooks& calls)
{
    NetHookTable().Install(calls);
}

ZYM_HOOK_TABLE_AT_START(NetCalls)

const NetCodeRoute* FindNetCode(const QString& code)
{
    for (const NetCodeRoute& r : kCodes)
        if (r.code && code == QLatin1String(r.code))
            return &r;
    return nullptr;
}

QString NetLogText(const QString& message)
{
    const QString code = message.left(4);
    QStringList fields = message.mid(4).split(kSep);
    // The fields from which on a message carries the password.
    qsizetype secretFrom = -1;
    if (code == QLatin1String("CINF")) {
        if (fields.value(0) == QLatin1String("basic"))
            secretFrom = 6;
        else if (fields.value(0) == QLatin1String("login"))
            secretFrom = 2;
    } else if (code == QLatin1String("DBCH")) {
        // The notice may follow a request number; the password is what follows the user index.
        const qsizetype at = fields.indexOf(QStringLiteral("new_pass"));
        if (at >= 0)
            secretFrom = at + 2;
    }
    if (secretFrom < 0)
        return message;
    for (qsizetype i = secretFrom; i < fields.size(); ++i)
        fields[i].clear();
    return code + fields.join(kSep);
}

void DispatchNetCallback(int32_t token, int32_t)
{
    int32_t kind = 0;
    int32_t client = 0;
    int32_t length = 0;
    QByteArray bytes;
    ffnGetCallBackParams(token, kind, client, bytes, length);
    BeforeNetEvent(kind, client, bytes);
    // Stored files travel as bytes: never turned into text or logged whole.
    if (kind == kNetFileData || kind == kNetFileEnd) {
        HandleFileFrame(client, kind, bytes);
        return;
    }
    const QString text = QString::fromUtf8(bytes);
    const QString shown = kind == kNetData ? NetLogText(text) : text;
    WriteLog(QStringLiteral("Net MSG Recieved: ") + QString::number(kind) + QStringLiteral(", ") +
                 shown.left(50),
             QStringLiteral("NET"));
    ReportEvent(QString::number(client) + QLatin1Char(' ') + QString::number(kind) + QLatin1Char(' ') + shown,
                QStringLiteral("net"));
    MarkPendingRequests(kind, client, text);
    switch (kind) {
    case kNetStatus:
        NetDispatch().NetStatusText = text;
        MainCaptionListeners().Notify();
        break;
    case kNetClientConnected:
        ClientConnected(client, text);
        break;
    case kNetClientLeft:
        ClientDisconnected(client);
        break;
    case kNetLinkLost:
        LinkLost();
        break;
    case kNetData: {
        const QString code = text.left(4);
        if (!MayRoute(client, code))
            break;
        // A user switched off since her login has her requests refused.
        if (IsServer() && code != QLatin1String("CINF") && EndConnectionIfSwitchedOff(client))
            break;
        if (const NetCodeRoute* r = FindNetCode(code))
            r->route(client, text.mid(4), text);
        break;
    }
    case 402:
    case 403:
        if (IsServer())
            FileChanged(client, text);
        break;
    case kNetError:
        ReportEvent(QStringLiteral("Net Error: ") + text, QStringLiteral("error"));
        break;
    default:
        break;
    }
    if (client > 0 && IsServer()) {
        const int16_t index = FindClient(client);
        if (index >= 0)
            NoteClientMessage(index, kind != kNetReadRequest && kind != kNetFileData && kind != kNetFileEnd);
    }
}

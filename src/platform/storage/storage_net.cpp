/*
 * Forwards network calls to a backend that is looked up in a separately loaded library, and keeps
 * one transport for the whole program on top of that. A NetTransport holds the backend pointer,
 * which stays null when the lookup fails, so its methods test it and answer with a failure value
 * instead. The free functions at the end work on a single shared transport that
 * ProgramNetTransport makes on first use. Set-up and call-back are held in globals outside that
 * transport, so both can be given before it exists. Events come back in two steps: the call-back
 * hands over a token, and ffnGetCallBackParams trades the token for the event.
 */
#include "platform/storage/storage_net.h"

#include "platform/storage/net_transport_library.h"
#include "platform/vb/late_library.h"

#include <QCoreApplication>

#include <utility>

// ---- The transport, from its library ----

namespace {

// Returns null when the entry point is not found; the constructor stores that null as it is.
NetTransportBackend* MakeBackend()
{
    auto make =
        reinterpret_cast<MakeNetTransportFn>(vb::LateLibraryEntry(kNetTransportLibrary, kMakeNetTransport));
    if (!make)
        return nullptr;
    // The certificate entry is looked up inside the lambda, not here, so making a transport does
    // not need that library. When the entry is missing the lambda returns false and leaves both
    // outputs alone.
    return make([](QByteArray* keyPem, QByteArray* certPem) {
        auto makeCertificate = reinterpret_cast<MakeNetCertificateFn>(
            vb::LateLibraryEntry(kNetCertLibrary, kMakeNetCertificate));
        return makeCertificate && makeCertificate(keyPem, certPem);
    });
}

}  // namespace

// Looks up its own entry point, so asking for the addresses neither needs nor makes a transport.
QString ffGetComputerIPs()
{
    auto list =
        reinterpret_cast<ComputerAddressesFn>(vb::LateLibraryEntry(kNetTransportLibrary, kComputerAddresses));
    QString addresses;
    if (list)
        list(&addresses);
    return addresses;
}

NetTransport::NetTransport() : d(MakeBackend()) {}

// Defined here and not in the header, because unique_ptr needs the complete NetTransportBackend to
// delete it and the header only declares that class.
NetTransport::~NetTransport() = default;

void NetTransport::SetCallBack(std::function<void(int32_t, int32_t)> callBack)
{
    if (d)
        d->SetCallBack(std::move(callBack));
}

void NetTransport::SetTimings(const NetTimings& timings)
{
    if (d)
        d->SetTimings(timings);
}

void NetTransport::SetCertificateFolder(const QString& folder)
{
    if (d)
        d->SetCertificateFolder(folder);
}

void NetTransport::SetPins(NetPinStore store, NetPinDecision decide)
{
    if (d)
        d->SetPins(std::move(store), std::move(decide));
}

void NetTransport::SetReadServer(NetReadServer serve)
{
    if (d)
        d->SetReadServer(std::move(serve));
}

void NetTransport::SetQuickReadServer(NetReadServer serve)
{
    if (d)
        d->SetQuickReadServer(std::move(serve));
}

// Without a backend the result is 1, the same number a missing certificate gives.
int32_t NetTransport::Share(int32_t port, const QString& appId)
{
    return d ? d->Share(port, appId) : 1;
}

void NetTransport::DisShare()
{
    if (d)
        d->DisShare();
}

int32_t NetTransport::Connect(const QString& host, int32_t port, const QString& appId, bool quiet)
{
    return d ? d->Connect(host, port, appId, quiet) : 1;
}

void NetTransport::DisConnect()
{
    if (d)
        d->DisConnect();
}

void NetTransport::SetAccessLevel(int32_t client, int32_t level)
{
    if (d)
        d->SetAccessLevel(client, level);
}

int32_t NetTransport::AccessLevel(int32_t client) const
{
    return d ? d->AccessLevel(client) : -1;
}

void NetTransport::DropClient(int32_t client)
{
    if (d)
        d->DropClient(client);
}

void NetTransport::SetConnectionUser(int32_t client, int32_t userID, int32_t groupID)
{
    if (d)
        d->SetConnectionUser(client, userID, groupID);
}

// Without a backend userID and groupID keep the caller's values, so read them only after true.
bool NetTransport::ConnectionUser(int32_t client, int32_t& userID, int32_t& groupID) const
{
    return d && d->ConnectionUser(client, userID, groupID);
}

int32_t NetTransport::ToServer(const QByteArray& message)
{
    return d ? d->ToServer(message) : 1;
}

int32_t NetTransport::ToClient(int32_t client, const QByteArray& message)
{
    return d ? d->ToClient(client, message) : 1;
}

void NetTransport::ToClients(std::vector<NetOutgoing> messages)
{
    if (d)
        d->ToClients(std::move(messages));
}

int32_t NetTransport::SendFrame(int32_t client, NetFrameType type, const QByteArray& payload)
{
    return d ? d->SendFrame(client, type, payload) : 1;
}

bool NetTransport::ReadRequest(const QByteArray& request, int timeoutMs, QByteArray& response)
{
    return d && d->ReadRequest(request, timeoutMs, response);
}

void NetTransport::QueueEvent(const NetEvent& event)
{
    if (d)
        d->QueueEvent(event);
}

bool NetTransport::TakeEvent(int32_t token, NetEvent& event)
{
    return d && d->TakeEvent(token, event);
}

QByteArray NetTransport::ServerFingerprint() const
{
    return d ? d->ServerFingerprint() : QByteArray();
}

bool NetTransport::Sharing() const
{
    return d && d->Sharing();
}

int NetTransport::ConnectionCount() const
{
    return d ? d->ConnectionCount() : 0;
}

// ---- The program's transport ----

namespace {
NetTransport* g_program = nullptr;
ProgramNetSetup g_setup;
std::function<void(int32_t, int32_t)> g_callBack;

// Needs g_program to be set; both callers make sure of that first.
void ApplySetup()
{
    g_program->SetPins(g_setup.Pins, g_setup.Decide);
    g_program->SetCertificateFolder(g_setup.CertificateFolder);
}
}  // namespace

// Kept in g_setup and also applied at once to a transport that already exists.
void SetProgramNetSetup(ProgramNetSetup setup)
{
    g_setup = std::move(setup);
    if (g_program)
        ApplySetup();
}

NetTransport& ProgramNetTransport()
{
    if (!g_program) {
        g_program = new NetTransport;
        // Goes through g_callBack at each event instead of copying it, so ffnSetCallBack can set,
        // replace or empty it at any time.
        g_program->SetCallBack([](int32_t token, int32_t length) {
            if (g_callBack)
                g_callBack(token, length);
        });
        ApplySetup();
        // Closed with the application, while its event loop objects still exist.
        qAddPostRoutine([] {
            // The null makes ffnGetAccessLevel and ffnGetCallBackParams take their no-transport
            // path after the delete.
            delete g_program;
            g_program = nullptr;
        });
    }
    return *g_program;
}

void ffnSetCallBack(std::function<void(int32_t, int32_t)> callBack)
{
    g_callBack = std::move(callBack);
}

// Taking the event removes it from the queue, so fetch each token once. For example, an event of
// kind 300 from client 7 with 5 bytes gives 300, 7, the bytes and 5; a token with no event gives
// zeros and an empty text.
void ffnGetCallBackParams(int32_t token, int32_t& kind, int32_t& client, QByteArray& text, int32_t& length)
{
    NetEvent event;
    if (!g_program || !g_program->TakeEvent(token, event)) {
        kind = 0;
        client = 0;
        text.clear();
        length = 0;
        return;
    }
    kind = event.Kind;
    client = event.Client;
    text = std::move(event.Text);
    // Measured on text, since event.Text was moved from on the line before.
    length = static_cast<int32_t>(text.size());
}

int32_t ffnShare(int32_t port, const QString& appId)
{
    return ProgramNetTransport().Share(port, appId);
}

void ffnDisShare()
{
    ProgramNetTransport().DisShare();
}

int32_t ffnConnect(const QString& host, int32_t port, const QString& appId, bool quiet)
{
    return ProgramNetTransport().Connect(host, port, appId, quiet);
}

void ffnDisConnect()
{
    ProgramNetTransport().DisConnect();
}

void ffnSetAccessLevel(int32_t client, int32_t level)
{
    ProgramNetTransport().SetAccessLevel(client, level);
}

void ffnSetConnectionUser(int32_t client, int32_t userID, int32_t groupID)
{
    ProgramNetTransport().SetConnectionUser(client, userID, groupID);
}

// Does not make the transport just to ask: with none the answer is -1, as for an unknown client.
int32_t ffnGetAccessLevel(int32_t client)
{
    return g_program ? g_program->AccessLevel(client) : -1;
}

void ffnDropClient(int32_t client)
{
    ProgramNetTransport().DropClient(client);
}

int32_t ffnToServer(const QByteArray& message)
{
    return ProgramNetTransport().ToServer(message);
}

int32_t ffnToClient(int32_t client, const QByteArray& message)
{
    return ProgramNetTransport().ToClient(client, message);
}

void ffnToClients(std::vector<NetOutgoing> messages)
{
    ProgramNetTransport().ToClients(std::move(messages));
}

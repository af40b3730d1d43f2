#pragma once
// The storage library's network transport between copies of the program: one copy shares,
// the others connect. Every link is TLS 1.3 to a certificate the client pinned; messages go
// in capped frames; a peer that has not logged in gets only its login message through.
// Sockets live in one I/O thread per transport; every event (a peer came or left, a message,
// an error) waits in a thread-safe queue, and the user-interface thread is told of it by the
// call-back it named. The transport asks nothing of the user and reads no settings: the pin
// store and the decision on an unknown certificate are handed to it.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class NetTransportBackend;

// ---- Frames: a u32 big-endian length N, one type byte, N - 1 payload bytes ----

enum class NetFrameType : uint8_t {
    Hello = 1,
    HelloOk,
    Data,
    Ping,
    Pong,
    ReadReq,
    ReadResp,
    FileBegin,
    FileChunk,
    FileEnd,
    Err,
    Bye,
};
inline constexpr uint8_t kNetFrameTypeLast = static_cast<uint8_t>(NetFrameType::Bye);
inline constexpr qsizetype kNetMaxFrame = 16 * 1024 * 1024;
inline constexpr qsizetype kNetMaxFrameBeforeLogin = 4 * 1024;

struct NetFrame {
    NetFrameType Type = NetFrameType::Data;
    QByteArray Payload;
};

QByteArray EncodeNetFrame(NetFrameType type, const QByteArray& payload);
enum class NetParse { Complete, Incomplete, Bad };
// Reads one frame from the start of data; consumed is its length when complete. A length
// above maxFrame, a zero length or an unknown type is bad as soon as the head is in.
NetParse ParseNetFrame(const char* data, qsizetype size, qsizetype maxFrame, NetFrame& frame,
                       qsizetype& consumed);

// ---- Events ----

// The call-back kinds the transport posts.
inline constexpr int32_t kNetStatus = 100;
inline constexpr int32_t kNetClientConnected = 101;
inline constexpr int32_t kNetClientLeft = 102;
inline constexpr int32_t kNetLinkLost = 202;
inline constexpr int32_t kNetConnected = 204;
inline constexpr int32_t kNetData = 300;
inline constexpr int32_t kNetReadRequest = 301;
inline constexpr int32_t kNetFileData = 302;
inline constexpr int32_t kNetFileEnd = 303;
inline constexpr int32_t kNetError = 500;

struct NetOutgoing {
    int32_t Client = 0;
    QByteArray Message;
};

struct NetEvent {
    int32_t Kind = 0;
    int32_t Client = 0;  // the server's id of the peer; 0 for the server on a client
    QByteArray Text;
};

// ---- Limits ----

// Logged-in links a server holds. Links that have not logged in yet have slots of their own,
// few in all and fewer for one address, so that strangers never take a user's slot: past the
// cap for one address a new link is refused, past the cap in all the oldest link that has not
// logged in makes room for it.
inline constexpr int kNetMaxConnections = 64;
inline constexpr int kNetMaxPendingLogins = 64;
inline constexpr int kNetMaxPendingPerAddress = 4;
// Unwritten bytes a socket holds; frames beyond it wait in the link's backlog, which a peer
// that reads is allowed to fill to kNetMaxBacklog.
inline constexpr qsizetype kNetMaxWriteQueue = 8 * 1024 * 1024;
inline constexpr qsizetype kNetMaxBacklog = 64 * 1024 * 1024;
// Events of one peer waiting to be fetched, and their bytes; past either the peer is not read
// from until half of them were fetched, so a fast sender waits instead of losing messages, and
// one of large frames holds no more memory than a few of them.
inline constexpr int kNetMaxEventsPerPeer = 4096;
inline constexpr qsizetype kNetMaxEventBytesPerPeer = 32 * 1024 * 1024;
// A peer that has not logged in waits for its login's answer: it is read from no further
// while this many of its events (its arrival among them) wait to be fetched.
inline constexpr int kNetMaxEventsBeforeLogin = 4;
// Bytes a socket takes in ahead of the reader; past them the sender's writes wait.
inline constexpr qint64 kNetReadBuffer = 1024 * 1024;
inline constexpr int32_t kNetTransportVersion = 1;

// ---- The certificate pin of a client ----

struct NetPinQuestion {
    QString Address;     // host:port
    QByteArray Offered;  // SHA-256 of the server's certificate, hex
    QByteArray Pinned;   // the pin kept for the address; empty at the first connection
};
struct NetPinStore {
    std::function<QByteArray(const QString& address)> Read;
    std::function<void(const QString& address, const QByteArray& fingerprint)> Write;
};
// Asked on the user-interface thread whether to trust the offered certificate.
using NetPinDecision = std::function<bool(const NetPinQuestion&)>;

// Answers a logged-in client's read on the user-interface thread; false when it cannot now
// (it is asked again a moment later).
using NetReadServer = std::function<bool(int32_t client, const QByteArray& request, QByteArray& answer)>;

// The timings, replaceable for tests.
// A server gives a new link HandshakeMs for TLS and its HELLO and LoginMs from its arrival
// to log in; a client waits as long for its server's answers. The caps of links that have
// not logged in go with them.
struct NetTimings {
    int PingMs = 5000;
    int MissedPings = 3;
    int LoginMs = 10000;
    int HandshakeMs = 5000;
    int MaxPendingLogins = kNetMaxPendingLogins;
    int MaxPendingPerAddress = kNetMaxPendingPerAddress;
};

// Its sockets live in a library of their own, opened when the first transport is made.
class NetTransport {
public:
    NetTransport();
    ~NetTransport();
    NetTransport(const NetTransport&) = delete;
    NetTransport& operator=(const NetTransport&) = delete;

    // Called on the thread that made the transport whenever an event was queued.
    void SetCallBack(std::function<void(int32_t token, int32_t length)> callBack);
    void SetTimings(const NetTimings& timings);
    // Where the server keeps its key and certificate, made at the first share.
    void SetCertificateFolder(const QString& folder);
    void SetPins(NetPinStore store, NetPinDecision decide);
    // With a read server, a server answers its clients' reads at once from any event loop
    // of the user-interface thread, nested ones too; without one each read is an event.
    void SetReadServer(NetReadServer serve);
    // Asked first, on the I/O thread as the read comes in: a read it answers goes back at
    // once, without waiting for the user-interface thread; one it does not goes on to the read
    // server. It must be safe to call from that thread. Taking the read server away takes it
    // away too.
    void SetQuickReadServer(NetReadServer serve);

    // Listens on port; 0, or an error number (1 no certificate, 2 the port is taken, 3 busy).
    int32_t Share(int32_t port, const QString& appId);
    void DisShare();
    // Connects to host (empty: 127.0.0.1); 0 when started, else an error number. quiet
    // refuses an unknown certificate without asking.
    int32_t Connect(const QString& host, int32_t port, const QString& appId, bool quiet);
    // Closes the link; a 202 always follows.
    void DisConnect();
    // Level 1 lets the connection's messages through; 0 takes that back.
    void SetAccessLevel(int32_t client, int32_t level);
    // The level set last for a client; -1 for no such link.
    int32_t AccessLevel(int32_t client) const;
    // Ends a client's link (a 102 follows).
    void DropClient(int32_t client);
    void SetConnectionUser(int32_t client, int32_t userID, int32_t groupID);
    bool ConnectionUser(int32_t client, int32_t& userID, int32_t& groupID) const;
    // Non-blocking sends; > 0 when there is no such link.
    int32_t ToServer(const QByteArray& message);
    int32_t ToClient(int32_t client, const QByteArray& message);
    // Many ToClient calls at once, in one hand-over to the I/O thread; each link gets its
    // messages in their order. A message to no link, or past the frame cap, is left out.
    void ToClients(std::vector<NetOutgoing> messages);
    // Any frame (the remote reads and file transfers); > 0 when there is no such link.
    int32_t SendFrame(int32_t client, NetFrameType type, const QByteArray& payload);
    // A client's remote read: sends READ_REQ and waits for READ_RESP; false after timeoutMs
    // or when the link goes. A read not answered in time ends the link, as a lost one.
    bool ReadRequest(const QByteArray& request, int timeoutMs, QByteArray& response);

    // Queues an event as a link would, announced by the call-back; for tests of what the
    // program does with events.
    void QueueEvent(const NetEvent& event);
    // Takes the event of token out of the queue; false when there is none.
    bool TakeEvent(int32_t token, NetEvent& event);
    // The SHA-256 of the certificate the server offers, hex (empty before the first share).
    QByteArray ServerFingerprint() const;
    bool Sharing() const;
    int ConnectionCount() const;

private:
    // The transport library's; none when that library cannot be opened, and then every call
    // fails.
    std::unique_ptr<NetTransportBackend> d;
};

// The program's transport, made at the first use (not at start: it runs a thread), with the
// set-up given here beforehand.
struct ProgramNetSetup {
    NetPinStore Pins;
    NetPinDecision Decide;
    QString CertificateFolder;
};
void SetProgramNetSetup(ProgramNetSetup setup);
NetTransport& ProgramNetTransport();

// This computer's network addresses without loopback, joined by "|"; empty when the transport
// library cannot be opened.
QString ffGetComputerIPs();

// The library's calls over the program's transport.
void ffnSetCallBack(std::function<void(int32_t token, int32_t length)> callBack);
void ffnGetCallBackParams(int32_t token, int32_t& kind, int32_t& client, QByteArray& text, int32_t& length);
int32_t ffnShare(int32_t port, const QString& appId);
void ffnDisShare();
int32_t ffnConnect(const QString& host, int32_t port, const QString& appId, bool quiet);
void ffnDisConnect();
void ffnSetAccessLevel(int32_t client, int32_t level);
void ffnSetConnectionUser(int32_t client, int32_t userID, int32_t groupID);
int32_t ffnGetAccessLevel(int32_t client);
void ffnDropClient(int32_t client);
int32_t ffnToServer(const QByteArray& message);
int32_t ffnToClient(int32_t client, const QByteArray& message);
void ffnToClients(std::vector<NetOutgoing> messages);

// What the certificate library (opened at the first share) offers.
using MakeNetCertificateFn = bool (*)(QByteArray* keyPem, QByteArray* certPem);
inline constexpr const char* kNetCertLibrary = "zym_netcert";
inline constexpr const char* kMakeNetCertificate = "ZymMakeNetCertificate";

// The transport library: the sharing links on Qt Network's TLS sockets, each transport with
// an I/O thread of its own, opened by the program at its first share or connection. It uses
// nothing of the program but the interface it implements and the frames.
#include "platform/storage/net_transport_library.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

// ---- The transport ----

namespace {

enum class LinkState { New, Hello, Auth };

// One TLS link: on a server each client, on a client the link to the server (id 0).
struct Link {
    int32_t Id = 0;
    QSslSocket* Socket = nullptr;
    QHostAddress Address;  // the peer's, on a server
    QByteArray In;
    LinkState State = LinkState::New;
    bool Announced = false;  // 101 (server) or 204 (client) was posted
    bool Finished = false;
    bool HeardSinceTick = false;
    bool PingSeen = false;  // a client watches the server only once it pings
    bool Asked = false;     // the pin was looked at since the handshake timer last ran
    int Missed = 0;
    // Frames that wait while the socket holds its full share of unwritten bytes.
    std::deque<QByteArray> Backlog;
    qsizetype BacklogBytes = 0;
    QElapsedTimer LastProgress;  // since the peer last took bytes
};

QByteArray Fingerprint(const QSslCertificate& cert)
{
    return cert.isNull() ? QByteArray() : cert.digest(QCryptographicHash::Sha256).toHex();
}

QByteArray HelloPayload(const QString& appId)
{
    QByteArray out(4, '\0');
    qToBigEndian<qint32>(kNetTransportVersion, out.data());
    return out + appId.toUtf8();
}

// Writes a file that only this user may read, replacing any there only once it is whole.
bool WritePrivateFile(const QString& path, const QByteArray& data)
{
    const QByteArray tmp = QFile::encodeName(path + QStringLiteral(".new"));
    ::unlink(tmp.constData());
    const int fd = ::open(tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t w = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (w <= 0)
            break;
        done += w;
    }
    const bool ok = done == data.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(tmp.constData());
        return false;
    }
    return true;
}

bool IgnorableForPin(const QSslError& e)
{
    switch (e.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::HostNameMismatch:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
    case QSslError::InvalidCaCertificate:
        return true;
    default:
        return false;
    }
}

class Listener : public QTcpServer {
public:
    std::function<void(qintptr)> OnIncoming;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (OnIncoming)
            OnIncoming(descriptor);
    }
};

struct TransportImpl;

class TlsTransport final : public NetTransportBackend {
public:
    explicit TlsTransport(MakeCertificateCall makeCertificate);
    ~TlsTransport() override;
    void SetCallBack(std::function<void(int32_t token, int32_t length)> callBack) override;
    void SetTimings(const NetTimings& timings) override;
    void SetCertificateFolder(const QString& folder) override;
    void SetPins(NetPinStore store, NetPinDecision decide) override;
    void SetReadServer(NetReadServer serve) override;
    void SetQuickReadServer(NetReadServer serve) override;
    int32_t Share(int32_t port, const QString& appId) override;
    void DisShare() override;
    int32_t Connect(const QString& host, int32_t port, const QString& appId, bool quiet) override;
    void DisConnect() override;
    void SetAccessLevel(int32_t client, int32_t level) override;
    int32_t AccessLevel(int32_t client) const override;
    void DropClient(int32_t client) override;
    void SetConnectionUser(int32_t client, int32_t userID, int32_t groupID) override;
    bool ConnectionUser(int32_t client, int32_t& userID, int32_t& groupID) const override;
    int32_t ToServer(const QByteArray& message) override;
    int32_t ToClient(int32_t client, const QByteArray& message) override;
    void ToClients(std::vector<NetOutgoing> messages) override;
    int32_t SendFrame(int32_t client, NetFrameType type, const QByteArray& payload) override;
    bool ReadRequest(const QByteArray& request, int timeoutMs, QByteArray& response) override;
    void QueueEvent(const NetEvent& event) override;
    bool TakeEvent(int32_t token, NetEvent& event) override;
    QByteArray ServerFingerprint() const override;
    bool Sharing() const override;
    int ConnectionCount() const override;

private:
    std::unique_ptr<TransportImpl> d;
};

struct TransportImpl {
    // Owner side.
    QObject* Owner = nullptr;
    std::function<void(int32_t, int32_t)> CallBack;
    NetPinStore Pins;
    NetPinDecision Decide;
    NetReadServer ReadServer;
    QString CertFolder;
    MakeCertificateCall MakeCertificate;
    QThread Thread;
    QObject* Worker = nullptr;
    std::atomic<bool> Stopping{false};

    // Shared between the threads.
    mutable std::mutex Lock;
    std::deque<std::pair<int32_t, NetEvent>> Events;
    // What each peer has waiting: its events and their bytes.
    struct Queued {
        int Events = 0;
        qsizetype Bytes = 0;
    };
    std::map<int32_t, Queued> QueuedPerPeer;
    std::set<int32_t> Paused;  // links not read from while their events wait
    // Paused.size(), read without the lock: the I/O thread asks at every frame, and taking
    // the lock there meets the reader of a remote read that has just been woken.
    std::atomic<size_t> PausedCount{0};
    bool Serving = false;  // a read server is set
    int32_t NextToken = 1;
    std::set<int32_t> Usable;  // links that take DATA frames
    std::map<int32_t, std::pair<int32_t, int32_t>> Users;
    std::map<int32_t, int32_t> Levels;
    bool IsSharing = false;
    bool IsClient = false;
    QByteArray ServerPrint;
    NetTimings Timings;
    // The client's one remote read in progress.
    std::condition_variable ReadDone;
    bool ReadWaiting = false;
    bool ReadAnswered = false;
    std::atomic<bool> ReadAnsweredSeen{false};  // ReadAnswered, looked at without the lock
    QByteArray ReadAnswer;

    // I/O thread only.
    NetReadServer QuickRead;
    Listener* Server = nullptr;
    QTimer* Ticker = nullptr;
    std::map<int32_t, Link*> Links;
    int32_t NextClient = 1;
    QString AppId;
    QSslConfiguration ServerConfig;
    QString PeerAddress;
    bool Quiet = false;
    bool LinkLostPosted = true;

    // Calls for a thread wait in one queue, in the order they were made; one posted event
    // runs all that came meanwhile, so a fan-out of many frames costs the two threads one
    // hand-over instead of one per frame.
    struct CallQueue {
        QObject* Target = nullptr;
        std::mutex Lock;
        std::deque<std::function<void()>> Calls;
        bool Scheduled = false;
        std::atomic<bool> Waiting{false};  // calls wait: read without the lock
        void Add(std::function<void()> f)
        {
            {
                std::lock_guard<std::mutex> g(Lock);
                Calls.push_back(std::move(f));
                Waiting = true;
                if (std::exchange(Scheduled, true))
                    return;
            }
            Schedule();
        }
        void Schedule()
        {
            QMetaObject::invokeMethod(
                Target, [this] { Run(); }, Qt::QueuedConnection);
        }
        // Takes the calls one at a time from the front. While calls wait behind the one that
        // runs, another turn is posted first: a call that runs an event loop of its own lets
        // that turn go on with them, still in order.
        void Run()
        {
            {
                std::lock_guard<std::mutex> g(Lock);
                Scheduled = false;
            }
            while (true) {
                std::function<void()> f;
                bool again = false;
                {
                    std::lock_guard<std::mutex> g(Lock);
                    if (Calls.empty())
                        return;
                    f = std::move(Calls.front());
                    Calls.pop_front();
                    Waiting = !Calls.empty();
                    again = !Calls.empty() && !std::exchange(Scheduled, true);
                }
                if (again)
                    Schedule();
                f();
            }
        }
    };
    CallQueue IoCalls;     // run on the I/O thread
    CallQueue OwnerCalls;  // run on the owner's thread: the events' call-backs, answers to reads
    template <typename F>
    void OnIo(F f)
    {
        IoCalls.Add(std::move(f));
    }
    void OnOwner(std::function<void()> f) { OwnerCalls.Add(std::move(f)); }
    template <typename F>
    auto CallIo(F f) -> decltype(f())
    {
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        QMetaObject::invokeMethod(
            Worker, [&task] { task(); }, Qt::QueuedConnection);
        return result.get();
    }
    // The pin store and the person live on the owner's thread; the I/O thread waits for them
    // but gives up when the transport closes.
    bool AskOwner(std::function<bool()> f)
    {
        auto promise = std::make_shared<std::promise<bool>>();
        auto result = promise->get_future();
        QMetaObject::invokeMethod(
            Owner, [f = std::move(f), promise] { promise->set_value(f()); }, Qt::QueuedConnection);
        while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            if (Stopping)
                return false;
        return result.get();
    }

    // Every event is kept. A peer whose events or their bytes wait past the cap is not read
    // from until the user-interface thread has fetched half of them: its socket fills, the
    // operating system stops the sender, and a fast peer only slows itself down.
    void Post(int32_t kind, int32_t client, const QByteArray& text, int maxEvents = kNetMaxEventsPerPeer)
    {
        int32_t token = 0;
        {
            std::lock_guard<std::mutex> g(Lock);
            Queued& queued = QueuedPerPeer[client];
            ++queued.Events;
            queued.Bytes += text.size();
            if (queued.Events >= maxEvents || queued.Bytes >= kNetMaxEventBytesPerPeer) {
                Paused.insert(client);
                PausedCount = Paused.size();
            }
            token = NextToken++;
            if (NextToken <= 0)
                NextToken = 1;
            Events.push_back({token, NetEvent{kind, client, text}});
        }
        const int32_t length = static_cast<int32_t>(text.size());
        OnOwner([this, token, length] {
            if (CallBack)
                CallBack(token, length);
        });
    }

    Link* Find(int32_t id)
    {
        auto it = Links.find(id);
        return it == Links.end() ? nullptr : it->second;
    }

    void SetUsable(int32_t id, bool usable)
    {
        std::lock_guard<std::mutex> g(Lock);
        if (usable) {
            Usable.insert(id);
            Levels.emplace(id, 0);
        } else {
            Usable.erase(id);
            Levels.erase(id);
        }
    }

    bool Write(Link& link, NetFrameType type, const QByteArray& payload)
    {
        if (!WriteFrames(link, EncodeNetFrame(type, payload)))
            return false;
        // A read's peer waits for this one frame: it leaves now, not at the socket's next
        // turn of the event loop, which costs the thread another wake-up.
        if ((type == NetFrameType::ReadReq || type == NetFrameType::ReadResp) && link.Backlog.empty())
            link.Socket->flush();
        return true;
    }
    // Whole frames, one or many.
    bool WriteFrames(Link& link, const QByteArray& frames)
    {
        if (link.Finished)
            return false;
        if (link.Backlog.empty() && link.Socket->bytesToWrite() <= kNetMaxWriteQueue) {
            link.Socket->write(frames);
            return true;
        }
        // A burst of our own waits for the peer to take what the socket holds; a peer that
        // takes nothing is dropped by the heartbeat, and one that lets too much pile up now.
        if (!link.LastProgress.isValid())
            link.LastProgress.start();
        if (link.BacklogBytes + frames.size() > kNetMaxBacklog) {
            qWarning("net: peer %d dropped: it does not read", link.Id);
            Drop(link.Id, "the peer does not read");
            return false;
        }
        link.Backlog.push_back(frames);
        link.BacklogBytes += frames.size();
        return true;
    }

    void Written(int32_t id)
    {
        Link* link = Find(id);
        if (!link)
            return;
        link->LastProgress.start();
        while (!link->Backlog.empty() && link->Socket->bytesToWrite() <= kNetMaxWriteQueue) {
            link->BacklogBytes -= link->Backlog.front().size();
            link->Socket->write(link->Backlog.front());
            link->Backlog.pop_front();
        }
    }

    // Ends a link once: the error first (when there is one), then its leaving.
    void Finish(int32_t id, const char* error)
    {
        Link* link = Find(id);
        if (!link || link->Finished)
            return;
        link->Finished = true;
        SetUsable(id, false);
        {
            std::lock_guard<std::mutex> g(Lock);
            Users.erase(id);
            Paused.erase(id);
            PausedCount = Paused.size();
        }
        if (error)
            Post(kNetError, id, QByteArray(error));
        if (IsClientLink(*link)) {
            PostLinkLost();
            std::lock_guard<std::mutex> g(Lock);
            IsClient = false;
            ReadDone.notify_all();
        } else if (link->Announced) {
            Post(kNetClientLeft, id, QByteArray());
        }
        Links.erase(id);
        QSslSocket* socket = link->Socket;
        socket->disconnect();
        socket->abort();
        socket->deleteLater();
        delete link;
    }
    void Drop(int32_t id, const char* why) { Finish(id, why); }
    bool IsClientLink(const Link& link) const { return link.Id == 0 && Server == nullptr; }
    void PostLinkLost()
    {
        if (LinkLostPosted)
            return;
        LinkLostPosted = true;
        Post(kNetLinkLost, 0, QByteArray());
    }

    void Attach(Link* link)
    {
        QSslSocket* s = link->Socket;
        const int32_t id = link->Id;
        QObject::connect(s, &QSslSocket::readyRead, s, [this, id] {
            Read(id);
            AwaitNextRead();
        });
        QObject::connect(s, &QSslSocket::disconnected, s, [this, id] {
            Read(id, true);
            Finish(id, nullptr);
        });
        QObject::connect(s, &QAbstractSocket::errorOccurred, s, [this, id](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) {
                Read(id, true);
                Finish(id, nullptr);
                return;
            }
            Link* l = Find(id);
            const QByteArray why = l ? l->Socket->errorString().toUtf8() : QByteArray();
            Finish(id, why.isEmpty() ? "connection error" : why.constData());
        });
        QObject::connect(s, &QSslSocket::encrypted, s, [this, id] { Encrypted(id); });
        QObject::connect(s, &QSslSocket::encryptedBytesWritten, s, [this, id](qint64) { Written(id); });
    }

    void Incoming(qintptr descriptor)
    {
        auto* socket = new QSslSocket(Worker);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        const QHostAddress address = socket->peerAddress();
        if (!MakeRoomFor(address)) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        auto* link = new Link;
        link->Id = NextClient++;
        if (NextClient <= 0)
            NextClient = 1;
        link->Socket = socket;
        link->Address = address;
        Links[link->Id] = link;
        // Each frame is a whole message that its peer waits for: none waits for an earlier
        // frame's acknowledgement before it leaves.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->setReadBufferSize(kNetReadBuffer);
        socket->setSslConfiguration(ServerConfig);
        Attach(link);
        const int32_t id = link->Id;
        QTimer::singleShot(Timings.HandshakeMs, socket, [this, id] {
            Link* l = Find(id);
            if (l && l->State == LinkState::New)
                Drop(id, "no handshake in time");
        });
        QTimer::singleShot(Timings.LoginMs, socket, [this, id] {
            Link* l = Find(id);
            if (l && l->State != LinkState::Auth)
                Drop(id, "no login in time");
        });
        socket->startServerEncryption();
    }

    // Whether a new link from address may come in: a refusal past the cap of one address;
    // past the cap in all, the oldest link that has not logged in goes.
    bool MakeRoomFor(const QHostAddress& address)
    {
        int pending = 0;
        int fromAddress = 0;
        int loggedIn = 0;
        int32_t oldest = 0;
        for (const auto& [id, link] : Links) {
            if (link->Finished)
                continue;
            if (link->State == LinkState::Auth) {
                ++loggedIn;
                continue;
            }
            ++pending;
            if (link->Address.isEqual(address))
                ++fromAddress;
            if (oldest == 0 || id < oldest)
                oldest = id;
        }
        if (fromAddress >= Timings.MaxPendingPerAddress) {
            qWarning("net: connection from %s refused: %d of its links have not logged in",
                     qPrintable(address.toString()), fromAddress);
            return false;
        }
        if (loggedIn >= kNetMaxConnections) {
            qWarning("net: connection refused: %d users are logged in", loggedIn);
            return false;
        }
        if (pending >= Timings.MaxPendingLogins && oldest != 0)
            Drop(oldest, "making room: too many links have not logged in");
        return true;
    }

    void Encrypted(int32_t id)
    {
        Link* link = Find(id);
        if (!link)
            return;
        if (!IsClientLink(*link))
            return;  // a server waits for the client's HELLO
        // The pin was checked at the errors; a certificate the system trusts is checked here.
        if (!CheckPin(*link, true))
            return;
        Write(*link, NetFrameType::Hello, HelloPayload(AppId));
        link->State = LinkState::Hello;
        // Counted from here: the person may have taken their time over the certificate.
        QTimer::singleShot(Timings.LoginMs, link->Socket, [this] {
            Link* l = Find(0);
            if (l && l->State != LinkState::Auth)
                Drop(0, "no answer from the server in time");
        });
    }

    QString Address() const { return PeerAddress; }

    // True when the server's certificate is the pinned one, or the person took it.
    bool CheckPin(Link& link, bool afterHandshake)
    {
        link.Asked = true;
        const QByteArray offered = Fingerprint(link.Socket->peerCertificate());
        if (offered.isEmpty()) {
            Drop(link.Id, "the server shows no certificate");
            return false;
        }
        if (afterHandshake && offered == Approved)
            return true;
        const QString address = Address();
        const bool quiet = Quiet;
        QByteArray pinned;
        const bool ok = AskOwner([this, address, offered, quiet, &pinned] {
            pinned = Pins.Read ? Pins.Read(address) : QByteArray();
            if (!pinned.isEmpty())
                return pinned == offered;
            if (quiet || !Decide || !Decide(NetPinQuestion{address, offered, QByteArray()}))
                return false;
            if (Pins.Write)
                Pins.Write(address, offered);
            return true;
        });
        if (!ok && !pinned.isEmpty() && pinned != offered && !quiet) {
            // A changed certificate is named to the person, who may take the new one.
            const bool take = AskOwner([this, address, offered, pinned] {
                if (!Decide || !Decide(NetPinQuestion{address, offered, pinned}))
                    return false;
                if (Pins.Write)
                    Pins.Write(address, offered);
                return true;
            });
            if (take) {
                Approved = offered;
                return true;
            }
        }
        if (!ok) {
            const QByteArray why = pinned.isEmpty() || pinned == offered
                                       ? "certificate refused: " + offered
                                       : "certificate changed: pinned " + pinned + ", offered " + offered;
            Drop(link.Id, why.constData());
            return false;
        }
        Approved = offered;
        return true;
    }
    QByteArray Approved;

    bool HasReadServer() const
    {
        std::lock_guard<std::mutex> g(Lock);
        return Serving;
    }

    // On the owner's thread: the answer goes back as soon as the read server gives it.
    void AnswerRead(int32_t id, const QByteArray& request)
    {
        if (Stopping)
            return;
        QByteArray answer;
        if (ReadServer && !ReadServer(id, request, answer)) {
            QTimer::singleShot(10, Owner, [this, id, request] { AnswerRead(id, request); });
            return;
        }
        OnIo([this, id, answer] {
            if (Link* link = Find(id); link && link->State == LinkState::Auth)
                Write(*link, NetFrameType::ReadResp, answer);
        });
    }

    // A client's reads come in runs (a folder's records one after another): for a moment
    // after an answer is handed over, the next request is looked for here instead of this
    // thread going to sleep and being woken for it.
    static constexpr auto kNextReadSpin = std::chrono::microseconds(30);
    bool ReadJustAnswered = false;  // I/O thread only
    void AwaitNextRead()
    {
        if (!std::exchange(ReadJustAnswered, false))
            return;
        const auto until = std::chrono::steady_clock::now() + kNextReadSpin;
        while (!IoCalls.Waiting.load(std::memory_order_relaxed)) {
            if (std::chrono::steady_clock::now() >= until || Stopping)
                return;
        }
        IoCalls.Run();
    }

    bool IsPaused(int32_t id) const
    {
        if (PausedCount == 0)
            return false;
        std::lock_guard<std::mutex> g(Lock);
        return Paused.count(id) > 0;
    }

    // A closing link is drained whole: what its peer sent before it left is delivered.
    void Read(int32_t id, bool closing = false)
    {
        Link* link = Find(id);
        if (!link || link->Finished || (!closing && IsPaused(id)))
            return;
        // What arrived is most often whole frames: taken over as it is, not copied behind
        // an empty buffer.
        if (link->In.isEmpty())
            link->In = link->Socket->readAll();
        else
            link->In.append(link->Socket->readAll());
        qsizetype at = 0;
        while (true) {
            link = Find(id);
            if (!link || link->Finished)
                return;
            const qsizetype cap = link->State == LinkState::Auth ? kNetMaxFrame : kNetMaxFrameBeforeLogin;
            NetFrame frame;
            qsizetype used = 0;
            const NetParse r =
                ParseNetFrame(link->In.constData() + at, link->In.size() - at, cap, frame, used);
            if (r == NetParse::Bad) {
                Drop(id, "bad frame");
                return;
            }
            if (r == NetParse::Incomplete)
                break;
            at += used;
            link->HeardSinceTick = true;
            if (IsClientLink(*link) ? !ClientFrame(*link, frame) : !ServerFrame(*link, frame))
                return;
            if (!closing && IsPaused(id))
                break;  // the rest waits here and in the socket until the events are fetched
        }
        if (Link* l = Find(id)) {
            if (at == l->In.size())
                l->In.clear();
            else
                l->In.remove(0, at);
        }
    }

    // False when the link was ended.
    bool ServerFrame(Link& link, NetFrame& frame)
    {
        const int32_t id = link.Id;
        switch (link.State) {
        case LinkState::New:
            if (frame.Type != NetFrameType::Hello || frame.Payload.size() < 4 ||
                qFromBigEndian<qint32>(frame.Payload.constData()) != kNetTransportVersion ||
                frame.Payload.mid(4) != AppId.toUtf8()) {
                Drop(id, "wrong application or transport version");
                return false;
            }
            link.State = LinkState::Hello;
            Write(link, NetFrameType::HelloOk, HelloPayload(AppId));
            link.Announced = true;
            // The server answers a client's login before it lets the client's messages in.
            SetUsable(id, true);
            Post(kNetClientConnected, id, link.Socket->peerAddress().toString().toUtf8());
            return true;
        case LinkState::Hello:
            if (frame.Type == NetFrameType::Data && frame.Payload.startsWith("CINF")) {
                Post(kNetData, id, frame.Payload, kNetMaxEventsBeforeLogin);
                return true;
            }
            if (frame.Type == NetFrameType::Bye) {
                Finish(id, nullptr);
                return false;
            }
            Drop(id, "message before login");
            return false;
        case LinkState::Auth:
            break;
        }
        switch (frame.Type) {
        case NetFrameType::Data:
            Post(kNetData, id, frame.Payload);
            return true;
        case NetFrameType::Ping:
            return Write(link, NetFrameType::Pong, QByteArray());
        case NetFrameType::Pong:
            return true;
        case NetFrameType::ReadReq:
            if (QuickRead) {
                QByteArray answer;
                if (QuickRead(id, frame.Payload, answer))
                    return Write(link, NetFrameType::ReadResp, answer);
            }
            if (HasReadServer()) {
                OnOwner([this, id, request = frame.Payload] { AnswerRead(id, request); });
                return true;
            }
            Post(kNetReadRequest, id, frame.Payload);
            return true;
        case NetFrameType::FileBegin:
        case NetFrameType::FileChunk:
            Post(kNetFileData, id, QByteArray(1, static_cast<char>(frame.Type)) + frame.Payload);
            return true;
        case NetFrameType::FileEnd:
            Post(kNetFileEnd, id, frame.Payload);
            return true;
        case NetFrameType::Err:
            Post(kNetError, id, frame.Payload);
            return true;
        case NetFrameType::Bye:
            Finish(id, nullptr);
            return false;
        default:
            Drop(id, "unexpected frame");
            return false;
        }
    }

    bool ClientFrame(Link& link, NetFrame& frame)
    {
        if (link.State != LinkState::Auth) {
            if (frame.Type == NetFrameType::HelloOk && link.State == LinkState::Hello) {
                link.State = LinkState::Auth;
                link.Announced = true;
                SetUsable(0, true);
                Post(kNetConnected, 0, QByteArray("lev0"));
                return true;
            }
            if (frame.Type == NetFrameType::Err) {
                Drop(0, frame.Payload.isEmpty() ? "refused by the server" : frame.Payload.constData());
                return false;
            }
            Drop(0, "unexpected frame before the server's welcome");
            return false;
        }
        switch (frame.Type) {
        case NetFrameType::Data:
            Post(kNetData, 0, frame.Payload);
            return true;
        case NetFrameType::Ping:
            link.PingSeen = true;
            return Write(link, NetFrameType::Pong, QByteArray());
        case NetFrameType::Pong:
            return true;
        case NetFrameType::ReadResp: {
            {
                std::lock_guard<std::mutex> g(Lock);
                if (!ReadWaiting)
                    return true;
                ReadAnswered = true;
                ReadAnswer = std::move(frame.Payload);
                ReadAnsweredSeen = true;
            }
            ReadJustAnswered = true;
            // Told after the lock is let go: woken under it, the reader would only wait again
            // for the lock this thread still holds.
            ReadDone.notify_all();
            return true;
        }
        case NetFrameType::FileBegin:
        case NetFrameType::FileChunk:
            Post(kNetFileData, 0, QByteArray(1, static_cast<char>(frame.Type)) + frame.Payload);
            return true;
        case NetFrameType::FileEnd:
            Post(kNetFileEnd, 0, frame.Payload);
            return true;
        case NetFrameType::Err:
            Post(kNetError, 0, frame.Payload);
            return true;
        case NetFrameType::Bye:
            Finish(0, nullptr);
            return false;
        default:
            Drop(0, "unexpected frame");
            return false;
        }
    }

    // The heartbeat: a server pings each logged-in client; a peer silent for the missed
    // pings is lost. A client watches the server once it pings.
    std::vector<int32_t> LinkIds() const
    {
        std::vector<int32_t> ids;
        for (const auto& [id, link] : Links)
            ids.push_back(id);
        return ids;
    }
    // An orderly end of every link: BYE, then the close.
    void CloseAll()
    {
        for (int32_t id : LinkIds()) {
            if (Link* link = Find(id)) {
                Write(*link, NetFrameType::Bye, QByteArray());
                link->Socket->flush();
            }
            Finish(id, nullptr);
        }
    }

    void Tick()
    {
        for (int32_t id : LinkIds()) {
            Link* link = Find(id);
            if (!link)
                continue;
            if (!link->Backlog.empty() && link->LastProgress.isValid() &&
                link->LastProgress.elapsed() > qint64(Timings.PingMs) * Timings.MissedPings) {
                qWarning("net: peer %d dropped: it does not read", id);
                Drop(id, "the peer does not read");
                continue;
            }
            if (link->State != LinkState::Auth)
                continue;
            // A peer we do not read from while its events wait is not silent.
            if (IsPaused(id))
                link->HeardSinceTick = true;
            const bool client = IsClientLink(*link);
            if (client && !link->PingSeen)
                continue;
            link->Missed = link->HeardSinceTick ? 0 : link->Missed + 1;
            link->HeardSinceTick = false;
            if (link->Missed >= Timings.MissedPings) {
                qWarning("net: peer %d lost: no answer to %d pings", id, link->Missed);
                Drop(id, "link lost: the peer does not answer");
                continue;
            }
            if (!client)
                Write(*link, NetFrameType::Ping, QByteArray());
        }
    }

    void StartTicker()
    {
        if (!Ticker) {
            Ticker = new QTimer(Worker);
            QObject::connect(Ticker, &QTimer::timeout, Worker, [this] { Tick(); });
        }
        Ticker->start(Timings.PingMs);
    }

    // A server that takes the connection but never finishes the handshake is given up; the
    // time the person spends on the certificate question does not count.
    void WatchHandshake()
    {
        Link* link = Find(0);
        if (!link)
            return;
        QTimer::singleShot(Timings.LoginMs, link->Socket, [this] {
            Link* l = Find(0);
            if (!l || l->State != LinkState::New || l->Socket->isEncrypted())
                return;
            if (std::exchange(l->Asked, false))
                WatchHandshake();
            else
                Drop(0, "no answer from the server in time");
        });
    }

    bool LoadOrMakeCertificate(QString& error);
};

bool TransportImpl::LoadOrMakeCertificate(QString& error)
{
    if (!ServerConfig.localCertificate().isNull())
        return true;
    if (CertFolder.isEmpty()) {
        error = QStringLiteral("no folder for the server certificate");
        return false;
    }
    QDir().mkpath(CertFolder);
    QFile::setPermissions(CertFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString keyPath = CertFolder + QStringLiteral("/server.key");
    const QString certPath = CertFolder + QStringLiteral("/server.crt");
    QByteArray keyPem;
    QByteArray certPem;
    QFile keyFile(keyPath);
    QFile certFile(certPath);
    if (keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly)) {
        keyPem = keyFile.readAll();
        certPem = certFile.readAll();
    }
    QSslKey key(keyPem, QSsl::Ec);
    QSslCertificate cert(certPem);
    if (key.isNull() || cert.isNull()) {
        if (!MakeCertificate || !MakeCertificate(&keyPem, &certPem)) {
            error = QStringLiteral("the server certificate cannot be made");
            return false;
        }
        key = QSslKey(keyPem, QSsl::Ec);
        cert = QSslCertificate(certPem);
        if (key.isNull() || cert.isNull() || !WritePrivateFile(keyPath, keyPem) ||
            !WritePrivateFile(certPath, certPem)) {
            error = QStringLiteral("the server certificate cannot be kept in ") + CertFolder;
            return false;
        }
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setProtocol(QSsl::TlsV1_3);
    config.setLocalCertificate(cert);
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    ServerConfig = config;
    std::lock_guard<std::mutex> g(Lock);
    ServerPrint = Fingerprint(cert);
    return true;
}

TlsTransport::TlsTransport(MakeCertificateCall makeCertificate) : d(std::make_unique<TransportImpl>())
{
    d->MakeCertificate = std::move(makeCertificate);
    d->Owner = new QObject;
    d->Worker = new QObject;
    d->OwnerCalls.Target = d->Owner;
    d->IoCalls.Target = d->Worker;
    d->Worker->moveToThread(&d->Thread);
    d->Thread.setObjectName(QStringLiteral("zym-net"));
    d->Thread.start();
}

TlsTransport::~TlsTransport()
{
    d->Stopping = true;
    // The links close on the I/O thread as it ends, called directly and not through its event
    // queue: a thread gets no event once the application is gone, and a transport that
    // outlives it would wait for one for ever. The calls still waiting run first, in order.
    QObject::connect(
        &d->Thread, &QThread::finished, d->Worker,
        [this] {
            d->IoCalls.Run();
            d->CloseAll();
            delete d->Worker;
            d->Worker = nullptr;
            d->IoCalls.Target = nullptr;
            d->Server = nullptr;
            d->Ticker = nullptr;
        },
        Qt::DirectConnection);
    d->Thread.quit();
    d->Thread.wait();
    delete d->Owner;
}

void TlsTransport::SetCallBack(std::function<void(int32_t, int32_t)> callBack)
{
    d->CallBack = std::move(callBack);
}

void TlsTransport::SetTimings(const NetTimings& timings)
{
    d->CallIo([this, timings] {
        d->Timings = timings;
        if (d->Ticker && d->Ticker->isActive())
            d->Ticker->start(timings.PingMs);
        return 0;
    });
}

void TlsTransport::SetReadServer(NetReadServer serve)
{
    const bool serving = static_cast<bool>(serve);
    d->ReadServer = std::move(serve);
    {
        std::lock_guard<std::mutex> g(d->Lock);
        d->Serving = serving;
    }
    if (!serving)
        SetQuickReadServer(nullptr);
}

void TlsTransport::SetQuickReadServer(NetReadServer serve)
{
    d->CallIo([this, serve = std::move(serve)]() mutable {
        d->QuickRead = std::move(serve);
        return 0;
    });
}

void TlsTransport::SetCertificateFolder(const QString& folder)
{
    d->CertFolder = folder;
}

void TlsTransport::SetPins(NetPinStore store, NetPinDecision decide)
{
    d->Pins = std::move(store);
    d->Decide = std::move(decide);
}

namespace {

// A TCP port number; anything else would be cut to 16 bits, or taken as "any port", and so
// listen or connect on a port nobody asked for.
bool IsPortNumber(int32_t port)
{
    return port >= 1 && port <= 65535;
}

}  // namespace

int32_t TlsTransport::Share(int32_t port, const QString& appId)
{
    if (!IsPortNumber(port))
        return 2;
    {
        std::lock_guard<std::mutex> g(d->Lock);
        if (d->IsSharing || d->IsClient)
            return 3;
    }
    QString error;
    if (!d->CallIo([this, &error] { return d->LoadOrMakeCertificate(error); })) {
        qWarning("net: %s", qPrintable(error));
        return 1;
    }
    return d->CallIo([this, port, appId]() -> int32_t {
        auto* server = new Listener;
        server->setParent(d->Worker);
        server->setMaxPendingConnections(kNetMaxConnections);
        if (!server->listen(QHostAddress::Any, static_cast<quint16>(port))) {
            delete server;
            return 2;
        }
        server->OnIncoming = [this](qintptr descriptor) { d->Incoming(descriptor); };
        d->Server = server;
        d->AppId = appId;
        d->StartTicker();
        std::lock_guard<std::mutex> g(d->Lock);
        d->IsSharing = true;
        return 0;
    });
}

void TlsTransport::DisShare()
{
    if (!Sharing())
        return;
    d->CallIo([this] {
        d->CloseAll();
        delete d->Server;
        d->Server = nullptr;
        if (d->Ticker)
            d->Ticker->stop();
        std::lock_guard<std::mutex> g(d->Lock);
        d->IsSharing = false;
        return 0;
    });
}

int32_t TlsTransport::Connect(const QString& host, int32_t port, const QString& appId, bool quiet)
{
    if (!IsPortNumber(port))
        return 2;
    {
        std::lock_guard<std::mutex> g(d->Lock);
        if (d->IsSharing || d->IsClient)
            return 3;
        d->IsClient = true;
    }
    const QString to = host.isEmpty() ? QStringLiteral("127.0.0.1") : host;
    d->OnIo([this, to, port, appId, quiet] {
        d->AppId = appId;
        d->Quiet = quiet;
        d->Approved.clear();
        d->PeerAddress = to + QLatin1Char(':') + QString::number(port);
        d->LinkLostPosted = false;
        auto* socket = new QSslSocket(d->Worker);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setProtocol(QSsl::TlsV1_3);
        config.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket->setSslConfiguration(config);
        socket->setReadBufferSize(kNetReadBuffer);
        auto* link = new Link;
        link->Id = 0;
        link->Socket = socket;
        d->Links[0] = link;
        d->Attach(link);
        QObject::connect(socket, &QAbstractSocket::connected, socket,
                         [socket] { socket->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        QObject::connect(socket, &QSslSocket::sslErrors, socket, [this](const QList<QSslError>& errors) {
            Link* l = d->Find(0);
            if (!l)
                return;
            for (const QSslError& e : errors)
                if (!IgnorableForPin(e)) {
                    d->Drop(0, e.errorString().toUtf8().constData());
                    return;
                }
            if (d->CheckPin(*l, false))
                l->Socket->ignoreSslErrors(errors);
        });
        d->StartTicker();
        d->WatchHandshake();
        socket->connectToHostEncrypted(to, static_cast<quint16>(port), to);
    });
    return 0;
}

void TlsTransport::DisConnect()
{
    d->OnIo([this] {
        if (Link* link = d->Find(0); link && d->IsClientLink(*link)) {
            d->Write(*link, NetFrameType::Bye, QByteArray());
            link->Socket->flush();
            d->Finish(0, nullptr);
        } else {
            // A 202 follows every disconnect, with or without a link.
            d->LinkLostPosted = false;
            d->PostLinkLost();
            std::lock_guard<std::mutex> g(d->Lock);
            d->IsClient = false;
        }
    });
}

void TlsTransport::SetAccessLevel(int32_t client, int32_t level)
{
    {
        std::lock_guard<std::mutex> g(d->Lock);
        auto it = d->Levels.find(client);
        if (it != d->Levels.end())
            it->second = level;
    }
    d->OnIo([this, client, level] {
        Link* link = d->Find(client);
        if (!link || link->State == LinkState::New || d->IsClientLink(*link))
            return;
        link->State = level >= 1 ? LinkState::Auth : LinkState::Hello;
    });
}

int32_t TlsTransport::AccessLevel(int32_t client) const
{
    std::lock_guard<std::mutex> g(d->Lock);
    auto it = d->Levels.find(client);
    return it == d->Levels.end() ? -1 : it->second;
}

void TlsTransport::DropClient(int32_t client)
{
    d->OnIo([this, client] {
        if (Link* link = d->Find(client); link && !d->IsClientLink(*link))
            d->Finish(client, nullptr);
    });
}

void TlsTransport::SetConnectionUser(int32_t client, int32_t userID, int32_t groupID)
{
    std::lock_guard<std::mutex> g(d->Lock);
    if (d->Usable.count(client))
        d->Users[client] = {userID, groupID};
}

bool TlsTransport::ConnectionUser(int32_t client, int32_t& userID, int32_t& groupID) const
{
    std::lock_guard<std::mutex> g(d->Lock);
    auto it = d->Users.find(client);
    if (it == d->Users.end())
        return false;
    userID = it->second.first;
    groupID = it->second.second;
    return true;
}

int32_t TlsTransport::SendFrame(int32_t client, NetFrameType type, const QByteArray& payload)
{
    if (payload.size() + 1 > kNetMaxFrame)
        return 2;
    {
        std::lock_guard<std::mutex> g(d->Lock);
        if (!d->Usable.count(client))
            return 1;
    }
    d->OnIo([this, client, type, payload] {
        if (Link* link = d->Find(client))
            d->Write(*link, type, payload);
    });
    return 0;
}

int32_t TlsTransport::ToServer(const QByteArray& message)
{
    {
        std::lock_guard<std::mutex> g(d->Lock);
        if (!d->IsClient)
            return 1;
    }
    return SendFrame(0, NetFrameType::Data, message);
}

int32_t TlsTransport::ToClient(int32_t client, const QByteArray& message)
{
    {
        std::lock_guard<std::mutex> g(d->Lock);
        if (!d->IsSharing || client <= 0)
            return 1;
    }
    return SendFrame(client, NetFrameType::Data, message);
}

void TlsTransport::ToClients(std::vector<NetOutgoing> messages)
{
    {
        std::lock_guard<std::mutex> g(d->Lock);
        if (!d->IsSharing)
            return;
        std::erase_if(messages, [this](const NetOutgoing& m) {
            return m.Client <= 0 || m.Message.size() + 1 > kNetMaxFrame || !d->Usable.count(m.Client);
        });
    }
    if (messages.empty())
        return;
    d->OnIo([this, messages = std::move(messages)] {
        // Each link's frames in one write: the socket's cost is per write, not per byte.
        std::map<int32_t, QByteArray> frames;
        for (const NetOutgoing& m : messages)
            frames[m.Client] += EncodeNetFrame(NetFrameType::Data, m.Message);
        for (const auto& [client, bytes] : frames)
            if (Link* link = d->Find(client))
                d->WriteFrames(*link, bytes);
    });
}

constexpr auto kReadAnswerSpin = std::chrono::microseconds(120);

bool TlsTransport::ReadRequest(const QByteArray& request, int timeoutMs, QByteArray& response)
{
    std::unique_lock<std::mutex> g(d->Lock);
    if (!d->IsClient || !d->Usable.count(0) || d->ReadWaiting)
        return false;
    d->ReadWaiting = true;
    d->ReadAnswered = false;
    d->ReadAnsweredSeen = false;
    g.unlock();
    if (SendFrame(0, NetFrameType::ReadReq, request) != 0) {
        g.lock();
        d->ReadWaiting = false;
        return false;
    }
    // The caller is held until the answer in any case; a quick one comes back within about
    // a round trip, so it is looked for that long before the caller goes to sleep.
    const auto until = std::chrono::steady_clock::now() + kReadAnswerSpin;
    while (!d->ReadAnsweredSeen.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until) {
    }
    g.lock();
    d->ReadDone.wait_for(g, std::chrono::milliseconds(timeoutMs),
                         [this] { return d->ReadAnswered || !d->IsClient; });
    const bool ok = d->ReadAnswered;
    if (ok)
        response = std::exchange(d->ReadAnswer, QByteArray());
    d->ReadWaiting = false;
    d->ReadAnswered = false;
    if (!ok && d->IsClient && d->Usable.count(0)) {
        // An answer carries no number: one that comes late would be taken for the next read's.
        // The link goes as a lost one, and takes no read from now on.
        d->Usable.erase(0);
        d->Levels.erase(0);
        g.unlock();
        d->OnIo([this] {
            if (Link* link = d->Find(0); link && d->IsClientLink(*link))
                d->Drop(0, "link lost: no answer to a read in time");
        });
    }
    return ok;
}

void TlsTransport::QueueEvent(const NetEvent& event)
{
    d->Post(event.Kind, event.Client, event.Text);
}

bool TlsTransport::TakeEvent(int32_t token, NetEvent& event)
{
    bool resume = false;
    {
        std::lock_guard<std::mutex> g(d->Lock);
        auto it = d->Events.begin();
        while (it != d->Events.end() && it->first != token)
            ++it;
        if (it == d->Events.end())
            return false;
        event = std::move(it->second);
        d->Events.erase(it);
        const int32_t client = event.Client;
        TransportImpl::Queued left;
        if (auto q = d->QueuedPerPeer.find(client); q != d->QueuedPerPeer.end()) {
            --q->second.Events;
            q->second.Bytes -= event.Text.size();
            left = q->second;
            if (left.Events <= 0)
                d->QueuedPerPeer.erase(q);
        }
        resume = left.Events <= kNetMaxEventsPerPeer / 2 && left.Bytes <= kNetMaxEventBytesPerPeer / 2 &&
                 d->Paused.erase(client) > 0;
        d->PausedCount = d->Paused.size();
    }
    if (resume) {
        const int32_t client = event.Client;
        d->OnIo([this, client] { d->Read(client); });
    }
    return true;
}

QByteArray TlsTransport::ServerFingerprint() const
{
    std::lock_guard<std::mutex> g(d->Lock);
    return d->ServerPrint;
}

bool TlsTransport::Sharing() const
{
    std::lock_guard<std::mutex> g(d->Lock);
    return d->IsSharing;
}

int TlsTransport::ConnectionCount() const
{
    return d->CallIo([this] { return static_cast<int>(d->Links.size()); });
}

}  // namespace

extern "C" __attribute__((visibility("default"))) NetTransportBackend*
ZymMakeNetTransport(const MakeCertificateCall& makeCertificate)
{
    return new TlsTransport(makeCertificate);
}

extern "C" __attribute__((visibility("default"))) void ZymComputerAddresses(QString* addresses)
{
    QStringList list;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback())
            list.append(a.toString());
    }
    *addresses = list.join(QLatin1Char('|'));
}

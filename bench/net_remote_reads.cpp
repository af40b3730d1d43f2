// A client's reads of the shared file beside their peer in the same run: 1,000 records of 20
// fields read by a logged-in client over loopback TLS (each one READ_REQ answered by the
// program as server, then decoded as the client's storage decodes it) against the same reads
// made locally plus 1,000 round trips of an empty read, and against the floor: 1,000 requests
// and answers of the same sizes over a bare TLS socket pair on loopback, the client blocking
// on a thread of its own and the server answering from the event loop of another, where it
// waits as a plain server does (as the program's network thread waits), timed in turn with the
// reads (ratio_to_floor, goal 1.5). And 50 clients connecting and logging in
// one after another against one client's login.
#include "bench_file.h"
#include "engine/database/database_builder.h"
#include "engine/model/model_types.h"
#include "engine/users/password_hash.h"
#include "engine/records/record_element.h"
#include "engine/users/users_login.h"
#include "net/net_callback_queue.h"
#include "net/net_dispatch.h"
#include "net/net_serve.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"
#include "platform/vb/late_library.h"
#include "startup/intro_form.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr int kRecords = 1000;
constexpr int kFields = 20;
constexpr int kClients = 50;
const QChar kSep(8);

bool Spin(const std::function<bool()>& done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The program as server of a file with the records, and users u1.. that may log in.
struct Served {
    QTemporaryDir dir;
    std::vector<int32_t> ids;
    int port = 0;

    Served()
    {
        CreateBenchFile(dir);
        ModelState& m = Model();
        GroupDef full;
        full.ID = 1;
        full.Name = QStringLiteral("Full");
        full.AccessLevel = 3;
        m.Groups = {full};
        m.GroupCount = 1;
        UserDef admin;
        admin.ID = 1;
        admin.Active = 1;
        admin.GroupID = 1;
        admin.Login = QStringLiteral("admin");
        m.Users = {admin};
        // One hash for every client user: the login still compares against it each time.
        UserDef model = admin;
        SetUserPassword(model, QStringLiteral("pw"));
        // u1 reads, u2 logs in alone, u3.. come in turn.
        for (int i = 1; i <= kClients + 2; ++i) {
            UserDef u = model;
            u.ID = i + 1;
            u.Login = QStringLiteral("u%1").arg(i);
            m.Users.push_back(u);
        }
        m.UserCount = static_cast<int32_t>(m.Users.size());
        RelinkUserGroups();
        m.UserIndexNow = 0;
        m.GroupIndexNow = 0;
        {
            StorageBatch batch;
            // The places of the head and the forms, which every file has first.
            NewRecordElement(4, 1, {});
            NewRecordElement(4, 1, {});
            for (int i = 0; i < kRecords; ++i) {
                FieldValues fields;
                for (int f = 1; f <= kFields; ++f)
                    fields.emplace_back(f, QStringLiteral("value %1 of field %2").arg(i).arg(f));
                ids.push_back(NewRecordElement(4, 1, fields));
            }
            batch.Commit();
        }
        SetProgramNetSetup(ProgramNetSetup{NetPinStore{}, nullptr, dir.filePath(QStringLiteral("certs"))});
        NetInit();
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        ServeClientReads();
        ffnShare(port, QString::fromLatin1(kNetAppId));
        m.NetMode = kNetServer;
    }
    ~Served()
    {
        ffnDisShare();
        Model().NetMode = kNetStandAlone;
        ProgramNetTransport().SetReadServer(nullptr);
    }
};

// Both ends are closed in main, while the application stands: the transports' threads get
// no events after it.
std::unique_ptr<Served> g_served;

Served& Server()
{
    if (!g_served)
        g_served = std::make_unique<Served>();
    return *g_served;
}

// A copy of the program at the other end, as far as its transport goes.
struct Client {
    NetTransport T;
    std::atomic<bool> Connected{false};
    std::atomic<bool> Welcomed{false};
    Client()
    {
        T.SetCallBack([this](int32_t token, int32_t) {
            NetEvent e;
            if (!T.TakeEvent(token, e))
                return;
            if (e.Kind == kNetConnected)
                Connected = true;
            if (e.Kind == kNetData && e.Text.startsWith("CCREwelcome"))
                Welcomed = true;
        });
        T.SetPins(NetPinStore{}, [](const NetPinQuestion&) { return true; });
    }
    // Connects and logs in as the user; false when the server did not welcome it in time.
    bool LogIn(const QString& user)
    {
        if (T.Connect(QString(), Server().port, QString::fromLatin1(kNetAppId), false) != 0 ||
            !Spin([this] { return Connected.load(); }))
            return false;
        T.ToServer((QStringLiteral("CINFbasic") + kSep + kIntroBuildMark + kSep + kSep +
                    QStringLiteral("300") + kSep + kSep + user + kSep + QStringLiteral("pw"))
                       .toUtf8());
        return Spin([this] { return Welcomed.load(); });
    }
};

// The reads asked on a thread of their own, as a client's are, while this thread serves them.
bool ReadAll(Client& c, const std::vector<QByteArray>& requests, std::vector<QByteArray>* answers)
{
    std::atomic<bool> done{false};
    std::atomic<bool> ok{true};
    std::thread reader([&] {
        QByteArray answer;
        for (const QByteArray& r : requests) {
            if (!c.T.ReadRequest(r, 30000, answer)) {
                ok = false;
                break;
            }
            if (answers)
                answers->push_back(answer);
        }
        done = true;
    });
    Spin([&] { return done.load(); });
    reader.join();
    return ok;
}

// A record body decoded as the storage library decodes it for neLoadZqRec.
bool Decode(int32_t id, RecordData& record)
{
    int32_t tag = 0;
    ffIn4(tag);
    const bool whole = SerializeRecord(true, record, id);

    ffReadElEnd();
    return whole;
}

std::unique_ptr<Client> g_reader;

Client& Reader()
{
    if (!g_reader) {
        g_reader = std::make_unique<Client>();
        g_reader->LogIn(QStringLiteral("u1"));
    }
    return *g_reader;
}

// The floor: a bare TLS pair with the server's certificate, each request answered by an
// answer of the size the transport sends for it (frame heads included).
struct BareTls {
    class Listener : public QTcpServer {
    public:
        QSslConfiguration Config;
        QSslSocket* Socket = nullptr;
        std::vector<QByteArray> Answers;  // the answer to the nth request
        size_t Next = 0;
        QByteArray In;
        qsizetype RequestSize = 0;
        void incomingConnection(qintptr d) override
        {
            Socket = new QSslSocket(this);
            Socket->setSocketDescriptor(d);
            Socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            Socket->setSslConfiguration(Config);
            QObject::connect(Socket, &QSslSocket::readyRead, Socket, [this] {
                In += Socket->readAll();
                while (RequestSize > 0 && In.size() >= RequestSize) {
                    In.remove(0, RequestSize);
                    Socket->write(Answers[Next++ % Answers.size()]);
                }
            });
            Socket->startServerEncryption();
        }
    };
    QThread Thread;
    Listener Server;

    // A key and certificate of their own, made as the program makes its server's.
    BareTls()
    {
        auto make = reinterpret_cast<MakeNetCertificateFn>(
            vb::LateLibraryEntry(kNetCertLibrary, kMakeNetCertificate));
        QByteArray keyPem;
        QByteArray certPem;
        if (!make || !make(&keyPem, &certPem))
            return;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setProtocol(QSsl::TlsV1_3);
        config.setLocalCertificate(QSslCertificate(certPem));
        config.setPrivateKey(QSslKey(keyPem, QSsl::Ec));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        Server.Config = config;
        // The server waits in its own event loop, as a plain one does, not in a caller's spin.
        Server.moveToThread(&Thread);
        Thread.start();
        OnServer([this] { Server.listen(QHostAddress::LocalHost, 0); });
    }
    ~BareTls()
    {
        QThread* home = QThread::currentThread();
        OnServer([this, home] {
            delete std::exchange(Server.Socket, nullptr);
            Server.close();
            Server.moveToThread(home);
        });
        Thread.quit();
        Thread.wait();
    }
    template <typename F>
    void OnServer(F f)
    {
        QMetaObject::invokeMethod(&Server, std::move(f), Qt::BlockingQueuedConnection);
    }
    // On a thread of its own, which the client's socket lives on from its first call to its
    // last: a link made for the turn, then the trips alone timed. Seconds; < 0 when one failed.
    double Trips(const std::vector<QByteArray>& requests)
    {
        QSslSocket client;
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setProtocol(QSsl::TlsV1_3);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        client.setSslConfiguration(config);
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), Server.serverPort());
        if (!client.waitForEncrypted(10000))
            return -1;
        client.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < requests.size(); ++i) {
            client.write(requests[i]);
            const qsizetype want = Server.Answers[i % Server.Answers.size()].size();
            qsizetype got = 0;
            while (got < want) {
                if (client.bytesAvailable() == 0 && !client.waitForReadyRead(10000))
                    return -1;
                got += client.readAll().size();
            }
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
};

// The requests through the bare pair on a thread, served by the server's own thread.
double BareTrips(BareTls& bare, const std::vector<QByteArray>& requests)
{
    double seconds = -1;
    bare.OnServer([&bare] {
        bare.Server.Next = 0;
        bare.Server.In.clear();
    });
    std::thread client([&] { seconds = bare.Trips(requests); });
    client.join();
    bare.OnServer([&bare] { delete std::exchange(bare.Server.Socket, nullptr); });
    return seconds;
}

void BM_RemoteReads_Client(benchmark::State& state)
{
    Served& s = Server();
    Client& c = Reader();
    std::vector<QByteArray> requests;
    std::vector<QByteArray> bareRequests;
    for (int32_t id : s.ids)
        requests.push_back("R" + QByteArray::number(id));
    // The floor's sizes are those of the frames on the wire: one read's request and answer.
    std::vector<QByteArray> first;
    ReadAll(c, requests, &first);
    BareTls bare;
    // Every request as long as the longest, so that the bare server knows where one ends.
    qsizetype longest = 0;
    for (const QByteArray& r : requests)
        longest = std::max(longest, r.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        bareRequests.push_back(
            EncodeNetFrame(NetFrameType::ReadReq, requests[i].leftJustified(longest, ' ')));
        bare.Server.Answers.push_back(EncodeNetFrame(NetFrameType::ReadResp, first.at(i)));
    }
    bare.Server.RequestSize = bareRequests.front().size();
    double oursSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<QByteArray> answers;
        answers.reserve(requests.size());
        if (!ReadAll(c, requests, &answers)) {
            state.SkipWithError("a read was not answered");
            break;
        }
        for (size_t i = 0; i < answers.size(); ++i) {
            QList<int64_t> numbers;
            QByteArray body;
            RecordData record;
            if (!ParseStorageRemoteAnswer(answers[i], numbers, body) || numbers.value(0) != 2) {
                state.SkipWithError("a record was not served");
                break;
            }
            StorageReadFromBuffer(body);
            if (!Decode(s.ids[i], record)) {
                state.SkipWithError("a record did not decode");
                break;
            }
        }
        const auto middle = std::chrono::steady_clock::now();
        state.PauseTiming();
        const double trips = BareTrips(bare, bareRequests);
        if (trips < 0) {
            state.SkipWithError("a bare TLS trip was not answered");
            break;
        }
        floorSeconds += trips;
        oursSeconds += std::chrono::duration<double>(middle - start).count();
        state.ResumeTiming();
    }
    const double reads = static_cast<double>(state.iterations()) * static_cast<double>(requests.size());
    if (reads > 0 && floorSeconds > 0) {
        state.counters["us_per_read"] = 1e6 * oursSeconds / reads;
        state.counters["floor_us_per_trip"] = 1e6 * floorSeconds / reads;
        state.counters["ratio_to_floor"] = oursSeconds / floorSeconds;
    }
}

// The peer: the same records read from the file here, and as many empty round trips.
void BM_RemoteReads_LocalPlusEmptyTrips(benchmark::State& state)
{
    Served& s = Server();
    Client& c = Reader();
    const std::vector<QByteArray> empty(s.ids.size(), QByteArray("X0"));
    for (auto _ : state) {
        for (int32_t id : s.ids) {
            int32_t found = 0;
            RecordData record;
            ffReadRecBegin(id, found, 0, 0);
            if (found != 2 || !Decode(id, record)) {
                state.SkipWithError("a record was not read");
                break;
            }
        }
        if (!ReadAll(c, empty, nullptr)) {
            state.SkipWithError("an empty read was not answered");
            break;
        }
    }
}

void BM_Login_OneClient(benchmark::State& state)
{
    Server();
    for (auto _ : state) {
        Client c;
        if (!c.LogIn(QStringLiteral("u2")))
            state.SkipWithError("no welcome");
        c.T.DisConnect();
        state.PauseTiming();
        Spin([] { return false; }, 50);
        state.ResumeTiming();
    }
}

void BM_Login_FiftyClientsInTurn(benchmark::State& state)
{
    Server();
    for (auto _ : state) {
        std::vector<std::unique_ptr<Client>> clients;
        for (int i = 3; i < kClients + 3; ++i) {
            clients.push_back(std::make_unique<Client>());
            if (!clients.back()->LogIn(QStringLiteral("u%1").arg(i))) {
                state.SkipWithError("a client was not welcomed in time");
                break;
            }
        }
        state.PauseTiming();
        for (auto& c : clients)
            c->T.DisConnect();
        Spin([] { return false; }, 200);
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_RemoteReads_Client)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RemoteReads_LocalPlusEmptyTrips)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Login_OneClient)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Login_FiftyClientsInTurn)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_reader.reset();
    g_served.reset();
    return 0;
}

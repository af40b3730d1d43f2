// The network transport beside its peers in the same run: 16 MiB in 1 KiB messages over
// loopback TLS against a bare QSslSocket pair with the same certificate; the frame reader over
// 64 MiB in memory against copying it; 100,000 events through the call-back queue's pump with
// an empty handler (the longest drain is reported too).
#include "net/net_callback_queue.h"
#include "net/net_messages.h"
#include "platform/storage/storage_net.h"

#include "bench_spin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

// Each network benchmark sets up its connection first, then times a loop in which the client sends
// 16 MiB and the server side counts bytes until that total is in. Both pairs rest on one
// certificate folder, which a TransportPair fills and the bare pair reads afterwards. The frame
// reader and its copying peer work on one shared buffer, and the queue benchmark starts every pass
// with a fresh NetInit.
constexpr qsizetype kMessage = 1024;
constexpr qsizetype kTotal = 16 * 1024 * 1024;
constexpr qsizetype kReaderTotal = 64 * 1024 * 1024;
const QString kApp = QStringLiteral("zym_v6");

int FreePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One folder for the whole process, made on the first call and deleted at exit, so that the bare
// pair finds the server.key and server.crt a TransportPair left there.
QTemporaryDir& CertDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A server and a logged-in client of our transport.
struct TransportPair {
    NetTransport server;
    NetTransport client;
    qsizetype received = 0;
    int32_t id = 0;
    bool connected = false;
    // The call-backs capture this, so a pair must stay where it was built and not be copied or
    // moved. The waiting is done here, to keep connecting out of the timed loop.
    TransportPair()
    {
        server.SetCertificateFolder(CertDir().path());
        server.SetCallBack([this](int32_t token, int32_t) {
            NetEvent e;
            // The call-back brings a token and not the event; TakeEvent trades it for the event,
            // and a token it refuses is passed over.
            if (!server.TakeEvent(token, e))
                return;
            if (e.Kind == kNetClientConnected)
                id = e.Client;
            if (e.Kind == kNetData)
                received += e.Text.size();
        });
        client.SetCallBack([this](int32_t token, int32_t) {
            NetEvent e;
            if (client.TakeEvent(token, e) && e.Kind == kNetConnected)
                connected = true;
        });
        client.SetPins(NetPinStore{}, [](const NetPinQuestion&) { return true; });
        const int port = FreePort();
        server.Share(port, kApp);
        client.Connect(QString(), port, kApp, false);
        // Two separate events have to be in: the client's own connection and the server's notice
        // with the client's id. SetAccessLevel needs that id, and 0 means none has come yet.
        Spin([this] { return connected && id > 0; });
        server.SetAccessLevel(id, 1);
        QThread::msleep(20);
    }
};

void BM_Transport16MiB_Ours(benchmark::State& state)
{
    TransportPair pair;
    // The four letters count towards the size: 4 + 1020 gives the 1024 bytes by which the send
    // loop steps.
    const QByteArray message = "DBCH" + QByteArray(kMessage - 4, 'm');
    for (auto _ : state) {
        pair.received = 0;
        for (qsizetype sent = 0; sent < kTotal; sent += kMessage)
            pair.client.ToServer(message);
        if (!Spin([&] { return pair.received >= kTotal; }))
            state.SkipWithError("not all messages arrived");
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}

// The same bytes over a bare TLS socket pair: no frames, no thread, no events.
void BM_Transport16MiB_BareSsl(benchmark::State& state)
{
    {
        // Built and destroyed in its own block for its side effect: the key and certificate files
        // read below.
        TransportPair makesTheCertificate;
    }
    QFile keyFile(CertDir().path() + QStringLiteral("/server.key"));
    QFile certFile(CertDir().path() + QStringLiteral("/server.crt"));
    keyFile.open(QIODevice::ReadOnly);
    certFile.open(QIODevice::ReadOnly);
    QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
    serverConfig.setProtocol(QSsl::TlsV1_3);
    serverConfig.setLocalCertificate(QSslCertificate(certFile.readAll()));
    serverConfig.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Ec));
    serverConfig.setPeerVerifyMode(QSslSocket::VerifyNone);

    class Server : public QTcpServer {
    public:
        QSslConfiguration config;
        QSslSocket* socket = nullptr;
        // QTcpServer would make a plain QTcpSocket here, so the override builds the TLS socket
        // itself. The configuration must be set before startServerEncryption, which begins the
        // handshake with it. The server, as parent, deletes the socket.
        void incomingConnection(qintptr d) override
        {
            socket = new QSslSocket(this);
            socket->setSocketDescriptor(d);
            socket->setSslConfiguration(config);
            socket->startServerEncryption();
        }
    } server;
    server.config = serverConfig;
    server.listen(QHostAddress::LocalHost, 0);
    QSslSocket client;
    QSslConfiguration clientConfig = QSslConfiguration::defaultConfiguration();
    clientConfig.setProtocol(QSsl::TlsV1_3);
    clientConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
    client.setSslConfiguration(clientConfig);
    client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.serverPort());
    // socket is null until the connection has been delivered, hence the test before isEncrypted.
    // Both ends are waited for, or the handshake would be timed with the first pass.
    Spin([&] { return client.isEncrypted() && server.socket && server.socket->isEncrypted(); });
    const QByteArray message(kMessage, 'm');
    for (auto _ : state) {
        qsizetype received = 0;
        for (qsizetype sent = 0; sent < kTotal; sent += kMessage)
            client.write(message);
        // The condition does the reading itself: each call drains what the socket holds and adds
        // it to received, so it has to be evaluated again and again until 16 MiB are counted.
        if (!Spin([&] {
                received += server.socket->readAll().size();
                return received >= kTotal;
            }))
            state.SkipWithError("not all bytes arrived");
    }
    state.SetBytesProcessed(state.iterations() * kTotal);
}

// Whole frames are appended until 64 MiB are reached, so the buffer may pass that mark by less
// than one frame. The extra one.size() in the reserve covers this without a reallocation.
const QByteArray& ReaderInput()
{
    static const QByteArray input = [] {
        const QByteArray one = EncodeNetFrame(NetFrameType::Data, "DBCH" + QByteArray(kMessage - 4, 'm'));
        QByteArray all;
        all.reserve(kReaderTotal + one.size());
        while (all.size() < kReaderTotal)
            all += one;
        return all;
    }();
    return input;
}

void BM_FrameReader64MiB(benchmark::State& state)
{
    const QByteArray& input = ReaderInput();
    for (auto _ : state) {
        qsizetype at = 0;
        qsizetype frames = 0;
        NetFrame frame;
        qsizetype used = 0;
        // used is the length of the frame just read and moves at to the next one. Once the input
        // is consumed the call gets 0 bytes, the result is not Complete and the loop ends.
        while (ParseNetFrame(input.constData() + at, input.size() - at, kNetMaxFrame, frame, used) ==
               NetParse::Complete) {
            at += used;
            ++frames;
        }
        benchmark::DoNotOptimize(frames);
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_FrameReader64MiB_Copy(benchmark::State& state)
{
    const QByteArray& input = ReaderInput();
    std::unique_ptr<char[]> target(new char[static_cast<size_t>(input.size())]);
    for (auto _ : state) {
        memcpy(target.get(), input.constData(), static_cast<size_t>(input.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * input.size());
}

void BM_NetPump100kEvents(benchmark::State& state)
{
    constexpr int kEvents = 100000;
    double longest = 0;
    for (auto _ : state) {
        NetInit();
        NetQueue().Dispatch = [](int32_t, int32_t) {};
        for (int i = 0; i < kEvents; ++i)
            NetTextWindowProc(kNetTextHwnd, kNetCallbackMessage, i, 0);
        // The loop does not count on one NetPump call emptying the queue: it pumps until the count
        // is 0 and times each call alone. longest is kept over all passes, so it is the worst call
        // of the run.
        while (NetQueue().CallbackQueueCount > 0) {
            const auto t0 = std::chrono::steady_clock::now();
            NetPump();
            longest = std::max(longest,
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["longest_drain_s"] = longest;
}

BENCHMARK(BM_Transport16MiB_Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Transport16MiB_BareSsl)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FrameReader64MiB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FrameReader64MiB_Copy)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NetPump100kEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// Written out because Qt's sockets and event loop need a QCoreApplication, which must exist before
// the first benchmark runs.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "platform/storage/storage_net.h"
#include "support/free_port.h"
#include "support/raw_net_peer.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

const QString kApp = QStringLiteral("zym_v6");

// ---- The frame reader ----

struct ParseCase {
    const char* name;
    QByteArray bytes;
    qsizetype cap;
    NetParse expected;
    qsizetype consumed;
    uint8_t type;
    qsizetype payload;
};

TEST(NetFrames, ReaderTellsCompleteIncompleteAndBad)
{
    const QByteArray data = NetFrameBytes(3, "CINFbasic");
    const std::vector<ParseCase> cases = {
        {"empty", {}, kNetMaxFrame, NetParse::Incomplete, 0, 0, 0},
        {"four bytes of head", data.left(4), kNetMaxFrame, NetParse::Incomplete, 0, 0, 0},
        {"head only", data.left(5), kNetMaxFrame, NetParse::Incomplete, 0, 0, 0},
        {"half the payload", data.left(9), kNetMaxFrame, NetParse::Incomplete, 0, 0, 0},
        {"whole", data, kNetMaxFrame, NetParse::Complete, data.size(), 3, 9},
        {"whole and more", data + NetFrameBytes(4, {}), kNetMaxFrame, NetParse::Complete, data.size(), 3, 9},
        {"no payload", NetFrameBytes(4, {}), kNetMaxFrame, NetParse::Complete, 5, 4, 0},
        {"length 0", NetFrameHead(0, 3), kNetMaxFrame, NetParse::Bad, 0, 0, 0},
        {"type 0", NetFrameHead(1, 0), kNetMaxFrame, NetParse::Bad, 0, 0, 0},
        {"type past the last", NetFrameHead(1, kNetFrameTypeLast + 1), kNetMaxFrame, NetParse::Bad, 0, 0, 0},
        {"type 255", NetFrameHead(1, 255), kNetMaxFrame, NetParse::Bad, 0, 0, 0},
        {"length at the cap, head only", NetFrameHead(4096, 3), 4096, NetParse::Incomplete, 0, 0, 0},
        {"length past the cap", NetFrameHead(4097, 3), 4096, NetParse::Bad, 0, 0, 0},
        {"length 2^32 - 1", NetFrameHead(0xFFFFFFFFu, 3), kNetMaxFrame, NetParse::Bad, 0, 0, 0},
        {"16 MiB + 1", NetFrameHead(kNetMaxFrame + 1, 3), kNetMaxFrame, NetParse::Bad, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        NetFrame frame;
        qsizetype used = -1;
        EXPECT_EQ(ParseNetFrame(c.bytes.constData(), c.bytes.size(), c.cap, frame, used), c.expected)
            << c.name;
        EXPECT_EQ(used, c.consumed) << c.name;
        if (c.expected == NetParse::Complete) {
            EXPECT_EQ(static_cast<uint8_t>(frame.Type), c.type) << c.name;
            EXPECT_EQ(frame.Payload.size(), c.payload) << c.name;
        }
    }
}

// ---- Transports over loopback ----

// A transport and the events it delivered, in order.
struct Peer {
    std::unique_ptr<NetTransport> T = std::make_unique<NetTransport>();
    std::vector<NetEvent> Events;
    std::map<QString, QByteArray> Pins;
    std::vector<NetPinQuestion> Asked;
    bool Answer = true;

    // While Hold is set, announced events stay in the transport, as when the program is busy.
    bool Hold = false;
    std::vector<std::pair<int32_t, int32_t>> Held;

    Peer()
    {
        T->SetCallBack([this](int32_t token, int32_t length) {
            if (Hold)
                Held.emplace_back(token, length);
            else
                Take(token, length);
        });
        T->SetPins(NetPinStore{[this](const QString& a) { return Pins[a]; },
                               [this](const QString& a, const QByteArray& f) { Pins[a] = f; }},
                   [this](const NetPinQuestion& q) {
                       Asked.push_back(q);
                       return Answer;
                   });
    }
    void Take(int32_t token, int32_t length)
    {
        NetEvent e;
        if (T->TakeEvent(token, e)) {
            EXPECT_EQ(e.Text.size(), length);
            Events.push_back(e);
        }
    }
    void Release()
    {
        Hold = false;
        for (const auto& [token, length] : std::exchange(Held, {}))
            Take(token, length);
    }
    int Count(int32_t kind, int32_t client = -1) const
    {
        int n = 0;
        for (const NetEvent& e : Events)
            n += e.Kind == kind && (client < 0 || e.Client == client);
        return n;
    }
    const NetEvent* Last(int32_t kind) const
    {
        for (auto it = Events.rbegin(); it != Events.rend(); ++it)
            if (it->Kind == kind)
                return &*it;
        return nullptr;
    }
    bool WaitFor(int32_t kind, int count = 1, int ms = 10000)
    {
        return WaitUntil([&] { return Count(kind) >= count; }, ms);
    }
};

class NetLoopback : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Peer server;
    int port = 0;

    void SetUp() override
    {
        server.T->SetCertificateFolder(dir.path() + QStringLiteral("/zym/net"));
        port = ListenOnAFreePort([this](int p) { return server.T->Share(p, kApp) == 0; });
        ASSERT_NE(port, 0);
    }
    // A client that connected and got the server's welcome.
    std::unique_ptr<Peer> Join()
    {
        auto client = std::make_unique<Peer>();
        EXPECT_EQ(client->T->Connect(QString(), port, kApp, false), 0);
        EXPECT_TRUE(client->WaitFor(kNetConnected));
        return client;
    }
    int32_t LastClientId() const { return server.Last(kNetClientConnected)->Client; }
    // n clients that joined, and the server's IDs of their links (fewer when one did not).
    std::vector<int32_t> JoinSeveral(int n, std::vector<std::unique_ptr<Peer>>& clients)
    {
        std::vector<int32_t> ids;
        for (int k = 0; k < n; ++k) {
            clients.push_back(Join());
            if (!server.WaitFor(kNetClientConnected, k + 1))
                break;
            ids.push_back(LastClientId());
        }
        return ids;
    }
};

TEST_F(NetLoopback, TwoClientsLogInAndOnlyTheirLoginPassesBeforeAccess)
{
    auto a = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    const int32_t idA = LastClientId();
    auto b = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected, 2));
    const int32_t idB = LastClientId();
    EXPECT_NE(idA, idB);
    EXPECT_EQ(a->Last(kNetConnected)->Text, QByteArray("lev0"));
    EXPECT_EQ(a->Asked.size(), 1u);  // the first connection asked for the certificate

    // The login message reaches the server; an answer goes back before access.
    EXPECT_EQ(a->T->ToServer("CINFbasic\x08name\x08secret"), 0);
    ASSERT_TRUE(server.WaitFor(kNetData));
    EXPECT_EQ(server.Last(kNetData)->Client, idA);
    EXPECT_EQ(server.T->ToClient(idA, "CCRElogin_info"), 0);
    ASSERT_TRUE(a->WaitFor(kNetData));
    EXPECT_EQ(a->Last(kNetData)->Text, QByteArray("CCRElogin_info"));

    // Client b sends another message before it has access: the link is dropped.
    EXPECT_EQ(b->T->ToServer("DBCHstat"), 0);
    ASSERT_TRUE(WaitUntil([&] { return server.Count(kNetClientLeft, idB) == 1; }));
    EXPECT_EQ(server.Count(kNetData), 1);
    ASSERT_TRUE(b->WaitFor(kNetLinkLost));

    // Once a has access its messages pass.
    server.T->SetAccessLevel(idA, 1);
    server.T->SetConnectionUser(idA, 3, 2);
    EXPECT_EQ(a->T->ToServer("DBCHstat"), 0);
    ASSERT_TRUE(server.WaitFor(kNetData, 2));
    EXPECT_EQ(server.Last(kNetData)->Text, QByteArray("DBCHstat"));
    int32_t user = 0, group = 0;
    EXPECT_TRUE(server.T->ConnectionUser(idA, user, group));
    EXPECT_EQ(user, 3);
    EXPECT_EQ(group, 2);

    // An orderly disconnect: the client gets 202, the server 102, and nothing is sent after.
    a->T->DisConnect();
    ASSERT_TRUE(a->WaitFor(kNetLinkLost));
    ASSERT_TRUE(WaitUntil([&] { return server.Count(kNetClientLeft, idA) == 1; }));
    EXPECT_GT(a->T->ToServer("DBCHstat"), 0);
    EXPECT_GT(server.T->ToClient(idA, "x"), 0);
    EXPECT_FALSE(server.T->ConnectionUser(idA, user, group));
}

TEST_F(NetLoopback, DisconnectWithoutLinkStillGivesLinkLost)
{
    Peer lone;
    lone.T->DisConnect();
    EXPECT_TRUE(lone.WaitFor(kNetLinkLost));
    EXPECT_GT(lone.T->ToServer("CINF"), 0);
}

// A transport kept past the application's end (in a static, say) still closes its links and
// ends its thread, though no event reaches that thread any more.
TEST_F(NetLoopback, ATransportThatOutlivesTheApplicationEndsWithoutWaiting)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::unique_ptr<Peer> client = Join();
            alarm(20);  // a hang ends the run with SIGALRM
            QCoreApplication::instance()->~QCoreApplication();
            client.reset();
            server.T.reset();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(NetLoopback, CertificateIsMadeOnceAndReused)
{
    const QByteArray first = server.T->ServerFingerprint();
    EXPECT_EQ(first.size(), 64);
    const QString key = dir.path() + QStringLiteral("/zym/net/server.key");
    EXPECT_EQ(QFileInfo(key).permissions() & 0x0077, 0);  // no group or other bits
    EXPECT_EQ(QFileInfo(key).permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    server.T->DisShare();
    Peer again;
    again.T->SetCertificateFolder(dir.path() + QStringLiteral("/zym/net"));
    ASSERT_EQ(again.T->Share(port, kApp), 0);
    EXPECT_EQ(again.T->ServerFingerprint(), first);
}

TEST_F(NetLoopback, PinIsTakenFirstAndAChangedCertificateIsRefusedNamingBoth)
{
    auto client = std::make_unique<Peer>();
    ASSERT_EQ(client->T->Connect(QString(), port, kApp, false), 0);
    ASSERT_TRUE(client->WaitFor(kNetConnected));
    const QString address = QStringLiteral("127.0.0.1:") + QString::number(port);
    ASSERT_EQ(client->Asked.size(), 1u);
    EXPECT_EQ(client->Asked[0].Address, address);
    EXPECT_TRUE(client->Asked[0].Pinned.isEmpty());
    EXPECT_EQ(client->Pins[address], server.T->ServerFingerprint());
    client->T->DisConnect();
    ASSERT_TRUE(client->WaitFor(kNetLinkLost));

    // The same pin connects without asking.
    ASSERT_EQ(client->T->Connect(QString(), port, kApp, false), 0);
    ASSERT_TRUE(client->WaitFor(kNetConnected, 2));
    EXPECT_EQ(client->Asked.size(), 1u);
    client->T->DisConnect();
    ASSERT_TRUE(client->WaitFor(kNetLinkLost, 2));

    // A server with another certificate at the same address.
    const QByteArray old = server.T->ServerFingerprint();
    server.T->DisShare();
    QTemporaryDir other;
    Peer impostor;
    impostor.T->SetCertificateFolder(other.path());
    ASSERT_EQ(impostor.T->Share(port, kApp), 0);
    client->Answer = false;
    ASSERT_EQ(client->T->Connect(QString(), port, kApp, false), 0);
    ASSERT_TRUE(client->WaitFor(kNetLinkLost, 3));
    EXPECT_EQ(client->Count(kNetConnected), 2);
    ASSERT_EQ(client->Asked.size(), 2u);
    EXPECT_EQ(client->Asked[1].Pinned, old);
    EXPECT_EQ(client->Asked[1].Offered, impostor.T->ServerFingerprint());
    const NetEvent* error = client->Last(kNetError);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->Text.contains(old));
    EXPECT_TRUE(error->Text.contains(impostor.T->ServerFingerprint()));
    EXPECT_EQ(client->Pins[address], old);
    EXPECT_EQ(impostor.Count(kNetClientConnected), 0);

    // Quiet refuses without asking.
    ASSERT_EQ(client->T->Connect(QString(), port, kApp, true), 0);
    ASSERT_TRUE(client->WaitFor(kNetLinkLost, 4));
    EXPECT_EQ(client->Asked.size(), 2u);
    EXPECT_EQ(impostor.Count(kNetClientConnected), 0);
}

TEST_F(NetLoopback, QuietRefusesAnUnknownCertificate)
{
    Peer client;
    ASSERT_EQ(client.T->Connect(QString(), port, kApp, true), 0);
    ASSERT_TRUE(client.WaitFor(kNetLinkLost));
    EXPECT_TRUE(client.Asked.empty());
    EXPECT_EQ(client.Count(kNetConnected), 0);
    EXPECT_TRUE(client.Pins.empty() || client.Pins.begin()->second.isEmpty());
}

TEST_F(NetLoopback, WrongApplicationIsClosed)
{
    Peer client;
    ASSERT_EQ(client.T->Connect(QString(), port, QStringLiteral("other"), false), 0);
    ASSERT_TRUE(client.WaitFor(kNetLinkLost));
    EXPECT_EQ(client.Count(kNetConnected), 0);
    EXPECT_EQ(server.Count(kNetClientConnected), 0);
}

TEST_F(NetLoopback, PeerThatStopsReadingIsLost)
{
    server.T->SetTimings(NetTimings{50, 3, 30000});
    // A client that answers the pings keeps its link.
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    const int32_t id = LastClientId();
    server.T->SetAccessLevel(id, 1);
    WaitUntil([] { return false; }, 500);
    EXPECT_EQ(server.Count(kNetClientLeft), 0);
    EXPECT_EQ(client->Count(kNetLinkLost), 0);
}

TEST_F(NetLoopback, LargeFramesPassAfterAccessAndTheCapHolds)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    const int32_t id = LastClientId();
    server.T->SetAccessLevel(id, 1);
    const QByteArray big = "DBCH" + QByteArray(kNetMaxFrame - 5, 'x');
    EXPECT_EQ(client->T->ToServer(big), 0);
    ASSERT_TRUE(server.WaitFor(kNetData));
    EXPECT_EQ(server.Last(kNetData)->Text, big);
    EXPECT_GT(client->T->ToServer(big + "y"), 0);  // one byte past the cap is not sent
}

TEST_F(NetLoopback, RemoteReadWaitsForItsAnswerOrTimesOut)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    const int32_t id = LastClientId();
    QByteArray answer;
    // Before access the server drops the request.
    EXPECT_FALSE(client->T->ReadRequest("head", 2000, answer));
    ASSERT_TRUE(WaitUntil([&] { return server.Count(kNetClientLeft, id) == 1; }));
    EXPECT_EQ(server.Count(kNetReadRequest), 0);

    auto again = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected, 2));
    const int32_t id2 = LastClientId();
    server.T->SetAccessLevel(id2, 1);
    // The server's loop answers what it gets; the client waits on its own thread.
    server.Events.clear();
    server.T->SetCallBack([&](int32_t token, int32_t) {
        NetEvent e;
        if (server.T->TakeEvent(token, e) && e.Kind == kNetReadRequest)
            server.T->SendFrame(e.Client, NetFrameType::ReadResp, "answer to " + e.Text);
    });
    QByteArray got;
    std::atomic<bool> ok{false};
    std::atomic<bool> finished{false};
    std::thread waiter([&] {
        ok = again->T->ReadRequest("head", 10000, got);
        finished = true;
    });
    WaitUntil([&] { return finished.load(); });
    waiter.join();
    EXPECT_TRUE(ok);
    EXPECT_EQ(got, QByteArray("answer to head"));

    // No answer: false after the time-out, and the link goes as a lost one.
    server.T->SetCallBack([](int32_t, int32_t) {});
    EXPECT_FALSE(again->T->ReadRequest("head", 200, got));
    EXPECT_TRUE(again->WaitFor(kNetLinkLost));
}

// An answer names no read: one that comes after its read gave up must never pass for the
// answer to the next. The server here keeps back its answer to "late" until the next request
// comes in, then sends both in turn, as a server busy past the time-out would.
TEST_F(NetLoopback, AReadThatTimedOutEndsTheLinkSoItsLateAnswerIsNeverTakenForTheNext)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    const int32_t id = LastClientId();
    server.T->SetAccessLevel(id, 1);
    std::map<int32_t, std::vector<QByteArray>> heldBack;  // by link
    std::vector<QByteArray> asked;
    server.T->SetCallBack([&](int32_t token, int32_t) {
        NetEvent e;
        if (!server.T->TakeEvent(token, e))
            return;
        server.Events.push_back(e);
        if (e.Kind != kNetReadRequest)
            return;
        asked.push_back(e.Text);
        if (e.Text == "late") {
            heldBack[e.Client].push_back(e.Text);
            return;
        }
        for (const QByteArray& held : std::exchange(heldBack[e.Client], {}))
            server.T->SendFrame(e.Client, NetFrameType::ReadResp, "answer to " + held);
        server.T->SendFrame(e.Client, NetFrameType::ReadResp, "answer to " + e.Text);
    });
    // The reads one after another on a thread of their own, as the program's come.
    auto read = [&](Peer& peer, const QByteArray& request, int ms, QByteArray& got) {
        std::atomic<bool> ok{false};
        std::atomic<bool> finished{false};
        std::thread reader([&] {
            ok = peer.T->ReadRequest(request, ms, got);
            finished = true;
        });
        WaitUntil([&] { return finished.load(); });
        reader.join();
        return ok.load();
    };
    QByteArray got;
    ASSERT_TRUE(read(*client, "first", 10000, got));
    EXPECT_EQ(got, QByteArray("answer to first"));
    EXPECT_FALSE(read(*client, "late", 300, got));
    got.clear();
    const bool nextAnswered = read(*client, "next", 10000, got);
    EXPECT_NE(got, QByteArray("answer to late"));
    EXPECT_FALSE(nextAnswered) << "a read on a link whose read timed out";
    EXPECT_TRUE(client->WaitFor(kNetLinkLost));
    ASSERT_NE(client->Last(kNetError), nullptr);
    EXPECT_TRUE(client->Last(kNetError)->Text.startsWith("link lost"));
    EXPECT_TRUE(WaitUntil([&] { return server.Count(kNetClientLeft, id) == 1; }));
    EXPECT_EQ(asked, (std::vector<QByteArray>{"first", "late"}));
    EXPECT_EQ(heldBack[id].size(), 1u);

    // The connection is made again as after any lost link, and its reads are its own.
    client->Events.clear();
    ASSERT_EQ(client->T->Connect(QString(), port, kApp, false), 0);
    ASSERT_TRUE(client->WaitFor(kNetConnected));
    ASSERT_TRUE(server.WaitFor(kNetClientConnected, 2));
    server.T->SetAccessLevel(LastClientId(), 1);
    ASSERT_TRUE(read(*client, "next", 10000, got));
    EXPECT_EQ(got, QByteArray("answer to next"));
}

// A quick read server answers on the transport's own thread, so a read it takes is answered
// while the server's thread is busy; what it declines goes on to the read server, and taking
// the read server away takes the quick one with it.
TEST_F(NetLoopback, QuickReadsAreAnsweredWithoutTheServersThreadAndTheRestGoOn)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    server.T->SetAccessLevel(LastClientId(), 1);
    const std::thread::id here = std::this_thread::get_id();
    std::atomic<bool> quickOnOwnThread{true};
    std::atomic<int> slowReads{0};
    server.T->SetReadServer([&](int32_t, const QByteArray& request, QByteArray& answer) {
        ++slowReads;
        answer = "slow " + request;
        return true;
    });
    server.T->SetQuickReadServer([&](int32_t, const QByteArray& request, QByteArray& answer) {
        if (std::this_thread::get_id() == here)
            quickOnOwnThread = false;
        if (!request.startsWith('q'))
            return false;
        answer = "quick " + request;
        return true;
    });
    struct Case {
        QByteArray request;
        bool serverBusy;  // this thread only waits for the reader, running no event loop
        bool answered;
        QByteArray answer;
    };
    const std::vector<Case> cases = {
        {"q1", true, true, "quick q1"},
        {"s1", false, true, "slow s1"},
        {"q2", false, true, "quick q2"},
        {"s2", true, false, ""},  // last: its answer comes once this thread runs its loop again
    };
    for (const Case& c : cases) {
        QByteArray got;
        std::atomic<bool> ok{false};
        std::atomic<bool> finished{false};
        std::thread reader([&] {
            ok = client->T->ReadRequest(c.request, c.serverBusy ? 1500 : 10000, got);
            finished = true;
        });
        if (!c.serverBusy)
            WaitUntil([&] { return finished.load(); });
        reader.join();
        EXPECT_EQ(ok.load(), c.answered) << c.request.constData();
        if (c.answered)
            EXPECT_EQ(got, c.answer) << c.request.constData();
    }
    EXPECT_TRUE(quickOnOwnThread.load());
    // The late answer finds the link ended by its read's time-out, and is let go.
    EXPECT_TRUE(WaitUntil([&] { return slowReads.load() == 2; }));
    EXPECT_TRUE(client->WaitFor(kNetLinkLost));

    auto again = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected, 2));
    server.T->SetAccessLevel(LastClientId(), 1);
    server.T->SetReadServer(nullptr);
    server.Events.clear();
    QByteArray got;
    EXPECT_FALSE(again->T->ReadRequest("q3", 300, got));
    ASSERT_TRUE(server.WaitFor(kNetReadRequest));
    EXPECT_EQ(server.Last(kNetReadRequest)->Text, QByteArray("q3"));
}

// Reads one after another, each followed at once by a message: what the caller hands over
// while its network thread is still busy with the last answer is carried out whole, in order.
TEST_F(NetLoopback, ARunOfReadsWithMessagesBetweenIsAnsweredAndDeliveredInOrder)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    server.T->SetAccessLevel(LastClientId(), 1);
    server.T->SetQuickReadServer([](int32_t, const QByteArray& request, QByteArray& answer) {
        answer = "quick " + request;
        return true;
    });
    constexpr int kReads = 300;
    std::atomic<int> answered{0};
    std::atomic<bool> finished{false};
    std::thread reader([&] {
        QByteArray got;
        for (int i = 0; i < kReads; ++i) {
            const QByteArray request = "q" + QByteArray::number(i);
            if (!client->T->ReadRequest(request, 10000, got) || got != "quick " + request)
                break;
            ++answered;
            client->T->ToServer("DBCH" + QByteArray::number(i));
        }
        finished = true;
    });
    WaitUntil([&] { return finished.load(); }, 60000);
    reader.join();
    EXPECT_EQ(answered.load(), kReads);
    ASSERT_TRUE(server.WaitFor(kNetData, kReads));
    int i = 0;
    for (const NetEvent& e : server.Events)
        if (e.Kind == kNetData)
            EXPECT_EQ(e.Text, "DBCH" + QByteArray::number(i++));
    EXPECT_EQ(server.Count(kNetClientLeft), 0);
    server.T->SetQuickReadServer(nullptr);
}

// ---- Raw peers against a server before login ----

using RawPeer = RawNetPeer;

struct RawCase {
    const char* name;
    QByteArray bytes;
    bool dropped;
    bool delivered;
};

TEST_F(NetLoopback, RawPeersBeforeLoginAreDroppedAndReachNoHandlerButLogin)
{
    std::vector<RawCase> cases;
    for (uint8_t type = 1; type <= kNetFrameTypeLast; ++type)
        if (type != static_cast<uint8_t>(NetFrameType::Data))
            cases.push_back({"frame type", NetFrameBytes(type, "x"), true, false});
    for (const char* code : {"CCRE", "CNAM", "FAIL", "TIME", "DATE", "NETT", "CLOS", "DBAC", "ACTR", "DONE",
                             "DBCH", "DRES", "PING", "cinf", "CIN", ""})
        cases.push_back({code, NetFrameBytes(3, QByteArray(code) + "body"), true, false});
    cases.push_back({"CINF",
                     NetFrameBytes(3, "CINFbasic\x08"
                                      "b\x08\x08"
                                      "300"),
                     false, true});
    cases.push_back({"length 0", NetFrameHead(0, 3), true, false});
    cases.push_back({"4 KiB + 1", NetFrameHead(4097, 3) + QByteArray(100, 'C'), true, false});
    cases.push_back({"CINF of 4 KiB + 1", NetFrameBytes(3, "CINF" + QByteArray(4096 - 4, 'x')), true, false});
    cases.push_back({"2^32 - 1", NetFrameHead(0xFFFFFFFFu, 3), true, false});
    cases.push_back({"type byte 255", NetFrameHead(2, 255) + "x", true, false});
    for (const RawCase& c : cases) {
        server.Events.clear();
        RawPeer peer;
        ASSERT_TRUE(peer.Open(port)) << c.name;
        ASSERT_TRUE(peer.Hello()) << c.name;
        peer.socket.write(c.bytes);
        if (c.dropped) {
            EXPECT_TRUE(peer.Closed()) << c.name;
            EXPECT_TRUE(WaitUntil([&] { return server.Count(kNetClientLeft) == 1; })) << c.name;
        } else {
            EXPECT_TRUE(server.WaitFor(kNetData)) << c.name;
            EXPECT_EQ(peer.socket.state(), QAbstractSocket::ConnectedState) << c.name;
        }
        EXPECT_EQ(server.Count(kNetData), c.delivered ? 1 : 0) << c.name;
        peer.socket.abort();
        if (!c.dropped)
            EXPECT_TRUE(WaitUntil([&] { return server.Count(kNetClientLeft) == 1; })) << c.name;
    }
}

TEST_F(NetLoopback, LoggedInPeerThatStopsReadingIsLostAfterThreePings)
{
    server.T->SetTimings(NetTimings{50, 3, 30000});
    RawPeer peer;
    ASSERT_TRUE(peer.Open(port));
    ASSERT_TRUE(peer.Hello());
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    const int32_t id = LastClientId();
    server.T->SetAccessLevel(id, 1);
    // The peer neither reads nor answers from now on.
    ASSERT_TRUE(WaitUntil([&] { return server.Count(kNetClientLeft, id) == 1; }));
    const NetEvent* error = server.Last(kNetError);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->Text.contains("does not answer"));
}

TEST_F(NetLoopback, HalfAFrameThenSilenceIsDroppedAtTheLoginTime)
{
    server.T->SetTimings(NetTimings{5000, 3, 300});
    RawPeer peer;
    ASSERT_TRUE(peer.Open(port));
    ASSERT_TRUE(peer.Hello());
    peer.socket.write(NetFrameBytes(3, "CINFbasic").left(7));
    EXPECT_TRUE(peer.Closed());
    EXPECT_EQ(server.Count(kNetData), 0);
}

TEST_F(NetLoopback, PlainTcpAndTls12AreRefused)
{
    QTcpSocket plain;
    plain.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    ASSERT_TRUE(plain.waitForConnected(5000));
    plain.write(NetHelloFrame(kApp));
    EXPECT_TRUE(WaitUntil([&] {
        plain.readAll();
        return plain.state() == QAbstractSocket::UnconnectedState;
    }));

    RawPeer old;
    EXPECT_FALSE(old.Open(port, QSsl::TlsV1_2));
    EXPECT_EQ(server.Count(kNetClientConnected), 0);
}

}  // namespace

namespace {

// Whether the messages the peer got are those of a burst, numbered 0 to count - 1 after
// their code, in order.
bool BurstInOrder(const Peer& p, int count)
{
    int i = 0;
    for (const NetEvent& e : p.Events)
        if (e.Kind == kNetData && e.Text.mid(4, 6).toInt() != i++)
            return false;
    return i == count;
}

TEST_F(NetLoopback, ABurstOfMessagesArrivesWholeAndInOrder)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    server.T->SetAccessLevel(LastClientId(), 1);
    // 12 MiB, more than a socket may hold unwritten, in fewer messages than a peer may have
    // waiting, so the receiver's pace does not decide the outcome.
    constexpr int kBurst = 3000;
    static_assert(kBurst < kNetMaxEventsPerPeer);
    const QByteArray body(4 * 1024 - 10, 'm');
    for (int i = 0; i < kBurst; ++i)
        ASSERT_EQ(client->T->ToServer("DBCH" + QByteArray::number(i).rightJustified(6, '0') + body), 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return server.Count(kNetData) == kBurst || server.Count(kNetClientLeft) > 0; }, 60000));
    ASSERT_EQ(server.Count(kNetClientLeft), 0);
    EXPECT_TRUE(BurstInOrder(server, kBurst));
}

// A fast peer whose events the program does not fetch for a while: reading from it stops at
// the cap and goes on once they are fetched; nothing is lost, the order holds, the link stays.
TEST_F(NetLoopback, AFastPeerWaitsWhileItsEventsAreNotFetched)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    const int32_t id = LastClientId();
    server.T->SetAccessLevel(id, 1);
    // 16 MiB in 1 KiB messages: four times the events a peer may have waiting.
    constexpr int kBurst = 16384;
    static_assert(kBurst > 2 * kNetMaxEventsPerPeer);
    const QByteArray body(1024 - 10, 'm');
    struct Direction {
        const char* name;
        bool toServer;
    };
    for (const Direction& d : {Direction{"client to server", true}, Direction{"server to client", false}}) {
        Peer& receiver = d.toServer ? server : *client;
        const size_t before = receiver.Events.size();
        const int dataBefore = receiver.Count(kNetData);
        receiver.Hold = true;
        for (int i = 0; i < kBurst; ++i) {
            const QByteArray message = "DBCH" + QByteArray::number(i).rightJustified(6, '0') + body;
            ASSERT_EQ(d.toServer ? client->T->ToServer(message) : server.T->ToClient(id, message), 0);
        }
        ASSERT_TRUE(WaitUntil([&] { return receiver.Held.size() >= size_t(kNetMaxEventsPerPeer); }, 60000))
            << d.name;
        WaitUntil([] { return false; }, 300);
        EXPECT_LE(receiver.Held.size(), size_t(kNetMaxEventsPerPeer)) << d.name << ": reading went on";
        receiver.Release();
        ASSERT_TRUE(WaitUntil(
            [&] {
                return receiver.Count(kNetData) == dataBefore + kBurst ||
                       server.Count(kNetClientLeft) + client->Count(kNetLinkLost) > 0;
            },
            60000))
            << d.name;
        EXPECT_EQ(server.Count(kNetClientLeft), 0) << d.name;
        EXPECT_EQ(client->Count(kNetLinkLost), 0) << d.name;
        int i = 0;
        for (size_t k = before; k < receiver.Events.size(); ++k)
            if (receiver.Events[k].Kind == kNetData)
                EXPECT_EQ(receiver.Events[k].Text.mid(4, 6).toInt(), i++) << d.name;
        EXPECT_EQ(i, kBurst) << d.name;
    }
}

// A peer that has not logged in and sends login after login without waiting for the answer:
// the server holds no more than a few of them, reads it no further until they are fetched,
// and loses none of them meanwhile.
TEST_F(NetLoopback, APeerThatHasNotLoggedInHasOnlyAFewFramesWaiting)
{
    // Time enough to deliver them all before the login is due, however slow the machine.
    NetTimings timings;
    timings.LoginMs = 300000;
    server.T->SetTimings(timings);
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    // 4096 logins of 4 KiB each.
    constexpr int kBurst = 4096;
    const QByteArray body(kNetMaxFrameBeforeLogin - 64, 'l');
    server.Hold = true;
    for (int i = 0; i < kBurst; ++i)
        ASSERT_EQ(client->T->ToServer("CINF" + QByteArray::number(i).rightJustified(6, '0') + body), 0);
    ASSERT_TRUE(WaitUntil([&] { return server.Held.size() >= size_t(kNetMaxEventsBeforeLogin - 1); }, 60000));
    WaitUntil([] { return false; }, 300);
    EXPECT_LE(server.Held.size(), size_t(kNetMaxEventsBeforeLogin)) << "reading went on";
    server.Release();
    ASSERT_TRUE(WaitUntil(
        [&] { return server.Count(kNetData) == kBurst || server.Count(kNetClientLeft) > 0; }, 60000));
    EXPECT_EQ(server.Count(kNetClientLeft), 0);
    EXPECT_TRUE(BurstInOrder(server, kBurst));
}

// A peer of large messages whose events the program does not fetch for a while: reading
// from it stops once their bytes pass the cap, long before their count does, and goes on once
// they are fetched, nothing lost.
TEST_F(NetLoopback, APeerOfLargeMessagesWaitsOnceTheirBytesPassTheCap)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    server.T->SetAccessLevel(LastClientId(), 1);
    // 48 MiB in 1 MiB messages: half again the bytes a peer may have waiting.
    constexpr int kBurst = 48;
    const QByteArray body(1024 * 1024 - 10, 'm');
    const auto heldBytes = [&] {
        qsizetype bytes = 0;
        for (const auto& held : server.Held)
            bytes += held.second;
        return bytes;
    };
    server.Hold = true;
    for (int i = 0; i < kBurst; ++i)
        ASSERT_EQ(client->T->ToServer("DBCH" + QByteArray::number(i).rightJustified(6, '0') + body), 0);
    ASSERT_TRUE(WaitUntil([&] { return heldBytes() >= kNetMaxEventBytesPerPeer; }, 60000));
    WaitUntil([] { return false; }, 300);
    EXPECT_LT(heldBytes(), kNetMaxEventBytesPerPeer + 1024 * 1024) << "reading went on";
    server.Release();
    ASSERT_TRUE(WaitUntil(
        [&] { return server.Count(kNetData) == kBurst || server.Count(kNetClientLeft) > 0; }, 60000));
    EXPECT_EQ(server.Count(kNetClientLeft), 0);
    EXPECT_TRUE(BurstInOrder(server, kBurst));
}

}  // namespace

namespace {

// Frames to several clients handed over in one go, interleaved: each client gets its own
// frames whole and in the order they were sent.
TEST_F(NetLoopback, AFanOutToSeveralClientsArrivesInOrderOnEach)
{
    std::vector<std::unique_ptr<Peer>> clients;
    const std::vector<int32_t> ids = JoinSeveral(3, clients);
    ASSERT_EQ(ids.size(), 3u);
    constexpr int kEach = 500;
    for (int i = 0; i < kEach; ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(server.T->ToClient(ids[static_cast<size_t>(k)],
                                         "DBCH" + QByteArray::number(k) +
                                             QByteArray::number(i).rightJustified(6, '0')),
                      0);
    for (int k = 0; k < 3; ++k) {
        Peer& c = *clients[static_cast<size_t>(k)];
        ASSERT_TRUE(c.WaitFor(kNetData, kEach)) << "client " << k;
        int i = 0;
        for (const NetEvent& e : c.Events) {
            if (e.Kind != kNetData)
                continue;
            EXPECT_EQ(e.Text.mid(4, 1).toInt(), k);
            EXPECT_EQ(e.Text.mid(5, 6).toInt(), i++) << "client " << k;
        }
        EXPECT_EQ(i, kEach) << "client " << k;
    }
}

// Messages handed over at once reach each client in their order, behind what was sent to it
// before and ahead of what is sent after; those to no link, or past the cap, are left out.
TEST_F(NetLoopback, MessagesForManyClientsHandedOverAtOnceKeepTheirOrderOnEach)
{
    std::vector<std::unique_ptr<Peer>> clients;
    const std::vector<int32_t> ids = JoinSeveral(3, clients);
    ASSERT_EQ(ids.size(), 3u);
    const auto text = [](int k, int i) {
        return "DBCH" + QByteArray::number(k) + QByteArray::number(i).rightJustified(6, '0');
    };
    constexpr int kEach = 200;
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(server.T->ToClient(ids[static_cast<size_t>(k)], text(k, 0)), 0);
    std::vector<NetOutgoing> many;
    for (int i = 1; i < kEach - 1; ++i) {
        for (int k = 0; k < 3; ++k)
            many.push_back(NetOutgoing{ids[static_cast<size_t>(k)], text(k, i)});
        many.push_back(NetOutgoing{9999, text(9, i)});
    }
    many.push_back(NetOutgoing{ids[0], QByteArray(kNetMaxFrame, 'x')});
    server.T->ToClients(std::move(many));
    for (int k = 0; k < 3; ++k)
        ASSERT_EQ(server.T->ToClient(ids[static_cast<size_t>(k)], text(k, kEach - 1)), 0);
    for (int k = 0; k < 3; ++k) {
        Peer& c = *clients[static_cast<size_t>(k)];
        ASSERT_TRUE(c.WaitFor(kNetData, kEach)) << "client " << k;
        std::vector<QByteArray> expected, got;
        for (int i = 0; i < kEach; ++i)
            expected.push_back(text(k, i));
        for (const NetEvent& e : c.Events)
            if (e.Kind == kNetData)
                got.push_back(e.Text);
        EXPECT_EQ(got, expected) << "client " << k;
        EXPECT_FALSE(c.Last(kNetLinkLost)) << "client " << k;
    }
}

// A call-back that runs an event loop of its own (as a handler that waits for an answer does)
// still gets the events that come meanwhile, in order, inside that loop.
TEST_F(NetLoopback, EventsReachACallBackWaitingInANestedLoop)
{
    auto client = Join();
    ASSERT_TRUE(server.WaitFor(kNetClientConnected));
    server.T->SetAccessLevel(LastClientId(), 1);
    std::vector<QByteArray> got;
    bool sawSecondInside = false;
    server.T->SetCallBack([&](int32_t token, int32_t) {
        NetEvent e;
        if (!server.T->TakeEvent(token, e) || e.Kind != kNetData)
            return;
        got.push_back(e.Text);
        if (e.Text == "DBCH1")
            sawSecondInside = WaitUntil([&] { return got.size() >= 2; }, 10000);
    });
    for (const char* m : {"DBCH1", "DBCH2", "DBCH3"})
        ASSERT_EQ(client->T->ToServer(m), 0);
    ASSERT_TRUE(WaitUntil([&] { return got.size() >= 3; }));
    EXPECT_TRUE(sawSecondInside);
    EXPECT_EQ(got, (std::vector<QByteArray>{"DBCH1", "DBCH2", "DBCH3"}));
}

}  // namespace

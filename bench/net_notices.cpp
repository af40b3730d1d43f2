// The program as server of a shared database, with client transports over loopback in the
// same process: (a) 1,000 change notices from NetToOther to 10 clients, each timed from the
// send to its arrival and reading at the client; (b) 50 logged-in clients that each take a
// record and save it 20 times at once, the lock's round trip (DRES) timed, beside one client
// doing the same alone; (c) 10 and 50 clients, five to a record, that take their record in turns
// and save it, asking again 5 ms after a refusal: the lock's wait is timed from the first ask to
// the grant, and its tail (max against p95) shows whether a waiter gets its turn or one client
// keeps the record by taking it again with each save. Server memory per client is the growth
// of the process's resident set over the logins (client transports included, so it is an upper
// bound). Each client reads and answers on a thread of its own, as a client program would on
// its own machine: only the server's work runs on the program's thread. (d) 1,000 edits of
// one record by one client, each its lock's round trip and its save, until the server has
// written the last, against the same 1,000 edits made and saved by the program on the same
// file with sharing off, in turns (ratio_to_floor, goal 2; wall time, since the shared side's
// work spans three threads).
#include "bench_program.h"

#include "engine/database/database_builder.h"
#include "engine/database/database_defaults.h"
#include "engine/records/edit_locks.h"
#include "engine/records/record_cache.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/users/users_login.h"
#include "net/net_callback_queue.h"
#include "net/net_clients.h"
#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "net/peer_requests.h"
#include "net/record_serial.h"
#include "net/sharing.h"
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_net.h"
#include "startup/intro_form.h"
#include "startup/product_definition.h"

#include "bench_spin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const QChar kSep(8);
constexpr int kUsers = 50;

long ResidentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// A client at the other end, on its own thread: it reads each notice as a client does and
// notes when it came. In a lock-and-save run it answers each granted lock with its save and
// its next request at once, as the program's client does.
struct Peer {
    QThread Thread;
    QObject* Home = nullptr;  // lives on Thread
    std::unique_ptr<NetTransport> T;
    std::atomic<bool> Connected{false};
    std::atomic<int> Welcomed{0};
    std::atomic<int> Notices{0};
    std::atomic<int64_t> LastArrivalNs{0};
    // A lock-and-save run: touched only on Thread while it runs, read once it is done.
    std::vector<QByteArray> Asks, Saves;
    size_t Round = 0;
    Clock::time_point Asked;
    std::vector<double> Trips;
    bool Refused = false;
    // A peer that shares its record with others asks again after a refusal, as a person
    // would; its wait is from its first ask to the grant.
    bool Retry = false;
    int Refusals = 0;
    std::atomic<bool> Done{true};

    Peer()
    {
        Home = new QObject;
        Home->moveToThread(&Thread);
        Thread.start();
        OnThread([this] {
            T = std::make_unique<NetTransport>();
            T->SetPins(NetPinStore{}, [](const NetPinQuestion&) { return true; });
            T->SetCallBack([this](int32_t token, int32_t) { Take(token); });
        });
    }
    ~Peer()
    {
        // The transport and its home end on their own thread.
        OnThread([this] {
            T.reset();
            delete Home;
        });
        Thread.quit();
        Thread.wait();
    }
    template <typename F>
    void OnThread(F f)
    {
        QMetaObject::invokeMethod(Home, std::move(f), Qt::BlockingQueuedConnection);
    }

    void Take(int32_t token)
    {
        NetEvent e;
        if (!T->TakeEvent(token, e))
            return;
        if (e.Kind == kNetConnected)
            Connected = true;
        if (e.Kind != kNetData)
            return;
        const QString text = QString::fromUtf8(e.Text);
        if (text.startsWith(QLatin1String("CCREwelcome"))) {
            ++Welcomed;
        } else if (text.startsWith(QLatin1String("DBCH"))) {
            const ChangeNotice n = ParseChangeNotice(text.mid(4));
            benchmark::DoNotOptimize(n.Valid);
            LastArrivalNs = Clock::now().time_since_epoch().count();
            ++Notices;
        } else if (text.startsWith(QLatin1String("DRES")) && !Done) {
            if (text.size() != 12) {
                if (Retry) {
                    ++Refusals;
                    QTimer::singleShot(5, Home, [this] { T->ToServer(Asks[Round]); });
                    return;
                }
                Refused = true;
                Done = true;
                return;
            }
            Trips.push_back(std::chrono::duration<double, std::milli>(Clock::now() - Asked).count());
            T->ToServer(Saves[Round]);
            if (++Round < Asks.size())
                Ask();
            else
                Done = true;
        }
    }
    void Ask()
    {
        Asked = Clock::now();
        T->ToServer(Asks[Round]);
    }
    // Runs the asks and saves given, each ask after the save before it.
    void Start(std::vector<QByteArray> asks, std::vector<QByteArray> saves, bool retry = false)
    {
        OnThread([this, &asks, &saves, retry] {
            Retry = retry;
            Refusals = 0;
            Asks = std::move(asks);
            Saves = std::move(saves);
            Round = 0;
            Trips.clear();
            Refused = false;
            Done = false;
        });
        QMetaObject::invokeMethod(
            Home, [this] { Ask(); }, Qt::QueuedConnection);
    }
};

struct Server {
    QTemporaryDir dir;
    int port = 0;
    std::vector<int32_t> records;  // one per user
    std::vector<std::unique_ptr<Peer>> peers;
    long residentBefore = 0, residentAfter = 0;

    Server()
    {
        QuietProgramIn(dir, kMsgOk);
        QString path = dir.filePath(QStringLiteral("shared.zym"));
        CreateNewDB(path);
        ModelState& m = Model();
        GroupDef full;
        full.ID = 1;
        full.AccessLevel = 3;
        m.Groups = {full};
        m.GroupCount = 1;
        m.Users.assign(kUsers + 1, UserDef{});
        for (int i = 0; i <= kUsers; ++i) {
            UserDef& u = m.Users[static_cast<size_t>(i)];
            u.ID = i + 1;
            u.Active = 1;
            u.GroupID = 1;
            u.Login = QStringLiteral("user%1").arg(i);
            SetUserPassword(u, QStringLiteral("pw"));
        }
        m.UserCount = kUsers + 1;
        RelinkUserGroups();
        m.UserIndexNow = 0;
        m.GroupIndexNow = 0;
        SaveHeadEl(m.DatabaseNow);
        const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Shared"));
        std::vector<FieldValues> rows(kUsers);
        for (int i = 0; i < kUsers; ++i)
            rows[static_cast<size_t>(i)] = {{1, QStringLiteral("record of user %1").arg(i + 1)}};
        records = AddRecords(folder, m.Forms[0].ID, rows);
        SetProgramNetSetup(ProgramNetSetup{NetPinStore{}, nullptr, dir.filePath(QStringLiteral("certs"))});
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        Product().ShareAllowed = true;
        NetInit();
        ShareDatabase(port);
    }

    bool Join(int n)
    {
        if (peers.empty())
            residentBefore = ResidentKiB();
        const size_t had = peers.size();
        while (static_cast<int>(peers.size()) < n) {
            auto p = std::make_unique<Peer>();
            const int i = static_cast<int>(peers.size()) + 1;
            if (p->T->Connect(QString(), port, QString::fromLatin1(kNetAppId), false) != 0)
                return false;
            if (!Spin([&] { return p->Connected.load(); }, 10000))
                return false;
            p->T->ToServer((QStringLiteral("CINFbasic") + kSep + kIntroBuildMark + kSep + kSep +
                            QStringLiteral("300") + kSep + kSep + QStringLiteral("user%1").arg(i) + kSep +
                            QStringLiteral("pw"))
                               .toUtf8());
            Peer* raw = p.get();
            if (!Spin([raw] { return raw->Welcomed > 0; }, 10000))
                return false;
            peers.push_back(std::move(p));
        }
        if (peers.size() > had)
            residentAfter = ResidentKiB();
        return true;
    }
};

std::unique_ptr<Server>& WorldSlot()
{
    static std::unique_ptr<Server> s;
    return s;
}

Server& World()
{
    if (!WorldSlot())
        WorldSlot() = std::make_unique<Server>();
    return *WorldSlot();
}

double Percentile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

// The floor of (d): the edits made here as a user of a file of one's own makes them: the record
// held in the record cache, a field changed, the record let go and so saved.
bool LocalEdits(int32_t id, int edits)
{
    ModelState& m = Model();
    const int16_t mode = m.NetMode;
    m.NetMode = kNetStandAlone;
    bool ok = true;
    for (int k = 0; k < edits && ok; ++k) {
        RecordData r;
        neLoadZqRec(id, r, false, false);
        RecordCacheGet(r, SplashHost());
        ok = SetFieldData(r, 1, QStringLiteral("local %1").arg(k), true, false);
        RecordCacheRelease(r, false, false);
    }
    m.NetMode = mode;
    return ok && !IsHeldForEdit(id);
}

// Registered first, so that it runs with its one client alone logged in: the others' notices
// of each save are not what it measures.
void BM_ThousandSharedEditsAgainstLocal(benchmark::State& state)
{
    constexpr int kEdits = 1000;
    Server& w = World();
    if (!w.Join(1)) {
        state.SkipWithError("the client could not log in");
        return;
    }
    Peer& peer = *w.peers[0];
    const int32_t id = w.records[0];
    // Request numbers of eight digits, as the answers' fixed width wants them.
    int32_t number = 20000000;
    double shared = std::numeric_limits<double>::max();
    double local = std::numeric_limits<double>::max();
    for (auto _ : state) {
        RecordData r;
        neLoadZqRec(id, r, true, true);
        r.CacheIndex = -1;
        std::vector<QByteArray> asks, saves;
        for (int k = 0; k < kEdits; ++k) {
            asks.push_back((QStringLiteral("DBCHrec_change_begin") + kSep + QString::number(id) +
                            QStringLiteral(" -") + QString::number(++number))
                               .toUtf8());
            PutFieldData(r, 1, QStringLiteral("shared %1").arg(k), -2);
            saves.push_back((QStringLiteral("DBCHrec_changed") + kSep + QString::number(r.ID) + kSep +
                             QStringLiteral("False") + kSep + recordToNetText(r))
                                .toUtf8());
        }
        const Clock::time_point start = Clock::now();
        peer.Start(std::move(asks), std::move(saves));
        const bool done =
            Spin([&] { return peer.Done.load(); }) && Spin([&] { return GetEditLockOwner(id) == -1; });
        const double sharedSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!done || peer.Refused) {
            state.SkipWithError("an edit was refused or timed out");
            return;
        }
        state.SetIterationTime(sharedSeconds);
        shared = std::min(shared, sharedSeconds);
        const Clock::time_point localStart = Clock::now();
        if (!LocalEdits(id, kEdits)) {
            state.SkipWithError("a local edit was not saved");
            return;
        }
        local = std::min(local, std::chrono::duration<double>(Clock::now() - localStart).count());
    }
    state.counters["work_us"] = shared / kEdits * 1e6;
    state.counters["floor_us"] = local / kEdits * 1e6;
    state.counters["ratio_to_floor"] = shared / local;
    state.counters["goal"] = 2;
}
BENCHMARK(BM_ThousandSharedEditsAgainstLocal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_NoticesToTenClients(benchmark::State& state)
{
    Server& w = World();
    if (!w.Join(10)) {
        state.SkipWithError("the clients could not log in");
        return;
    }
    RecordData r;
    neLoadZqRec(w.records[0], r, true, true);
    const QString body = QStringLiteral("rec_changed") + kSep + QString::number(r.ID) + kSep +
                         QStringLiteral("False") + kSep + recordToNetText(r);
    std::vector<double> latencies;
    for (auto _ : state) {
        latencies.clear();
        for (int k = 0; k < 1000; ++k) {
            std::vector<int> before;
            for (int i = 0; i < 10; ++i)
                before.push_back(w.peers[static_cast<size_t>(i)]->Notices);
            const Clock::time_point sent = Clock::now();
            NetToOther(0, QStringLiteral("DBCH"), body);
            std::vector<bool> seen(10, false);
            int left = 10;
            const bool all = Spin([&] {
                for (int i = 0; i < 10; ++i) {
                    Peer& p = *w.peers[static_cast<size_t>(i)];
                    if (!seen[static_cast<size_t>(i)] && p.Notices > before[static_cast<size_t>(i)]) {
                        seen[static_cast<size_t>(i)] = true;
                        --left;
                        const Clock::time_point came{Clock::duration(p.LastArrivalNs.load())};
                        latencies.push_back(std::chrono::duration<double, std::milli>(came - sent).count());
                    }
                }
                return left == 0;
            });
            if (!all) {
                state.SkipWithError("a notice did not arrive");
                return;
            }
        }
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.50);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
}
BENCHMARK(BM_NoticesToTenClients)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every client of the first n takes its own record and saves it, 20 times, all at once; with
// sharing, `sharing` clients take turns at each record, asking again after a refusal.
void LockAndSave(benchmark::State& state, int n, int sharing = 1, int rounds = 20)
{
    Server& w = World();
    if (!w.Join(kUsers)) {
        state.SkipWithError("the clients could not log in");
        return;
    }
    std::vector<double> trips;
    int64_t refusals = 0;
    int32_t number = 1000000 * n;
    for (auto _ : state) {
        state.PauseTiming();
        trips.clear();
        // Each client's messages, made beforehand as its own copy of the record would give them.
        for (int i = 0; i < n; ++i) {
            const int32_t id = w.records[static_cast<size_t>(i / sharing)];
            RecordData r;
            neLoadZqRec(id, r, true, true);
            r.CacheIndex = -1;
            std::vector<QByteArray> asks, saves;
            for (int k = 0; k < rounds; ++k) {
                asks.push_back((QStringLiteral("DBCHrec_change_begin") + kSep + QString::number(id) +
                                QStringLiteral(" -") + QString::number(++number))
                                   .toUtf8());
                PutFieldData(r, 1, QStringLiteral("saved %1").arg(k), -2);
                saves.push_back((QStringLiteral("DBCHrec_changed") + kSep + QString::number(r.ID) + kSep +
                                 QStringLiteral("False") + kSep + recordToNetText(r))
                                    .toUtf8());
            }
            w.peers[static_cast<size_t>(i)]->Start(std::move(asks), std::move(saves), sharing > 1);
        }
        state.ResumeTiming();
        const bool finished = Spin([&] {
            for (int i = 0; i < n; ++i)
                if (!w.peers[static_cast<size_t>(i)]->Done)
                    return false;
            return true;
        });
        bool refused = false;
        for (int i = 0; i < n; ++i) {
            const Peer& p = *w.peers[static_cast<size_t>(i)];
            refused = refused || p.Refused;
            refusals += p.Refusals;
            trips.insert(trips.end(), p.Trips.begin(), p.Trips.end());
        }
        if (!finished || refused) {
            state.SkipWithError("a lock was refused or timed out");
            return;
        }
        // The last saves are in before the next round takes the records again.
        Spin([&] {
            for (int i = 0; i < n; ++i)
                if (GetEditLockOwner(w.records[static_cast<size_t>(i)]) != -1)
                    return false;
            return true;
        });
    }
    state.counters["p50_ms"] = Percentile(trips, 0.50);
    state.counters["p95_ms"] = Percentile(trips, 0.95);
    state.counters["p99_ms"] = Percentile(trips, 0.99);
    state.counters["max_ms"] = trips.empty() ? 0 : *std::max_element(trips.begin(), trips.end());
    if (sharing > 1)
        state.counters["refusals"] = static_cast<double>(refusals);
    state.counters["kib_per_client"] =
        static_cast<double>(w.residentAfter - w.residentBefore) / std::max<size_t>(w.peers.size(), 1);
}

void BM_LockAndSaveFiftyClients(benchmark::State& state)
{
    LockAndSave(state, kUsers);
}
BENCHMARK(BM_LockAndSaveFiftyClients)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LockAndSaveOneClient(benchmark::State& state)
{
    LockAndSave(state, 1);
}
BENCHMARK(BM_LockAndSaveOneClient)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SharedLocksTenClients(benchmark::State& state)
{
    LockAndSave(state, 10, 5, 100);
}
BENCHMARK(BM_SharedLocksTenClients)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SharedLocksFiftyClients(benchmark::State& state)
{
    LockAndSave(state, kUsers, 5, 40);
}
BENCHMARK(BM_SharedLocksFiftyClients)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // The transports end while the application still stands: their threads answer then.
    return RunProgramBenchmarks(argc, argv, [] { WorldSlot().reset(); });
}

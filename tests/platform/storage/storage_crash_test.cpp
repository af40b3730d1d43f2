// A writer is killed with SIGKILL at random moments; after every kill the file must open
// (saying it was not closed properly), every element must be whole, and every write whose
// call had returned must be there.
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_tools.h"
#include "platform/storage_crash_child/crash_bodies.h"
#include "storage_test_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <signal.h>

#include <map>
#include <random>

namespace {

using Sums = std::map<int32_t, uint32_t>;  // element ID -> checksum of its body

// The write that was under way when the child died, if any.
struct InFlight {
    char op = 0;                                        // 'C', 'U', 'D', 'B', 'R' or 0
    std::vector<std::pair<int32_t, uint32_t>> targets;  // ID (0 for a create) and new checksum
};

QByteArray ReadJournal(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Applies the journal's finished writes to expected and returns the one left unfinished.
InFlight ApplyJournal(const QByteArray& journal, Sums& expected, int32_t& highestID)
{
    InFlight pending;
    for (const QByteArray& line : journal.split('\n')) {
        const QList<QByteArray> w = line.split(' ');
        if (w.size() < 2 && w != QList<QByteArray>{"R"})
            continue;
        if (w[0] == "I") {
            pending = InFlight{};
            pending.op = w[1].at(0);
            if (pending.op == 'C')
                pending.targets.emplace_back(0, w[2].toUInt());
            if (pending.op == 'U')
                pending.targets.emplace_back(w[2].toInt(), w[3].toUInt());
            if (pending.op == 'D')
                pending.targets.emplace_back(w[2].toInt(), 0);
            if (pending.op == 'B')
                for (int i = 2; i + 1 < w.size(); i += 2)
                    pending.targets.emplace_back(w[i].toInt(), w[i + 1].toUInt());
            continue;
        }
        pending = InFlight{};
        if (w[0] == "C") {
            const int32_t id = w[1].toInt();
            EXPECT_GT(id, highestID) << "an ID was given out twice";
            highestID = std::max(highestID, id);
            expected[id] = w[2].toUInt();
        } else if (w[0] == "U") {
            expected[w[1].toInt()] = w[2].toUInt();
        } else if (w[0] == "D") {
            expected.erase(w[1].toInt());
        } else if (w[0] == "R") {
            // A dropped batch changes nothing.
        } else if (w[0] == "B") {
            for (int i = 1; i + 1 < w.size(); i += 2)
                expected[w[i].toInt()] = w[i + 1].toUInt();
        }
    }
    return pending;
}

// Reads every element of the open file; each must be whole.
Sums ReadAll()
{
    Sums found;
    int32_t n = 0;
    ffProGetElN(n);
    for (int32_t id = kStorageFirstFreeID; id < n; ++id) {
        const QByteArray body = ReadBody(id);
        if (body == "missing")
            continue;
        EXPECT_TRUE(crash::BodyWhole(body)) << "element " << id << " is not whole";
        found[id] = crash::BodySum(body);
    }
    return found;
}

// The file holds what the finished writes left, changed at most by the unfinished write,
// which is there whole or not at all.
void ExpectState(const Sums& expected, const InFlight& pending, const Sums& found)
{
    Sums after = expected;
    for (const auto& [id, sum] : pending.targets) {
        if (pending.op == 'U' || pending.op == 'B')
            after[id] = sum;
        if (pending.op == 'D')
            after.erase(id);
    }
    if (pending.op == 'C') {
        // At most one element more, holding the body being created.
        Sums extra;
        for (const auto& [id, sum] : found)
            if (!expected.count(id))
                extra[id] = sum;
        ASSERT_LE(extra.size(), 1u);
        if (!extra.empty()) {
            EXPECT_EQ(extra.begin()->second, pending.targets[0].second);
            after[extra.begin()->first] = extra.begin()->second;
        }
    }
    EXPECT_TRUE(found == expected || found == after)
        << "found " << found.size() << " elements, expected " << expected.size() << " (op '"
        << (pending.op ? pending.op : '-') << "')";
}

// A fresh folder under the test output with a database of five elements in it.
QString FreshCrashFile(const QString& name)
{
    const QString dir = QStringLiteral(ZYM_TEST_OUTPUT_DIR) + QStringLiteral("/") + name;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const QString db = dir + QStringLiteral("/crash.zym");
    ResetStorageLibrary();
    ffCreate(db);
    for (int i = 1; i <= 5; ++i)
        WriteBody(0, Longs({0x40000002, i}));
    ffClose();
    return db;
}

// SQLite 3.40 loses every commit made after a savepoint was rolled back over pages it had
// already written to the log; the writer is killed once those commits have returned.
TEST(StorageCrash, WritesAfterADroppedLargeBatchSurviveAKill)
{
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        const QString db = FreshCrashFile(QStringLiteral("storage-crash-drop"));
        const QString journal = db + QStringLiteral(".journal.txt");
        QProcess child;
        child.start(QStringLiteral(ZYM_STORAGE_CRASH_CHILD),
                    {db, journal, QString::number(seed), QStringLiteral("drop")});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer wait;
        wait.start();
        while (!ReadJournal(journal).contains("\nS\n") && wait.elapsed() < 20000) {
            ASSERT_NE(child.state(), QProcess::NotRunning) << child.readAllStandardError().toStdString();
            QThread::msleep(2);
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        Sums expected;
        int32_t highestID = 5;
        const InFlight pending = ApplyJournal(ReadJournal(journal), expected, highestID);
        EXPECT_EQ(pending.op, 0);
        EXPECT_EQ(expected.size(), 13u);
        int32_t layout = 0, count = 0, status = 0;
        ffOpen(db, layout, count, status);
        ASSERT_EQ(status, kOpenStatusNotClosed) << StorageLastError().toStdString();
        ExpectState(expected, InFlight{}, ReadAll());
        ffClose();
    }
}

// A backup killed half way leaves the earlier backup of the same name whole: the copy takes
// its place only once it is complete.
TEST(StorageCrash, AKilledBackupLeavesTheEarlierBackupWhole)
{
    const QString db = FreshCrashFile(QStringLiteral("storage-crash-copy"));
    const QString backup = db + QStringLiteral(".backup");
    std::mt19937 rng(7);
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(db, layout, count, status);
    // Large enough that a copy takes a while, so kills land inside it.
    for (int i = 0; i < 80; ++i)
        WriteBody(0, crash::MakeLargeBody(rng));
    const Sums before = ReadAll();
    int32_t result = 1;
    ffProMakeCopy(backup, nullptr, result);
    ASSERT_EQ(result, 0);
    // A finished copy leaves nothing of its own beside the backup.
    for (const char* side : {"", "-wal", "-shm"})
        EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral(".copying") + QLatin1String(side))) << side;
    ffClose();
    int midCopy = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const QString journal = db + QStringLiteral(".journal%1.txt").arg(round);
        QProcess child;
        child.start(QStringLiteral(ZYM_STORAGE_CRASH_CHILD),
                    {db, journal, QString::number(round), QStringLiteral("copy")});
        ASSERT_TRUE(child.waitForStarted());
        QElapsedTimer wait;
        wait.start();
        while (!ReadJournal(journal).contains("I K") && wait.elapsed() < 20000) {
            ASSERT_NE(child.state(), QProcess::NotRunning) << child.readAllStandardError().toStdString();
            QThread::msleep(1);
        }
        QThread::usleep(static_cast<unsigned>(rng() % 40000));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        if (ReadJournal(journal).endsWith("I K\n"))
            ++midCopy;
        ResetStorageLibrary();
        ffOpen(backup, layout, count, status);
        ASSERT_EQ(status, kOpenStatusNormal) << StorageLastError().toStdString();
        EXPECT_EQ(ReadAll(), before);
        ffClose();
    }
    EXPECT_GE(midCopy, 3);  // the kills came while copying
}

TEST(StorageCrash, KilledWriterLeavesEveryReturnedWriteWhole)
{
    const QString db = FreshCrashFile(QStringLiteral("storage-crash"));
    const QString journal = db + QStringLiteral(".journal.txt");

    std::mt19937 rng(20261221);
    Sums expected;
    int32_t highestID = 5;
    int kills = 0;
    int writesSeen = 0;
    QElapsedTimer clock;
    clock.start();
    // A run by hand may ask for many more kills.
    const int rounds = std::max(32, qEnvironmentVariableIntValue("ZYM_STORAGE_CRASH_ROUNDS"));
    int dropped = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(journal);
        QProcess child;
        child.start(QStringLiteral(ZYM_STORAGE_CRASH_CHILD),
                    {db, journal, QString::number(static_cast<int>(rng() % 100000))});
        ASSERT_TRUE(child.waitForStarted());
        // Kill only once the child has the file open, at a random moment of its writing.
        QElapsedTimer wait;
        wait.start();
        while (!ReadJournal(journal).startsWith("O ") && wait.elapsed() < 10000) {
            ASSERT_NE(child.state(), QProcess::NotRunning) << child.readAllStandardError().toStdString();
            QThread::msleep(1);
        }
        // Every other round is killed soon after a dropped batch, among the writes after it.
        if (round % 2 == 1) {
            wait.restart();
            while (!ReadJournal(journal).contains("\nR\n") && wait.elapsed() < 3000)
                QThread::msleep(1);
        }
        QThread::msleep(5 + rng() % 120);
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
            << "the child stopped by itself: " << child.exitCode();
        ++kills;

        const QByteArray lines = ReadJournal(journal);
        for (const QByteArray& line : lines.split('\n'))
            if (line == "R")
                ++dropped;
            else if (!line.isEmpty() && !line.startsWith("I ") && !line.startsWith("O "))
                ++writesSeen;
        const InFlight pending = ApplyJournal(lines, expected, highestID);
        int32_t layout = 0, count = 0, status = 0;
        ffOpen(db, layout, count, status);
        ASSERT_EQ(status, kOpenStatusNotClosed);
        const Sums found = ReadAll();
        ExpectState(expected, pending, found);
        for (int32_t id = 1; id <= 5; ++id)
            EXPECT_EQ(ReadBody(id), Longs({0x40000002, id}));
        ffClose();
        // The file is the truth for the next round.
        expected = found;
        for (const auto& [id, sum] : found)
            highestID = std::max(highestID, id);
        if (HasFatalFailure() || HasFailure())
            break;
    }
    EXPECT_GE(kills, 30);
    EXPECT_GE(writesSeen, 10);  // the kills came while writing, not before
    EXPECT_GE(dropped, 5);      // and after dropped batches
    std::printf("crash test: %d kills, %d returned writes, %d dropped large batches, %lld ms\n", kills,
                writesSeen, dropped, static_cast<long long>(clock.elapsed()));
}

}  // namespace

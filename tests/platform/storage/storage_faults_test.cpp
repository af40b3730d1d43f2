// The library under a disk that fails: every failure is reported by the call it hit, a batch
// is all or nothing, a read that fails never looks like a missing element or an empty file,
// and damage found in the file is reported as damage.
#include "support/fault_vfs.h"
#include "platform/storage/storage_internal.h"
#include "platform/storage/storage_library.h"
#include "storage_test_files.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

using faultvfs::Op;
using faultvfs::Plan;

// The sweeping tests here share one cycle: copy a prepared file, open it, arm a plan that lets
// `pass` matching disk calls through and fails the next, make the library calls, disarm, then
// reopen and compare the file with what the calls reported. `pass` grows by one per run until a
// run injects nothing. The other tests use one fixed plan, overwrite pages directly, or inject
// nothing and look at the error text alone.
class StorageFaults : public StorageFileTest {
public:
    void SetUp() override
    {
        // Comes before the base set-up because a SQLite connection keeps the VFS it was opened
        // with; a database opened earlier would not see the faults.
        faultvfs::Install();
        StorageFileTest::SetUp();
    }
    void TearDown() override
    {
        // Disarmed first, so that a plan still in force cannot fail the clean-up's own disk calls.
        faultvfs::Disarm();
        StorageFileTest::TearDown();
    }
};

// The bytes depend on both id and round, so a stale body or one from another element never
// compares equal. Body(10, 0, n) is filled with 'k' and Body(10, 1, n) with 'l'. Letters can
// coincide, as for id 6 round 1 and id 7 round 0, both 'h', but the leading numbers still differ.
QByteArray Body(int32_t id, int round, int size)
{
    QByteArray b = Longs({0x30000003, id, round});
    b.append(QByteArray(size, static_cast<char>('a' + (id + round) % 26)));
    return b;
}

// A closed file at path with elements 6 to 6 + n - 1 of round 0, and what it holds. Made
// once and copied, so that a run costs no commits of its own.
std::map<int32_t, QByteArray> MakeFile(StorageFileTest& t, const QString& path, int n, int size)
{
    std::map<int32_t, QByteArray> held;
    for (int i = 0; i < n; ++i)
        held[6 + i] = Body(6 + i, 0, size);
    // The name carries both n and size, so tests asking for different shapes never share a
    // template.
    const QString name = QStringLiteral("template_%1_%2.zym").arg(n).arg(size);
    if (!QFile::exists(t.Path(name))) {
        t.NewDatabase(name);
        StorageBatch batch;
        // The map is walked in rising order of ID, which matters because WriteBody(0, ...) creates
        // an element under the next free ID; the check pins that the first one gets 6.
        for (const auto& [id, body] : held)
            EXPECT_EQ(WriteBody(0, body), id);
        EXPECT_TRUE(batch.Commit());
        ffClose();
    }
    // Closes whatever an earlier run left open before its file is replaced. The removal after it
    // is needed too, since QFile::copy does not overwrite an existing target.
    ffClose();
    RemoveCopy(path);
    QFile::copy(t.Path(name), path);
    return held;
}

// Every element of the open file from 6 on.
std::map<int32_t, QByteArray> ReadAllBodies()
{
    std::map<int32_t, QByteArray> found;
    int32_t n = 0;
    // n is one past the highest ID given out, not the number of elements present: with elements up
    // to 45 it is 46, hence id < n below.
    ffProGetElN(n);
    for (int32_t id = kStorageFirstFreeID; id < n; ++id) {
        const QByteArray b = ReadBody(id);
        // Only a missing element is left out. Anything else ReadBody returns goes into the map, so
        // an unexpected result shows up when the maps are compared.
        if (b != "missing")
            found[id] = b;
    }
    return found;
}

// Gives later reads a freshly opened file instead of the state of the connection that met the
// fault. Both statuses count as open; callers that care which one it was call ffOpen themselves.
bool Reopen(const QString& path)
{
    ffClose();
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    return status == kOpenStatusNormal || status == kOpenStatusNotClosed;
}

struct FaultKind {
    const char* name;
    Plan plan;
};

// Each plan starts at pass 0 and the tests raise it. The first flag is the only difference between
// "one write fails" and "torn write"; the second is what separates "reads fail", which goes on
// failing, from "one read fails". Both read kinds also set the last flag, which the open test uses
// to aim at the file and not at its log.
const std::vector<FaultKind>& FaultKinds()
{
    static const std::vector<FaultKind> kinds = {
        {"disk full", {Op::Write, 0, SQLITE_FULL, false, true, false, false}},
        {"one write fails", {Op::Write, 0, SQLITE_IOERR_WRITE, false, false, false, false}},
        {"torn write", {Op::Write, 0, SQLITE_IOERR_WRITE, true, false, false, false}},
        {"sync fails", {Op::Sync, 0, SQLITE_IOERR_FSYNC, false, false, false, false}},
        {"reads fail", {Op::Read, 0, SQLITE_IOERR_READ, false, true, false, true}},
        {"one read fails", {Op::Read, 0, SQLITE_IOERR_READ, false, false, false, true}},
        {"log truncation fails", {Op::Truncate, 0, SQLITE_IOERR_TRUNCATE, false, false, false, false}},
    };
    return kinds;
}

// Never reset between tests, so each printed figure includes the faults of the tests that ran
// before it in the same process.
int g_injected = 0;  // faults injected by all the tests here, for the figures printed at the end

TEST_F(StorageFaults, ABatchIsAllOrNothingWhateverFails)
{
    int runs = 0;
    for (const FaultKind& kind : FaultKinds()) {
        SCOPED_TRACE(kind.name);
        for (int pass = 0; pass < 400; ++pass) {
            SCOPED_TRACE(pass);
            const QString path = Path(QStringLiteral("batch.zym"));
            // 40 elements take IDs 6 to 45, so the batch below rewrites the first and the last of
            // them and its new element must become 46.
            std::map<int32_t, QByteArray> before = MakeFile(*this, path, 40, 900);
            ASSERT_TRUE(Reopen(path));  // a cold cache: the batch must read pages too
            std::map<int32_t, QByteArray> after = before;
            Plan plan = kind.plan;
            plan.pass = pass;
            bool allReturned = true;
            bool committed = false;
            int injected = 0;
            {
                // Declared before the batch and so destroyed after it: whatever the batch does on
                // leaving scope still runs under the fault.
                faultvfs::Armed armed(plan);
                StorageBatch batch;
                for (int32_t id : {6, 20, 33, 45}) {
                    // The call stands to the left of &&, so it is made even after an earlier one
                    // failed. The other order would skip the remaining writes and leave later
                    // passes with less to hit. Bodies of 5000 bytes and more do not fit one
                    // 4096-byte page, so each rewrite touches several.
                    allReturned = WriteBodyOk(id, Body(id, 1, 5000)) && allReturned;
                    after[id] = Body(id, 1, 5000);
                }
                int32_t id = 0;
                ffCreateElBegin();
                const QByteArray created = Body(46, 1, 3000);
                ffOutArr(created.constData(), static_cast<int32_t>(created.size()));
                allReturned = ffCreateElEnd(id) && allReturned;
                after[46] = created;
                allReturned = ffDeleteEl(7) && allReturned;
                after.erase(7);
                allReturned = ffWriteHeadBytes(1, 2, 3, 4) && allReturned;
                committed = batch.Commit();
                // Read while the plan is still armed; zero here is what ends the sweep for this
                // kind.
                injected = faultvfs::Injected();
            }
            g_injected += injected;
            ++runs;
            // The rule holds one way only. Every write may return true and the commit still fail,
            // since the fault can strike during the commit itself; a failed write followed by a
            // successful commit is the forbidden case.
            if (!allReturned)
                EXPECT_FALSE(committed) << "a write failed, yet the batch says it was kept";
            if (!committed)
                EXPECT_FALSE(StorageLastError().isEmpty());
            // The library works on after the fault.
            const int32_t later = WriteBody(0, Body(99, 2, 10));
            EXPECT_GT(later, 0) << StorageLastError().toStdString();
            ASSERT_TRUE(Reopen(path)) << StorageLastError().toStdString();
            std::map<int32_t, QByteArray> found = ReadAllBodies();
            if (later > 0) {
                // The probe's ID is not fixed in advance, so it is checked under whatever ID it
                // got and then taken out. What remains must equal `before` or `after` exactly.
                EXPECT_EQ(found[later], Body(99, 2, 10));
                found.erase(later);
            }
            int32_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
            ffReadHeadBytes(b1, b2, b3, b4);
            if (committed) {
                // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both maps,
                // well over 30000 bytes each, on a mismatch.
                EXPECT_TRUE(found == after) << "a kept batch is not whole in the file";
                EXPECT_EQ(b4, 4);
            } else {
                EXPECT_TRUE(found == before) << "part of a failed batch is in the file";
                EXPECT_EQ(b4, 0);
            }
            ffClose();
            // HasFailure stays true for the rest of the test, so after a first failure each
            // remaining kind runs a single pass instead of a full sweep.
            if (HasFailure() || injected == 0)
                break;  // past the last call of that kind: every one of them has failed once
        }
    }
    std::printf("batches under faults: %d runs, %d faults injected so far\n", runs, g_injected);
}

// Unlike the batch test, each call here stands alone, outside any batch, so its own return value
// must match what the reopened file shows.
TEST_F(StorageFaults, EveryWriteCallTellsWhetherItWasWritten)
{
    struct Call {
        const char* name;
        std::function<bool()> write;
        // True when the file shows the write (checked after reopening).
        std::function<bool()> shows;
    };
    const QString source = Path(QStringLiteral("source.bin"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 's'));
    }
    // Static, so the lambdas can set it without capturing it. The `shows` checks use the literal
    // 26 instead: MakeFile with 20 elements fills 6 to 25, which makes 26 the next ID for create,
    // store and clone.
    static int32_t newID = 0;
    const std::vector<Call> calls = {
        {"update", [] { return WriteBodyOk(10, Body(10, 1, 6000)); },
         [] { return ReadBody(10) == Body(10, 1, 6000); }},
        {"create",
         [] {
             // The ID is not known before the element exists, so the body is built with 0 in its
             // place and `shows` compares with the same 0.
             const QByteArray b = Body(0, 1, 6000);
             ffCreateElBegin();
             ffOutArr(b.constData(), static_cast<int32_t>(b.size()));
             return ffCreateElEnd(newID) && newID > 0;
         },
         [] { return ReadBody(26) == Body(0, 1, 6000); }},
        {"delete", [] { return ffDeleteEl(12); }, [] { return ReadBody(12) == "missing"; }},
        {"head bytes", [] { return ffWriteHeadBytes(5, 6, 7, 8); },
         [] {
             int32_t a = 0, b = 0, c = 0, d = 0;
             ffReadHeadBytes(a, b, c, d);
             return d == 8;
         }},
        {"store a file", [&source] { return ffOutFile(newID, source) && newID > 0; },
         [] {
             QByteArray content;
             return StorageReadStoredFile(26, content) && content == QByteArray(20000, 's');
         }},
        {"clone", [] { return ffCloneEl(11, newID) && newID > 0; },
         [] { return ReadBody(26) == Body(11, 0, 900); }},
    };
    int runs = 0;
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        for (const FaultKind& kind : FaultKinds()) {
            SCOPED_TRACE(kind.name);
            for (int pass = 0; pass < 200; ++pass) {
                SCOPED_TRACE(pass);
                const QString path = Path(QStringLiteral("calls.zym"));
                MakeFile(*this, path, 20, 900);
                // Opened before the plan is armed, so the open uses up no passes and the fault
                // falls on the call under test.
                ASSERT_TRUE(Reopen(path));
                Plan plan = kind.plan;
                plan.pass = pass;
                bool written = false;
                int injected = 0;
                {
                    faultvfs::Armed armed(plan);
                    written = call.write();
                    injected = faultvfs::Injected();
                }
                g_injected += injected;
                ++runs;
                // The return value and the error text must agree in both directions: a success
                // leaves no error behind, and a failure always explains itself.
                EXPECT_EQ(written, StorageLastError().isEmpty()) << StorageLastError().toStdString();
                ASSERT_TRUE(Reopen(path)) << StorageLastError().toStdString();
                // Every `shows` is false on the untouched copy: element 10 still has its round 0
                // body, 26 does not exist, 12 does. A match with `written` therefore proves the
                // write either happened or left no trace.
                EXPECT_EQ(call.shows(), written) << (written ? "reported written, but not in the file"
                                                             : "reported failed, but in the file");
                ffClose();
                if (HasFailure() || injected == 0)
                    break;
            }
        }
    }
    std::printf("single writes under faults: %d runs, %d faults injected so far\n", runs, g_injected);
}

TEST_F(StorageFaults, TheLastErrorBelongsToTheLastWriteCall)
{
    NewDatabase();
    // A new database holds only elements 1 to 5, so updating 77 fails without any disk fault.
    EXPECT_FALSE(WriteBodyOk(77, Longs({1})));
    EXPECT_FALSE(StorageLastError().isEmpty());
    EXPECT_TRUE(WriteBodyOk(3, Longs({1})));
    EXPECT_TRUE(StorageLastError().isEmpty());
    // The delete succeeds and && goes on to the update, which fails: the element is gone and the
    // source file does not exist. The error must be that of the later call, although a successful
    // one came just before.
    EXPECT_FALSE(ffDeleteEl(3) && ffUpdateFile(3, Path(QStringLiteral("none"))));
    EXPECT_FALSE(StorageLastError().isEmpty());
    int32_t id = 0;
    // Nothing is written between begin and end, so an empty element is valid, and its creation
    // clears the earlier error.
    ffCreateElBegin();
    EXPECT_TRUE(ffCreateElEnd(id));
    EXPECT_TRUE(StorageLastError().isEmpty());
}

TEST_F(StorageFaults, AFailedReadAtOpenNeverLooksLikeAnEmptyFile)
{
    struct Case {
        const char* name;
        bool closed;  // closed properly, else left with its log as after a crash
        bool walOnly;
    };
    const std::vector<Case> cases = {
        {"closed file", true, false},
        {"file left open, reads of the file", false, false},
        {"file left open, reads of the log", false, true},
    };
    int runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int pass = 0; pass < 400; ++pass) {
            SCOPED_TRACE(pass);
            const QString path = Path(QStringLiteral("open.zym"));
            MakeFile(*this, path, 30, 900);
            // Builds what a crash leaves behind. The file and its log are copied while the
            // database is open and element 36 has just been written, then moved into place after
            // the close. Copying after ffClose would give a properly closed file.
            if (!c.closed) {
                ASSERT_TRUE(Reopen(path));
                WriteBody(0, Body(36, 0, 900));
                const QString copy = Path(QStringLiteral("crashed.zym"));
                RemoveCopy(copy);
                QFile::copy(path, copy);
                QFile::copy(path + QStringLiteral("-wal"), copy + QStringLiteral("-wal"));
                ffClose();
                RemoveCopy(path);
                QFile::rename(copy, path);
                QFile::rename(copy + QStringLiteral("-wal"), path + QStringLiteral("-wal"));
            }
            // The count is one past the highest ID: 30 elements end at 35, giving 36, and the
            // extra element 36 makes it 37.
            const int32_t expected = c.closed ? 36 : 37;
            // The last two flags aim the fault at the log or at the file, so that recovery is
            // tried with each of them unreadable.
            Plan plan{Op::Read, pass, SQLITE_IOERR_READ, false, true, c.walOnly, !c.walOnly};
            int32_t layout = 0, count = 0, status = 0;
            int injected = 0;
            {
                faultvfs::Armed armed(plan);
                ffOpen(path, layout, count, status);
                injected = faultvfs::Injected();
            }
            g_injected += injected;
            ++runs;
            // An open may still succeed under a fault, but then the count and the status must be
            // the true ones. A lower count would mean that elements were lost silently.
            if (status == kOpenStatusNormal || status == kOpenStatusNotClosed) {
                EXPECT_EQ(count, expected);
                EXPECT_EQ(status, c.closed ? kOpenStatusNormal : kOpenStatusNotClosed);
            } else {
                EXPECT_EQ(status, kOpenStatusCantOpen);
                EXPECT_FALSE(StorageIsOpen());
                EXPECT_FALSE(StorageLastError().isEmpty());
            }
            ffClose();
            if (HasFailure() || injected == 0)
                break;
        }
    }
    std::printf("opens under read faults: %d runs, %d faults injected so far\n", runs, g_injected);
}

TEST_F(StorageFaults, AnElementThatCannotBeReadReadsAsDamagedNotAsMissing)
{
    const QString path = Path(QStringLiteral("read.zym"));
    const std::map<int32_t, QByteArray> held = MakeFile(*this, path, 60, 900);
    ASSERT_TRUE(Reopen(path));
    int failed = 0;
    for (const auto& [id, body] : held) {
        int32_t found = 0;
        int32_t state = 0, info = 0, size = 0, spare = 0, freeSlot = 0, freeKind = 0, present = 0;
        {
            faultvfs::Armed armed({Op::Read, 0, SQLITE_IOERR_READ, false, true, false, true});
            ffReadElBegin(id, found);
            // Kept in a variable because more reads follow before it is checked.
            const bool damaged = StorageReadDamaged();
            ffReadElEnd();
            ffReadRecBegin(id, state, 0, 0);
            ffReadElEnd();
            ffProGetLayoutEl(id, size, spare, freeSlot, freeKind, present);
            ffProGetRecInfo(id, info, 0, 0);
            // The pages needed were already cached, so no read reached the disk. The element must
            // then read normally, and it does not count as a failed one.
            if (faultvfs::Injected() == 0) {
                EXPECT_EQ(found, 1);
                EXPECT_FALSE(damaged);
                continue;
            }
            g_injected += faultvfs::Injected();
            ++failed;
            EXPECT_EQ(found, 1) << "element " << id << " looks deleted";
            EXPECT_TRUE(damaged);
            EXPECT_NE(state, 0);
            EXPECT_FALSE(StorageLastError().isEmpty());
        }
        // Once the disk reads again, so does the element.
        EXPECT_EQ(ReadBody(id), body);
    }
    // Guards against a run in which the cache served everything and no failure was ever tested.
    EXPECT_GT(failed, 0);
}

// Damaged pages in a file: a file not closed properly is checked whole and refused; in a
// file closed properly, damage met by a read is reported, never shown as missing elements.
TEST_F(StorageFaults, DamagedPagesAreReportedAsDamage)
{
    const QString clean = Path(QStringLiteral("clean.zym"));
    const std::map<int32_t, QByteArray> held = MakeFile(*this, clean, 63, 300);
    const qint64 pages = QFileInfo(clean).size() / 4096;
    ASSERT_GT(pages, 5);
    int damagedFiles = 0;
    for (const bool leftOpen : {false, true}) {
        // Starts at 2 because page 1 holds the SQLite header; without it the file would not be
        // recognised as a database at all.
        for (qint64 page = 2; page <= pages; ++page) {
            for (const char fill : {'\0', '\xff'}) {
                SCOPED_TRACE(testing::Message() << "page " << page << (leftOpen ? ", left open" : "")
                                                << ", filled with " << int(uint8_t(fill)));
                const QString path = Path(QStringLiteral("damaged.zym"));
                RemoveCopy(path);
                ASSERT_TRUE(QFile::copy(clean, path));
                // The mark is set before the page is overwritten, since SQLite may need that very
                // page to carry out the update.
                if (leftOpen)
                    ASSERT_TRUE(RawExec(path, "UPDATE zym_meta SET value = 1 WHERE key = 'open_mark'"));
                {
                    // The block closes the file, and so flushes Qt's buffer, before the library
                    // opens it. Page 2 covers bytes 4096 to 8191.
                    QFile f(path);
                    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
                    f.seek((page - 1) * 4096);
                    f.write(QByteArray(4096, fill));
                }
                ++damagedFiles;
                int32_t layout = 0, count = 0, status = 0;
                ffOpen(path, layout, count, status);
                if (leftOpen) {
                    EXPECT_EQ(status, kOpenStatusCantOpen);
                    EXPECT_TRUE(StorageLastError().contains(QLatin1String("damaged")))
                        << StorageLastError().toStdString();
                    continue;
                }
                // A properly closed file can still be refused when the damaged page is one the
                // open itself needs. It then has to be called damaged, like the file left open.
                if (status != kOpenStatusNormal) {
                    EXPECT_EQ(status, kOpenStatusCantOpen);
                    EXPECT_TRUE(StorageLastError().contains(QLatin1String("damaged")))
                        << StorageLastError().toStdString();
                    continue;
                }
                // 63 elements from 6 on end at 68, so the count is 69 even when some of them
                // cannot be read.
                EXPECT_EQ(count, 69);
                int unreadable = 0;
                for (const auto& [id, body] : held) {
                    int32_t found = 0;
                    ffReadElBegin(id, found);
                    EXPECT_EQ(found, 1) << "element " << id << " looks deleted";
                    if (StorageReadDamaged())
                        ++unreadable;
                    else
                        EXPECT_EQ(ReadBody(id), body);
                    ffReadElEnd();
                }
                // The flag for the whole file must follow from the reads just made: set if at
                // least one element was unreadable, and clear if the overwritten page held nothing
                // these reads needed.
                EXPECT_EQ(StorageFileDamaged(), unreadable > 0);
                ffClose();
            }
        }
    }
    std::printf("damaged files: %d\n", damagedFiles);
}

}  // namespace

/*
 * Drives the element storage library through its public calls against real files and checks what
 * comes back. The library keeps one open file and one current read as shared state, so the calls
 * carry no handle and each test depends on its order of create, write, close and open. Most tests
 * start from a new database with elements 1 to 5 and change it through WriteBody, where ID 0 makes
 * a new element and another ID rewrites that one. ReadBody then gives the stored bytes, or the
 * text "missing" for an absent element. Closing and opening the same path again shows what really
 * reached the file, while raw SQLite connections play the part of other programs.
 */
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_internal.h"
#include "platform/storage/storage_remote.h"
#include "platform/storage/storage_tools.h"
#include "storage_test_files.h"

#include <QFile>

#include <functional>
#include <vector>

namespace {

using StorageLibrary = StorageFileTest;

// A new file already holds elements 1 to 5, so the first one created gets ID 6. The element count
// is one past the highest ID given out, not the number of rows: after that one creation it is 6 +
// 1 = 7.
TEST_F(StorageLibrary, NewFileGivesFixedIDsAndKeepsBodiesByteExact)
{
    const QString path = NewDatabase();
    int32_t n = 0;
    ffProGetElN(n);
    EXPECT_EQ(n, kStorageFirstFreeID);

    int32_t id = 0;
    // The accented letter takes two bytes in UTF-8, so these five characters are 6 bytes. The
    // count passed on leaves out the terminating null.
    const char text[] = "h\xc3\xa9llo";
    // A leading zero byte and two bytes above 0x7f would show any step that handled the block as a
    // C string or as text.
    const uint8_t block[3] = {0, 0xff, 0x80};
    ffCreateElBegin();
    ffOut4(0x30000003);
    ffOut4(-2);
    ffOut2(-1);
    ffOut2(32767);
    ffOutArr(block, 3);
    xffOutS(text, 6);
    ffCreateElEnd(id);
    EXPECT_EQ(id, 6);
    ffClose();

    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    EXPECT_EQ(status, kOpenStatusNormal);
    EXPECT_EQ(layout, kStorageLayoutCurrent);
    EXPECT_EQ(count, 7);

    int32_t found = 0, tag = 0, l = 0;
    int16_t a = 0, b = 0;
    // Filled with ones so that the zero expected in the first place can only come from the read.
    uint8_t back[3] = {1, 1, 1};
    char s[6] = {};
    // The reads below must follow the writes in the same order, with the same widths and counts.
    // The remaining count of 0 afterwards shows that nothing was skipped or added.
    ffReadElBegin(6, found);
    ASSERT_EQ(found, 1);
    ffIn4(tag);
    ffIn4(l);
    ffIn2(a);
    ffIn2(b);
    ffInArr(back, 3);
    xffInS(s, 6);
    // Both checks come before ffReadElEnd, because ending the read clears the damage mark.
    EXPECT_FALSE(StorageReadDamaged());
    EXPECT_EQ(StorageReadRemaining(), 0);
    ffReadElEnd();
    EXPECT_EQ(tag, 0x30000003);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, 32767);
    // Compared with an explicit length, since a comparison as C strings would end at the zero in
    // block[0] and prove nothing.
    EXPECT_EQ(QByteArray(reinterpret_cast<char*>(back), 3),
              QByteArray(reinterpret_cast<const char*>(block), 3));
    EXPECT_EQ(QByteArray(s, 6), QByteArray(text, 6));
}

// Each case prepares a file and returns its path, then the same open call must tell its state.
// Only the two statuses for a usable file, closed properly or left open, may leave the library
// with a file open.
TEST_F(StorageLibrary, OpenStatusTellsWhatTheFileIs)
{
    struct Case {
        const char* name;
        std::function<QString(StorageFileTest&)> make;
        int32_t status;
    };
    const std::vector<Case> cases = {
        {"missing file", [](StorageFileTest&) { return QStringLiteral("/nonexistent/x.zym"); },
         kOpenStatusCantOpen},
        {"folder",
         [](StorageFileTest& t) {
             QDir().mkpath(t.Path("sub"));
             return t.Path("sub");
         },
         kOpenStatusCantOpen},
        {"text file",
         [](StorageFileTest& t) {
             QFile f(t.Path("t.txt"));
             f.open(QIODevice::WriteOnly);
             // Longer than the 100-byte header of an SQLite file, so it is refused for its content
             // and not for being short. The QFile closes when the lambda returns, which puts the
             // bytes on disk before the open.
             f.write(QByteArray(2048, 'x'));
             return t.Path("t.txt");
         },
         kOpenStatusUnknownFormat},
        {"empty file",
         [](StorageFileTest& t) {
             QFile f(t.Path("e.zym"));
             // Opening for writing is enough to create a file of zero bytes. SQLite itself takes
             // such a file for a valid empty database, so the refusal has to come from the
             // library.
             f.open(QIODevice::WriteOnly);
             return t.Path("e.zym");
         },
         kOpenStatusUnknownFormat},
        {"foreign SQLite file",
         [](StorageFileTest& t) {
             // A sound SQLite database whose application_id was never set and so is 0.
             RawExec(t.Path("f.db"), "CREATE TABLE people (name TEXT)");
             return t.Path("f.db");
         },
         kOpenStatusUnknownFormat},
        {"ours but unknown layout",
         [](StorageFileTest& t) {
             // Carries the same application_id as the next case, but user_version 9 where that one
             // has 2.
             RawExec(t.Path("u.db"), "PRAGMA application_id = 1515801905; PRAGMA user_version = 9;"
                                     "CREATE TABLE zym_meta (key TEXT PRIMARY KEY, value INTEGER)");
             return t.Path("u.db");
         },
         kOpenStatusUnknownFormat},
        {"ours, tables missing",
         [](StorageFileTest& t) {
             RawExec(t.Path("m.db"), "PRAGMA application_id = 1515801905; PRAGMA user_version = 2;"
                                     "CREATE TABLE other (x)");
             return t.Path("m.db");
         },
         kOpenStatusUnknownFormat},
        {"closed properly",
         [](StorageFileTest& t) {
             const QString p = t.NewDatabase();
             ffClose();
             return p;
         },
         kOpenStatusNormal},
        {"left open",
         [](StorageFileTest& t) {
             const QString p = t.NewDatabase();
             ffClose();
             // The file must be closed first, as the library keeps others out while it is open.
             // Setting the mark to 1 by hand leaves the file as if ffClose had never run.
             RawExec(p, "UPDATE zym_meta SET value = 1 WHERE key = 'open_mark'");
             return p;
         },
         kOpenStatusNotClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left its file open in the library. The second reset, after
        // make, drops whatever the preparation itself left behind, so ffOpen starts from nothing.
        ResetStorageLibrary();
        const QString path = c.make(*this);
        ResetStorageLibrary();
        int32_t layout = -1, count = -1, status = -1;
        ffOpen(path, layout, count, status);
        EXPECT_EQ(status, c.status);
        // A file that was not closed properly is still opened; the status only reports it.
        EXPECT_EQ(StorageIsOpen(), status == kOpenStatusNormal || status == kOpenStatusNotClosed);
        if (status == kOpenStatusCantOpen || status == kOpenStatusUnknownFormat) {
            EXPECT_FALSE(StorageLastError().isEmpty());
            // Starts at 1 so that the 0 must be written by the call: after a refused open even
            // element 1, present in every new file, is not found.
            int32_t found = 1;
            ffReadElBegin(1, found);
            EXPECT_EQ(found, 0);
        }
    }
}

TEST_F(StorageLibrary, AFileOpenedTwiceOrByAnotherProgramIsRefused)
{
    const QString path = NewDatabase();
    // While the library holds it, another connection cannot read it.
    sqlite3* other = nullptr;
    // This succeeds in spite of the library's lock because SQLite does not touch the file until
    // the first statement. The refusal shows only in the query that follows.
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_NE(sqlite3_exec(other, "SELECT count(*) FROM zym_elements", nullptr, nullptr, nullptr), SQLITE_OK);
    ffClose();
    // And while another program writes it, the library does not open it.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    EXPECT_EQ(status, kOpenStatusCantOpen);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    // The same path opens normally once the other program lets go, so the refused attempt left no
    // lock and no open mark behind.
    ffOpen(path, layout, count, status);
    EXPECT_EQ(status, kOpenStatusNormal);
}

// The next ID comes from a counter kept in the file, not from the highest row present. Here 7 and
// then 8 are deleted while each is the highest, yet after reopening the count is still 9 and the
// next element gets 9.
TEST_F(StorageLibrary, DeletedIDsAreNeverGivenOutAgain)
{
    const QString path = NewDatabase();
    const int32_t a = WriteBody(0, Longs({0x30000003, 1}));
    const int32_t b = WriteBody(0, Longs({0x30000003, 2}));
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 7);
    ffDeleteEl(b);  // the highest ID
    EXPECT_EQ(WriteBody(0, Longs({1})), 8);
    ffDeleteEl(8);
    ffClose();
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(WriteBody(0, Longs({1})), 9);
    EXPECT_EQ(ReadBody(7), QByteArray("missing"));
}

TEST_F(StorageLibrary, WritesToMissingElementsChangeNothing)
{
    NewDatabase();
    // Only ID 0 creates an element. Writing to 42 must fail with an error that names the ID, and
    // the count stays at 6.
    WriteBody(42, Longs({0x30000003}));
    EXPECT_TRUE(StorageLastError().contains(QStringLiteral("42")));
    EXPECT_EQ(ReadBody(42), QByteArray("missing"));
    int32_t n = 0;
    ffProGetElN(n);
    EXPECT_EQ(n, 6);
    int32_t clone = -1;
    ffCloneEl(42, clone);
    EXPECT_EQ(clone, 0);
    ffDeleteEl(42);  // harmless
    EXPECT_EQ(ReadBody(1), Longs({0x40000002, 1}));
}

TEST_F(StorageLibrary, CallsWithoutAnOpenFileGiveNothing)
{
    // Every output starts at 7, so each 0 checked below was written by its call and is not a
    // leftover.
    int32_t found = 7, id = 7, b1 = 7, b2 = 7, b3 = 7, b4 = 7, n = 7, tag = 7, size = 7;
    ffReadElBegin(1, found);
    ffCreateElBegin();
    ffOut4(1);
    ffCreateElEnd(id);
    ffReadHeadBytes(b1, b2, b3, b4);
    ffProGetElN(n);
    ffProGetElType(1, tag);
    ffProGetFileSize(size);
    ffClose();
    ffClose();
    EXPECT_EQ(found, 0);
    EXPECT_EQ(id, 0);
    // The OR of the four values is 0 only when each of them is 0.
    EXPECT_EQ(b1 | b2 | b3 | b4, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(size, 0);
    // A read with no body behind it acts like a read past the end: the value is set to 0 and the
    // damage mark is raised.
    int32_t v = 9;
    ffIn4(v);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(StorageReadDamaged());
}

TEST_F(StorageLibrary, HeadBytesRoundTripAndSurviveReopen)
{
    const QString path = NewDatabase();
    int32_t b1 = 1, b2 = 1, b3 = 1, b4 = 1;
    ffReadHeadBytes(b1, b2, b3, b4);
    EXPECT_EQ(b1 | b2 | b3 | b4, 0);  // a new file has none yet
    ffWriteHeadBytes(200, 101, 100, 123);
    // The second write replaces all four values of the first. 300 and -5 do not fit in a byte, so
    // they come back unchanged only if whole integers are stored.
    ffWriteHeadBytes(200, 101, 300, -5);
    ffClose();
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    ffReadHeadBytes(b1, b2, b3, b4);
    EXPECT_EQ(b1, 200);
    EXPECT_EQ(b2, 101);
    EXPECT_EQ(b3, 300);
    EXPECT_EQ(b4, -5);
}

// Reads that ask for more than the body holds give zeros and mark the body damaged.
TEST_F(StorageLibrary, ReadsPastTheEndGiveZerosAndMarkDamage)
{
    struct Case {
        const char* name;
        QByteArray body;
        std::function<int64_t()> read;  // returns what was read, as one number
        int64_t expected;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"Long from 4 bytes", Longs({-7}),
         [] {
             int32_t v = 1;
             ffIn4(v);
             return int64_t(v);
         },
         -7, false},
        {"Long from 3 bytes", QByteArray("\x01\x02\x03", 3),
         [] {
             int32_t v = 1;
             ffIn4(v);
             return int64_t(v);
         },
         0, true},
        {"Integer from 1 byte", QByteArray("\x05", 1),
         [] {
             // The one byte there is, 5, must not be widened into a result: a value that is cut
             // short reads as 0.
             int16_t v = 1;
             ffIn2(v);
             return int64_t(v);
         },
         0, true},
        {"Integer from empty body", QByteArray(),
         [] {
             int16_t v = 1;
             ffIn2(v);
             return int64_t(v);
         },
         0, true},
        {"second Long after the end", Longs({5}),
         [] {
             int32_t a = 0, b = 1;
             ffIn4(a);
             ffIn4(b);
             // Packs both results into one number. The 4-byte body gives a = 5 and nothing for b,
             // so 5 * 1000 + 0 = 5000; had b kept its starting value, this would be 5001.
             return int64_t(a) * 1000 + b;
         },
         5000, true},
        {"block longer than body", QByteArray("abc"),
         [] {
             char buf[8] = {'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z'};
             ffInArr(buf, 8);
             // The sum is 0 only if both ends of the buffer were cleared. The three bytes that do
             // exist are therefore not copied: a block that does not fit gives zeros throughout,
             // not "abc" and then zeros.
             return int64_t(buf[0] + buf[7]);
         },
         0, true},
        {"negative block count", QByteArray("abc"),
         [] {
             // A negative count leaves the buffer alone, so the 'z' survives, but the body still
             // counts as damaged.
             char buf[1] = {'z'};
             ffInArr(buf, -1);
             return int64_t(buf[0]);
         },
         'z', true},
        {"huge string count", QByteArray("abc"),
         [] {
             char buf[4] = {'z', 'z', 'z', 'z'};
             xffInS(buf, 4);
             return int64_t(buf[0]);
         },
         0, true},
        {"zero block count", QByteArray(),
         [] {
             // Asking for nothing is no damage, even from an empty body and with a null pointer.
             ffInArr(nullptr, 0);
             return int64_t(0);
         },
         0, false},
    };
    NewDatabase();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same reads from the file and from memory.
        const int32_t id = WriteBody(0, c.body);
        int32_t found = 0;
        ffReadElBegin(id, found);
        ASSERT_EQ(found, 1);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(StorageReadDamaged(), c.damaged);
        ffReadElEnd();
        // Ending a read resets the mark, which would otherwise carry over into the read from
        // memory below.
        EXPECT_FALSE(StorageReadDamaged());
        StorageReadFromBuffer(c.body);
        EXPECT_EQ(c.read(), c.expected);
        EXPECT_EQ(StorageReadDamaged(), c.damaged);
        ffReadElEnd();
    }
}

// Bodies read one after another share a handle kept from read to read: each read must still
// give the file as it is at that moment, whatever ran between two reads, and the handle must
// never keep the file from closing, being rewritten or being changed by another program.
TEST_F(StorageLibrary, BodiesReadOneAfterAnotherGiveTheFileAsItIsNow)
{
    const QString path = NewDatabase();
    const auto original = [](int32_t i) { return Longs({0x40000002, i}); };
    const QByteArray missing("missing");
    const QByteArray large(200000, 'q');  // on overflow pages
    // Reads on both sides of a write inside a batch, which then commits or is dropped.
    const auto readsInBatch = [&](int32_t id, const QByteArray& body, bool commit) {
        // Unless Commit is called, the batch is undone when it leaves scope at the end of this
        // lambda. The reads before the write matter, as anything they keep open must not make the
        // later ones stale.
        StorageBatch batch;
        EXPECT_EQ(ReadBody(id), original(id));
        EXPECT_EQ(ReadBody(1), original(1));
        WriteBody(id, body);
        EXPECT_EQ(ReadBody(id), body);
        EXPECT_EQ(ReadBody(1), original(1));
        if (commit)
            EXPECT_TRUE(batch.Commit());
    };
    // The steps run in order on one file and build on each other. Element 3, for example, is
    // rewritten in the second step and must still read as 33, 33, 33 until the last step replaces
    // it.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<int32_t, QByteArray>> reads;
    };
    const std::vector<Step> steps = {
        {"nothing between",
         [] {},
         {{1, original(1)}, {2, original(2)}, {9, missing}, {3, original(3)}, {3, original(3)}}},
        {"a body rewritten",
         [] {
             WriteBody(3, Longs({33, 33, 33}));
         },
         {{2, original(2)}, {3, Longs({33, 33, 33})}, {4, original(4)}}},
        {"a row deleted", [] { ffDeleteEl(4); }, {{3, Longs({33, 33, 33})}, {4, missing}, {5, original(5)}}},
        {"a batch rolled back after reads inside it",
         [&] { readsInBatch(2, Longs({22}), false); },
         {{2, original(2)}, {1, original(1)}}},
        {"a batch committed after reads inside it",
         [&] { readsInBatch(5, Longs({55}), true); },
         {{1, original(1)}, {5, Longs({55})}}},
        {"an empty body and a large one",
         [&] {
             WriteBody(1, QByteArray());
             WriteBody(2, large);
         },
         {{1, QByteArray()}, {2, large}, {1, QByteArray()}, {5, Longs({55})}}},
        {"the file rewritten while open",
         [&] {
             int32_t result = 1;
             ffProDefragment2(Path(QStringLiteral("rewrite.zym")), nullptr, result);
             EXPECT_EQ(result, 0);
         },
         {{2, large}, {3, Longs({33, 33, 33})}}},
        // Another program may only change the file once it is closed, and closing leaves
        // neither a lock nor a log behind.
        {"a value that is no body, written by another program",
         [&] {
             ffClose();
             EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
             // Stores an integer where a blob is expected. It must read back as its decimal text,
             // the five bytes "12345". A failed assertion here leaves only this lambda, not the
             // whole test.
             ASSERT_TRUE(RawExec(path, "UPDATE zym_elements SET body = 12345 WHERE id = 3"));
             int32_t layout = 0, count = 0, status = 0;
             ffOpen(path, layout, count, status);
             EXPECT_EQ(status, kOpenStatusNormal);
         },
         {{5, Longs({55})}, {3, QByteArray("12345")}, {5, Longs({55})}, {2, large}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The second pass repeats the reads with no change between, so the first read of the list
        // now follows the last one instead of the change.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& [id, body] : step.reads) {
                EXPECT_EQ(ReadBody(id), body) << "element " << id;
                QByteArray whole;
                // The call that fetches a body whole must agree with the piecewise read, and
                // returns false just where ReadBody says "missing".
                EXPECT_EQ(StorageElementBody(id, whole), body != missing);
                if (body != missing)
                    EXPECT_EQ(whole, body) << "element " << id;
            }
    }
    ffClose();
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
    // This write succeeds only if closing released every lock, including any held by a handle kept
    // for reading.
    EXPECT_TRUE(RawExec(path, "UPDATE zym_elements SET body = x'00' WHERE id = 1"));
}

TEST_F(StorageLibrary, BatchKeepsItsWritesOnlyWhenCommitted)
{
    const QString path = NewDatabase();
    {
        StorageBatch batch;
        WriteBody(1, Longs({1, 1}));
        EXPECT_EQ(WriteBody(0, Longs({6})), 6);
        EXPECT_EQ(ReadBody(1), Longs({1, 1}));  // visible inside the batch
        EXPECT_TRUE(batch.Commit());
        // A batch commits once; a second call reports false and changes nothing.
        EXPECT_FALSE(batch.Commit());
    }
    {
        // Covers the three kinds of change in one batch: a rewrite, a new element and a deletion.
        // Afterwards 1 holds its committed body, 6 is back and 7 does not exist.
        StorageBatch batch;
        WriteBody(1, Longs({2, 2}));
        WriteBody(0, Longs({7}));
        ffDeleteEl(6);
    }  // not committed: all three undone
    EXPECT_EQ(ReadBody(1), Longs({1, 1}));
    EXPECT_EQ(ReadBody(6), Longs({6}));
    EXPECT_EQ(ReadBody(7), QByteArray("missing"));
    {
        // An inner batch stands or falls by itself within the outer one. The first is dropped, so
        // element 3 keeps its original body, while the second is committed and is kept along with
        // the outer write to element 2.
        StorageBatch outer;
        WriteBody(2, Longs({3}));
        {
            StorageBatch inner;
            WriteBody(3, Longs({3}));
        }
        {
            StorageBatch inner;
            WriteBody(4, Longs({4}));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    ffClose();
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    EXPECT_EQ(status, kOpenStatusNormal);
    EXPECT_EQ(ReadBody(2), Longs({3}));
    EXPECT_EQ(ReadBody(3), Longs({0x40000002, 3}));
    EXPECT_EQ(ReadBody(4), Longs({4}));
}

TEST_F(StorageLibrary, BatchOpenAtCloseIsDroppedAndOutlivesTheFileHarmlessly)
{
    const QString path = NewDatabase();
    {
        StorageBatch batch;
        WriteBody(1, Longs({9}));
        // Closing drops the write to element 1 but still counts as a proper close, hence the
        // normal status on the next open.
        ffClose();
        int32_t layout = 0, count = 0, status = 0;
        ffOpen(path, layout, count, status);
        EXPECT_EQ(status, kOpenStatusNormal);
        // The batch belongs to the earlier opening of the file, so it has nothing to commit in
        // this one.
        EXPECT_FALSE(batch.Commit());
        // Made while the ended batch still exists. At the closing brace this one is destroyed
        // first and the ended one after it, which must not undo the write to element 2.
        StorageBatch other;
        WriteBody(2, Longs({9}));
        EXPECT_TRUE(other.Commit());
    }
    EXPECT_EQ(ReadBody(1), Longs({0x40000002, 1}));
    EXPECT_EQ(ReadBody(2), Longs({9}));
}

TEST_F(StorageLibrary, StoredFilesComeBackByteIdentical)
{
    NewDatabase();
    QByteArray all;
    // Every byte value once, so any translation of line ends, nulls or high bytes on the way would
    // show.
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    const QString src = Path("src.bin");
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(all);
    }
    int32_t id = 0;
    ffOutFile(id, src);
    ASSERT_GT(id, 5);
    int32_t tag = 0;
    ffProGetElType(id, tag);
    EXPECT_EQ(tag, kStorageFileTag);

    // Gives the content of the file that ffInFile writes, or "none" when it wrote no file. The
    // name depends on the ID alone, so a second extraction of the same element must replace the
    // earlier output: after the update it has to be empty, not the old 256 bytes.
    auto extract = [&](int32_t which) {
        const QString out = Path(QStringLiteral("out%1.bin").arg(which));
        ffInFile(which, out);
        QFile f(out);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("none");
    };
    EXPECT_EQ(extract(id), all);

    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));  // an empty file
    }
    int32_t clone = 0;
    // Cloned before the update, so the clone must keep the 256 bytes while the original becomes
    // empty. This shows that the two share no content.
    ffCloneEl(id, clone);
    EXPECT_GT(clone, id);
    ffUpdateFile(id, src);
    EXPECT_EQ(extract(id), QByteArray());
    EXPECT_EQ(extract(clone), all);

    int32_t bad = -1;
    ffOutFile(bad, Path("no-such-file"));
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(extract(1), QByteArray("none"));  // a folder element is no stored file
}

TEST_F(StorageLibrary, CatalogueDescribesEverySlot)
{
    NewDatabase();
    // Four Longs of 4 bytes and two zero bytes make the size of 18 expected below. The fourth
    // Long, 77, is what ffProGetRecInfo has to find.
    const int32_t rec = WriteBody(0, Longs({0x30000003, 6, 2, 77}) + QByteArray(2, '\0'));
    const int32_t gone = WriteBody(0, Longs({0x30000003, 7, 2, 4}));
    const int32_t shortRec = WriteBody(0, Longs({0x30000003, 8}));
    ffDeleteEl(gone);
    int32_t n = 0;
    ffProGetElN(n);
    EXPECT_EQ(n, shortRec + 1);

    struct Slot {
        int32_t id;
        int32_t size, present, tag, recInfo;
    };
    // The deleted ID and the ID one past the end must look alike: size 0, not present and no tag.
    const std::vector<Slot> table = {
        {1, 8, 1, 0x40000002, 0},  // a folder is no record
        {rec, 18, 1, 0x30000003, 77},
        {gone, 0, 0, 0, 0},
        {shortRec, 8, 1, 0x30000003, 0},  // too short to name its folder
        {n, 0, 0, 0, 0},
    };
    for (const Slot& s : table) {
        SCOPED_TRACE(s.id);
        int32_t size = -1, spare = -1, freeSlot = -1, freeKind = -1, present = -1, tag = -1, info = -1;
        ffProGetLayoutEl(s.id, size, spare, freeSlot, freeKind, present);
        ffProGetElType(s.id, tag);
        ffProGetRecInfo(s.id, info, 0, 0);
        EXPECT_EQ(size, s.size);
        EXPECT_EQ(present, s.present);
        EXPECT_EQ(freeSlot, 0);
        EXPECT_EQ(tag, s.tag);
        EXPECT_EQ(info, s.recInfo);
        int32_t state = -1;
        // Beginning a record read gives state 2 for an element that is there and 0 for one that is
        // not. The read is ended in both cases, before the next slot begins its own.
        ffReadRecBegin(s.id, state, 3, 4);
        EXPECT_EQ(state, s.present != 0 ? 2 : 0);
        ffReadElEnd();
    }
}

TEST_F(StorageLibrary, FileSizeIsThatOfTheFile)
{
    const QString path = NewDatabase();
    int32_t before = 0;
    ffProGetFileSize(before);
    EXPECT_GT(before, 0);
    for (int i = 0; i < 50; ++i)
        WriteBody(0, QByteArray(4000, 'x'));
    int32_t after = 0;
    ffProGetFileSize(after);
    // The 50 bodies come to 200,000 bytes. The check asks for growth of more than 150,000, which
    // leaves room for space the new file already had.
    EXPECT_GT(after, before + 150000);
    ffSetMaxFreeSpaceAfterEl(400);
    EXPECT_EQ(StorageMaxFreeSpaceAfterEl(), 400);
}

}  // namespace

namespace {

// A write is on disk when its call returns only with the journal and sync settings that
// every connection of the library must keep.
TEST_F(StorageLibrary, EveryOpenFileIsKeptWithFullSyncInWal)
{
    const QString path = NewDatabase();
    ffClose();
    // Creating a file and opening an existing one are checked separately, since both must end with
    // the same settings.
    for (bool created : {true, false}) {
        SCOPED_TRACE(created);
        if (created) {
            ffCreate(Path("b.zym"));
        } else {
            int32_t layout = 0, count = 0, status = 0;
            ffOpen(path, layout, count, status);
        }
        // Asked on the library's own connection, because SQLite keeps the synchronous setting per
        // connection and a second one would only report its own.
        storage::Statement mode(storage::OpenDatabase(), "PRAGMA journal_mode");
        storage::Statement sync(storage::OpenDatabase(), "PRAGMA synchronous");
        ASSERT_EQ(mode.Step(), SQLITE_ROW);
        ASSERT_EQ(sync.Step(), SQLITE_ROW);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(mode.Get(), 0))), "wal");
        EXPECT_EQ(sync.Int(0), 2);  // FULL
        ffClose();
    }
}

}  // namespace

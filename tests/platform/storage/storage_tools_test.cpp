/*
 * Checks copying, rewriting and converting database files by running a tool on an open file and
 * then opening what it wrote. Fill adds bodies to the open database and returns those it did not
 * delete, and ExpectContent compares that list with the resulting file. The element calls name no
 * file: they work on the one the library has open, so a test closes its source before it opens the
 * result. ExpectContent leaves the file it opened open, and the lines after it in a test rely on
 * that.
 */
#include "platform/storage/storage_tools.h"

#include "platform/storage/storage_library.h"
#include "storage_test_files.h"

#include <QFileInfo>

#include <vector>

namespace {

using StorageTools = StorageFileTest;

// Opens path and checks it holds exactly the bodies given (by ID) and gives next as the next ID.
void ExpectContent(const QString& path, const std::vector<std::pair<int32_t, QByteArray>>& bodies,
                   int32_t next)
{
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(path, layout, count, status);
    ASSERT_EQ(status, kOpenStatusNormal) << StorageLastError().toStdString();
    // The count given by ffOpen is the next ID to be given out, not the number of elements
    // present. Deleted elements therefore do not lower it.
    EXPECT_EQ(count, next);
    for (const auto& [id, body] : bodies)
        EXPECT_EQ(ReadBody(id), body) << id;
    int32_t b1 = 0, b2 = 0, b3 = 0, b4 = 0;
    ffReadHeadBytes(b1, b2, b3, b4);
    EXPECT_EQ(b1, 200);
    EXPECT_EQ(b4, 123);
}

// A database with head bytes and a mix of bodies, some deleted.
std::vector<std::pair<int32_t, QByteArray>> Fill(int n)
{
    // Ends with every third body deleted, starting with the first: for n = 2000, 667 go and 1333
    // are returned. The IDs of the deleted ones leave gaps that a copy or rewrite must keep.
    ffWriteHeadBytes(200, 101, 100, 123);
    std::vector<std::pair<int32_t, QByteArray>> kept;
    // Creates and deletes below belong to this one batch. Commit must come before the return,
    // since a batch that ends without it is dropped.
    StorageBatch batch;
    for (int i = 0; i < n; ++i) {
        // Lengths and letters vary with i, so a body stored under the wrong ID shows up. For i =
        // 51 it is 8 bytes of Longs and 301 times 'z', 309 bytes in total.
        const QByteArray body =
            Longs({0x30000003, i}) + QByteArray(300 + i % 50, static_cast<char>('a' + i % 26));
        const int32_t id = WriteBody(0, body);
        if (i % 3 == 0)
            ffDeleteEl(id);
        else
            kept.emplace_back(id, body);
    }
    EXPECT_TRUE(batch.Commit());
    return kept;
}

TEST_F(StorageTools, CopyIsConsistentAndOpensAsClosedProperly)
{
    NewDatabase();
    const auto kept = Fill(2000);
    std::vector<int32_t> seen;
    int32_t result = -1;
    ffProMakeCopy(
        Path("copy.zym"), [&](int32_t, int32_t p) { seen.push_back(p); }, result);
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.size(), 3u);  // it reports along the way, not only at the ends
    // The original stays open and usable.
    EXPECT_TRUE(StorageIsOpen());
    WriteBody(1, Longs({1}));
    ffClose();
    // Five elements from NewDatabase and 2000 from Fill used up the IDs to 2005, so the next is
    // 2006.
    ExpectContent(Path("copy.zym"), kept, 2006);
    EXPECT_EQ(ReadBody(1), Longs({0x40000002, 1}));  // the copy was taken before the write
}

TEST_F(StorageTools, CopyAndRewriteRefuseTheOpenFileAsTarget)
{
    // Result 1 is expected for three refusals: the target is the open file itself, its folder does
    // not exist, or no database is open to copy from. Reading element 2 in between shows that the
    // refused calls left the open file intact.
    const QString path = NewDatabase();
    int32_t result = -1;
    ffProMakeCopy(path, nullptr, result);
    EXPECT_EQ(result, 1);
    ffProDefragment2(path, nullptr, result);
    EXPECT_EQ(result, 1);
    ffProMakeCopy(Path("no/such/folder/x.zym"), nullptr, result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(ReadBody(2), Longs({0x40000002, 2}));
    ffClose();
    ffProMakeCopy(Path("x.zym"), nullptr, result);
    EXPECT_EQ(result, 1);
}

TEST_F(StorageTools, RewriteKeepsEveryIDAndDropsFreeSpace)
{
    const QString path = NewDatabase();
    const auto kept = Fill(3000);
    // Taken before the rewrite as the size that the new file must stay below. Fill has by then
    // deleted 1000 of its 3000 bodies.
    int32_t before = 0;
    ffProGetFileSize(before);
    std::vector<int32_t> seen;
    int32_t result = -1;
    ffProDefragment2(
        Path("opt.zym"),
        [&](int32_t& stop, int32_t& p) {
            seen.push_back(p);
            stop = 0;
        },
        result);
    EXPECT_EQ(result, 0) << StorageLastError().toStdString();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(StorageOpenPath(), path);  // the open file is left as it was
    ffClose();
    EXPECT_LT(QFileInfo(Path("opt.zym")).size(), before);
    // Deleted IDs stay given out: the next ID is that of the original.
    ExpectContent(Path("opt.zym"), kept, 3006);
    // This writes to opt.zym, still open from ExpectContent. The ID is 5 + 3000 + 1, although the
    // last third of deletions left lower IDs unused.
    EXPECT_EQ(WriteBody(0, Longs({1})), 3006);
}

TEST_F(StorageTools, RewriteStopsWhenTheCallBackAsks)
{
    NewDatabase();
    Fill(3000);
    struct Case {
        const char* name;
        int stopAtCall;
    };
    for (const Case& c : std::vector<Case>{{"at once", 1}, {"on the way", 2}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        int32_t result = -1;
        // The call-back counts its calls and sets stop from the count. With stopAtCall 2 the first
        // call lets the work go on and the second ends it; a further call would ask again because
        // of the >=.
        ffProDefragment2(
            Path("opt.zym"), [&](int32_t& stop, int32_t&) { stop = ++calls >= c.stopAtCall ? 1 : 0; },
            result);
        // A stop gives 2, apart from the 1 of a refusal. No partial target may remain, and the
        // source must still be open and readable.
        EXPECT_EQ(result, 2);
        EXPECT_FALSE(QFileInfo::exists(Path("opt.zym")));
        EXPECT_EQ(ReadBody(2), Longs({0x40000002, 2}));
    }
}

// The older storage layout, written here the way that version of the library kept files.
void WriteOldLayoutFile(const QString& path)
{
    // IDs 4 to 36 and 39 are missing on purpose. The counter stands at 40, so a conversion that
    // took the highest ID plus one would give 39 and fail the test. Element 38 has an empty body,
    // which is not NULL and so fits the column.
    ASSERT_TRUE(RawExec(path, "PRAGMA application_id = 1515801905; PRAGMA user_version = 1;"
                              "CREATE TABLE zym_head (b1 INTEGER, b2 INTEGER, b3 INTEGER, b4 INTEGER);"
                              "INSERT INTO zym_head VALUES (200, 101, 100, 123);"
                              "CREATE TABLE zym_store (id INTEGER PRIMARY KEY, body BLOB NOT NULL);"
                              "CREATE TABLE zym_counter (next_id INTEGER NOT NULL);"
                              "INSERT INTO zym_counter VALUES (40);"
                              "INSERT INTO zym_store VALUES (1, x'16000010aabbccdd');"
                              "INSERT INTO zym_store VALUES (2, x'01000020');"
                              "INSERT INTO zym_store VALUES (3, x'020000400300000044');"
                              "INSERT INTO zym_store VALUES (37, x'0300003025000000');"
                              "INSERT INTO zym_store VALUES (38, x'');"));
}

TEST_F(StorageTools, OlderLayoutOpensWithStatusFourAndConverts)
{
    const QString old = Path("old.zyo");
    WriteOldLayoutFile(old);
    int32_t layout = 0, count = 0, status = 0;
    ffOpen(old, layout, count, status);
    ASSERT_EQ(status, kOpenStatusOldFormat);
    EXPECT_EQ(layout, kStorageLayoutOld);
    // Nothing of the old file is readable or writable through the element calls.
    int32_t b1 = 1, b2 = 1, b3 = 1, b4 = 1, found = 1;
    // The variables start at 1, so the zeros checked below must come from the calls.
    ffReadHeadBytes(b1, b2, b3, b4);
    EXPECT_EQ(b1, 0);
    ffReadElBegin(1, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(WriteBody(0, Longs({1})), 0);

    std::vector<int32_t> seen;
    int32_t result = -1;
    const QString path = Path("old.zym");
    // The source is the old file opened above; path names the new file, which is opened after the
    // old one is closed.
    ffConvertToV9(
        path, [&](int32_t, int32_t p) { seen.push_back(p); }, result);
    EXPECT_EQ(result, 0) << StorageLastError().toStdString();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 100);
    ffClose();

    ffOpen(path, layout, count, status);
    ASSERT_EQ(status, kOpenStatusNormal);
    EXPECT_EQ(count, 40);
    ffReadHeadBytes(b1, b2, b3, b4);
    EXPECT_EQ(b1, 200);
    EXPECT_EQ(b2, 101);
    EXPECT_EQ(b3, 100);
    EXPECT_EQ(b4, 123);
    EXPECT_EQ(ReadBody(1), QByteArray::fromHex("16000010aabbccdd"));
    // An empty body differs from an absent element, for which ReadBody returns "missing".
    EXPECT_EQ(ReadBody(38), QByteArray());
    int32_t tag = 0, info = 0;
    ffProGetElType(1, tag);
    // The tag is the first four bytes read as a little-endian Long: 16 00 00 10 gives 0x10000016.
    EXPECT_EQ(tag, 0x10000016);
    ffProGetElType(37, tag);
    EXPECT_EQ(tag, 0x30000003);
    // Element 37 has eight bytes, its tag and the Long 37 (0x25), while RecordBody puts the folder
    // at byte 12.
    ffProGetRecInfo(37, info, 0, 0);
    EXPECT_EQ(info, 0);  // too short to name a folder
    EXPECT_EQ(WriteBody(0, Longs({1})), 40);

    // Converting a file that is not of the older layout does nothing.
    ffConvertToV9(Path("again.zym"), nullptr, result);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(QFileInfo::exists(Path("again.zym")));
}

}  // namespace

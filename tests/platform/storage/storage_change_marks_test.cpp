// The change marks: after a mark, which element bodies may differ from what was read before
// it, or that this cannot be told.
#include "platform/storage/storage_library.h"
#include "platform/storage/storage_query.h"
#include "storage_test_files.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using StorageChangeMarks = StorageFileTest;

// The IDs changed since the mark, sorted and distinct; {-1} when the library cannot tell.
std::vector<int32_t> ChangedSince(uint64_t mark)
{
    std::vector<int32_t> ids;
    // A false return discards any IDs already collected: a partial list must not pass for a
    // complete one.
    if (!StorageChangedSince(mark, [&ids](int32_t id) { ids.push_back(id); }))
        return {-1};
    // An element written twice may be told twice, and std::unique drops only neighbours, hence the
    // sort first.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

TEST_F(StorageChangeMarks, EveryWayABodyChangesIsToldOrTheMarkIsVoid)
{
    const QByteArray a = Longs({0x30000003, 1}), b = Longs({0x30000003, 2});
    struct Case {
        const char* name;
        std::function<void(const QString& path)> change;
        std::vector<int32_t> told;  // {-1}: cannot be told
    };
    // A new database already holds elements 1 to 5, so a created or cloned element gets ID 6. Each
    // change runs on a fresh file, which keeps these IDs the same in every row.
    const std::vector<Case> cases = {
        {"nothing", [](const QString&) {}, {}},
        {"a body rewritten", [&](const QString&) { WriteBody(2, b); }, {2}},
        {"an element created", [&](const QString&) { WriteBody(0, b); }, {6}},
        {"an element deleted", [](const QString&) { ffDeleteEl(3); }, {3}},
        {"an element cloned",
         [](const QString&) {
             int32_t id = 0;
             ffCloneEl(4, id);
         },
         {6}},
        {"a committed batch",
         [&](const QString&) {
             StorageBatch batch;
             WriteBody(2, b);
             WriteBody(5, b);
             batch.Commit();
         },
         {2, 5}},
        {"a batch that wrote nothing, dropped", [](const QString&) { StorageBatch batch; }, {}},
        {"a batch rolled back",
         [&](const QString&) {
             // Leaving the scope without Commit rolls the batch back. Body 2 is then as before,
             // yet the mark is void rather than empty, because what was read during the batch may
             // differ from what the file holds now.
             StorageBatch batch;
             WriteBody(2, b);
         },
         {-1}},
        {"an inner batch rolled back, the outer committed",
         [&](const QString&) {
             StorageBatch outer;
             WriteBody(1, b);
             {
                 StorageBatch inner;
                 WriteBody(2, b);
             }
             outer.Commit();
         },
         {-1}},
        {"a batch failed by a refused write",
         [&](const QString&) {
             // Only element 5 is refused; the write to 2 before it is accepted, but the batch
             // fails as a whole. The refusal is library-wide, so it must be lifted again or it
             // would reach the later rows.
             SetStorageWriteRefusal([](int32_t id, int32_t) { return id == 5; });
             StorageBatch batch;
             WriteBody(2, b);
             WriteBody(5, b);
             batch.Commit();
             SetStorageWriteRefusal(nullptr);
         },
         {-1}},
        {"the file closed and opened again",
         [](const QString& path) {
             ffClose();
             int32_t layout = 0, count = 0, status = 0;
             ffOpen(path, layout, count, status);
         },
         {-1}},
        {"more changes than are kept",
         [&](const QString&) {
             StorageBatch batch;
             // The limit is on changes, not on elements: only 1 to 5 are written. Writes to one
             // element are 5 steps apart, so i changes parity and the body alternates: element 1
             // gets b at i = 0 and a at i = 5.
             for (int i = 0; i < 20000; ++i)
                 WriteBody(1 + i % 5, i % 2 ? a : b);
             batch.Commit();
         },
         {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = NewDatabase();
        // Taken after the database is filled, so that its first five elements do not count as
        // changes.
        const uint64_t mark = StorageChangeMark();
        c.change(path);
        EXPECT_EQ(ChangedSince(mark), c.told);
        // A new mark starts from what the file now holds.
        const uint64_t now = StorageChangeMark();
        // Even after a void mark, a new one must work at once and report nothing.
        EXPECT_EQ(ChangedSince(now), std::vector<int32_t>{});
        ResetStorageLibrary();
    }
}

TEST_F(StorageChangeMarks, NoFileOpenTellsNothing)
{
    const uint64_t mark = StorageChangeMark();
    EXPECT_EQ(ChangedSince(mark), std::vector<int32_t>{-1});
    NewDatabase();
    // Opening a file later does not give meaning to a mark taken while none was open.
    EXPECT_EQ(ChangedSince(mark), std::vector<int32_t>{-1});
}

}  // namespace

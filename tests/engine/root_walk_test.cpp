/*
 * Walks small folder trees and checks which records and folders come up and in what order. A first
 * call with the start folder's ID begins a walk; calls with 0 then fetch one item at a time until
 * the ID is -1. RootWalkNext works on a RootDataEx that the caller keeps, while RootWalkNextGlobal
 * leaves its current folder in module state, read through RootAlt and cleared in TearDown. Trees
 * are built with NewId and PutFolder before the walk starts.
 */
#include "engine/model/root_walk.h"

#include "engine/record_db_fixture.h"
#include "engine/users/users_login.h"

#include "support/qt_printers.h"

namespace {

class RootWalkTest : public RecordDbTest {
protected:
    // Writes a folder with its sub-folders and records in the given list order.
    void PutFolder(int32_t id, int32_t parent, std::vector<int32_t> children, std::vector<int32_t> records,
                   const QString& params = QString())
    {
        // The whole folder is written anew, so a second call for the same ID replaces its lists.
        // Parent and children are not checked against each other here; the caller keeps both sides
        // in step.
        RootData root;
        root.ID = id;
        root.ParentID = parent;
        root.Name = QStringLiteral("F%1").arg(id);
        root.Params = params;
        root.SubRootCount = static_cast<int32_t>(children.size());
        for (size_t i = 0; i < children.size(); ++i)
            root.SubRootID[i] = children[i];
        root.RecordIDs = records;
        root.RecordCount = static_cast<int32_t>(records.size());
        SaveRootEl(id, root, true);
    }
    void SetUp() override
    {
        RecordDbTest::SetUp();
        LogInUser(1, 1, 3);  // a walk always runs for a logged-in user
    }
    // Makes an empty folder element just to get its ID. Parents and children name each other, so a
    // test needs all the IDs before the first PutFolder.
    int32_t NewId()
    {
        int32_t id = 0;
        CreateEl(id, kRootTag);
        return id;
    }
    std::vector<int32_t> Records(int32_t start, bool recursive)
    {
        RootDataEx walk;
        int32_t s = start;
        // This call only begins the walk, and its result is not collected.
        RootWalkNext(walk, s, recursive);
        std::vector<int32_t> out;
        // The guard ends a walk that never reports -1 after 100 steps, so such a fault fails the
        // comparison instead of hanging the test.
        for (int guard = 0; guard < 100; ++guard) {
            s = 0;
            const RecordData r = RootWalkNext(walk, s, recursive);
            if (r.ID == -1)
                break;
            out.push_back(r.ID);
        }
        return out;
    }
    std::vector<int32_t> Folders(int32_t start)
    {
        int32_t s = start;
        RootWalkNextGlobal(s);
        std::vector<int32_t> out;
        for (int guard = 0; guard < 100; ++guard) {
            s = 0;
            // The folder found is read from RootAlt. The start folder itself is not among the
            // results.
            RootWalkNextGlobal(s);
            if (RootAlt().ID == -1)
                break;
            out.push_back(RootAlt().ID);
        }
        return out;
    }
    void TearDown() override
    {
        ResetRootWalkState();
        RecordDbTest::TearDown();
    }
};

}  // namespace

TEST_F(RootWalkTest, EmptyFolderEndsAtOnce)
{
    const int32_t f = NewId();
    PutFolder(f, kTopRootID, {}, {});
    EXPECT_TRUE(Records(f, true).empty());
    EXPECT_TRUE(Folders(f).empty());
}

TEST_F(RootWalkTest, RecordsComeFromTheLastToTheFirst)
{
    const int32_t f = NewId();
    const int32_t r7 = NewRecord(f, {{1, "a"}});
    const int32_t r8 = NewRecord(f, {{1, "b"}});
    const int32_t r9 = NewRecord(f, {{1, "c"}});
    // Sets the list order outright, so the expected result is its exact reverse.
    PutFolder(f, kTopRootID, {}, {r7, r8, r9});
    EXPECT_EQ(Records(f, false), (std::vector<int32_t>{r9, r8, r7}));
}

TEST_F(RootWalkTest, HiddenFoldersAreSkippedButTheirSubFoldersWalked)
{
    // start: own record; A (hidden from group 2, holds a record) with B inside (visible, one
    // record); C visible with one record.
    const int32_t start = NewId(), a = NewId(), b = NewId(), c = NewId();
    const int32_t rs = NewRecord(start, {{1, "s"}});
    const int32_t ra = NewRecord(a, {{1, "a"}});
    const int32_t rb = NewRecord(b, {{1, "b"}});
    const int32_t rc = NewRecord(c, {{1, "c"}});
    QString hidden;
    // The value names the group that the folder is hidden from.
    SetPar(hidden, "!hide", "2");
    PutFolder(start, kTopRootID, {a, c}, {rs});
    PutFolder(a, start, {b}, {ra}, hidden);
    PutFolder(b, a, {}, {rb});
    PutFolder(c, start, {}, {rc});
    LogInUser(1, 2, 2);
    // Record ra is left out with its folder a, but the walk still goes down into b. Records run
    // backwards within a folder, while sub-folders are taken in list order.
    EXPECT_EQ(Records(start, true), (std::vector<int32_t>{rs, rb, rc}));
    EXPECT_EQ(Records(start, false), (std::vector<int32_t>{rs}));
    EXPECT_EQ(Folders(start), (std::vector<int32_t>{b, c}));
}

TEST_F(RootWalkTest, FolderWalkIsPreOrder)
{
    const int32_t start = NewId(), a = NewId(), a1 = NewId(), b = NewId();
    PutFolder(start, kTopRootID, {a, b}, {});
    PutFolder(a, start, {a1}, {});
    PutFolder(a1, a, {}, {});
    PutFolder(b, start, {}, {});
    // Folder a comes before its child a1, and a1 before b, the next sibling of a.
    EXPECT_EQ(Folders(start), (std::vector<int32_t>{a, a1, b}));
}

TEST_F(RootWalkTest, ARecordThatIsGoneIsSkippedWithoutEndingTheWalk)
{
    const int32_t f = NewId();
    const int32_t r1 = NewRecord(f, {{1, "a"}});
    const int32_t r2 = NewRecord(f, {{1, "b"}});
    const int32_t r3 = NewRecord(f, {{1, "c"}});
    PutFolder(f, kTopRootID, {}, {r1, r2, r3});
    // Only the record element goes; the folder's list still names r2, so the walk meets an ID with
    // nothing behind it.
    ffDeleteEl(r2);
    LogInUser(1, 2, 2);
    EXPECT_EQ(Records(f, false), (std::vector<int32_t>{r3, r1}));
}

TEST_F(RootWalkTest, AParentThatNoLongerListsTheFolderEndsItsBranch)
{
    const int32_t start = NewId(), a = NewId(), lost = NewId();
    const int32_t rl = NewRecord(lost, {{1, "x"}});
    const int32_t ra = NewRecord(a, {{1, "y"}});
    PutFolder(start, kTopRootID, {lost, a}, {});
    PutFolder(lost, start, {}, {rl});
    PutFolder(a, start, {}, {ra});
    RootDataEx walk;
    int32_t s = start;
    bool rec = true;
    RootWalkNext(walk, s, rec);
    s = 0;
    // The walk now stands inside the folder lost, and must find it in its parent's list to go on
    // to a.
    EXPECT_EQ(RootWalkNext(walk, s, rec).ID, rl);
    // The folder moves away between two calls.
    PutFolder(start, kTopRootID, {a}, {});
    s = 0;
    const RecordData next = RootWalkNext(walk, s, rec);
    // Both ending the walk and going on to a are accepted; returning rl again is not.
    EXPECT_TRUE(next.ID == -1 || next.ID == ra);
}

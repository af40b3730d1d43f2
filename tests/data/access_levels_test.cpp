/*
 * Creates folders, records, owner lists and edit locks, then checks the access level they give the
 * user who is logged in. A level is a number from 0 to 3. A test first logs a user in or out,
 * because the results depend on that user and on the group's level in the shared model. Messages
 * meant for the user collect in messages_, so its size shows whether a refusal was reported or
 * kept quiet.
 */
#include "engine/record_db_fixture.h"

#include "engine/users/access_levels.h"

namespace {

class AccessLevelsTest : public RecordDbTest {
protected:
    QString Options(std::initializer_list<std::pair<const char*, const char*>> pairs)
    {
        QString p;
        for (const auto& [k, v] : pairs)
            SetPar(p, k, v);
        return p;
    }
};

TEST_F(AccessLevelsTest, FolderLevelsFromOwnersCustomLevelsAndParents)
{
    // User 20 belongs to group 2, whose level is 2. The keys "!g2" and "!g3" below are thus the
    // entry of this group and that of another one.
    LogInUser(20, 2, 2);
    const int32_t custom = NewFolder(Options({{"!c", "1"}, {"!g2", "1"}}));
    const int32_t child = NewFolder(QString(), custom);
    // Ownership outranks custom levels: "!c" without a "!g2" entry would give 0, but 20 in the
    // owners list gives 3.
    const int32_t owned = NewFolder(Options({{"!o", "5 20 7"}, {"!c", "1"}}));
    // "120 2" contains the characters "20" and also the group's number 2, yet neither makes user
    // 20 an owner.
    const int32_t notOwned = NewFolder(Options({{"!o", "120 2"}, {"!c", "1"}}));
    const int32_t noEntry = NewFolder(Options({{"!c", "1"}, {"!g3", "3"}}));
    struct Case {
        const char* what;
        int32_t folder;
        int16_t level;
    };
    const Case cases[] = {
        {"top folder: the group's level", kTopRootID, 2},
        {"no options: the parent's level", kSingleRootID, 2},
        {"custom level for the group", custom, 1},
        {"inherits the custom level", child, 1},
        {"owner", owned, 3},
        {"owners list holds the ID only inside other IDs", notOwned, 0},
        {"custom levels without the group", noEntry, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRootAccess(c.folder, -1, 0), c.level) << c.what;
    // A group level of 3 overrides the folder's custom levels, even though this folder was already
    // computed as 0 in the loop above.
    Model().Groups[0].AccessLevel = 3;
    EXPECT_EQ(GetRootAccess(noEntry, -1, 0), 3);
    Model().UserIndexNow = -1;
    EXPECT_EQ(GetRootAccess(noEntry, -1, 0), 3);
}

TEST_F(AccessLevelsTest, TooLowALevelTellsTheUserWhenAsked)
{
    LogInUser(20, 2, 1);
    RootData root;
    LoadRootEl(kSingleRootID, root, 0, true);
    EXPECT_EQ(GetRootAccessLevel(root, -1, 1), 1);
    EXPECT_TRUE(messages_.isEmpty());
    // The return value is the level the user has, not the one asked for, so callers must compare
    // it themselves.
    EXPECT_EQ(GetRootAccessLevel(root, -1, 2), 1);
    EXPECT_EQ(messages_.size(), 1);
    EXPECT_EQ(GetRootAccessLevel(root, -1, 4), 1);  // above 3: no message
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(AccessLevelsTest, RecordLevels)
{
    LogInUser(20, 2, 2);
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, QString>> fields;
        int16_t level;
    };
    // A record keeps a group's level in field kFieldGroupLevelBase minus the group ID, here 2. It
    // counts only while kFieldOwnLevels is "1".
    const Case cases[] = {
        {"folder's level", {{1, "x"}}, 2},
        {"owner", {{kFieldOwner, "20"}}, 3},
        {"own levels ignored unless switched on", {{kFieldGroupLevelBase - 2, "3"}}, 2},
        {"own level", {{kFieldOwnLevels, "1"}, {kFieldGroupLevelBase - 2, "1"}}, 1},
    };
    for (const Case& c : cases) {
        const int32_t id = NewRecord(kSingleRootID, c.fields);
        EXPECT_EQ(GetRecordAccessLevelByID(id, false, -1), c.level) << c.what;
    }
    RecordData input;
    input.ID = kInputRecordID;
    EXPECT_EQ(GetRecordAccessLevel(input, false, -1, -1), 2);
    EXPECT_EQ(GetRecordAccessLevelByID(9999, false, -1), 0);
}

TEST_F(AccessLevelsTest, AnotherUsersEditLockMakesARecordReadOnly)
{
    LogInUser(20, 2, 2);
    const int32_t id = NewRecord(kSingleRootID, {{1, "x"}});
    AddEditLock(20, id);
    EXPECT_EQ(GetRecordAccessLevelByID(id, false, -1), 2);
    // The user's own lock goes first, so that the lock of user 21 is the only one left on the
    // record.
    RemoveEditLock(id);
    AddEditLock(21, id);
    EXPECT_EQ(GetRecordAccessLevelByID(id, false, -1), 1);
    RecordData r;
    r.ID = id;
    r.FormID = -1;
    EXPECT_FALSE(CanEditRecord(r, true));
    EXPECT_TRUE(messages_.isEmpty());
    // The second argument only silences the message; the answer is false both times.
    EXPECT_FALSE(CanEditRecord(r, false));
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(AccessLevelsTest, NobodyLoggedInHasNoRecordLevel)
{
    LogOut();
    const int32_t id = NewRecord(kSingleRootID, {{1, "x"}});
    EXPECT_EQ(GetRootAccess(kSingleRootID, -1, 0), 3);
    EXPECT_EQ(GetRecordAccessLevelByID(id, false, -1), 0);
    EXPECT_EQ(messages_.size(), 1);
}

TEST_F(AccessLevelsTest, ResetRootAccessOnlyForComputedFolders)
{
    LogInUser(20, 2, 2);
    const int32_t folder = NewFolder();
    ResetRootAccess(folder);  // never computed: nothing happens
    EXPECT_TRUE(AccessLevelModule().LevelCache.empty() ||
                std::none_of(AccessLevelModule().LevelCache.begin(), AccessLevelModule().LevelCache.end(),
                             [folder](const auto& e) { return e.first == folder; }));
    // Asking for the level is what puts the folder into LevelCache, so there is now an entry to
    // reset.
    EXPECT_EQ(GetRootAccess(folder, -1, 0), 2);
    RootData root;
    LoadRootEl(folder, root, 0, true);
    SetPar(root.Params, "!c", "1");
    SaveRootEl(folder, root, true);  // resets the folder's level
    const auto& cache = AccessLevelModule().LevelCache;
    const auto it =
        std::find_if(cache.begin(), cache.end(), [folder](const auto& e) { return e.first == folder; });
    // The iterator is dereferenced next, so a missing entry has to end the test here.
    ASSERT_NE(it, cache.end());
    // The entry stays in the cache, with 0 in place of the 2 computed above.
    EXPECT_EQ(it->second, 0);
}

}  // namespace

// The users and groups as the database properties change them: IDs never handed out twice,
// even from a damaged head, the deletes that are refused, the logged-in user found again
// after entries moved, and login names unique whatever their letter case.
#include "windows/dialogs/database/database_users.h"

#include "common/param_string.h"
#include "engine/model/head_element.h"
#include "engine/model/model_types.h"
#include "engine/users/users_login.h"
#include "platform/vb/module_reset.h"
#include "startup/message_box.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <gtest/gtest.h>

namespace {

class DatabaseUsersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The model is shared state outside the fixture, so it is cleared before each test builds
        // its own tables and again afterwards.
        ResetAllModuleState();
        LoadEnglishTexts();
        // The tables of a new database: users 1..3 in groups 1 and 2.
        MakeDefaultUsers(Model().DatabaseNow);
        // Users hold the ID of their group and also its position in Groups. This call works out
        // the positions from the IDs, and is needed whenever a GroupID has been set directly.
        RelinkUserGroups();
        MessageBoxes().Show = [this](const QString& text, int32_t, const QString&) {
            shown << text;
            return static_cast<int32_t>(kMsgOk);
        };
    }
    void TearDown() override
    {
        ResetMessageBoxHooks();
        ResetAllModuleState();
    }
    static QString& Params() { return Model().DatabaseNow.Params; }
    // Users and groups are addressed by position from 0, while their IDs start at 1: the user at
    // position 2 has ID 3.
    static const UserDef& User(int i) { return Model().Users[static_cast<size_t>(i)]; }
    static const GroupDef& Group(int i) { return Model().Groups[static_cast<size_t>(i)]; }
    QStringList shown;
};

TEST_F(DatabaseUsersTest, NewEntriesOfANewDatabaseGetTheNextIDsAndTheirNames)
{
    // The argument is the position of the group, so 1 gives the user GroupID 2. The result is the
    // position of the new user, here 3 behind the three default users.
    const int16_t u = AddNewUser(1);
    ASSERT_EQ(u, 3);
    EXPECT_EQ(User(u).ID, 4);
    EXPECT_EQ(User(u).Login, QStringLiteral("Noname4"));
    EXPECT_EQ(User(u).GroupID, 2);
    EXPECT_EQ(User(u).GroupIndex, 1);
    EXPECT_EQ(User(u).Active, 1);
    EXPECT_TRUE(User(u).Password.isEmpty());
    const int16_t g = AddNewGroup();
    ASSERT_EQ(g, 2);
    EXPECT_EQ(Group(g).ID, 3);
    EXPECT_EQ(Group(g).Name, QStringLiteral("New Group 3"));
    EXPECT_EQ(Group(g).AccessLevel, 2);
    for (int n : {0, 40, 100})
        EXPECT_EQ(GetPar(Group(g).Params, QStringLiteral("ability") + QString::number(n)),
                  QStringLiteral("1"))
            << n;
    // The counters hold the next ID to give out: user 4 leaves 5 behind, group 3 leaves 4.
    EXPECT_EQ(GetParLong(Params(), QStringLiteral("fmuserlastid")), 5);
    EXPECT_EQ(GetParLong(Params(), QStringLiteral("fmgrouplastid")), 4);
    // A deleted entry's ID is never given out again.
    RemoveUserAt(u);
    RemoveGroupAt(g);
    // The largest user ID is 3 again after the delete, so the 5 can come only from the stored
    // counter.
    EXPECT_EQ(User(AddNewUser(0)).ID, 5);
    EXPECT_EQ(Group(AddNewGroup()).ID, 4);
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(DatabaseUsersTest, ADamagedCounterNeverHandsOutAnIDTwice)
{
    struct Case {
        const char* name;
        const char* counter;
        int32_t duplicateID;  // 0: the IDs as made
        int32_t expected;
    };
    // The new ID is the larger of the counter and the largest ID in use plus one. Counter 2 with
    // largest ID 3 gives 4, counter 90 gives 90, and counter 4 with two users of ID 7 gives 8. A
    // missing or unreadable counter counts for nothing.
    const Case cases[] = {
        {"counter below the largest ID", "2", 0, 4}, {"counter missing", "", 0, 4},
        {"counter far ahead", "90", 0, 90},          {"two users with one ID", "4", 7, 8},
        {"counter not a number", "x", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the default users and counter back, as the case before added a user and
        // may have changed IDs.
        SetUp();
        SetPar(Params(), QStringLiteral("fmuserlastid"), QString::fromLatin1(c.counter));
        if (c.duplicateID != 0) {
            Model().Users[1].ID = c.duplicateID;
            Model().Users[2].ID = c.duplicateID;
        }
        const int16_t u = AddNewUser(0);
        ASSERT_GE(u, 0);
        EXPECT_EQ(User(u).ID, c.expected);
        // The counter is repaired along the way: it ends one above the ID just given, whatever it
        // held before.
        EXPECT_EQ(GetParLong(Params(), QStringLiteral("fmuserlastid")), c.expected + 1);
    }
}

TEST_F(DatabaseUsersTest, AnIDCounterAtTheLimitRefusesNewEntries)
{
    // This is the largest 32-bit signed value. Giving it out would leave no room for the next
    // counter value, so the entry is refused with -1, one message is shown for each attempt, and
    // counts and counter stay as they were.
    SetPar(Params(), QStringLiteral("fmuserlastid"), QStringLiteral("2147483647"));
    SetPar(Params(), QStringLiteral("fmgrouplastid"), QStringLiteral("2147483647"));
    const int32_t users = Model().UserCount, groups = Model().GroupCount;
    EXPECT_EQ(AddNewUser(0), -1);
    EXPECT_EQ(AddNewGroup(), -1);
    EXPECT_EQ(Model().UserCount, users);
    EXPECT_EQ(Model().GroupCount, groups);
    EXPECT_EQ(shown, QStringList({GetText(2455, 0), GetText(2455, 0)}));
    EXPECT_EQ(GetPar(Params(), QStringLiteral("fmuserlastid")), QStringLiteral("2147483647"));
    // A user of a group that is not there cannot be made either.
    EXPECT_EQ(AddNewUser(7), -1);
}

TEST_F(DatabaseUsersTest, EveryDeleteRefusal)
{
    const int16_t empty = AddNewGroup();
    // The logged-in user is at position 2, away from position 0, so that the refusal for the first
    // entry and the one for the logged-in user can be told apart.
    Model().UserIndexNow = 2;
    Model().GroupIndexNow = 1;
    struct Case {
        const char* name;
        bool user;
        int16_t index;
        DeleteRefusal refusal;
    };
    const Case cases[] = {
        {"the first user", true, 0, DeleteRefusal::FirstEntry},
        {"the logged-in user", true, 2, DeleteRefusal::LoggedIn},
        {"another user", true, 1, DeleteRefusal::None},
        {"a user logged in over the network", true, 3, DeleteRefusal::Online},
        {"the system group", false, 0, DeleteRefusal::FirstEntry},
        {"a group with users", false, 1, DeleteRefusal::HasUsers},
        {"an empty group", false, empty, DeleteRefusal::None},
    };
    // This user has to land at position 3, which the case table above already names, hence the
    // assertion before the flag is set.
    const int16_t online = AddNewUser(1);
    ASSERT_EQ(online, 3);
    Model().Users[3].LoggedIn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.user ? UserDeleteRefusal(c.index) : GroupDeleteRefusal(c.index), c.refusal);
    }
    // Nobody logged in: only the first user is kept back.
    Model().UserIndexNow = -1;
    EXPECT_EQ(UserDeleteRefusal(2), DeleteRefusal::None);
}

TEST_F(DatabaseUsersTest, TheLoggedInUserIsFoundAgainAfterAnEarlierEntryGoes)
{
    const int16_t a = AddNewGroup(), b = AddNewGroup();
    // The logged-in user (ID 3) is in the last group.
    Model().Users[2].GroupID = Group(b).ID;
    RelinkUserGroups();
    Model().UserIndexNow = 2;
    Model().GroupIndexNow = b;
    // Removing position 1 moves the logged-in user from 2 to 1. UserIndexNow has to follow, or it
    // would point past the last user; ID 3 confirms that it is still the same person.
    RemoveUserAt(1);
    EXPECT_EQ(Model().UserIndexNow, 1);
    EXPECT_EQ(User(Model().UserIndexNow).ID, 3);
    // Group a is at position 2 and b at 3, so b moves to 2. Both the current group and the
    // GroupIndex of the user in it have to move along.
    RemoveGroupAt(a);
    EXPECT_EQ(Model().GroupIndexNow, b - 1);
    EXPECT_EQ(Group(Model().GroupIndexNow).ID, 4);
    EXPECT_EQ(User(1).GroupIndex, b - 1);
    // Nobody logged in stays nobody.
    Model().UserIndexNow = -1;
    Model().GroupIndexNow = -1;
    // The -1 must not be moved down like a real position when an entry goes.
    RemoveUserAt(1);
    EXPECT_EQ(Model().UserIndexNow, -1);
    EXPECT_EQ(Model().GroupIndexNow, -1);
}

TEST_F(DatabaseUsersTest, LoginNamesAreUniqueWhateverTheirLetterCase)
{
    const QString admin = User(0).Login;
    struct Case {
        const char* name;
        QString typed;
        // The position of the user being edited, whose own name does not count as taken.
        int16_t except;
        bool renamed;
    };
    const Case cases[] = {
        {"another user's name in capitals", admin.toUpper(), 1, true},
        {"another user's name as written", admin, 1, true},
        {"the user's own name", admin, 0, false},
        {"a free name", QStringLiteral("Zoe"), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.clear();
        // A taken name is replaced by a free one, and the user is told once. A free name comes
        // back as typed and without a message.
        const QString stored = FreeLoginName(c.typed, c.except);
        EXPECT_FALSE(LoginNameTaken(stored, c.except)) << stored.toStdString();
        EXPECT_EQ(stored != c.typed, c.renamed);
        EXPECT_EQ(shown.size(), c.renamed ? 1 : 0);
    }
    // Group names keep their letter case.
    EXPECT_FALSE(GroupNameTaken(Group(0).Name.toUpper(), 1));
    // Group names are compared exactly: the name in capitals is free, the same name as written is
    // taken.
    EXPECT_TRUE(GroupNameTaken(Group(0).Name, 1));
}

}  // namespace

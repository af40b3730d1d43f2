// The users table changed at the server while clients are logged in: a client goes on acting
// for its own user when an entry before it is deleted, and a user logged in over the network
// is not deleted under its connection.
#include "windows/dialogs/database/database_users.h"

#include "session/sharing_fixture.h"

#include "engine/records/edit_locks.h"

namespace {

const QChar kSep(8);

using SharedUsersTest = SharingTest;

TEST_F(SharedUsersTest, AClientActsForItsOwnUserAfterAnEarlierUserIsDeleted)
{
    // Ann and bob may edit; carl's group has no access.
    Model().Groups[1].AccessLevel = 2;
    auto bob = LoggedIn(QStringLiteral("bob"), QStringLiteral("Secret2"));
    {
        auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
        // Ann is online: her entry stays.
        EXPECT_EQ(UserDeleteRefusal(1), DeleteRefusal::Online);
    }
    ASSERT_TRUE(WaitUntil([] { return !Model().Users[1].LoggedIn; }));
    EXPECT_EQ(UserDeleteRefusal(1), DeleteRefusal::None);
    // Ann goes; bob moves from the third entry to the second, carl to the third.
    RemoveUserAt(1);
    ASSERT_EQ(Model().Users[1].Login, QStringLiteral("bob"));
    const QString granted = QStringLiteral("DRES") + QStringLiteral("7").leftJustified(8, QLatin1Char(' '));
    bob->Send(QStringLiteral("DBCHrec_change_begin") + kSep + QString::number(shownRecord) +
              QStringLiteral(" -7"));
    ASSERT_TRUE(WaitUntil([&] { return bob->Messages().contains(granted); }));
    EXPECT_EQ(GetEditLockOwner(shownRecord), 3);
    // When he leaves, his own user goes offline and his lock is freed.
    bob.reset();
    ASSERT_TRUE(WaitUntil([] { return NetClients().ClientCount == 0; }));
    EXPECT_FALSE(Model().Users[1].LoggedIn);
    EXPECT_EQ(GetEditLockOwner(shownRecord), -1);
}

}  // namespace

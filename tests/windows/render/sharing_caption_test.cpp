// The title of the program while it serves a shared database.
#include "session/sharing_fixture.h"

#include "engine/records/edit_locks.h"
#include "net/net_clients.h"
#include "windows/render/main_caption.h"
#include "startup/message_box.h"
#include "startup/text_table.h"

namespace {

const QChar kSep(8);

TEST_F(SharingTest, ALeavingClientFreesItsLocksAndStoppingLetsEveryClientGo)
{
    auto ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));
    auto bob = LoggedIn(QStringLiteral("bob"), QStringLiteral("Secret2"));
    ASSERT_EQ(NetClients().ClientCount, 2);
    // The title counts the clients.
    EXPECT_TRUE(MainCaptionText().contains(QStringLiteral("Server(2)"))) << MainCaptionText().toStdString();

    // Ann leaves while she holds a lock: bob is told it is free, and she is offline again.
    ASSERT_TRUE(AddEditLock(Model().Users[1].ID, shownRecord));
    const QString freed =
        QStringLiteral("DBCHrec_free") + kSep + QString::number(shownRecord) + kSep + QStringLiteral("False");
    ann->T.DisConnect();
    ASSERT_TRUE(WaitUntil([&] { return bob->Messages().contains(freed); }));
    EXPECT_EQ(GetEditLockOwner(shownRecord), -1);
    EXPECT_FALSE(Model().Users[1].LoggedIn);
    EXPECT_EQ(NetClients().ClientCount, 1);
    ann = LoggedIn(QStringLiteral("ann"), QStringLiteral("Secret1"));

    answers_.push_back(kMsgNo);
    EXPECT_FALSE(StopNetworking());
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, GetText(1850, 3).replace(QStringLiteral("[*]"), QStringLiteral("2")));
    EXPECT_EQ(Model().NetMode, kNetServer);
    EXPECT_EQ(NetClients().ClientCount, 2);

    const QString logBefore = GetPar(Model().DatabaseNow.Params, QStringLiteral("alog"));
    answers_.push_back(kMsgYes);
    EXPECT_TRUE(StopNetworking());
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    EXPECT_EQ(NetClients().ClientCount, 0);
    EXPECT_FALSE(Model().Users[1].LoggedIn);
    EXPECT_FALSE(Model().Users[2].LoggedIn);
    for (Client* c : {ann.get(), bob.get()}) {
        EXPECT_TRUE(WaitUntil([&] { return c->Dropped(); }));
        EXPECT_TRUE(c->Messages().contains(QStringLiteral("CLOSClosing")));
    }
    // Each client that was let go is written in the activity log.
    const QString log = GetPar(Model().DatabaseNow.Params, QStringLiteral("alog"));
    EXPECT_EQ(log.count(GetText(6220, 3)) - logBefore.count(GetText(6220, 3)), 2) << log.toStdString();
}

}  // namespace

// The program as client: connecting to a server with "address::port", the login, the
// database read through the connection, and the ends of the link. The server is a transport
// of the test on its own thread, answering from the elements of a database the engine made.
#include "engine/database_fixture.h"
#include "support/wait_until.h"
#include "session/connected_client.h"

#include "common/param_string.h"
#include "engine/database_builder.h"
#include "engine/record_fields.h"
#include "engine/record_store.h"
#include "engine/root_element.h"
#include "net/net_callback_queue.h"
#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"
#include "startup/event_report.h"
#include "support/fake_net_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace {

const QChar kSep(8);

using ConnectTest = ConnectedClientTest;

TEST_F(ConnectTest, AClientLogsInReadsTheServersDatabaseAndLeavesOnPurpose)
{
    // A wrong password: the login window shows the server's greeting and names.
    EXPECT_TRUE(OpenDatabase(Address(), false, QStringLiteral("ann"), QStringLiteral("wrong")));
    ASSERT_EQ(Model().NetMode, kNetClient);
    EXPECT_FALSE(Globals().NoDatabase);
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].Greeting, QStringLiteral("Hello there"));
    EXPECT_EQ(windows[0].Users, (QStringList{QStringLiteral("ann"), QStringLiteral("bob")}));
    EXPECT_EQ(Model().UserIndexNow, 1);
    EXPECT_EQ(NetSession().OwnClientId, server.ClientId);
    EXPECT_TRUE(StorageIsRemote());
    // The second try sent the typed login.
    EXPECT_TRUE(server.Messages().contains(QStringLiteral("CINFlogin") + kSep + QStringLiteral("ann") + kSep +
                                           QStringLiteral("pw")));

    // Folders and records come from the server.
    RootData root;
    LoadRootEl(folder, root, 0, true);
    EXPECT_EQ(root.Name, QStringLiteral("Members"));
    RecordData r;
    neLoadZqRec(record, r, true, false);
    EXPECT_EQ(r.ID, record);
    EXPECT_FALSE(r.Hidden);
    // A client never writes the file.
    ffUpdateElBegin();
    ffOut4(kRecordTag);
    EXPECT_FALSE(ffUpdateElEnd(record));
    EXPECT_TRUE(StorageLastError().contains(QStringLiteral("client"))) << StorageLastError().toStdString();

    // Leaving on purpose: closed, stand-alone, no message about a lost link.
    const size_t before = shown_.size();
    EXPECT_TRUE(StopNetworking());
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsRemote());
    EXPECT_EQ(shown_.size(), before);
}

TEST_F(ConnectTest, WhenTheServerStopsSharingTheClientClosesAndSaysWhy)
{
    ASSERT_TRUE(OpenDatabase(Address(), false, QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_EQ(Model().NetMode, kNetClient);
    EXPECT_TRUE(windows.empty());  // the right login needs no window
    server.Close();
    ASSERT_TRUE(WaitUntil([] { return Model().NetMode == kNetStandAlone; }));
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsRemote());
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, GetText(1851, 3));
}

TEST_F(ConnectTest, NoServerOnThePortFailsWithoutChangingTheRole)
{
    const QString nowhere = QStringLiteral("127.0.0.1::1");
    OpenDatabase(nowhere, false, QStringLiteral("ann"), QStringLiteral("pw"));
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    EXPECT_TRUE(Globals().NoDatabase);
    EXPECT_FALSE(StorageIsRemote());
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().Text, GetText(1858, 3));
}

}  // namespace

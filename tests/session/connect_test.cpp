// The program as client: connecting to a server with "address::port", the login, the
// database read through the connection, and the ends of the link. The server is a transport
// of the test on its own thread, answering from the elements of a database the engine made.
#include "session/database_fixture.h"
#include "support/wait_until.h"
#include "session/connected_client.h"

#include "common/param_string.h"
#include "engine/database/database_builder.h"
#include "engine/records/record_fields.h"
#include "engine/records/record_store.h"
#include "engine/model/root_element.h"
#include "engine/records/stored_files.h"
#include "net/net_callback_queue.h"
#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "platform/storage/storage_remote.h"
#include "startup/event_report.h"
#include "startup/startup_hooks.h"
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

// A stored file that a client adds, replaces or deletes goes to the server in FILE frames, a
// step at a time with its progress shown; the server's answer is the element ID or 0.
TEST_F(ConnectTest, AClientsStoredFilesTravelToTheServerAStepAtATime)
{
    ASSERT_TRUE(OpenDatabase(Address(), false, QStringLiteral("ann"), QStringLiteral("pw")));
    ASSERT_EQ(Model().NetMode, kNetClient);
    QStringList progress;
    const StartupHooks kept = StartupCalls();
    StartupHooks h = kept;
    h.ShowProgress = [&progress](const QString& value, const QString&, bool) { progress << value; };
    InstallStartupHooks(h);
    QByteArray content(600 * 1024, '\0');
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    const QString path = Path(QStringLiteral("photo.bin"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    const auto sent = [this](qsizetype from) {
        std::vector<QByteArray> steps = server.Files();
        return std::vector<QByteArray>(steps.begin() + std::min<qsizetype>(from, steps.size()), steps.end());
    };
    const auto type = [](NetFrameType t) { return QByteArray(1, static_cast<char>(t)); };

    struct Case {
        const char* what;
        int16_t mode;
        int32_t id;
        QByteArray answer;
        QByteArray begin;
        bool withBytes;
        bool done;
        int32_t idAfter;
    };
    const QByteArray size = QByteArray::number(content.size());
    const std::vector<Case> cases = {
        {"added", kStoreFileAdd, 0, "77", "1 0 " + size, true, true, 77},
        {"replaced", kStoreFileReplace, 77, "77", "2 77 " + size, true, true, 77},
        {"refused", kStoreFileReplace, 77, "0", "2 77 " + size, true, false, 77},
        {"deleted", kStoreFileDelete, 77, "77", "3 77 0", false, true, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.FileAnswer = c.answer;
        progress.clear();
        const qsizetype from = server.Files().size();
        int32_t id = c.id;
        EXPECT_EQ(StoreFileEl(c.mode, path, id, false), c.done);
        EXPECT_EQ(id, c.idAfter);
        ASSERT_TRUE(WaitUntil([&] {
            return !sent(from).empty() && sent(from).back().startsWith(type(NetFrameType::FileEnd));
        }));
        const std::vector<QByteArray> steps = sent(from);
        EXPECT_EQ(steps.front(), type(NetFrameType::FileBegin) + c.begin);
        QByteArray bytes;
        for (size_t i = 1; i + 1 < steps.size(); ++i) {
            EXPECT_TRUE(steps[i].startsWith(type(NetFrameType::FileChunk)));
            bytes += steps[i].mid(1);
        }
        EXPECT_EQ(bytes, c.withBytes ? content : QByteArray());
        if (c.withBytes) {
            // Three chunks: the progress rises and the line ends.
            EXPECT_EQ(progress, (QStringList{QStringLiteral("42"), QStringLiteral("85"), QStringLiteral("99"),
                                             QStringLiteral("200")}));
        }
    }
    // Nothing goes out without a connection.
    EXPECT_TRUE(StopNetworking());
    const qsizetype from = server.Files().size();
    int32_t id = 0;
    EXPECT_FALSE(StoreFileEl(kStoreFileAdd, path, id, false));
    EXPECT_EQ(server.Files().size(), static_cast<size_t>(from));
    InstallStartupHooks(kept);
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

// A person who takes longer over the login window than the server gives a link to log in
// still gets in: the login goes on a new link.
TEST_F(ConnectTest, ALoginTypedAfterTheServersLoginTimeComesOnANewLink)
{
    NetTimings shortLogin;
    shortLogin.LoginMs = 300;
    server.T->SetTimings(shortLogin);
    bool linkGone = false;
    LoginWindow() = [&](LoginWindowRequest& request) {
        windows.push_back(request);
        linkGone = WaitUntil([] { return ProgramNetTransport().AccessLevel(0) < 0; });
        request.User = QStringLiteral("ann");
        request.Password = QStringLiteral("pw");
        return true;
    };
    EXPECT_TRUE(OpenDatabase(Address(), false, QStringLiteral("ann"), QStringLiteral("wrong")));
    EXPECT_TRUE(linkGone);
    EXPECT_EQ(windows.size(), 1u);
    EXPECT_EQ(Model().NetMode, kNetClient);
    EXPECT_EQ(Model().UserIndexNow, 1);
    // The new link began as a copy of the program does, with the typed login.
    const QStringList basics = server.Messages().filter(QStringLiteral("CINFbasic"));
    ASSERT_EQ(basics.size(), 2);
    EXPECT_TRUE(basics[1].endsWith(QStringLiteral("ann") + kSep + QStringLiteral("pw")));
    server.T->SetTimings(NetTimings{});
}

// A reconnection that meets a changed certificate names the change, as a connection made on
// purpose does, and no reconnection tries that server again.
TEST_F(ConnectTest, AReconnectionToAServerWhoseCertificateChangedNamesItAndStops)
{
    const QString key = QStringLiteral("127.0.0.1:") + QString::number(server.Port);
    const QByteArray pinned = QByteArray(64, 'a');
    NetPinStore pins;
    pins.Read = [&](const QString& address) { return address == key ? pinned : QByteArray(); };
    pins.Write = [](const QString&, const QByteArray&) { ADD_FAILURE() << "no pin may change"; };
    SetProgramNetSetup(
        ProgramNetSetup{pins, [](const NetPinQuestion&) { return false; }, Path(QStringLiteral("certs"))});
    QStringList refusals;
    EventHooks().AddLine = [&](const QString& text, const QString&) {
        if (text.startsWith(QLatin1String("Net Error: certificate changed")))
            refusals << text;
    };
    const bool quiet = true;  // as the reconnection connects
    EXPECT_FALSE(ConnectToServer(QStringLiteral("127.0.0.1"), server.Port, QStringLiteral("ann"),
                                 QStringLiteral("pw"), quiet));
    EXPECT_EQ(Model().NetMode, kNetStandAlone);
    ASSERT_FALSE(shown_.empty());
    const QString said = shown_.back().Text;
    EXPECT_NE(said, GetText(1858, 3));
    EXPECT_TRUE(said.contains(QString::fromLatin1(pinned))) << said.toStdString();
    const QByteArray offered = server.T->ServerFingerprint();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_TRUE(said.contains(QString::fromLatin1(offered))) << said.toStdString();
    EXPECT_TRUE(ServerCertificateRefused(QStringLiteral("127.0.0.1"), server.Port));
    ASSERT_EQ(refusals.size(), 1);
    // The next reconnection does not reach the server, and says nothing more.
    const size_t messages = shown_.size();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(ConnectToServer(QStringLiteral("127.0.0.1"), server.Port, QStringLiteral("ann"),
                                     QStringLiteral("pw"), quiet));
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(refusals.size(), 1);
    EXPECT_EQ(shown_.size(), messages);
    // Another server is tried as before.
    EXPECT_FALSE(ServerCertificateRefused(QStringLiteral("127.0.0.1"), server.Port + 1));
}

}  // namespace

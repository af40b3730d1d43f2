/*
 * Builds a small shared database for each test and serves it from the test's own thread. SetUp
 * fills the users and groups of the model in memory and saves the head, then adds three records
 * that differ in who may see them, and only then starts listening. A test goes from Join to
 * LoggedIn to Read, or stops at Join to act as a peer without a login. TearDown ends the share
 * before the base fixture goes.
 */
#pragma once
// The program as server of a shared database: admin at the server; ann and bob of a group that
// sees part of the records, carl of a group without access; client transports of the test over
// loopback.
#include "support/free_port.h"
#include "session/database_fixture.h"
#include "support/wait_until.h"
#include "net/loopback_client.h"

#include "common/param_string.h"
#include "engine/users/access_levels.h"
#include "engine/database/database_builder.h"
#include "engine/model/head_element.h"
#include "engine/records/record_fields.h"
#include "engine/model/root_element.h"
#include "net/net_callback_queue.h"
#include "net/net_clients.h"
#include "net/net_dispatch.h"
#include "net/net_messages.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"
#include "startup/product_definition.h"

#include <QTcpServer>

#include <atomic>
#include <memory>
#include <thread>

using Client = LoopbackClient;

class SharingTest : public DatabaseTest {
protected:
    QStringList lines;
    int port = 0;
    // Lies in a folder open to the readers, but its own rights shut out group 20.
    int32_t hiddenRecord = 0;
    int32_t shownRecord = 0;
    int32_t closedRecord = 0;  // in a folder the readers may not see
    QByteArray hiddenBody;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        // An event of kind K with text T is kept as "K|T".
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            lines << kind + QLatin1Char('|') + text;
        };
        EventHooks().ShowNotification = [](const QString&, const QString&, const QString&, const QString&,
                                           bool) {};
        // NetLoginDelayMs doubles from this unit up to eight of it: 20, 40, 80, then 160 ms from
        // the fourth failure on.
        NetLoginDelayUnitMs() = 20;
        NetInit();
        NewDatabase();
        ModelState& m = Model();
        // admin (full access) works at the server; ann and bob of a group that sees part of
        // the records; carl of a group without access.
        m.Groups.resize(3);
        // The ID 20 comes back in the rights below, as "!g20" and as kFieldGroupLevelBase - 20;
        // change them together.
        m.Groups[1] = GroupDef{20, QStringLiteral("Readers"), 1, QString(), QString()};
        m.Groups[2] = GroupDef{30, QStringLiteral("Nobody"), 0, QString(), QString()};
        m.GroupCount = 3;
        const int32_t fullGroup = m.Groups[0].ID;
        m.Users.resize(4);
        // User IDs are the index plus one: ann is index 1 in the welcome answer but 2 as owner of
        // an edit lock.
        m.Users[0] = UserDef{1, 1, fullGroup, QStringLiteral("admin"), QString(), {}, {}};
        m.Users[1] = UserDef{2, 1, 20, QStringLiteral("ann"), QString(), {}, {}};
        m.Users[2] = UserDef{3, 1, 20, QStringLiteral("bob"), QString(), {}, {}};
        m.Users[3] = UserDef{4, 1, 30, QStringLiteral("carl"), QString(), {}, {}};
        m.UserCount = 4;
        SetUserPassword(m.Users[0], QStringLiteral("Secret0"));
        SetUserPassword(m.Users[1], QStringLiteral("Secret1"));
        SetUserPassword(m.Users[2], QStringLiteral("Secret2"));
        SetUserPassword(m.Users[3], QStringLiteral("Secret3"));
        // Users name their group by ID, so this follows a change of GroupID or of the user list.
        RelinkUserGroups();
        SetPar(m.DatabaseNow.Params, QStringLiteral("login_greeting"), QStringLiteral("Welcome to the club"));
        m.UserIndexNow = 0;
        m.GroupIndexNow = 0;
        ASSERT_TRUE(SaveHeadEl(m.DatabaseNow));
        const int32_t folder = AddFolder(kTopRootID, QStringLiteral("Members"));
        const int32_t form = m.Forms[0].ID;
        shownRecord = NewRecordElement(folder, form, {{1, QStringLiteral("open to all")}});
        // Own levels are switched on and group 20 gets level 0, its field number being the base
        // less the group's ID.
        hiddenRecord = NewRecordElement(folder, form,
                                        {{1, QStringLiteral("board only")},
                                         {kFieldOwnLevels, QStringLiteral("1")},
                                         {kFieldGroupLevelBase - 20, QStringLiteral("0")}});
        ASSERT_GT(hiddenRecord, 0);
        hiddenBody = Body(hiddenRecord);
        const int32_t board = AddFolder(kTopRootID, QStringLiteral("Board"));
        RootData root;
        LoadRootEl(board, root, 0, true);
        SetPar(root.Params, QStringLiteral("!c"), QStringLiteral("1"));
        SetPar(root.Params, QStringLiteral("!g20"), QStringLiteral("0"));
        SaveRootEl(board, root, true);
        // Follows each save of changed folder rights, here and in the tests that open and close
        // the board.
        ResetRootAccess(board);
        // Has no levels of its own, so only the folder keeps it from ann and bob.
        closedRecord = NewRecordElement(board, form, {{1, QStringLiteral("minutes")}});
        ASSERT_GT(closedRecord, 0);

        SetProgramNetSetup(ProgramNetSetup{NetPinStore{}, nullptr, Path(QStringLiteral("certs"))});
        Product().ShareAllowed = true;
        port = ListenOnAFreePort([](int free) { return ShareDatabase(free); });
        ASSERT_NE(port, 0);
        ASSERT_EQ(Model().NetMode, kNetServer);
    }
    void TearDown() override
    {
        // Runs even when an ASSERT in SetUp stopped it before the share began.
        ffnDisShare();
        ProgramNetTransport().SetReadServer(nullptr);
        DatabaseTest::TearDown();
    }

    std::unique_ptr<Client> Join()
    {
        auto c = std::make_unique<Client>();
        // EXPECT, because ASSERT needs a function returning void; a failed connection is reported
        // and the client still returned.
        EXPECT_EQ(c->T.Connect(QString(), port, QString::fromLatin1(kNetAppId), false), 0);
        EXPECT_TRUE(WaitUntil([&] { return c->Count(kNetConnected) > 0; }));
        return c;
    }
    // A client logged in as user with its password.
    std::unique_ptr<Client> LoggedIn(const QString& user, const QString& password)
    {
        auto c = Join();
        c->Send(Basic(user, password));
        // Takes the welcome off the client's messages. The user must not be logged in already,
        // which rules out admin.
        EXPECT_TRUE(c->Next().startsWith(QStringLiteral("CCREwelcome")));
        return c;
    }
    // A client's read, waited for on another thread: here the server's answers come from
    // this thread's event loop.
    static QByteArray Read(Client& c, const QByteArray& request)
    {
        QByteArray answer;
        // -1 while the read runs, then 0 or 1.
        std::atomic<int> result{-1};
        std::thread reader([&] { result = c.T.ReadRequest(request, 10000, answer) ? 1 : 0; });
        // Waits longer than the read's own 10 s limit, so the read has ended before join blocks
        // this thread; answer is used only after join.
        WaitUntil([&] { return result.load() >= 0; }, 15000);
        reader.join();
        EXPECT_EQ(result.load(), 1) << request.constData();
        return answer;
    }
};

/*
 * Sets up both ends of a connection in one process. SetUp builds a database, copies its stored
 * elements into the fake server and closes it, then starts the server and prepares the client's
 * certificate and login answers. It makes no connection itself; Address() gives the text to
 * connect with.
 */
#pragma once
// The program as client of a server of the test on its own thread, which answers reads from
// the elements of a database the engine made: a folder "Members" with one record.
#include "session/database_fixture.h"
#include "support/fake_net_server.h"
#include "support/wait_until.h"

#include "engine/database/database_builder.h"
#include "engine/users/users_login.h"
#include "net/net_callback_queue.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"

#include <QTcpServer>

#include <vector>

class ConnectedClientTest : public DatabaseTest {
protected:
    FakeServer server;
    int32_t folder = 0;
    int32_t record = 0;
    std::vector<LoginWindowRequest> windows;

    void SetUp() override
    {
        DatabaseTest::SetUp();
        EventHooks().ShowNotification = [](const QString&, const QString&, const QString&, const QString&,
                                           bool) {};
        NetInit();
        NewDatabase();
        ModelState& m = Model();
        m.Users[1].Login = QStringLiteral("ann");
        m.Users[1].Active = 1;
        // The server is filled from stored bodies, not from the model, so the user's name must be
        // written before LiveElements reads them.
        ASSERT_TRUE(SaveHeadEl(m.DatabaseNow));
        folder = AddFolder(kTopRootID, QStringLiteral("Members"));
        record = NewRecordElement(folder, m.Forms[0].ID, {{1, QStringLiteral("Ann Smith")}});
        ASSERT_GT(record, 0);
        server.Elements = LiveElements();
        ASSERT_TRUE(CloseDB());

        // Listening on port 0 makes the system pick a free port; the probe closes so that the
        // server can bind that number.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        server.Port = probe.serverPort();
        probe.close();
        server.CertFolder = Path(QStringLiteral("server-certs"));
        server.start();
        ASSERT_TRUE(WaitUntil([&] { return server.Ready.load(); }));
        SetProgramNetSetup(ProgramNetSetup{NetPinStore{}, [](const NetPinQuestion&) { return true; },
                                           Path(QStringLiteral("certs"))});
        LoginWindow() = [this](LoginWindowRequest& request) {
            windows.push_back(request);
            request.User = QStringLiteral("ann");
            request.Password = QStringLiteral("pw");
            return true;
        };
    }
    void TearDown() override
    {
        ffnDisConnect();
        // The condition is never true, so this is only a pause between disconnecting and stopping
        // the server.
        WaitUntil([] { return false; }, 100);
        server.quit();
        server.wait();
        DatabaseTest::TearDown();
    }
    // With port 50000 the text ends in "::50000".
    QString Address() const { return QStringLiteral("127.0.0.1::") + QString::number(server.Port); }
};

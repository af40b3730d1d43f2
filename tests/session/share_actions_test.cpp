// The actions "share" and "deshare" through the action dispatch, against the real sharing of
// the open database on a free port of this computer.
#include "session/database_fixture.h"

#include "actions/action_catalogue.h"
#include "actions/action_executor.h"
#include "engine/users/access_levels.h"
#include "net/net_callback_queue.h"
#include "net/net_messages.h"
#include "net/net_routes.h"
#include "net/share_actions.h"
#include "net/sharing.h"
#include "platform/storage/storage_net.h"
#include "startup/event_report.h"
#include "startup/product_definition.h"
#include "support/action_text.h"

#include <QTcpServer>

namespace {

// Starts each test with an open database, one user with full access, an action catalogue holding
// just the two actions, and a port number that was free a moment ago.
class ShareActions : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Empty handlers keep the events of sharing out of any log and off the screen.
        EventHooks().AddLine = [](const QString&, const QString&) {};
        EventHooks().ShowNotification = [](const QString&, const QString&, const QString&, const QString&,
                                           bool) {};
        NetInit();
        NewDatabase();
        // The one user works with full access.
        ModelState& m = Model();
        m.Users.resize(1);
        m.Users[0] = UserDef{1, 1, m.Groups[0].ID, QStringLiteral("admin"), QString(), {}, {}};
        m.UserCount = 1;
        RelinkUserGroups();
        m.UserIndexNow = 0;
        m.GroupIndexNow = 0;
        // The catalogue text declares share with one parameter, the port, and deshare with none;
        // the actions are looked up in it when Run dispatches them.
        ASSERT_TRUE(LoadActionCatalogueText("test catalogue\r\n***\r\n"
                                            "0,b,help_share,share,\"NET: Share\",1\r\n1,\"Port\",\"\"\r\n\r\n"
                                            "0,b,help_deshare,deshare,\"NET: End the share\",0\r\n"));
        ResetActionArms();
        SetProgramNetSetup(ProgramNetSetup{NetPinStore{}, nullptr, Path(QStringLiteral("certs"))});
        // Listening on port 0 makes the system choose a free port. The probe is closed again so
        // that the share action can listen on that number itself.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port_ = QString::number(probe.serverPort());
        probe.close();
        Product().ShareAllowed = true;
    }
    void TearDown() override
    {
        // Ends a share that a failed case may have left open, before the database under it is
        // closed.
        ffnDisShare();
        ProgramNetTransport().SetReadServer(nullptr);
        Model().NetMode = kNetStandAlone;
        DatabaseTest::TearDown();
    }

    static QString Run(const QString& code, const QStringList& pars = {})
    {
        return RunActionStr(Act(code, pars), &Model().RecordNow, nullptr);
    }

    QString port_;
};

TEST_F(ShareActions, ShareAndDeshareFollowTheRoleOfThisCopy)
{
    struct Case {
        const char* name;
        int16_t modeBefore;
        bool allowed;
        QString code;
        int16_t modeAfter;
        QString result;
    };
    // The rows build on each other: the third opens the share, the fourth asks again while it is
    // open and the fifth ends it. Ending returns "0" just as a refusal does, so the mode
    // afterwards is what tells them apart.
    const std::vector<Case> cases = {
        {"the product does not allow sharing", kNetStandAlone, false, "share", kNetStandAlone, "0"},
        {"a client does not share", kNetClient, true, "share", kNetClient, "0"},
        {"sharing on the port", kNetStandAlone, true, "share", kNetServer, "1"},
        {"a server does not share again", kNetServer, true, "share", kNetServer, "0"},
        {"ending the share", kNetServer, true, "deshare", kNetStandAlone, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model().NetMode = c.modeBefore;
        Product().ShareAllowed = c.allowed;
        EXPECT_EQ(Run(c.code, {port_}), c.result);
        EXPECT_EQ(Model().NetMode, c.modeAfter);
        // The client role is only a value set for the row, with no connection behind it, so it is
        // taken back at once.
        if (c.modeAfter == kNetClient)
            Model().NetMode = kNetStandAlone;
    }
}

TEST(ActionSharePort, TheActionsPortOrTheDefault)
{
    // An empty text and "0" both give the default 6420, while "7000" is used as it is.
    const std::pair<const char*, int32_t> cases[] = {{"", 6420}, {"0", 6420}, {"7000", 7000}};
    for (const auto& [text, port] : cases)
        EXPECT_EQ(ActionSharePort(QString::fromLatin1(text)), port) << text;
}

}  // namespace

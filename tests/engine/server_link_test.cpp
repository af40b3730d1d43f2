/*
 * Checks what callers get from the server requests while a link is open, refused or closed. Server
 * builds a ServerLink from lambdas that log each request in asked and answer by a fixed rule, and
 * the event hook logs reported lines in events; the tests compare both logs. The link and the hook
 * live in module state and point back into the fixture, so that state is reset around each test.
 */
#include "engine/server_link.h"

#include "platform/vb/module_reset.h"
#include "startup/event_report.h"
#include "startup/text_table.h"
#include "support/english_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct ServerLinkTest : ::testing::Test {
    QStringList events, asked;
    void SetUp() override
    {
        ResetAllModuleState();
        ASSERT_TRUE(LoadEnglishTexts());
        // The kind goes in front, so an offline report is logged as "error|" and its text.
        EventHooks().AddLine = [this](const QString& text, const QString& kind) {
            events << kind + QLatin1Char('|') + text;
        };
    }
    void TearDown() override
    {
        ResetTextTable();
        // Closes the link as well, whose lambdas would otherwise outlive the fixture they write
        // to.
        ResetAllModuleState();
    }
    // A link whose server accepts everything but "no" and answers every question.
    ServerLink Server()
    {
        ServerLink link;
        link.RequestLock = [this](const QString& request, bool wait, bool) {
            asked << QStringLiteral("lock ") + request + (wait ? QStringLiteral(" wait") : QString());
            return request != QLatin1String("no");
        };
        link.RequestAction = [this](const QString& request) {
            asked << QStringLiteral("action ") + request;
            return request != QLatin1String("no");
        };
        // Echoes the code, so the answer shows which question arrived: TIME gives TIME-answer.
        link.Ask = [this](const QString& code) {
            asked << QStringLiteral("ask ") + code;
            return code + QStringLiteral("-answer");
        };
        return link;
    }
};

}  // namespace

TEST_F(ServerLinkTest, RequestsReachTheServerOnlyWhileTheLinkIsOpen)
{
    struct Case {
        const char* what;
        bool open;
        QString request;
        bool lockAnswer, actionAnswer;
        QString answer;
        QStringList asked;
    };
    const QString offline = QStringLiteral("error|") + GetText(1863, 0);
    // The word "no" is refused for a lock and an operation, yet the question after it is still
    // answered. With the link closed the calls give false, false and an empty text, and asked
    // stays empty.
    const Case cases[] = {
        {"open, accepted",
         true,
         "rec",
         true,
         true,
         "TIME-answer",
         {"lock rec wait", "action rec", "ask TIME"}},
        {"open, refused", true, "no", false, false, "TIME-answer", {"lock no wait", "action no", "ask TIME"}},
        {"closed: nothing is sent", false, "rec", false, false, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        events.clear();
        // The closed case follows open ones, so the link must be closed explicitly or the earlier
        // one would still answer.
        if (c.open)
            OpenServerLink(Server());
        else
            CloseServerLink();
        EXPECT_EQ(ServerLinkOpen(), c.open);
        EXPECT_EQ(RequestServerLock(c.request, true, false), c.lockAnswer);
        EXPECT_EQ(RequestServerOperation(c.request), c.actionAnswer);
        EXPECT_EQ(AskServer(QStringLiteral("TIME")), c.answer);
        EXPECT_EQ(asked, c.asked);
        // Only an operation that could not reach the server is reported; a refusal is the
        // server's to tell.
        EXPECT_EQ(events.contains(offline), !c.open) << events.join(QLatin1Char('\n')).toStdString();
    }
}

// A new record the server made comes back as the record it answered with; a refusal or a
// closed link gives none, and only the closed link is reported.
TEST_F(ServerLinkTest, ANewRecordIsTheServersAnswerToTheRequest)
{
    const QString offline = QStringLiteral("error|") + GetText(1863, 0);
    ServerLink link = Server();
    // Would give record 77 after a refusal too. The ID 0 expected for "no" therefore shows that
    // the record is taken only when the action was accepted.
    link.AnsweredRecord = [] {
        RecordData r;
        r.ID = 77;
        return r;
    };
    OpenServerLink(link);
    EXPECT_EQ(RequestServerNewRecord(QStringLiteral("new_record")).ID, 77);
    EXPECT_EQ(RequestServerNewRecord(QStringLiteral("no")).ID, 0);
    // A new record is requested as an action; no lock is asked for.
    EXPECT_EQ(asked, (QStringList{"action new_record", "action no"}));
    EXPECT_TRUE(events.isEmpty());
    CloseServerLink();
    EXPECT_EQ(RequestServerNewRecord(QStringLiteral("new_record")).ID, 0);
    // Compares the whole list: exactly one report, from the call made after closing.
    EXPECT_EQ(events, QStringList{offline});
}

TEST_F(ServerLinkTest, AResetClosesTheLink)
{
    OpenServerLink(Server());
    ResetAllModuleState();
    EXPECT_FALSE(ServerLinkOpen());
    // An empty answer alone could come from a server; the empty log below shows that none was
    // asked.
    EXPECT_TRUE(AskServer(QStringLiteral("DATE")).isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

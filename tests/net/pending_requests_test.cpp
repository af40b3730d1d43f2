/*
 * Checks how a request for an answer is registered, matched with arriving events and collected by
 * waiting. AddPendingRequest returns an id, MarkPendingRequests answers the open requests that fit
 * an event, and WaitPendingRequest reports the outcome for an id and removes the request. The
 * first tests mark before they wait; the last two deliver the event through the call-back queue
 * while the wait is running. Requests and the last answer are module state, so the fixture resets
 * it around a test.
 */
#include "net/pending_requests.h"

#include "net/net_callback_queue.h"
#include "net/net_messages.h"
#include "platform/vb/module_reset.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <vector>

namespace {

class PendingTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAllModuleState(); }
    void TearDown() override { ResetAllModuleState(); }
};

struct MarkCase {
    const char* name;
    int32_t kind;
    int32_t client;
    const char* prefix;
    int32_t eventKind;
    int32_t eventClient;
    const char* text;
    bool answered;
};

TEST_F(PendingTest, AnEventAnswersTheRequestsItMatches)
{
    // A request with client -1 takes any sender, one with client 0 takes sender 0 only. The text
    // must begin with the prefix in the same case, so ACTR12 is not answered by ACTR1 or actr12.
    // The literal after \x08 is split because the digit 1 would otherwise be read as part of the
    // hex escape.
    const std::vector<MarkCase> cases = {
        {"any text, any sender", 300, -1, "", 300, 7, "DBCHx", true},
        {"other kind", 300, -1, "", 301, 7, "DBCHx", false},
        {"sender 0 only", 204, 0, "lev0", 204, 0, "lev0 ok", true},
        {"sender 0, event from 3", 204, 0, "lev0", 204, 3, "lev0", false},
        {"prefix with sequence", 300, -1, "ACTR12", 300, 0,
         "ACTR12\x08"
         "1",
         true},
        {"prefix cut short", 300, -1, "ACTR12", 300, 0, "ACTR1", false},
        {"lower case", 300, -1, "ACTR12", 300, 0, "actr12", false},
        {"empty text, empty prefix", 202, 0, "", 202, 0, "", true},
    };
    for (const MarkCase& c : cases) {
        // With a time-out of 0 the rows without a match end at once instead of holding up the
        // test.
        const int32_t id = AddPendingRequest(c.kind, QString::fromLatin1(c.prefix), c.client, 0);
        MarkPendingRequests(c.eventKind, c.eventClient, QString::fromLatin1(c.text));
        EXPECT_EQ(WaitPendingRequest(id), c.answered ? kPendingAnswered : kPendingTimedOut) << c.name;
        if (c.answered)
            EXPECT_EQ(LastAnswer(), QString::fromLatin1(c.text)) << c.name;
        // A wait removes its request whether it was answered or timed out.
        EXPECT_EQ(Pending().PendingCount, 0) << c.name;
    }
}

TEST_F(PendingTest, OneEventAnswersTwoRequestsAndALaterOneReplacesTheText)
{
    const int32_t a = AddPendingRequest(300, QStringLiteral("DRES"), -1, 1000);
    const int32_t b = AddPendingRequest(300, QStringLiteral("DRES"), -1, 1000);
    EXPECT_NE(a, b);
    MarkPendingRequests(300, 1, QStringLiteral("DRES1"));
    // Both requests are answered already, yet this event still replaces the text that LastAnswer
    // gives after the wait.
    MarkPendingRequests(300, 1, QStringLiteral("DRES2"));
    EXPECT_EQ(WaitPendingRequest(b), kPendingAnswered);
    EXPECT_EQ(LastAnswer(), QStringLiteral("DRES2"));
    EXPECT_EQ(WaitPendingRequest(a), kPendingAnswered);
    EXPECT_EQ(WaitPendingRequest(a), kPendingUnknown);  // collected
    EXPECT_EQ(WaitPendingRequest(12345), kPendingUnknown);
}

TEST_F(PendingTest, RemovingTheMiddleRequestKeepsTheOthers)
{
    const int32_t a = AddPendingRequest(300, QStringLiteral("A"), -1, 1000);
    // Only the middle request has a time-out of 0, so it is the one that leaves while its
    // neighbours stay open.
    const int32_t b = AddPendingRequest(300, QStringLiteral("B"), -1, 0);
    const int32_t c = AddPendingRequest(300, QStringLiteral("C"), -1, 1000);
    EXPECT_EQ(WaitPendingRequest(b), kPendingTimedOut);
    EXPECT_EQ(Pending().PendingCount, 2);
    MarkPendingRequests(300, 0, QStringLiteral("A"));
    MarkPendingRequests(300, 0, QStringLiteral("C"));
    // Collected in the reverse order of arrival: LastAnswer has to give the text of the request
    // just waited for, not that of the latest event.
    EXPECT_EQ(WaitPendingRequest(c), kPendingAnswered);
    EXPECT_EQ(LastAnswer(), QStringLiteral("C"));
    EXPECT_EQ(WaitPendingRequest(a), kPendingAnswered);
    EXPECT_EQ(LastAnswer(), QStringLiteral("A"));
}

TEST_F(PendingTest, TimeOutEndsTheWaitOnlyAfterItsTime)
{
    using Clock = std::chrono::steady_clock;
    const int32_t id = AddPendingRequest(300, QStringLiteral("ACTR1"), -1, 150);
    const auto t0 = Clock::now();
    EXPECT_EQ(WaitPendingRequest(id), kPendingTimedOut);
    EXPECT_GE(Clock::now() - t0, std::chrono::milliseconds(150));
}

TEST_F(PendingTest, AWaitLetsEventsAndTimersRunAndIsAnsweredThroughTheQueue)
{
    // An event that reaches the program while the caller waits: through the call-back
    // queue and its pump, as the transport's call-back delivers it.
    NetInit();
    NetQueue().Dispatch = [](int32_t token, int32_t) {
        MarkPendingRequests(300, 0, QStringLiteral("CCREwelcome") + QString::number(token));
    };
    int ticks = 0;
    QTimer timer;
    // The third tick, after about 30 ms, queues token 42. The pump must then run inside the wait,
    // and Dispatch turns the token into the text CCREwelcome42. The 10000 ms time-out is only
    // there to end a failed run.
    QObject::connect(&timer, &QTimer::timeout, [&ticks] {
        if (++ticks == 3)
            NetTextWindowProc(kNetTextHwnd, kNetCallbackMessage, 42, 0);
    });
    timer.start(10);
    const int32_t id = AddPendingRequest(300, QStringLiteral("CCRE"), 0, 10000);
    EXPECT_EQ(WaitPendingRequest(id), kPendingAnswered);
    EXPECT_EQ(LastAnswer(), QStringLiteral("CCREwelcome42"));
    EXPECT_GE(ticks, 3);
}

TEST_F(PendingTest, AWaitInsideAHandlerIsNotAnsweredAndEndsByItsTimeOut)
{
    NetInit();
    // Starts with a value the test does not expect, so a handler that never ran cannot pass.
    int32_t inner = kPendingUnknown;
    NetQueue().Dispatch = [&inner](int32_t token, int32_t) {
        if (token == 1) {
            const int32_t id = AddPendingRequest(300, QStringLiteral("ACTR"), -1, 200);
            // Token 2 would bring the answer, but the turn for token 1 is still running and does
            // not re-enter. It stays queued until the 200 ms wait has timed out and this handler
            // has returned.
            NetTextWindowProc(kNetTextHwnd, kNetCallbackMessage, 2, 0);
            inner = WaitPendingRequest(id);
        } else {
            MarkPendingRequests(300, 0, QStringLiteral("ACTR"));
        }
    };
    NetTextWindowProc(kNetTextHwnd, kNetCallbackMessage, 1, 0);
    NetPump();
    EXPECT_EQ(inner, kPendingTimedOut);
    EXPECT_EQ(NetQueue().CallbackQueueCount, 0);  // the answer was handled after it
}

}  // namespace

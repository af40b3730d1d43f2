/*
 * Checks the call-back queue from the message that fills it to the pump that empties it. The
 * fixture resets the module state, runs NetInit and puts in a Dispatch that notes the tokens, so a
 * test can queue events, call NetPump and compare the order. The queue, its Busy flag, Dispatch
 * and the text box procedures sit in the shared object behind NetQueue(), so the state is reset
 * both before and after a test.
 */
#include "net/net_callback_queue.h"
#include "net/net_messages.h"

#include "platform/vb/module_reset.h"

#include <gtest/gtest.h>

#include <QThread>

#include <stdexcept>
#include <vector>

namespace {

class NetQueueTest : public ::testing::Test {
protected:
    std::vector<int32_t> dispatched;
    void SetUp() override
    {
        ResetAllModuleState();
        NetInit();
        NetQueue().Dispatch = [this](int32_t token, int32_t) { dispatched.push_back(token); };
    }
    void TearDown() override { ResetAllModuleState(); }
};

struct ProcCase {
    int32_t msg;
    bool queued;
    int32_t result;
};

TEST_F(NetQueueTest, CallbackMessagesAreQueuedAndOthersReachThePreviousProcedure)
{
    // The text box's own procedure before ours took its place.
    std::vector<int32_t> seen;
    // NetInit has subclassed the text box already, and SubclassNetText returns 0 while that holds.
    // Releasing first lets the recording procedure below be the one that is saved as the previous
    // one.
    NetReleaseCallbackWindow();
    NetQueue().NetTextProc = [&seen](int32_t, int32_t msg, int32_t, int32_t) {
        seen.push_back(msg);
        return msg * 2;
    };
    ASSERT_EQ(SubclassNetText(kNetTextHwnd), kNetTextHwnd);
    // Messages 0x400 and 0xB0 add one entry and return -1. The others go on to the recorder and
    // return its doubled number: 0x401 gives 0x802, 0x0F gives 0x1E.
    const std::vector<ProcCase> cases = {
        {0x400, true, -1}, {0xB0, true, -1}, {0x401, false, 0x802}, {0x0F, false, 0x1E}, {0, false, 0},
    };
    for (const ProcCase& c : cases) {
        const int32_t before = NetQueue().CallbackQueueCount;
        EXPECT_EQ(NetQueue().NetTextProc(kNetTextHwnd, c.msg, 7, 3), c.result) << c.msg;
        EXPECT_EQ(NetQueue().CallbackQueueCount, before + (c.queued ? 1 : 0)) << c.msg;
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0x401, 0x0F, 0}));
}

TEST_F(NetQueueTest, SubclassAndRestoreHappenOnce)
{
    // NetInit subclassed already: a second time keeps the saved procedure.
    EXPECT_EQ(SubclassNetText(kNetTextHwnd), 0);
    NetReleaseCallbackWindow();
    EXPECT_FALSE(NetQueue().PrevNetTextProc);
    EXPECT_EQ(RestoreNetTextProc(kNetTextHwnd), 0);
    // A second NetInit subclasses again, empties the queue and keeps what it saved first.
    NetInit();
    QueueNetCallback(1, 0);
    NetInit();
    EXPECT_EQ(NetQueue().CallbackQueueCount, 0);
    EXPECT_EQ(SubclassNetText(kNetTextHwnd), 0);
    // Two NetInit calls still leave one procedure to restore: the first restore returns the window
    // handle, the next finds nothing and returns 0.
    EXPECT_EQ(RestoreNetTextProc(kNetTextHwnd), kNetTextHwnd);
    EXPECT_EQ(RestoreNetTextProc(kNetTextHwnd), 0);
}

TEST_F(NetQueueTest, EventsGoInArrivalOrderOncePerEventIncludingEmptyOnes)
{
    // Token 3 is queued with 0 as its second argument and must still be dispatched in its place.
    for (int32_t t : {5, 3, 9})
        QueueNetCallback(t, t == 3 ? 0 : 10);
    NetPump();
    EXPECT_EQ(dispatched, (std::vector<int32_t>{5, 3, 9}));
    EXPECT_EQ(NetQueue().CallbackQueueCount, 0);
    EXPECT_FALSE(NetQueue().Busy);
}

TEST_F(NetQueueTest, EmptyQueueReturnsAtOnceLeavingTheFlag)
{
    NetQueue().Busy = false;
    NetPump();
    EXPECT_FALSE(NetQueue().Busy);
    EXPECT_TRUE(dispatched.empty());
}

TEST_F(NetQueueTest, ASlowDispatchEndsTheTurnAndTheRestWaitForTheNext)
{
    // The sleep of 450 ms has to outlast the time one turn may take, or tokens 2 and 3 would go
    // out in the same turn.
    NetQueue().Dispatch = [this](int32_t token, int32_t) {
        dispatched.push_back(token);
        if (token == 1)
            QThread::msleep(450);
    };
    for (int32_t t : {1, 2, 3})
        QueueNetCallback(t, 0);
    NetPump();
    EXPECT_EQ(dispatched, std::vector<int32_t>{1});
    EXPECT_EQ(NetQueue().CallbackQueueCount, 2);
    EXPECT_TRUE(NetQueue().PumpScheduled);  // the drain goes on by itself
    NetPump();
    EXPECT_EQ(dispatched, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(NetQueueTest, EventsArrivingDuringADispatchWaitBehindItAndTheTurnDoesNotReenter)
{
    NetQueue().Dispatch = [this](int32_t token, int32_t) {
        dispatched.push_back(token);
        EXPECT_GE(NetQueue().CallbackQueueCount, 1);  // the entry stays while it runs
        if (token == 1) {
            QueueNetCallback(2, 0);
            NetPump();  // a nested turn returns at once
            // Token 2 is queued but not dispatched yet: the outer turn takes it after this handler
            // returns.
            EXPECT_EQ(dispatched.size(), 1u);
        }
    };
    QueueNetCallback(1, 0);
    NetPump();
    EXPECT_EQ(dispatched, (std::vector<int32_t>{1, 2}));
}

TEST_F(NetQueueTest, AThrowingHandlerLosesOnlyItsEvent)
{
    NetQueue().Dispatch = [this](int32_t token, int32_t) {
        dispatched.push_back(token);
        if (token == 1)
            throw std::runtime_error("broken handler");
    };
    QueueNetCallback(1, 0);
    QueueNetCallback(2, 0);
    NetPump();
    EXPECT_EQ(dispatched, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(NetQueue().CallbackQueueCount, 0);
    EXPECT_FALSE(NetQueue().Busy);
}

TEST_F(NetQueueTest, QueueGrowsPastItsSizeWithoutLosingEvents)
{
    // Tokens run from 0 to kCallbackQueueSize + 9, so the last one dispatched shows that the
    // entries past the starting size kept their order.
    for (int32_t t = 0; t < kCallbackQueueSize + 10; ++t)
        QueueNetCallback(t, 0);
    EXPECT_EQ(NetQueue().CallbackQueueCount, kCallbackQueueSize + 10);
    NetPump();
    ASSERT_EQ(dispatched.size(), static_cast<size_t>(kCallbackQueueSize + 10));
    EXPECT_EQ(dispatched.back(), kCallbackQueueSize + 9);
}

}  // namespace

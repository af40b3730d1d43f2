#include "common/listener_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& Heard()
{
    static std::vector<std::string> heard;
    return heard;
}
void First(int n)
{
    Heard().push_back("first " + std::to_string(n));
}
void Second(int n)
{
    Heard().push_back("second " + std::to_string(n));
}

class ListenerListTest : public ::testing::Test {
protected:
    void SetUp() override { Heard().clear(); }
    ListenerList<int> list_;
};

TEST_F(ListenerListTest, NobodyWatchingIsNoFault)
{
    EXPECT_TRUE(list_.Empty());
    list_.Notify(1);
    EXPECT_TRUE(Heard().empty());
}

// An installer that runs twice (the program's, then a check that runs every installer again)
// must not make the views refresh twice.
TEST_F(ListenerListTest, AFunctionSubscribedTwiceIsToldOnceInTheOrderItCame)
{
    list_.Subscribe(First);
    list_.Subscribe(Second);
    list_.Subscribe(First);
    list_.Notify(7);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"first 7", "second 7"}));
}

TEST_F(ListenerListTest, ResetKeepsTheProgramsListenersAndDropsATestsOwn)
{
    list_.Subscribe(First);
    list_.Add([](int n) { Heard().push_back("test " + std::to_string(n)); });
    list_.Notify(1);
    list_.Reset();
    list_.Notify(2);
    list_.Mute();
    list_.Notify(3);
    list_.Reset();
    list_.Notify(4);
    list_.Clear();
    list_.Reset();
    list_.Notify(5);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"first 1", "test 1", "first 2", "first 4"}));
}

// A listener that subscribes or mutes while being told changes who is told next time only.
TEST_F(ListenerListTest, AChangeDuringTheNoticeCountsFromTheNextOne)
{
    list_.Add([this](int n) {
        Heard().push_back("adds " + std::to_string(n));
        list_.Subscribe(Second);
    });
    list_.Add([this](int n) {
        Heard().push_back("mutes " + std::to_string(n));
        list_.Mute();
    });
    list_.Notify(1);
    list_.Notify(2);
    list_.Reset();
    list_.Notify(3);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"adds 1", "mutes 1", "second 3"}));
}

}  // namespace

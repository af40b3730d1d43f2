/*
 * Checks the random sequence as shared state that every Rnd call reads, so each test begins with
 * ResetRandomState to be independent of test order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vb/vb_random.h"

using namespace vb;

TEST(VbRandom, UnseededSequenceIsTheOriginals)
{
    ResetRandomState();
    const float want[] = {0.7055475f, 0.533424f, 0.5795186f};
    for (float w : want)
        EXPECT_NEAR(Rnd(), w, 1e-6);
}

TEST(VbRandom, NegativeReseedsZeroRepeats)
{
    ResetRandomState();
    EXPECT_NEAR(Rnd(-1), 0.224007f, 1e-6);
    const float next = Rnd();
    // Zero returns the last value without advancing, so asking twice gives the same number.
    EXPECT_EQ(Rnd(0), next);
    EXPECT_EQ(Rnd(0), next);
    // The same negative number starts the same sequence again.
    std::vector<float> a, b;
    Rnd(-7.5);
    for (int i = 0; i < 5; ++i)
        a.push_back(Rnd(1));
    Rnd(-7.5);
    for (int i = 0; i < 5; ++i)
        b.push_back(Rnd());
    EXPECT_EQ(a, b);
}

TEST(VbRandom, ValuesStayInRangeAndRandomizeIsDeterministic)
{
    ResetRandomState();
    Randomize(42);
    std::vector<float> a;
    for (int i = 0; i < 1000; ++i) {
        const float r = Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        a.push_back(r);
    }
    ResetRandomState();
    Randomize(42);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Rnd(), a[i]);
    // Without this reset, the new seed would meet a generator already moved on by 1000 draws.
    ResetRandomState();
    Randomize(43);
    EXPECT_NE(Rnd(), a[0]);
}

// The engine's seeded generator: a seed fixes the sequence, helpers keep
// their ranges.
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Random;

namespace {

// Checks that the seed alone decides the sequence and that the helpers keep their bounds. Each
// call of draws moves the given generator on, so a sequence repeats only after a reseed.
std::vector<double> draws(Random& random, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) out.push_back(random.unit());
    return out;
}

TEST(RandomTest, ReseedingRepeatsTheSequence) {
    Random random(11);
    const auto first = draws(random, 20);
    random.reseed(11);
    EXPECT_EQ(draws(random, 20), first);
    random.reseed(12);
    EXPECT_NE(draws(random, 20), first);
    EXPECT_EQ(random.seed(), 12u);
}

TEST(RandomTest, HelpersStayInTheirRanges) {
    Random random(3);
    bool sawLo = false, sawHi = false;
    // The seed is fixed, so the 2000 rounds give the same result on each run.
    for (int i = 0; i < 2000; ++i) {
        const double u = random.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const double s = random.spread(2.5);
        ASSERT_GE(s, -2.5);
        ASSERT_LT(s, 2.5);
        const int k = random.between(-2, 2);
        ASSERT_GE(k, -2);
        ASSERT_LE(k, 2);
        sawLo |= k == -2;
        sawHi |= k == 2;
    }
    EXPECT_TRUE(sawLo && sawHi);  // both ends are reachable
    EXPECT_EQ(random.between(5, 5), 5);
    // With the bounds reversed the first one is returned: between(5, 1) gives 5.
    EXPECT_EQ(random.between(5, 1), 5);
}

}  // namespace

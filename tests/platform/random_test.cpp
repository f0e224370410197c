/*
 * Checks a seeded generator by sampling: draws keep to their bounds, and equal seeds replay equal
 * sequences.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/random.h"

namespace cr {
namespace {

TEST(Random, DrawsStayInTheirRangesAndTheIntegerTopIsNeverDrawn) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = r.Range(-45.0f, 45.0f);
        ASSERT_GE(f, -45.0f);
        ASSERT_LE(f, 45.0f);
        const int k = r.Range(20, 40);
        ASSERT_GE(k, 20);
        ASSERT_LT(k, 40);
        seen.insert(k);
    }
    // The half-open range 20 to 40 holds 20 integers, so 20 distinct values means 20 through 39
    // all came up.
    EXPECT_EQ(seen.size(), 20u) << "every value below the top appears";
    EXPECT_EQ(r.Range(5, 5), 5) << "an empty range gives its start";
}

TEST(Random, TheSameSeedGivesTheSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Value();
        EXPECT_EQ(x, b.Value());
        // One differing draw is enough, since different seeds may still agree on single values.
        differs |= x != c.Value();
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(a.Draws(), 100u);
}

}  // namespace
}  // namespace cr

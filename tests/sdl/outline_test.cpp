// The outlines panels and fills are cut from: where they start, which way they run, and what a fill
// keeps of them.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/draw/outline.h"

namespace cr::sdl::test {
namespace {

// Twice the signed area: negative for a clockwise outline (y up).
float SignedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

TEST(OutlineTest, RoundedRectStartsAtTheTopAndRunsClockwise) {
    for (const float radius : {0.0f, 0.3f, 5.0f}) {
        SCOPED_TRACE(radius);
        std::vector<Vec2> out;
        RoundedRectOutline(4, 2, radius, 100, out);
        ASSERT_GE(out.size(), 4u);
        EXPECT_FLOAT_EQ(out[0].x, 0);
        EXPECT_FLOAT_EQ(out[0].y, 1);
        EXPECT_LT(SignedArea2(out), 0);
        // A radius beyond half the short side makes round ends, never a bulge past the rectangle.
        const float r = std::min(radius, 1.0f);
        const float area = 4 * 2 - (4 - PI) * r * r;
        EXPECT_NEAR(-SignedArea2(out) / 2, area, 0.01f);
        for (Vec2 p : out) {
            EXPECT_LE(std::fabs(p.x), 2.0001f);
            EXPECT_LE(std::fabs(p.y), 1.0001f);
        }
    }
}

TEST(OutlineTest, ClipRightKeepsTheLeftPart) {
    std::vector<Vec2> rect, cut;
    RoundedRectOutline(4, 2, 0, 100, rect);
    for (const float fill : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(fill);
        ClipRight(rect, -2 + 4 * fill, cut);
        EXPECT_NEAR(std::fabs(SignedArea2(cut)) / 2, 8 * fill, 1e-4f);
        for (Vec2 p : cut) EXPECT_LE(p.x, -2 + 4 * fill + 1e-5f);
    }
    ClipRight(rect, 5, cut);
    EXPECT_NEAR(std::fabs(SignedArea2(cut)) / 2, 8, 1e-4f);
    ClipRight(rect, -3, cut);
    EXPECT_TRUE(cut.empty());
}

struct SweepCase {
    float fraction;
    Vec2 end;  // where the hand stops on a 2 x 2 square
};

TEST(OutlineTest, RadialChainSweepsClockwiseFromTheTop) {
    std::vector<Vec2> square, chain;
    RoundedRectOutline(2, 2, 0, 100, square);
    for (const SweepCase sc : {SweepCase{0.125f, {1, 1}}, SweepCase{0.25f, {1, 0}}, SweepCase{0.5f, {0, -1}},
                               SweepCase{0.625f, {-1, -1}}, SweepCase{0.875f, {-1, 1}}, SweepCase{1.0f, {0, 1}}}) {
        SCOPED_TRACE(sc.fraction);
        RadialChain(square, sc.fraction, chain);
        ASSERT_GE(chain.size(), 2u);
        EXPECT_NEAR(chain.front().x, 0, 1e-5f);
        EXPECT_NEAR(chain.front().y, 1, 1e-5f);
        EXPECT_NEAR(chain.back().x, sc.end.x, 1e-4f);
        EXPECT_NEAR(chain.back().y, sc.end.y, 1e-4f);
        // The fan about the centre covers that share of the square.
        std::vector<Vec2> fan = chain;
        fan.push_back({0, 0});
        EXPECT_NEAR(std::fabs(SignedArea2(fan)) / 2, 4 * sc.fraction, 1e-3f);
    }
    RadialChain(square, 0, chain);
    EXPECT_TRUE(chain.empty());
}

}  // namespace
}  // namespace cr::sdl::test

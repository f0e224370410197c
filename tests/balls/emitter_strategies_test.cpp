// The nine patterns' waves. Each wave is replayed on a second random source seeded like the scene's,
// drawing in the order the game defines, so a wrong order, range or threshold shows up as a wrong ball.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "balls/emitter_strategy_all_colors_same_direction.h"
#include "balls/emitter_strategy_four_different_parallel.h"
#include "balls/emitter_strategy_round_trip.h"
#include "balls/emitter_strategy_two_different_parallel.h"
#include "balls/level_color.h"
#include "balls_world.h"
#include "game/power_up.h"

namespace cr::balls_test {
namespace {

// One ball a replay predicts. Angles are kept raw, as the pattern produces them, so -30 and 330
// count as different values here.
struct ExpectedBall {
    float angle;  // as passed to ball creation (the trail is turned by exactly this)
    ColorType color;
    float distance;
    int size;
};
// Balls in creation order, plus the value EmitWave should return. lastDist starts at 0 so
// RandomGroup can raise it with std::max; the other replays set it outright.
struct ExpectedWave {
    std::vector<ExpectedBall> balls;
    float lastDist = 0;
};

// ---- the shared draws, replayed
float Zone(Random& r, float groupSize) {
    return r.Value() > 0.5f ? r.Range(-45.0f, 45.0f - groupSize) : r.Range(135.0f, 225.0f - groupSize);
}
// Like Zone, but with a margin on both sides for balls that later scatter around the angle. With
// maxa 15 the result lies in -30 to 30 or 150 to 210, so an offset of up to 15 either way stays
// inside the zone.
float Inner(Random& r, float maxa) {
    return r.Value() > 0.5f ? r.Range(-45.0f + maxa, 45.0f - maxa) : r.Range(135.0f + maxa, 225.0f - maxa);
}
// The whole-number Range leaves out its upper bound, so three colours give 0, 1 or 2, which are
// TYPE_1 to TYPE_3.
ColorType Colour(Random& r, int colours) { return static_cast<ColorType>(r.Range(0, colours)); }
// Takes one draw for a small ball and two for the others. The number of draws therefore depends on
// the result, and one wrong size decision shifts every later draw of the wave.
int Size(Random& r) {  // a ball without power-up outside heal levels
    if (r.Value() > 0.4f) return 10;
    return r.Value() > 0.5f ? 20 : 30;
}
float Wrap(float a) { return EmitterStrategy::ClampAngle(a); }

using Replay = std::function<ExpectedWave(Random&, int colours)>;

// Angle and colour are drawn in statements of their own, before the size, which fixes the order of
// the draws.
ExpectedWave RandomBall(Random& r, int n) {
    const float a = Zone(r, 0);
    const ColorType c = Colour(r, n);
    return {{{a, c, 6, Size(r)}}, 6};
}

// Two or three balls of one colour. The reserved width is 40 or 50 degrees while the balls spread
// over only 30 from the start: with three balls the start is at most -5 at the top, so the
// farthest ball sits at 25 or less.
ExpectedWave RandomGroup(Random& r, int colours) {
    const int n = r.Range(2, 4);
    const float start = Zone(r, 10.0f * static_cast<float>(n) + 20.0f);
    const ColorType c = Colour(r, colours);
    ExpectedWave w;
    for (int i = 0; i < n; ++i) {
        // Every ball takes its angle draw before its distance draw; swapping these two lines would
        // give both different values.
        const float a = r.Range(start, start + 30.0f);
        const float d = 6.0f + r.Range(0.0f, 2.0f);
        w.balls.push_back({a, c, d, 0});
        // Distances are random, so the farthest ball need not be the last one made; the maximum is
        // what counts.
        w.lastDist = std::max(w.lastDist, d);
    }
    for (auto& b : w.balls) b.size = Size(r);  // sized after the whole group is made
    return w;
}

// Draws colour, count (4 to 11), start and direction, in that order, and nothing for sizes because
// every ball is 10. The angles come from the game's own Sweep, so this replay checks the draws
// around it; the sweep itself is checked against fixed angles further down.
ExpectedWave RoundTrip(Random& r, int colours) {
    const ColorType c = Colour(r, colours);
    const int n = r.Range(4, 12);
    const float start = r.Range(0.0f, 360.0f);
    const bool ccw = r.Value() > 0.5f;
    ExpectedWave w;
    for (const auto& s : EmitterStrategyRoundTrip::Sweep(n, start, ccw)) w.balls.push_back({s.angle, c, s.distance, 10});
    // Each ball lies 0.85 beyond the one before: four balls end at 6 + 0.85 * 3 = 8.55.
    w.lastDist = 6.0f + 0.85f * static_cast<float>(n - 1);
    return w;
}

// Draws the colour pair first, then the gap, then the start angle, which needs the gap to keep the
// second ball in the zone. The widest gap of 90 fills a whole zone and leaves -45 or 135 as the
// only starts.
ExpectedWave TwoDifferent(Random& r, int colours) {
    using C = ColorType;
    const std::vector<std::array<C, 2>> two{{C::TYPE_1, C::TYPE_2}, {C::TYPE_2, C::TYPE_1}};
    const std::vector<std::array<C, 2>> three{{C::TYPE_1, C::TYPE_2}, {C::TYPE_2, C::TYPE_3}, {C::TYPE_3, C::TYPE_1}};
    const std::vector<std::array<C, 2>> four{
        {C::TYPE_1, C::TYPE_2}, {C::TYPE_2, C::TYPE_3}, {C::TYPE_3, C::TYPE_4}, {C::TYPE_4, C::TYPE_1}};
    // Only counts of 2 and 4 have tables of their own; any other count uses the three-colour
    // table.
    const auto& pairs = colours == 4 ? four : colours == 2 ? two : three;
    const auto& row = pairs[static_cast<std::size_t>(r.Range(0, static_cast<int>(pairs.size())))];
    const float g = r.Range(60.0f, 90.0f);
    const float a = Zone(r, g);
    ExpectedWave w;
    // The first ball takes the second entry of the row and the second ball the first, so row
    // {TYPE_1, TYPE_2} puts TYPE_2 at the start angle. Separate statements also keep the size
    // draws in ball order.
    w.balls.push_back({a, row[1], 6, Size(r)});
    w.balls.push_back({a + g, row[0], 6, Size(r)});
    w.lastDist = 6;
    return w;
}

// The gap comes before the zone here too, but the colour is a single draw made after the angle,
// unlike the pair draw that opens TwoDifferent.
ExpectedWave TwoSame(Random& r, int colours) {
    const float g = r.Range(25.0f, 45.0f);
    const float a = Zone(r, g);
    const ColorType c = Colour(r, colours);
    ExpectedWave w;
    w.balls.push_back({a, c, 6, Size(r)});
    w.balls.push_back({a + g, c, 6, Size(r)});
    w.lastDist = 6;
    return w;
}

// The colours are fixed, so there is no colour draw and the count goes unused.
ExpectedWave ThreeDifferent(Random& r, int) {
    const float g = r.Range(45.0f, 90.0f);
    const float a = Zone(r, g);
    ExpectedWave w;
    w.balls.push_back({a, ColorType::TYPE_1, 6, Size(r)});
    w.balls.push_back({a + g, ColorType::TYPE_3, 6, Size(r)});
    // The third ball faces the middle of the other two: with a = -30 and g = 60 it is at -30 + 30
    // + 180 = 180. The sum is not wrapped; a = 150 gives 360.
    w.balls.push_back({a + g / 2.0f + 180.0f, ColorType::TYPE_2, 6, Size(r)});
    w.lastDist = 6;
    return w;
}

// Two balls go to the top and two roughly opposite them. The shift s is drawn before the colour
// start k, though only the fourth angle uses it; the size draws come last, one ball at a time.
ExpectedWave FourDifferent(Random& r, int) {
    const ColorType ctypes[] = {ColorType::TYPE_1, ColorType::TYPE_4, ColorType::TYPE_3, ColorType::TYPE_2};
    const float a1 = Wrap(r.Range(-45.0f, -25.0f));
    const float a2 = Wrap(a1 + 50.0f + r.Range(0.0f, 20.0f));
    const float s = r.Range(0.0f, 10.0f);
    const float a3 = Wrap(a1 + 180.0f);
    const float a4 = Wrap(a2 + 180.0f - s);
    const int k = r.Range(0, 4);
    ExpectedWave w;
    const float angles[] = {a1, a2, a3, a4};
    // The cycle 1, 4, 3, 2 is entered at k and wraps around: k = 2 gives TYPE_3, TYPE_2, TYPE_1,
    // TYPE_4.
    for (int i = 0; i < 4; ++i) w.balls.push_back({angles[i], ctypes[(k + i) % 4], 6, Size(r)});
    w.lastDist = 6;
    return w;
}

ExpectedWave SameDifferentDirections(Random& r, int colours) {
    const float a = Inner(r, 15);
    const int n = r.Range(3, 7);
    const ColorType c = Colour(r, colours);
    ExpectedWave w;
    w.balls.push_back({a, c, 6, Size(r)});
    for (int i = 1; i < n; ++i) {
        // The offset is taken from the first ball, not the previous one, so the scatter does not
        // add up. The margin of 15 in Inner keeps the result in the opposite zone: the extreme a =
        // 30 with 195 gives 225, just on its edge.
        const float angle = Wrap(a + r.Range(165.0f, 195.0f));
        w.balls.push_back({angle, c, 6.0f + 1.5f * static_cast<float>(i), Size(r)});
    }
    w.lastDist = 6.0f + 1.5f * static_cast<float>(n - 1);
    return w;
}

// Five to nine balls near one angle, with neighbours of different colours. It needs at least two
// colours, since with one the redraw loop below would not end.
ExpectedWave AllColoursSameDirection(Random& r, int colours) {
    const float a = Inner(r, 15);
    const int n = r.Range(5, 10);
    ColorType c = Colour(r, colours);
    ExpectedWave w;
    w.balls.push_back({a, c, 6, Size(r)});
    for (int i = 1; i < n; ++i) {
        const float angle = Wrap(a + r.Range(-15.0f, 15.0f));
        // Each rejected colour costs a draw of its own, so the redraws have to be replayed one for
        // one or the following sizes and angles would drift.
        ColorType next = Colour(r, colours);
        while (next == c) next = Colour(r, colours);
        // The next ball is compared with this one, not with the first, so a colour may return
        // after one ball in between.
        c = next;
        w.balls.push_back({angle, c, 6.0f + 1.5f * static_cast<float>(i), Size(r)});
    }
    w.lastDist = 6.0f + 1.5f * static_cast<float>(n - 1);
    return w;
}

// A world whose level holds just this pattern, with no power-ups in the way of the draws.
struct PatternWorld {
    // Must stay declared before pattern: members are initialised in this order, and the reference
    // points into the level that this world owns.
    BallsWorld w;
    EmitterStrategy& pattern;
    // The level lists a single emitter, so entry 0 is the pattern under test; at() throws if the
    // level file gave none.
    PatternWorld(const std::string& type, int colours)
        : w(LevelFile({{.colours = colours, .emitters = {{type, 1}}}})), pattern(*w.level().emitters.at(0)) {
        w.NoPowerUps();
    }
    // Releases one wave from a freshly seeded source; the balls it made and its lastDist.
    std::pair<std::vector<Ball*>, float> Wave(std::uint32_t seed) {
        // No frame runs between waves, so earlier balls stay in the scene. Balls() lists them in
        // creation order, and everything past this count belongs to the new wave.
        const std::size_t before = w.Balls().size();
        // Seeding comes right before the wave, so draws made while the world was built cannot
        // shift the sequence.
        w.scene.GetRandom().Seed(seed);
        const float lastDist = pattern.EmitWave();
        std::vector<Ball*> all = w.Balls();
        return {std::vector<Ball*>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), lastDist};
    }
};

void ExpectWave(const std::vector<Ball*>& balls, float lastDist, const ExpectedWave& expected) {
    // A wrong count ends this function at once, because the loop below indexes both lists with the
    // same i.
    ASSERT_EQ(balls.size(), expected.balls.size());
    for (std::size_t i = 0; i < balls.size(); ++i) {
        SCOPED_TRACE("ball " + std::to_string(i));
        const Ball& b = *balls[i];
        const ExpectedBall& e = expected.balls[i];
        // The trail holds the raw angle and is compared closely; the angle worked back from the
        // position is normalised and has been through trigonometry, so it gets a wider tolerance.
        EXPECT_FLOAT_EQ(b.trailRenderer->Object().LocalRotation(), e.angle);
        EXPECT_NEAR(AngleOf(b.Object().Position()), NormalizeAngle(e.angle), 2e-3f);
        EXPECT_NEAR(b.Object().Position().Length(), e.distance, 1e-4f);
        EXPECT_EQ(b.CType, e.color);
        EXPECT_EQ(b.Size, e.size);
    }
    EXPECT_FLOAT_EQ(lastDist, expected.lastDist);
}

// Pairs the pattern's name in the level file with the function that predicts its waves.
struct PatternCase {
    const char* type;
    Replay replay;
};

TEST(PatternWaves, EveryPatternDrawsInItsOrder) {
    const PatternCase cases[] = {
        {"RANDOM_BALL", RandomBall},
        {"RANDOM_GROUP", RandomGroup},
        {"ROUND_TRIP", RoundTrip},
        {"TWO_DIFFERENT_PARALLEL", TwoDifferent},
        {"TWO_SAME_PARALLEL", TwoSame},
        {"THREE_DIFFERENT_PARALLEL", ThreeDifferent},
        {"FOUR_DIFFERENT_PARALLEL", FourDifferent},
        {"MULTIPLE_SAME_DIFF_DIR", SameDifferentDirections},
        {"MULTIPLE_TYPES_SAME_DIR", AllColoursSameDirection},
    };
    for (const PatternCase& c : cases) {
        for (int colours : {2, 3, 4}) {
            // These two patterns use fixed colours up to TYPE_3 and TYPE_4. Levels with fewer
            // colours show some of their balls grey, which FixedColourPatterns covers below.
            if (std::string(c.type) == "THREE_DIFFERENT_PARALLEL" && colours < 3) continue;
            if (std::string(c.type) == "FOUR_DIFFERENT_PARALLEL" && colours < 4) continue;
            PatternWorld pw(c.type, colours);
            for (std::uint32_t seed = 1; seed <= 25; ++seed) {
                SCOPED_TRACE(std::string(c.type) + ", " + std::to_string(colours) + " colours, seed " +
                             std::to_string(seed));
                const auto [balls, lastDist] = pw.Wave(seed);
                Random replay(seed);
                ExpectWave(balls, lastDist, c.replay(replay, colours));
                // Catches an extra or missing draw at the end of a wave, which would leave every
                // ball correct but shift whatever is drawn next.
                EXPECT_EQ(pw.w.scene.GetRandom().Draws(), replay.Draws());
                EXPECT_EQ(pw.pattern.runCount, 1);  // a wave alone does not touch the activation
            }
        }
    }
}

TEST(PatternWaves, ABallIsColouredBeforeItIsOfferedAPowerUpAndSizedLast) {
    PatternWorld pw("RANDOM_BALL", 3);
    PowerUpsManager& pu = *pw.w.emitter->powerUpsManager;
    for (std::uint32_t seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        // Set again for each seed, because the previous wave used up the count and drew a new
        // interval.
        pu.lastPowerUpBallBefore = 0;
        pu.nextPowerBallIn = 1;  // this ball carries one, and the next interval is drawn
        const auto balls = pw.Wave(seed).first;
        Random r(seed);
        const float a = Zone(r, 0);
        const ColorType c = Colour(r, 3);
        // The interval draw falls between colour and size, which is what pins down the moment the
        // power-up is offered.
        const int interval = r.Range(20, 40);
        // A ball with a power-up skips the 0.4 threshold draw and is not small: one draw decides
        // between 20 and 30.
        const int size = r.Value() > 0.5f ? 20 : 30;
        ASSERT_EQ(balls.size(), 1u);
        EXPECT_FLOAT_EQ(balls[0]->trailRenderer->Object().LocalRotation(), a);
        EXPECT_EQ(balls[0]->CType, c);
        EXPECT_EQ(balls[0]->powerUp, &PowerUp::health);
        EXPECT_EQ(balls[0]->spr->sprite, balls[0]->healthBall);
        EXPECT_EQ(pu.nextPowerBallIn, interval);
        EXPECT_EQ(balls[0]->Size, size);
        EXPECT_EQ(pw.w.scene.GetRandom().Draws(), r.Draws());
    }
}

TEST(PatternWaves, EveryWaveStartsInsideTheEmissionZones) {
    for (const char* type : {"RANDOM_BALL", "RANDOM_GROUP", "ROUND_TRIP", "TWO_DIFFERENT_PARALLEL",
                             "TWO_SAME_PARALLEL", "THREE_DIFFERENT_PARALLEL", "FOUR_DIFFERENT_PARALLEL",
                             "MULTIPLE_SAME_DIFF_DIR", "MULTIPLE_TYPES_SAME_DIR"}) {
        SCOPED_TRACE(type);
        PatternWorld pw(type, 4);
        for (std::uint32_t seed = 100; seed < 160; ++seed) {
            for (Ball* b : pw.Wave(seed).first) {
                const float a = AngleOf(b->Object().Position());
                // The top zone spans 0, so in normalised degrees it is two ranges joined by "or";
                // the bottom zone is one. The 0.001 allows for rounding in the angle.
                const bool top = a <= 45.001f || a >= 314.999f;
                const bool bottom = a >= 134.999f && a <= 225.001f;
                EXPECT_TRUE(top || bottom) << a;
                EXPECT_GE(b->Object().Position().Length(), 6.0f - 1e-4f);
            }
        }
    }
}

// ---- the sweep

TEST(RoundTrip, TheDocumentedSweepsOfFourBalls) {
    struct Case {
        bool ccw;
        std::vector<float> angles;
    };
    // The angles fit steps of 45 degrees that skip the sides: from 10 upwards, 55 and 100 are
    // dropped and 145 and 190 kept, then 235 and 280 dropped and 325 kept. Downwards gives the
    // same angles in reverse after the first.
    const Case cases[] = {{true, {10, 145, 190, 325}}, {false, {10, 325, 190, 145}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ccw);
        const auto sweep = EmitterStrategyRoundTrip::Sweep(4, 10, c.ccw);
        ASSERT_EQ(sweep.size(), 4u);
        // Distance grows by 0.85 per ball kept; skipped angles add nothing.
        const float distances[] = {6, 6.85f, 7.7f, 8.55f};
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(sweep[i].angle, c.angles[i]);
            EXPECT_NEAR(sweep[i].distance, distances[i], 1e-5f);
        }
    }
}

TEST(RoundTrip, ZoneTestExcludesEveryBound) {
    // 0 is accepted but 360 is not, although both point up, so it matters which of the two a
    // caller passes.
    const std::pair<float, bool> cases[] = {{0, true},      {44.9f, true},  {45, false},    {90, false},
                                            {135, false},   {135.1f, true}, {180, true},    {224.9f, true},
                                            {225, false},   {270, false},   {315, false},   {315.1f, true},
                                            {359.9f, true}, {360, false}};
    for (const auto& [angle, ok] : cases) EXPECT_EQ(EmitterStrategyRoundTrip::IsAngleOk(angle), ok) << angle;
}

TEST(RoundTrip, AnglesComeBackOneStepIntoTheCircle) {
    // 360 stays 360 and does not become 0.
    const std::pair<float, float> normalized[] = {{-10, 350}, {370, 10}, {360, 360}, {0, 0}, {200, 200}};
    for (const auto& [in, out] : normalized) EXPECT_FLOAT_EQ(EmitterStrategyRoundTrip::GetNormalizedAngle(in), out);
    // At most one turn is added or taken off: 720 becomes 360 and -400 becomes -40, still outside
    // the circle.
    const std::pair<float, float> clamped[] = {{-45, 315}, {400, 40}, {360, 360}, {720, 360}, {-400, -40}, {90, 90}};
    for (const auto& [in, out] : clamped) EXPECT_FLOAT_EQ(EmitterStrategy::ClampAngle(in), out) << in;
}

TEST(RoundTrip, EveryBallIsSmallWhateverItsPowerUp) {
    PatternWorld pw("ROUND_TRIP", 2);
    // Overrides the far-off count that PatternWorld sets, so this wave does hand out a power-up.
    pw.w.emitter->powerUpsManager->nextPowerBallIn = 1;  // the first ball carries one
    const auto balls = pw.Wave(5).first;
    ASSERT_GE(balls.size(), 4u);
    EXPECT_EQ(balls[0]->powerUp, &PowerUp::health);
    for (const Ball* b : balls) EXPECT_EQ(b->Size, Ball::BALL_SIZE_SMALL);
}

TEST(RoundTrip, ASweepThatFindsNoZoneEnds) {
    // Only a sweep of one ball (steps of 180 degrees) can run along the sides; it gives up after a turn.
    EXPECT_TRUE(EmitterStrategyRoundTrip::Sweep(1, 90, true).empty());
    // The start angle itself is tested first, so 0 yields its ball without a step.
    EXPECT_EQ(EmitterStrategyRoundTrip::Sweep(1, 0, true).size(), 1u);
    EXPECT_TRUE(EmitterStrategyRoundTrip::Sweep(0, 0, true).empty());
}

// ---- colour tables

TEST(TwoDifferentParallel, PairTableByColourCount) {
    using C = ColorType;
    const std::vector<std::array<C, 2>> two{{C::TYPE_1, C::TYPE_2}, {C::TYPE_2, C::TYPE_1}};
    const std::vector<std::array<C, 2>> three{{C::TYPE_1, C::TYPE_2}, {C::TYPE_2, C::TYPE_3}, {C::TYPE_3, C::TYPE_1}};
    const std::vector<std::array<C, 2>> four{
        {C::TYPE_1, C::TYPE_2}, {C::TYPE_2, C::TYPE_3}, {C::TYPE_3, C::TYPE_4}, {C::TYPE_4, C::TYPE_1}};
    // Counts 1 and 5 have no table of their own and share the three-colour one.
    const std::pair<int, const std::vector<std::array<C, 2>>*> cases[] = {
        {1, &three}, {2, &two}, {3, &three}, {4, &four}, {5, &three}};
    for (const auto& [colours, table] : cases) {
        SCOPED_TRACE(colours);
        PatternWorld pw("TWO_DIFFERENT_PARALLEL", colours);
        // The cast to a reference throws if the level file's name produced another pattern class.
        const auto& pattern = dynamic_cast<const EmitterStrategyTwoDifferentParallel&>(pw.pattern);
        EXPECT_EQ(pattern.GetPossiblePairs(), *table);
    }
}

TEST(TwoDifferentParallel, TwoColoursAlwaysGiveOneOfEach) {
    PatternWorld pw("TWO_DIFFERENT_PARALLEL", 2);
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const auto balls = pw.Wave(seed).first;
        ASSERT_EQ(balls.size(), 2u);
        EXPECT_EQ(std::set<ColorType>({balls[0]->CType, balls[1]->CType}),
                  std::set<ColorType>({ColorType::TYPE_1, ColorType::TYPE_2}));
    }
}

TEST(TwoDifferentParallel, FourColoursPairOnlyNeighbours) {
    PatternWorld pw("TWO_DIFFERENT_PARALLEL", 4);
    std::set<std::pair<ColorType, ColorType>> seen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const auto balls = pw.Wave(seed).first;
        const int a = static_cast<int>(balls[0]->CType), b = static_cast<int>(balls[1]->CType);
        // Neighbours on a ring of four, in either direction: TYPE_1 and TYPE_4 are 0 and 3, and (0
        // - 3 + 4) % 4 = 1.
        EXPECT_EQ((a - b + 4) % 4 == 1 || (b - a + 4) % 4 == 1, true) << a << " " << b;
        seen.insert({balls[0]->CType, balls[1]->CType});
    }
    // The pairs are ordered, so four distinct ones means every row of the table turned up and none
    // appeared reversed.
    EXPECT_EQ(seen.size(), 4u);
}

TEST(FourDifferentParallel, StartingAtTheFirstColourGivesTheCycleInOrder) {
    // A seed whose colour draw (the fourth draw of the wave) gives 0, found by replaying the wave.
    std::uint32_t seed = 1;
    // The three results before the colour are thrown away, but the calls must stay: they move the
    // source on to the fourth draw.
    for (;; ++seed) {
        Random r(seed);
        r.Range(-45.0f, -25.0f);
        r.Range(0.0f, 20.0f);
        r.Range(0.0f, 10.0f);
        if (r.Range(0, 4) == 0) break;
    }
    PatternWorld pw("FOUR_DIFFERENT_PARALLEL", 4);
    const auto balls = pw.Wave(seed).first;
    ASSERT_EQ(balls.size(), 4u);
    const ColorType expected[] = {ColorType::TYPE_1, ColorType::TYPE_4, ColorType::TYPE_3, ColorType::TYPE_2};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(balls[i]->CType, expected[i]) << i;
}

TEST(FourDifferentParallel, EachBallKeepsToItsQuarter) {
    PatternWorld pw("FOUR_DIFFERENT_PARALLEL", 4);
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        const auto balls = pw.Wave(seed).first;
        ASSERT_EQ(balls.size(), 4u);
        // Bounds follow from the draws: the first ball is at 315 to 335; the second adds 50 to 70
        // and wraps to 5 to 45; the third is the first plus 180, 135 to 155; the fourth is the
        // second plus 170 to 180, so 175 to 225.
        const float lo[] = {315, 5, 135, 175}, hi[] = {335, 45, 155, 225};
        for (std::size_t i = 0; i < 4; ++i) {
            const float a = balls[i]->trailRenderer->Object().LocalRotation();
            EXPECT_GE(a, lo[i] - 1e-3f) << i;
            EXPECT_LE(a, hi[i] + 1e-3f) << i;
        }
    }
}

// ---- neighbours of different colours

TEST(AllColorsSameDirection, TwoColoursAlternateStrictly) {
    PatternWorld pw("MULTIPLE_TYPES_SAME_DIR", 2);
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        const auto balls = pw.Wave(seed).first;
        ASSERT_GE(balls.size(), 5u);
        for (std::size_t i = 1; i < balls.size(); ++i) EXPECT_NE(balls[i]->CType, balls[i - 1]->CType);
    }
}

TEST(AllColorsSameDirection, OneColourLevelFallsBackToThatColourInsteadOfRedrawingForever) {
    // Checked without the replay, whose own redraw loop would not end with a single colour.
    PatternWorld pw("MULTIPLE_TYPES_SAME_DIR", 1);
    const auto balls = pw.Wave(3).first;
    ASSERT_GE(balls.size(), 5u);
    for (const Ball* b : balls) EXPECT_EQ(b->CType, ColorType::TYPE_1);
    EXPECT_EQ(EmitterStrategyAllColorsSameDirection::GetDifferentRandomColor(ColorType::TYPE_1), ColorType::TYPE_1);
}

// ---- fixed colours in levels with fewer

TEST(FixedColourPatterns, ColoursBeyondTheLevelsSetAreShownGrey) {
    struct Case {
        const char* type;
        int colours;
        std::set<ColorType> missing;
    };
    // A one-colour level still uses the three-colour pair table, so both TYPE_2 and TYPE_3 can
    // turn up there.
    const Case cases[] = {{"THREE_DIFFERENT_PARALLEL", 2, {ColorType::TYPE_3}},
                          {"FOUR_DIFFERENT_PARALLEL", 2, {ColorType::TYPE_3, ColorType::TYPE_4}},
                          {"TWO_DIFFERENT_PARALLEL", 1, {ColorType::TYPE_2, ColorType::TYPE_3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PatternWorld pw(c.type, c.colours);
        // Starts after the world is built, so only lines logged by the waves are counted.
        log::Capture capture;
        int grey = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            for (const Ball* b : pw.Wave(seed).first) {
                if (c.missing.count(b->CType)) {
                    EXPECT_EQ(b->spr->color, NEUTRAL_GREY);
                    ++grey;
                } else {
                    EXPECT_EQ(b->spr->color, pw.w.level().GetColorForType(b->CType));
                }
            }
        }
        // Without this the test could pass with no ball of a missing colour at all.
        EXPECT_GT(grey, 0);
        EXPECT_EQ(capture.Count("shown grey"), grey);  // one line per ball that cannot be tinted
    }
}

// ---- through the emitter: one wave per activation, then the spacing

TEST(PatternRhythm, OneWavePerActivationThenTheSpacingBeforeTheNext) {
    for (const char* type : {"RANDOM_BALL", "RANDOM_GROUP", "ROUND_TRIP", "TWO_DIFFERENT_PARALLEL",
                             "TWO_SAME_PARALLEL", "THREE_DIFFERENT_PARALLEL", "FOUR_DIFFERENT_PARALLEL",
                             "MULTIPLE_SAME_DIFF_DIR", "MULTIPLE_TYPES_SAME_DIR"}) {
        SCOPED_TRACE(type);
        BallsWorld w(LevelFile({{.colours = 4, .emitters = {{type, 1}}}}));
        w.Play();
        w.Step(120);  // 2 s at 60 frames per second, give or take the rounding of the frame time
        // Rounding may leave the clock just short of 2 s after 120 frames; one more frame then
        // releases the wave.
        if (w.gm->newBallsCount == 0) w.Step();
        const int first = w.gm->newBallsCount;
        ASSERT_GT(first, 0);
        float farthest = 0;
        // Measured in the frame of release. At speed 3 a single frame would already move the balls
        // by 0.05 and throw the expected wait off by more than the tolerance.
        for (const Ball* b : w.Balls()) farthest = std::max(farthest, b->Object().Position().Length());
        EmitterStrategy& s = *w.emitter->strategy;
        // The time the farthest ball needs to come in to distance 6 and then cover the spacing.
        // For a ball at 8.55 and speed 3, the first part alone is 2.55 / 3 = 0.85 s.
        const float wait = (farthest - 6.0f + s.distanceBetweenWaves) / w.gm->BallSpeed;
        EXPECT_NEAR(s.timeToNext, wait, 1e-3f);
        // The level gives this emitter a count of 1, and the wave has used it up; calling EmitWave
        // directly leaves it at 1.
        EXPECT_EQ(s.runCount, 0);
        // Stops at least a frame early so rounding cannot pull the next wave into the quiet
        // stretch. A wait of 1.01 s is 60.6 frames, so 59 are quiet, and the 4 after them reach
        // frame 63, past the end of the wait.
        const int quietFrames = static_cast<int>(wait / FRAME) - 1;
        w.Step(quietFrames);
        EXPECT_EQ(w.gm->newBallsCount, first) << "nothing more during the wait";
        w.Step(4);
        EXPECT_GT(w.gm->newBallsCount, first) << "the next wave follows the wait";
    }
}

}  // namespace
}  // namespace cr::balls_test

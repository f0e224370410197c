// Whole games on the real ring and controller: from the first wave to a completed goal with the ring
// turned towards each ball, to a lost ring with no input, and the same seed giving the same game.

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "balls_world.h"
#include "game/power_up.h"
#include "ring/arc.h"

namespace cr::balls_test {
namespace {

// Two colours: TYPE_1 on segments 0..5, TYPE_2 on 6..11. Patterns whose balls arrive one at a time, so
// a player who turns the ring towards the next ball can catch every one.
LevelRecipe SteerableLevel(std::string goal, int goalScore) {
    return {.colours = 2,
            .goal = std::move(goal),
            .goalScore = goalScore,
            .emitters = {{"RANDOM_BALL", 3}, {"ROUND_TRIP", 1}, {"MULTIPLE_SAME_DIFF_DIR", 1}}};
}

// The middle of a segment of the ball's arc (at ring rotation 0): away from the gaps.
float Facing(ColorType c) { return c == ColorType::TYPE_1 ? 60.0f : 240.0f; }

// Before a frame: turns the ring so the arc of the flying ball nearest the centre faces it.
void Steer(BallsWorld& w) {
    const Ball* next = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (const Ball* b : w.Balls()) {
        const float d = b->Object().Position().Length();
        if (b->isFinalDestinationNotReached && d < nearest) {
            nearest = d;
            next = b;
        }
    }
    if (next) w.StopRing(AngleOf(next->Object().Position()) - Facing(next->CType));
}

struct Seen {
    int balls = 0;
    int smallBalls = 0;
    int healthBalls = 0;
    int frames = 0;
};

// Plays, steering, until the game ends; notes every ball as it first appears.
Seen PlaySteered(BallsWorld& w, int maxFrames) {
    Seen seen;
    std::set<std::uint64_t> known;  // object ids: a removed ball's memory may hold the next one
    while (!w.gm->isGameOver && seen.frames < maxFrames) {
        Steer(w);
        w.Step();
        ++seen.frames;
        for (const Ball* b : w.Balls()) {
            if (!known.insert(b->Object().Id()).second) continue;
            ++seen.balls;
            seen.smallBalls += b->Size == Ball::BALL_SIZE_SMALL ? 1 : 0;
            seen.healthBalls += b->powerUp->type == PowerUpType::HEALTH ? 1 : 0;
        }
    }
    return seen;
}

TEST(GameScenario, ASteeredGameReachesItsScoreAndTheNextLevelStarts) {
    BallsWorld w(LevelFile({SteerableLevel("REACH_SCORE", 2000), SteerableLevel("REACH_SCORE", 2000)}), 11);
    w.Play();
    const Seen seen = PlaySteered(w, 60 * 300);
    ASSERT_TRUE(w.gm->isGameOver) << "no end after " << seen.frames << " frames";
    EXPECT_GE(w.gm->Score, 2000);
    EXPECT_TRUE(w.gyro->IsAlive());
    for (const auto& arc : w.gyro->arcs) EXPECT_EQ(arc->hpoints, Arc::MAX_HEALTH);
    EXPECT_EQ(w.Played("hit"), 0);
    EXPECT_GT(w.Played("absorb"), 5);
    EXPECT_EQ(w.Played("level complete"), 1);
    EXPECT_GT(w.gm->scoreMultiplier, 2);
    EXPECT_GT(seen.balls, 20);
    EXPECT_EQ(seen.balls, w.gm->newBallsCount);
    // Every ball goes at its next frame step, also one the emitter released in the deciding frame.
    w.Step();
    EXPECT_TRUE(w.Balls().empty());

    // Nothing more is emitted while the game stands ended.
    const int balls = w.gm->newBallsCount;
    w.Step(180);
    EXPECT_EQ(w.gm->newBallsCount, balls);

    // The next level: its first wave after 2 s of the new game.
    w.gm->LevelComplete();
    w.gm->PlayAgain();
    w.StopRing();
    EXPECT_EQ(w.level().levelNum, 2);
    EXPECT_EQ(w.gm->newBallsCount, 0);
    w.Step(119);
    EXPECT_EQ(w.gm->newBallsCount, 0);
    w.Step(2);
    EXPECT_GT(w.gm->newBallsCount, 0);
}

TEST(GameScenario, ASteeredHealLevelFillsTheRingWithSmallHealthBalls) {
    BallsWorld w(LevelFile({SteerableLevel("FILL_HEALTH", 0)}), 5);
    w.Play();
    ASSERT_LT(w.gyro->GetHealth(), Arc::MAX_HEALTH);
    const Seen seen = PlaySteered(w, 60 * 300);
    ASSERT_TRUE(w.gm->isGameOver) << "no end after " << seen.frames << " frames";
    EXPECT_EQ(w.gyro->GetHealth(), Arc::MAX_HEALTH);
    EXPECT_EQ(w.Played("level complete"), 1);
    EXPECT_GT(seen.balls, 10);
    EXPECT_EQ(seen.smallBalls, seen.balls);
    EXPECT_EQ(seen.healthBalls, seen.balls);
}

TEST(GameScenario, WithNoInputTheRingIsLost) {
    BallsWorld w(LevelFile({SteerableLevel("REACH_SCORE", -1)}), 3);
    w.gm->PlayGame();  // the ring starts with its random spin and is left alone
    int frames = 0;
    while (!w.gm->isGameOver && frames < 60 * 600) {
        w.Step();
        ++frames;
    }
    ASSERT_TRUE(w.gm->isGameOver);
    EXPECT_FALSE(w.gyro->IsAlive());
    EXPECT_GT(w.Played("hit"), 0);
    EXPECT_EQ(w.Played("game over"), 1);
    EXPECT_EQ(w.Played("level complete"), 0);
    EXPECT_TRUE(w.Balls().empty());
    const int balls = w.gm->newBallsCount;
    w.Step(180);
    EXPECT_EQ(w.gm->newBallsCount, balls);
}

// Everything a player sees of the balls, after a number of frames.
std::vector<float> Snapshot(BallsWorld& w) {
    std::vector<float> out{static_cast<float>(w.gm->Score), static_cast<float>(w.gm->newBallsCount),
                           static_cast<float>(w.scene.GetRandom().Draws())};
    for (const Ball* b : w.Balls()) {
        const Vec3 p = b->Object().Position();
        out.insert(out.end(), {p.x, p.y, static_cast<float>(b->CType), static_cast<float>(b->Size)});
    }
    return out;
}

TEST(GameScenario, TheSameSeedPlaysTheSameGame) {
    const std::string file = LevelFile({{.colours = 4,
                                         .emitters = {{"RANDOM_BALL", 2},
                                                      {"RANDOM_GROUP", 1},
                                                      {"ROUND_TRIP", 1},
                                                      {"TWO_DIFFERENT_PARALLEL", 1},
                                                      {"FOUR_DIFFERENT_PARALLEL", 1},
                                                      {"MULTIPLE_TYPES_SAME_DIR", 1}}}});
    auto run = [&](std::uint32_t seed) {
        BallsWorld w(file, seed);
        w.gm->PlayGame();
        w.Step(900);
        return Snapshot(w);
    };
    const auto a = run(21);
    EXPECT_EQ(a, run(21));
    EXPECT_NE(a, run(22));
    EXPECT_GT(a[1], 5.0f);
}

}  // namespace
}  // namespace cr::balls_test

/*
 * Checks which newly made balls carry the health power-up, first through the drawn gap alone and
 * then in a running game. The level tests build a game, run one frame so that the count restarts,
 * and then create balls by hand and note which ones heal. The running count lives in the game, so
 * a batch of balls continues where the previous one stopped until a level change restarts it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "balls/ball.h"
#include "balls/emitter_strategy.h"
#include "game/power_up.h"
#include "game/power_ups_manager.h"
#include "game_test_scene.h"
#include "platform/random.h"

namespace cr {
namespace {

using testing::FourArcLevel;
using testing::LevelFile;
using testing::TestGame;

TEST(PowerUpsManagerTest, TheGapIsDrawnFromTwentyToThirtyNineAndNeverForty) {
    Random random(12345);
    PowerUpsManager manager(random);
    EXPECT_EQ(manager.nextPowerBallIn, 20) << "before the first restart";
    // Both bounds start outside the range, so the first draw replaces them. With 20 possible
    // values, 20000 draws leave practically no chance of missing 20 or 39.
    int lowest = 1000, highest = -1;
    for (int i = 0; i < 20000; ++i) {
        manager.NewGame();
        ASSERT_EQ(manager.lastPowerUpBallBefore, 0);
        lowest = std::min(lowest, manager.nextPowerBallIn);
        highest = std::max(highest, manager.nextPowerBallIn);
    }
    EXPECT_EQ(lowest, 20);
    EXPECT_EQ(highest, 39);
}

// Creates balls the way the patterns do and gives the 1-based numbers of those that carry health.
std::vector<int> HealthBallNumbers(int count) {
    std::vector<int> numbers;
    // Numbering starts at 1 on each call, so it matches the game's own count only right after a
    // restart.
    for (int i = 1; i <= count; ++i) {
        const Ball& ball = EmitterStrategy::CreateBall(0, ColorType::TYPE_1, 6);
        EXPECT_NE(ball.powerUp, nullptr);
        if (ball.powerUp && ball.powerUp->type == PowerUpType::HEALTH) numbers.push_back(i);
    }
    return numbers;
}

TEST(PowerUpsManagerTest, InAScoreLevelEveryTwentiethToThirtyNinthBallCarriesHealth) {
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();  // the emitter's reset restarts the count
    const std::vector<int> numbers = HealthBallNumbers(400);
    // Gaps of at most 39 put at least 10 health balls among 400, since 10 * 39 = 390.
    ASSERT_GE(numbers.size(), 10u);
    int previous = 0;
    for (int n : numbers) {
        EXPECT_GE(n - previous, 20) << "ball " << n;
        EXPECT_LE(n - previous, 39) << "ball " << n;
        previous = n;
    }
    EXPECT_EQ(game.gm->newBallsCount, 400);
}

TEST(PowerUpsManagerTest, InAHealLevelEveryBallCarriesHealth) {
    TestGame game(LevelFile({FourArcLevel("FILL_HEALTH", 0)}));
    game.Frame();
    const std::vector<int> numbers = HealthBallNumbers(50);
    EXPECT_EQ(numbers.size(), 50u);
}

TEST(PowerUpsManagerTest, ALevelChangeRestartsTheCountForTheNewGoal) {
    TestGame game(LevelFile({FourArcLevel("FILL_HEALTH", 0), FourArcLevel("REACH_SCORE", -1),
                             FourArcLevel("FILL_HEALTH", 0)}));
    game.Frame();
    HealthBallNumbers(3);
    game.gm->LevelComplete();  // to a score level: a drawn gap
    // Sixty balls exceed the longest gap of 39, so at least one must heal.
    const std::vector<int> scoreLevel = HealthBallNumbers(60);
    ASSERT_FALSE(scoreLevel.empty());
    EXPECT_GE(scoreLevel.front(), 20);
    EXPECT_LE(scoreLevel.front(), 39);

    HealthBallNumbers(5);  // part way into the next gap
    game.gm->LevelComplete();  // back to a heal level: the very first ball heals
    EXPECT_EQ(HealthBallNumbers(1), (std::vector<int>{1}));
}

TEST(PowerUpTest, BallsStartWithoutAPowerUp) {
    EXPECT_EQ(PowerUp::none.type, PowerUpType::NONE);
    EXPECT_EQ(PowerUp::health.type, PowerUpType::HEALTH);
    TestGame game(LevelFile({FourArcLevel("REACH_SCORE", -1)}));
    game.Frame();
    const Ball& first = EmitterStrategy::CreateBall(0, ColorType::TYPE_2, 6);
    // An ordinary ball points at the shared none object, not at null.
    EXPECT_EQ(first.powerUp, &PowerUp::none);
}

}  // namespace
}  // namespace cr

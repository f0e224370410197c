/*
 * Releases two balls of different colours at once, side by side in one zone. The constructor fills
 * one table of colour pairs for each supported colour count, GetPossiblePairs picks the table for
 * the current level, and EmitWave draws a row from it.
 */
#include "balls/emitter_strategy_two_different_parallel.h"

#include "balls/ball.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "platform/random.h"

namespace cr {

// The two-colour table lists its pair in both orders, so either colour can come first. With four
// colours, TYPE_1 and TYPE_3 never meet, nor do TYPE_2 and TYPE_4.
EmitterStrategyTwoDifferentParallel::EmitterStrategyTwoDifferentParallel(int frequency)
    : EmitterStrategy(EmitterType::TWO_DIFFERENT_PARALLEL, frequency),
      possible2ColorPairs{{ColorType::TYPE_1, ColorType::TYPE_2}, {ColorType::TYPE_2, ColorType::TYPE_1}},
      possible3ColorPairs{{ColorType::TYPE_1, ColorType::TYPE_2},
                          {ColorType::TYPE_2, ColorType::TYPE_3},
                          {ColorType::TYPE_3, ColorType::TYPE_1}},
      possible4ColorPairs{{ColorType::TYPE_1, ColorType::TYPE_2},
                          {ColorType::TYPE_2, ColorType::TYPE_3},
                          {ColorType::TYPE_3, ColorType::TYPE_4},
                          {ColorType::TYPE_4, ColorType::TYPE_1}} {}

const std::vector<EmitterStrategyTwoDifferentParallel::ColorPair>&
EmitterStrategyTwoDifferentParallel::GetPossiblePairs() const {
    // Read at each wave, so the game manager and its level must exist by then.
    const int colors = GameManager::gm->level->NumOfColors();
    if (colors == 4) return possible4ColorPairs;
    if (colors == 2) return possible2ColorPairs;
    return possible3ColorPairs;
}

float EmitterStrategyTwoDifferentParallel::EmitWave() {
    const std::vector<ColorPair>& pairs = GetPossiblePairs();
    // The integer Range excludes its upper bound, so the index stays within the table.
    const auto& row = pairs[static_cast<std::size_t>(Rand().Range(0, static_cast<int>(pairs.size())))];
    const float gap = Rand().Range(60.0f, 90.0f);
    const float a = GetRandomAngle(gap);
    CreateBall(a, row[1], Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    CreateBall(a + gap, row[0], Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    return Ball::DEFAULT_START_DISTANCE;
}

}  // namespace cr

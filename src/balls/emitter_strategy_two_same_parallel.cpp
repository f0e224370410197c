/*
 * Releases two balls of one colour at once from the same distance, a random gap apart within one
 * zone.
 */
#include "balls/emitter_strategy_two_same_parallel.h"

#include "balls/ball.h"
#include "platform/random.h"

namespace cr {

EmitterStrategyTwoSameParallel::EmitterStrategyTwoSameParallel(int frequency)
    : EmitterStrategy(EmitterType::TWO_SAME_PARALLEL, frequency) {}

float EmitterStrategyTwoSameParallel::EmitWave() {
    const float gap = Rand().Range(25.0f, 45.0f);
    const float a = GetRandomAngle(gap);
    // Drawn once for both balls; passing UNKNOWN to CreateBall would let each get its own colour.
    const ColorType c = Ball::GetRandomColor();
    CreateBall(a, c, Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    CreateBall(a + gap, c, Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    return Ball::DEFAULT_START_DISTANCE;
}

}  // namespace cr

/*
 * Releases three balls at once from the same distance in fixed colours, so nothing but their
 * angles and sizes varies between waves.
 */
#include "balls/emitter_strategy_three_different_parallel.h"

#include "balls/ball.h"
#include "platform/random.h"

namespace cr {

EmitterStrategyThreeDifferentParallel::EmitterStrategyThreeDifferentParallel(int frequency)
    : EmitterStrategy(EmitterType::THREE_DIFFERENT_PARALLEL, frequency) {}

float EmitterStrategyThreeDifferentParallel::EmitWave() {
    // At 90 degrees the pair would span a whole zone, the widest group that GetRandomAngle can
    // fit.
    const float gap = Rand().Range(45.0f, 90.0f);
    const float a = GetRandomAngle(gap);
    constexpr float d = Ball::DEFAULT_START_DISTANCE;
    CreateBall(a, ColorType::TYPE_1, d).SetRandomSize();
    CreateBall(a + gap, ColorType::TYPE_3, d).SetRandomSize();
    // Straight across from the middle of the pair, in the opposite zone.
    CreateBall(a + gap / 2.0f + 180.0f, ColorType::TYPE_2, d).SetRandomSize();
    return d;
}

}  // namespace cr

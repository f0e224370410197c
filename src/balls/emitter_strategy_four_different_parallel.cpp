/*
 * Releases four balls at once from the same distance, each with its own colour. The two bottom
 * angles are derived from the two top ones, so the pairs roughly face each other.
 */
#include "balls/emitter_strategy_four_different_parallel.h"

#include "balls/ball.h"
#include "platform/random.h"

namespace cr {

EmitterStrategyFourDifferentParallel::EmitterStrategyFourDifferentParallel(int frequency)
    : EmitterStrategy(EmitterType::FOUR_DIFFERENT_PARALLEL, frequency),
      ctypes{ColorType::TYPE_1, ColorType::TYPE_4, ColorType::TYPE_3, ColorType::TYPE_2} {}

float EmitterStrategyFourDifferentParallel::EmitWave() {
    const float a1 = ClampAngle(Rand().Range(-45.0f, -25.0f));       // right of the top: [315, 335]
    const float a2 = ClampAngle(a1 + 50.0f + Rand().Range(0.0f, 20.0f));  // left of the top: [5, 45]
    const float s = Rand().Range(0.0f, 10.0f);
    // Exactly opposite the first ball: 320 + 180 = 500 becomes 140.
    const float a3 = ClampAngle(a1 + 180.0f);      // left of the bottom: [135, 155]
    const float a4 = ClampAngle(a2 + 180.0f - s);  // at or right of the bottom: [175, 225]
    const int k = Rand().Range(0, 4);
    const float angles[] = {a1, a2, a3, a4};
    for (int i = 0; i < 4; ++i) {
        // k rotates the cycle without changing its order: k = 3 gives TYPE_2, TYPE_1, TYPE_4,
        // TYPE_3.
        const ColorType c = ctypes[static_cast<std::size_t>((k + i) % 4)];
        CreateBall(angles[i], c, Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    }
    return Ball::DEFAULT_START_DISTANCE;
}

}  // namespace cr

#include "balls/emitter_strategy_same_from_different_directions.h"

#include "balls/ball.h"
#include "platform/random.h"

namespace cr {

namespace {
constexpr float SPACING = 1.5f;  // world units between the start distances of consecutive balls
}  // namespace

EmitterStrategySameFromDifferentDirections::EmitterStrategySameFromDifferentDirections(int frequency)
    : EmitterStrategy(EmitterType::MULTIPLE_SAME_DIFF_DIR, frequency) {}

float EmitterStrategySameFromDifferentDirections::EmitWave() {
    const float a = GetRandomAngleUpToMax(15.0f);
    const int n = Rand().Range(3, 7);
    const ColorType c = Ball::GetRandomColor();
    CreateBall(a, c, Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    float lastDist = Ball::DEFAULT_START_DISTANCE;
    for (int i = 1; i < n; ++i) {
        // Opposite zone, up to 15 degrees either side of straight across.
        const float angle = ClampAngle(a + Rand().Range(165.0f, 195.0f));
        lastDist = Ball::DEFAULT_START_DISTANCE + SPACING * static_cast<float>(i);
        CreateBall(angle, c, lastDist).SetRandomSize();
    }
    return lastDist;
}

}  // namespace cr

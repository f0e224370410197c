/*
 * Releases a column of balls one behind the other around a shared direction. EmitWave passes each
 * ball's colour to GetDifferentRandomColor to draw the next one, and returns the distance of the
 * last ball, which is the farthest.
 */
#include "balls/emitter_strategy_all_colors_same_direction.h"

#include "balls/ball.h"
#include "game/game_manager.h"
#include "game/level.h"
#include "platform/random.h"

namespace cr {

namespace {
constexpr float SPACING = 1.5f;  // world units between the start distances of consecutive balls
constexpr float SPREAD = 15.0f;  // degrees a ball may stray either side of the column's angle
}  // namespace

EmitterStrategyAllColorsSameDirection::EmitterStrategyAllColorsSameDirection(int frequency)
    : EmitterStrategy(EmitterType::MULTIPLE_TYPES_SAME_DIR, frequency) {}

float EmitterStrategyAllColorsSameDirection::EmitWave() {
    // The margin of SPREAD keeps every strayed angle inside the zone, however j falls.
    const float a = GetRandomAngleUpToMax(SPREAD);
    const int n = Rand().Range(5, 10);
    ColorType c = Ball::GetRandomColor();
    CreateBall(a, c, Ball::DEFAULT_START_DISTANCE).SetRandomSize();
    float lastDist = Ball::DEFAULT_START_DISTANCE;
    for (int i = 1; i < n; ++i) {
        const float j = Rand().Range(-SPREAD, SPREAD);
        const float angle = ClampAngle(a + j);
        c = GetDifferentRandomColor(c);
        // Distances only grow, so the last value is the maximum: with n = 9 the last ball has i =
        // 8 and starts 12 units behind the first.
        lastDist = Ball::DEFAULT_START_DISTANCE + SPACING * static_cast<float>(i);
        CreateBall(angle, c, lastDist).SetRandomSize();
    }
    return lastDist;
}

ColorType EmitterStrategyAllColorsSameDirection::GetDifferentRandomColor(ColorType lct) {
    if (GameManager::gm->level->NumOfColors() < 2) return Ball::GetRandomColor();
    // The redraw can only end because the check above left at least two colours.
    ColorType c = Ball::GetRandomColor();
    while (c == lct) c = Ball::GetRandomColor();
    return c;
}

}  // namespace cr

#include "balls/emitter_strategy_random_group.h"

#include <algorithm>

#include "balls/ball.h"
#include "platform/game_object.h"
#include "platform/random.h"

namespace cr {

namespace {
constexpr float GROUP_SPREAD = 30.0f;    // degrees the balls' angles spread over
constexpr float DISTANCE_SPREAD = 2.0f;  // world units the start distances spread over
}  // namespace

EmitterStrategyRandomGroup::EmitterStrategyRandomGroup(int frequency)
    : EmitterStrategy(EmitterType::RANDOM_GROUP, frequency) {}

float EmitterStrategyRandomGroup::EmitWave() {
    const int n = Rand().Range(2, 4);
    // Reserves 40 degrees for two balls and 50 for three.
    const float start = GetRandomAngle(10.0f * static_cast<float>(n) + 20.0f);
    const ColorType c = Ball::GetRandomColor();
    const std::vector<Ball*> group = CreateBallGroup(start, start + GROUP_SPREAD, c, n, DISTANCE_SPREAD);
    float lastDist = 0.0f;
    for (Ball* ball : group) {
        ball->SetRandomSize();
        lastDist = std::max(lastDist, ball->Object().Position().Length());
    }
    return lastDist;
}

}  // namespace cr

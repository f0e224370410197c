#include "balls/emitter_strategy_round_trip.h"

#include "balls/ball.h"
#include "platform/random.h"

namespace cr {

EmitterStrategyRoundTrip::EmitterStrategyRoundTrip(int frequency)
    : EmitterStrategy(EmitterType::ROUND_TRIP, frequency) {}

float EmitterStrategyRoundTrip::EmitWave() {
    const ColorType c = Ball::GetRandomColor();
    const int n = Rand().Range(4, 12);
    const float angle = Rand().Range(0.0f, 360.0f);
    const bool counterClockwise = Rand().Value() > 0.5f;
    float lastDist = Ball::DEFAULT_START_DISTANCE;
    for (const SweepBall& slot : Sweep(n, angle, counterClockwise)) {
        SetSmallestBallSize(CreateBall(slot.angle, c, slot.distance));
        lastDist = slot.distance;
    }
    return lastDist;
}

std::vector<EmitterStrategyRoundTrip::SweepBall> EmitterStrategyRoundTrip::Sweep(int n, float startAngle,
                                                                                 bool turnCounterClockwise) {
    // 2n steps per full turn, about half of them inside the zones, so n balls take roughly one turn.
    const float step = 180.0f / static_cast<float>(n);
    const float turn = turnCounterClockwise ? step : -step;
    std::vector<SweepBall> out;
    if (n <= 0) return out;
    float angle = startAngle;
    float offset = 0.0f;
    // A whole turn without a zone angle can only happen for n = 1 (two steps of 180 degrees along the
    // sides); stop there rather than turning forever.
    int missesInARow = 0;
    while (static_cast<int>(out.size()) < n && missesInARow <= 2 * n) {
        if (IsAngleOk(angle)) {
            out.push_back({angle, Ball::DEFAULT_START_DISTANCE + offset});
            offset += DISTANCE_STEP;
            missesInARow = 0;
        } else {
            ++missesInARow;
        }
        angle = GetNormalizedAngle(angle + turn);
    }
    return out;
}

bool EmitterStrategyRoundTrip::IsAngleOk(float angle) {
    return angle < TOPA + IANGLE || (angle > 360.0f - IANGLE && angle < 360.0f) ||
           (angle > BOTTOMA - IANGLE && angle < BOTTOMA + IANGLE);
}

float EmitterStrategyRoundTrip::GetNormalizedAngle(float angle) {
    if (angle < 0.0f) return angle + 360.0f;
    if (angle > 360.0f) return angle - 360.0f;
    return angle;
}

void EmitterStrategyRoundTrip::SetSmallestBallSize(Ball& ball) { ball.SetSize(Ball::BALL_SIZE_SMALL); }

}  // namespace cr

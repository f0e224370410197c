#pragma once
// Emission pattern ROUND_TRIP: 4 to 11 small balls of one colour along a sweep that keeps turning one
// way and skips the sides, so they arrive one after the other.

#include <vector>

#include "balls/emitter_strategy.h"

namespace cr {

class EmitterStrategyRoundTrip : public EmitterStrategy {
public:
    explicit EmitterStrategyRoundTrip(int frequency);

    float EmitWave() override;

    int ColorsNeeded() const override { return 1; }  // one random colour

    // Start distances grow by this much from one ball of the sweep to the next.
    static constexpr float DISTANCE_STEP = 0.85f;

    struct SweepBall {
        float angle;
        float distance;
    };
    // Where the n balls of a sweep go: from startAngle in steps of 180 / n degrees (counter-clockwise
    // when turnCounterClockwise), keeping only angles inside a zone.
    static std::vector<SweepBall> Sweep(int n, float startAngle, bool turnCounterClockwise);

    // Inside an emission zone, every bound excluded: below 45, between 315 and 360, between 135 and 225.
    static bool IsAngleOk(float angle);
    // One step back into 0..360: below 0 gains 360, otherwise above 360 loses 360.
    static float GetNormalizedAngle(float angle);
    static void SetSmallestBallSize(Ball& ball);
};

}  // namespace cr

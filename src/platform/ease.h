#pragma once
// Easing curves: they turn a linear fraction of time into the fraction of the way covered.

namespace cr {

enum class Ease { Linear, OutQuad, InQuad, InOutSine, OutCubic, OutBack };

// Shapes t in [0, 1]; t outside is clamped first. Every curve gives exactly 0 at 0 and exactly 1 at 1,
// so an animation that reaches its end lands on its end value. OutBack overshoots past 1 on the way.
float Evaluate(Ease ease, float t);

}  // namespace cr

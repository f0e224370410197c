#include "platform/ease.h"

#include <cmath>
#include <numbers>

namespace cr {

float Evaluate(Ease ease, float t) {
    // The ends are answered before the formulas, which would miss them by a rounding error
    // (cos(pi) in single precision, for one); the negated test also sends NaN to 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad: {
            const float v = 1.0f - t;
            return 1.0f - v * v;
        }
        case Ease::InQuad:
            return t * t;
        case Ease::InOutSine:
            return (1.0f - std::cos(std::numbers::pi_v<float> * t)) * 0.5f;
        case Ease::OutCubic: {
            const float v = 1.0f - t;
            return 1.0f - v * v * v;
        }
        case Ease::OutBack: {
            // The usual back constant: about 10 % overshoot, peaking a little past the middle.
            constexpr float BACK = 1.70158f;
            const float v = t - 1.0f;
            return 1.0f + (BACK + 1.0f) * v * v * v + BACK * v * v;
        }
    }
    return t;
}

}  // namespace cr

#include "platform/sound/limiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace cr {
namespace {

constexpr int TAPS = 16;

// Windowed-sinc taps for the points 1/4, 1/2 and 3/4 of the way from sample c to c + 1, over the
// samples c - 7 .. c + 8. Each row sums to 1, so a steady signal reads as itself.
struct Interpolator {
    float taps[3][TAPS];
    Interpolator() {
        const double pi = 3.14159265358979323846;
        for (int p = 0; p < 3; ++p) {
            const double f = (p + 1) / 4.0;
            double sum = 0;
            for (int i = 0; i < TAPS; ++i) {
                const double t = (i - 7) - f;  // distance from the point, in samples
                const double sinc = std::sin(pi * t) / (pi * t);
                const double window = 0.5 * (1 + std::cos(pi * t / 8.0));
                taps[p][i] = static_cast<float>(sinc * window);
                sum += sinc * window;
            }
            for (float& k : taps[p]) k = static_cast<float>(k / sum);
        }
    }
};

const Interpolator& Taps() {
    static const Interpolator taps;
    return taps;
}

}  // namespace

PeakLimiter::PeakLimiter(Settings s)
    : ceiling_(std::pow(10.0f, s.ceilingDb / 20.0f)),
      lookahead_(std::clamp(s.lookahead, 1, static_cast<int>(RING) - 4 * HALF_TAPS)),
      release_(1.0f - std::exp(-1.0f / (std::max(s.releaseSeconds, 1e-4f) * static_cast<float>(s.rate)))) {
    assert(s.ceilingDb <= 0 && "the limiter's ceiling is at or below full scale");
    need_.fill(1);
    held_.fill(1);
    heldSum_ = lookahead_ + 1;
    // Counting starts one ring in, so every look back lands on the silence the rings start with.
    n_ = RING;
    Taps();
}

float PeakLimiter::InterSamplePeak(const float* s) {
    const Interpolator& k = Taps();
    float peak = 0;
    for (const auto& row : k.taps) {
        float v = 0;
        for (int i = 0; i < TAPS; ++i) v += row[i] * s[i];
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

void PeakLimiter::Process(float* samples, std::size_t count) {
    const std::uint64_t d = static_cast<std::uint64_t>(lookahead_);
    float window[TAPS];
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t n = n_++;
        input_[n & MASK] = samples[i];

        // Sample c has its eight followers now: its peak is itself or a point on either side of it.
        // The interval before it was measured with the sample before.
        const std::uint64_t c = n - HALF_TAPS;
        for (int t = 0; t < TAPS; ++t) window[t] = input_[(c - 7 + static_cast<std::uint64_t>(t)) & MASK];
        const float after = InterSamplePeak(window);
        const float peak = std::max({std::fabs(input_[c & MASK]), intervalBefore_, after});
        intervalBefore_ = after;
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        need_[c & MASK] = need;
        if (need < 1) lastNeed_ = c + 1;

        // The lowest need over the look-ahead window.
        float held = 1;
        if (lastNeed_ != 0 && lastNeed_ - 1 + d >= c) {
            for (std::uint64_t k = c - d; k <= c; ++k) held = std::min(held, need_[k & MASK]);
        }
        // Down at once, back up slowly; close enough to 1 is 1, so the limiter lets go entirely.
        released_ = std::min(held, released_ + (1.0f - released_) * release_);
        if (released_ > 0.999999f && held == 1.0f) released_ = 1;
        heldSum_ += static_cast<double>(released_) - held_[(c - d - 1) & MASK];
        held_[c & MASK] = released_;
        if (released_ < 1) lastHeld_ = c + 1;

        const std::uint64_t out = c - d;
        float gain = 1;
        if (lastHeld_ != 0 && lastHeld_ - 1 + d >= c) {
            // The sum is also held exactly where the window is all ones, so it cannot drift.
            gain = std::min(static_cast<float>(heldSum_ / static_cast<double>(d + 1)), need_[out & MASK]);
        } else {
            heldSum_ = static_cast<double>(d + 1);
        }
        lowestGain_ = std::min(lowestGain_, gain);
        samples[i] = gain == 1.0f ? input_[out & MASK]
                                  : std::clamp(input_[out & MASK] * gain, -ceiling_, ceiling_);
    }
}

}  // namespace cr

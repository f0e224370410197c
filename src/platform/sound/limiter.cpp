#include "platform/sound/limiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace cr {
namespace {

constexpr int TAPS = 2 * PeakLimiter::HALF_TAPS;
constexpr int PHASES = 8;

// Kaiser-windowed sinc taps for the points 1/8 .. 7/8 of the way from sample c to c + 1, over the
// samples c - 23 .. c + 24. Each row sums to 1, so a steady signal reads as itself.
struct Interpolator {
    // By sample, then by point (the eighth lane stays 0): the points are worked out side by side.
    float taps[TAPS][PHASES];
    float reach = 0;  // the largest sum of a row's magnitudes: how far above its inputs a point can rise
    Interpolator() {
        const double pi = 3.14159265358979323846, beta = 8.0;
        auto i0 = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 30; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        for (auto& lane : taps) lane[PHASES - 1] = 0;
        for (int p = 0; p < PHASES - 1; ++p) {
            const double f = (p + 1.0) / PHASES;
            double sum = 0, magnitude = 0;
            double row[TAPS];
            for (int i = 0; i < TAPS; ++i) {
                const double t = (i - (PeakLimiter::HALF_TAPS - 1)) - f;  // distance from the point, samples
                const double r = t / PeakLimiter::HALF_TAPS;
                const double window = std::fabs(r) < 1 ? i0(beta * std::sqrt(1 - r * r)) / i0(beta) : 0.0;
                row[i] = std::sin(pi * t) / (pi * t) * window;
                sum += row[i];
            }
            for (int i = 0; i < TAPS; ++i) {
                taps[i][p] = static_cast<float>(row[i] / sum);
                magnitude += std::fabs(row[i] / sum);
            }
            reach = std::max(reach, static_cast<float>(magnitude));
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
    float points[PHASES] = {};
    for (int i = 0; i < TAPS; ++i)
        for (int p = 0; p < PHASES; ++p) points[p] += k.taps[i][p] * s[i];
    float peak = 0;
    for (float v : points) peak = std::max(peak, std::fabs(v));
    return peak;
}

void PeakLimiter::Process(float* samples, std::size_t count) {
    const std::uint64_t d = static_cast<std::uint64_t>(lookahead_);
    const Interpolator& taps = Taps();
    float window[TAPS];
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t n = n_++;
        input_[n & MASK] = samples[i];
        // The loudest of the last TAPS samples, which the detector reads: refreshed when the loudest
        // leaves, else raised by a louder newcomer.
        const float level = std::fabs(samples[i]);
        if (level >= loudest_) {
            loudest_ = level;
            loudestAt_ = n;
        } else if (loudestAt_ + TAPS <= n) {
            loudest_ = 0;
            for (std::uint64_t k = n - TAPS + 1; k <= n; ++k) {
                const float v = std::fabs(input_[k & MASK]);
                if (v >= loudest_) loudest_ = v, loudestAt_ = k;
            }
        }

        // Sample c has its followers now: its peak is itself or a point on either side of it. The
        // interval before it was measured with the sample before. Where the filter's samples are too
        // quiet for any point between them to reach the ceiling, the filter is skipped.
        const std::uint64_t c = n - HALF_TAPS;
        float after = 0;
        if (loudest_ * taps.reach > ceiling_) {
            for (int t = 0; t < TAPS; ++t) window[t] = input_[(c - (HALF_TAPS - 1) + static_cast<std::uint64_t>(t)) & MASK];
            after = InterSamplePeak(window);
        }
        const float peak = std::max({std::fabs(input_[c & MASK]), intervalBefore_, after});
        intervalBefore_ = after;
        const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        need_[c & MASK] = need;

        // The lowest need over the look-ahead window and the detector's reach on either side: every
        // sample that goes into a point between samples is turned down as far as that point needs.
        // The samples that need less than 1 wait in a queue, lowest first; one that a later, lower
        // need outlasts can never be the lowest again and leaves at once.
        const std::uint64_t hold = d + 2 * HALF_TAPS;
        if (need < 1) {
            while (lowTail_ > lowHead_ && need_[lows_[(lowTail_ - 1) & MASK] & MASK] >= need) --lowTail_;
            lows_[lowTail_++ & MASK] = c;
        }
        while (lowTail_ > lowHead_ && lows_[lowHead_ & MASK] + hold < c) ++lowHead_;
        const float held = lowTail_ > lowHead_ ? need_[lows_[lowHead_ & MASK] & MASK] : 1.0f;
        // Down at once, back up slowly; close enough to 1 is 1, so the limiter lets go entirely. The
        // way back is kept as the reduction below 1, which shrinks by a factor: added to 1 in small
        // steps it would stall at the precision of a float.
        reduction_ = std::max(1.0f - held, reduction_ * (1.0f - release_));
        if (reduction_ < 1e-4f && held == 1.0f) reduction_ = 0;
        released_ = held < 1.0f ? std::min(held, 1.0f - reduction_) : 1.0f - reduction_;
        heldSum_ += static_cast<double>(released_) - held_[(c - d - 1) & MASK];
        held_[c & MASK] = released_;
        if (released_ < 1) lastHeld_ = c + 1;

        // The sample whose neighbourhood the averaged window covers: its need and its neighbours' are met.
        const std::uint64_t out = c - d - HALF_TAPS;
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

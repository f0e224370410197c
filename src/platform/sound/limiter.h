#pragma once
// The last stage of the mix: a look-ahead peak limiter. Its output never rises above the ceiling,
// between samples included (the true peak, estimated at four times the rate), and while the sound
// stays below the ceiling it does nothing at all: the gain is exactly 1 and every sample passes as it
// came, only later by Latency() samples. The peaks between samples are read at eight times the rate
// with a long filter, close to what a converter makes of them.
//
// How it stays below: each sample gets the gain it needs (ceiling over its peak); the gain applied is
// the lowest need over the look-ahead window widened by the detector's reach, gently released, then
// averaged over the look-ahead window. The average of window minima is never above the need of any
// sample near the one it is applied to, so a peak between samples is made of samples all turned down
// enough; and it moves in a ramp as long as the window, so the gain comes down before a peak instead
// of on it.

#include <array>
#include <cstddef>
#include <cstdint>

namespace cr {

struct PeakLimiterSettings {
    float ceilingDb = -1.5f;       // true peak, dB below full scale
    int lookahead = 96;            // samples: 2 ms at 48 kHz, the length of the gain's ramp
    float releaseSeconds = 0.15f;  // how slowly the gain comes back up after a peak
    int rate = 48000;
};

class PeakLimiter {
public:
    using Settings = PeakLimiterSettings;

    explicit PeakLimiter(Settings settings = {});

    // Limits `count` samples in place. The output is the input of Latency() samples earlier.
    void Process(float* samples, std::size_t count);
    // The delay through the limiter, in samples.
    int Latency() const { return 2 * HALF_TAPS + lookahead_; }
    float Ceiling() const { return ceiling_; }
    // The lowest gain applied since creation (1: never touched the sound).
    float LowestGain() const { return lowestGain_; }

    static constexpr int HALF_TAPS = 24;  // the detector reads this many samples ahead
    // The highest point between sample c and c + 1 at the eighths, from the samples c - 23 .. c + 24
    // (oldest first).
    static float InterSamplePeak(const float* samples);

private:
    static constexpr std::size_t RING = 256;
    static constexpr std::size_t MASK = RING - 1;

    float ceiling_;
    int lookahead_;
    float release_;  // per-sample share of the way back to 1

    // Indexed by sample number modulo RING.
    std::array<float, RING> input_{};  // what came in
    std::array<float, RING> need_{};   // the gain each sample needs
    std::array<float, RING> held_{};   // window minimum of the need, released
    std::uint64_t n_ = 0;              // samples taken in
    // The samples of the hold window that need less than 1, by number, their needs rising from the head.
    std::array<std::uint64_t, RING> lows_{};
    std::uint64_t lowHead_ = 0, lowTail_ = 0;
    std::uint64_t lastHeld_ = 0;       // the last sample whose held gain was below 1, +1
    float loudest_ = 0;                // of the samples the detector reads now
    std::uint64_t loudestAt_ = 0;
    float intervalBefore_ = 0;         // the peak between the sample before c and c
    float reduction_ = 0;              // 1 - the released gain
    float released_ = 1;
    double heldSum_ = 0;               // sum of held_ over the averaging window
    float lowestGain_ = 1;
};

}  // namespace cr

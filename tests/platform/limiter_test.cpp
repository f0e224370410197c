// The limiter at the end of the mix: whatever comes in, nothing leaves above its ceiling, between samples
// included; and what stays below the ceiling passes untouched, sample for sample.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/sound/limiter.h"
#include "platform/sound/loudness.h"
#include "platform/sound/mixer.h"
#include "scene/sounds.h"

namespace cr {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr int RATE = 48000;

std::vector<float> Make(std::size_t n, const std::function<float(std::size_t)>& f) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = f(i);
    return v;
}

// Through the limiter, with silence after so that the end of the sound comes out too (a cut from loud
// to nothing is a case of its own).
std::vector<float> Limit(std::vector<float> v, PeakLimiter& limiter, std::size_t block = 333) {
    v.resize(v.size() + 2000, 0.0f);
    for (std::size_t at = 0; at < v.size(); at += block)
        limiter.Process(v.data() + at, std::min(block, v.size() - at));
    return v;
}

TEST(PeakLimiterTest, NothingLeavesAboveTheCeilingWhateverComesIn) {
    // The 30 loudest clips of the game started on one sample, with no mixer in between.
    std::vector<float> pile(RATE / 2, 0.0f);
    {
        const scene::GameSounds s = scene::SynthesizeGameSounds();
        const std::shared_ptr<const AudioClip> loud[] = {s.hit, s.buttonClick, s.absorbScale.back(), s.levelComplete};
        for (int k = 0; k < 30; ++k) {
            const auto sound = MixerSound::FromClip(*loud[k % 4]);
            for (std::size_t i = 0; i < std::min(pile.size(), sound->samples.size()); ++i)
                pile[i] += sound->samples[i] * (k % 4 == 1 ? 0.2f : 1.0f);
        }
    }
    std::uint32_t seed = 1;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    };
    struct Case {
        const char* name;
        std::vector<float> in;
    };
    const std::vector<Case> cases = {
        {"a square wave 12 dB over", Make(RATE, [](std::size_t i) { return (i / 24) % 2 ? 4.0f : -4.0f; })},
        {"lone impulses of 20 dB", Make(RATE, [](std::size_t i) { return i % 4000 == 100 ? 10.0f : 0.0f; })},
        {"the highest frequency at 18 dB", Make(RATE, [](std::size_t i) { return i % 2 ? 8.0f : -8.0f; })},
        // Samples at 0.71 of the wave's top: only a limiter that looks between samples sees its peaks.
        {"a quarter-rate sine peaking between samples",
         Make(RATE, [](std::size_t i) { return static_cast<float>(0.99 * std::sin(PI / 2 * i + PI / 4)); })},
        {"the same 12 dB louder",
         Make(RATE, [](std::size_t i) { return static_cast<float>(4.0 * std::sin(PI / 2 * i + PI / 4)); })},
        {"white noise at 16 dB", Make(RATE, [&](std::size_t) { return 6.0f * noise(); })},
        {"a step from silence to 14 dB", Make(RATE, [](std::size_t i) { return i < 5000 ? 0.0f : 5.0f; })},
        {"bursts of 2 ms every 5 ms",
         Make(RATE, [](std::size_t i) { return i % 240 < 96 ? static_cast<float>(6 * std::sin(0.3 * i)) : 0.0f; })},
        {"a rising sweep at 10 dB",
         Make(RATE, [](std::size_t i) { return static_cast<float>(3.2 * std::sin(PI * i * i / (2.0 * RATE))); })},
        {"thirty of the game's loudest sounds at once", pile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeakLimiter limiter;
        const std::vector<float> out = Limit(c.in, limiter);
        double samplePeak = 0;
        for (float v : out) {
            ASSERT_TRUE(std::isfinite(v));
            samplePeak = std::max(samplePeak, static_cast<double>(std::fabs(v)));
        }
        EXPECT_LE(samplePeak, limiter.Ceiling());
        // Measured with a finer filter than the limiter's own: at most -1 dB between samples.
        EXPECT_LE(loudness::ToDb(loudness::TruePeak(out)), -1.0);
        EXPECT_LT(limiter.LowestGain(), 1.0f);
    }
}

TEST(PeakLimiterTest, BelowTheCeilingEverySamplePassesUntouched) {
    // Peaks 0.2 dB under the ceiling, between samples too.
    const float top = std::pow(10.0f, -1.7f / 20.0f);
    const std::vector<float> in = Make(RATE, [&](std::size_t i) {
        return static_cast<float>(top * (0.6 * std::sin(2 * PI * 440 * i / RATE) + 0.4 * std::sin(2 * PI * 1320 * i / RATE)));
    });
    ASSERT_LT(loudness::TruePeak(in), std::pow(10.0, -1.5 / 20));
    PeakLimiter limiter;
    const std::vector<float> out = Limit(in, limiter);
    const auto d = static_cast<std::size_t>(limiter.Latency());
    for (std::size_t i = 0; i < d; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    for (std::size_t i = d; i < in.size(); ++i) ASSERT_EQ(out[i], in[i - d]) << i;
    EXPECT_EQ(limiter.LowestGain(), 1.0f);
}

TEST(PeakLimiterTest, AfterAPeakItLetsGoEntirely) {
    // A loud moment, then a quiet tone: a second later the tone passes exactly as it came.
    const std::vector<float> in = Make(3 * RATE, [](std::size_t i) {
        const double tone = 0.3 * std::sin(2 * PI * 300 * i / RATE);
        return static_cast<float>(i < RATE / 10 ? 10 * tone : tone);
    });
    PeakLimiter limiter;
    const std::vector<float> out = Limit(in, limiter);
    const auto d = static_cast<std::size_t>(limiter.Latency());
    EXPECT_LT(limiter.LowestGain(), 0.3f);
    for (std::size_t i = 2 * RATE; i < in.size(); ++i) ASSERT_EQ(out[i], in[i - d]) << i;
    // And the way back up is smooth: no step between samples larger than the tone's own.
    double largest = 0;
    for (std::size_t i = RATE / 10 + d + 1; i < 2 * RATE; ++i) largest = std::max(largest, static_cast<double>(std::fabs(out[i] - out[i - 1])));
    EXPECT_LE(largest, 0.3 * 2 * PI * 300 / RATE * 1.05);
}

}  // namespace
}  // namespace cr

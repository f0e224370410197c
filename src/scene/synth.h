#pragma once
// Small building blocks for the sounds the game makes itself (effects and music): a sine table read
// by an integer phase, one-pole filters, a noise source and note names. Integer phases wrap exactly
// and the noise is our own generator, so every machine makes the same samples.

#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace cr::scene::synth {

constexpr double PI = 3.14159265358979323846;

// sin(2 pi x) for a phase held as a fraction of a turn in 32 bits.
class SineTable {
public:
    static const SineTable& Get() {
        static const SineTable table;
        return table;
    }
    float operator()(std::uint32_t phase) const {
        const std::uint32_t i = phase >> FRACTION_BITS;
        const float f = static_cast<float>(phase & FRACTION_MASK) * (1.0f / static_cast<float>(1u << FRACTION_BITS));
        return values_[i] + (values_[i + 1] - values_[i]) * f;
    }

private:
    static constexpr int SIZE_BITS = 12;
    static constexpr int FRACTION_BITS = 32 - SIZE_BITS;
    static constexpr std::uint32_t FRACTION_MASK = (1u << FRACTION_BITS) - 1;
    SineTable() {
        for (std::size_t i = 0; i < values_.size(); ++i)
            values_[i] = static_cast<float>(std::sin(2 * PI * static_cast<double>(i) / (1 << SIZE_BITS)));
    }
    std::array<float, (1 << SIZE_BITS) + 1> values_{};
};

// One cycle of a sum of harmonics (amplitudes from the first), read like the sine table: the game's
// tunes get their warm and bright voices from two of these.
class Wavetable {
public:
    template <std::size_t N>
    explicit Wavetable(const float (&harmonics)[N]) {
        // Read off the sine table, which is fine enough and much quicker than sin() at every point.
        const SineTable& sine = SineTable::Get();
        for (std::size_t i = 0; i < values_.size(); ++i) {
            float v = 0;
            for (std::size_t h = 0; h < N; ++h)
                v += harmonics[h] * sine(static_cast<std::uint32_t>((h + 1) * i) << FRACTION_BITS);
            values_[i] = v;
        }
    }
    float operator()(std::uint32_t phase) const {
        const std::uint32_t i = phase >> FRACTION_BITS;
        const float f = static_cast<float>(phase & FRACTION_MASK) * (1.0f / static_cast<float>(1u << FRACTION_BITS));
        return values_[i] + (values_[i + 1] - values_[i]) * f;
    }

private:
    static constexpr int SIZE_BITS = 11;
    static constexpr int FRACTION_BITS = 32 - SIZE_BITS;
    static constexpr std::uint32_t FRACTION_MASK = (1u << FRACTION_BITS) - 1;
    std::array<float, (1 << SIZE_BITS) + 1> values_{};
};

// The phase step of a frequency at a rate.
inline std::uint32_t PhaseStep(double hz, int rate) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(hz / rate * 4294967296.0)) & 0xFFFFFFFF);
}

// A sine oscillator; its frequency may change every sample.
struct Oscillator {
    std::uint32_t phase = 0;
    float Next(std::uint32_t step) {
        const float v = SineTable::Get()(phase);
        phase += step;
        return v;
    }
};

// White noise in -1..1 from a fixed generator (xorshift), the same on every machine.
struct Noise {
    std::uint32_t state;
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
    }
};

// The share per sample of a one-pole filter with this corner frequency.
inline float OnePoleShare(double hz, int rate) { return static_cast<float>(1.0 - std::exp(-2 * PI * hz / rate)); }

struct LowPass {
    float y = 0;
    float Next(float x, float share) { return y += (x - y) * share; }
};

struct HighPass {
    LowPass low;
    float Next(float x, float share) { return x - low.Next(x, share); }
};

// Second-order filters (the audio cookbook's): a steep top where a sound must not hiss.
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float z1 = 0, z2 = 0;
    static Biquad LowPass(double hz, double q, int rate) {
        const double w = 2 * PI * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double a0 = 1 + alpha;
        Biquad f;
        f.b0 = static_cast<float>((1 - c) / 2 / a0);
        f.b1 = static_cast<float>((1 - c) / a0);
        f.b2 = f.b0;
        f.a1 = static_cast<float>(-2 * c / a0);
        f.a2 = static_cast<float>((1 - alpha) / a0);
        return f;
    }
    static Biquad HighPass(double hz, double q, int rate) {
        const double w = 2 * PI * hz / rate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        const double a0 = 1 + alpha;
        Biquad f;
        f.b0 = static_cast<float>((1 + c) / 2 / a0);
        f.b1 = static_cast<float>(-(1 + c) / a0);
        f.b2 = f.b0;
        f.a1 = static_cast<float>(-2 * c / a0);
        f.a2 = static_cast<float>((1 - alpha) / a0);
        return f;
    }
    float Next(float x) {
        const float y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

// Per-sample factor of an exponential decay with time constant `seconds`.
inline float DecayFactor(double seconds, int rate) { return static_cast<float>(std::exp(-1.0 / (seconds * rate))); }

inline double NoteFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// "A4" -> 69, "C#5" -> 73, "Bb2" -> 46; -1000 for anything else.
inline int NoteNumber(std::string_view name) {
    static constexpr int STEPS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1000;
    int n = STEPS[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') n += 1, ++at;
    else if (name[at] == 'b') n -= 1, ++at;
    bool negative = false;
    if (at < name.size() && name[at] == '-') negative = true, ++at;
    if (at >= name.size()) return -1000;
    int octave = 0;
    for (; at < name.size(); ++at) {
        if (name[at] < '0' || name[at] > '9') return -1000;
        octave = octave * 10 + (name[at] - '0');
        if (octave > 9) return -1000;
    }
    return n + 12 * ((negative ? -octave : octave) + 1);
}

}  // namespace cr::scene::synth

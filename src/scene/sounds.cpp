#include "scene/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace cr::scene {
namespace {

// Samples as floats while a clip is built; turned into 16-bit PCM at the end.
class Voice {
public:
    Voice(int rate, float seconds) : rate_(rate), samples_(static_cast<std::size_t>(seconds * rate), 0.0f) {}

    // A tone from `start` for `length` seconds; its pitch glides from f0 to f1. The envelope rises over
    // `attack` seconds and then decays exponentially with time constant `decay`. `harmonics` adds a
    // softer octave and twelfth for a rounder, bell-like timbre.
    void Tone(float start, float length, float f0, float f1, float gain, float attack, float decay,
              float harmonics = 0.0f) {
        const auto first = static_cast<std::size_t>(start * rate_);
        const auto count = static_cast<std::size_t>(length * rate_);
        double phase = 0;
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            const float t = static_cast<float>(i) / rate_;
            const float f = f0 + (f1 - f0) * (t / length);
            phase += 2.0 * PI * f / rate_;
            float env = t < attack ? t / attack : std::exp(-(t - attack) / decay);
            // A short fade at the very end keeps the cut from clicking.
            const float tail = length - t;
            if (tail < 0.005f) env *= tail / 0.005f;
            const float p = static_cast<float>(phase);
            const float s = std::sin(p) + harmonics * (0.5f * std::sin(2 * p) + 0.25f * std::sin(3 * p));
            samples_[first + i] += gain * env * s;
        }
    }

    // A burst of noise through a one-pole low-pass, for the thud of a hit.
    void Noise(float start, float length, float gain, float decay, float smoothing, std::uint32_t seed) {
        const auto first = static_cast<std::size_t>(start * rate_);
        const auto count = static_cast<std::size_t>(length * rate_);
        float low = 0;
        std::uint32_t x = seed;
        for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
            x = x * 1664525u + 1013904223u;  // fixed generator: the same sound on every machine
            const float white = static_cast<float>(x >> 8) / 8388608.0f - 1.0f;
            low += (white - low) * smoothing;
            const float t = static_cast<float>(i) / rate_;
            samples_[first + i] += gain * std::exp(-t / decay) * low;
        }
    }

    AudioClip ToClip(const char* name, float peak) const {
        AudioClip clip;
        clip.name = name;
        clip.sampleRate = rate_;
        float top = 1e-6f;
        for (float s : samples_) top = std::max(top, std::fabs(s));
        const float scale = peak / top;
        clip.samples.reserve(samples_.size());
        for (float s : samples_) clip.samples.push_back(static_cast<std::int16_t>(std::lround(s * scale * 32767.0f)));
        return clip;
    }

private:
    int rate_;
    std::vector<float> samples_;
};

float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f); }

std::shared_ptr<const AudioClip> Make(const Voice& v, const char* name, float peak) {
    return std::make_shared<const AudioClip>(v.ToClip(name, peak));
}

}  // namespace

GameSounds SynthesizeGameSounds(int rate) {
    GameSounds s;
    {  // a soft, short tick
        Voice v(rate, 0.05f);
        v.Tone(0, 0.05f, 1800, 1500, 1, 0.002f, 0.012f, 0.3f);
        s.buttonClick = Make(v, "buttonClick", 0.6f);
    }
    {  // a bright rising triad: off we go
        Voice v(rate, 0.42f);
        const int notes[] = {3, 7, 10, 15};  // C5 E5 G5 C6
        for (int i = 0; i < 4; ++i) v.Tone(i * 0.07f, 0.35f - i * 0.05f, Note(notes[i]), Note(notes[i]), 1, 0.005f, 0.09f, 0.6f);
        s.newGame = Make(v, "newGame", 0.7f);
    }
    {  // a round upward "bloop": the ball sinks into its colour
        Voice v(rate, 0.16f);
        v.Tone(0, 0.16f, 520, 980, 1, 0.006f, 0.05f, 0.4f);
        s.absorbBall = Make(v, "absorbBall", 0.6f);
    }
    {  // a dull falling thud with grit: damage
        Voice v(rate, 0.26f);
        v.Tone(0, 0.26f, 190, 70, 1, 0.003f, 0.08f, 0.2f);
        v.Noise(0, 0.2f, 0.6f, 0.04f, 0.15f, 12345u);
        s.hit = Make(v, "hit", 0.7f);
    }
    {  // a two-note chime, fourth upwards
        Voice v(rate, 0.45f);
        v.Tone(0, 0.2f, Note(10), Note(10), 1, 0.004f, 0.08f, 0.8f);
        v.Tone(0.09f, 0.36f, Note(15), Note(15), 1, 0.004f, 0.12f, 0.8f);
        s.multiplierUp = Make(v, "multiplierUp", 0.6f);
    }
    {  // a slow falling minor line: the ring is lost
        Voice v(rate, 1.1f);
        const int notes[] = {7, 3, 0, -5};  // E5 C5 A4 E4
        for (int i = 0; i < 4; ++i) v.Tone(i * 0.18f, 0.55f, Note(notes[i]), Note(notes[i]) * 0.985f, 1, 0.01f, 0.2f, 0.5f);
        v.Tone(0.54f, 0.55f, Note(-12), Note(-13), 0.6f, 0.02f, 0.25f, 0.3f);
        s.gameOver = Make(v, "gameOver", 0.75f);
    }
    {  // a major arpeggio that opens into a ringing chord: well done
        Voice v(rate, 1.4f);
        const int notes[] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i) v.Tone(i * 0.09f, 0.3f, Note(notes[i]), Note(notes[i]), 0.9f, 0.004f, 0.1f, 0.6f);
        for (int n : {3, 7, 10, 15}) v.Tone(0.36f, 1.0f, Note(n), Note(n), 0.45f, 0.02f, 0.35f, 0.5f);
        s.levelComplete = Make(v, "levelComplete", 0.75f);
    }
    return s;
}

}  // namespace cr::scene

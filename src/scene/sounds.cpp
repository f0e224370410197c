#include "scene/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fx/audio_controller.h"
#include "platform/sound/loudness.h"
#include "scene/synth.h"

namespace cr::scene {
namespace {

using namespace synth;

struct Partial {
    float ratio = 1;     // of the tone's frequency
    float gain = 1;
    float decay = 0.1f;  // time constant, seconds
};

struct Tone {
    float start = 0;          // seconds into the clip
    double hz = 440;
    double fromHz = 0;        // where the pitch starts and glides to hz from; 0: at hz from the start
    float glide = 0.02f;      // time constant of that glide, seconds
    float attack = 0.002f;
    float gain = 1;
    std::vector<Partial> partials = {Partial{}};
};

struct NoiseBurst {
    float start = 0;
    float gain = 1;
    float attack = 0.001f;
    float decay = 0.05f;      // time constant, seconds
    double lowCut = 20;       // Hz, two poles
    double highCut = 16000;   // Hz, two poles; sweeps towards highCutEnd
    double highCutEnd = 0;    // 0: no sweep
    float sweep = 0.05f;      // time constant of the sweep
    std::uint32_t seed = 1;
};

// A clip in the making: floats, then 16-bit samples at full precision with the level set by loudness.
class ClipBuilder {
public:
    ClipBuilder(int rate, float seconds) : rate_(rate), samples_(static_cast<std::size_t>(seconds * rate), 0.0f) {}

    // Each partial is a decaying sine: a point turning on a shrinking circle, one complex
    // multiplication a sample. While the pitch glides the turn is worked out anew every 32 samples
    // (under a millisecond), which the ear hears as a smooth glide.
    void Add(const Tone& tone) {
        constexpr std::size_t MOST = 4;
        const std::size_t n = std::min(tone.partials.size(), MOST);
        const auto first = static_cast<std::size_t>(tone.start * rate_);
        const float attackSamples = std::max(1.0f, tone.attack * rate_);
        const double from = tone.fromHz > 0 ? tone.fromHz : tone.hz;
        double offset = from - tone.hz;
        const double glideBlock = std::pow(std::exp(-1.0 / (std::max(tone.glide, 1e-4f) * rate_)), 32.0);
        // Four lanes, the unused ones silent, so the compiler can do them side by side.
        float re[MOST] = {}, im[MOST] = {}, turnRe[MOST] = {}, turnIm[MOST] = {}, decay[MOST] = {};
        for (std::size_t j = 0; j < n; ++j) {
            re[j] = tone.gain * tone.partials[j].gain;
            decay[j] = DecayFactor(tone.partials[j].decay, rate_);
        }
        auto turn = [&](double hz) {
            for (std::size_t j = 0; j < n; ++j) {
                const double w = 2 * PI * hz * tone.partials[j].ratio / rate_;
                turnRe[j] = static_cast<float>(decay[j] * std::cos(w));
                turnIm[j] = static_cast<float>(decay[j] * std::sin(w));
            }
        };
        turn(from);
        for (std::size_t k = first; k < samples_.size(); ++k) {
            const std::size_t age = k - first;
            if (age % 32 == 0 && age > 0) {
                if (offset != 0) {
                    offset = std::fabs(offset) < 1e-3 ? 0.0 : offset * glideBlock;
                    turn(tone.hz + offset);
                }
                if (age % 1024 == 0) {
                    float energy = 0;
                    for (std::size_t j = 0; j < MOST; ++j) energy += re[j] * re[j] + im[j] * im[j];
                    if (energy < 1e-10f) break;  // -100 dB: the tone is over
                }
            }
            float v = 0;
            for (std::size_t j = 0; j < MOST; ++j) {
                v += im[j];
                const float r = re[j] * turnRe[j] - im[j] * turnIm[j];
                im[j] = re[j] * turnIm[j] + im[j] * turnRe[j];
                re[j] = r;
            }
            const float rise = static_cast<float>(age) < attackSamples ? static_cast<float>(age) / attackSamples : 1.0f;
            samples_[k] += rise * v;
        }
    }

    void Add(const NoiseBurst& n) {
        const auto first = static_cast<std::size_t>(n.start * rate_);
        const float attackSamples = std::max(1.0f, n.attack * rate_);
        const float decay = DecayFactor(n.decay, rate_);
        const float low = OnePoleShare(n.lowCut, rate_);
        double cut = n.highCut;
        const double sweepFactor = std::exp(-1.0 / (std::max(n.sweep, 1e-4f) * rate_));
        Noise noise(n.seed);
        HighPass hp1, hp2;
        LowPass lp1, lp2;
        float env = 1, high = 0;
        for (std::size_t i = first; i < samples_.size(); ++i) {
            const float t = static_cast<float>(i - first);
            const float rise = t < attackSamples ? t / attackSamples : 1.0f;
            if (n.highCutEnd > 0) cut = n.highCutEnd + (cut - n.highCutEnd) * sweepFactor;
            // The corner moves slowly; working it out every 16 samples is plenty.
            if ((i - first) % 16 == 0) high = OnePoleShare(cut, rate_);
            float v = noise.Next();
            v = hp2.Next(hp1.Next(v, low), low);
            v = lp2.Next(lp1.Next(v, high), high);
            samples_[i] += n.gain * rise * env * v;
            env *= decay;
            if (env < 1e-5f) break;
        }
    }

    // Rounds off the loudest moments (a soft clip, as a hot tape would): denser, with grit, and with
    // fewer peaks standing out above the body of the sound.
    void Saturate(float drive) {
        const double peak = loudness::SamplePeak(samples_.data(), samples_.size());
        if (peak <= 0) return;
        const float in = drive / static_cast<float>(peak), out = 1.0f / std::tanh(drive);
        for (float& s : samples_) s = std::tanh(s * in) * out;
    }

    // Takes the top off: four poles above `hz`.
    void TopOff(double hz) {
        for (int pass = 0; pass < 2; ++pass) {
            Biquad f = Biquad::LowPass(hz, 0.7071, rate_);
            for (float& s : samples_) s = f.Next(s);
        }
    }

    // Fades the very end (so a cut never clicks), keeps the samples at nearly full scale and sets the
    // clip's level so that it measures `loudness` (LUFS, momentary) when played at volume 1.
    std::shared_ptr<const AudioClip> Finish(const char* name, double loudness, float pitchVariation,
                                            float volumeVariationDb) {
        const std::size_t fade = std::min(samples_.size(), static_cast<std::size_t>(0.005 * rate_));
        for (std::size_t i = 0; i < fade; ++i)
            samples_[samples_.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        const double peak = loudness::SamplePeak(samples_.data(), samples_.size());
        const double measured = loudness::MaxMomentary(samples_, rate_);
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = rate_;
        const float scale = peak > 0 ? static_cast<float>(0.9 / peak) : 1.0f;
        clip->samples.reserve(samples_.size());
        for (float s : samples_) {
            const float v = s * scale * 32767.0f;
            clip->samples.push_back(static_cast<std::int16_t>(v >= 0 ? v + 0.5f : v - 0.5f));
        }
        // The samples are at `scale` times the sound built; the level makes up the rest.
        clip->gain = peak > 0 ? static_cast<float>(std::pow(10.0, (loudness - measured) / 20.0) / scale) : 0.0f;
        clip->pitchVariation = pitchVariation;
        clip->volumeVariationDb = volumeVariationDb;
        return clip;
    }

private:
    int rate_;
    std::vector<float> samples_;
};

double Hz(int midi) { return NoteFrequency(midi); }

// A mallet on a warm bar: the fundamental rings, an octave and a bright double octave sound only at the
// strike, and the pitch settles from a touch above, which makes it round. Higher notes get less of the
// bright part, so the top of the scale stays soft.
std::shared_ptr<const AudioClip> Absorb(int rate, int midi, const std::string& name) {
    const double hz = Hz(midi);
    const float brightness = static_cast<float>(std::clamp(440.0 / hz, 0.3, 1.0));
    ClipBuilder b(rate, 0.32f);
    b.Add(Tone{.hz = hz, .fromHz = hz * 1.02, .glide = 0.012f, .attack = 0.002f,
               .partials = {{1, 1, 0.11f}, {2, 0.22f * brightness, 0.04f}, {4, 0.08f * brightness, 0.012f}}});
    // A soft low body under the note, an octave down, gone in a moment.
    b.Add(Tone{.hz = hz / 2, .attack = 0.002f, .gain = 0.25f, .partials = {{1, 1, 0.03f}}});
    return b.Finish(name.c_str(), EFFECT_LOUDNESS, 0.004f, 1.0f);
}

// Damage: a low thump (a falling sine, felt more than heard), a mid knock that phone speakers can play,
// and a burst of band-limited noise whose top closes quickly, so it is grit, not hiss.
std::shared_ptr<const AudioClip> Hit(int rate) {
    ClipBuilder b(rate, 0.45f);
    b.Add(Tone{.hz = 50, .fromHz = 120, .glide = 0.04f, .attack = 0.004f, .gain = 0.32f, .partials = {{1, 1, 0.1f}}});
    b.Add(Tone{.hz = 120, .fromHz = 230, .glide = 0.025f, .attack = 0.003f, .gain = 0.38f,
               .partials = {{1, 1, 0.07f}, {2, 0.3f, 0.035f}}});
    b.Add(NoiseBurst{.gain = 1.2f, .attack = 0.005f, .decay = 0.085f, .lowCut = 240, .highCut = 3000,
                     .highCutEnd = 650, .sweep = 0.07f, .seed = 12345u});
    b.Saturate(2.5f);
    // The clip's grit stays in the middle; above it the rounding would only add hiss.
    b.TopOff(4500);
    return b.Finish("hit", EFFECT_LOUDNESS, 0.04f, 1.5f);
}

// A soft wooden tock: a short round tone that drops a little, with the smallest tick of noise on top.
std::shared_ptr<const AudioClip> Click(int rate) {
    ClipBuilder b(rate, 0.3f);
    b.Add(Tone{.hz = 620, .fromHz = 880, .glide = 0.008f, .attack = 0.001f,
               .partials = {{1, 1, 0.055f}, {2.4f, 0.1f, 0.01f}}});
    b.Add(NoiseBurst{.gain = 0.06f, .attack = 0.0004f, .decay = 0.003f, .lowCut = 1200, .highCut = 5000, .seed = 77u});
    return b.Finish("buttonClick", EFFECT_LOUDNESS - 20.0 * std::log10(AudioController::BUTTON_VOLUME), 0.02f, 0.5f);
}

// Bell-like voice for the tunes: a round fundamental, a softer octave and twelfth, and an inharmonic
// shimmer that fades first.
std::vector<Partial> Bell(float ring) {
    return {{1, 1, ring}, {2, 0.3f, ring * 0.45f}, {3, 0.1f, ring * 0.3f}, {4.2f, 0.05f, ring * 0.15f}};
}

// Off we go: a rising breath of noise and a fifth plucked upwards.
std::shared_ptr<const AudioClip> NewGame(int rate) {
    ClipBuilder b(rate, 0.6f);
    b.Add(NoiseBurst{.gain = 0.25f, .attack = 0.12f, .decay = 0.08f, .lowCut = 500, .highCut = 900,
                     .highCutEnd = 4000, .sweep = 0.12f, .seed = 4242u});
    b.Add(Tone{.start = 0.00f, .hz = Hz(69), .attack = 0.003f, .partials = Bell(0.18f)});   // A4
    b.Add(Tone{.start = 0.08f, .hz = Hz(76), .attack = 0.003f, .partials = Bell(0.28f)});   // E5
    return b.Finish("newGame", EFFECT_LOUDNESS, 0, 0.5f);
}

// The multiplier rises: two quick bells a fourth apart, the upper one ringing, with a sparkle an octave up.
std::shared_ptr<const AudioClip> MultiplierUp(int rate) {
    ClipBuilder b(rate, 0.8f);
    b.Add(Tone{.start = 0.0f, .hz = Hz(76), .attack = 0.002f, .gain = 0.8f, .partials = Bell(0.12f)});  // E5
    b.Add(Tone{.start = 0.065f, .hz = Hz(81), .attack = 0.002f, .partials = Bell(0.3f)});               // A5
    b.Add(Tone{.start = 0.13f, .hz = Hz(93), .attack = 0.004f, .gain = 0.25f, .partials = {{1, 1, 0.15f}}});  // A6
    return b.Finish("multiplierUp", EFFECT_LOUDNESS, 0, 0.5f);
}

// Well done: a major arpeggio that opens into a ringing chord, in C, the bright side of the music's key.
std::shared_ptr<const AudioClip> LevelComplete(int rate) {
    ClipBuilder b(rate, 1.7f);
    const int run[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i)
        b.Add(Tone{.start = 0.09f * i, .hz = Hz(run[i]), .attack = 0.003f, .gain = 0.8f, .partials = Bell(0.14f)});
    for (int n : {72, 76, 79, 84})  // and the chord, with C6 on top
        b.Add(Tone{.start = 0.27f, .hz = Hz(n), .attack = 0.004f, .gain = n == 84 ? 0.6f : 0.45f, .partials = Bell(0.45f)});
    b.Add(Tone{.start = 0.27f, .hz = Hz(48), .attack = 0.01f, .gain = 0.35f, .partials = {{1, 1, 0.35f}, {2, 0.3f, 0.2f}}});
    return b.Finish("levelComplete", EFFECT_LOUDNESS, 0, 0);
}

// The ring is lost: a falling minor line on a dull, hollow voice, each note sagging a little, and a low
// A to close it.
std::shared_ptr<const AudioClip> GameOver(int rate) {
    ClipBuilder b(rate, 1.6f);
    const int line[] = {76, 72, 69};  // E5 C5 A4
    const std::vector<Partial> hollow = {{1, 1, 0.22f}, {3, 0.12f, 0.1f}, {5, 0.04f, 0.05f}};
    for (int i = 0; i < 3; ++i)
        b.Add(Tone{.start = 0.17f * i, .hz = Hz(line[i]) * 0.985, .fromHz = Hz(line[i]), .glide = 0.25f,
                   .attack = 0.006f, .partials = hollow});
    b.Add(Tone{.start = 0.51f, .hz = Hz(45), .fromHz = Hz(45) * 1.03, .glide = 0.1f, .attack = 0.01f, .gain = 0.8f,
               .partials = {{1, 1, 0.4f}, {2, 0.4f, 0.25f}, {3, 0.12f, 0.15f}}});
    return b.Finish("gameOver", EFFECT_LOUDNESS, 0, 0);
}

}  // namespace

GameSoundMaker::GameSoundMaker(int rate) : rate_(rate) {
    auto add = [this](std::shared_ptr<const AudioClip>& field, const std::string& name,
                      std::shared_ptr<const AudioClip> (*make)(int, int), int step = 0) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->sampleRate = rate_;
        field = clip;
        pending_.push_back({clip, make, step});
    };
    add(sounds_.buttonClick, "buttonClick", [](int r, int) { return Click(r); });
    add(sounds_.newGame, "newGame", [](int r, int) { return NewGame(r); });
    // Then in the order a game needs them: its first sounds, then the climb, then its end.
    sounds_.absorbScale.resize(std::size(ABSORB_SCALE));
    auto absorb = [](int r, int step) {
        return Absorb(r, ABSORB_ROOT + ABSORB_SCALE[step], step == 0 ? "absorbBall" : "absorbBall " + std::to_string(step + 1));
    };
    add(sounds_.absorbScale[0], "absorbBall", absorb, 0);
    sounds_.absorbBall = sounds_.absorbScale[0];
    add(sounds_.hit, "hit", [](int r, int) { return Hit(r); });
    add(sounds_.multiplierUp, "multiplierUp", [](int r, int) { return MultiplierUp(r); });
    for (int step = 1; step < static_cast<int>(std::size(ABSORB_SCALE)); ++step)
        add(sounds_.absorbScale[static_cast<std::size_t>(step)], "absorbBall " + std::to_string(step + 1), absorb, step);
    add(sounds_.gameOver, "gameOver", [](int r, int) { return GameOver(r); });
    add(sounds_.levelComplete, "levelComplete", [](int r, int) { return LevelComplete(r); });
}

bool GameSoundMaker::MakeNext() {
    if (Done()) return false;
    const Pending& p = pending_[next_++];
    *p.clip = *p.make(rate_, p.step);
    return true;
}

GameSounds SynthesizeGameSounds(int rate) {
    GameSoundMaker maker(rate);
    while (maker.MakeNext()) {
    }
    return maker.Sounds();
}

}  // namespace cr::scene
